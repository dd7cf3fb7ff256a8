/**
 * How long the till waits for the back office before a call counts as unanswered (TIMEOUT):
 * a read, a write, and the payment of an order, which a card terminal may take longer over.
 */
export const READ_TIMEOUT_MS = 10_000;
export const WRITE_TIMEOUT_MS = 15_000;
export const PAYMENT_TIMEOUT_MS = 20_000;

const PAYMENT_PATH = /^\/pos\/orders\/[^/]+\/payment$|^\/pos\/gift-cards\/[^/]+\/redeem$/;

/** The bound for one call, by its method and path. */
export function timeoutFor(method: string | undefined, url: string | undefined): number {
  const verb = (method ?? 'get').toLowerCase();
  if (verb === 'get' || verb === 'head') return READ_TIMEOUT_MS;
  const path = (url ?? '').split('?')[0] ?? '';
  return PAYMENT_PATH.test(path) ? PAYMENT_TIMEOUT_MS : WRITE_TIMEOUT_MS;
}
