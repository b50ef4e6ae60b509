import { expect, test } from 'vitest';
import { findUpdate } from '@/frame/updates';
import { openPage } from './page';

test.each([
  ['0.22.0', true],
  ['V0.22.0-rc1', true],
  ['1', true],
  ['v0.100.0', true],
  ['v0.21.1', false],
  ['v0.21.2-rc1', false],
  ['v0.9.9', false],
  [undefined, false],
])('is the release %s an update to 0.21.1: %s', async (tag_name, offered) => {
  openPage({
    'plugin:app|version': () => '0.21.1',
    get_app_info: () => ({ download_server: '' }),
    fetch_json_from_url: () => ({ tag_name }),
  });
  expect((await findUpdate()) !== undefined).toBe(offered);
});
