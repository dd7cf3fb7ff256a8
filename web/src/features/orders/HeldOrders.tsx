import { useQuery } from '@tanstack/react-query';
import type { ReactNode } from 'react';
import { useNavigate } from 'react-router';
import { toast } from 'sonner';
import { EmptyState } from '@/components/EmptyState';
import { formatDateTime, formatMoney } from '@/components/format';
import { ScreenLayout } from '@/components/frame/ScreenLayout';
import { useCartStore } from '@/stores/cart/cartStore';
import type { CartProduct } from '@/stores/cart/cartProduct';
import { useHeldOrdersStore, type HeldOrder } from '@/stores/heldOrders';
import { saleBusyText } from '@/stores/saleWork';
import { useSettingsStore } from '@/stores/settings';
import { failureText } from '@/api/errors';
import { tableRoute } from '@/lib/tableRoute';
import { heldOrdersQuery } from './api/heldOrders';
import { heldOrderProducts, serverHeldProducts, type ServerHeldOrder } from './heldOrdersWorkflow';
import './orders.css';

export const CART_BUSY = 'Finish or clear the current order before bringing back another.';

/**
 * A cart that continues a server order is charged as that order, so nothing else may join it;
 * a server order resumed into a cart with lines would be charged with them too.
 */
function checkCartFor(kind: 'local' | 'server', serverOrderId: number | null, lines: number) {
  const busy = saleBusyText();
  if (busy !== null) throw new Error(busy);
  if (serverOrderId !== null || (kind === 'server' && lines > 0)) throw new Error(CART_BUSY);
}

/** What a held order brings back into the cart, or null once the refusal has been toasted. */
function bringBack<T>(kind: 'local' | 'server', read: () => T, fallback: string): T | null {
  try {
    const cart = useCartStore.getState();
    checkCartFor(kind, cart.serverOrderId, cart.items.length);
    return read();
  } catch (failure) {
    toast.error(failureText(failure, fallback));
    return null;
  }
}

function addAll(products: CartProduct[]) {
  const { addItem } = useCartStore.getState();
  for (const product of products) addItem(product);
}

function HeldSection({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="held-section" aria-label={title}>
      <h2>{title}</h2>
      <ul className="held-list">{children}</ul>
    </section>
  );
}

function HeldRow({ title, meta, note, children }: { title: string; meta: string; note?: string; children: ReactNode }) {
  return (
    <li className="held-row">
      <div className="held-row-top">
        <div>
          <div className="held-row-title">{title}</div>
          <div className="held-row-meta">{meta}</div>
          {note ? <div className="held-note">{note}</div> : null}
        </div>
        <div className="held-buttons">{children}</div>
      </div>
    </li>
  );
}

export default function HeldOrders() {
  const currency = useSettingsStore((s) => s.currency);
  const local = useHeldOrdersStore((s) => s.orders);
  const navigate = useNavigate();
  const server = useQuery(heldOrdersQuery()).data ?? [];

  const release = (order: HeldOrder) => {
    const products = bringBack('local', () => heldOrderProducts(order), 'Failed to release held order');
    if (!products) return;
    useHeldOrdersStore.getState().release(order.id);
    addAll(products);
    useCartStore.getState().setTableNumber(order.tableNumber ?? null);
    if (order.tableNumber) useCartStore.getState().setTable(order.tableId ?? null, null);
    toast.success(`Released ${order.label}`);
    // The terminal takes its table from the address and clears one that is not there.
    void navigate(order.tableNumber ? tableRoute(order.tableNumber, order.tableId) : '/');
  };

  const resume = (order: ServerHeldOrder) => {
    const resumed = bringBack('server', () => serverHeldProducts(order), 'Failed to resume held order');
    if (!resumed) return;
    // The lines first: the cart continues the order as the back office holds it, and only a
    // change made after this replaces it.
    addAll(resumed.products);
    useCartStore.getState().setServerOrderId(resumed.orderId);
    if (order.tableId !== undefined) useCartStore.getState().setTable(order.tableId, null);
    toast.success(`Resumed order #${order.orderNumber}`);
    void navigate('/');
  };

  return (
    <ScreenLayout title="Held Orders">
      <div className="orders-page">
        {server.length === 0 && local.length === 0 ? <EmptyState title="No held orders" /> : null}
        {server.length > 0 ? (
          <HeldSection title="Server">
            {server.map((order) => (
              <HeldRow
                key={order.id}
                title={`#${order.orderNumber}`}
                meta={[order.customerName ?? 'Guest', formatMoney(order.total, currency), formatDateTime(order.createdAt)].join(' · ')}
              >
                <button type="button" className="held-button primary" onClick={() => resume(order)}>Resume</button>
              </HeldRow>
            ))}
          </HeldSection>
        ) : null}
        {local.length > 0 ? (
          <HeldSection title="Local">
            {local.map((order) => (
              <HeldRow
                key={order.id}
                title={order.label}
                meta={`${order.items.length} items · ${formatDateTime(order.createdAt)}${order.tableNumber ? ` · Table ${order.tableNumber}` : ''}`}
                note={order.note}
              >
                <button type="button" className="held-button primary" onClick={() => release(order)}>Release</button>
                <button type="button" className="held-button danger" onClick={() => useHeldOrdersStore.getState().remove(order.id)}>
                  Discard
                </button>
              </HeldRow>
            ))}
          </HeldSection>
        ) : null}
      </div>
    </ScreenLayout>
  );
}
