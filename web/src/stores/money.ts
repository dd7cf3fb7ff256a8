/** Absolute tolerance of every money comparison. */
export const MONEY_EPSILON = 0.005;

/**
 * Rounds an amount to whole cents, halves away from zero. Every amount that is shown, compared
 * with a tender or sent to the server goes through this one function, so what a screen shows is
 * exactly what it compares and sends. The 15-digit step removes binary noise first
 * (1.005 * 100 is 100.49999999999999).
 */
export function roundMoney(amount: number): number {
  if (!Number.isFinite(amount)) return 0;
  const cents = Math.round(Number((Math.abs(amount) * 100).toPrecision(15)));
  const rounded = (Math.sign(amount) * cents) / 100;
  return rounded === 0 ? 0 : rounded;
}

/** True when `have` covers `need` within the money tolerance. */
export function moneyCovers(have: number, need: number): boolean {
  return have + MONEY_EPSILON >= need;
}
