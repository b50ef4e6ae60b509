import type { NamesPerVersion } from '@/bridge';

/** A feature or a tool. One that is neither required nor optional is not shown, but counts. */
export interface Item {
  name: string;
  description?: string | null;
  required: boolean;
  optional: boolean;
}

export interface VersionItems {
  version: string;
  items: Item[];
}

export function requiredNames(items: Item[]): string[] {
  return items.filter(({ required }) => required).map(({ name }) => name);
}

/** For each listed version: its required names, then those saved earlier. */
export function initialSelection(lists: VersionItems[], saved: NamesPerVersion): NamesPerVersion {
  return Object.fromEntries(
    lists.map(({ version, items }) => [version, [...new Set([...requiredNames(items), ...(saved[version] ?? [])])]]),
  );
}

/** As in "v5.3: 4/9, v5.4: 2/9". */
export function selectionDetails(lists: VersionItems[], selection: NamesPerVersion): string {
  return lists.map(({ version, items }) => `${version}: ${selection[version]?.length}/${items.length}`).join(', ');
}
