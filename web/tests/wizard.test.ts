import { expect, test } from 'vitest';
import { useMirrorsStore } from '@/stores/mirrors';
import { useWizardStore } from '@/stores/wizard';
import StepList from '@/wizard/StepList.vue';
import { initialSelection } from '@/wizard/contents/selection';
import MirrorSelect from '@/wizard/mirrors/MirrorSelect.vue';
import { useMirrorChoice } from '@/wizard/mirrors/choice';
import { elapse, openPage } from './page';

test('a step that asks twice to move on skips none', () => {
  const wizard = openPage().use(useWizardStore);
  wizard.nextStep(1);
  wizard.nextStep(1);
  expect(wizard.currentStep).toBe(2);
});

test.each([
  { step: 8, afterClick: 3, disabled: 'false' },
  { step: 9, afterClick: 9, disabled: 'true' },
  { step: 10, afterClick: 10, disabled: 'true' },
])('at step $step the step list is out of use as a whole: $disabled', ({ step, afterClick, disabled }) => {
  const page = openPage();
  const wizard = page.use(useWizardStore);
  for (let from = 1; from < step; from++) wizard.nextStep(from);
  page.show(StepList);
  expect(document.querySelector('[data-id=wizard-steps]')?.getAttribute('aria-disabled')).toBe(disabled);
  page.click('go-to-step-3');
  expect(wizard.currentStep).toBe(afterClick);
});

function openMirrors(latencies: (number | null)[]) {
  const urls = ['a', 'b', 'c'];
  const page = openPage({
    get_tools_mirror_urls: () => ({ mirrors: urls, selected: 'b', shown: {} }),
    get_tools_mirror_latency_entries: () => ({
      entries: urls.map((url, index) => ({ url, latency: latencies[index] })),
    }),
  });
  return { page, mirrors: page.use(useMirrorsStore), choice: page.use(() => useMirrorChoice('tools')) };
}

test.each([
  { rule: 'the fastest that answered', latencies: [120, null, 80], expected: 'c' },
  { rule: 'the later of two equals', latencies: [50, 90, 50], expected: 'c' },
  { rule: 'the current one unless it is beaten', latencies: [90, 50, 50], expected: 'b' },
  { rule: 'the current one when none answered', latencies: [null, null, null], expected: 'b' },
  { rule: 'one that answered within a millisecond', latencies: [0, 5, null], expected: 'a' },
  { rule: "the user's, whatever is measured later", latencies: [900, 5, 5], chosen: 'a', expected: 'a' },
])('the proposed mirror is $rule', async ({ latencies, chosen, expected }) => {
  const { mirrors, choice } = openMirrors(latencies);
  if (chosen) choice.choose(chosen);
  await mirrors.updateMirrors('tools');
  await elapse();
  expect(choice.selected).toBe(expected);
});

test('latencies are measured again only after 15 minutes', async () => {
  const { page, mirrors } = openMirrors([1, 2, 3]);
  const measurements = [];
  for (const wait of [0, 899_999, 1]) {
    await elapse(wait);
    await mirrors.updateMirrors('tools');
    measurements.push(page.sent('get_tools_mirror_latency_entries').length);
  }
  expect(measurements).toEqual([1, 1, 2]);
});

test('the mirror step hides a login that only the installation is given', async () => {
  const withLogin = 'http://me:s3cret@mirror.test';
  const offer = (mirror: string, shown: string) => () => ({
    mirrors: [mirror],
    selected: mirror,
    shown: { [mirror]: shown },
  });
  const page = openPage({
    get_orvik_mirror_urls: offer('http://orvik.test', 'http://orvik.test'),
    get_tools_mirror_urls: offer(withLogin, 'http://***@mirror.test'),
    get_pypi_mirror_urls: offer('http://pypi.test', 'http://pypi.test'),
    get_tools_mirror_latency_entries: () => ({ entries: [{ url: withLogin, latency: 40 }] }),
  });
  page.show(MirrorSelect, { nextstep: () => {} });
  await elapse();
  const tools = document.querySelector('[data-id=tools-mirrors]')?.textContent;
  expect(tools).toContain('http://***@mirror.test');
  expect(document.body.textContent).not.toContain('s3cret');

  page.click('continue');
  await elapse();
  expect(page.sent('set_tools_mirror')).toEqual([{ mirror: withLogin }]);
});

test('a saved selection gains the required names and loses the versions no longer chosen', () => {
  const items = ['core', 'gdb', 'docs'].map((name) => ({ name, required: name !== 'docs', optional: name === 'docs' }));
  const saved = { v5: ['docs', 'gdb'], v4: ['docs'] };
  expect(initialSelection([{ version: 'v5', items }], saved)).toEqual({ v5: ['core', 'gdb', 'docs'] });
});
