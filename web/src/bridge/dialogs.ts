import { invoke, type FileFilter } from '.';

async function open(options: { multiple?: boolean; directory?: boolean; filters?: FileFilter[] }): Promise<string[]> {
  const chosen = await invoke('plugin:dialog|open', { multiple: false, directory: false, filters: [], ...options });
  return [chosen ?? []].flat();
}

/** The native dialogs. A cancelled one yields no path. */
export const dialogs = {
  chooseFiles: (filter: FileFilter) => open({ multiple: true, filters: [filter] }),
  chooseFile: async (filter: FileFilter) => (await open({ filters: [filter] }))[0],
  chooseFolder: async () => (await open({ directory: true }))[0],
  saveAs: (defaultPath: string, filter: FileFilter, title?: string) =>
    invoke('plugin:dialog|save', { title, defaultPath, filters: [filter] }),
};
