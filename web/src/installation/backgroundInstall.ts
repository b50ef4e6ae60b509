import { onScopeDispose, ref } from 'vue';
import { invoke, useProgramEvent } from '@/bridge';
import { useNotices } from '@/components/notices';

const INSTALLS = {
  prerequisites: { command: 'install_prerequisites', failure: 'common.prerequisites.installFailed' },
  python: { command: 'python_install', failure: 'pythonSanityCheck.installFailed' },
} as const;

export const INSTALL_WAIT_MS = 300_000;

/**
 * An install that the program runs in the background. However the wait ends (the completion event, the time
 * limit, or a start that failed), `recheck` runs: only a new check tells what the computer has now.
 */
export function useBackgroundInstall(what: keyof typeof INSTALLS, recheck: () => unknown, limitMs?: number) {
  const { command, failure } = INSTALLS[what];
  const { attempt } = useNotices();
  const installing = ref(false);
  let timer: ReturnType<typeof setTimeout> | undefined;

  function endWait() {
    clearTimeout(timer);
    installing.value = false;
    recheck();
  }

  /** Returns whether the install has started. */
  async function install() {
    installing.value = true;
    if (limitMs) timer = setTimeout(endWait, limitMs);
    const started = await attempt(() => invoke(command), { failure });
    if (!started) endWait();
    return started;
  }

  useProgramEvent(`${what}-install-complete`, endWait);
  onScopeDispose(() => clearTimeout(timer));
  return { installing, install };
}
