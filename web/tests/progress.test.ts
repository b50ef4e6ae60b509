import { describe, expect, test } from 'vitest';
import GlobalProgress from '@/installation/GlobalProgress.vue';
import { installationGuard } from '@/installation/guard';
import { useProgressView } from '@/installation/progressView';
import { useRepair } from '@/installation/repair';
import { useInstallationRun } from '@/installation/run';
import type { Road } from '@/installation/steps';
import { elapse, openPage } from './page';

function beginRun(road: Road = 'online') {
  const page = openPage();
  const run = page.use(() => useInstallationRun(road));
  run.begin('Preparing');
  return { page, run };
}

describe('a run', () => {
  test('moves its bar during a fast stream of reports, at most every 100 ms, and ends on the last', async () => {
    const { page, run } = beginRun();
    const shown = [];
    for (const percentage of [1, 2, 3, 4, 5, 6, 7]) {
      page.report('tools', { percentage });
      await elapse(40);
      shown.push(run.progress.percentage);
    }
    expect(shown).toEqual([0, 0, 3, 3, 3, 6, 6]);
    await elapse(100);
    expect(run.progress).toMatchObject({ percentage: 7, activity: 'Preparing' });
  });

  test.each([
    ['online', 10, 2],
    ['online', 15, 3],
    ['offline', 5, 3],
    ['simple', 50, 2],
  ] as const)(
    'on the %s road puts a download at %i %% on step %i, where an error leaves it',
    (road, percentage, step) => {
      const { page, run } = beginRun(road);
      page.report('download', { percentage });
      page.report('error');
      expect(run.step).toBe(step);
    },
  );

  test.each([
    ['complete', 'error'],
    ['error', 'complete'],
  ] as const)('has failed after %s and %s', (first, second) => {
    const { page, run } = beginRun();
    page.report(first);
    page.report(second);
    expect(run).toMatchObject({ state: 'failed', errorMessage: 'Installation failed' });
  });

  test('that has not begun ignores the reports of another', () => {
    const page = openPage();
    const run = page.use(() => useInstallationRun('offline'));
    page.report('error');
    expect(run.state).toBe('idle');
  });

  test('keeps the newest thousand log lines, and the path that one of them names', () => {
    const { page, run } = beginRun();
    const lines = ['Location:   /opt/qev  ', 'LOCATION: /elsewhere', ...Array(999).keys()];
    for (const line of lines) page.emit('log-message', { level: 'info', message: String(line) });
    expect([run.log.length, run.log[0]?.message, run.installationPath]).toEqual([1000, '998', '/opt/qev']);
  });
});

test('a running installation is named by a heading that is shown, not only read out', () => {
  const { page, run } = beginRun();
  page.show(GlobalProgress, { run });
  const activity = document.querySelector('[data-id=installation-running] [role=status]');
  const heading = document.getElementById(activity?.getAttribute('aria-labelledby') ?? '');
  expect([activity?.textContent, heading?.textContent]).toEqual([
    expect.stringContaining('Current activity'),
    'Current activity',
  ]);
});

describe('the progress view', () => {
  test.each([
    { reply: () => Promise.reject('no such id'), outcome: { state: 'failed', errorMessage: 'no such id' } },
    { reply: () => null, outcome: { state: 'finished', installationPath: '/qev/v5' } },
  ])('frees navigation when a repair is $outcome.state without a report', async ({ reply, outcome }) => {
    const page = openPage({ fix_installation: reply });
    const startRepair = page.use(useRepair);
    startRepair({ id: '1', name: 'v5', path: '/qev/v5' });
    await elapse();

    const { run } = page.use(useProgressView);
    expect(installationGuard.installationRunning).toBe(true);
    await elapse();
    expect(run).toMatchObject(outcome);
    expect(installationGuard.installationRunning).toBe(false);
  });

  test('does not wait for a repair that nobody started', async () => {
    const page = openPage();
    await page.router.push('/installation-progress?mode=fix');
    page.use(useProgressView);
    await elapse();
    expect(installationGuard.installationRunning).toBe(false);
    expect(page.router.currentRoute.value.path).toBe('/version-management');
  });

  test('lists every planned version at the end, not only those that reports named', () => {
    const page = openPage();
    const view = page.use(useProgressView);
    view.startInstallation();
    page.emit('installation-plan', { total_versions: 2, versions: ['v5', 'v6'], current_version_index: null });
    page.report('tools', { version: 'v6' });
    page.report('complete');
    expect(view.installedVersions.value).toEqual(['v5', 'v6']);
  });
});
