import { reactive } from 'vue';
import { invoke } from '@/bridge';

/** The two boxes of the welcome screen, kept in the program's app settings. */
export function usePreferences() {
  const boxes = reactive({ dontShowAgain: false, allowUsageTracking: true });
  let stored = { ...boxes };

  /** Returns whether the user has asked to skip the welcome screen. */
  async function load() {
    try {
      const settings = await invoke('get_app_settings');
      stored = {
        dontShowAgain: settings.skip_welcome === true,
        allowUsageTracking: settings.usage_statistics === true,
      };
      Object.assign(boxes, stored);
      return stored.dontShowAgain && settings.first_run === false;
    } catch (error) {
      console.error('Failed to read the preferences:', error);
      return false;
    }
  }

  async function save() {
    const { dontShowAgain, allowUsageTracking } = boxes;
    await invoke('save_app_settings', {
      firstRun: false,
      skipWelcome: dontShowAgain,
      usageStatistics: allowUsageTracking,
    });
    stored = { dontShowAgain, allowUsageTracking };
  }

  /** Saves nothing while both boxes are, and were, at their defaults, so that the run still counts as the first. */
  async function saveBeforeLeaving() {
    const allDefault = [boxes, stored].every((values) => !values.dontShowAgain && values.allowUsageTracking);
    if (!allDefault) await save().catch((error) => console.error('Failed to save preferences:', error));
  }

  return { boxes, load, save, saveBeforeLeaving };
}
