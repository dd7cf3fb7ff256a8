import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { whenIdle } from './whenIdle';

// An engine without idle callbacks, whose frames the test draws by hand.
let frames: Array<() => void> = [];
beforeEach(() => {
  vi.useFakeTimers();
  frames = [];
  vi.stubGlobal('requestIdleCallback', undefined);
  vi.stubGlobal('requestAnimationFrame', (draw: () => void) => frames.push(draw));
  vi.stubGlobal('cancelAnimationFrame', (handle: number) => {
    frames[handle - 1] = () => undefined;
  });
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const drawFrame = () => frames.splice(0).forEach((draw) => draw());

describe('idle work where the engine has no idle callbacks', () => {
  it('waits for the next frame to be drawn, then runs once in a task of its own', () => {
    const run = vi.fn();
    whenIdle(run);
    vi.advanceTimersByTime(500);
    expect(run).not.toHaveBeenCalled();
    drawFrame();
    expect(run).not.toHaveBeenCalled();
    vi.advanceTimersByTime(0);
    expect(run).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(2000);
    expect(run).toHaveBeenCalledTimes(1);
  });

  it('runs at the bound on a page that draws no frame, and only once when the frame comes after', () => {
    const run = vi.fn();
    whenIdle(run, 1000);
    vi.advanceTimersByTime(1000);
    expect(run).toHaveBeenCalledTimes(1);
    drawFrame();
    vi.advanceTimersByTime(0);
    expect(run).toHaveBeenCalledTimes(1);
  });

  it('runs nothing when its document is gone by the bound', () => {
    const run = vi.fn();
    whenIdle(run, 1000);
    vi.stubGlobal('window', undefined);
    vi.advanceTimersByTime(1000);
    expect(run).not.toHaveBeenCalled();
  });

  it('never runs once cancelled, before or after the frame', () => {
    const early = vi.fn();
    whenIdle(early)();
    const late = vi.fn();
    const cancelLate = whenIdle(late);
    drawFrame();
    cancelLate();
    vi.advanceTimersByTime(2000);
    expect(early).not.toHaveBeenCalled();
    expect(late).not.toHaveBeenCalled();
  });
});
