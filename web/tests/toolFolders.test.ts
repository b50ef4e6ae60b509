import { expect, test } from 'vitest';
import { useToolFolderOptions, type ToolFolderOptions } from '@/installation/toolFolders';
import { openPage } from './page';

interface Case {
  name: string;
  stored: string;
  edit: (options: ToolFolderOptions) => void;
  sent: [download: string[], install: string[]];
}

test.each<Case>([
  { name: 'a custom path that was only shown is kept', stored: '/data/cache', edit: () => {}, sent: [[], []] },
  {
    name: 'only the name that was changed is sent',
    stored: '/data/cache',
    edit: (options) => options.setName('install', 'kit'),
    sent: [[], ['kit']],
  },
  {
    name: 'an emptied name falls back to its default',
    stored: '/data/cache',
    edit: (options) => options.setName('download', ''),
    sent: [['dist'], []],
  },
  {
    name: 'unticking brings back the built-in folders',
    stored: '/data/cache',
    edit: (options) => options.toggleCustomToolFolders(false),
    sent: [['/default_downloads'], ['/default_tools']],
  },
  { name: 'folders that never were custom are left alone', stored: '/data/dist', edit: () => {}, sent: [[], []] },
])('$name', async ({ stored, edit, sent }) => {
  const page = openPage({
    get_tool_download_folder_name: () => stored,
    get_tool_install_folder_name: () => '/shared/tools',
    'plugin:path|basename': ({ path }: { path: string }) => path.split('/').pop(),
    'plugin:path|resolve_directory': ({ directory }: { directory: string }) => `/${directory}`,
  });
  const options = useToolFolderOptions();
  await options.load();
  edit(options);
  await options.save();
  expect([page.sent('set_tool_download_folder_name'), page.sent('set_tool_install_folder_name')]).toEqual(
    sent.map((names) => names.map((name) => ({ name }))),
  );
});
