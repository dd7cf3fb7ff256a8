import { isApiError } from '@/api/errors';
import { createPersistedStore } from './persist';
import { isRecord } from '@/lib/records';
import { readPositiveInt } from '@/lib/ids';
import { serverCalls } from './serverCalls';

export interface Capabilities {
  canVoid: boolean;
  canRefund: boolean;
  canOpenDrawer: boolean;
  canApplyDiscount: boolean;
  maxDiscountPct: number;
}

export interface Employee {
  id: string;
  posUserId: string;
  locationId: number;
  name: string;
  role: string;
  capabilities: Capabilities;
}

export const PIN_REQUIRED = 'Enter your employee PIN';
export const INVALID_EMPLOYEE = 'Employee login returned invalid employee data';
export const INCORRECT_PIN = 'Incorrect PIN';
/** Shown instead of "Incorrect PIN" when the PIN never reached the server. */
export const PIN_UNREACHABLE = 'Unable to reach the server. Check your connection and try again.';

function finiteNumber(value: unknown): number {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : Number.NaN;
  return Number.isFinite(n) ? n : 0;
}

export function buildCapabilities(reply: Record<string, unknown>): Capabilities {
  return {
    canVoid: reply.canVoid === true,
    canRefund: reply.canRefund === true,
    canOpenDrawer: reply.canOpenDrawer === true,
    canApplyDiscount: reply.canApplyDiscount === true,
    maxDiscountPct: finiteNumber(reply.maxDiscountPct),
  };
}

/** The signed-in operator from a verify-pin reply, or null without a usable id or name. */
export function buildEmployee(reply: unknown): Employee | null {
  if (!isRecord(reply)) return null;
  const id = readPositiveInt(reply.userId);
  const rawName = typeof reply.displayName === 'string' && reply.displayName.trim() !== '' ? reply.displayName : reply.name;
  const name = typeof rawName === 'string' ? rawName.trim() : '';
  if (id === null || name === '') return null;
  const locationId = typeof reply.locationId === 'number' && Number.isFinite(reply.locationId) ? reply.locationId : 0;
  const role = typeof reply.role === 'string' && reply.role.trim() !== '' ? reply.role.trim() : 'cashier';
  return {
    id: String(id),
    posUserId: String(readPositiveInt(reply.posUserId) ?? 0),
    locationId,
    name,
    role,
    capabilities: buildCapabilities(reply),
  };
}

/** A failure where the PIN never got an answer: no reply at all, or the terminal is offline. */
function unreachable(failure: unknown): boolean {
  return isApiError(failure) && (failure.status === 0 || failure.code === 'NETWORK_ERROR' || failure.code === 'TIMEOUT');
}

interface EmployeeSessionState {
  employee: Employee | null;
  isActive: boolean;
  loading: boolean;
  error: string | null;
  authenticatePin: (locationId: number, userId: number, pin: string) => Promise<Employee>;
  endSession: () => void;
  clearError: () => void;
}

export const useEmployeeSessionStore = createPersistedStore<EmployeeSessionState, Pick<EmployeeSessionState, 'employee' | 'isActive'>>(
  (set) => ({
    employee: null,
    isActive: false,
    loading: false,
    error: null,
    authenticatePin: async (locationId, userId, pin) => {
      const trimmed = pin.trim();
      if (trimmed === '') {
        set({ error: PIN_REQUIRED });
        throw new Error(PIN_REQUIRED);
      }
      set({ loading: true, error: null });
      let employee: Employee | null;
      try {
        employee = buildEmployee(await serverCalls.verifyPIN(locationId, userId, trimmed));
      } catch (failure) {
        set({ loading: false, employee: null, isActive: false, error: unreachable(failure) ? PIN_UNREACHABLE : INCORRECT_PIN });
        throw failure;
      }
      if (!employee) {
        set({ loading: false, employee: null, isActive: false, error: INVALID_EMPLOYEE });
        throw new Error(INVALID_EMPLOYEE);
      }
      set({ employee, isActive: true, loading: false, error: null });
      return employee;
    },
    endSession: () => set({ employee: null, isActive: false, error: null }),
    clearError: () => set({ error: null }),
  }),
  { name: 'employee-session', partialize: ({ employee, isActive }) => ({ employee, isActive }) },
);
