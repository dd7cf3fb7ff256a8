import { useEmployeeSessionStore } from '@/stores/employeeSession';
import { getBusinessDisplayName, useUserStore } from '@/stores/user';

// What the frame needs of the account and the operator's session.
export interface FrameSession {
  endSession: () => void;
  businessDisplayName: string;
  /** The account's user id as a positive number, else 0. */
  userId: number;
}

export function userIdForAssistant(value: unknown): number {
  const number = typeof value === 'string' && value.trim() !== '' ? Number(value) : value;
  return typeof number === 'number' && Number.isFinite(number) && number > 0 ? number : 0;
}

export function useFrameSession(): FrameSession {
  const endSession = useEmployeeSessionStore((s) => s.endSession);
  const profile = useUserStore((s) => s.businessProfile);
  const userId = useUserStore((s) => s.userId);
  return { endSession, businessDisplayName: getBusinessDisplayName(profile) ?? '', userId: userIdForAssistant(userId) };
}
