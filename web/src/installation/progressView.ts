import { computed, onScopeDispose, ref, watch } from 'vue';
import { useRoute, useRouter } from 'vue-router';
import { invoke, useProgramEvent, type InstallationPlan } from '@/bridge';
import { t } from '@/i18n';
import { installationGuard } from './guard';
import { startRequestedRepair } from './repair';
import { useInstallationRun, type InstallationRun } from './run';

function lockNavigationWhileRunning(run: InstallationRun) {
  watch(() => run.state === 'running', installationGuard.setInstallationRunning, { immediate: true, flush: 'sync' });
  onScopeDispose(() => installationGuard.setInstallationRunning(false));
}

/** The progress view's state: the repair that the route's query names, or else an installation yet to be started. */
export function useProgressView() {
  const { query } = useRoute();
  const router = useRouter();
  const fixMode = query.mode === 'fix';
  const repairedName = String(query.name ?? t('installationProgress.fixMode.unknownVersion'));

  const run = useInstallationRun('online');
  const chosenVersions = ref<string[]>([]);
  const plan = ref<InstallationPlan>();
  const installedVersions = computed(() => (fixMode ? [repairedName] : (plan.value?.versions ?? run.versions)));

  function followRepair() {
    const reply = startRequestedRepair();
    // After a reload the query is still there, but nothing is left to wait for.
    if (!reply) return router.replace('/version-management');
    run.installationPath = String(query.path ?? '');
    run.begin(`${t('installationProgress.fixMode.title')} ${repairedName}...`);
    reply.then(run.finish, run.fail);
  }

  async function readSettings() {
    const settings = await invoke('get_settings');
    chosenVersions.value = settings.orvik_versions ?? [];
    run.installationPath = settings.path ?? '';
  }

  /** The reply only says that the installer runs; its end comes as an event. */
  function startInstallation() {
    if (run.state !== 'idle') return;
    run.begin(t('installationProgress.preparing'));
    invoke('start_installation').catch(run.fail);
  }

  useProgramEvent('installation-plan', (payload) => (plan.value = payload));
  lockNavigationWhileRunning(run);
  if (fixMode) followRepair();
  else readSettings().catch((error) => console.error('Failed to read the settings:', error));

  return { fixMode, run, plan, chosenVersions, installedVersions, startInstallation };
}
