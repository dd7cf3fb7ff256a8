import { act, fireEvent, render, screen } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router';
import { toast } from 'sonner';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useReceiptsStore, type ReceiptRecord } from '@/stores/receipts';
import { useSettingsStore } from '@/stores/settings';
import { installFakeShell, removeFakeShell } from '@/test/fakeShell';
import { Receipt } from './Receipt';

const RECORD: ReceiptRecord = {
  id: 'receipt-local-abc',
  orderId: 'local-abc',
  total: 12.5,
  printedAt: '2026-03-14T18:05:00.000Z',
  items: [{ name: 'Latte', qty: 2, price: 4.5 }, { name: 'Scone', qty: 1, price: 3.5 }],
  payments: [
    { id: 'p1', method: 'card', amount: 10, createdAt: '2026-03-14T18:05:00.000Z' },
    { id: 'p2', method: 'cash', amount: 2.5, createdAt: '2026-03-14T18:05:00.000Z' },
  ],
};

/** Presses a button and lets the work it starts settle. */
async function press(element: HTMLElement) {
  await act(async () => {
    fireEvent.click(element);
  });
}

function renderAt(path = '/receipt') {
  return render(
    <MemoryRouter initialEntries={[path]}>
      <Routes>
        <Route path="/receipt" element={<Receipt />} />
        <Route path="/" element={<p>Terminal screen</p>} />
      </Routes>
    </MemoryRouter>,
  );
}

beforeEach(() => {
  vi.stubGlobal('matchMedia', () => ({ matches: true, addEventListener: () => undefined, removeEventListener: () => undefined }));
  act(() => {
    useReceiptsStore.setState({ receipts: [RECORD] });
    useSettingsStore.getState().setBusiness({ name: 'Harbour Lane', address: '', phone: '555-0100' });
    useSettingsStore.getState().setReceiptFooter('See you soon');
    useSettingsStore.getState().setPrinter({ transport: 'network', networkHost: '127.0.0.1', networkPort: 9101, drawerPin: 5 });
  });
});
afterEach(() => {
  removeFakeShell();
  vi.unstubAllGlobals();
  act(() => {
    useReceiptsStore.setState({ receipts: [] });
    useSettingsStore.getState().reset();
  });
});

describe('last receipt', () => {
  it('goes to the terminal when there is no receipt record', async () => {
    act(() => useReceiptsStore.setState({ receipts: [] }));
    renderAt();
    expect(await screen.findByText('Terminal screen')).toBeInTheDocument();
    expect(screen.queryByText('Order Placed')).toBeNull();
  });

  it('confirms the sale with the newest record on screen', () => {
    act(() => useReceiptsStore.setState({ receipts: [RECORD, { ...RECORD, id: 'older', orderId: 'local-old' }] }));
    renderAt();
    expect(screen.getByRole('heading', { name: 'Order Placed' })).toBeInTheDocument();
    expect(screen.getByText(/^local-abc · \d\d:\d\d [AP]M$/)).toBeInTheDocument();
    const preview = screen.getByRole('article', { name: 'Receipt preview' });
    expect(preview).toHaveTextContent('Harbour Lane');
    expect(preview).toHaveTextContent('Order #local-abc');
    expect(preview).toHaveTextContent('2× Latte$9.00');
    expect(preview).toHaveTextContent('Total$12.50');
    expect(preview).toHaveTextContent('See you soon');
    expect(screen.queryByText('Order #local-old')).toBeNull();
  });

  // A cash sale as checkout records it: every figure, what was tendered and the change.
  const CASH: ReceiptRecord = {
    id: 'receipt-local-xyz', orderId: 'A-0007', localOrderId: 'local-xyz', serverOrderId: '7', total: 12.15,
    subtotal: 11.25, discountAmount: 0, taxAmount: 0.9, taxLabel: 'Tax (8%)', tipAmount: 0, cashierName: 'Ana',
    printedAt: '2026-03-14T18:05:00.000Z',
    items: [{ name: 'Scone', qty: 3, price: 3 }, { name: 'Tea', qty: 1, price: 2.25 }],
    payments: [{ id: 'payment-local-xyz', method: 'cash', amount: 12.15, tendered: 20, change: 7.85, createdAt: '2026-03-14T18:05:00.000Z' }],
  };

  it('shows a cash sale with its tax line, the tendered amount and the change, under the back office\'s number', () => {
    act(() => useReceiptsStore.setState({ receipts: [CASH] }));
    renderAt();
    const preview = screen.getByRole('article', { name: 'Receipt preview' });
    for (const text of ['Order #A-0007', 'Cashier: Ana', '3× Scone$9.00', 'Subtotal$11.25', 'Tax (8%)$0.90', 'Total$12.15', 'cash$20.00', 'Change$7.85']) {
      expect(preview).toHaveTextContent(text);
    }
  });

  it('reprints a cash sale with the figures it was charged and printed with', async () => {
    act(() => useReceiptsStore.setState({ receipts: [CASH] }));
    const shell = installFakeShell(() => 'Receipt sent to network 127.0.0.1:9101');
    renderAt();
    await press(screen.getByRole('button', { name: 'Print' }));
    expect(shell.calls[0]?.args).toMatchObject({
      receipt: {
        order_number: 'A-0007', cashier_name: 'Ana', subtotal: 11.25, tax_amount: 0.9, discount_amount: 0, tip_amount: 0, total: 12.15,
        payment_method: 'cash', amount_paid: 20, change_due: 7.85,
      },
    });
  });

  it('reprints with the first payment method, the sum paid, the shop details and no drawer kick', async () => {
    const shell = installFakeShell(() => 'Receipt sent to network 127.0.0.1:9101');
    const success = vi.spyOn(toast, 'success');
    renderAt();
    await press(screen.getByRole('button', { name: 'Print' }));
    expect(success).toHaveBeenCalledWith('Receipt printed');
    expect(shell.calls).toHaveLength(1);
    expect(shell.calls[0]).toEqual({
      command: 'print_receipt',
      args: {
        config: { transport: 'network', target: '127.0.0.1', port: 9101 },
        receipt: {
          business_name: 'Harbour Lane', business_address: null, business_phone: '555-0100', order_number: 'local-abc',
          order_type: null, cashier_name: null, table_number: null,
          items: [
            { name: 'Latte', quantity: 2, unit_price: 4.5, total: 9, modifiers: [], notes: null },
            { name: 'Scone', quantity: 1, unit_price: 3.5, total: 3.5, modifiers: [], notes: null },
          ],
          subtotal: 12.5, tax_amount: 0, discount_amount: 0, tip_amount: 0, total: 12.5,
          payment_method: 'card', amount_paid: 12.5, change_due: 0,
          footer_message: 'See you soon', open_drawer: false, drawer_pin: 5,
        },
      },
    });
  });

  it('a record without payments reprints as cash', async () => {
    act(() => useReceiptsStore.setState({ receipts: [{ ...RECORD, payments: [] }] }));
    const shell = installFakeShell();
    renderAt();
    await press(screen.getByRole('button', { name: 'Print' }));
    expect(shell.calls[0]?.args.receipt).toMatchObject({ payment_method: 'cash', amount_paid: 0 });
  });

  it('shows the bridge sentence when the print fails', async () => {
    installFakeShell(() => {
      throw 'Failed to connect to 127.0.0.1:9101: Connection refused';
    });
    const error = vi.spyOn(toast, 'error');
    renderAt();
    await press(screen.getByRole('button', { name: 'Print' }));
    expect(error).toHaveBeenCalledWith('Print failed: Failed to connect to 127.0.0.1:9101: Connection refused');
  });

  it('shows "..." and refuses a second press while printing', async () => {
    let finish: (value: string) => void = () => undefined;
    const shell = installFakeShell(() => new Promise<string>((resolve) => (finish = resolve)));
    renderAt();
    await press(screen.getByRole('button', { name: 'Print' }));
    const busy = screen.getByRole('button', { name: '...' });
    expect(busy).toBeDisabled();
    await press(busy);
    expect(shell.calls).toHaveLength(1);
    await act(async () => finish('done'));
    expect(screen.getByRole('button', { name: 'Print' })).toBeEnabled();
  });

  it('outside the desktop shell still reports the receipt printed', async () => {
    const success = vi.spyOn(toast, 'success');
    renderAt();
    await press(screen.getByRole('button', { name: 'Print' }));
    expect(success).toHaveBeenCalledWith('Receipt printed');
  });

  it('New Order goes to the terminal', async () => {
    renderAt();
    await press(screen.getByRole('button', { name: 'New Order' }));
    expect(await screen.findByText('Terminal screen')).toBeInTheDocument();
  });
});
