import { z } from '@/components/zod';
import { idText, listOf } from '@/components/catalogue/readers';

export type KdsStatus = 'new' | 'cooking' | 'ready' | 'served';

export interface KdsLine {
  name: string;
  qty: number;
  notes?: string | null;
}

/** A kitchen ticket as the display reads it. */
export interface KdsOrder {
  id: string;
  number: string;
  station: string;
  items: KdsLine[];
  status: KdsStatus;
  createdAt: string;
}

export const KDS_STATUSES: readonly KdsStatus[] = ['new', 'cooking', 'ready', 'served'];

/** What each status looks like and where a bump takes it. */
export const STATUS_VIEW: Readonly<Record<KdsStatus, { next: KdsStatus; button: string | null; tone: string; timed: boolean }>> = {
  new: { next: 'cooking', button: 'Start Cooking', tone: 'blue', timed: true },
  cooking: { next: 'ready', button: 'Mark Ready', tone: 'amber', timed: true },
  ready: { next: 'served', button: 'Mark Served', tone: 'green', timed: false },
  served: { next: 'served', button: null, tone: 'neutral', timed: false },
};

export const nextStatus = (status: KdsStatus): KdsStatus => STATUS_VIEW[status].next;
export const isActive = (order: KdsOrder): boolean => order.status === 'new' || order.status === 'cooking';

const lineSchema = z.object({
  name: z.string().optional(),
  qty: z.number().optional(),
  notes: z.string().nullish(),
});

const orderSchema = z.object({
  id: idText,
  number: idText.optional(),
  station: z.string().optional(),
  items: z.array(lineSchema).optional(),
  status: z.unknown().optional(),
  createdAt: z.string().optional(),
});

const statusOf = (value: unknown): KdsStatus => (KDS_STATUSES as readonly unknown[]).includes(value) ? (value as KdsStatus) : 'new';

/**
 * The tickets of a `getKDSOrders` reply. One ticket of the wrong shape refuses the whole reply
 * (thrown); a ticket without a creation time is stamped with `now`.
 */
export function parseKdsOrders(reply: unknown, now: Date = new Date()): KdsOrder[] {
  const stamp = now.toISOString();
  return z.array(orderSchema).parse(listOf(reply, 'orders', 'data')).map((raw) => ({
    id: raw.id,
    number: raw.number ?? raw.id,
    station: raw.station ?? 'Kitchen',
    items: (raw.items ?? []).map((line) => ({ name: line.name ?? 'Item', qty: line.qty ?? 1, ...(line.notes !== undefined ? { notes: line.notes } : {}) })),
    status: statusOf(raw.status),
    createdAt: raw.createdAt ?? stamp,
  }));
}

/** Station choices of the filter: every distinct named station but the default one, by character codes. */
export function stationOptions(orders: readonly KdsOrder[], current: string): { label: string; value: string }[] {
  const names = [...new Set(orders.map((order) => order.station).filter((station) => station !== '' && station !== 'Kitchen'))];
  names.sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
  const options = [{ label: 'All stations', value: 'all' }, ...names.map((name) => ({ label: name, value: name.toLowerCase() }))];
  // The chosen station stays selectable even when none of its tickets is loaded, so the select
  // never shows "All stations" while a station filter is in force.
  if (!options.some((option) => option.value === current)) options.push({ label: current, value: current });
  return options;
}
