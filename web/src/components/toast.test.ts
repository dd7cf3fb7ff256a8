// @vitest-environment node
import { toast as sonner } from 'sonner';
import { describe, expect, it, vi } from 'vitest';
import { loadToaster, onToasterLoaded, toast } from './toast';

vi.mock('sonner', () => ({
  toast: { success: vi.fn(), error: vi.fn(), info: vi.fn(), warning: vi.fn(), loading: vi.fn() },
  Toaster: () => null,
}));

describe('toasts raised before the toaster has loaded', () => {
  it('are shown in the order raised, a loading toast under the id it answered at once', async () => {
    const shown: string[] = [];
    for (const kind of ['error', 'success', 'loading'] as const) vi.mocked(sonner[kind]).mockImplementation((text) => { shown.push(`${kind}:${String(text)}`); return 1; });
    const loaded = vi.fn();
    onToasterLoaded(loaded);
    toast.error('PINs do not match');
    const id = toast.loading('Installing update...');
    toast.success('Saved');
    expect(shown).toEqual([]);
    await loadToaster();
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(shown).toEqual(['error:PINs do not match', 'loading:Installing update...', 'success:Saved']);
    expect(sonner.loading).toHaveBeenCalledWith('Installing update...', { id });
    expect(loaded).toHaveBeenCalledTimes(1);
    // Updating it before or after the load goes to the same toast.
    toast.loading('Installing update... 50%', { id });
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(sonner.loading).toHaveBeenLastCalledWith('Installing update... 50%', { id });
  });
});
