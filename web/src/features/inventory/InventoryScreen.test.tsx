import { act, fireEvent, screen, waitForElementToBeRemoved, within } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { toast } from 'sonner';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { posApi } from '@/api';
import { useEmployeeSessionStore, type Employee } from '@/stores/employeeSession';
import { useTerminalContextStore } from '@/stores/terminalContext';
import InventoryScreen from './index';
import { eventually } from '@/test/eventually';
import { renderWithQueryClient } from '@/test/renderScreen';

const ok = (data: unknown) => Promise.resolve({ ok: true as const, data });
const failed = (status: number) => Promise.resolve({ ok: false as const, error: { status, code: 'SERVER_ERROR' as const, message: 'down', cause: null } });
const STOCK = { items: [
  { id: 1, name: 'Cold Brew', sku: 'COF-7', quantity: 36 },
  { id: 2, name: 'Oat Milk', quantity: 2.5, unit: 'l' },
  { id: 0, name: 'Broken row' },
] };
const LOW = { items: [{ id: 2, name: 'Oat Milk', quantity: 2.5 }] };

function serve({ locations = [{ id: 1, name: 'Main' }, { id: 2, name: 'Pier' }] } = {}) {
  vi.spyOn(posApi, 'getBranchInventory').mockReturnValue(ok(STOCK));
  vi.spyOn(posApi, 'getLowStock').mockReturnValue(ok(LOW));
  vi.spyOn(posApi, 'getMyLocations').mockReturnValue(ok({ locations }));
  vi.spyOn(posApi, 'getBranches').mockReturnValue(failed(500));
}

const renderScreen = () => renderWithQueryClient(<MemoryRouter><InventoryScreen /></MemoryRouter>);
const row = (name: string) => within(screen.getByRole('list', { name: 'Stock' })).getByText(name).closest('li') as HTMLElement;

beforeEach(() => {
  useTerminalContextStore.setState({ locationId: 1, terminalId: 1 });
  useEmployeeSessionStore.setState({ employee: { id: '201', name: 'Maya' } as Employee, isActive: true });
});
afterEach(() => {
  useTerminalContextStore.setState({ locationId: null, terminalId: null });
  useEmployeeSessionStore.setState({ employee: null, isActive: false });
});

describe('the inventory screen', () => {
  it('lists the stock with its low marks and records a transfer', async () => {
    serve();
    const success = vi.spyOn(toast, 'success');
    const transfer = vi.spyOn(posApi, 'transferStock').mockReturnValue(ok({}));
    renderScreen();
    expect(await screen.findByText('1 item low on stock')).toBeInTheDocument();
    expect(screen.getByText('Branch 1')).toBeInTheDocument();
    expect(within(row('Oat Milk')).getByText('LOW')).toBeInTheDocument();
    expect(within(row('Cold Brew')).queryByText('LOW')).toBeNull();
    expect(within(row('Cold Brew')).getByText('units')).toBeInTheDocument();
    expect(screen.queryByText('Broken row')).toBeNull();

    // The places to send to are a load of their own: a transfer opens once they have answered.
    await eventually(() => expect(screen.getByRole('button', { name: 'Transfer Cold Brew' })).toBeEnabled());
    fireEvent.click(screen.getByRole('button', { name: 'Transfer Cold Brew' }));
    const dialog = screen.getByRole('dialog');
    expect(within(dialog).getByRole('heading')).toHaveTextContent('Transfer: Cold Brew');
    expect(within(dialog).getByText('Current stock: 36 units')).toBeInTheDocument();
    expect(within(dialog).getByRole('spinbutton')).toHaveFocus();
    const select = within(dialog).getByRole('combobox', { name: 'Destination location' });
    expect(within(select).getAllByRole('option').map((o) => o.textContent)).toEqual(['Select location', 'Pier']);
    const send = within(dialog).getByRole('button', { name: 'Transfer' });
    fireEvent.change(within(dialog).getByRole('spinbutton'), { target: { value: '6' } });
    expect(send).toBeDisabled();
    fireEvent.change(select, { target: { value: '2' } });
    fireEvent.click(send);
    await waitForElementToBeRemoved(() => screen.queryByRole('dialog'));
    expect(success).toHaveBeenCalledWith('Transfer recorded');
    expect(transfer).toHaveBeenCalledWith({ from_branch_id: 1, to_branch_id: 2, product_id: 1, quantity: 6, note: null, employee_id: 201 });
    await eventually(() => expect(posApi.getBranchInventory).toHaveBeenCalledTimes(2));
  });

  it('keeps the dialog and its fields on a refusal and on a server failure', async () => {
    serve();
    const error = vi.spyOn(toast, 'error');
    vi.spyOn(posApi, 'wasteStock').mockReturnValue(failed(422));
    renderScreen();
    fireEvent.click(await screen.findByRole('button', { name: 'Waste Oat Milk' }));
    const dialog = screen.getByRole('dialog');
    expect(within(dialog).getByText('Quantity (l)')).toBeInTheDocument();
    const quantity = within(dialog).getByRole('spinbutton');
    fireEvent.change(quantity, { target: { value: '0' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Waste' }));
    expect(error).toHaveBeenLastCalledWith('Quantity must be greater than zero.');
    fireEvent.change(quantity, { target: { value: '1.5' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Waste' }));
    await eventually(() => expect(error).toHaveBeenLastCalledWith('Action failed'));
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    expect(quantity).toHaveValue(1.5);
  });

  it('disables transfers without another location and keeps the lists when a reload fails', async () => {
    serve({ locations: [{ id: 1, name: 'Main' }] });
    const error = vi.spyOn(toast, 'error');
    renderScreen();
    expect(await screen.findByRole('button', { name: 'Transfer Cold Brew' })).toBeDisabled();
    vi.mocked(posApi.getLowStock).mockReturnValue(failed(503));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Refresh' })));
    await eventually(() => expect(error).toHaveBeenCalledWith('Failed to load inventory'));
    expect(await screen.findByText('Cold Brew')).toBeInTheDocument();
    expect(screen.getByText('1 item low on stock')).toBeInTheDocument();
  });

  it('shows the current location\'s stock when the one before answers late', async () => {
    serve();
    const answers = new Map<unknown, (reply: { ok: true; data: unknown }) => void>();
    vi.mocked(posApi.getBranchInventory).mockImplementation((branchId) => new Promise((resolve) => answers.set(branchId, resolve)));
    renderScreen();
    await eventually(() => expect(answers.has(1)).toBe(true));
    act(() => useTerminalContextStore.setState({ locationId: 2 }));
    await eventually(() => expect(answers.has(2)).toBe(true));
    await act(async () => answers.get(2)!({ ok: true, data: { items: [{ id: 5, name: 'Pier Ice', quantity: 9 }] } }));
    expect(await screen.findByText('Pier Ice')).toBeInTheDocument();
    await act(async () => answers.get(1)!({ ok: true, data: STOCK }));
    expect(screen.queryByText('Cold Brew')).toBeNull();
    expect(screen.getByText('Pier Ice')).toBeInTheDocument();
  });

  it('shows "No items found" when the search leaves nothing', async () => {
    serve();
    renderScreen();
    await screen.findByText('Cold Brew');
    fireEvent.change(screen.getByPlaceholderText('Search items…'), { target: { value: 'coff' } });
    expect(screen.getByText('No items found')).toBeInTheDocument();
    fireEvent.change(screen.getByPlaceholderText('Search items…'), { target: { value: ' cof-7 ' } });
    expect(screen.getByText('Cold Brew')).toBeInTheDocument();
  });
});
