// @vitest-environment node
import { describe, expect, it } from 'vitest';
import type { Employee } from '@/stores/employeeSession';
import { operatorEnded } from '../operatorEnded';

const employee = (id: string): Employee => ({
  id, posUserId: id, locationId: 1, name: `E${id}`, role: 'cashier',
  capabilities: { canVoid: false, canRefund: false, canOpenDrawer: false, canApplyDiscount: false, maxDiscountPct: 0 },
});
const on = (id: string) => ({ employee: employee(id), isActive: true });
const off = { employee: null, isActive: false };

describe('operatorEnded', () => {
  it.each([
    ['ending the session', on('201'), off, true],
    ['another operator taking over', on('201'), on('202'), true],
    ['the same operator, another change', on('201'), on('201'), false],
    ['signing in', off, on('202'), false],
    ['nobody signed in', off, off, false],
  ])('%s: %s', (_what, previous, next, ended) => {
    expect(operatorEnded(previous, next)).toBe(ended);
  });
});
