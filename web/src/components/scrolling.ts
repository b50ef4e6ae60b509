/** For a transition's `enter` hook: the screens share one scrolling area, and each should open at its top. */
export function scrollToTop(entering: Element) {
  entering.closest('main')?.scrollTo(0, 0);
}
