import { computed, reactive, ref, watch } from 'vue';
import type { MirrorKind } from '@/bridge';
import { useMirrorsStore } from '@/stores/mirrors';

/** `latency` is absent until the mirror has been measured, and null when it gave no answer. */
interface MirrorOption {
  url: string;
  /** The address without its login, which only the installation is given. */
  label: string;
  latency?: number | null;
}

const rank = (option?: MirrorOption) => option?.latency ?? Infinity;

/** The fastest mirror (of equals, the last) when it beats `current`, and else `current`. */
function fastestOr(current: string, options: MirrorOption[]): string {
  const start = { url: current, label: current };
  const fastest = options.reduce((best, option) => (rank(option) <= rank(best) ? option : best), start);
  return rank(fastest) < rank(options.find(({ url }) => url === current)) ? fastest.url : current;
}

/** The choice of one kind of mirror. It follows the latencies as they arrive, until the user chooses. */
export function useMirrorChoice(kind: MirrorKind) {
  const record = useMirrorsStore().kinds[kind];
  const labelled = (url: string) => ({ url, label: record.shown[url] ?? url });
  const options = computed<MirrorOption[]>(() =>
    record.entries.length
      ? record.entries.map(({ url, latency }) => ({ ...labelled(url), latency }))
      : record.urls.map(labelled),
  );
  const selected = ref('');
  let autoSelect = true;

  function propose() {
    selected.value ||= record.selected || (options.value[0]?.url ?? '');
    if (autoSelect) selected.value = fastestOr(selected.value, options.value);
  }

  function choose(url: string) {
    autoSelect = false;
    selected.value = url;
  }

  watch(options, propose, { immediate: true });
  return reactive({ kind, options, selected, choose });
}
