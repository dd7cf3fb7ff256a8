import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { call, ownerSuite } from './helpers.ts';

const suite = ownerSuite();

const send = (method: string, path: string, body?: unknown) =>
  call(suite.bo, path, { method, headers: { 'content-type': 'application/json', ...suite.auth }, ...(body === undefined ? {} : { body: JSON.stringify(body) }) });

describe('receipts', () => {
  it('lists paid orders newest first with the time paid, the customer and the lines as the terminal reads them', async () => {
    await send('POST', '/pos/orders', { items: [{ name: 'Flat White', quantity: 2, unit_price: 3.9 }], customer_name: 'Alice' });
    await send('POST', '/pos/orders', { items: [{ name: 'Scone', quantity: 1, unit_price: 2.5 }] });
    await send('POST', '/pos/orders/1/payment', { payment_method: 'cash', amount_paid: 10 });
    await send('POST', '/pos/orders/2/payment', { payment_method: 'qr', amount_paid: 2.7 });
    const { receipts } = (await send('GET', '/pos/receipts')).body;
    assert.deepEqual(receipts.map((r: { id: number }) => r.id), [2, 1]);
    assert.equal(receipts[1].paid_at, receipts[1].created_at);
    assert.equal(receipts[1].customer_name, 'Alice');
    assert.equal(receipts[0].customer_name, null);
    assert.deepEqual([receipts[1].items[0].name, receipts[1].items[0].qty, receipts[1].items[0].price], ['Flat White', 2, 3.9]);
    assert.equal(receipts[0].payment_method, 'qr');
  });

  it('e-mails a known receipt to a well-formed address only', async () => {
    await send('POST', '/pos/orders', { items: [{ name: 'Scone', quantity: 1, unit_price: 2.5 }] });
    await send('POST', '/pos/orders/1/payment', { payment_method: 'card', amount_paid: 2.7 });
    assert.equal((await send('POST', '/pos/receipts/1/email', { email: 'ola@example.test' })).status, 200);
    assert.equal((await send('POST', '/pos/receipts/1/email', { email: 'not an address' })).status, 422);
    assert.equal((await send('POST', '/pos/receipts/9/email', { email: 'ola@example.test' })).status, 404);
  });
});
