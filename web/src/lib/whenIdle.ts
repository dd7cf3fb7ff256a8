/**
 * Runs `run` when the page is next idle, or after `timeoutMs` at the latest. Where the browser has
 * no idle callbacks (WebKitGTK), once the next frame has been drawn: the work stays off the frame
 * the page is about to show. A page that draws no frame (hidden) runs it at the bound. Returns the
 * way to cancel it.
 */
export function whenIdle(run: () => void, timeoutMs = 1000): () => void {
  if (typeof window.requestIdleCallback === 'function') {
    const handle = window.requestIdleCallback(() => run(), { timeout: timeoutMs });
    return () => window.cancelIdleCallback(handle);
  }
  // Gone with a document torn down meanwhile (a test file that has ended): nothing is left to run for.
  const pageGone = () => typeof window === 'undefined';
  let done = false;
  let afterFrame: ReturnType<typeof setTimeout> | undefined;
  const once = () => {
    if (done) return;
    cancel();
    if (!pageGone()) run();
  };
  const frame = typeof window.requestAnimationFrame === 'function' ? window.requestAnimationFrame(() => {
    afterFrame = setTimeout(once, 0);
  }) : undefined;
  const bound = setTimeout(once, frame === undefined ? 0 : timeoutMs);
  function cancel() {
    done = true;
    clearTimeout(afterFrame);
    clearTimeout(bound);
    if (frame !== undefined && !pageGone()) window.cancelAnimationFrame(frame);
  }
  return cancel;
}
