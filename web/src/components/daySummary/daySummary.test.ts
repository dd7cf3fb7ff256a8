// @vitest-environment node
import { describe, expect, it } from 'vitest';
import type { CashMovement } from '@/stores/cashDrawer';
import { localDaySummary, readDaySummary, type DrawerFigures } from './daySummary';

const NOW = new Date('2026-12-16T23:30:00.000Z');
const movement = (type: CashMovement['type'], amount: number): CashMovement => ({ id: `mv_${type}${amount}`, type, amount, reason: null, at: NOW.toISOString() });
const drawer: DrawerFigures = {
  openingFloat: 100,
  movements: [movement('sale', 10.1), movement('sale', 20.2), movement('sale', 0.05), movement('refund', 3), movement('drop', 50), movement('drop', 0.1)],
  expectedCash: 77.25,
};

describe('reading the day summary', () => {
  it('reads numbers and numeric texts, and the drawer where the server says nothing', () => {
    const summary = readDaySummary({ date: ' 2026-12-15 ', grossSales: '120.5', netSales: 110, taxCollected: null, tips: '', refunds: 'n/a', orderCount: 4, averageTicket: 30.125, cashDrops: 20 }, drawer, undefined, NOW);
    expect(summary).toEqual({
      date: '2026-12-15', grossSales: 120.5, netSales: 110, taxCollected: 0, tips: 0, refunds: 0, voids: 0,
      orderCount: 4, averageTicket: 30.125, cashDrops: 20, openingFloat: 100, closingCash: 77.25,
    });
  });

  it('reads the data member, and dates from the request, else today in UTC', () => {
    expect(readDaySummary({ data: { grossSales: 5, openingFloat: 0, closingCash: '12' } }, drawer, undefined, NOW)).toMatchObject({
      date: '2026-12-16', grossSales: 5, openingFloat: 0, closingCash: 12,
    });
    expect(readDaySummary({ date: '  ' }, drawer, '2026-01-02', NOW).date).toBe('2026-01-02');
    expect(readDaySummary('not a record', drawer, undefined, NOW)).toMatchObject({ grossSales: 0, openingFloat: 100 });
  });

  it('sums the local drawer when the server cannot be asked', () => {
    expect(localDaySummary(drawer, undefined, NOW)).toEqual({
      date: '2026-12-16', grossSales: 30.35, netSales: 27.35, taxCollected: 0, tips: 0, refunds: 3, voids: 0,
      orderCount: 3, averageTicket: 10.12, cashDrops: 50.1, openingFloat: 100, closingCash: 77.25,
    });
    expect(localDaySummary({ openingFloat: 0, movements: [], expectedCash: 0 }, '2026-03-04', NOW)).toMatchObject({ date: '2026-03-04', averageTicket: 0, orderCount: 0 });
  });
});
