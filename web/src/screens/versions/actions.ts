import { FileDown, FolderOpen, Hammer, Pencil, Puzzle, SquareTerminal, Trash2, Wrench } from 'lucide-vue-next';
import type { Component } from 'vue';
import { invoke, type Installation } from '@/bridge';
import { dialogs } from '@/bridge/dialogs';
import { useNotices } from '@/components/notices';
import { t, type TextKey } from '@/i18n';

export type DialogName = 'rename' | 'fix' | 'tools' | 'features' | 'remove';

export interface Action {
  key: string;
  label: TextKey;
  icon: Component;
  run: () => unknown;
  destructive?: boolean;
}

/** Gives the function that lists what can be done with an installation, in the order of its buttons. */
export function useVersionActions(openDialog: (name: DialogName) => void) {
  const { notify, attempt } = useNotices();

  const openTerminal = ({ activationScript }: Installation) =>
    attempt(() => invoke('open_terminal_with_script', { scriptPath: activationScript ?? '' }), {
      success: 'versionManagement.messages.success.openTerminal',
      failure: 'versionManagement.messages.error.openTerminal',
    });

  const openFolder = ({ path }: Installation) =>
    attempt(() => invoke('show_in_folder', { path }), { failure: 'versionManagement.messages.error.openFolder' });

  async function saveConfig(id: string) {
    const content = await invoke('generate_installation_config_for_version', { id });
    if (!content) return false;
    const path = await dialogs.saveAs('config.toml', { name: 'TOML', extensions: ['toml'] });
    if (!path) return;
    await invoke('write_text_file', { path, content });
    notify('success', t('versionManagement.messages.success.configExported'));
  }

  const exportConfig = ({ id }: Installation) =>
    attempt(() => saveConfig(id), { failure: 'versionManagement.messages.error.exportConfig' });

  return (installation: Installation): Action[] => {
    const actions: Action[] = [
      {
        key: 'open-orvik-terminal',
        label: 'versionManagement.actions.openTerminal',
        icon: SquareTerminal,
        run: () => openTerminal(installation),
      },
      {
        key: 'rename-version',
        label: 'versionManagement.actions.rename',
        icon: Pencil,
        run: () => openDialog('rename'),
      },
      { key: 'fix-version', label: 'versionManagement.actions.fix', icon: Wrench, run: () => openDialog('fix') },
      {
        key: 'open-in-explorer',
        label: 'versionManagement.actions.openFolder',
        icon: FolderOpen,
        run: () => openFolder(installation),
      },
      { key: 'list-tools', label: 'versionManagement.actions.listTools', icon: Hammer, run: () => openDialog('tools') },
      {
        key: 'list-features',
        label: 'versionManagement.actions.listFeatures',
        icon: Puzzle,
        run: () => openDialog('features'),
      },
      {
        key: 'remove-version',
        label: 'versionManagement.actions.remove',
        icon: Trash2,
        run: () => openDialog('remove'),
        destructive: true,
      },
      {
        key: 'export-config',
        label: 'versionManagement.actions.exportConfig',
        icon: FileDown,
        run: () => exportConfig(installation),
      },
    ];
    return actions.filter(({ key }) => key !== 'export-config' || installation.installationConfig);
  };
}
