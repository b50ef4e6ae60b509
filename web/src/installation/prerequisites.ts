import { invoke } from '@/bridge';
import { t } from '@/i18n';
import type { OperatingSystem, PrerequisitesStatus } from '@/stores/app';

/** How to install the missing prerequisites by hand, on a system where the program does not do it. */
export function manualInstallHint(os: OperatingSystem, missing: string[]): string {
  const hint = os === 'macos' ? 'common.prerequisites.macosHint' : 'common.prerequisites.linuxHint';
  return `${t('common.prerequisites.manualHint')}\n${t(hint, { list: missing.join(' ') })}`;
}

/** Why the prerequisites could not be checked at all. */
export function verificationProblem({ shellFailed }: PrerequisitesStatus): string {
  return t(shellFailed ? 'common.prerequisites.shellFailed' : 'common.prerequisites.verificationError');
}

/** Python is sane when there are results and all of them passed. */
export async function checkPython() {
  const results = await invoke('python_sanity_check');
  return { results, sane: results.length > 0 && results.every(({ passed }) => passed) };
}
