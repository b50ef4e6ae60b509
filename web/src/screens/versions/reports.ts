import type { FeaturesReport, ToolsReport } from '@/bridge';

/** One row for each version of a tool that can be had on this platform. */
export function toolRows({ tools }: ToolsReport) {
  return tools.flatMap(({ tool, version_inspections }) =>
    version_inspections.filter((entry) => entry.has_platform_download).map((entry) => ({ tool, ...entry })),
  );
}

export function availableToolsToAdd({ tools }: ToolsReport) {
  return tools
    .filter(({ tool }) => tool.install === 'on_request')
    .filter(({ version_inspections }) => version_inspections.some((entry) => entry.has_platform_download))
    .filter(({ version_inspections }) => !version_inspections.some((entry) => entry.installed))
    .map(({ tool }) => tool);
}

export function availableFeaturesToAdd({ features }: FeaturesReport) {
  return features.filter(({ feature, installed }) => feature.optional && !installed).map(({ feature }) => feature);
}
