import { defineStore } from 'pinia';
import { reactive } from 'vue';
import { invoke, type MirrorKind, type MirrorLatencyEntry } from '@/bridge';

export const MIRROR_KINDS = ['orvik', 'tools', 'pypi'] as const satisfies MirrorKind[];
const LATENCY_TTL_MS = 900_000;

function noMirrors() {
  return {
    urls: [] as string[],
    /** Fastest first; empty until measured. */
    entries: [] as MirrorLatencyEntry[],
    /** The mirror that the settings named when the list was fetched. */
    selected: '',
    /** Each mirror as it is shown, with its login hidden. */
    shown: {} as Record<string, string>,
    loadingUrls: false,
    loadingLatency: false,
    lastUpdated: 0,
  };
}

/** The mirrors of each kind of download, with latencies that are kept for 15 minutes. */
export const useMirrorsStore = defineStore('mirrors', () => {
  const kinds = reactive({ orvik: noMirrors(), tools: noMirrors(), pypi: noMirrors() });

  async function updateMirrorLatency(kind: MirrorKind) {
    const record = kinds[kind];
    if (record.loadingLatency || Date.now() - record.lastUpdated < LATENCY_TTL_MS) return;
    record.loadingLatency = true;
    try {
      record.entries = (await invoke(`get_${kind}_mirror_latency_entries`)).entries;
      record.lastUpdated = Date.now();
    } catch (error) {
      console.error(`Failed to compute ${kind} mirror latency:`, error);
    }
    record.loadingLatency = false;
  }

  async function updateMirrors(kind: MirrorKind) {
    const record = kinds[kind];
    record.loadingUrls = true;
    try {
      const { mirrors, selected, shown } = await invoke(`get_${kind}_mirror_urls`);
      Object.assign(record, { urls: mirrors, selected, shown });
    } catch (error) {
      console.error(`Failed to update ${kind} mirrors:`, error);
      return;
    } finally {
      record.loadingUrls = false;
    }
    await updateMirrorLatency(kind);
  }

  /** One kind after the other, so that the measurements do not slow each other down. */
  async function bootstrapMirrors() {
    for (const kind of MIRROR_KINDS) await updateMirrors(kind);
  }

  return { kinds, updateMirrors, bootstrapMirrors };
});
