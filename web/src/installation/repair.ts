import { useRouter } from 'vue-router';
import { invoke, type InstallationSummary, type RepairExtras } from '@/bridge';
import { useNotices } from '@/components/notices';
import { t } from '@/i18n';

let startedRepair: Promise<unknown> | undefined;

/** Gives the function that starts a repair and opens the progress view on it. */
export function useRepair() {
  const router = useRouter();
  const { notify, attempt } = useNotices();

  return ({ id, name, path }: InstallationSummary, extras: RepairExtras = {}) => {
    const reply = invoke('fix_installation', { id, ...extras });
    startedRepair = reply;
    notify('success', t('app.incompleteInstallations.fixStarted', { name }));
    attempt(() => reply, { failure: 'versionManagement.messages.error.repair' });
    router.push({ path: '/installation-progress', query: { mode: 'fix', id, name, path } });
  };
}

/**
 * Hands the reply of the repair just started to the progress view, once. The view cannot rely on events alone:
 * a repair may be over before the view has subscribed.
 */
export function takeStartedRepair() {
  const reply = startedRepair;
  startedRepair = undefined;
  return reply;
}
