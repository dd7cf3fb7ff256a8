import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { afterEach, expect, it, vi } from 'vitest';
import { serverCalls } from '@/stores/serverCalls';
import { eventually } from '@/test/eventually';
import { useCashDrawerStore } from '@/stores/cashDrawer';
import CashDropScreen from './index';

afterEach(() => act(() => useCashDrawerStore.setState({ openingFloat: 0, opened: false, movements: [] })));

it('shows the float, the expected cash and the newest 20 movements, newest first', () => {
  act(() => {
    const drawer = useCashDrawerStore.getState();
    drawer.openDrawer(300);
    for (let n = 1; n <= 24; n += 1) drawer.cashDrop(n, `drop ${n}`);
    drawer.paidIn(0.5, 'change');
  });
  render(<MemoryRouter><CashDropScreen /></MemoryRouter>);
  expect(screen.getByText('Opening float').nextSibling).toHaveTextContent('$300.00');
  expect(screen.getByText('Expected cash').nextSibling).toHaveTextContent('$0.50');
  const rows = within(screen.getByRole('region', { name: 'Recent movements' })).getAllByRole('listitem');
  expect(rows).toHaveLength(20);
  expect(rows[0]).toHaveTextContent(/^PAID IN\$0\.50/);
  expect(rows[19]).toHaveTextContent(/^DROP\$6\.00/);

  expect(screen.getByRole('button', { name: 'drop' })).toHaveAttribute('aria-pressed', 'true');
  expect(screen.getByRole('textbox', { name: 'Reason' })).toBeInTheDocument();
  fireEvent.click(screen.getByRole('button', { name: 'float' }));
  expect(screen.queryByRole('textbox', { name: 'Reason' })).toBeNull();
  expect(screen.getAllByRole('button').map((b) => b.textContent)).toEqual(expect.arrayContaining(['float', 'drop', 'paid out', 'paid in', 'Record']));
});

it('says "None yet" before any movement', () => {
  render(<MemoryRouter><CashDropScreen /></MemoryRouter>);
  expect(screen.getByText('None yet')).toBeInTheDocument();
});

it('asks before a new float starts a new count, and keeps the movements when the operator cancels', async () => {
  vi.spyOn(serverCalls, 'getSessions').mockResolvedValue({ sessions: [{ id: 4, status: 'open', terminal_id: 1 }] });
  act(() => {
    useCashDrawerStore.getState().openDrawer(100);
    useCashDrawerStore.getState().recordCashSale(12.15, 'A-0001');
  });
  render(<MemoryRouter><CashDropScreen /></MemoryRouter>);
  expect(screen.getByRole('link', { name: 'Close Session' })).toHaveAttribute('href', '/close-session');
  fireEvent.click(screen.getByRole('button', { name: 'float' }));
  fireEvent.change(screen.getByRole('spinbutton', { name: 'Amount' }), { target: { value: '150' } });
  fireEvent.click(screen.getByRole('button', { name: 'Record' }));
  const dialog = screen.getByRole('dialog', { name: 'Start a new count?' });
  expect(dialog).toHaveTextContent('The drawer holds 1 movement since its float was set.');
  fireEvent.click(within(dialog).getByRole('button', { name: 'Cancel' }));
  expect(useCashDrawerStore.getState()).toMatchObject({ openingFloat: 100, movements: [expect.objectContaining({ amount: 12.15 })] });

  fireEvent.click(screen.getByRole('button', { name: 'Record' }));
  fireEvent.click(screen.getByRole('button', { name: 'Start a new count' }));
  await eventually(() => expect(useCashDrawerStore.getState()).toMatchObject({ openingFloat: 150, movements: [] }));
});
