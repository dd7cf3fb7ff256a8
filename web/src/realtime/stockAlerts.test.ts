// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { createStockAlerts } from './stockAlerts';

const out = (product_id: number, extra: Record<string, unknown> = {}) => ({ topic: 'owner:1', type: 'pos:stock:out', product_id, ...extra });
const low = (product_id: number, extra: Record<string, unknown> = {}) => ({ topic: 'owner:1', type: 'pos:stock:low', product_id, ...extra });

describe('stock alerts', () => {
  it.each([
    [out(12, { product_name: 'Oat Milk' }), { kind: 'error', title: 'Oat Milk is out of stock', description: 'Remove from menu or update inventory.', durationMs: 10_000 }],
    [out(12), { kind: 'error', title: 'A product is out of stock' }],
    [low(12, { product_name: 'Croissant', current_qty: 3, threshold: 10 }), { kind: 'warning', title: 'Croissant running low', description: '3 remaining (threshold: 10).', durationMs: 8_000 }],
    [low(12, { product_name: 'Croissant', current_qty: 0 }), { description: '0 remaining (threshold: ?).' }],
    [low(12), { title: 'A product running low', description: '? remaining (threshold: ?).' }],
  ])('%j shows %j', (event, toast) => {
    expect(createStockAlerts(() => 0)(event)).toMatchObject(toast);
  });

  it('ignores other event types', () => {
    expect(createStockAlerts()({ topic: 'owner:1', type: 'pos:order:created' })).toBeNull();
  });

  it('shows one alert per product and kind every five minutes', () => {
    let now = 1_000_000;
    const alertFor = createStockAlerts(() => now);
    expect(alertFor(out(12))).not.toBeNull();
    now += 299_999;
    expect(alertFor(out(12))).toBeNull();
    expect(alertFor(low(12))).not.toBeNull();
    expect(alertFor(out(13))).not.toBeNull();
    now += 1;
    expect(alertFor(out(12))).not.toBeNull();
  });
});
