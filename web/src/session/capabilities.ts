import { useShallow } from 'zustand/react/shallow';
import { useEmployeeSessionStore, type Capabilities, type Employee } from '@/stores/employeeSession';

export interface OperatorCapabilities extends Capabilities {
  role: string;
  /** Manager actions: staff, the terminal's assignment, resetting its settings. */
  canManage: boolean;
}

const NONE: OperatorCapabilities = {
  canVoid: false, canRefund: false, canOpenDrawer: false, canApplyDiscount: false, maxDiscountPct: 0, role: '', canManage: false,
};

/** The rights of an operator; without one every right is off, no limit and no role. */
export function capabilitiesOf(employee: Employee | null | undefined): OperatorCapabilities {
  if (!employee) return NONE;
  const granted = employee.capabilities;
  const limit = granted?.maxDiscountPct;
  const role = typeof employee.role === 'string' ? employee.role.trim() : '';
  return {
    canVoid: granted?.canVoid === true,
    canRefund: granted?.canRefund === true,
    canOpenDrawer: granted?.canOpenDrawer === true,
    canApplyDiscount: granted?.canApplyDiscount === true,
    maxDiscountPct: typeof limit === 'number' && Number.isFinite(limit) && limit > 0 ? limit : 0,
    role,
    canManage: role === 'manager',
  };
}

/** The signed-in operator's rights, read by every gated screen. */
export function useCapabilities(): OperatorCapabilities {
  return useEmployeeSessionStore(useShallow((s) => capabilitiesOf(s.isActive ? s.employee : null)));
}
