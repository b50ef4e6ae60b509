import type { InstallationStage, ProgressReport } from '@/bridge';

/** The steps that each road shows, in order. A step's name selects its texts, and its stage lights it. */
export const STEPS = {
  online: [
    { name: 'check', stage: 'checking' },
    { name: 'prerequisites', stage: 'prerequisites' },
    { name: 'clone', stage: 'download' },
    { name: 'submodules', stage: 'extract' },
    ...closingSteps(),
  ],
  offline: [
    { name: 'check', stage: 'checking' },
    { name: 'extract', stage: 'extract' },
    { name: 'prerequisites', stage: 'prerequisites' },
    { name: 'install', stage: 'download' },
    ...closingSteps(),
  ],
  simple: [
    { name: 'check', stage: 'checking' },
    { name: 'prerequisites', stage: 'prerequisites' },
    { name: 'download', stage: 'download' },
    { name: 'extract', stage: 'extract' },
    ...closingSteps(),
  ],
} as const satisfies Record<string, { name: string; stage: InstallationStage }[]>;

function closingSteps() {
  return [
    { name: 'tools', stage: 'tools' },
    { name: 'python', stage: 'python' },
    { name: 'configure', stage: 'configure' },
    { name: 'complete', stage: 'complete' },
  ] as const;
}

export type Road = keyof typeof STEPS;

const CLONE_END_PERCENTAGE = 10;

/** The index of the step that a report belongs to, or undefined when its stage has none. */
export function stepOf(road: Road, { stage, percentage }: ProgressReport): number | undefined {
  // The installer reports the clone and its submodules under one stage.
  const inSubmodules = road === 'online' && stage === 'download' && percentage > CLONE_END_PERCENTAGE;
  const index = STEPS[road].findIndex((step) => step.stage === (inSubmodules ? 'extract' : stage));
  return index < 0 ? undefined : index;
}
