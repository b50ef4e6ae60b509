import { defineStore } from 'pinia';
import { computed, ref } from 'vue';
import { invoke } from '@/bridge';
import type { TextKey } from '@/i18n';

export type OperatingSystem = 'windows' | 'macos' | 'linux' | 'unknown';

export interface PrerequisitesStatus {
  allOk: boolean;
  missing: string[];
  canVerify: boolean;
  shellFailed: boolean;
}

/** Its texts are keys, so that a banner follows a change of language. */
export interface Warning {
  id: string;
  type: 'warning' | 'info' | 'error';
  title: TextKey;
  message?: TextKey;
  dismissible: boolean;
}

export function normalizeOs(name: string): OperatingSystem {
  const text = name.toLowerCase();
  if (text.includes('windows') || text === 'win') return 'windows';
  if (text.includes('mac') || text.includes('darwin')) return 'macos';
  return text.startsWith('linux') ? 'linux' : 'unknown';
}

async function readPrerequisites(): Promise<PrerequisitesStatus> {
  try {
    const report = await invoke('check_prerequisites_detailed');
    return {
      allOk: report.all_ok,
      missing: report.missing,
      canVerify: report.can_verify,
      shellFailed: report.shell_failed,
    };
  } catch (error) {
    console.error('Error checking prerequisites:', error);
    return { allOk: false, missing: [], canVerify: false, shellFailed: false };
  }
}

/** Facts about the computer and the program, the last prerequisite check, and the warning banners. */
export const useAppStore = defineStore('app', () => {
  const os = ref<OperatingSystem>('unknown');
  const arch = ref('');
  const cpuCount = ref(0);
  const additionalSystemInfo = ref('');
  const qobVersion = ref('');
  const isElevated = ref(false);
  const isWindows = computed(() => os.value === 'windows');

  async function checkElevatedPermissions() {
    isElevated.value = await invoke('check_elevated_permissions').catch((error) => {
      console.error('Failed to check elevated permissions:', error);
      return false;
    });
  }

  async function fetchSystemInfo() {
    os.value = normalizeOs(await invoke('get_operating_system'));
    arch.value = await invoke('get_system_arch');
    cpuCount.value = await invoke('cpu_count');
    additionalSystemInfo.value = await invoke('get_system_info');
    qobVersion.value = (await invoke('get_app_info')).version;
    await checkElevatedPermissions();
  }

  let systemInfoFetch: Promise<void> | undefined;

  /** Resolves once the facts above are known. They are fetched once; after a failure the next caller tries again. */
  function loadSystemInfo() {
    return (systemInfoFetch ??= fetchSystemInfo().catch((error) => {
      systemInfoFetch = undefined;
      console.error('Failed to initialize system info:', error);
    }));
  }

  /** Null until the first check has ended. */
  const prerequisitesStatus = ref<PrerequisitesStatus | null>(null);
  const prerequisitesChecking = ref(false);
  let runningCheck: Promise<PrerequisitesStatus> | undefined;

  /** Checks the prerequisites afresh. A caller that comes while a check runs gets that check's result. */
  function checkPrerequisites() {
    prerequisitesChecking.value = true;
    return (runningCheck ??= readPrerequisites().then((status) => {
      prerequisitesStatus.value = status;
      prerequisitesChecking.value = false;
      runningCheck = undefined;
      return status;
    }));
  }

  /** The last result, or that of a check when there is none or one is running. */
  async function knownPrerequisites() {
    return runningCheck ?? prerequisitesStatus.value ?? checkPrerequisites();
  }

  const warnings = ref<Warning[]>([]);

  function addWarning(warning: Pick<Warning, 'id' | 'title'> & Partial<Warning>) {
    if (warnings.value.some(({ id }) => id === warning.id)) return;
    warnings.value.push({ type: 'warning', dismissible: true, ...warning });
  }

  function removeWarning(id: string) {
    warnings.value = warnings.value.filter((warning) => warning.id !== id);
  }

  return {
    os,
    arch,
    cpuCount,
    additionalSystemInfo,
    qobVersion,
    isElevated,
    isWindows,
    loadSystemInfo,
    prerequisitesStatus,
    prerequisitesChecking,
    checkPrerequisites,
    knownPrerequisites,
    warnings,
    addWarning,
    removeWarning,
  };
});
