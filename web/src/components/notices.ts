import { useMessage } from 'naive-ui';
import { h, type Ref } from 'vue';
import { errorText } from '@/bridge';
import { t, type TextKey } from '@/i18n';

type NoticeType = 'success' | 'info' | 'warning' | 'error';

interface Outcomes {
  success?: TextKey;
  /** May hold the placeholder `{error}`. */
  failure: TextKey;
  values?: Record<string, string>;
  /** True while the work runs. */
  busy?: Ref<boolean>;
}

const NOTICE_MS = 3000;
const ERROR_NOTICE_MS = 6000;

/** The short notes at the top of the window. They can still be shown after the calling component is gone. */
export function useNotices() {
  const messages = useMessage();

  function notify(type: NoticeType, text: string) {
    const note = () => h('span', { role: 'alert', 'data-id': `notice-${type}` }, text);
    messages.create(note, { type, duration: type === 'error' ? ERROR_NOTICE_MS : NOTICE_MS, keepAliveOnHover: true });
  }

  /**
   * Runs `work`, tells the user how it went and returns whether it succeeded. A result of false is a failure
   * like a rejection: several commands report theirs that way and leave the reason in the log.
   */
  async function attempt(work: () => Promise<unknown>, { success, failure, values, busy }: Outcomes) {
    if (busy) busy.value = true;
    try {
      if ((await work()) === false) throw new Error(t('common.seeLog'));
      if (success) notify('success', t(success, values));
      return true;
    } catch (error) {
      console.error(`${failure}:`, error);
      notify('error', t(failure, { ...values, error: errorText(error) }));
      return false;
    } finally {
      if (busy) busy.value = false;
    }
  }

  return { notify, attempt };
}
