import { defineStore } from 'pinia';
import { computed, ref } from 'vue';

export const TOTAL_STEPS = 10;
const INSTALLATION_STEP = 9;

/** The wizard's current step, counted from 1. It outlives the wizard's screen, so that a wizard can be resumed. */
export const useWizardStore = defineStore('wizard', () => {
  const currentStep = ref(1);
  const choicesAreFinal = computed(() => currentStep.value >= INSTALLATION_STEP);

  /** Moves on only from the step that asks, so that a double click or a late timer cannot skip one. */
  function nextStep(from: number) {
    if (currentStep.value === from && from < TOTAL_STEPS) currentStep.value++;
  }

  function canGoBackTo(step: number) {
    return step >= 1 && step < currentStep.value && !choicesAreFinal.value;
  }

  function goToStep(step: number) {
    if (canGoBackTo(step)) currentStep.value = step;
  }

  function resetWizard() {
    currentStep.value = 1;
  }

  return { currentStep, choicesAreFinal, nextStep, canGoBackTo, goToStep, resetWizard };
});
