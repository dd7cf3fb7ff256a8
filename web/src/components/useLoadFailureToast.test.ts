import { renderHook } from '@testing-library/react';
import { toast } from 'sonner';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useLoadFailureToast } from './useLoadFailureToast';

vi.mock('sonner', () => ({ toast: { error: vi.fn() } }));

beforeEach(() => vi.mocked(toast.error).mockReset());

describe('the load failure notice', () => {
  it('tells each new failure once, however often the screen renders', () => {
    const { rerender } = renderHook(({ at }) => useLoadFailureToast(at, 'Failed to load staff'), { initialProps: { at: 0 } });
    expect(toast.error).not.toHaveBeenCalled();
    rerender({ at: 100 });
    rerender({ at: 100 });
    expect(toast.error).toHaveBeenCalledTimes(1);
    expect(toast.error).toHaveBeenCalledWith('Failed to load staff');
    rerender({ at: 200 });
    expect(toast.error).toHaveBeenCalledTimes(2);
  });

  it('leaves a failure from before the screen opened to the screen\'s own load', () => {
    const { rerender } = renderHook(({ at }) => useLoadFailureToast(at, 'x'), { initialProps: { at: 100 } });
    expect(toast.error).not.toHaveBeenCalled();
    rerender({ at: 300 });
    expect(toast.error).toHaveBeenCalledTimes(1);
  });
});
