import { expect, test, vi } from 'vitest';
import { useBackgroundInstall } from '@/installation/backgroundInstall';
import { useAppStore } from '@/stores/app';
import { elapse, openPage } from './page';

test('a caller that comes during a check gets the result of that check', async () => {
  const page = openPage({
    check_prerequisites_detailed: () => ({ all_ok: false, missing: ['git'], can_verify: true }),
  });
  const app = page.use(useAppStore);
  const [, second] = await Promise.all([app.checkPrerequisites(), app.checkPrerequisites()]);
  expect(second.missing).toEqual(['git']);
  expect(page.sent('check_prerequisites_detailed')).toHaveLength(1);
});

function installPython(reply: () => unknown) {
  const page = openPage({ python_install: reply });
  const recheck = vi.fn();
  const { installing, install } = page.use(() => useBackgroundInstall('python', recheck, 1000));
  install();
  return { page, state: () => ({ installing: installing.value, checks: recheck.mock.calls.length }) };
}

test.each([
  ['replies false', () => false, 'see the log for details'],
  ['is refused', () => Promise.reject('no tools folder'), 'no tools folder'],
])('the wait for an install that %s ends at once, with a notice', async (_, reply, reason) => {
  const { page, state } = installPython(reply);
  await elapse();
  expect(state()).toEqual({ installing: false, checks: 1 });
  expect(page.errorNotices()).toEqual([`Failed to install Python: ${reason}`]);
});

test.each(['event', 'time limit'])('the wait for an install that has started ends once, by its %s', async (ending) => {
  const { page, state } = installPython(() => true);
  await elapse(999);
  expect(state()).toEqual({ installing: true, checks: 0 });
  if (ending === 'event') page.emit('python-install-complete', { success: false });
  await elapse(1);
  expect(state()).toEqual({ installing: false, checks: 1 });
});
