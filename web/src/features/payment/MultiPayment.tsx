import { positiveIntegerId } from '@/lib/ids';
import { Banknote, CreditCard, Ellipsis, Gift, Loader2 } from 'lucide-react';
import { useQuery } from '@tanstack/react-query';
import { useState } from 'react';
import { useNavigate, useParams } from 'react-router';
import { toast } from 'sonner';
import { unwrapResult } from '@/api/result';
import { posApi } from '@/api/posApi';
import { formatMoney } from '@/components/format';
import { ScreenLayout } from '@/components/frame/ScreenLayout';
import { roundMoney } from '@/stores/money';
import { useSettingsStore } from '@/stores/settings';
import { PAYMENT_FAILED } from './chargeSale';
import type { OrderRecord } from '@/lib/orderRecord';
import { useCashDrawerStore } from '@/stores/cashDrawer';
import { useEmployeeSessionStore } from '@/stores/employeeSession';
import { useGiftCardDebitsStore } from '@/stores/giftCardDebits';
import { useReceiptsStore } from '@/stores/receipts';
import { openDrawerFromSettings, printSaleReceipt } from './drawer';
import { finishSale } from './finishSale';
import { tenderSale } from './tenderReceipt';
import { serverCalls } from '@/stores/serverCalls';
import { useCartStore } from '@/stores/cart/cartStore';
import { useSaleWorkStore } from '@/stores/saleWork';
import { orderToChargeQuery } from './api/orderToCharge';
import { notOpenForPayment } from './serverOrderFigures';
import { GiftCardRefused, settleTenders } from './settleTenders';
import { COVERED_BELOW, FinalizeError, finalizeBody, newTenderId, tenderAmount, tenderTotals, type Tender, type TenderMethod } from './tenders';
import { MethodPicker, type MethodChoice } from './MethodPicker';
import { TipSelector } from './TipSelector';
import './payment.css';

const TENDER_METHODS: ReadonlyArray<MethodChoice<TenderMethod>> = [
  { id: 'cash', label: 'Cash', icon: Banknote },
  { id: 'card', label: 'Card', icon: CreditCard },
  { id: 'gift_card', label: 'Gift Card', icon: Gift },
  { id: 'other', label: 'Other', icon: Ellipsis },
];
const methodLabel = (method: TenderMethod) => TENDER_METHODS.find((m) => m.id === method)?.label ?? method;

type Loaded = { state: 'loading' } | { state: 'done'; order: OrderRecord | null };

function useOrderToCharge(orderIdParam: string | undefined): Loaded {
  const id = positiveIntegerId(orderIdParam);
  const query = useQuery({ ...orderToChargeQuery(id ?? 0), enabled: id !== null });
  if (id === null) return { state: 'done', order: null };
  return query.isSuccess ? { state: 'done', order: query.data } : { state: 'loading' };
}

/** Charges an order that exists on the server with several tenders. */
export default function MultiPayment() {
  const { orderId } = useParams();
  const loaded = useOrderToCharge(orderId);
  const subtitle = `Order #${orderId ?? ''}`;
  return (
    <ScreenLayout title="Payment" subtitle={subtitle}>
      {loaded.state === 'loading' ? (
        <div className="mp-loading" role="status" aria-label="Loading order">
          <Loader2 className="spin" aria-hidden="true" />
        </div>
      ) : loaded.order === null ? (
        <p className="pay-muted">Couldn't load this order. Go back and reopen it from the order list.</p>
      ) : (
        <TenderScreen key={loaded.order.id} order={loaded.order} orderIdParam={orderId} />
      )}
    </ScreenLayout>
  );
}

function TenderScreen({ order, orderIdParam }: { order: OrderRecord; orderIdParam: string | undefined }) {
  const navigate = useNavigate();
  const currency = useSettingsStore((s) => s.currency);
  const tipsOn = useSettingsStore((s) => s.features.tips === true);
  const [tip, setTip] = useState(0);
  const [method, setMethod] = useState<TenderMethod>('cash');
  const [field, setField] = useState('');
  const [giftCode, setGiftCode] = useState('');
  const [tenders, setTenders] = useState<Tender[]>([]);
  const [busy, setBusy] = useState(false);
  const debitsHere = useGiftCardDebitsStore((s) => s.debits).filter((d) => String(d.orderId) === order.id);
  const cashierName = useEmployeeSessionStore((s) => s.employee?.name);
  const closed = notOpenForPayment(order);
  const money = (amount: number) => formatMoney(amount, currency);
  const tipAmount = tipsOn ? roundMoney(tip) : 0;
  const { total, paid, remaining } = tenderTotals(order.total, tipAmount, tenders);
  const lineCount = order.items.length;

  const add = () => {
    const amount = tenderAmount(field, remaining);
    if (amount === null) return;
    const giftCardCode = method === 'gift_card' ? giftCode.trim() : undefined;
    if (giftCardCode === '') {
      toast.error('Enter the gift card code.');
      return;
    }
    setTenders((list) => [...list, { id: newTenderId(), method, amount, createdAt: new Date().toISOString(), ...(giftCardCode ? { giftCardCode } : {}) }]);
    setField('');
    setGiftCode('');
  };

  const finalize = async () => {
    if (remaining > COVERED_BELOW) {
      toast.error('Remaining balance not covered');
      return;
    }
    if (closed !== null) {
      toast.error(closed);
      return;
    }
    // A second press, or a checkout of the same cart, must not charge the order twice.
    const release = useSaleWorkStore.getState().begin('charge');
    if (release === null) return;
    setBusy(true);
    try {
      const orderNumber = order.number ?? order.id;
      await settleTenders(orderIdParam, tenders, {
        redeemGiftCard: serverCalls.redeemGiftCard,
        chargeOrder: (orderId, body) => unwrapResult(posApi.chargeOrder(orderId, body)),
        recordCashSale: (amount, reason) => useCashDrawerStore.getState().recordCashSale(amount, reason),
        debits: useGiftCardDebitsStore.getState(),
      }, orderNumber);
      toast.success('Payment complete');
      const settings = useSettingsStore.getState();
      const { record, paper } = tenderSale({
        order, tenders, method: finalizeBody(orderIdParam, tenders).body.payment_method, tip: tipAmount, total,
        printer: settings.printer, business: settings.business, receiptFooter: settings.receiptFooter,
        cashDrawerEnabled: settings.features.cashDrawer === true, cashierName, at: new Date().toISOString(),
      });
      await finishSale(
        {
          record,
          paper,
          // The cart that continued this order is settled with it, as a checkout leaves it.
          clearCart: () => {
            const cart = useCartStore.getState();
            if (cart.serverOrderId !== null && cart.serverOrderId === positiveIntegerId(orderIdParam)) cart.newOrder();
          },
          to: '/receipts',
        },
        {
          addReceipt: (receipt) => useReceiptsStore.getState().add(receipt),
          printSaleReceipt,
          openDrawerFromSettings,
          notify: { warning: (text) => void toast.warning(text), success: (text) => void toast.success(text) },
          navigate: (path) => void navigate(path),
        },
      );
    } catch (failure) {
      toast.error(failure instanceof FinalizeError || failure instanceof GiftCardRefused ? failure.message : PAYMENT_FAILED);
    } finally {
      release();
      setBusy(false);
    }
  };

  return (
    <div className="mp-page">
      <div className="mp-column">
        <section className="pay-card" aria-label="Items purchased">
          <div className="pay-card-head">
            <h2>Items purchased</h2>
            <span className="pay-muted">{`${lineCount} ${lineCount === 1 ? 'line' : 'lines'} · #${order.number ?? order.id}`}</span>
          </div>
          {lineCount === 0 ? (
            <p className="pay-muted">No items were returned for this order.</p>
          ) : (
            <ul className="mp-items">
              {order.items.map((item, index) => (
                <li key={`${item.id}-${index}`}>
                  <span>
                    {`${item.quantity}x ${item.name}`}
                    <span className="mp-item-meta">{`${money(item.price)} each${item.sku ? ` · ${item.sku}` : ''}`}</span>
                    {item.notes ? <span className="mp-item-meta">{`Note: ${item.notes}`}</span> : null}
                  </span>
                  <span>{money(item.total ?? item.price * item.quantity)}</span>
                </li>
              ))}
            </ul>
          )}
        </section>
        <section className="pay-card" aria-label="Totals">
          <dl className="checkout-totals">
            <div><dt>Subtotal</dt><dd>{money(order.subtotal)}</dd></div>
            {order.discount > 0 ? <div><dt>Discount</dt><dd>{`-${money(order.discount)}`}</dd></div> : null}
            <div><dt>Tax</dt><dd>{money(order.tax)}</dd></div>
            {tipsOn ? <div><dt>Tip</dt><dd>{money(tipAmount)}</dd></div> : null}
            <div className="checkout-total"><dt>Total</dt><dd>{money(total)}</dd></div>
            <div><dt>Paid</dt><dd>{money(paid)}</dd></div>
            <div><dt>Remaining</dt><dd>{money(remaining)}</dd></div>
          </dl>
        </section>
        {tipsOn ? (
          <section className="pay-card">
            <TipSelector subtotal={roundMoney(order.subtotal + order.tax)} onTipChange={setTip} />
          </section>
        ) : null}
      </div>

      <div className="mp-column">
        <section className="pay-card">
          <MethodPicker methods={TENDER_METHODS} value={method} onChange={setMethod} className="pay-methods mp-methods" />
          <div className="mp-amount">
            <label>
              <span>Amount</span>
              <input
                type="number"
                step="0.01"
                min="0"
                inputMode="decimal"
                placeholder={remaining.toFixed(2)}
                value={field}
                onChange={(event) => setField(event.target.value)}
              />
            </label>
            {method === 'gift_card' ? (
              <label>
                <span>Gift card code</span>
                <input type="text" autoComplete="off" value={giftCode} onChange={(event) => setGiftCode(event.target.value)} />
              </label>
            ) : null}
            <button type="button" className="pay-secondary" onClick={add}>
              Add Payment
            </button>
          </div>
          {tenders.length > 0 ? (
            <ul className="tender-list" aria-label="Payments">
              {tenders.map((tender) => (
                <li key={tender.id}>
                  <span>{tender.giftCardCode ? `${methodLabel(tender.method)} ${tender.giftCardCode}` : methodLabel(tender.method)}</span>
                  <span>
                    {money(tender.amount)}
                    <button type="button" className="pay-danger" onClick={() => setTenders((list) => list.filter((t) => t.id !== tender.id))}>
                      Remove
                    </button>
                  </span>
                </li>
              ))}
            </ul>
          ) : null}
          {debitsHere.length > 0 ? (
            <div className="pay-warning" role="status" aria-label="Gift cards already debited">
              <p>Already debited for this order, used when it is paid:</p>
              <ul>
                {debitsHere.map((d) => (
                  <li key={d.id}>{`Gift card ${d.code}: ${money(d.amount)}${d.uncertain ? ' (no answer: check its balance)' : ''}`}</li>
                ))}
              </ul>
            </div>
          ) : null}
          {closed !== null ? <p className="pay-warning" role="alert">{closed}</p> : null}
          <button type="button" className="pay-confirm" disabled={busy || closed !== null || remaining > COVERED_BELOW} onClick={() => void finalize()}>
            {busy ? 'Processing…' : `Finalize ${money(total)}`}
          </button>
        </section>
      </div>
    </div>
  );
}
