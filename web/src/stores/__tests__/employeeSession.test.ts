import { beforeEach, describe, expect, it, vi } from 'vitest';
import { serverCalls } from '@/stores/serverCalls';
import {
  INCORRECT_PIN, INVALID_EMPLOYEE, PIN_REQUIRED, PIN_UNREACHABLE, buildEmployee, useEmployeeSessionStore,
} from '@/stores/employeeSession';

vi.mock('@/stores/serverCalls', () => ({ serverCalls: { verifyPIN: vi.fn() } }));
const verify = vi.mocked(serverCalls.verifyPIN);
const session = () => useEmployeeSessionStore.getState();
const apiError = (status: number, code: string, message: string) => ({ status, code, message, cause: null });

beforeEach(() => {
  localStorage.clear();
  session().endSession();
  verify.mockReset();
});

describe('buildEmployee', () => {
  it('reads a full reply', () => {
    expect(buildEmployee({
      userId: '12.7', posUserId: 40, locationId: 3, displayName: ' Dana ', name: 'ignored', role: ' manager ',
      canVoid: true, canRefund: true, canOpenDrawer: true, canApplyDiscount: true, maxDiscountPct: 50,
    })).toEqual({
      id: '12', posUserId: '40', locationId: 3, name: 'Dana', role: 'manager',
      capabilities: { canVoid: true, canRefund: true, canOpenDrawer: true, canApplyDiscount: true, maxDiscountPct: 50 },
    });
  });

  it('applies the defaults of a sparse reply', () => {
    expect(buildEmployee({ userId: 5, name: 'Cam', role: '   ', maxDiscountPct: '15', canVoid: 'true', locationId: '3', posUserId: -1 })).toEqual({
      id: '5', posUserId: '0', locationId: 0, name: 'Cam', role: 'cashier',
      capabilities: { canVoid: false, canRefund: false, canOpenDrawer: false, canApplyDiscount: false, maxDiscountPct: 15 },
    });
  });

  it.each([[null], [[]], [{ userId: 0, name: 'A' }], [{ userId: 2, name: ' ' }], [{ userId: 'abc', name: 'A' }]])(
    'refuses %j', (reply) => expect(buildEmployee(reply)).toBeNull(),
  );

  it.each([['abc', 0], [null, 0], ['', 0], [Number.POSITIVE_INFINITY, 0], [12.5, 12.5]])('maxDiscountPct %j reads %s', (value, expected) => {
    expect(buildEmployee({ userId: 1, name: 'A', maxDiscountPct: value })?.capabilities.maxDiscountPct).toBe(expected);
  });
});

describe('authenticatePin', () => {
  it('signs the employee in', async () => {
    verify.mockResolvedValue({ userId: 7, name: 'Ann', canRefund: true });
    await session().authenticatePin(3, 7, ' 1234 ');
    expect(verify).toHaveBeenCalledWith(3, 7, '1234');
    expect(session()).toMatchObject({ isActive: true, loading: false, error: null, employee: { id: '7', role: 'cashier' } });
    expect(JSON.parse(localStorage.getItem('employee-session') ?? '{}').state).toEqual({ employee: session().employee, isActive: true });
  });

  it('asks for a PIN when it is empty', async () => {
    await expect(session().authenticatePin(3, 7, '  ')).rejects.toThrow(PIN_REQUIRED);
    expect(session().error).toBe(PIN_REQUIRED);
    expect(verify).not.toHaveBeenCalled();
  });

  it.each([
    ['a refused PIN', apiError(403, 'FORBIDDEN', 'Invalid PIN'), INCORRECT_PIN],
    ['a server fault', apiError(500, 'SERVER_ERROR', 'x'), INCORRECT_PIN],
    ['a lost connection', apiError(0, 'NETWORK_ERROR', 'Unable to reach the server. Check your connection.'), PIN_UNREACHABLE],
    ['an offline terminal', apiError(0, 'NETWORK_ERROR', 'This action needs a connection.'), PIN_UNREACHABLE],
    ['a time-out', apiError(0, 'TIMEOUT', 'Request timed out. Please try again.'), PIN_UNREACHABLE],
  ])('shows %s as its own text', async (_label, failure, text) => {
    verify.mockResolvedValueOnce({ userId: 7, name: 'Ann' });
    await session().authenticatePin(3, 7, '1234');
    verify.mockRejectedValueOnce(failure);
    await expect(session().authenticatePin(3, 7, '9999')).rejects.toBe(failure);
    expect(session()).toMatchObject({ employee: null, isActive: false, loading: false, error: text });
  });

  it('refuses a reply without usable employee data', async () => {
    verify.mockResolvedValue({ ok: true });
    await expect(session().authenticatePin(3, 7, '1234')).rejects.toThrow(INVALID_EMPLOYEE);
    expect(session().error).toBe(INVALID_EMPLOYEE);
  });

  it('endSession leaves nothing signed in', async () => {
    verify.mockResolvedValue({ userId: 7, name: 'Ann' });
    await session().authenticatePin(3, 7, '1234');
    session().endSession();
    expect(session()).toMatchObject({ employee: null, isActive: false, error: null });
  });
});
