import { computed, ref, shallowRef } from 'vue';
import { invoke, useProgramEvent, type InstallationStage } from '@/bridge';
import { t } from '@/i18n';
import { checkPython } from '@/installation/prerequisites';
import { useInstallationRun } from '@/installation/run';
import { useAppStore } from '@/stores/app';
import { useSetupChoice } from './choice';
import { problems, type Problem } from './problems';

export const PHASES = ['download', 'extract', 'install'] as const;
export type Phase = (typeof PHASES)[number];

/** Phases only move forward: the installation reuses the stages of the download and of the extraction. */
export function phaseAfter(phase: Phase, stage: InstallationStage): Phase {
  if (phase === 'install' || (phase === 'download' && stage === 'download')) return phase;
  return stage === 'checking' || stage === 'extract' ? 'extract' : 'install';
}

/** The easy installation, from the check of the computer to its end. */
export function useSimpleSetup() {
  const app = useAppStore();
  const choice = useSetupChoice();
  const run = useInstallationRun('simple');
  const preparation = ref<'checking' | 'loading' | 'select'>('checking');
  const phase = ref<Phase>('download');
  const downloadedArchivePath = ref('');

  // A function, so that the problem's texts follow a change of language.
  const describeProblem = shallowRef<() => Problem>();
  const problem = computed(() =>
    run.state === 'failed' ? problems.installation(run.errorMessage, run.errorDetail) : describeProblem.value?.(),
  );

  async function findHostProblem(force: boolean) {
    const status = await (force ? app.checkPrerequisites() : app.knownPrerequisites());
    if (!status.canVerify) return () => problems.verificationFailed(status);
    if (!status.allOk) return () => problems.prerequisitesMissing(app.os, status.missing);
    const python = await checkPython();
    if (!python.sane) return () => problems.python(python.results);
  }

  async function prepare(hostCheck: 'known' | 'fresh' | 'skipped') {
    run.reset();
    describeProblem.value = undefined;
    preparation.value = 'checking';
    try {
      await app.loadSystemInfo();
      // On Windows the package brings git and Python with it.
      if (hostCheck !== 'skipped' && !app.isWindows)
        describeProblem.value = await findHostProblem(hostCheck === 'fresh');
      if (describeProblem.value) return;
      preparation.value = 'loading';
      await choice.load(app.isWindows);
      if (choice.archives.length === 0) describeProblem.value = () => problems.noArchive(app.os);
      preparation.value = 'select';
    } catch (error) {
      describeProblem.value = () => problems.system(error);
    }
  }

  /** A check that cannot be made does not stop the start: the program checks the path again. */
  function isPathFree(path: string, version: string) {
    return invoke('is_path_empty_or_nonexistent_command', { path, versions: [version] }).catch((error) => {
      console.error('Path check failed:', error);
      return true;
    });
  }

  async function install(version: string, drive: string | null) {
    phase.value = 'download';
    downloadedArchivePath.value = '';
    run.begin(t('installationProgress.preparing'));
    try {
      downloadedArchivePath.value = await invoke('start_simple_offline_setup', { version, drive });
      run.finish();
    } catch (error) {
      if (run.state !== 'failed') run.fail(error);
    }
  }

  async function startInstallation() {
    const { displayPath: path, selectedVersion: version, driveOverride } = choice;
    if (!(await isPathFree(path, version))) {
      describeProblem.value = () => problems.pathNotEmpty([path, version].join(app.isWindows ? '\\' : '/'));
    } else if (run.state === 'idle') {
      await install(version, driveOverride);
    }
  }

  useProgramEvent('installation-progress', ({ stage }) => (phase.value = phaseAfter(phase.value, stage)));

  return { preparation, problem, choice, run, phase, downloadedArchivePath, prepare, startInstallation };
}
