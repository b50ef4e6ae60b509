import { errorText, type CheckResult } from '@/bridge';
import { t } from '@/i18n';
import { manualInstallHint, verificationProblem } from '@/installation/prerequisites';
import type { OperatingSystem, PrerequisitesStatus } from '@/stores/app';

/** Something that stops the easy installation. */
export interface Problem {
  title: string;
  message: string;
  details?: string;
  /** Nothing has gone wrong in the program, so its logs would not help. */
  warningLike?: boolean;
  canSkip?: boolean;
  checkResults?: CheckResult[];
}

type Kind = 'prerequisites' | 'python' | 'system' | 'noArchive' | 'pathNotEmpty';

function texts(kind: Kind, values?: Record<string, string>) {
  return { title: t(`simpleSetup.error.${kind}.title`), message: t(`simpleSetup.error.${kind}.message`, values) };
}

export const problems = {
  verificationFailed: (status: PrerequisitesStatus) => ({
    title: t('common.prerequisites.verificationFailedTitle'),
    message: verificationProblem(status),
    details: t('common.prerequisites.verificationFailedHint'),
    warningLike: true,
    canSkip: true,
  }),
  prerequisitesMissing: (os: OperatingSystem, missing: string[]) => ({
    ...texts('prerequisites'),
    details: manualInstallHint(os, missing),
    warningLike: true,
  }),
  python: (checkResults: CheckResult[]) => ({ ...texts('python'), checkResults }),
  system: (error: unknown) => ({ ...texts('system'), details: errorText(error) }),
  noArchive: (platform: OperatingSystem) => ({
    ...texts('noArchive'),
    details: t('simpleSetup.error.noArchive.detail', { platform }),
    warningLike: true,
  }),
  pathNotEmpty: (path: string) => ({
    ...texts('pathNotEmpty', { path }),
    details: t('simpleSetup.error.pathNotEmpty.detail'),
    warningLike: true,
  }),
  installation: (message: string, details: string) => ({ title: t('progress.failed'), message, details }),
} satisfies Record<string, (...args: never[]) => Problem>;
