// Every sale of the hand-worked table rung up on the checkout screen: what it shows, what it sends
// and what it keeps as the receipt are the table's figures.
import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { posApi } from '@/api/posApi';
import { formatMoney } from '@/components/format';
import { useCartStore } from '@/stores/cart/cartStore';
import { useReceiptsStore } from '@/stores/receipts';
import { useSettingsStore } from '@/stores/settings';
import { SALES, tableCartLines } from '@/test/salesTable';
import { Checkout } from '../Checkout';
import type { OrderCreatePayload } from '@/stores/cart/orderPayload';
import { line } from './fixtures';
import { renderAt, resetStores } from './render';

vi.mock('sonner', () => ({ toast: { error: vi.fn(), success: vi.fn(), warning: vi.fn() } }));
vi.mock('qrcode', () => ({ default: { toCanvas: vi.fn(() => Promise.resolve()) } }));

const money = (amount: number) => formatMoney(amount, 'USD');
const row = (label: string) => screen.getByText(label, { selector: 'dt' }).nextSibling;

describe('the table of sales at checkout', () => {
  it.each(SALES.map((sale) => [sale.name, sale] as const))('%s', async (_name, sale) => {
    resetStores();
    const expected = sale.expected;
    act(() => {
      const settings = useSettingsStore.getState();
      settings.setTaxRate(sale.terminalTaxRate);
      useSettingsStore.setState({ features: { ...settings.features, tips: true } });
      useCartStore.setState({ items: tableCartLines(sale), orderDiscount: sale.orderDiscount ?? null });
    });
    const create = vi.spyOn(posApi, 'createOrder').mockResolvedValue({ ok: true, data: { id: 8, orderId: 8, orderNumber: 'A-0008' } });
    const charge = vi.spyOn(posApi, 'chargeOrder').mockResolvedValue({ ok: true, data: { status: 'paid', orderNumber: 'A-0008' } });
    renderAt('/payment', '/payment', <Checkout />);

    if (sale.tip && 'preset' in sale.tip) {
      // The button names the tip that is then charged.
      const button = screen.getByRole('button', { name: new RegExp(`^${Math.round(sale.tip.preset * 100)}%`) });
      expect(button).toHaveTextContent(money(expected.tip));
      fireEvent.click(button);
    } else if (sale.tip) {
      fireEvent.change(screen.getByPlaceholderText('0.00'), { target: { value: sale.tip.typed } });
    }
    const lines = screen.getByRole('list', { name: 'Order lines' }).querySelectorAll('li > span:last-child');
    expect([...lines].map((node) => node.textContent)).toEqual(expected.lineAmounts.map(money));
    expect(row('Subtotal')).toHaveTextContent(money(expected.subtotal));
    if (expected.discount > 0) expect(row('Discount')).toHaveTextContent(`-${money(expected.discount)}`);
    else expect(screen.queryByText('Discount', { selector: 'dt' })).toBeNull();
    expect(row(expected.taxLabel)).toHaveTextContent(money(expected.tax));
    if (expected.tip > 0) expect(row('Tip')).toHaveTextContent(money(expected.tip));
    expect(row('Total')).toHaveTextContent(money(expected.total));

    fireEvent.click(screen.getByRole('button', { name: sale.method === 'cash' ? 'Cash' : 'Card' }));
    if (sale.received !== undefined) {
      fireEvent.change(screen.getByLabelText('Amount received'), { target: { value: sale.received } });
      expect(screen.getByText(`Change: ${money(expected.change ?? 0)}`)).toBeInTheDocument();
    }
    fireEvent.click(screen.getByRole('button', { name: `Confirm Payment · ${money(expected.total)}` }));
    await waitFor(() => expect(useReceiptsStore.getState().receipts).toHaveLength(1));

    const sent = create.mock.calls[0]?.[0] as OrderCreatePayload;
    // Each line goes with the rate it was taxed at, so the back office books this very tax.
    expect(sent.items.map((item) => item.tax_rate)).toEqual(sale.lines.map((entry) => entry.taxRate ?? Math.round(sale.terminalTaxRate * 1e6) / 1e4));
    expect(charge).toHaveBeenCalledWith(8, { payment_method: sale.method, amount_paid: expected.total });
    const record = useReceiptsStore.getState().receipts[0];
    expect(record).toMatchObject({
      orderId: 'A-0008', total: expected.total, subtotal: expected.subtotal, discountAmount: expected.discount,
      taxAmount: expected.tax, taxLabel: expected.taxLabel, tipAmount: expected.tip,
    });
    expect(record?.items.map((item) => Math.round(item.qty * item.price * 100) / 100)).toEqual(expected.lineAmounts);
    if (sale.method === 'cash') expect(record?.payments[0]).toMatchObject({ tendered: expected.amountPaid, change: expected.change });
    create.mockRestore();
    charge.mockRestore();
  });
});

describe('a resumed server order at checkout', () => {
  const eggs = () => [line({ productId: 3, lineId: '3::', name: 'Eggs Benedict', unitPrice: 10.5, quantity: 2, taxRate: 10 })];
  const order = (over: Record<string, unknown> = {}) => ({
    ok: true as const,
    data: { id: 41, orderNumber: 'A-0041', status: 'held', subtotal: 21, tax: 2.1, discount: 0, total: 23.1,
      items: [{ id: 1, name: 'Eggs Benedict', unitPrice: 10.5, quantity: 2, total: 21 }], createdAt: 'now', ...over },
  });

  it.each([
    ['its own figures', {}, { tax: '$2.10', total: '$23.10', discount: '' }, 23.1],
    ['the discount the back office took off', { discount: 2.1, tax: 1.89, total: 20.79 }, { tax: '$1.89', total: '$20.79', discount: '-$2.10' }, 20.79],
  ])('is charged %s', async (_case, over, shown, charged) => {
    resetStores();
    act(() => {
      useSettingsStore.getState().setTaxRate(0.08);
      useCartStore.setState({ items: eggs(), serverOrderId: 41 });
    });
    vi.spyOn(posApi, 'getOrder').mockResolvedValue(order(over));
    const charge = vi.spyOn(posApi, 'chargeOrder').mockResolvedValue({ ok: true, data: { status: 'paid', orderNumber: 'A-0041' } });
    renderAt('/payment', '/payment', <Checkout />);
    const confirm = await screen.findByRole('button', { name: `Confirm Payment · ${shown.total}` });
    expect(row('Tax (10%)')).toHaveTextContent(shown.tax);
    if (shown.discount) expect(row('Discount')).toHaveTextContent(shown.discount);
    await waitFor(() => expect(confirm).toBeEnabled());
    fireEvent.click(confirm);
    await waitFor(() => expect(charge).toHaveBeenCalledWith(41, { payment_method: 'card', amount_paid: charged }));
    await waitFor(() => expect(useReceiptsStore.getState().receipts[0]?.orderId).toBe('A-0041'));
    vi.restoreAllMocks();
  });

  it('says so and charges nothing when the cart and the back office disagree', async () => {
    resetStores();
    act(() => useCartStore.setState({ items: eggs(), serverOrderId: 41 }));
    vi.spyOn(posApi, 'getOrder').mockResolvedValue(order({ total: 11.55, items: [{ id: 1, name: 'Eggs Benedict', unitPrice: 10.5, quantity: 1 }] }));
    renderAt('/payment', '/payment', <Checkout />);
    expect(await screen.findByRole('alert')).toHaveTextContent(
      'Order #A-0041 totals $11.55 on the back office but $23.10 here. Check its lines before charging.');
    expect(screen.getByRole('button', { name: /^Confirm Payment/ })).toBeDisabled();
    vi.restoreAllMocks();
  });
});
