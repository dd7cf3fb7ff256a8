import { roundMoney } from '@/stores/money';
import { computeCloseSession } from '@/stores/queues/sessionOps';

/** The variance shown while typing: counted less expected; a refused entry shows minus the expected cash. */
export function shownVariance(expected: number, input: string): number {
  try {
    return computeCloseSession({ expected, actualInput: input }).variance;
  } catch {
    return roundMoney(-expected);
  }
}

/** Green at exactly zero, amber above, red below. */
export const varianceTone = (variance: number) => (variance === 0 ? 'green' : variance > 0 ? 'amber' : 'red');
