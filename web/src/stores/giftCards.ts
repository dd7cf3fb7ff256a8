import { localId } from '@/lib/ids';
import { MONEY_EPSILON, roundMoney } from './money';
import { createPersistedStore } from './persist';

export interface GiftCard {
  id: string;
  code: string;
  /** Kept in whole cents. */
  balance: number;
  issuedAt: string;
  active: boolean;
  customerName?: string;
}

export type RedeemResult = { ok: false; error: string } | { ok: true; remaining: number };

interface GiftCardState {
  cards: GiftCard[];
  setCards: (cards: GiftCard[]) => void;
  issue: (input: { code: string; balance: number; customerName?: string }) => GiftCard;
  redeem: (code: string, amount: number) => RedeemResult;
  findByCode: (code: string) => GiftCard | undefined;
}

const positiveCents = (amount: unknown): number | null =>
  typeof amount === 'number' && Number.isFinite(amount) && amount > 0 && roundMoney(amount) > 0 ? roundMoney(amount) : null;

export const useGiftCardStore = createPersistedStore<GiftCardState, { cards: GiftCard[] }>(
  (set, get) => ({
    cards: [],
    setCards: (cards) => set({ cards: cards.map((c) => ({ ...c, balance: roundMoney(Number(c.balance)) })) }),
    issue: ({ code, balance, customerName }) => {
      const cents = positiveCents(balance);
      if (cents === null) throw new Error('Gift card amount must be greater than zero');
      if (get().findByCode(code)) throw new Error('Gift card code already exists');
      const card: GiftCard = { id: localId('gc_'), code, balance: cents, issuedAt: new Date().toISOString(), active: true };
      if (customerName !== undefined) card.customerName = customerName;
      set((s) => ({ cards: [card, ...s.cards] }));
      return card;
    },
    redeem: (code, amount) => {
      const cents = positiveCents(amount);
      if (cents === null) return { ok: false, error: 'Redeem amount must be greater than zero' };
      const card = get().findByCode(code);
      if (!card) return { ok: false, error: 'Card not found' };
      if (!card.active) return { ok: false, error: 'Card is inactive' };
      // A balance within half a cent of the amount covers it: 0.1 + 0.2 pays 0.3.
      if (card.balance + MONEY_EPSILON < cents) return { ok: false, error: 'Insufficient balance' };
      const remaining = Math.max(0, roundMoney(card.balance - cents));
      set((s) => ({ cards: s.cards.map((c) => (c === card ? { ...c, balance: remaining } : c)) }));
      return { ok: true, remaining };
    },
    findByCode: (code) => get().cards.find((c) => c.code === code),
  }),
  { name: 'pos-gift-cards', partialize: (s) => ({ cards: s.cards }) },
);
