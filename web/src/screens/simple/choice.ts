import { computed, reactive, ref } from 'vue';
import { invoke, type OfflineArchive } from '@/bridge';

const DRIVE = /^[a-z]:/i;

/** The package and, on Windows, the drive that the easy installation uses. */
export function useSetupChoice() {
  const archives = ref<OfflineArchive[]>([]);
  const selectedVersion = ref('');
  const installPath = ref('');
  const drives = ref<string[]>([]);
  const selectedDrive = ref('');
  const allowDriveChange = ref(false);

  const defaultDrive = computed(() => DRIVE.exec(installPath.value)?.[0] ?? '');
  const driveOverride = computed(() => {
    const differs = selectedDrive.value !== '' && selectedDrive.value !== defaultDrive.value;
    return allowDriveChange.value && differs ? selectedDrive.value : null;
  });
  const displayPath = computed(() => installPath.value.replace(DRIVE, driveOverride.value ?? defaultDrive.value));

  /** Proposes the first package, which is the highest release. */
  async function load(isWindows: boolean) {
    archives.value = await invoke('get_offline_archives');
    selectedVersion.value = archives.value[0]?.version ?? '';
    installPath.value = (await invoke('get_settings')).path ?? '';
    selectedDrive.value = defaultDrive.value;
    if (isWindows) drives.value = await invoke('get_available_drives').catch(() => []);
  }

  return reactive({
    archives,
    selectedVersion,
    drives,
    selectedDrive,
    allowDriveChange,
    driveOverride,
    displayPath,
    load,
  });
}

export type SetupChoice = ReturnType<typeof useSetupChoice>;
