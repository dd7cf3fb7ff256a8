import type { CashMovement } from '@/stores/cashDrawer';
import { roundMoney } from '@/stores/money';
import { isRecord } from '@/lib/records';

export interface DaySummary {
  date: string;
  grossSales: number;
  netSales: number;
  taxCollected: number;
  tips: number;
  refunds: number;
  voids: number;
  orderCount: number;
  averageTicket: number;
  cashDrops: number;
  openingFloat: number;
  closingCash: number;
}

/** What the local drawer knows: its float, its movements and its expected cash. */
export interface DrawerFigures {
  openingFloat: number;
  movements: CashMovement[];
  expectedCash: number;
}

const AMOUNTS = ['grossSales', 'netSales', 'taxCollected', 'tips', 'refunds', 'voids', 'orderCount', 'averageTicket', 'cashDrops'] as const;

export const todayUtc = (now: Date = new Date()) => now.toISOString().slice(0, 10);

function numberOf(value: unknown): number | null {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : Number.NaN;
  return Number.isFinite(n) ? n : null;
}

/** A day-summary reply (its `data` object when it has one), with the drawer's figures where it says nothing. */
export function readDaySummary(reply: unknown, drawer: DrawerFigures, requested?: string, now?: Date): DaySummary {
  const source = isRecord(reply) ? (isRecord(reply.data) ? reply.data : reply) : {};
  const date = typeof source.date === 'string' && source.date.trim() !== '' ? source.date.trim() : requested || todayUtc(now);
  const summary = { date } as DaySummary;
  for (const field of AMOUNTS) summary[field] = numberOf(source[field]) ?? 0;
  summary.openingFloat = numberOf(source.openingFloat) ?? drawer.openingFloat;
  summary.closingCash = numberOf(source.closingCash) ?? drawer.expectedCash;
  return summary;
}

/** The day as the local drawer saw it, for when the server cannot be asked. */
export function localDaySummary(drawer: DrawerFigures, requested?: string, now?: Date): DaySummary {
  const sum = (type: CashMovement['type']) => roundMoney(drawer.movements.filter((m) => m.type === type).reduce((total, m) => total + m.amount, 0));
  const grossSales = sum('sale');
  const refunds = sum('refund');
  const orderCount = drawer.movements.filter((m) => m.type === 'sale').length;
  return {
    date: requested || todayUtc(now),
    grossSales,
    netSales: roundMoney(grossSales - refunds),
    taxCollected: 0,
    tips: 0,
    refunds,
    voids: 0,
    orderCount,
    averageTicket: orderCount > 0 ? roundMoney(grossSales / orderCount) : 0,
    cashDrops: sum('drop'),
    openingFloat: drawer.openingFloat,
    closingCash: drawer.expectedCash,
  };
}
