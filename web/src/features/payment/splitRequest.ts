import { positiveIntegerId } from '@/lib/ids';
import type { CartLine } from '@/stores/cart/cartStore';
import { isRecord } from '@/lib/records';

export const NEED_TWO_SPLITS = 'Assign items to at least two splits before confirming.';
export const SYNC_FIRST = 'Sync this order before splitting by item.';

export class SplitError extends Error {}

/** The order the split is asked for: the cart's server order, else the route's id; null for neither. */
export function splitOrderId(cartServerOrderId: unknown, routeOrderId: unknown): number | null {
  return positiveIntegerId(cartServerOrderId) ?? positiveIntegerId(routeOrderId);
}

/** The seat a line sits in: its chosen seat, the first when none was chosen or the count fell below it. */
export function seatOf(seats: Readonly<Record<string, number>>, lineId: string, count: number): number {
  const seat = seats[lineId];
  return seat !== undefined && seat >= 1 && seat <= count ? seat : 1;
}

/**
 * The server's line id for each cart line. Cart line ids are composite keys, so each cart line is
 * matched, in cart order, to the first unclaimed line of the server's order with the same menu
 * item (then the same name).
 */
export function matchServerLines(lines: readonly CartLine[], orderReply: unknown): Map<string, number> {
  const raw = isRecord(orderReply) && isRecord(orderReply.order) ? orderReply.order : orderReply;
  const items = isRecord(raw) && Array.isArray(raw.items) ? raw.items.filter(isRecord) : [];
  const claimed = new Set<number>();
  const matched = new Map<string, number>();
  const claim = (line: CartLine, same: (item: Record<string, unknown>) => boolean) => {
    for (const item of items) {
      const id = positiveIntegerId(item.id);
      if (id === null || claimed.has(id) || !same(item)) continue;
      claimed.add(id);
      matched.set(line.lineId, id);
      return true;
    }
    return false;
  };
  for (const line of lines) {
    if (!claim(line, (item) => positiveIntegerId(item.menuItemId ?? item.menu_item_id) === line.productId)) {
      claim(line, (item) => typeof item.name === 'string' && item.name.trim() === line.name.trim());
    }
  }
  return matched;
}

/** The `splits` lists: per seat in order, the server ids of its lines in cart order, empty seats left out. */
export function splitGroups(
  lines: readonly CartLine[],
  seats: Readonly<Record<string, number>>,
  count: number,
  serverIds: ReadonlyMap<string, number>,
): number[][] {
  if (count < 2) throw new SplitError(NEED_TWO_SPLITS);
  const groups: number[][] = [];
  for (let seat = 1; seat <= count; seat += 1) {
    const ids = lines
      .filter((line) => seatOf(seats, line.lineId, count) === seat)
      .map((line) => serverIds.get(line.lineId) ?? positiveIntegerId(line.lineId));
    if (ids.some((id) => id === null || id === undefined)) throw new SplitError(SYNC_FIRST);
    groups.push(ids as number[]);
  }
  const filled = groups.filter((ids) => ids.length > 0);
  if (filled.length < 2) throw new SplitError(NEED_TWO_SPLITS);
  return filled;
}

export const ticketsText = (count: number) => `Split into ${count} ticket${count === 1 ? '' : 's'}`;

/** `count` equal shares of the amount, to the cent, the last share taking what the cents leave. */
export function evenShares(amount: number, count: number): number[] {
  const cents = Math.round(amount * 100);
  const share = Math.floor(cents / count);
  return Array.from({ length: count }, (_, index) => (index === count - 1 ? cents - share * (count - 1) : share) / 100);
}
