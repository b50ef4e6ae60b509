import { ref } from 'vue';
import { sendLanguageToProgram } from '@/i18n';
import { useAppStore } from '@/stores/app';

const SYSTEM_CHECK_DELAY_MS = 100;
const SPLASH_MS = 1500;

/** What the page does once, when it has loaded. */
export function useStartUp() {
  const app = useAppStore();
  const showSplash = ref(true);

  async function checkSystem() {
    await app.loadSystemInfo();
    await app.knownPrerequisites();
  }

  async function warnWhenElevated() {
    await app.loadSystemInfo();
    if (!app.isElevated) return;
    app.addWarning({
      id: 'elevation-warning',
      title: 'warnings.elevation.title',
      message: app.isWindows ? 'warnings.elevation.windows' : 'warnings.elevation.posix',
    });
  }

  function endSplash() {
    showSplash.value = false;
    sendLanguageToProgram();
    warnWhenElevated();
  }

  setTimeout(checkSystem, SYSTEM_CHECK_DELAY_MS);
  setTimeout(endSplash, SPLASH_MS);
  return { showSplash };
}
