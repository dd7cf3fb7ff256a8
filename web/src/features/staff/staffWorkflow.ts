// The location's operators as the staff screen reads them, and the update the editor sends.
import { isRecord } from '@/lib/records';

export const STAFF_ROLES = ['manager', 'cashier', 'server', 'bartender', 'kitchen'] as const;
export type StaffRole = (typeof STAFF_ROLES)[number];

export interface StaffMember {
  id: number;
  name: string;
  role: StaffRole;
  isActive: boolean;
  maxDiscountPct: number;
  canVoid: boolean;
  canRefund: boolean;
  canOpenDrawer: boolean;
  canApplyDiscount: boolean;
}

export type StaffEdit = Omit<StaffMember, 'id' | 'name'> & { newPin: string };

export const RIGHTS = [
  { key: 'canVoid', label: 'Void orders' },
  { key: 'canRefund', label: 'Issue refunds' },
  { key: 'canApplyDiscount', label: 'Apply discounts' },
  { key: 'canOpenDrawer', label: 'Open drawer' },
] as const;

export const SHORT_PIN = 'Enter all four digits of the new PIN, or leave it blank.';

function readMember(entry: unknown): StaffMember | null {
  if (!isRecord(entry)) return null;
  const { id, name, role, maxDiscountPct } = entry;
  if (typeof id !== 'number' || !Number.isFinite(id) || id < 1) return null;
  const cleanName = typeof name === 'string' ? name.trim() : '';
  if (cleanName === '') return null;
  return {
    id: Math.trunc(id),
    name: cleanName,
    role: (STAFF_ROLES as readonly unknown[]).includes(role) ? (role as StaffRole) : 'cashier',
    isActive: entry.isActive !== false,
    maxDiscountPct: typeof maxDiscountPct === 'number' && Number.isFinite(maxDiscountPct) ? maxDiscountPct : 0,
    canVoid: entry.canVoid === true,
    canRefund: entry.canRefund === true,
    canOpenDrawer: entry.canOpenDrawer === true,
    canApplyDiscount: entry.canApplyDiscount === true,
  };
}

/** The reply itself when it is a list, else its `users` list; unusable entries are left out. */
export function normalizeStaffList(reply: unknown): StaffMember[] {
  const entries = Array.isArray(reply) ? reply : isRecord(reply) && Array.isArray(reply.users) ? reply.users : [];
  return entries.map(readMember).filter((member): member is StaffMember => member !== null);
}

export function editOf(member: StaffMember): StaffEdit {
  const { role, isActive, maxDiscountPct, canVoid, canRefund, canOpenDrawer, canApplyDiscount } = member;
  return { role, isActive, maxDiscountPct, canVoid, canRefund, canOpenDrawer, canApplyDiscount, newPin: '' };
}

/** What the PIN field keeps of a keystroke: digits only, at most four. */
export function pinInput(text: string): string {
  return text.replace(/\D/g, '').slice(0, 4);
}

/** A number field's value; text that is not a number is 0. */
export function limitInput(text: string): number {
  const n = Number(text);
  return text.trim() !== '' && Number.isFinite(n) ? n : 0;
}

/**
 * The update body. A new PIN goes along only when one was typed; it must then be four digits,
 * since the PIN sign-in takes exactly four.
 */
export function staffUpdateBody(member: StaffMember, edit: StaffEdit): Record<string, unknown> {
  const pin = edit.newPin.trim();
  if (pin !== '' && !/^\d{4}$/.test(pin)) throw new Error(SHORT_PIN);
  const body: Record<string, unknown> = {
    id: member.id,
    name: member.name,
    role: edit.role,
    is_active: edit.isActive,
    max_discount_pct: edit.maxDiscountPct,
    can_void: edit.canVoid,
    can_refund: edit.canRefund,
    can_open_drawer: edit.canOpenDrawer,
    can_apply_discount: edit.canApplyDiscount,
  };
  if (pin !== '') body.pin = pin;
  return body;
}
