import { expect, test } from 'vitest';
import { useWelcome } from '@/screens/welcome/welcome';
import { elapse, openPage } from './page';

async function openWelcome({
  skip = false,
  statistics = true,
  installed = (): unknown => [],
  archives = [] as string[],
}) {
  const page = openPage({
    get_app_settings: () => ({ first_run: false, skip_welcome: skip, usage_statistics: statistics }),
    get_installed_versions: installed,
    scan_for_archives: () => archives,
  });
  const welcome = page.use(useWelcome);
  await elapse();
  return { page, welcome };
}

test('an opt-out survives a failure to list the installations', async () => {
  const { page, welcome } = await openWelcome({ statistics: false, installed: () => Promise.reject('unreadable') });
  await welcome.leaveFor('/basic-installer');
  expect(page.sent('save_app_settings')).toEqual([{ firstRun: false, skipWelcome: false, usageStatistics: false }]);
});

test.each([
  { skip: true, saved: [{ skipWelcome: false }] },
  { skip: false, saved: [] },
])('leaving with "do not show again" off saves only a change (it was $skip)', async ({ skip, saved }) => {
  const { page, welcome } = await openWelcome({ skip });
  welcome.preferences.boxes.dontShowAgain = false;
  await welcome.leaveFor('/basic-installer');
  expect(page.sent('save_app_settings')).toMatchObject(saved);
});

test.each([
  { installed: () => [{}], archives: ['a.zst'], path: '/version-management' },
  { archives: ['a.zst'], path: '/offline-installer' },
  { path: '/basic-installer' },
])('a skipped welcome leads to $path', async ({ path, ...found }) => {
  const { page } = await openWelcome({ skip: true, ...found });
  await elapse(500);
  expect(page.router.currentRoute.value.path).toBe(path);
});

test('installations that cannot be listed are offered to be managed, and the archives are still looked for', async () => {
  const { welcome } = await openWelcome({ installed: () => Promise.reject('unreadable'), archives: ['a.zst'] });
  expect([welcome.installedUnknown.value, welcome.archives.value, welcome.situation.value]).toEqual([
    true,
    ['a.zst'],
    'withBoth',
  ]);
});
