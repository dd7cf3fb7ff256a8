import { act, fireEvent, render, screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { toast } from 'sonner';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { posApi } from '@/api';
import { useCashDrawerStore } from '@/stores/cashDrawer';
import { useGiftCardStore } from '@/stores/giftCards';
import { useGiftCardDebitsStore } from '@/stores/giftCardDebits';
import GiftCardsScreen from './index';
import { eventually } from '@/test/eventually';

const ok = (data: unknown) => Promise.resolve({ ok: true as const, data });

beforeEach(() => {
  vi.spyOn(posApi, 'getGiftCards').mockReturnValue(ok({ giftCards: [
    { id: 1, code: 'HLC-0001', balance: 25, isActive: true, issuedAt: '2026-11-02T10:15:00Z' },
    { id: 3, code: 'hlc-0003', balance: 0, isActive: false, issuedAt: '2026-08-09T09:05:00Z' },
  ] }));
});
afterEach(() => act(() => {
  useGiftCardStore.setState({ cards: [] });
  useCashDrawerStore.setState({ movements: [] });
  useGiftCardDebitsStore.setState({ debits: [] });
}));
const drawerMovements = () => useCashDrawerStore.getState().movements.map((m) => [m.type, m.amount, m.reason]);

const renderScreen = () => render(<MemoryRouter><GiftCardsScreen /></MemoryRouter>);

it('lists the server cards and filters them by code, ignoring case', async () => {
  renderScreen();
  expect(screen.getAllByRole('tab').map((tab) => tab.textContent)).toEqual(['List', 'Sell', 'Redeem', 'Balance']);
  expect(await screen.findByText('HLC-0001')).toBeInTheDocument();
  expect(screen.getByText('ACTIVE')).toBeInTheDocument();
  expect(screen.getByText('INACTIVE')).toBeInTheDocument();
  expect(screen.getByText('$25.00')).toBeInTheDocument();
  const filter = screen.getByPlaceholderText('Filter by code');
  expect(screen.queryByRole('button', { name: 'Voice search' })).toBeNull();
  fireEvent.change(filter, { target: { value: 'HLC-0003' } });
  expect(screen.queryByText('HLC-0001')).toBeNull();
  expect(screen.getByText('hlc-0003')).toBeInTheDocument();
  fireEvent.change(filter, { target: { value: 'zz' } });
  expect(screen.getByText('No gift cards yet')).toBeInTheDocument();
});

it('sells a card, empties the fields and returns to the list; keeps them on a refusal', async () => {
  const create = vi.spyOn(posApi, 'createGiftCard').mockReturnValue(ok({}));
  const success = vi.spyOn(toast, 'success');
  const error = vi.spyOn(toast, 'error');
  renderScreen();
  await screen.findByText('HLC-0001');
  fireEvent.click(screen.getByRole('tab', { name: 'Sell' }));
  fireEvent.change(screen.getByRole('textbox', { name: 'Gift card code' }), { target: { value: 'HLC-0001' } });
  fireEvent.change(screen.getByRole('spinbutton', { name: 'Amount' }), { target: { value: '10' } });
  fireEvent.click(screen.getByRole('button', { name: 'Issue Card' }));
  await eventually(() => expect(error).toHaveBeenCalledWith('Gift card code already exists'));
  expect(create).not.toHaveBeenCalled();
  expect(screen.getByRole('textbox', { name: 'Gift card code' })).toHaveValue('HLC-0001');

  fireEvent.change(screen.getByRole('textbox', { name: 'Gift card code' }), { target: { value: 'NEW-9' } });
  fireEvent.click(screen.getByRole('button', { name: 'Issue Card' }));
  expect(await screen.findByText('NEW-9')).toBeInTheDocument();
  expect(success).toHaveBeenCalledWith('Gift card NEW-9 issued ($10.00)');
  expect(screen.getByRole('tab', { name: 'List' })).toHaveAttribute('aria-selected', 'true');
  fireEvent.click(screen.getByRole('tab', { name: 'Redeem' }));
  expect(screen.getByRole('textbox', { name: 'Gift card code' })).toHaveValue('');
  // Sold for cash (the choice it opens with): the price went into the drawer, once.
  expect(drawerMovements()).toEqual([['sale', 10, 'Gift card NEW-9']]);
});

it('puts a card sold by card into no drawer, and one refused by the server into none either', async () => {
  const create = vi.spyOn(posApi, 'createGiftCard').mockReturnValueOnce(Promise.resolve({ ok: false as const, error: { status: 500, code: 'UNKNOWN', message: 'down', cause: undefined } }));
  create.mockReturnValue(ok({}));
  const error = vi.spyOn(toast, 'error');
  renderScreen();
  await screen.findByText('HLC-0001');
  fireEvent.click(screen.getByRole('tab', { name: 'Sell' }));
  fireEvent.change(screen.getByRole('textbox', { name: 'Gift card code' }), { target: { value: 'NEW-7' } });
  fireEvent.change(screen.getByRole('spinbutton', { name: 'Amount' }), { target: { value: '50' } });
  fireEvent.click(screen.getByRole('button', { name: 'Issue Card' }));
  await eventually(() => expect(error).toHaveBeenCalledWith('Gift card issuance failed'));
  expect(drawerMovements()).toEqual([]);
  fireEvent.click(screen.getByRole('button', { name: 'Paid by card' }));
  fireEvent.click(screen.getByRole('button', { name: 'Issue Card' }));
  expect(await screen.findByText('NEW-7')).toBeInTheDocument();
  expect(drawerMovements()).toEqual([]);
});

it('shows each gift card debited for an unpaid order until the operator settles it', async () => {
  act(() => {
    useGiftCardDebitsStore.getState().keep({ code: 'HLC-0001', amount: 5, orderId: 12, orderNumber: 'A-0012' });
    useGiftCardDebitsStore.getState().keep({ code: 'HLC-0002', amount: 7.5, orderId: 13, orderNumber: 'A-0013', uncertain: true });
  });
  renderScreen();
  expect(screen.getByText('Gift card HLC-0001: $5.00 for order #A-0012')).toBeInTheDocument();
  expect(screen.getByText('Gift card HLC-0002: $7.50 for order #A-0013 (no answer: check its balance)')).toBeInTheDocument();
  fireEvent.click(screen.getByRole('button', { name: 'It was debited' }));
  expect(useGiftCardDebitsStore.getState().debits.map((d) => [d.code, d.uncertain])).toEqual([['HLC-0002', false], ['HLC-0001', undefined]]);
  for (const button of screen.getAllByRole('button', { name: 'Settled' })) fireEvent.click(button);
  expect(useGiftCardDebitsStore.getState().debits).toEqual([]);
  expect(screen.queryByText(/for order #/)).toBeNull();
});

it('keeps the last balance message across tabs', async () => {
  vi.spyOn(posApi, 'getGiftCardBalance').mockReturnValue(ok({ code: 'HLC-0001', balance: 12.5 }));
  renderScreen();
  fireEvent.click(screen.getByRole('tab', { name: 'Balance' }));
  fireEvent.change(screen.getByRole('textbox', { name: 'Gift card code' }), { target: { value: ' HLC-0001 ' } });
  fireEvent.click(screen.getByRole('button', { name: 'Check Balance' }));
  expect(await screen.findByText('HLC-0001: $12.50')).toBeInTheDocument();
  fireEvent.click(screen.getByRole('tab', { name: 'List' }));
  fireEvent.click(screen.getByRole('tab', { name: 'Balance' }));
  expect(screen.getByText('HLC-0001: $12.50')).toBeInTheDocument();
  fireEvent.change(screen.getByRole('textbox', { name: 'Gift card code' }), { target: { value: '   ' } });
  fireEvent.click(screen.getByRole('button', { name: 'Check Balance' }));
  expect(await screen.findByText('Card not found')).toBeInTheDocument();
});
