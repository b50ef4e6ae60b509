const MEGABYTE = 1024 ** 2;
const GIGABYTE = 1024 ** 3;

export function formatSize(bytes: number | undefined): string {
  if (!bytes) return '—';
  return bytes >= GIGABYTE ? `${(bytes / GIGABYTE).toFixed(2)} GB` : `${Math.round(bytes / MEGABYTE)} MB`;
}

/** As in "42s" and "2m 05s". */
export function formatDuration(milliseconds: number): string {
  const seconds = Math.floor(milliseconds / 1000);
  if (seconds < 60) return `${seconds}s`;
  return `${Math.floor(seconds / 60)}m ${String(seconds % 60).padStart(2, '0')}s`;
}

/** The time left if the work goes on at its average speed; empty before it has begun and once it is done. */
export function remainingTime(percentage: number, elapsedMs: number): string {
  if (percentage <= 0 || percentage >= 100) return '';
  return formatDuration(((100 - percentage) * elapsedMs) / percentage);
}
