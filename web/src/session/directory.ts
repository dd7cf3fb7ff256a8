import { readPositiveInt } from '@/lib/ids';
import { isRecord } from '@/lib/records';

export interface RosterEntry {
  userId: number;
  name: string;
  hasPin: boolean;
  isManager: boolean;
  posRole: string;
}

export interface LocationEntry {
  locationId: number;
  name: string;
  address: string;
  phone: string;
}

export interface TerminalEntry {
  id: number;
  name: string;
  type: string;
  isActive: boolean;
  branchId: number | null;
}

/** A list reply, or the list under one of the given members of a record reply. */
function listOf(reply: unknown, member: string): unknown[] {
  if (Array.isArray(reply)) return reply;
  if (isRecord(reply) && Array.isArray(reply[member])) return reply[member] as unknown[];
  return [];
}

const textOr = (value: unknown, fallback = '') => (typeof value === 'string' ? value : fallback);
const records = (list: unknown[]) => list.filter(isRecord);

export function buildRoster(reply: unknown): RosterEntry[] {
  return records(listOf(reply, 'roster')).flatMap((entry) => {
    const userId = readPositiveInt(entry.userId);
    const name = typeof entry.name === 'string' ? entry.name.trim() : '';
    if (userId === null || name === '') return [];
    const manager = entry.isManager ?? entry.canManagePosUsers;
    return [{ userId, name, hasPin: entry.hasPin === true, isManager: manager === true, posRole: textOr(entry.posRole) }];
  });
}

export function buildLocations(reply: unknown): LocationEntry[] {
  return records(listOf(reply, 'locations')).flatMap((entry) => {
    const locationId = readPositiveInt(entry.id) ?? readPositiveInt(entry.locationId);
    if (locationId === null) return [];
    return [{ locationId, name: textOr(entry.name), address: textOr(entry.address), phone: textOr(entry.phone) }];
  });
}

/** Both lists merged, the first entry of each location id kept. */
export function mergeLocations(...lists: LocationEntry[][]): LocationEntry[] {
  const seen = new Set<number>();
  return lists.flat().filter((entry) => (seen.has(entry.locationId) ? false : (seen.add(entry.locationId), true)));
}

export function buildTerminals(reply: unknown): TerminalEntry[] {
  return records(listOf(reply, 'terminals')).flatMap((entry) => {
    const id = readPositiveInt(entry.id);
    if (id === null) return [];
    return [{
      id,
      name: textOr(entry.name),
      type: textOr(entry.type, 'pos') || 'pos',
      isActive: entry.isActive !== false,
      branchId: readPositiveInt(entry.branchId),
    }];
  });
}

const firstId = (...values: unknown[]) => values.map(readPositiveInt).find((id) => id !== null) ?? null;
const inner = (reply: Record<string, unknown>, member: string) => (isRecord(reply[member]) ? (reply[member] as Record<string, unknown>) : {});

/** The new location's id from a create reply. */
export function createdLocationId(reply: unknown): number | null {
  if (!isRecord(reply)) return null;
  const data = inner(reply, 'data');
  return firstId(reply.locationId, reply.id, data.locationId, data.id);
}

/** The new terminal's id from a registration reply. */
export function createdTerminalId(reply: unknown): number | null {
  if (!isRecord(reply)) return null;
  const data = inner(reply, 'data');
  return firstId(reply.id, reply.terminalId, inner(reply, 'terminal').id, data.id, data.terminalId);
}

/** An optimistic local answer: the write was queued, not made. */
export function isQueuedAnswer(reply: unknown): boolean {
  return isRecord(reply) && reply.pendingSync === true;
}
