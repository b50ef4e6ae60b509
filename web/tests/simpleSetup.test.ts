import { expect, test } from 'vitest';
import { useSimpleSetup } from '@/screens/simple/setup';
import { elapse, openPage } from './page';

async function prepareOnWindows(start: () => unknown = () => new Promise(() => {})) {
  const page = openPage({
    get_operating_system: () => 'Windows 11',
    get_offline_archives: () => [{ version: 'v5', size: 1 }],
    get_settings: () => ({ path: 'C:\\qev' }),
    get_available_drives: () => ['C:', 'D:'],
    is_path_empty_or_nonexistent_command: () => true,
    start_simple_offline_setup: start,
  });
  const setup = page.use(useSimpleSetup);
  await setup.prepare('known');
  return { page, setup };
}

test.each([
  { selectedDrive: 'D:', allowDriveChange: true, path: 'D:\\qev', drive: 'D:' },
  { selectedDrive: 'C:', allowDriveChange: true, path: 'C:\\qev', drive: null },
  { selectedDrive: 'D:', allowDriveChange: false, path: 'C:\\qev', drive: null },
])('drive $selectedDrive, allowed: $allowDriveChange, installs to $path', async ({ path, drive, ...choice }) => {
  const { page, setup } = await prepareOnWindows();
  Object.assign(setup.choice, choice);
  setup.startInstallation();
  setup.startInstallation();
  await elapse();
  expect(page.sent('is_path_empty_or_nonexistent_command')[0]).toEqual({ path, versions: ['v5'] });
  expect(page.sent('start_simple_offline_setup')).toEqual([{ version: 'v5', drive }]);
  expect(page.sent('python_sanity_check')).toEqual([]);
});

test('the phases never go back', async () => {
  const { page, setup } = await prepareOnWindows();
  setup.startInstallation();
  await elapse();
  const phases = (['download', 'checking', 'extract', 'download', 'extract'] as const).map((stage) => {
    page.report(stage);
    return setup.phase.value;
  });
  expect(phases).toEqual(['download', 'extract', 'extract', 'install', 'install']);
});

test("an error event's texts outlast the rejection that follows it", async () => {
  const { page, setup } = await prepareOnWindows(() => {
    page.report('error', { message: 'Download failed', detail: 'HTTP 404' });
    return Promise.reject('offline archive download failed');
  });
  await setup.startInstallation();
  expect(setup.problem.value).toMatchObject({ message: 'Download failed', details: 'HTTP 404' });
});
