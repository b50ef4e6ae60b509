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
  const archives = ref<string[]>([]);

  const situation = computed(() => {
    if (installedCount.value > 0) return archives.value.length > 0 ? 'withBoth' : 'withInstalled';
    return archives.value.length > 0 ? 'withArchives' : 'fresh';
  });

  async function checkStatus() {
    try {
      installedCount.value = (await invoke('get_installed_versions')).length;
      archives.value = await invoke('scan_for_archives');
      return true;
    } catch (error) {
      console.error('Failed to check installation status:', error);
      return false;
    }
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

  return { checkingStatus, installedCount, archives, situation, preferences, leaveFor };
}
