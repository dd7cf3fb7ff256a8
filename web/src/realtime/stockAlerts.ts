import type { RealtimeEvent } from './RealtimeClient';

export const STOCK_ALERT_QUIET_MS = 300_000;

export interface StockToast {
  kind: 'error' | 'warning';
  title: string;
  description: string;
  durationMs: number;
}

function field(value: unknown): string {
  return value === undefined || value === null ? '?' : String(value);
}

/**
 * Turns stock events into toasts, at most one per product and kind every five minutes.
 * The memory lives as long as the returned function.
 */
export function createStockAlerts(now: () => number = Date.now): (event: RealtimeEvent) => StockToast | null {
  const lastShown = new Map<string, number>();
  return (event) => {
    const kind = event.type === 'pos:stock:out' ? 'out' : event.type === 'pos:stock:low' ? 'low' : null;
    if (!kind) return null;
    const key = `${kind}:${String(event.product_id)}`;
    const at = now();
    const last = lastShown.get(key);
    if (last !== undefined && at - last < STOCK_ALERT_QUIET_MS) return null;
    lastShown.set(key, at);
    const name = typeof event.product_name === 'string' ? event.product_name : 'A product';
    if (kind === 'out') {
      return { kind: 'error', title: `${name} is out of stock`, description: 'Remove from menu or update inventory.', durationMs: 10_000 };
    }
    return {
      kind: 'warning',
      title: `${name} running low`,
      description: `${field(event.current_qty)} remaining (threshold: ${field(event.threshold)}).`,
      durationMs: 8_000,
    };
  };
}
