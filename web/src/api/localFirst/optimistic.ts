import { identityOf, newLocalId } from './identity';
import { isRecord } from '@/lib/records';
import type { JsonRecord, WriteMethod } from './types';

function present(...values: unknown[]): unknown {
  return values.find((value) => value !== undefined && value !== null);
}

function trimmedText(value: unknown): string {
  return typeof value === 'string' || typeof value === 'number' ? String(value).trim() : '';
}

function localItem(item: unknown, orderId: number, position: number): JsonRecord {
  const source = isRecord(item) ? item : {};
  const rawPrice = Number(present(source.unit_price, source.unitPrice, source.price));
  const price = Number.isFinite(rawPrice) && rawPrice >= 0 ? rawPrice : 0;
  const rawQuantity = Number(source.quantity);
  const quantity = Number.isFinite(rawQuantity) && rawQuantity > 0 ? rawQuantity : 1;
  return {
    id: `${orderId}-${position}`,
    name: trimmedText(source.name) || 'Item',
    price,
    unitPrice: price,
    quantity,
    notes: trimmedText(source.notes),
  };
}

/** The order a POST of /pos/orders would create, built from its body. */
export function buildLocalOrder(body: unknown, localId: number, now: number): JsonRecord {
  const source = isRecord(body) ? body : {};
  const items = Array.isArray(source.items) ? source.items.map((item, index) => localItem(item, localId, index + 1)) : [];
  const subtotal = items.reduce((sum, item) => sum + (item.price as number) * (item.quantity as number), 0);
  const tableId = present(source.table_id, source.tableId);
  const createdAt = new Date(now).toISOString();
  return {
    ...source,
    id: localId,
    orderId: localId,
    order_id: localId,
    number: `LOCAL-${String(localId).slice(-6)}`,
    tableId,
    table_id: tableId,
    status: 'pending',
    items,
    subtotal,
    tax: 0,
    tip: 0,
    discount: 0,
    total: subtotal,
    createdAt,
    created_at: createdAt,
    offline: true,
    pendingSync: true,
  };
}

/** The table a POST of /pos/tables would create, built from its body. */
export function buildLocalTable(body: unknown, localId: number): JsonRecord {
  const source = isRecord(body) ? body : {};
  const label = [source.label, source.name, source.number].map(trimmedText).find((text) => text !== '') ?? String(localId);
  const rawSeats = Number(present(source.seats, source.capacity));
  return {
    ...source,
    id: localId,
    label,
    name: label,
    number: label,
    seats: Number.isFinite(rawSeats) && rawSeats > 0 ? rawSeats : 4,
    status: trimmedText(source.status) || 'available',
    offline: true,
    pendingSync: true,
  };
}

/** The answer a queued write gives its caller at once. */
export function optimisticAnswer(method: WriteMethod, url: string, body: unknown, now = Date.now(), localId = newLocalId(now)): JsonRecord {
  if (method === 'post' && url === '/pos/orders') return buildLocalOrder(body, localId, now);
  if (method === 'post' && url === '/pos/tables') return buildLocalTable(body, localId);
  return { ...(isRecord(body) ? body : {}), id: localId, offline: true, pendingSync: true };
}

/**
 * The reply merged over a record: identity from the reply, else the record; the offline marks are
 * kept only when asked.
 */
export function mergeReply(record: JsonRecord, reply: unknown, keep: boolean): JsonRecord {
  const merged: JsonRecord = { ...record, ...(isRecord(reply) ? reply : {}) };
  const identity = identityOf(reply) ?? identityOf(record);
  if (identity !== undefined) {
    merged.id = identity;
    if ('orderId' in merged) merged.orderId = identity;
    if ('order_id' in merged) merged.order_id = identity;
  }
  if (keep) {
    merged.offline = true;
    merged.pendingSync = true;
  } else {
    delete merged.offline;
    delete merged.pendingSync;
  }
  return merged;
}
