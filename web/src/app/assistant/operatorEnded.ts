import type { Employee } from '@/stores/employeeSession';

interface SessionView {
  employee: Employee | null;
  isActive: boolean;
}

/** Whether a change of the employee session ends the operator who was signed in (or hands over to another). */
export function operatorEnded(previous: SessionView, next: SessionView): boolean {
  if (!previous.isActive || previous.employee === null) return false;
  return !next.isActive || next.employee?.id !== previous.employee.id;
}
