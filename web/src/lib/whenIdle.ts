/**
 * Runs `run` when the page is next idle, or after `timeoutMs` at the latest; where the browser has
 * no idle callbacks, in a task of its own. Returns the way to cancel it.
 */
export function whenIdle(run: () => void, timeoutMs = 1000): () => void {
  if (typeof window.requestIdleCallback === 'function') {
    const handle = window.requestIdleCallback(() => run(), { timeout: timeoutMs });
    return () => window.cancelIdleCallback(handle);
  }
  const timer = window.setTimeout(run, 0);
  return () => window.clearTimeout(timer);
}
