import { addresses } from '@/addresses';
import { invoke } from '@/bridge';
import type { TextKey } from '@/i18n';
import type { OperatingSystem } from '@/stores/app';

export interface Update {
  currentVersion: string;
  latestVersion: string;
  downloadPage: string;
}

export const UPDATE_COMMANDS: Partial<Record<OperatingSystem, { command: string; description: TextKey }>> = {
  linux: { command: 'sudo apt update && sudo apt upgrade qob', description: 'app.updateAvailable.updateWithApt' },
  macos: { command: 'brew update && brew upgrade --cask qob', description: 'app.updateAvailable.updateWithBrew' },
  windows: { command: 'winget upgrade Vantrel.qob', description: 'app.updateAvailable.updateWithWinget' },
};

function versionNumber(version: string, position: number): number {
  const part = version.replace(/^v/i, '').split('.')[position] ?? '';
  return /^\d+$/.test(part) ? Number(part) : 0;
}

/** Compares major, minor and patch; a part that is missing or not a plain number counts as 0. */
export function isNewer(latest: string, current: string): boolean {
  const differences = [0, 1, 2].map((position) => versionNumber(latest, position) - versionNumber(current, position));
  return (differences.find((difference) => difference !== 0) ?? 0) > 0;
}

/** The newer release of the program, when the release manifest can be read and names one. */
export async function findUpdate(): Promise<Update | undefined> {
  try {
    const currentVersion = `v${await invoke('plugin:app|version')}`;
    const server = (await invoke('get_app_info')).download_server;
    const manifest = await invoke('fetch_json_from_url', { url: addresses.releaseManifest(server) });
    const tag = (manifest as { tag_name?: unknown } | null)?.tag_name;
    if (typeof tag === 'string' && isNewer(tag, currentVersion)) {
      return { currentVersion, latestVersion: tag, downloadPage: addresses.downloadPage(server) };
    }
  } catch (error) {
    console.error('Update check failed:', error);
  }
}
