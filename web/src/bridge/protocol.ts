import type * as records from './records';

type Path = { path: string };
type Id = { id: string };

export type MirrorKind = 'orvik' | 'tools' | 'pypi';
export type RepairExtras = { extraTools?: string[]; extraFeatures?: string[] };

type MirrorCommands = Record<`get_${MirrorKind}_mirror_urls`, () => records.MirrorOffer> &
  Record<`get_${MirrorKind}_mirror_latency_entries`, () => { entries: records.MirrorLatencyEntry[] }> &
  Record<`set_${MirrorKind}_mirror`, (args: { mirror: string }) => null>;

/** Every command that the page sends, written as a function from its arguments to its reply. */
export interface Commands extends MirrorCommands {
  // Installing
  start_installation(): null;
  start_offline_installation(args: { archives: string[]; installPath: string }): null;
  start_simple_offline_setup(args: { version: string; drive: string | null }): string;
  fix_installation(args: Id & RepairExtras): null;
  get_offline_archives(): records.OfflineArchive[];
  delete_offline_archive(args: Path): null;
  scan_for_archives(): string[];
  get_available_drives(): string[];

  // Settings
  get_settings(): records.Settings;
  load_settings(args: Path): null;
  save_config(args: Path): null;
  reset_settings_to_default(): null;
  get_cleanup(): boolean;
  set_cleanup(args: { cleanup: boolean }): null;
  get_installation_path(): string;
  set_installation_path(args: Path): null;
  get_tool_download_folder_name(): string;
  set_tool_download_folder_name(args: { name: string }): null;
  get_tool_install_folder_name(): string;
  set_tool_install_folder_name(args: { name: string }): null;
  is_path_orvik_directory(args: Path): boolean;
  is_path_empty_or_nonexistent_command(args: Path & { versions?: string[] }): boolean;

  // What to install
  get_available_targets(): { name: string; description?: string }[];
  set_targets(args: { targets: string[] }): null;
  get_orvik_versions(args: { includeUnstable: boolean }): records.FrameworkVersion[];
  set_versions(args: { versions: string[] }): null;
  get_features_list_all_versions(): { version: string; features: records.Feature[] }[];
  get_selected_features_per_version(): records.NamesPerVersion;
  set_selected_features_per_version(args: { featuresMap: records.NamesPerVersion }): null;
  get_tools_list_all_versions(): { version: string; tools: records.Tool[] }[];
  get_selected_tools_per_version(): records.NamesPerVersion;
  set_selected_tools_per_version(args: { toolsMap: records.NamesPerVersion }): null;

  // Prerequisites. The two installs reply whether their background task has started.
  get_prerequisites(): string[];
  check_prerequisites(): string[];
  check_prerequisites_detailed(): records.PrerequisitesReport;
  install_prerequisites(): boolean;
  python_sanity_check(): records.CheckResult[];
  python_install(): boolean;
  install_drivers(): null;

  // Installed versions. These report a failure as false or null.
  get_installed_versions(): records.Installation[];
  check_incomplete_installations(): records.IncompleteInstallation[];
  rename_installation(args: Id & { newName: string }): boolean;
  remove_installation(args: Id): boolean;
  purge_all_installations(): boolean;
  list_orvik_tools(args: Id): records.ToolsReport | null;
  list_orvik_features(args: Id): records.FeaturesReport | null;
  generate_installation_config_for_version(args: Id): string | null;
  open_terminal_with_script(args: { scriptPath: string }): boolean;

  // The program and the computer
  get_app_info(): { version: string; download_server: string };
  get_app_settings(): records.AppSettings;
  save_app_settings(args: { firstRun: boolean; skipWelcome: boolean; usageStatistics: boolean }): null;
  set_locale(args: { locale: string }): null;
  get_operating_system(): string;
  get_system_arch(): string;
  get_system_info(): string;
  cpu_count(): number;
  check_elevated_permissions(): boolean;
  get_logs_folder(): string;
  show_in_folder(args: Path): null;
  write_text_file(args: Path & { content: string }): null;
  fetch_json_from_url(args: { url: string }): unknown;
  quit_app(): null;

  // The window shell
  'plugin:dialog|open'(args: {
    multiple: boolean;
    directory: boolean;
    filters: records.FileFilter[];
  }): string | string[] | null;
  'plugin:dialog|save'(args: { title?: string; defaultPath: string; filters: records.FileFilter[] }): string | null;
  'plugin:path|join'(args: { paths: string[] }): string;
  'plugin:path|basename'(args: Path): string;
  'plugin:path|resolve_directory'(args: { directory: 'default_downloads' | 'default_tools' }): string;
  'plugin:opener|open_url'(args: { url: string }): null;
  'plugin:shell|open'(args: Path): null;
  'plugin:app|version'(): string;
}

/** Every event that the page follows, with its payload. */
export interface Events {
  'installation-progress': records.ProgressReport;
  'installation-plan': records.InstallationPlan;
  'log-message': records.LogMessage;
  'python-install-complete': { success: boolean; error?: string };
  'prerequisites-install-complete': { success: boolean; error?: string };
}
