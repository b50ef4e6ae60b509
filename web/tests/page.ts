import { NMessageProvider } from 'naive-ui';
import { createPinia } from 'pinia';
import { onTestFinished, vi } from 'vitest';
import { createApp, h, type Component } from 'vue';
import { createMemoryHistory, createRouter } from 'vue-router';
import type { Commands, Events, InstallationStage, ProgressReport } from '@/bridge';

type Replies = Partial<Record<keyof Commands, (args: never) => unknown>>;

/** A page without screens, in front of a program that answers with `replies` (and with null otherwise). */
export function openPage(replies: Replies = {}) {
  const calls: [command: string, args: object][] = [];
  const handlers = new Set<{ event: string; handler: (payload: unknown) => void }>();
  const pinia = createPinia();
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:any(.*)', component: {} }] });

  vi.useFakeTimers();
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.stubGlobal('qob', {
    async invoke(command: keyof Commands, args: object) {
      calls.push([command, args]);
      return replies[command]?.(args as never) ?? null;
    },
    listen(event: string, handler: (payload: unknown) => void) {
      const subscription = { event, handler };
      handlers.add(subscription);
      return () => handlers.delete(subscription);
    },
  });

  /** Shows a component in the document until the test ends. */
  function show(component: Component, props: object = {}) {
    const app = createApp(() => h(NMessageProvider, () => h(component, props)))
      .use(pinia)
      .use(router);
    const container = document.body.appendChild(document.createElement('div'));
    app.mount(container);
    onTestFinished(() => (app.unmount(), container.remove()));
  }

  /** Runs a composable in a component that lives until the test ends. */
  function use<Result>(composable: () => Result): Result {
    let result!: Result;
    show({ setup: () => ((result = composable()), () => null) });
    return result;
  }

  function emit<Name extends keyof Events>(name: Name, payload: Events[Name]) {
    for (const { event, handler } of handlers) if (event === name) handler(payload);
  }

  return {
    router,
    show,
    use,
    emit,
    report: (stage: InstallationStage, fields: Partial<ProgressReport> = {}) =>
      emit('installation-progress', { stage, percentage: 0, message: '', detail: null, version: null, ...fields }),
    /** The arguments of every call of a command, in order. */
    sent: (name: keyof Commands) => calls.filter(([command]) => command === name).map(([, args]) => args),
    /** Clicks the element with that `data-id`, wherever it is shown. */
    click(id: string) {
      const element = document.querySelector<HTMLElement>(`[data-id=${id}]`);
      if (!element) throw new Error(`Nothing shown is ${id}`);
      element.click();
    },
    errorNotices: () => [...document.querySelectorAll('[data-id=notice-error]')].map((note) => note.textContent),
  };
}

/** Lets the page's clock run, and every reply that is ready arrive. */
export const elapse = (milliseconds = 0) => vi.advanceTimersByTimeAsync(milliseconds);
