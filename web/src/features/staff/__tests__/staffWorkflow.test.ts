// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { editOf, limitInput, normalizeStaffList, pinInput, SHORT_PIN, staffUpdateBody, type StaffMember } from '../staffWorkflow';

const member: StaffMember = {
  id: 202, name: 'Sam Rivera', role: 'cashier', isActive: true, maxDiscountPct: 10,
  canVoid: false, canRefund: false, canOpenDrawer: true, canApplyDiscount: true,
};

describe('normalizeStaffList', () => {
  it('reads a list or its users, with the defaults of each field', () => {
    const users = [
      { id: 202.9, name: ' Sam ', role: 'owner', canVoid: 'yes', canRefund: true, maxDiscountPct: '15' },
      { id: 203, name: 'Jo', role: 'bartender', isActive: false, maxDiscountPct: 25, canOpenDrawer: true },
      { id: 204, name: '  ' }, { id: 0, name: 'Zero' }, { id: '205', name: 'Text id' }, { name: 'No id' }, 'x',
    ];
    const expected = [
      { id: 202, name: 'Sam', role: 'cashier', isActive: true, maxDiscountPct: 0, canVoid: false, canRefund: true, canOpenDrawer: false, canApplyDiscount: false },
      { id: 203, name: 'Jo', role: 'bartender', isActive: false, maxDiscountPct: 25, canVoid: false, canRefund: false, canOpenDrawer: true, canApplyDiscount: false },
    ];
    expect(normalizeStaffList(users)).toEqual(expected);
    expect(normalizeStaffList({ users })).toEqual(expected);
    expect(normalizeStaffList({ data: users })).toEqual([]);
  });
});

describe('the editor fields', () => {
  it.each([['abcd', ''], ['123456', '1234'], ['1a2b', '12'], ['98 7', '987']])('keeps %j of the PIN as %j', (typed, kept) => {
    expect(pinInput(typed)).toBe(kept);
  });

  it.each([['25', 25], ['abc', 0], ['', 0], ['12.5', 12.5]])('reads the limit %j as %d', (typed, value) => {
    expect(limitInput(typed)).toBe(value);
  });
});

describe('staffUpdateBody', () => {
  it('sends the unchanged name and the edited role, limit and rights, without a PIN when none was typed', () => {
    expect(staffUpdateBody(member, { ...editOf(member), role: 'server', canVoid: true, maxDiscountPct: 15 })).toEqual({
      id: 202, name: 'Sam Rivera', role: 'server', is_active: true, max_discount_pct: 15,
      can_void: true, can_refund: false, can_open_drawer: true, can_apply_discount: true,
    });
  });

  it('sends a new PIN of four digits and refuses a shorter one', () => {
    expect(staffUpdateBody(member, { ...editOf(member), newPin: '4821' }).pin).toBe('4821');
    expect(() => staffUpdateBody(member, { ...editOf(member), newPin: '482' })).toThrow(SHORT_PIN);
  });
});
