// Held orders: the server's parked orders as the held-orders screen reads them, and the
// conversions that bring a held order back into the active cart as cart products.
import { positiveIntegerId } from '@/lib/ids';
import type { CartModifier, CartProduct } from '@/stores/cart/cartProduct';
import type { HeldOrder } from '@/stores/heldOrders';
import { idText, listAt, textOf, type Reply } from '@/lib/readers';
import { isRecord } from '@/lib/records';

export interface HeldLine {
  id?: string;
  itemId?: string;
  menuItemId?: string;
  productId?: string;
  name: string;
  quantity?: number;
  qty?: number;
  unitPrice?: number;
  price?: number;
  /** The line's own rate as the back office holds it, in percent. */
  taxRate?: number;
  /** Set when the line is a combo. */
  comboId?: number;
  notes?: string;
}

export interface ServerHeldOrder {
  id: string;
  orderNumber: string;
  customerName?: string;
  total: number;
  createdAt: string;
  /** The table the order is booked on, when it is. */
  tableId?: number;
  items?: HeldLine[];
}

export const RELEASE_ITEM_ERROR = 'This held order contains an item that cannot be restored.';
export const RESUME_ERROR = 'This server held order needs synced menu item data before it can be resumed.';

const positiveCount = (value: unknown) => (typeof value === 'number' && Number.isInteger(value) && value > 0 ? value : 1);
const price = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) && value >= 0 ? value : 0);

function readHeldLine(entry: Reply): HeldLine {
  const line: HeldLine = { name: typeof entry.name === 'string' ? entry.name : 'Item' };
  for (const key of ['id', 'itemId', 'menuItemId', 'productId'] as const) {
    const id = idText(entry[key]);
    if (id !== undefined) line[key] = id;
  }
  for (const key of ['quantity', 'qty'] as const) if (entry[key] !== undefined) line[key] = positiveCount(entry[key]);
  for (const key of ['unitPrice', 'price'] as const) if (entry[key] !== undefined) line[key] = price(entry[key]);
  if (entry.taxRate !== undefined) line.taxRate = price(entry.taxRate);
  if (typeof entry.notes === 'string' && entry.notes.trim() !== '') line.notes = entry.notes;
  const comboId = positiveIntegerId(entry.comboId);
  if (comboId !== null) line.comboId = comboId;
  return line;
}

function readServerHeld(entry: unknown): ServerHeldOrder | null {
  if (!isRecord(entry)) return null;
  const id = idText(entry.id);
  const total = entry.total;
  const createdAt = textOf(entry, 'createdAt');
  if (id === undefined || createdAt === undefined || typeof total !== 'number' || !Number.isFinite(total) || total < 0) return null;
  const order: ServerHeldOrder = { id, orderNumber: textOf(entry, 'orderNumber') ?? id, total, createdAt };
  const customerName = textOf(entry, 'customerName');
  if (customerName !== undefined) order.customerName = customerName;
  const tableId = positiveIntegerId(entry.tableId);
  if (tableId !== null) order.tableId = tableId;
  if (Array.isArray(entry.items)) order.items = entry.items.filter(isRecord).map(readHeldLine);
  return order;
}

// Unlike the order list, a bare `data` list is not read here.
const HELD_PATHS = [['orders'], ['data', 'orders'], ['data', 'data']] as const;

export function normalizeHeldOrders(reply: unknown): ServerHeldOrder[] {
  return listAt(reply, HELD_PATHS).map(readServerHeld).filter((order): order is ServerHeldOrder => order !== null);
}

function repeat(product: CartProduct, times: number): CartProduct[] {
  return Array.from({ length: times }, () => product);
}

/** The combo a cart line id ("combo_4", "combo_4::") stands for, or null for any other id. */
function comboOfLineId(id: string): number | null {
  return positiveIntegerId(/^combo_(\d+)$/.exec(id.split(':')[0] ?? '')?.[1]);
}

/** The members a held item keeps that price its line: its rate, modifiers, combo and variant. */
function pricedMembers(item: HeldOrder['items'][number]): Pick<CartProduct, 'taxRate' | 'modifiers' | 'comboId' | 'variantName'> {
  const members: Pick<CartProduct, 'taxRate' | 'modifiers' | 'comboId' | 'variantName'> = {};
  if (typeof item.taxRate === 'number') members.taxRate = price(item.taxRate);
  if (Array.isArray(item.modifiers)) members.modifiers = item.modifiers.filter(isRecord) as unknown as CartModifier[];
  if (typeof item.variantName === 'string') members.variantName = item.variantName;
  const comboId = positiveIntegerId(item.comboId);
  if (comboId !== null) members.comboId = comboId;
  return members;
}

/**
 * A local held order's items as cart products, one per unit. The terminal stores cart line ids
 * ("12:variant:modifiers", a combo's "combo_4::"), so the product id is the id itself or its part
 * before the first colon, the product id the item kept, or the combo's id.
 */
export function heldOrderProducts(order: HeldOrder): CartProduct[] {
  return order.items.flatMap((item) => {
    const id = String(item.id ?? '');
    const members = pricedMembers(item);
    const lineKey = id.split(':')[0] ?? '';
    const comboKey = comboOfLineId(id);
    // A combo line held with only its line id still comes back as that combo.
    if (comboKey !== null && members.comboId === undefined) members.comboId = comboKey;
    const productId = positiveIntegerId(id) ?? comboKey ?? positiveIntegerId(lineKey) ?? positiveIntegerId(item.productId) ?? members.comboId ?? null;
    if (productId === null) throw new Error(RELEASE_ITEM_ERROR);
    const amount = price(item.price);
    // The line's note is a kitchen instruction (an allergy, say): it comes back with the line.
    const notes = typeof item.notes === 'string' && item.notes !== '' ? { notes: item.notes } : {};
    return repeat({ id, productId, name: item.name, unitPrice: amount, price: amount, ...members, ...notes }, positiveCount(item.quantity));
  });
}

/** The server order id and one cart product per unit of a server held order. */
export function serverHeldProducts(order: ServerHeldOrder): { orderId: number; products: CartProduct[] } {
  const orderId = positiveIntegerId(order.id);
  if (orderId === null) throw new Error(RESUME_ERROR);
  const products = (order.items ?? []).flatMap((line) => {
    const ids = [line.menuItemId, line.productId, line.itemId];
    const combo = line.comboId ?? ids.map((id) => (id === undefined ? null : comboOfLineId(id))).find((id) => id !== null) ?? null;
    const productId = combo ?? ids.map(positiveIntegerId).find((id) => id !== null) ?? null;
    if (productId === null) throw new Error(RESUME_ERROR);
    const amount = line.unitPrice ?? line.price ?? 0;
    const name = line.name.trim() || 'Item';
    // A combo comes back as the combo line the terminal rang up, at the price it was held at.
    const product: CartProduct = combo === null
      ? { id: String(productId), productId, name, unitPrice: amount, price: amount }
      : { id: `combo_${combo}`, productId: combo, comboId: combo, name, unitPrice: amount, price: amount };
    // The back office's own rate for the line, so the cart prices it as the order was priced.
    if (line.taxRate !== undefined) product.taxRate = line.taxRate;
    if (line.notes !== undefined) product.notes = line.notes;
    return repeat(product, line.quantity ?? line.qty ?? 1);
  });
  return { orderId, products };
}
