import type { LocationQuery } from 'vue-router';

/** The offline installer's route, with these archives listed. */
export function offlineInstallerRoute(archives: string[]) {
  return { path: '/offline-installer', query: { archives: JSON.stringify(archives) } };
}

export function archivesIn(query: LocationQuery): string[] {
  try {
    const archives: unknown = JSON.parse(String(query.archives ?? '[]'));
    return Array.isArray(archives) ? archives.map(String) : [];
  } catch (error) {
    console.error('Failed to parse the archives:', error);
    return [];
  }
}
