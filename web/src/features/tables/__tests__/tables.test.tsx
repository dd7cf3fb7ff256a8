import { fireEvent, screen } from '@testing-library/react';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { posApi } from '@/api';
import { eventually } from '@/test/eventually';
import { renderWithQueryClient } from '@/test/renderScreen';
import { parseTables } from '../diningTable';
import TablesScreen from '../index';

vi.mock('@/api', async (original) => ({ ...(await original<typeof import('@/api')>()), posApi: { getTables: vi.fn() } }));
const api = vi.mocked(posApi);

describe('reading tables', () => {
  it('reads the worked table: id as text, trimmed label, occupied as seated, default seats', () => {
    expect(parseTables([{ id: '7', label: '  Patio 2  ', status: 'occupied' }])).toEqual([{ id: 7, number: 'Patio 2', seats: 4, status: 'seated' }]);
  });

  it.each([
    ['number before label before name', { id: 1, number: 5, label: 'L', name: 'N' }, { number: '5' }],
    ['a null number gives way to the label', { id: 1, number: null, label: 'L' }, { number: 'L' }],
    ['a blank label falls back to the id', { id: 9.8, label: '   ' }, { id: 9, number: '9' }],
    ['seats floored', { id: 1, seats: '6.9' }, { seats: 6 }],
    ['seats not positive', { id: 1, seats: 0 }, { seats: 4 }],
    ['seats not a number', { id: 1, seats: 'many' }, { seats: 4 }],
    ['reserved', { id: 1, status: 'reserved' }, { status: 'ordered' }],
    ['cleaning', { id: 1, status: 'cleaning' }, { status: 'dirty' }],
    ['paying', { id: 1, status: 'paying' }, { status: 'paying' }],
    ['an unknown status', { id: 1, status: 'closed' }, { status: 'available' }],
    ['guests floored', { id: 1, guests: '3.7' }, { guests: 3 }],
    ['a total raised to 0', { id: 1, total: -4 }, { total: 0 }],
    ['a total as text', { id: 1, total: '12.5' }, { total: 12.5 }],
    ['a trimmed server', { id: 1, server: '  Maya ' }, { server: 'Maya' }],
  ])('%s', (_, raw, expected) => {
    expect(parseTables([raw])[0]).toMatchObject(expected);
  });

  it.each([
    ['guests negative', { guests: -1 }, 'guests'],
    ['guests empty', { guests: '' }, 'guests'],
    ['guests not a number', { guests: 'x' }, 'guests'],
    ['total empty', { total: '' }, 'total'],
    ['total not a number', { total: 'free' }, 'total'],
    ['a blank server', { server: '  ' }, 'server'],
  ])('leaves out %s', (_, raw, member) => {
    expect(parseTables([{ id: 1, ...raw }])[0]).not.toHaveProperty(member);
  });

  it('drops elements without a positive id and elements that are not objects', () => {
    expect(parseTables([{ id: 0 }, { id: -2 }, { id: 'x' }, { id: null }, {}, 'T1', null, [1], { id: 3 }]).map((t) => t.id)).toEqual([3]);
  });

  it.each([
    ['the reply itself', [{ id: 1 }]],
    ['tables', { tables: [{ id: 1 }], data: [{ id: 2 }] }],
    ['tables inside data', { data: { tables: [{ id: 1 }], data: [{ id: 2 }] } }],
    ['data inside data', { data: { data: [{ id: 1 }] } }],
    ['data', { tables: 'none', data: [{ id: 1 }] }],
  ])('finds the list in %s', (_, reply) => {
    expect(parseTables(reply).map((t) => t.id)).toEqual([1]);
  });

  it('gives no tables for a reply without a list', () => {
    for (const reply of [null, 'x', {}, { tables: {} }]) expect(parseTables(reply)).toEqual([]);
  });
});

function Where() {
  const location = useLocation();
  return <p>at {location.pathname + location.search}</p>;
}

/** Renders the screen and waits until its load has answered: no skeleton is left. */
async function show() {
  renderWithQueryClient(
    <MemoryRouter initialEntries={['/tables']}>
      <Routes>
        <Route path="/tables" element={<TablesScreen />} />
        <Route path="/" element={<Where />} />
      </Routes>
    </MemoryRouter>,
  );
  await eventually(() => expect(document.querySelector('.skeleton-stack')).toBeNull());
}

describe('tables screen', () => {
  beforeEach(() => api.getTables.mockReset());

  it('shows each table with its status, guests, server and a total above 0, and opens the terminal for it', async () => {
    api.getTables.mockResolvedValue({ ok: true, data: { tables: [
      { id: '7', label: ' Patio 2 ', status: 'occupied', server: 'Maya', total: 0 },
      { id: 8, number: '8', seats: 2, guests: 2, status: 'paying', total: 23.5 },
    ] } } as never);
    await show();
    const [patio, eight] = screen.getAllByRole('button').filter((button) => button.classList.contains('table-card'));
    expect(patio).toHaveTextContent('#Patio 2');
    expect(patio).toHaveTextContent('SEATED');
    expect(patio).toHaveTextContent('0/4 guests');
    expect(patio).toHaveTextContent('Server: Maya');
    expect(patio).not.toHaveTextContent('$');
    expect(eight).toHaveTextContent('2/2 guests');
    expect(eight).toHaveTextContent('$23.50');
    expect(eight).toHaveClass('table-paying');
    fireEvent.click(patio!);
    expect(screen.getByText('at /?table=Patio+2&table_id=7')).toBeInTheDocument();
  });

  it('tells a failed load from an empty floor', async () => {
    api.getTables.mockResolvedValue({ ok: false, error: { status: 0, code: 'NETWORK_ERROR', message: 'x', cause: null } } as never);
    await show();
    expect(screen.getByText('Failed to load')).toBeInTheDocument();
    expect(screen.getByText('Failed to load tables')).toBeInTheDocument();
    api.getTables.mockResolvedValue({ ok: true, data: { tables: [] } } as never);
    await show();
    expect(screen.getByText('No tables configured')).toBeInTheDocument();
  });
});
