import { useEffect, useState } from 'react';
import { Gift } from 'lucide-react';
import { toast } from 'sonner';
import { failureText } from '@/api/errors';
import { EmptyState } from '@/components/EmptyState';
import { formatDate, formatMoney } from '@/components/format';
import { ScreenLayout } from '@/components/frame/ScreenLayout';
import { SearchBar } from '@/components/SearchBar';
import { capitalise } from '@/lib/text';
import { useGiftCardStore } from '@/stores/giftCards';
import { useSettingsStore } from '@/stores/settings';
import { issueGiftCard, lookUpBalance, redeemGiftCard, refreshGiftCards } from './giftCardActions';
import '@/components/back-office.css';
import './giftCards.css';

const TABS = ['list', 'sell', 'redeem', 'balance'] as const;
type Tab = (typeof TABS)[number];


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
