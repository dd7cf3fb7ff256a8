import { useEffect, useState } from 'react';
import { Gift } from 'lucide-react';
import { toast } from 'sonner';
import { failureText } from '@/api/errors';
import { EmptyState } from '@/components/EmptyState';
import { formatDate, formatMoney } from '@/components/format';
import { ScreenLayout } from '@/components/frame/ScreenLayout';
import { SearchBar } from '@/components/SearchBar';
import { capitalise } from '@/lib/text';
import { useCashDrawerStore } from '@/stores/cashDrawer';
import { useGiftCardStore } from '@/stores/giftCards';
import { useGiftCardDebitsStore } from '@/stores/giftCardDebits';
import { useSettingsStore } from '@/stores/settings';
import { issueGiftCard, lookUpBalance, redeemGiftCard, refreshGiftCards } from './giftCardActions';
import '@/components/back-office.css';
import './giftCards.css';

const TABS = ['list', 'sell', 'redeem', 'balance'] as const;
type Tab = (typeof TABS)[number];
type PaidBy = 'cash' | 'card';

export default function GiftCardsScreen() {
  const cards = useGiftCardStore((s) => s.cards);
  const currency = useSettingsStore((s) => s.currency);
  const money = (amount: number) => formatMoney(amount, currency);
  const [tab, setTab] = useState<Tab>('list');
  const [code, setCode] = useState('');
  const [amount, setAmount] = useState('');
  const [filter, setFilter] = useState('');
  const [balanceMessage, setBalanceMessage] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [paidBy, setPaidBy] = useState<PaidBy>('cash');
  const debits = useGiftCardDebitsStore((s) => s.debits);
  const settleDebit = useGiftCardDebitsStore((s) => s.settle);

  useEffect(() => {
    void refreshGiftCards();
  }, []);

  const run = async (work: () => Promise<void>) => {
    setBusy(true);
    try {
      await work();
    } finally {
      setBusy(false);
    }
  };

  const sell = () =>
    run(async () => {
      try {
        const card = await issueGiftCard(code, amount);
        // The card's price is money taken: cash goes into the drawer and the day's figures.
        if (paidBy === 'cash') useCashDrawerStore.getState().recordCashSale(card.balance, `Gift card ${card.code}`);
        toast.success(`Gift card ${card.code} issued (${money(card.balance)})`);
        setCode('');
        setAmount('');
        setTab('list');
      } catch (failure) {
        toast.error(failureText(failure, 'Gift card issuance failed'));
      }
    });

  const redeem = () =>
    run(async () => {
      try {
        const remaining = await redeemGiftCard(code, amount);
        toast.success(`Redeemed. Remaining: ${money(remaining)}`);
        setCode('');
        setAmount('');
      } catch (failure) {
        toast.error(failureText(failure, 'Redemption failed'));
      }
    });

  const check = () =>
    run(async () => {
      const card = await lookUpBalance(code);
      setBalanceMessage(card ? `${card.code}: ${money(card.balance)}` : 'Card not found');
    });

  const needle = filter.toLowerCase();
  const shown = cards.filter((card) => card.code.toLowerCase().includes(needle));
  const codeField = (
    <label className="bo-field">
      Gift card code
      <input type="text" value={code} autoComplete="off" onChange={(event) => setCode(event.target.value)} />
    </label>
  );

  return (
    <ScreenLayout title="Gift Cards" subtitle="Sell, redeem, and check balance">
      <div className="bo">
        <div className="bo-segments" role="tablist" aria-label="Gift card actions">
          {TABS.map((name) => (
            <button key={name} type="button" role="tab" aria-selected={tab === name} aria-pressed={tab === name} className="bo-button" onClick={() => setTab(name)}>
              {capitalise(name)}
            </button>
          ))}
        </div>

        {debits.length > 0 ? (
          <section className="bo-card" aria-labelledby="gift-card-debits">
            <h2 id="gift-card-debits" className="bo-section-title">Debited for orders not yet paid</h2>
            <ul className="bo-plain">
              {debits.map((debit) => (
                <li key={debit.id} className="gift-card-debit">
                  <span>{`Gift card ${debit.code}: ${money(debit.amount)} for order #${debit.orderNumber}${debit.uncertain ? ' (no answer: check its balance)' : ''}`}</span>
                  {debit.uncertain ? (
                    <>
                      <button type="button" className="bo-button" onClick={() => settleDebit(debit.id, true)}>It was debited</button>
                      <button type="button" className="bo-button" onClick={() => settleDebit(debit.id)}>It was not debited</button>
                    </>
                  ) : (
                    <button type="button" className="bo-button" onClick={() => settleDebit(debit.id)}>Settled</button>
                  )}
                </li>
              ))}
            </ul>
          </section>
        ) : null}

        {tab === 'list' ? (
          <>
            <SearchBar value={filter} onChange={setFilter} placeholder="Filter by code" enableVoice={false} />
            {shown.length === 0 ? (
              <EmptyState icon={<Gift aria-hidden="true" />} title="No gift cards yet" />
            ) : (
              <ul className="bo-plain gift-card-grid" aria-label="Gift cards">
                {shown.map((card) => (
                  <li key={card.id} className={card.active ? 'gift-card' : 'gift-card gift-card-inactive'}>
                    <div className="gift-card-top">
                      <span className="gift-card-code">{card.code}</span>
                      <span className={`bo-badge bo-toned ${card.active ? 'bo-tone-green' : 'bo-tone-red'}`}>{card.active ? 'ACTIVE' : 'INACTIVE'}</span>
                    </div>
                    <div className="gift-card-balance">{money(card.balance)}</div>
                    <div className="bo-muted gift-card-issued">{`Issued ${formatDate(card.issuedAt)}`}</div>
                  </li>
                ))}
              </ul>
            )}
          </>
        ) : (
          <form
            noValidate
            className="bo-card bo-form bo-narrow gift-card-form"
            onSubmit={(event) => {
              event.preventDefault();
              if (busy) return;
              void (tab === 'sell' ? sell() : tab === 'redeem' ? redeem() : check());
            }}
          >
            {codeField}
            {tab !== 'balance' ? (
              <label className="bo-field">
                Amount
                <input type="number" inputMode="decimal" step="any" value={amount} onChange={(event) => setAmount(event.target.value)} />
              </label>
            ) : null}
            {tab === 'sell' ? (
              <div className="bo-segments" role="group" aria-label="Paid by">
                {(['cash', 'card'] as const).map((way) => (
                  <button key={way} type="button" className="bo-button" aria-pressed={paidBy === way} onClick={() => setPaidBy(way)}>
                    {way === 'cash' ? 'Paid in cash' : 'Paid by card'}
                  </button>
                ))}
              </div>
            ) : null}
            <button type="submit" className="bo-button bo-primary" disabled={busy}>
              {tab === 'sell' ? 'Issue Card' : tab === 'redeem' ? 'Redeem' : 'Check Balance'}
            </button>
            {tab === 'balance' && balanceMessage !== null ? (
              <p className="gift-card-message" role="status">{balanceMessage}</p>
            ) : null}
          </form>
        )}
      </div>
    </ScreenLayout>
  );
}
