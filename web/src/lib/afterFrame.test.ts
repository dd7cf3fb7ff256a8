import { afterEach, describe, expect, it, vi } from 'vitest';
import { afterFrame } from './afterFrame';

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('afterFrame', () => {
  it('resolves in a task after the frame, or by its bound on a page that draws none', async () => {
    vi.useFakeTimers();
    for (const draws of [true, false]) {
      let frame: FrameRequestCallback | undefined;
      vi.stubGlobal('requestAnimationFrame', (callback: FrameRequestCallback) => {
        frame = callback;
        return 1;
      });
      let done = false;
      void afterFrame(100).then(() => {
        done = true;
      });
      await vi.advanceTimersByTimeAsync(50);
      expect(done).toBe(false);
      if (draws) {
        frame?.(0);
        expect(done).toBe(false);
        await vi.advanceTimersByTimeAsync(0);
      } else {
        await vi.advanceTimersByTimeAsync(50);
      }
      expect(done).toBe(true);
    }
  });
});
