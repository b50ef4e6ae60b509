import { onScopeDispose } from 'vue';
import type { Commands, Events } from './protocol';

export type * from './protocol';
export type * from './records';

declare global {
  interface Window {
    /** Put there by the window shell before the page's script runs. */
    qob: {
      invoke(command: string, args: object): Promise<unknown>;
      listen(event: string, handler: (payload: never) => void): () => void;
    };
  }
}

/** Runs a command of the program. A failure rejects with the program's error text. */
export function invoke<Name extends keyof Commands>(command: Name, ...[args]: Parameters<Commands[Name]>) {
  return window.qob.invoke(command, args ?? {}) as Promise<ReturnType<Commands[Name]>>;
}

/** Follows an event of the program for as long as the calling component lives. Earlier events are not replayed. */
export function useProgramEvent<Name extends keyof Events>(event: Name, handler: (payload: Events[Name]) => void) {
  onScopeDispose(window.qob.listen(event, handler));
}

/** The text of whatever a failed call was rejected with. */
export function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
