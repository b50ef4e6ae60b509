import { reactive, ref } from 'vue';
import { errorText } from '@/bridge';

export interface StepLoading {
  active: boolean;
  failure?: string;
  reload(): void;
}

/** Runs `load` now, and again on `reload`, keeping track of how it went. */
export function useStepLoading(load: () => Promise<unknown>): StepLoading {
  const active = ref(true);
  const failure = ref('');

  async function reload() {
    active.value = true;
    failure.value = '';
    await load().catch((error) => (failure.value = errorText(error)));
    active.value = false;
  }

  reload();
  return reactive({ active, failure, reload });
}
