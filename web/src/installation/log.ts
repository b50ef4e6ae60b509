import { shallowRef } from 'vue';
import { useProgramEvent, type LogMessage } from '@/bridge';

const MOST_ENTRIES = 1000;

/** The program's latest log messages, newest first, from now on. */
export function useLog() {
  const entries = shallowRef<LogMessage[]>([]);
  useProgramEvent('log-message', (entry) => {
    entries.value = [entry, ...entries.value.slice(0, MOST_ENTRIES - 1)];
  });
  return entries;
}

/** The installation path that a log message names after one of the two markers, if any. */
export function pathNamedIn(message: string): string | undefined {
  return /(?:installed at|Location):(.*)/.exec(message)?.[1]?.trim();
}
