import { fireEvent, render, renderHook, screen } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router';
import { beforeEach, describe, expect, it } from 'vitest';
import { useEmployeeSessionStore, type Employee } from '@/stores/employeeSession';
import { ManagerRequired } from '../ManagerRequired';
import { useCapabilities } from '../capabilities';

const employee = (extra: Partial<Employee> = {}): Employee => ({
  id: '202', posUserId: '1202', locationId: 1, name: 'Sam Rivera', role: 'cashier',
  capabilities: { canVoid: false, canRefund: true, canOpenDrawer: true, canApplyDiscount: true, maxDiscountPct: 10 },
  ...extra,
});

beforeEach(() => {
  localStorage.clear();
  useEmployeeSessionStore.setState({ employee: null, isActive: false });
});

describe('useCapabilities', () => {
  it.each([
    ['no operator', null, false, { canVoid: false, canRefund: false, canOpenDrawer: false, canApplyDiscount: false, maxDiscountPct: 0, role: '', canManage: false }],
    ['a signed-in cashier', employee(), true, { canVoid: false, canRefund: true, canOpenDrawer: true, canApplyDiscount: true, maxDiscountPct: 10, role: 'cashier', canManage: false }],
    ['a signed-in manager', employee({ role: ' manager ' }), true, { canVoid: false, canRefund: true, canOpenDrawer: true, canApplyDiscount: true, maxDiscountPct: 10, role: 'manager', canManage: true }],
    ['an ended session', employee(), false, { canVoid: false, canRefund: false, canOpenDrawer: false, canApplyDiscount: false, maxDiscountPct: 0, role: '', canManage: false }],
    ['a negative limit and no role', employee({ role: ' ', capabilities: { ...employee().capabilities, maxDiscountPct: -5 } }), true,
      { canVoid: false, canRefund: true, canOpenDrawer: true, canApplyDiscount: true, maxDiscountPct: 0, role: '', canManage: false }],
  ])('gives %s its rights', (_who, who, isActive, expected) => {
    useEmployeeSessionStore.setState({ employee: who, isActive });
    expect(renderHook(() => useCapabilities()).result.current).toEqual(expected);
  });
});

describe('ManagerRequired', () => {
  it('says what is missing and hands the terminal to another operator', () => {
    useEmployeeSessionStore.setState({ employee: employee(), isActive: true });
    render(
      <MemoryRouter initialEntries={['/refund/3']}>
        <Routes>
          <Route path="/refund/:orderId" element={<ManagerRequired action="issue refunds" />} />
          <Route path="/" element={<p>home</p>} />
        </Routes>
      </MemoryRouter>,
    );
    expect(screen.getByText('Manager approval needed')).toBeInTheDocument();
    expect(screen.getByText("You don't have permission to issue refunds. A manager or store manager must sign in.")).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Switch operator' }));
    expect(screen.getByText('home')).toBeInTheDocument();
    expect(useEmployeeSessionStore.getState()).toMatchObject({ employee: null, isActive: false });
  });
});
