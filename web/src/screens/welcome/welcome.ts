import { computed, onMounted, onScopeDispose, ref } from 'vue';
import { useRouter, type RouteLocationRaw } from 'vue-router';
import { invoke } from '@/bridge';
import { offlineInstallerRoute } from '@/screens/offline/route';
import { useAppStore } from '@/stores/app';
import { usePreferences } from './preferences';

const SKIP_DELAY_MS = 500;

/** What is already on the computer, and the ways on from the welcome screen. */
export function useWelcome() {
  const router = useRouter();
  const app = useAppStore();
  const preferences = usePreferences();
  const checkingStatus = ref(true);
  const installedCount = ref(0);
  /** The installations file cannot be read, so it may hold installations: the dashboard tells why. */
  const installedUnknown = ref(false);
  const archives = ref<string[]>([]);

  const situation = computed(() => {
    if (installedCount.value > 0 || installedUnknown.value)
      return archives.value.length > 0 ? 'withBoth' : 'withInstalled';
    return archives.value.length > 0 ? 'withArchives' : 'fresh';
  });

  async function checkStatus() {
    const [installed, found] = await Promise.allSettled([
      invoke('get_installed_versions'),
      invoke('scan_for_archives'),
    ]);
    if (installed.status === 'fulfilled') installedCount.value = installed.value.length;
    else installedUnknown.value = true;
    if (found.status === 'fulfilled') archives.value = found.value;
    const failures = [installed, found].filter((outcome) => outcome.status === 'rejected');
    for (const { reason } of failures) console.error('Failed to check installation status:', reason);
    return failures.length === 0;
  }

  let shown = true;
  onScopeDispose(() => (shown = false));

  function skip() {
    if (!shown) return;
    if (installedCount.value > 0) router.replace('/version-management');
    else router.replace(archives.value.length > 0 ? offlineInstallerRoute(archives.value) : '/basic-installer');
  }

  async function leaveFor(target: RouteLocationRaw) {
    await preferences.saveBeforeLeaving();
    await router.push(target);
  }

  onMounted(async () => {
    await app.loadSystemInfo();
    const [statusKnown, skipWanted] = await Promise.all([checkStatus(), preferences.load()]);
    checkingStatus.value = false;
    if (statusKnown && skipWanted) setTimeout(skip, SKIP_DELAY_MS);
  });

  return { checkingStatus, installedCount, installedUnknown, archives, situation, preferences, leaveFor };
}
