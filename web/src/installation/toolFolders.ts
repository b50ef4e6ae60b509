import { reactive } from 'vue';
import { invoke } from '@/bridge';
import { dialogs } from '@/bridge/dialogs';

export const TOOL_FOLDERS = ['download', 'install'] as const;
export const DEFAULT_NAMES = { download: 'dist', install: 'tools' };
const BUILT_IN_DIRECTORIES = { download: 'default_downloads', install: 'default_tools' } as const;

export type ToolFolder = (typeof TOOL_FOLDERS)[number];
export type ToolFolderOptions = ReturnType<typeof useToolFolderOptions>;

const lastComponent = async (path: string) => path && invoke('plugin:path|basename', { path });

/** The advanced options of an installation: clean-up and the names of the two tool folders. */
export function useToolFolderOptions() {
  const fields = reactive({ cleanup: false, customToolFolders: false, names: { ...DEFAULT_NAMES } });

  // The settings hold whole paths and the form only their last components, so a name that the user
  // has not changed is never sent back: it would replace the path.
  const stored = { ...DEFAULT_NAMES };
  const isCustom = (folder: ToolFolder) => stored[folder] !== DEFAULT_NAMES[folder];

  async function load() {
    for (const folder of TOOL_FOLDERS) {
      const name = await lastComponent(await invoke(`get_tool_${folder}_folder_name`));
      stored[folder] = name || DEFAULT_NAMES[folder];
    }
    fields.names = { ...stored };
    fields.customToolFolders = TOOL_FOLDERS.some(isCustom);
    fields.cleanup = await invoke('get_cleanup');
  }

  async function setCleanup(cleanup: boolean) {
    fields.cleanup = cleanup;
    await invoke('set_cleanup', { cleanup });
  }

  function toggleCustomToolFolders(on: boolean) {
    fields.customToolFolders = on;
    if (!on) fields.names = { ...DEFAULT_NAMES };
  }

  function setName(folder: ToolFolder, name: string) {
    fields.names[folder] = name;
  }

  async function pickToolFolder(folder: ToolFolder) {
    const path = await dialogs.chooseFolder();
    if (path) setName(folder, await lastComponent(path));
  }

  async function saveChangedName(folder: ToolFolder) {
    const name = fields.names[folder] || DEFAULT_NAMES[folder];
    if (name === stored[folder]) return;
    await invoke(`set_tool_${folder}_folder_name`, { name });
    stored[folder] = name;
  }

  async function restoreBuiltInFolder(folder: ToolFolder) {
    const name = await invoke('plugin:path|resolve_directory', { directory: BUILT_IN_DIRECTORIES[folder] });
    await invoke(`set_tool_${folder}_folder_name`, { name });
    stored[folder] = DEFAULT_NAMES[folder];
  }

  async function save() {
    if (fields.customToolFolders) {
      for (const folder of TOOL_FOLDERS) await saveChangedName(folder);
    } else if (TOOL_FOLDERS.some(isCustom)) {
      for (const folder of TOOL_FOLDERS) await restoreBuiltInFolder(folder);
    }
    await setCleanup(fields.cleanup);
  }

  return Object.assign(fields, { load, save, setCleanup, toggleCustomToolFolders, setName, pickToolFolder });
}
