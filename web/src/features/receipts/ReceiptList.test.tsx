import { act, fireEvent, render, renderHook, screen, waitFor, within } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router';
import { toast } from 'sonner';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { posApi } from '@/api';
import type { ApiResult } from '@/api';
import { useReceiptsStore, type ReceiptRecord } from '@/stores/receipts';
import { useSettingsStore } from '@/stores/settings';
import { ReceiptList } from './ReceiptList';
import { useReceiptHistory } from './useReceiptHistory';

const at = '2026-03-14T18:05:00.000Z';
const local = (id: string, orderId: string, extra: Partial<ReceiptRecord> = {}): ReceiptRecord => ({
  id, orderId, total: 9, printedAt: at, items: [{ name: 'Latte', qty: 2, price: 4.5 }],
  payments: [{ id: `p-${id}`, method: 'cash', amount: 9, createdAt: at }], ...extra,
});

const SERVER = {
  receipts: [
    { id: 7, orderNumber: 'A-0007', total: 12.5, paymentMethod: 'card', paidAt: at, customerName: 'Ordway Jones', items: [{ name: 'Scone', qty: 1, price: 12.5 }] },
    { id: 8, orderNumber: 'B-0008', total: 3, paymentMethod: 'cash', paidAt: at },
    { id: 'receipt-local-1', orderNumber: 'dup', total: 1 },
  ],
};

const ok = (data: unknown): ApiResult<unknown> => ({ ok: true, data });
const down: ApiResult<unknown> = { ok: false, error: { status: 0, code: 'NETWORK_ERROR', message: 'offline', cause: undefined } };

function serve(...replies: ApiResult<unknown>[]) {
  const spy = vi.spyOn(posApi, 'getReceipts');
  for (const reply of replies) spy.mockResolvedValueOnce(reply as never);
  spy.mockResolvedValue((replies[replies.length - 1] ?? ok({ receipts: [] })) as never);
  return spy;
}

function renderList() {
  return render(<MemoryRouter initialEntries={['/receipts']}><ReceiptList /></MemoryRouter>);
}

const list = () => within(screen.getByRole('region', { name: 'Receipts' }));
const rows = () => list().queryAllByText(/^Order #/).map((node) => node.textContent);
const row = (order: string) => list().getByText(order).closest('button') as HTMLElement;

async function press(element: HTMLElement) {
  await act(async () => {
    fireEvent.click(element);
  });
}

beforeEach(() => {
  vi.stubGlobal('matchMedia', () => ({ matches: true, addEventListener: () => undefined, removeEventListener: () => undefined }));
  act(() => useReceiptsStore.setState({ receipts: [local('receipt-local-1', 'local-1', { customerName: 'Dana' }), local('receipt-local-2', 'local-2')] }));
});
afterEach(() => {
  vi.unstubAllGlobals();
  act(() => {
    useReceiptsStore.setState({ receipts: [] });
    useSettingsStore.getState().reset();
  });
});

describe('receipt history', () => {
  it('shows skeleton rows while loading, then the local records followed by the server receipts, each id once', async () => {
    serve(ok(SERVER));
    const { container } = renderList();
    expect(screen.getByRole('heading', { name: 'Receipt History' })).toBeInTheDocument();
    expect(container.querySelectorAll('.skeleton-bar')).toHaveLength(8);
    await waitFor(() => expect(rows()).toHaveLength(4));
    expect(rows()).toEqual(['Order #local-1', 'Order #local-2', 'Order #A-0007', 'Order #B-0008']);
    expect(container.querySelector('.receipt-row-total')).toHaveTextContent('$9.00');
  });

  it('shows a sale once: the local record of an order stands for the back office\'s receipt of it', async () => {
    act(() => useReceiptsStore.setState({ receipts: [local('receipt-local-9', 'A-0007', { serverOrderId: '70' })] }));
    serve(ok({ receipts: [{ id: 7, orderId: 70, orderNumber: 'A-0007', total: 9, paymentMethod: 'cash', paidAt: at }, SERVER.receipts[1]] }));
    renderList();
    await waitFor(() => expect(rows()).toEqual(['Order #A-0007', 'Order #B-0008']));
  });

  it('filters by order id or customer name without case, on the query as typed', async () => {
    serve(ok(SERVER));
    renderList();
    await waitFor(() => expect(rows()).toHaveLength(4));
    const search = screen.getByPlaceholderText('Search receipts...');
    const listed = rows;
    fireEvent.change(search, { target: { value: 'ORD' } });
    expect(listed()).toEqual(['Order #A-0007']); // its customer is Ordway
    fireEvent.change(search, { target: { value: 'dana' } });
    expect(listed()).toEqual(['Order #local-1']);
    fireEvent.change(search, { target: { value: ' local' } });
    expect(screen.getByRole('heading', { name: 'No receipts' })).toBeInTheDocument();
  });

  it('previews the selected receipt, keeps it through a filter, and prints the page', async () => {
    serve(ok(SERVER));
    const scroll = vi.fn();
    Element.prototype.scrollIntoView = scroll; // jsdom has none; removed again below
    const print = vi.spyOn(window, 'print').mockImplementation(() => undefined);
    const { container } = renderList();
    expect(screen.getByRole('heading', { name: 'Select a receipt' })).toBeInTheDocument();
    await waitFor(() => expect(rows()).toHaveLength(4));
    await press(row('Order #A-0007'));
    expect(row('Order #A-0007')).toHaveClass('selected');

    const target = container.querySelector('#receipt-target') as HTMLElement;
    const preview = within(target).getByRole('article', { name: 'Receipt preview' });
    expect(preview).toHaveTextContent('Receipt');
    expect(preview).toHaveTextContent('1× Scone$12.50');
    expect(preview).toHaveTextContent('card$12.50'); // one payment of the whole total in the reply's method

    fireEvent.change(screen.getByPlaceholderText('Search receipts...'), { target: { value: 'zzz' } });
    expect(within(target).getByRole('article')).toHaveTextContent('Order #A-0007');

    await press(screen.getByRole('button', { name: 'Print Receipt' }));
    expect(scroll).toHaveBeenCalled();
    expect(print).toHaveBeenCalledTimes(1);
    delete (Element.prototype as Partial<Element>).scrollIntoView;
  });

  it('e-mails a server receipt and empties the field', async () => {
    serve(ok(SERVER));
    const send = vi.spyOn(posApi, 'emailReceipt').mockResolvedValue(ok({ ok: true }) as never);
    const success = vi.spyOn(toast, 'success');
    renderList();
    await waitFor(() => expect(rows()).toHaveLength(4));
    await press(row('Order #B-0008'));
    const field = screen.getByPlaceholderText('customer@example.com');
    const button = screen.getByRole('button', { name: 'Email' });
    expect(button).toBeDisabled();
    fireEvent.change(field, { target: { value: ' ola@example.test' } });
    await press(button);
    expect(send).toHaveBeenCalledWith(8, ' ola@example.test');
    expect(success).toHaveBeenCalledWith('Emailed receipt');
    expect(field).toHaveValue('');
  });

  it.each<[string, string, boolean]>([
    ['a local record cannot be e-mailed and sends nothing', 'Order #local-2', false],
    ['a refused request', 'Order #B-0008', true],
  ])('%s: "Failed to email receipt"', async (_, order, sent) => {
    serve(ok(SERVER));
    const send = vi.spyOn(posApi, 'emailReceipt').mockResolvedValue({ ok: false, error: { status: 422, code: 'VALIDATION_ERROR', message: 'bad', cause: undefined } } as never);
    const error = vi.spyOn(toast, 'error');
    renderList();
    await waitFor(() => expect(rows()).toHaveLength(4));
    await press(row(order));
    const field = screen.getByPlaceholderText('customer@example.com');
    fireEvent.change(field, { target: { value: 'ola@example.test' } });
    await press(screen.getByRole('button', { name: 'Email' }));
    expect(error).toHaveBeenCalledWith('Failed to email receipt');
    expect(send).toHaveBeenCalledTimes(sent ? 1 : 0);
    expect(field).toHaveValue('');
  });
});

describe('useReceiptHistory', () => {
  it('keeps the last good server list when a reload fails or returns a list that does not fit', async () => {
    const spy = serve(ok(SERVER), down, ok({ receipts: [{ id: 1, items: [{ name: 5 }] }] }), ok({ data: [{ id: 30, total: 1 }] }));
    const { result } = renderHook(() => useReceiptHistory());
    await waitFor(() => expect(result.current.loading).toBe(false));
    const ids = () => result.current.receipts.map((r) => r.id);
    expect(ids()).toEqual(['receipt-local-1', 'receipt-local-2', '7', '8']);
    await act(() => result.current.reload());
    expect(ids()).toEqual(['receipt-local-1', 'receipt-local-2', '7', '8']);
    await act(() => result.current.reload());
    expect(ids()).toEqual(['receipt-local-1', 'receipt-local-2', '7', '8']);
    await act(() => result.current.reload());
    expect(ids()).toEqual(['receipt-local-1', 'receipt-local-2', '30']);
    expect(result.current.loading).toBe(false);
    expect(spy).toHaveBeenCalledTimes(4);
  });

  it('a first load that fails leaves the local records alone', async () => {
    serve(down);
    const { result } = renderHook(() => useReceiptHistory());
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect(result.current.receipts.map((r) => r.id)).toEqual(['receipt-local-1', 'receipt-local-2']);
  });

  it.each([['0'], ['-3'], ['1.5'], ['receipt-local-1'], [''], ['12abc']])('id %j is not e-mailed', async (id) => {
    serve(ok({ receipts: [] }));
    const send = vi.spyOn(posApi, 'emailReceipt');
    const { result } = renderHook(() => useReceiptHistory());
    expect(await result.current.email(id, 'ola@example.test')).toBe(false);
    expect(send).not.toHaveBeenCalled();
  });

  it('marks the local record with the e-mailed id', async () => {
    act(() => useReceiptsStore.setState({ receipts: [local('41', '41')] }));
    serve(ok({ receipts: [] }));
    vi.spyOn(posApi, 'emailReceipt').mockResolvedValue(ok({}) as never);
    const { result } = renderHook(() => useReceiptHistory());
    let answer = false;
    await act(async () => {
      answer = await result.current.email('41', 'ola@example.test');
    });
    expect(answer).toBe(true);
    expect(useReceiptsStore.getState().receipts[0]?.emailed).toBe(true);
  });

  it('e-mails a sale rung up here as the server receipt of its order, read again when the list predates it', async () => {
    act(() => useReceiptsStore.setState({ receipts: [local('receipt-local-3', 'A-0031', { serverOrderId: '31' })] }));
    serve(ok({ receipts: [] }), ok({ receipts: [{ id: 77, orderId: 31, orderNumber: 'A-0031', total: 9 }] }));
    const send = vi.spyOn(posApi, 'emailReceipt').mockResolvedValue(ok({}) as never);
    const { result } = renderHook(() => useReceiptHistory());
    await waitFor(() => expect(result.current.loading).toBe(false));
    let answer = false;
    await act(async () => {
      answer = await result.current.email('receipt-local-3', 'ola@example.test');
    });
    expect(answer).toBe(true);
    expect(send).toHaveBeenCalledWith(77, 'ola@example.test');
    expect(useReceiptsStore.getState().receipts[0]?.emailed).toBe(true);
    // The server's receipt of that order stays hidden behind the local record.
    expect(result.current.receipts.map((r) => r.id)).toEqual(['receipt-local-3']);
  });

  it('leads from a paid sale to its refund, and offers none for a sale the back office has no order for yet', async () => {
    act(() => useReceiptsStore.setState({ receipts: [local('receipt-local-3', 'A-0031', { serverOrderId: '31' }), local('receipt-local-4', 'local-4')] }));
    serve(ok({ receipts: [] }));
    render(
      <MemoryRouter initialEntries={['/receipts']}>
        <Routes>
          <Route path="/receipts" element={<ReceiptList />} />
          <Route path="/refund/:orderId" element={<p>refund screen</p>} />
        </Routes>
      </MemoryRouter>,
    );
    await waitFor(() => expect(rows()).toHaveLength(2));
    await press(row('Order #local-4'));
    expect(screen.queryByRole('button', { name: 'Refund' })).toBeNull();
    await press(row('Order #A-0031'));
    await press(screen.getByRole('button', { name: 'Refund' }));
    expect(screen.getByText('refund screen')).toBeInTheDocument();
  });
});
