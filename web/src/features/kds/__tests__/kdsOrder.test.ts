// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { parseKdsOrders, stationOptions, type KdsOrder } from '../kdsOrder';
import { formatAge, ticketAgeSeconds, urgencyOf } from '../ticketTimer';

const NOW = new Date('2026-12-16T12:00:00.000Z');

describe('reading kitchen tickets', () => {
  it('fills absent members and turns ids and numbers into text', () => {
    const [ticket] = parseKdsOrders({ orders: [{ id: 12, items: [{}, { name: 'Soup', qty: 2, notes: 'Hot' }, { name: 'Tea', notes: null }] }] }, NOW);
    expect(ticket).toEqual({
      id: '12',
      number: '12',
      station: 'Kitchen',
      status: 'new',
      createdAt: NOW.toISOString(),
      items: [{ name: 'Item', qty: 1 }, { name: 'Soup', qty: 2, notes: 'Hot' }, { name: 'Tea', qty: 1, notes: null }],
    });
    expect(parseKdsOrders({ orders: [{ id: 'A12', number: 7, station: 'Grill', createdAt: '2026-12-16T11:00:00Z', items: [] }] })[0])
      .toMatchObject({ id: 'A12', number: '7', station: 'Grill', createdAt: '2026-12-16T11:00:00Z' });
  });

  it.each([
    ['cooking', 'cooking'], ['ready', 'ready'], ['served', 'served'], ['new', 'new'],
    ['preparing', 'new'], ['READY', 'new'], [3, 'new'], [null, 'new'],
  ])('reads the status %j as %s', (status, read) => {
    expect(parseKdsOrders({ orders: [{ id: 1, status }] })[0]!.status).toBe(read);
  });

  it('takes the list from orders, else data; anything else is no tickets', () => {
    expect(parseKdsOrders({ orders: [{ id: 1 }], data: [{ id: 2 }, { id: 3 }] })).toHaveLength(1);
    expect(parseKdsOrders({ orders: 'none', data: [{ id: 2 }, { id: 3 }] })).toHaveLength(2);
    for (const reply of [null, [], [{ id: 1 }], { orders: {} }, 'text']) expect(parseKdsOrders(reply)).toEqual([]);
  });

  it.each([
    ['a missing id', { items: [] }],
    ['a quantity sent as text', { id: 1, items: [{ name: 'Soup', qty: '2' }] }],
    ['a null station', { id: 1, station: null }],
    ['a null creation time', { id: 1, createdAt: null }],
    ['a null name', { id: 1, items: [{ name: null }] }],
    ['items that are not a list', { id: 1, items: {} }],
    ['a ticket that is not an object', 5],
  ])('refuses the whole reply for %s in one ticket', (_, broken) => {
    expect(() => parseKdsOrders({ orders: [{ id: 2, items: [{ name: 'Tea', qty: 1 }] }, broken] })).toThrow();
  });

  it('stamps every reading of a ticket without a creation time anew', () => {
    const later = new Date(NOW.getTime() + 60_000);
    const reply = { orders: [{ id: 1 }] };
    expect(parseKdsOrders(reply, NOW)[0]!.createdAt).toBe(NOW.toISOString());
    expect(parseKdsOrders(reply, later)[0]!.createdAt).toBe(later.toISOString());
  });
});

describe('station choices', () => {
  const at = (...stations: string[]) => stations.map((station, n) => ({ id: String(n), station }) as KdsOrder);

  it('lists distinct named stations but Kitchen, by character codes, valued in small letters', () => {
    expect(stationOptions(at('grill', 'Kitchen', 'Bar', '', 'Grill', 'Bar'), 'all')).toEqual([
      { label: 'All stations', value: 'all' },
      { label: 'Bar', value: 'bar' },
      { label: 'Grill', value: 'grill' },
      { label: 'grill', value: 'grill' },
    ]);
  });

  it('keeps the chosen station selectable when none of its tickets is on screen', () => {
    expect(stationOptions([], 'bar')).toEqual([{ label: 'All stations', value: 'all' }, { label: 'bar', value: 'bar' }]);
    expect(stationOptions(at('Bar'), 'bar')).toHaveLength(2);
  });
});

describe('ticket timer', () => {
  const created = '2026-12-16T12:00:00.000Z';
  const at = (seconds: number) => Date.parse(created) + seconds * 1000;

  it.each([
    [0, '00:00', 'plain'], [299, '04:59', 'plain'], [300, '05:00', 'warning'], [599, '09:59', 'warning'],
    [600, '10:00', 'critical'], [7500, '125:00', 'critical'], [-90, '00:00', 'plain'],
  ])('after %i s shows %s, %s', (seconds, shown, urgency) => {
    const age = ticketAgeSeconds(created, at(seconds) + 999);
    expect(formatAge(age)).toBe(shown);
    expect(urgencyOf(age)).toBe(urgency);
  });

  it('counts an unreadable creation time as now', () => {
    expect(ticketAgeSeconds('soon', Date.now())).toBe(0);
  });
});
