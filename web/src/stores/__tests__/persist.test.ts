import { afterEach, describe, expect, it, vi } from 'vitest';
import { useCartStore } from '../cart/cartStore';
import { useSettingsStore } from '../settings';
import { useCashDrawerStore } from '../cashDrawer';

afterEach(() => localStorage.clear());

describe('persisted stores', () => {
  it('write {state, version} under the store name after every change', () => {
    useSettingsStore.getState().setTaxRate(0.2);
    const stored = JSON.parse(localStorage.getItem('pos-settings') ?? 'null');
    expect(stored.version).toBe(0);
    expect(stored.state.taxRate).toBe(0.2);
    expect(stored.state).not.toHaveProperty('setTaxRate');
    useCartStore.getState().setTip(3);
    expect(JSON.parse(localStorage.getItem('pos-active-cart') ?? 'null')).toMatchObject({ version: 1, state: { tipAmount: 3 } });
  });

  it.each([
    ['another version', JSON.stringify({ state: { tipAmount: 9, notes: 'old' }, version: 0 })],
    ['a text that is not JSON', '{not json'],
  ])('start from defaults when the stored cart is %s', async (_label, text) => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    useCartStore.getState().clearCart();
    localStorage.setItem('pos-active-cart', text);
    await useCartStore.persist.rehydrate();
    expect(useCartStore.getState().tipAmount).toBe(0);
    expect(useCartStore.getState().notes).toBe('');
    expect(error).not.toHaveBeenCalled();
  });

  it('restore a stored state of the same version', async () => {
    localStorage.setItem('pos-active-cart', JSON.stringify({ state: { notes: 'table by the door' }, version: 1 }));
    await useCartStore.persist.rehydrate();
    expect(useCartStore.getState().notes).toBe('table by the door');
    useCartStore.getState().clearCart();
  });

  it('keep working in memory when the storage refuses a write', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('quota', 'QuotaExceededError');
    });
    expect(() => useCashDrawerStore.getState().recordCashSale(12.5, 'local-1')).not.toThrow();
    expect(useCashDrawerStore.getState().movements[0]).toMatchObject({ type: 'sale', amount: 12.5 });
    expect(warn).toHaveBeenCalledWith(expect.stringContaining('pos-cash-drawer'), expect.anything());
  });
});
