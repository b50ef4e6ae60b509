import { describe, expect, onTestFinished, test, vi } from 'vitest';
import AppFooter from '@/frame/AppFooter.vue';
import IncompleteInstallationsNotification from '@/frame/IncompleteInstallationsNotification.vue';
import PurgeDialog from '@/screens/versions/PurgeDialog.vue';
import SetupProblem from '@/screens/simple/SetupProblem.vue';
import Complete from '@/wizard/complete/Complete.vue';
import { elapse, openPage } from './page';

/** Hears the page tell its screens to read the installations again. */
function listenForChanges() {
  const changed = vi.fn();
  window.addEventListener('installations-changed', changed);
  onTestFinished(() => window.removeEventListener('installations-changed', changed));
  return changed;
}

const successNotices = () => [...document.querySelectorAll('[data-id=notice-success]')].map((note) => note.textContent);

test.each([
  ['is written', () => null, [['Configuration saved to /tmp/qob.toml'], []]],
  [
    'cannot be written',
    () => Promise.reject('Permission denied'),
    [[], ['Failed to save the configuration: Permission denied']],
  ],
])('a configuration that %s at the end is told of', async (_, reply, notices) => {
  const page = openPage({ 'plugin:dialog|save': () => '/tmp/qob.toml', save_config: reply });
  page.show(Complete);
  page.click('save-configuration');
  await elapse();
  expect(page.sent('save_config')).toEqual([{ path: '/tmp/qob.toml' }]);
  expect([successNotices(), page.errorNotices()]).toEqual(notices);
});

test.each([
  ['succeeds', () => true, [['All installations removed'], []]],
  ['replies false', () => false, [[], ['Failed to purge installations: see the log for details']]],
  ['is refused', () => Promise.reject('busy'), [[], ['Failed to purge installations: busy']]],
])('a purge that %s is told of, and the list is read again', async (_, reply, notices) => {
  const page = openPage({ purge_all_installations: reply });
  const changed = listenForChanges();
  page.show(PurgeDialog, { modelValue: true, installations: [{ id: '5', name: 'v5', path: '/qev/v5' }] });
  await elapse();
  page.click('purge-confirmed');
  page.click('purge-confirm');
  await elapse();
  expect(page.sent('purge_all_installations')).toHaveLength(1);
  expect([successNotices(), page.errorNotices()]).toEqual(notices);
  expect(changed).toHaveBeenCalledOnce();
});

test.each([
  ['succeeds', () => true, ['v6'], [], 1],
  ['replies false', () => false, ['v5', 'v6'], ['Failed to delete v5: see the log for details'], 0],
  ['is refused', () => Promise.reject('in use'), ['v5', 'v6'], ['Failed to delete v5: in use'], 0],
])(
  'deleting an incomplete installation that %s is told of, and its row stays unless it succeeded',
  async (_, reply, left, errors, changes) => {
    const page = openPage({
      check_incomplete_installations: () => [
        { id: '5', name: 'v5', path: '/qev/v5', status: 'in_progress' },
        { id: '6', name: 'v6', path: '/qev/v6', status: 'in_progress' },
      ],
      remove_installation: reply,
    });
    const changed = listenForChanges();
    page.show(IncompleteInstallationsNotification);
    await elapse();
    page.click('incomplete-delete');
    await elapse();
    expect(page.sent('remove_installation')).toEqual([{ id: '5' }]);
    const rows = [...document.querySelectorAll<HTMLElement>('[data-id^=incomplete-v]')];
    expect(rows.map((row) => row.dataset.id)).toEqual(left.map((name) => `incomplete-${name}`));
    expect(page.errorNotices()).toEqual(errors);
    expect(changed).toHaveBeenCalledTimes(changes);
  },
);

test.each([
  { listed: ['v5', 'v6'], rows: { v5: ['incomplete-at-work'], v6: ['incomplete-fix', 'incomplete-delete'] } },
  { listed: ['v5'], rows: {} },
])(
  'of the incomplete installations $listed, the one that another run is at offers neither repair nor deletion',
  async ({ listed, rows }) => {
    const page = openPage({
      check_incomplete_installations: () =>
        listed.map((name) => ({ id: name, name, path: `/qev/${name}`, status: 'in_progress', atWork: name === 'v5' })),
    });
    page.show(IncompleteInstallationsNotification);
    await elapse();
    const shown = [...document.querySelectorAll<HTMLElement>('[data-id^=incomplete-v]')].map((row) => [
      row.dataset.id?.replace('incomplete-', ''),
      [...row.querySelectorAll<HTMLElement>('[data-id^=incomplete-]')].map((control) => control.dataset.id),
    ]);
    expect(Object.fromEntries(shown)).toEqual(rows);
  },
);

describe.each([
  { place: 'the footer', component: AppFooter, props: {}, button: 'footer-logs' },
  {
    place: 'a set-up problem',
    component: SetupProblem,
    props: { problem: { title: '', message: '' } },
    button: 'view-logs',
  },
])('the logs button of $place', ({ component, props, button }) => {
  test.each([
    { folder: '', shown: [], errors: ['Failed to open the logs folder'] },
    { folder: '/var/log/qob', shown: [{ path: '/var/log/qob' }], errors: [] },
  ])('shows the folder "$folder" only if there is one', async ({ folder, shown, errors }) => {
    const page = openPage({ get_logs_folder: () => folder });
    page.show(component, props);
    page.click(button);
    await elapse();
    expect(page.sent('show_in_folder')).toEqual(shown);
    expect(page.errorNotices()).toEqual(errors);
  });
});
