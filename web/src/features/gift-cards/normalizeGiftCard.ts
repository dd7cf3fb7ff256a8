import type { GiftCard } from '@/stores/giftCards';
import { isRecord } from '@/lib/records';

const present = (...values: unknown[]) => values.find((value) => value !== undefined && value !== null);
const idText = (value: unknown) => (typeof value === 'string' || typeof value === 'number' ? String(value).trim() : '');

function balanceOf(value: unknown): number | null {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : Number.NaN;
  return Number.isFinite(n) && n >= 0 ? n : null;
}

/** A server card as the terminal keeps it, or null when it has no code or no usable balance. */
export function normalizeGiftCard(reply: unknown, now: () => Date = () => new Date()): GiftCard | null {
  if (!isRecord(reply)) return null;
  const source = isRecord(reply.card) ? reply.card : isRecord(reply.data) ? reply.data : reply;
  const code = idText(source.code);
  if (code === '') return null;
  const balance = balanceOf(present(source.balance, source.currentBalance));
  if (balance === null) return null;
  const active = present(source.active, source.isActive);
  const card: GiftCard = {
    id: idText(present(source.id, source.cardId)) || code,
    code,
    balance,
    issuedAt: typeof source.issuedAt === 'string' ? source.issuedAt : now().toISOString(),
    active: typeof active === 'boolean' ? active : true,
  };
  if (typeof source.customerName === 'string') card.customerName = source.customerName;
  return card;
}

/**
 * The cards of a `getGiftCards` reply, and whether the reply named its list as `giftCards`
 * (an empty list under that name still replaces the terminal's cards).
 */
export function readGiftCards(reply: unknown): { cards: GiftCard[]; named: boolean } {
  if (!isRecord(reply)) return { cards: [], named: false };
  const named = 'giftCards' in reply;
  const list = reply.giftCards ?? reply.cards ?? reply.data;
  if (!Array.isArray(list)) return { cards: [], named };
  return { cards: list.map((row) => normalizeGiftCard(row)).filter((card): card is GiftCard => card !== null), named };
}
