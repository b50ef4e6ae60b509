/** The records that the program sends, under the program's own field names. */

export interface Settings {
  path: string | null;
  orvik_versions: string[] | null;
}

/** Booleans, unless the file was edited by hand: the program passes on whatever it holds. */
export interface AppSettings {
  first_run: unknown;
  skip_welcome: unknown;
  usage_statistics: unknown;
}

export interface InstallationSummary {
  id: string;
  name: string;
  path: string;
  status?: string;
}

/** An installation that did not finish, as the program lists it for the user to repair or delete. */
export interface IncompleteInstallation extends InstallationSummary {
  /** A run that lives is installing or repairing it: the installation is that run's, not unfinished. */
  atWork: boolean;
}

export interface Installation extends InstallationSummary {
  activationScript?: string | null;
  installationConfig?: string | null;
}

export interface PrerequisitesReport {
  all_ok: boolean;
  missing: string[];
  can_verify: boolean;
  shell_failed: boolean;
}

export interface CheckResult {
  display_name: string;
  passed: boolean;
  hint: string | null;
}

export interface MirrorOffer {
  mirrors: string[];
  selected: string;
  /** Each mirror as the page shows it, with its login hidden. */
  shown: Record<string, string>;
}

export interface MirrorLatencyEntry {
  url: string;
  /** Milliseconds; null when the mirror gave no answer. */
  latency: number | null;
}

export interface FrameworkVersion {
  name: string;
  category: string;
  is_master?: boolean;
  old?: boolean;
  pre_release?: boolean;
  latest?: boolean;
  selected?: boolean;
}

export interface Tool {
  name: string;
  description?: string | null;
  install: string;
}

export interface Feature {
  name: string;
  description?: string | null;
  optional: boolean;
}

export interface VersionInspection {
  version: { name: string; status: string };
  has_platform_download: boolean;
  installed?: { version: string; is_recommended_match: boolean } | null;
}

export interface ToolsReport {
  orvik: { path: string };
  orvik_tools_path: string;
  tools: { tool: Tool; version_inspections: VersionInspection[] }[];
  outdated: { name: string; installed: string; available: string }[];
}

export interface FeaturesReport {
  orvik: { path: string };
  requirements_json_path: string;
  features: { feature: Feature; installed: boolean }[];
}

export interface OfflineArchive {
  version: string;
  size: number;
}

export type NamesPerVersion = Record<string, string[]>;

export type InstallationStage =
  'checking' | 'prerequisites' | 'download' | 'extract' | 'tools' | 'python' | 'configure' | 'complete' | 'error';

export interface ProgressReport {
  stage: InstallationStage;
  percentage: number;
  message: string;
  detail: string | null;
  version: string | null;
}

export interface LogMessage {
  level: 'info' | 'warning' | 'error' | 'success' | 'debug';
  message: string;
}

export interface InstallationPlan {
  total_versions: number;
  versions: string[];
  current_version_index: number | null;
}

export interface FileFilter {
  name: string;
  extensions: string[];
}
