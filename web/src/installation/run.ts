import { onScopeDispose, reactive, ref, shallowRef } from 'vue';
import { errorText, useProgramEvent, type ProgressReport } from '@/bridge';
import { t } from '@/i18n';
import { pathNamedIn, useLog } from './log';
import { stepOf, type Road } from './steps';

export type RunState = 'idle' | 'running' | 'finished' | 'failed';
export type InstallationRun = ReturnType<typeof useInstallationRun>;

const REFRESH_MS = 100;

/** What the bar and the lines above it show. It follows `update` at most every 100 ms, and always after the last. */
function useThrottledProgress() {
  let latest = { percentage: 0, activity: '', detail: '' };
  let timer: ReturnType<typeof setTimeout> | undefined;
  const progress = shallowRef(latest);

  function refresh() {
    clearTimeout(timer);
    timer = undefined;
    progress.value = latest;
  }

  function restart(activity: string) {
    latest = { percentage: 0, activity, detail: '' };
    refresh();
  }

  function update({ percentage, message, detail }: ProgressReport) {
    latest = { percentage: Math.min(percentage, 100), activity: message || latest.activity, detail: detail ?? '' };
    timer ??= setTimeout(refresh, REFRESH_MS);
  }

  onScopeDispose(() => clearTimeout(timer));
  return { progress, restart, update };
}

/** Follows one installation or repair through the program's events, from `begin` on. A failure outweighs success. */
export function useInstallationRun(road: Road) {
  const state = ref<RunState>('idle');
  const step = ref(0);
  const errorMessage = ref('');
  /** The technical cause, when the failure came as an event that has one. */
  const errorDetail = ref('');
  const installationPath = ref('');
  /** The versions that the run's reports have named so far. */
  const versions = ref<string[]>([]);
  const log = useLog();
  const { progress, restart, update } = useThrottledProgress();

  function begin(activity: string) {
    state.value = 'running';
    step.value = 0;
    errorMessage.value = errorDetail.value = '';
    versions.value = [];
    log.value = [];
    restart(activity);
  }

  function finish() {
    if (state.value === 'running') state.value = 'finished';
  }

  function fail(error: unknown) {
    state.value = 'failed';
    errorMessage.value = errorText(error) || t('progress.failed');
  }

  function reset() {
    state.value = 'idle';
  }

  useProgramEvent('installation-progress', (report) => {
    // Reports can come from an installation that another screen started and left running.
    if (state.value === 'idle') return;
    update(report);
    step.value = stepOf(road, report) ?? step.value;
    if (report.version && !versions.value.includes(report.version)) versions.value.push(report.version);
    if (report.stage === 'complete') finish();
    if (report.stage === 'error') {
      fail(report.message);
      errorDetail.value = report.detail ?? '';
    }
  });

  useProgramEvent('log-message', ({ message }) => {
    installationPath.value = pathNamedIn(message) ?? installationPath.value;
  });

  return reactive({
    road,
    state,
    step,
    progress,
    log,
    versions,
    installationPath,
    errorMessage,
    errorDetail,
    begin,
    finish,
    fail,
    reset,
  });
}
