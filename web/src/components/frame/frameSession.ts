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
  return { endSession: () => undefined, businessDisplayName: '', userId: 0 };
}
