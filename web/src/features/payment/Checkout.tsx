import { positiveIntegerId } from '@/lib/ids';
import { Banknote, CreditCard, Loader2, Smartphone } from 'lucide-react';
import { useEffect, useMemo, useRef, useState } from 'react';
import { useNavigate } from 'react-router';
import { toast } from 'sonner';
import { formatMoney } from '@/components/format';
import { POSLayout } from '@/components/frame/POSLayout';
import { useShownAfter } from '@/components/useShownAfter';
import { buildSettings } from '@/config/settings';
import { useCartStore, type CartLine, type SentCharge } from '@/stores/cart/cartStore';
import { priceCart, type SaleFigures } from '@/stores/cart/salePricing';
import { useEmployeeSessionStore } from '@/stores/employeeSession';
import { useSettingsStore } from '@/stores/settings';
import { useSaleWorkStore } from '@/stores/saleWork';
import { useTerminalContextStore } from '@/stores/terminalContext';
import { computeCashTender, makeLocalOrderId, qrCheckoutLink } from './amounts';
import { REPLACED_NOT_CLOSED, retireReplacedOrder } from '@/stores/cart/replacedOrder';
import { ChargeRefused, chargeSale, defaultChargeDeps, PAYMENT_FAILED, type ChargeDeps, type SaleSnapshot } from './chargeSale';
import { totalsDisagree, type ServerOrderCheck } from './serverOrderFigures';
import { useServerOrderCheck } from './useServerOrderCheck';
import { buildOrderCreatePayload, type PaymentMethodId } from '@/stores/cart/orderPayload';
import { QrPanel } from './QrPanel';
import { MethodPicker, type MethodChoice } from './MethodPicker';
import { TipSelector } from './TipSelector';
import './payment.css';

const METHODS: ReadonlyArray<MethodChoice<PaymentMethodId>> = [
  { id: 'card', label: 'Card', icon: CreditCard },
  { id: 'cash', label: 'Cash', icon: Banknote },
  { id: 'qr', label: 'QR Pay', icon: Smartphone },
];

/** A charge answered sooner (the usual case) shows no spinner: only "Processing…". */
export const SPINNER_AFTER_MS = 500;

/** The payment this cart sent for its order, when the back office holds the order paid. */
function paidByItsCharge(check: ServerOrderCheck, sent: SentCharge | null, serverOrderId: number | null): SentCharge | null {
  return check.state === 'closed' && check.paid && sent !== null && sent.orderId === serverOrderId ? sent : null;
}

/** Takes payment for the active cart in one tender. */
export function Checkout() {
  const navigate = useNavigate();
  const cart = useCartStore();
  const settings = useSettingsStore();
  const locationId = useTerminalContextStore((s) => s.locationId);
  const [localOrderId] = useState(() => makeLocalOrderId());
  const [method, setMethod] = useState<PaymentMethodId>('card');
  const [processing, setProcessing] = useState(false);
  const [receivedText, setReceivedText] = useState('');
  const [qrConfirmed, setQrConfirmed] = useState(false);
  const [tip, setTip] = useState(0);
  // A sale being finished (printing): the cart is already new, the screen still shows the sale.
  const [finishing, setFinishing] = useState<{ lines: CartLine[]; amounts: SaleFigures } | null>(null);
  const saleBusy = useSaleWorkStore((s) => s.busy);
  // A charge may outlive this screen: then it finishes its sale but moves nobody.
  const onScreen = useRef(true);
  useEffect(() => {
    onScreen.current = true;
    return () => {
      onScreen.current = false;
    };
  }, []);

  const tipsOn = settings.features.tips === true;
  const lines = finishing?.lines ?? cart.items;
  const cashierName = useEmployeeSessionStore((s) => s.employee?.name);
  const screenFigures = priceCart(cart, settings.taxRate, tipsOn ? tip : 0);
  // Not during a charge: the order the charge just created and kept needs no reading back.
  const serverCheck = useServerOrderCheck(finishing === null && !processing ? cart.serverOrderId : null, cart.items, screenFigures);
  const amounts = finishing?.amounts ?? (serverCheck.state === 'agrees' ? serverCheck.figures : screenFigures);
  const { subtotal, tax, total } = amounts;
  const tender = computeCashTender(receivedText, total);
  const money = (amount: number) => formatMoney(amount, settings.currency);
  const link = useMemo(() => qrCheckoutLink(buildSettings.paymentCheckoutOrigin, localOrderId, total), [localOrderId, total]);

  const paidBeforeAnswer = paidByItsCharge(serverCheck, cart.sentCharge, positiveIntegerId(cart.serverOrderId));
  const paidNumber = serverCheck.state === 'closed' ? serverCheck.number : '';
  const empty = cart.items.length === 0 && finishing === null;
  useEffect(() => {
    if (empty) void navigate('/', { replace: true });
  }, [empty, navigate]);

  const serverOrderId = positiveIntegerId(cart.serverOrderId);
  const serverBlocks = serverCheck.state === 'loading' || serverCheck.state === 'differs' || serverCheck.state === 'closed';
  const locked = processing || saleBusy !== null || finishing !== null;
  const charging = processing || saleBusy === 'charge';
  const spinning = useShownAfter(charging, SPINNER_AFTER_MS);
  const disabled = locked || serverBlocks || (method === 'cash' && !tender.canCharge) || (method === 'qr' && !qrConfirmed);

  /** Runs the sale; `paid` is the payment sent earlier for the cart's order, found paid since. */
  const runSale = async (paid: SentCharge | null) => {
    const release = useSaleWorkStore.getState().begin('charge');
    if (release === null) return;
    setProcessing(true);
    const snapshot: SaleSnapshot = {
      localOrderId: paid?.localOrderId ?? localOrderId,
      lines: cart.items,
      amounts: paid?.amounts ?? amounts,
      method: paid?.method ?? method,
      tender: paid ? { ...paid.tender, canCharge: true } : tender,
      payload: buildOrderCreatePayload(
        { ...cart, locationId, tablesEnabled: settings.features.tables === true, terminalTaxRate: settings.taxRate },
        { kind: 'checkout', paymentMethod: method },
      ),
      serverOrderId: cart.serverOrderId,
      customerId: cart.customerId,
      printer: settings.printer,
      business: settings.business,
      receiptFooter: settings.receiptFooter,
      cashierName,
      tableNumber: settings.features.tables === true ? (cart.tableNumber ?? undefined) : undefined,
      cashDrawerEnabled: settings.features.cashDrawer === true,
    };
    const deps = defaultChargeDeps(
      (path) => {
        if (onScreen.current) void navigate(path);
      },
      { warning: (text) => void toast.warning(text), success: (text) => void toast.success(text) },
    );
    const newOrder = () => {
      if (onScreen.current) setFinishing({ lines: snapshot.lines, amounts });
      // Only the cart this sale was rung up in; one changed since belongs to another sale.
      if (useCartStore.getState().items === snapshot.lines) deps.newOrder();
    };
    // Its payment reached the back office, only the answer was lost: the sale is finished, never charged again.
    const chargeOrder: ChargeDeps['chargeOrder'] = paid ? async () => ({ orderNumber: paidNumber }) : deps.chargeOrder;
    try {
      // A tab whose lines changed is charged as a new order with every line, once its old copy is
      // voided. With none to void (the usual case) the create goes out in this very task.
      if (useCartStore.getState().replacesOrderId !== null) await retireReplacedOrder();
      await chargeSale(snapshot, { ...deps, chargeOrder, newOrder });
    } catch (failure) {
      const told = failure instanceof ChargeRefused || (failure instanceof Error && failure.message === REPLACED_NOT_CLOSED);
      toast.error(told ? failure.message : PAYMENT_FAILED);
    } finally {
      release();
      if (onScreen.current) setProcessing(false);
    }
  };
  useEffect(() => {
    if (paidBeforeAnswer === null) return undefined;
    // Once per order found paid, after this render; the sale lock turns away a second run.
    const start = setTimeout(() => void runSale(paidBeforeAnswer), 0);
    return () => clearTimeout(start);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [paidBeforeAnswer]);
  if (empty) return null;

  return (
    <POSLayout>
      <div className="checkout-page">
        <div className="checkout-card">
          <button type="button" className="pay-link" disabled={locked} onClick={() => void navigate('/')}>
            ← Back to POS
          </button>
          <div className="checkout-titlebar">
            <h1>Payment</h1>
            <div className="checkout-title-actions">
              <button
                type="button"
                className="pay-secondary"
                disabled={locked}
                onClick={() => void navigate(`/split-bill/${serverOrderId ?? 'current'}`)}
              >
                Split Payment
              </button>
              {serverOrderId !== null ? (
                <button type="button" className="pay-secondary" disabled={locked} onClick={() => void navigate(`/payment/${serverOrderId}`)}>
                  Multi-pay
                </button>
              ) : null}
            </div>
          </div>

          <ul className="checkout-lines" aria-label="Order lines">
            {lines.map((line, index) => (
              <li key={line.lineId}>
                <span>{`${line.quantity}× ${line.name}`}</span>
                <span>{money(amounts.lineAmounts[index] ?? 0)}</span>
              </li>
            ))}
          </ul>
          <dl className="checkout-totals">
            <div><dt>Subtotal</dt><dd>{money(subtotal)}</dd></div>
            {amounts.discount > 0 ? <div><dt>Discount</dt><dd>{`-${money(amounts.discount)}`}</dd></div> : null}
            <div><dt>{amounts.taxLabel}</dt><dd>{money(tax)}</dd></div>
            {amounts.tip > 0 ? <div><dt>Tip</dt><dd>{money(amounts.tip)}</dd></div> : null}
            <div className="checkout-total"><dt>Total</dt><dd>{money(total)}</dd></div>
          </dl>

          {serverCheck.state === 'closed' ? (
            <p className="pay-warning" role="alert">{serverCheck.text}</p>
          ) : null}
          {serverCheck.state === 'differs' ? (
            <p className="pay-warning" role="alert">
              {totalsDisagree(serverCheck.number, money(serverCheck.serverTotal), money(screenFigures.total))}
            </p>
          ) : null}

          {tipsOn ? <TipSelector subtotal={subtotal} onTipChange={setTip} /> : null}

          <MethodPicker methods={METHODS} value={method} onChange={setMethod} />

          <div className="pay-panel">
            {method === 'card' ? <p className="pay-muted">Present card to terminal or tap to pay.</p> : null}
            {method === 'cash' ? (
              <div className="cash-panel">
                <label>
                  <span>Amount received</span>
                  <input
                    type="number"
                    step="0.01"
                    min={total}
                    inputMode="decimal"
                    placeholder={money(total)}
                    value={receivedText}
                    onChange={(event) => setReceivedText(event.target.value)}
                  />
                </label>
                {tender.change !== undefined && tender.change >= 0 ? (
                  <p className="cash-change fade-in">{`Change: ${money(tender.change)}`}</p>
                ) : null}
              </div>
            ) : null}
            {method === 'qr' ? (
              <QrPanel link={link} total={total} currency={settings.currency} confirmed={qrConfirmed} onConfirm={() => setQrConfirmed(true)} />
            ) : null}
          </div>

          <button type="button" className="pay-confirm" disabled={disabled} onClick={() => void runSale(null)}>
            {charging ? (
              <>
                {spinning ? <Loader2 className="spin" aria-hidden="true" /> : null}
                Processing…
              </>
            ) : (
              `Confirm Payment · ${money(total)}`
            )}
          </button>
        </div>
      </div>
    </POSLayout>
  );
}
