/**
 * Resolves once the browser has drawn its next frame, or after `boundMs` at the latest (a hidden
 * page draws none); at once where there are no frames (no requestAnimationFrame).
 */
export function afterFrame(boundMs = 100): Promise<void> {
  if (typeof requestAnimationFrame !== 'function') return Promise.resolve();
  return new Promise((done) => {
    const bound = setTimeout(done, boundMs);
    requestAnimationFrame(() => {
      // A task after the frame's own work, not within it.
      setTimeout(() => {
        clearTimeout(bound);
        done();
      }, 0);
    });
  });
}
