import { isRecord } from '@/lib/records';

export type TableStatus = 'available' | 'seated' | 'ordered' | 'paying' | 'dirty';

export interface DiningTable {
  id: number;
  number: string;
  seats: number;
  status: TableStatus;
  guests?: number;
  total?: number;
  server?: string;
}

const STATUS_WORDS: Readonly<Record<string, TableStatus>> = {
  occupied: 'seated',
  reserved: 'ordered',
  cleaning: 'dirty',
  available: 'available',
  seated: 'seated',
  ordered: 'ordered',
  paying: 'paying',
  dirty: 'dirty',
};

type Raw = Record<string, unknown>;
const present = (value: unknown) => value !== null && value !== undefined;

/** A number from a number or a non-blank text; undefined otherwise (empty texts are not 0). */
function numeric(value: unknown): number | undefined {
  if (typeof value === 'number') return Number.isNaN(value) ? undefined : value;
  if (typeof value === 'string' && value.trim() !== '') {
    const parsed = Number(value);
    return Number.isNaN(parsed) ? undefined : parsed;
  }
  return undefined;
}

function tableList(reply: unknown): unknown[] {
  if (Array.isArray(reply)) return reply;
  if (!isRecord(reply)) return [];
  const data = reply.data;
  const candidates = [reply.tables, isRecord(data) ? data.tables : undefined, isRecord(data) ? data.data : undefined, data];
  return (candidates.find(Array.isArray) as unknown[] | undefined) ?? [];
}

function readTable(raw: Raw): DiningTable | null {
  const idValue = numeric(raw.id);
  const id = idValue === undefined ? NaN : Math.floor(idValue);
  if (!(id > 0) || !Number.isFinite(id)) return null;
  const label = [raw.number, raw.label, raw.name].find(present);
  const number = label === undefined ? '' : String(label).trim();
  const seatsValue = numeric(raw.seats);
  const seats = seatsValue !== undefined && Number.isFinite(seatsValue) && Math.floor(seatsValue) > 0 ? Math.floor(seatsValue) : 4;
  const guests = numeric(raw.guests);
  const total = numeric(raw.total);
  const server = typeof raw.server === 'string' || typeof raw.server === 'number' ? String(raw.server).trim() : '';
  return {
    id,
    number: number === '' ? String(id) : number,
    seats,
    status: (typeof raw.status === 'string' && Object.hasOwn(STATUS_WORDS, raw.status) ? STATUS_WORDS[raw.status] : 'available') as TableStatus,
    ...(guests !== undefined && guests >= 0 && Number.isFinite(guests) ? { guests: Math.floor(guests) } : {}),
    ...(total !== undefined && Number.isFinite(total) ? { total: Math.max(0, total) } : {}),
    ...(server !== '' ? { server } : {}),
  };
}

/** The tables of a `getTables` reply; elements that are not tables with a positive id are dropped. */
export function parseTables(reply: unknown): DiningTable[] {
  return tableList(reply).flatMap((raw) => {
    const table = isRecord(raw) ? readTable(raw) : null;
    return table ? [table] : [];
  });
}
