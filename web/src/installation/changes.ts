import { onScopeDispose } from 'vue';

const EVENT = 'installations-changed';

/** Tells the screens that the list of installations is no longer what they have read. */
export function announceInstallationsChanged() {
  window.dispatchEvent(new Event(EVENT));
}

export function onInstallationsChanged(handler: () => void) {
  window.addEventListener(EVENT, handler);
  onScopeDispose(() => window.removeEventListener(EVENT, handler));
}
