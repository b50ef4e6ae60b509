import { invoke } from '.';

/** Opens a web address in the system's browser. */
export function openInBrowser(url: string) {
  return invoke('plugin:opener|open_url', { url });
}

/** Shows the log folder in the file manager. Rejects when the program has none. */
export async function showLogsFolder() {
  const path = await invoke('get_logs_folder');
  if (!path) throw new Error('The log folder is unknown.');
  await invoke('show_in_folder', { path });
}

export function quit() {
  invoke('quit_app').catch((error) => console.error('Failed to quit:', error));
}
