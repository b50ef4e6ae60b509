import { useRouter } from 'vue-router';
import { invoke, type InstallationSummary, type RepairExtras } from '@/bridge';
import { useNotices } from '@/components/notices';
import { t } from '@/i18n';

let requestedRepair: (() => Promise<unknown>) | undefined;

/** Gives the function that asks for a repair and opens the progress view on it. */
export function useRepair() {
  const router = useRouter();
  const { notify, attempt } = useNotices();

  return ({ id, name, path }: InstallationSummary, extras: RepairExtras = {}) => {
    requestedRepair = () => {
      const reply = invoke('fix_installation', { id, ...extras });
      notify('success', t('app.incompleteInstallations.fixStarted', { name }));
      attempt(() => reply, { failure: 'versionManagement.messages.error.repair' });
      return reply;
    };
    router.push({ path: '/installation-progress', query: { mode: 'fix', id, name, path } });
  };
}

/**
 * Starts the repair that was asked for, once, and returns its reply. It waits for the progress view because events
 * are not replayed, and most of a repair's are sent in less time than a change of screens takes.
 */
export function startRequestedRepair() {
  const reply = requestedRepair?.();
  requestedRepair = undefined;
  return reply;
}
