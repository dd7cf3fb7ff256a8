import { act, fireEvent, screen } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router';
import { toast } from 'sonner';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { posApi } from '@/api';
import { eventually } from '@/test/eventually';
import { renderHookWithQueryClient, renderWithQueryClient } from '@/test/renderScreen';
import { useCartStore } from '@/stores/cart/cartStore';
import { attachableId, readCustomers } from './customerSummary';
import CustomerLookupScreen from './index';
import { customerSearchQuery } from './api/customerSearch';
import { useCustomerSearch } from './useCustomerSearch';

const ok = (data: unknown) => Promise.resolve({ ok: true as const, data });

describe('reading customers', () => {
  it('reads customers, else data, with the defaults', () => {
    expect(readCustomers({ customers: [{ id: 1, name: 'Alice', phone: null, email: 'a@x.test', loyaltyPoints: 120, lastVisit: '2026-12-01' }] })).toEqual([
      { id: '1', name: 'Alice', email: 'a@x.test', loyaltyPoints: 120, lastVisit: '2026-12-01' },
    ]);
    expect(readCustomers({ data: [{ id: 'c-7' }] })).toEqual([{ id: 'c-7', name: 'Customer' }]);
    expect(readCustomers({ results: [{ id: 1 }] })).toEqual([]);
    expect(readCustomers(null)).toEqual([]);
  });

  it.each([
    [{ customers: [{ id: 1, name: 'A' }, { name: 'no id' }] }],
    [{ customers: [{ id: 1, loyaltyPoints: '12' }] }],
    [{ customers: [{ id: true }] }],
  ])('fails the whole search on one bad result: %j', (reply) => {
    expect(() => readCustomers(reply)).toThrow();
  });

  it.each([
    ['4', 4], [' 12 ', 12], ['0', null], ['-3', null], ['2.5', null], ['c-7', null], ['', null],
  ])('attaches id %j as %j', (id, expected) => {
    expect(attachableId(id)).toBe(expected);
  });
});

describe('useCustomerSearch', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('sends one search 300 ms after the last change', async () => {
    const search = vi.spyOn(posApi, 'searchCustomers').mockReturnValue(ok({ customers: [{ id: 1, name: 'Alice' }] }));
    const { result, rerender } = renderHookWithQueryClient(({ q }: { q: string }) => useCustomerSearch(q), { initialProps: { q: '' } });
    for (const q of ['a', 'al', 'ali']) {
      rerender({ q });
      await act(() => vi.advanceTimersByTimeAsync(100));
    }
    expect(search).not.toHaveBeenCalled();
    await act(() => vi.advanceTimersByTimeAsync(200));
    expect(search).toHaveBeenCalledTimes(1);
    expect(search).toHaveBeenCalledWith('ali');
    await eventually(() => expect(result.current.results.map((c) => c.name)).toEqual(['Alice']));
    await eventually(() => expect(result.current.loading).toBe(false));
  });

  it('sends nothing for blanks and empties the results', async () => {
    const search = vi.spyOn(posApi, 'searchCustomers').mockReturnValue(ok({ customers: [{ id: 1, name: 'Alice' }] }));
    const { result, rerender } = renderHookWithQueryClient(({ q }: { q: string }) => useCustomerSearch(q), { initialProps: { q: 'ali' } });
    await act(() => vi.advanceTimersByTimeAsync(300));
    rerender({ q: '   ' });
    await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(search).toHaveBeenCalledTimes(1);
    expect(result.current.results).toEqual([]);
  });

  it('ignores the reply of a search that went stale, and lowers the flag on a blank query', async () => {
    let answer: (value: unknown) => void = () => undefined;
    vi.spyOn(posApi, 'searchCustomers').mockReturnValueOnce(new Promise((done) => (answer = done)) as never);
    const { result, rerender } = renderHookWithQueryClient(({ q }: { q: string }) => useCustomerSearch(q), { initialProps: { q: 'ben' } });
    await act(() => vi.advanceTimersByTimeAsync(300));
    expect(result.current.loading).toBe(true);
    rerender({ q: '' });
    await act(async () => answer({ ok: true, data: { customers: [{ id: 2, name: 'Ben' }] } }));
    expect(result.current.results).toEqual([]);
    expect(result.current.loading).toBe(false);
  });

  it('shows the current term\'s customers when the term before answers late', async () => {
    const answers = new Map<string, (value: { ok: true; data: unknown }) => void>();
    vi.spyOn(posApi, 'searchCustomers').mockImplementation((term) => new Promise((done) => answers.set(term, done)));
    const { result, rerender, queryClient } = renderHookWithQueryClient(({ q }: { q: string }) => useCustomerSearch(q), { initialProps: { q: 'ben' } });
    await act(() => vi.advanceTimersByTimeAsync(300));
    rerender({ q: 'bea' });
    await act(() => vi.advanceTimersByTimeAsync(300));
    expect([...answers.keys()]).toEqual(['ben', 'bea']);
    await act(async () => answers.get('bea')!({ ok: true, data: { customers: [{ id: 3, name: 'Bea' }] } }));
    await eventually(() => expect(result.current.results.map((c) => c.name)).toEqual(['Bea']));
    await act(async () => answers.get('ben')!({ ok: true, data: { customers: [{ id: 2, name: 'Ben' }] } }));
    await eventually(() => expect(queryClient.getQueryData(customerSearchQuery('ben').queryKey)).toHaveLength(1));
    expect(result.current.results.map((c) => c.name)).toEqual(['Bea']);
    expect(result.current.loading).toBe(false);
  });

  it('reports the failure message, or "Search failed"', async () => {
    const search = vi.spyOn(posApi, 'searchCustomers');
    search.mockReturnValueOnce(Promise.resolve({ ok: false, error: { status: 500, code: 'SERVER_ERROR', message: 'Back office down', cause: null } }));
    const { result, rerender } = renderHookWithQueryClient(({ q }: { q: string }) => useCustomerSearch(q), { initialProps: { q: 'x' } });
    await act(() => vi.advanceTimersByTimeAsync(300));
    await eventually(() => expect(result.current.error).toBe('Back office down'));
    search.mockReturnValueOnce(ok({ customers: [{ id: null }] }));
    rerender({ q: 'xy' });
    await act(() => vi.advanceTimersByTimeAsync(300));
    await eventually(() => expect(search).toHaveBeenCalledTimes(2));
    await eventually(() => expect(result.current.error).not.toBeNull());
    expect(result.current.results).toEqual([]);
  });
});

describe('the lookup screen', () => {
  afterEach(() => act(() => useCartStore.getState().setCustomer(null)));

  function renderLookup() {
    return renderWithQueryClient(
      <MemoryRouter initialEntries={['/', '/customer-lookup']} initialIndex={1}>
        <Routes>
          <Route path="/" element={<p>Terminal screen</p>} />
          <Route path="/customer-lookup" element={<CustomerLookupScreen />} />
        </Routes>
      </MemoryRouter>,
    );
  }

  it('prompts, shows "No matches" for blanks, then attaches and goes back', async () => {
    const success = vi.spyOn(toast, 'success');
    vi.spyOn(posApi, 'searchCustomers').mockReturnValue(ok({ customers: [{ id: '4', name: '   ', phone: '+44 1', email: 'd@x.test', loyaltyPoints: 310 }] }));
    renderLookup();
    expect(screen.getByText('Start typing to search')).toBeInTheDocument();
    const field = screen.getByPlaceholderText('Search by name, phone, or email...');
    fireEvent.change(field, { target: { value: '  ' } });
    expect(screen.getByText('No matches')).toBeInTheDocument();
    fireEvent.change(field, { target: { value: 'dev' } });
    expect(await screen.findByText('+44 1 · d@x.test')).toBeInTheDocument();
    expect(screen.getByText('310 loyalty points')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: /Attach/ }));
    expect(useCartStore.getState()).toMatchObject({ customerId: 4, customerName: 'Customer' });
    expect(success).toHaveBeenCalledWith('Attached Customer to order');
    expect(await screen.findByText('Terminal screen')).toBeInTheDocument();
  });

  it('refuses a customer whose id is not a whole number and stays', async () => {
    const error = vi.spyOn(toast, 'error');
    vi.spyOn(posApi, 'searchCustomers').mockReturnValue(ok({ customers: [{ id: 'walk-in', name: 'Walk-in' }] }));
    renderLookup();
    fireEvent.change(screen.getByPlaceholderText('Search by name, phone, or email...'), { target: { value: 'walk' } });
    fireEvent.click(await screen.findByRole('button', { name: 'Attach Walk-in' }));
    expect(error).toHaveBeenCalledWith('Select a valid customer before attaching it to the order.');
    expect(useCartStore.getState().customerId).toBeNull();
    expect(screen.getByText('Walk-in')).toBeInTheDocument();
  });
});
