// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { posApi } from '@/api';
import { useGiftCardStore, type GiftCard } from '@/stores/giftCards';
import { issueGiftCard, lookUpBalance, redeemGiftCard, refreshGiftCards } from './giftCardActions';
import { normalizeGiftCard, readGiftCards } from './normalizeGiftCard';

const NOW = new Date('2026-12-16T09:00:00.000Z');
const ok = (data: unknown) => Promise.resolve({ ok: true as const, data });
const refused = (status: number, message: string) =>
  Promise.resolve({ ok: false as const, error: { status, code: 'VALIDATION' as const, message, cause: undefined } });
const card = (code: string, balance: number, extra: Partial<GiftCard> = {}): GiftCard => ({
  id: `id-${code}`, code, balance, issuedAt: '2026-12-01T10:00:00.000Z', active: true, ...extra,
});
const held = () => useGiftCardStore.getState().cards;

beforeEach(() => useGiftCardStore.setState({ cards: [] }));
afterEach(() => useGiftCardStore.setState({ cards: [] }));

describe('normalizeGiftCard', () => {
  it.each<[string, unknown, GiftCard | null]>([
    ['a plain record', { id: 3, code: ' HLC-3 ', balance: 7.5, issuedAt: '2026-10-18T16:40:00Z', isActive: false, customerName: 'Ann' },
      { id: '3', code: 'HLC-3', balance: 7.5, issuedAt: '2026-10-18T16:40:00Z', active: false, customerName: 'Ann' }],
    ['the card member, current balance as text', { card: { code: 42, currentBalance: '25', cardId: ' c-9 ' } },
      { id: 'c-9', code: '42', balance: 25, issuedAt: NOW.toISOString(), active: true }],
    ['the data member, id from the code', { data: { code: 'G1', balance: 0, active: 'yes' } },
      { id: 'G1', code: 'G1', balance: 0, issuedAt: NOW.toISOString(), active: true }],
    ['no code', { balance: 5 }, null],
    ['a blank code', { code: '  ', balance: 5 }, null],
    ['a negative balance', { code: 'G', balance: -1 }, null],
    ['no balance', { code: 'G' }, null],
    ['a balance that is a word', { code: 'G', balance: 'lots' }, null],
    ['a list', [{ code: 'G', balance: 1 }], null],
  ])('%s', (_, reply, expected) => {
    expect(normalizeGiftCard(reply, () => NOW)).toEqual(expected);
  });

  it('reads the list under giftCards, cards or data, and says whether giftCards was named', () => {
    expect(readGiftCards({ giftCards: [] })).toEqual({ cards: [], named: true });
    expect(readGiftCards({ cards: [{ code: 'A', balance: 1 }, { code: '' }] }).cards.map((c) => c.code)).toEqual(['A']);
    expect(readGiftCards({ data: [{ code: 'B', balance: 2 }] }).cards.map((c) => c.code)).toEqual(['B']);
    expect(readGiftCards({ cards: 'none' })).toEqual({ cards: [], named: false });
    expect(readGiftCards('nothing')).toEqual({ cards: [], named: false });
  });
});

describe('refreshing the list', () => {
  it.each<[string, unknown, string[]]>([
    ['an empty gift_cards list empties it', { giftCards: [] }, []],
    ['server cards replace it', { giftCards: [{ code: 'S1', balance: 10 }] }, ['S1']],
    ['no recognised list leaves it', { other: [] }, ['LOCAL']],
    ['a list of unreadable cards under cards leaves it', { cards: [{ code: '' }] }, ['LOCAL']],
  ])('%s', async (_, reply, codes) => {
    useGiftCardStore.setState({ cards: [card('LOCAL', 5)] });
    vi.spyOn(posApi, 'getGiftCards').mockReturnValue(ok(reply));
    await refreshGiftCards();
    expect(held().map((c) => c.code)).toEqual(codes);
  });

  it('keeps the local cards when the server fails', async () => {
    useGiftCardStore.setState({ cards: [card('LOCAL', 5)] });
    vi.spyOn(posApi, 'getGiftCards').mockReturnValue(refused(500, 'down'));
    await refreshGiftCards();
    expect(held().map((c) => c.code)).toEqual(['LOCAL']);
  });
});

describe('selling a card', () => {
  it('issues on the server, then adds the card in cents', async () => {
    const create = vi.spyOn(posApi, 'createGiftCard').mockReturnValue(ok({ id: 9 }));
    const issued = await issueGiftCard('  NEW-1 ', '40.005');
    expect(create).toHaveBeenCalledWith({ code: 'NEW-1', initial_amount: 40.01, amount: 40.01 });
    expect(issued).toMatchObject({ code: 'NEW-1', balance: 40.01, active: true });
    expect(held()[0]?.code).toBe('NEW-1');
  });

  it.each([
    ['   ', '10', 'Code and amount required'],
    ['G', '0', 'Gift card amount must be greater than zero'],
    ['G', '', 'Gift card amount must be greater than zero'],
    ['G', '0.001', 'Gift card amount must be greater than zero'],
    ['DUP', '10', 'Gift card code already exists'],
  ])('refuses %j with %j before sending anything', async (code, amount, message) => {
    useGiftCardStore.setState({ cards: [card('DUP', 5)] });
    const create = vi.spyOn(posApi, 'createGiftCard');
    await expect(issueGiftCard(code, amount)).rejects.toThrow(message);
    expect(create).not.toHaveBeenCalled();
  });

  it('reports a server failure and adds nothing', async () => {
    vi.spyOn(posApi, 'createGiftCard').mockReturnValue(refused(409, 'Gift card G already exists'));
    await expect(issueGiftCard('G', '10')).rejects.toThrow('Gift card issuance failed');
    expect(held()).toEqual([]);
  });
});

describe('redeeming', () => {
  beforeEach(() => useGiftCardStore.setState({ cards: [card('G25', 25), card('OFF', 10, { active: false })] }));

  it('takes the amount on the server too and keeps the balance it answers', async () => {
    const redeem = vi.spyOn(posApi, 'redeemGiftCard').mockReturnValue(ok({ code: 'G25', balance: 15, isActive: true, redeemed: 10 }));
    expect(await redeemGiftCard(' G25 ', '10')).toBe(15);
    expect(redeem).toHaveBeenCalledWith('G25', { amount: 10 });
    expect(held()[0]?.balance).toBe(15);
  });

  it('keeps the local remainder when the write was queued offline', async () => {
    vi.spyOn(posApi, 'redeemGiftCard').mockReturnValue(ok({ amount: 0.1, id: 1234, offline: true, pendingSync: true }));
    useGiftCardStore.setState({ cards: [card('G', 0.3)] });
    expect(await redeemGiftCard('G', '0.1')).toBe(0.2);
    expect(await redeemGiftCard('G', '0.2')).toBe(0);
  });

  it.each([
    ['G25', '30', 'Insufficient balance'],
    ['G25', '0', 'Redeem amount must be greater than zero'],
    ['NOPE', '5', 'Card not found'],
    ['OFF', '5', 'Card is inactive'],
  ])('refuses %s %s locally without a request', async (code, amount, message) => {
    const redeem = vi.spyOn(posApi, 'redeemGiftCard');
    await expect(redeemGiftCard(code, amount)).rejects.toThrow(message);
    expect(redeem).not.toHaveBeenCalled();
    expect(held()[0]?.balance).toBe(25);
  });

  it('puts the balance back when the server refuses', async () => {
    vi.spyOn(posApi, 'redeemGiftCard').mockReturnValue(refused(422, 'Gift card G25 holds only 5.00'));
    await expect(redeemGiftCard('G25', '10')).rejects.toThrow('Gift card G25 holds only 5.00');
    expect(held()[0]?.balance).toBe(25);
  });
});

describe('checking a balance', () => {
  it('asks the server first, then falls back to the local card', async () => {
    useGiftCardStore.setState({ cards: [card('LOCAL', 12.5)] });
    const balance = vi.spyOn(posApi, 'getGiftCardBalance');
    balance.mockReturnValueOnce(ok({ code: 'SRV', balance: '8.25' }));
    expect(await lookUpBalance(' SRV ')).toMatchObject({ code: 'SRV', balance: 8.25 });
    expect(balance).toHaveBeenLastCalledWith('SRV');
    balance.mockReturnValueOnce(refused(404, 'gift card not found'));
    expect(await lookUpBalance('LOCAL')).toMatchObject({ code: 'LOCAL', balance: 12.5 });
    balance.mockReturnValueOnce(ok({ nothing: true }));
    expect(await lookUpBalance('LOCAL')).toMatchObject({ balance: 12.5 });
    balance.mockReturnValueOnce(refused(404, 'gift card not found'));
    expect(await lookUpBalance('NONE')).toBeNull();
    expect(await lookUpBalance('   ')).toBeNull();
    expect(balance).toHaveBeenCalledTimes(4);
  });
});
