import { nonNegative, positiveWhole } from '@/lib/ids';
import { createPersistedStore } from '../persist';
import type { CartModifier, CartProduct } from './cartProduct';
import * as pricing from './pricing';
import type { SaleFigures } from './salePricing';

export interface CartLine {
  lineId: string;
  id: string;
  productId: number;
  name: string;
  sku?: string;
  barcode?: string;
  comboId?: number;
  variantName?: string;
  unitPrice: number;
  price: number;
  quantity: number;
  modifiers: CartModifier[];
  discountPct: number;
  discountAmount: number;
  taxRate: number;
  status: string;
  notes?: string;
}

export interface CartPayment {
  amount: number;
  [extra: string]: unknown;
}

/** A payment sent for the cart's server order: the sale as checkout took it. */
export interface SentCharge {
  orderId: number;
  localOrderId: string;
  method: 'card' | 'cash' | 'qr';
  amounts: SaleFigures;
  tender: { received: number; change?: number };
}

export interface CartData {
  items: CartLine[];
  serverOrderId: number | null;
  /**
   * The server order was created by this cart's checkout and its payment did not go through. Its
   * lines cannot be changed on the back office, so changing the cart's lines starts a new order.
   */
  serverOrderFromCheckout: boolean;
  /**
   * A server order whose lines the cart took and has changed since: the back office still holds
   * it as it was, so the cart's sale is sent as a new order and this one is voided first.
   */
  replacesOrderId: number | null;
  /**
   * The payment sent for the server order, kept before it is sent: should its answer be lost and
   * the order be found paid, the sale is finished from it instead of charged again.
   */
  sentCharge: SentCharge | null;
  orderId: null;
  orderType: string;
  branchId: number | null;
  terminalId: number | null;
  employeeId: number | null;
  tableId: number | null;
  floorId: number | null;
  tableNumber: string | null;
  customerId: number | null;
  customerName: string | null;
  notes: string;
  isHeld: boolean;
  orderDiscount: pricing.OrderDiscount | null;
  tipAmount: number;
  payments: CartPayment[];
}

export interface CartActions {
  addItem: (product: CartProduct) => void;
  removeItem: (lineId: string) => void;
  updateQuantity: (lineId: string, quantity: number) => void;
  updateItemNotes: (lineId: string, notes: string) => void;
  /** Lines of a product whose catalogue price changed take the new price (an order the back office keeps is left alone). */
  repriceLines: (prices: ReadonlyMap<number, number>) => void;
  setItemDiscount: (lineId: string, percent: number, amount: number) => void;
  setCustomer: (id: number | null, name?: string | null) => void;
  setTable: (tableId: number | null, floorId: number | null) => void;
  setTableNumber: (text: string | null) => void;
  /** A server order the cart continues (a resumed one, set after its lines): its lines stay the back office's. */
  setServerOrderId: (id: number | null) => void;
  /** The replaced order is voided on the back office: the cart's sale is a new order now. */
  replacedOrderRetired: () => void;
  /** The order checkout created for the cart before its payment failed, charged on the next try. */
  keepCheckoutOrder: (id: number) => void;
  noteChargeSent: (charge: SentCharge | null) => void;
  setContext: (branchId: number, terminalId: number, employeeId: number) => void;
  setOrderDiscount: (discount: pricing.OrderDiscount | null) => void;
  setTip: (amount: number) => void;
  addPayment: (payment: CartPayment) => void;
  clearCart: () => void;
  newOrder: () => void;
  /*
   * The cart's own pricing: lines without a rate carry no tax here. No screen reads these; the
   * sale's figures (the terminal-wide rate included) are `useCartFigures` and `priceCart`.
   */
  subtotal: () => number;
  taxTotal: () => number;
  total: () => number;
  amountPaid: () => number;
  amountDue: () => number;
}

export type CartState = CartData & CartActions;

export function emptyCart(): CartData {
  return {
    items: [], serverOrderId: null, serverOrderFromCheckout: false, replacesOrderId: null, sentCharge: null, orderId: null, orderType: 'takeaway',
    branchId: null, terminalId: null, employeeId: null,
    tableId: null, floorId: null, tableNumber: null,
    customerId: null, customerName: null, notes: '', isHeld: false,
    orderDiscount: null, tipAmount: 0, payments: [],
  };
}

/**
 * productId:variant:modifier ids in text order. A combo's key carries its "combo_" prefix so
 * that combo 4 and catalogue item 4 stay two lines.
 */
export function buildLineId(product: Pick<CartProduct, 'productId' | 'comboId' | 'variantName' | 'modifiers'>): string {
  const key = product.comboId !== undefined ? `combo_${product.productId}` : String(product.productId);
  const modifierIds = (product.modifiers ?? []).map((m) => String(m.id)).sort();
  return `${key}:${product.variantName ?? ''}:${modifierIds.join(',')}`;
}

function clampRange(value: number, low: number, high: number): number {
  return Number.isFinite(value) ? Math.min(high, Math.max(low, value)) : low;
}

function newLine(product: CartProduct): CartLine {
  const lineId = buildLineId(product);
  const price = nonNegative(product.unitPrice);
  return {
    lineId, id: lineId,
    productId: product.productId,
    name: product.name,
    sku: product.sku,
    barcode: product.barcode,
    comboId: product.comboId,
    variantName: product.variantName,
    unitPrice: price,
    price,
    quantity: 1,
    modifiers: (product.modifiers ?? []).map((m) => ({ ...m, priceDelta: nonNegative(m.priceDelta) })),
    discountPct: 0,
    discountAmount: 0,
    taxRate: nonNegative(product.taxRate),
    status: 'pending',
    ...(typeof product.notes === 'string' && product.notes !== '' ? { notes: product.notes } : {}),
  };
}

function dataOf(state: CartState): CartData {
  const data = emptyCart();
  for (const key of Object.keys(data) as Array<keyof CartData>) (data as unknown as Record<string, unknown>)[key] = state[key];
  return data;
}

export const useCartStore = createPersistedStore<CartState, CartData>(
  (set, get) => {
    // Changed lines never reach a server order already created (by checkout, or one resumed): the
    // sale becomes a new order that replaces it. An emptied cart replaces nothing.
    const lines = (s: CartState, items: CartLine[]): Partial<CartData> => {
      if (items.length === 0) return { items, serverOrderId: null, serverOrderFromCheckout: false, replacesOrderId: null };
      if (s.serverOrderId === null) return { items };
      return { items, serverOrderId: null, serverOrderFromCheckout: false, replacesOrderId: s.serverOrderId };
    };
    const mapLine = (lineId: string, change: (line: CartLine) => CartLine) =>
      set((s) => lines(s, s.items.map((line) => (line.lineId === lineId ? change(line) : line))));
    return {
      ...emptyCart(),
      addItem: (product) =>
        set((s) => {
          const lineId = buildLineId(product);
          if (s.items.some((line) => line.lineId === lineId)) {
            return lines(s, s.items.map((line) => (line.lineId === lineId ? { ...line, quantity: line.quantity + 1 } : line)));
          }
          return lines(s, [...s.items, newLine(product)]);
        }),
      removeItem: (lineId) => set((s) => lines(s, s.items.filter((line) => line.lineId !== lineId))),
      updateQuantity: (lineId, quantity) => {
        const whole = positiveWhole(quantity);
        if (whole === null) get().removeItem(lineId);
        else mapLine(lineId, (line) => ({ ...line, quantity: whole }));
      },
      updateItemNotes: (lineId, notes) => mapLine(lineId, (line) => ({ ...line, notes })),
      repriceLines: (prices) =>
        set((s) => {
          // A resumed order is priced by the back office; one checkout made is started again.
          if (s.serverOrderId !== null && !s.serverOrderFromCheckout) return {};
          const repriced = (line: CartLine) => {
            const price = line.comboId === undefined ? prices.get(line.productId) : undefined;
            return price === undefined || nonNegative(price) === line.unitPrice ? line : { ...line, unitPrice: nonNegative(price), price: nonNegative(price) };
          };
          const items = s.items.map(repriced);
          return items.some((line, index) => line !== s.items[index]) ? lines(s, items) : {};
        }),
      setItemDiscount: (lineId, percent, amount) =>
        mapLine(lineId, (line) => ({ ...line, discountPct: clampRange(percent, 0, 100), discountAmount: nonNegative(amount) })),
      setCustomer: (id, name) => {
        const customerId = positiveWhole(id);
        const trimmed = typeof name === 'string' ? name.trim() : '';
        set(customerId === null
          ? { customerId: null, customerName: null }
          : { customerId, customerName: trimmed === '' ? null : trimmed });
      },
      setTable: (tableId, floorId) => set({ tableId: positiveWhole(tableId), floorId: positiveWhole(floorId) }),
      setTableNumber: (text) => {
        const trimmed = typeof text === 'string' ? text.trim() : '';
        set({ tableNumber: trimmed === '' ? null : trimmed });
      },
      setServerOrderId: (id) => set({ serverOrderId: positiveWhole(id), serverOrderFromCheckout: false, replacesOrderId: null }),
      replacedOrderRetired: () => set({ replacesOrderId: null }),
      keepCheckoutOrder: (id) => {
        const serverOrderId = positiveWhole(id);
        set({ serverOrderId, serverOrderFromCheckout: serverOrderId !== null, replacesOrderId: null });
      },
      noteChargeSent: (charge) => set({ sentCharge: charge }),
      setContext: (branchId, terminalId, employeeId) => {
        const ids = [positiveWhole(branchId), positiveWhole(terminalId), positiveWhole(employeeId)];
        const [b, t, e] = ids.includes(null) ? [null, null, null] : ids;
        set({ branchId: b ?? null, terminalId: t ?? null, employeeId: e ?? null });
      },
      setOrderDiscount: (discount) =>
        set({
          orderDiscount: discount === null ? null : {
            type: discount.type,
            value: discount.type === 'percentage' ? clampRange(discount.value, 0, 100) : nonNegative(discount.value),
          },
        }),
      setTip: (amount) => set({ tipAmount: nonNegative(amount) }),
      addPayment: (payment) => set((s) => ({ payments: [...s.payments, { ...payment, amount: nonNegative(payment.amount) }] })),
      clearCart: () => set(emptyCart()),
      newOrder: () => set((s) => ({ ...emptyCart(), branchId: s.branchId, terminalId: s.terminalId, employeeId: s.employeeId })),
      subtotal: () => pricing.subtotal(get()),
      taxTotal: () => pricing.taxTotal(get()),
      total: () => pricing.total(get()),
      amountPaid: () => pricing.amountPaid(get()),
      amountDue: () => pricing.amountDue(get()),
    };
  },
  { name: 'pos-active-cart', version: 1, partialize: dataOf },
);
