// The page's side of gui/dispatch/messages.hpp. The window calls this function before the page's own script runs,
// with the function that carries a text to the program.
(send) => {
  const calls = new Map();
  const subscriptions = new Set();
  // From the clock, so that a reloaded page never takes the reply to a call of its predecessor.
  let nextId = Date.now() * 1000;

  function invoke(command, args = {}) {
    return new Promise((resolve, reject) => {
      const id = nextId++;
      send(JSON.stringify({ id, command, args }));
      calls.set(id, { resolve, reject });
    });
  }

  function listen(event, handler) {
    const subscription = { event, handler };
    subscriptions.add(subscription);
    return () => void subscriptions.delete(subscription);
  }

  function notify({ event, payload }) {
    for (const subscription of [...subscriptions]) {
      try {
        if (subscription.event === event) subscription.handler(payload);
      } catch (fault) {
        reportError(fault);
      }
    }
  }

  function settle({ id, value, error }) {
    if (error === undefined) calls.get(id)?.resolve(value);
    else calls.get(id)?.reject(error);
    calls.delete(id);
  }

  function receive(text) {
    const message = JSON.parse(text);
    if ('event' in message) notify(message);
    else settle(message);
  }

  function openLinkOutside(click) {
    if (click.defaultPrevented || click.button !== 0) return;
    const link = click.composedPath().find((node) => node instanceof HTMLAnchorElement);
    const asksForWindow = link?.target === '_blank' || click.ctrlKey || click.shiftKey;
    if (link && asksForWindow && ['http:', 'https:', 'mailto:', 'tel:'].includes(link.protocol)) {
      click.preventDefault();
      invoke('plugin:opener|open_url', { url: link.href });
    }
  }

  window.qob = Object.freeze({ invoke, listen, receive });
  window.alert = (message = '') => void invoke('plugin:dialog|message', { message: String(message) });
  window.addEventListener('click', openLinkOutside);
}
