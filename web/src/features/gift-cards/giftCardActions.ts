import { posApi, unwrapResult } from '@/api';
import { useGiftCardStore, type GiftCard } from '@/stores/giftCards';
import { roundMoney } from '@/stores/money';
import { isRecord } from '@/lib/records';
import { normalizeGiftCard, readGiftCards } from './normalizeGiftCard';

const cardStore = () => useGiftCardStore.getState();

function messageOf(failure: unknown, fallback: string): string {
  if (isRecord(failure) || failure instanceof Error) {
    const message = (failure as { message?: unknown }).message;
    if (typeof message === 'string' && message.trim() !== '') return message;
  }
  return fallback;
}

/** Replaces the terminal's cards with the server's when the reply names a list; silent otherwise. */
export async function refreshGiftCards(): Promise<void> {
  try {
    const { cards, named } = readGiftCards(await unwrapResult(posApi.getGiftCards()));
    if (cards.length > 0 || named) cardStore().setCards(cards);
  } catch {
    // The local cards stay.
  }
}

/** The amount field in whole cents, or null when it is not above 0. */
function centsOf(field: string): number | null {
  const amount = field.trim() === '' ? Number.NaN : Number(field);
  if (!Number.isFinite(amount) || amount <= 0) return null;
  const cents = roundMoney(amount);
  return cents > 0 ? cents : null;
}

/** Sells a card: on the server first, then in the local list. Throws the operator's sentence. */
export async function issueGiftCard(codeField: string, amountField: string): Promise<GiftCard> {
  const code = codeField.trim();
  if (code === '') throw new Error('Code and amount required');
  const amount = centsOf(amountField);
  if (amount === null) throw new Error('Gift card amount must be greater than zero');
  // A code already held here is refused before the server is asked, so the server never
  // creates a card that the operator is told was not issued.
  if (cardStore().findByCode(code)) throw new Error('Gift card code already exists');
  try {
    await unwrapResult(posApi.createGiftCard({ code, initial_amount: amount, amount }));
  } catch {
    throw new Error('Gift card issuance failed');
  }
  return cardStore().issue({ code, balance: amount });
}

/**
 * Redeems from a card: the local checks and balance first, then the server, so the next
 * refresh of the list does not bring the spent amount back. A refusal by the server puts the
 * local balance back as it was. Resolves to the remaining balance.
 */
export async function redeemGiftCard(codeField: string, amountField: string): Promise<number> {
  const code = codeField.trim();
  const amount = amountField.trim() === '' ? Number.NaN : Number(amountField);
  const before = cardStore().findByCode(code);
  const local = cardStore().redeem(code, amount);
  if (!local.ok) throw new Error(local.error || 'Redemption failed');
  let reply: unknown;
  try {
    reply = await unwrapResult(posApi.redeemGiftCard(code, { amount: roundMoney(amount) }));
  } catch (failure) {
    if (before) restore(before);
    throw new Error(messageOf(failure, 'Redemption failed'));
  }
  const server = isRecord(reply) && reply.pendingSync !== true ? normalizeGiftCard(reply) : null;
  if (server === null || server.code !== code) return local.remaining;
  const remaining = roundMoney(server.balance);
  cardStore().setCards(cardStore().cards.map((card) => (card.code === code ? { ...card, balance: remaining } : card)));
  return remaining;
}

function restore(card: GiftCard) {
  cardStore().setCards(cardStore().cards.map((held) => (held.code === card.code ? { ...held, balance: card.balance } : held)));
}

/** The server's card for the code, else the local one, else null. */
export async function lookUpBalance(codeField: string): Promise<GiftCard | null> {
  const code = codeField.trim();
  if (code === '') return null;
  try {
    const card = normalizeGiftCard(await unwrapResult(posApi.getGiftCardBalance(code)));
    if (card) return card;
  } catch {
    // Falls back to the local card.
  }
  return cardStore().findByCode(code) ?? null;
}
