import { createdOrderId, positiveIntegerId } from '@/lib/ids';
import { isApiError } from '@/api/errors';
import { unwrapResult } from '@/api/result';
import { posApi } from '@/api/posApi';
import type { CartLine, SentCharge } from '@/stores/cart/cartStore';
import { useCartStore } from '@/stores/cart/cartStore';
import { useCashDrawerStore } from '@/stores/cashDrawer';
import { roundMoney } from '@/stores/money';
import { isRecord } from '@/lib/records';
import { useOfflineQueueStore } from '@/stores/queues/offlineQueue';
import { useReceiptsStore, type ReceiptPayment } from '@/stores/receipts';
import type { SaleFigures } from '@/stores/cart/salePricing';
import type { BusinessDetails, PrinterSettings } from '@/stores/settings';
import type { CashTender } from './amounts';
import { loyaltyPoints } from './amounts';
import { type OrderCreatePayload, type PaymentMethodId } from '@/stores/cart/orderPayload';
import { openDrawerFromSettings, printSaleReceipt, receiptItemOf, type PrintOutcome, type SaleReceipt } from './drawer';
import { finishSale } from './finishSale';

export const PAYMENT_FAILED = 'Payment failed. Please try again.';
/** The back office refused the amount for an order it already holds: the operator is told why. */
export class ChargeRefused extends Error {}

export const QUEUED_OFFLINE = 'Cash order saved offline. It will sync when connection returns.';
/** The sale's create or payment got no answer and waits in the local-first queue. */
export const HELD_ON_TILL = 'The back office has not confirmed this sale yet: it is kept on this till and sent when the back office answers.';

/** Everything the sequence works on, taken when the cashier confirms. */
export interface SaleSnapshot {
  localOrderId: string;
  lines: CartLine[];
  amounts: SaleFigures;
  method: PaymentMethodId;
  tender: CashTender;
  payload: OrderCreatePayload;
  serverOrderId: unknown;
  customerId: unknown;
  printer: PrinterSettings;
  business: BusinessDetails;
  receiptFooter: string;
  cashierName?: string;
  tableNumber?: string;
  cashDrawerEnabled: boolean;
}

export interface ChargeDeps {
  createOrder: (payload: OrderCreatePayload) => Promise<unknown>;
  chargeOrder: (orderId: number, body: { payment_method: string; amount_paid: number }) => Promise<unknown>;
  earnLoyaltyPoints: (body: { customer_id: number; points: number; order_id: number }) => Promise<unknown>;
  /** Resolves once the entry is kept in the local database: only then is the sale saved offline. */
  enqueueCashOrder: (order: OrderCreatePayload, amountPaid: number, serverOrderId: number | null) => Promise<void>;
  recordCashSale: (amount: number, reason: string) => void;
  addReceipt: (record: Parameters<ReturnType<typeof useReceiptsStore.getState>['add']>[0]) => void;
  /** Remembers an order the server created, so that trying again charges it instead of a new one. */
  keepServerOrder: (orderId: number) => void;
  /** Keeps (persisted) the payment about to be sent for a server order; null once it was refused. */
  noteChargeSent: (charge: SentCharge | null) => void;
  newOrder: () => void;
  printSaleReceipt: (sale: SaleReceipt) => Promise<PrintOutcome>;
  openDrawerFromSettings: (printer: PrinterSettings) => Promise<PrintOutcome>;
  notify: { warning: (text: string) => void; success: (text: string) => void };
  navigate: (path: string) => void;
  now: () => Date;
}

export function defaultChargeDeps(navigate: (path: string) => void, notify: ChargeDeps['notify']): ChargeDeps {
  return {
    createOrder: (payload) => unwrapResult(posApi.createOrder(payload)),
    chargeOrder: (orderId, body) => unwrapResult(posApi.chargeOrder(orderId, body)),
    earnLoyaltyPoints: (body) => unwrapResult(posApi.earnLoyaltyPoints(body)),
    enqueueCashOrder: async (order, amountPaid, serverOrderId) => {
      await useOfflineQueueStore.getState().enqueueKept(order, { payment_method: 'cash', amount_paid: amountPaid }, serverOrderId ?? undefined);
    },
    // Once per sale key: a sale finished after its answer was lost may already be in the drawer.
    recordCashSale: (amount, reason) => useCashDrawerStore.getState().recordCashSaleOnce(amount, reason),
    addReceipt: (record) => useReceiptsStore.getState().add(record),
    keepServerOrder: (orderId) => useCartStore.getState().keepCheckoutOrder(orderId),
    noteChargeSent: (charge) => useCartStore.getState().noteChargeSent(charge),
    newOrder: () => useCartStore.getState().newOrder(),
    printSaleReceipt,
    openDrawerFromSettings,
    notify,
    navigate,
    now: () => new Date(),
  };
}

/** An answer the local-first layer made up while it queued the write. */
const isPlaceholder = (reply: unknown): boolean => isRecord(reply) && reply.pendingSync === true;

/** The number the back office gave the order (`A-0001`), else its id. */
function orderNumberOf(...replies: unknown[]): string | null {
  for (const reply of replies) {
    if (!isRecord(reply)) continue;
    for (const key of ['orderNumber', 'number'] as const) {
      const value = reply[key];
      if (typeof value === 'string' && value.trim() !== '') return value.trim();
    }
  }
  return null;
}

/** `serverOrderId` is null while the local-first layer holds the writes: the sale keeps its local id. */
type Outcome =
  | { kind: 'online' | 'held'; orderId: number; serverOrderId: number | null; orderNumber: string }
  | { kind: 'queued' };

async function recordOnServer(sale: SaleSnapshot, deps: ChargeDeps): Promise<Outcome> {
  const amountPaid = roundMoney(sale.amounts.total);
  const existing = positiveIntegerId(sale.serverOrderId);
  let created: number | null = null;
  let createReply: unknown = null;
  let queuedCreate = false;
  try {
    let orderId = existing;
    if (orderId === null) {
      const reply = await deps.createOrder(sale.payload);
      createReply = reply;
      orderId = createdOrderId(reply);
      if (orderId === null) throw new Error('Order creation did not return a valid order ID.');
      // A made-up local id means nothing on the server; only a real one is worth charging again.
      queuedCreate = isPlaceholder(reply);
      // Kept (persisted) before the payment is sent, whatever the method: should its answer be
      // lost, trying again reads this order and charges it only while it is still open.
      if (!queuedCreate) {
        created = orderId;
        deps.keepServerOrder(orderId);
      }
    }
    if (!queuedCreate) deps.noteChargeSent({ orderId, localOrderId: sale.localOrderId, method: sale.method, amounts: sale.amounts, tender: sale.tender });
    const charged = await deps.chargeOrder(orderId, { payment_method: sale.method, amount_paid: amountPaid }).catch((refusal: unknown) => {
      // Answered, it did not go through: should the order be found paid later, it was paid elsewhere.
      if (!queuedCreate && isApiError(refusal) && refusal.status > 0) deps.noteChargeSent(null);
      throw refusal;
    });
    if (sale.method === 'cash') deps.recordCashSale(sale.amounts.total, sale.localOrderId);
    if (isPlaceholder(createReply) || isPlaceholder(charged)) return { kind: 'held', orderId, serverOrderId: null, orderNumber: sale.localOrderId };
    return { kind: 'online', orderId, serverOrderId: orderId, orderNumber: orderNumberOf(charged, createReply) ?? String(orderId) };
  } catch (failure) {
    // A sale lives in one queue: one whose create the local-first layer queued is that queue's.
    if (sale.method !== 'cash' || existing !== null || queuedCreate) throw failure;
    // The order may already exist on the server with only its payment missing: then the queue
    // posts just the payment, never a second order.
    await deps.enqueueCashOrder(sale.payload, amountPaid, created);
    deps.recordCashSale(sale.amounts.total, sale.localOrderId);
    return { kind: 'queued' };
  }
}

function earnPoints(sale: SaleSnapshot, orderId: number, deps: ChargeDeps): void {
  const customerId = positiveIntegerId(sale.customerId);
  const points = loyaltyPoints(sale.amounts.total);
  if (customerId === null || points <= 0) return;
  deps
    .earnLoyaltyPoints({ customer_id: customerId, points, order_id: orderId })
    .then(() => deps.notify.success(`+${points} loyalty points earned`))
    .catch(() => undefined);
}

function receiptMethod(method: PaymentMethodId): string {
  return method === 'qr' ? 'other' : method;
}

const presentText = (text: string): string | undefined => (text.trim() === '' ? undefined : text);

/** What the customer handed over and got back: the cash received and its change, else the Total. */
function tendered(sale: SaleSnapshot): { amountPaid: number; changeDue: number } {
  if (sale.method !== 'cash') return { amountPaid: sale.amounts.total, changeDue: 0 };
  return { amountPaid: sale.tender.received, changeDue: sale.tender.change ?? 0 };
}

/**
 * The receipt record of the sale: under the back office's order number once it has one (the
 * local id only for a sale queued offline), with every figure the paper shows.
 */
export function saleReceiptRecord(sale: SaleSnapshot, orderNumber: string, serverOrderId: number | null, at: string) {
  const { subtotal, discount, tax, taxLabel, tip, total } = sale.amounts;
  const { amountPaid, changeDue } = tendered(sale);
  const payment: ReceiptPayment = { id: `payment-${sale.localOrderId}`, method: receiptMethod(sale.method), amount: total, createdAt: at };
  if (tip > 0) payment.tipAmount = tip;
  if (sale.method === 'cash') Object.assign(payment, { tendered: amountPaid, change: changeDue });
  return {
    id: `receipt-${sale.localOrderId}`,
    orderId: orderNumber,
    localOrderId: sale.localOrderId,
    ...(serverOrderId !== null ? { serverOrderId: String(serverOrderId) } : {}),
    total,
    subtotal,
    discountAmount: discount,
    taxAmount: tax,
    taxLabel,
    tipAmount: tip,
    ...(sale.cashierName ? { cashierName: sale.cashierName } : {}),
    printedAt: at,
    items: sale.lines.map((line) => {
      const item = receiptItemOf(line);
      return { name: item.name, qty: item.quantity, price: item.unitPrice };
    }),
    payments: [payment],
  };
}

/** What the printer is handed for the sale: its figures, the tender, the shop and the order number. */
export function saleReceiptOf(sale: SaleSnapshot, orderNumber: string): SaleReceipt {
  const cash = sale.method === 'cash';
  return {
    printer: sale.printer,
    lines: sale.lines,
    subtotal: sale.amounts.subtotal,
    taxAmount: sale.amounts.tax,
    discountAmount: sale.amounts.discount,
    tipAmount: sale.amounts.tip,
    total: sale.amounts.total,
    paymentMethod: sale.method,
    ...tendered(sale),
    orderNumber,
    businessName: sale.business.name,
    businessAddress: presentText(sale.business.address),
    businessPhone: presentText(sale.business.phone),
    cashierName: sale.cashierName,
    tableNumber: sale.tableNumber,
    footerMessage: presentText(sale.receiptFooter),
    kickDrawer: cash && sale.cashDrawerEnabled && sale.printer.cashDrawerKick,
  };
}

/**
 * Records the sale (server order and payment, or the offline queue for cash), keeps the local
 * records, starts a new cart, prints and opens the last receipt. Throws `PAYMENT_FAILED` when
 * the sale could not be recorded, or `ChargeRefused` with the back office's reason when it
 * refused the amount for an order it holds; then nothing local has changed.
 */
export async function chargeSale(sale: SaleSnapshot, deps: ChargeDeps): Promise<void> {
  let outcome: Outcome;
  try {
    outcome = await recordOnServer(sale, deps);
  } catch (failure) {
    if (positiveIntegerId(sale.serverOrderId) !== null && isApiError(failure) && failure.status === 422) {
      throw new ChargeRefused(`The back office did not take ${roundMoney(sale.amounts.total).toFixed(2)} for this order: ${failure.message}`);
    }
    throw new Error(PAYMENT_FAILED);
  }
  // The sale is recorded: from here on a failure is a warning about that step, never a failed sale.
  const at = deps.now().toISOString();
  const orderNumber = outcome.kind === 'queued' ? sale.localOrderId : outcome.orderNumber;
  await finishSale(
    {
      record: saleReceiptRecord(sale, orderNumber, outcome.kind === 'queued' ? null : outcome.serverOrderId, at),
      paper: saleReceiptOf(sale, orderNumber),
      clearCart: () => deps.newOrder(),
      afterRecords: () => {
        if (outcome.kind === 'queued') return deps.notify.warning(QUEUED_OFFLINE);
        if (outcome.kind === 'held') deps.notify.warning(HELD_ON_TILL);
        return earnPoints(sale, outcome.orderId, deps);
      },
      afterRecordsFailure: 'Loyalty points not earned',
      to: '/receipt',
    },
    deps,
  );
}
