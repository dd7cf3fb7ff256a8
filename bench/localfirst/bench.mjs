// Figures, each with its goal: queueing one offline sale (an order and its payment) as the
// queue fills to 1,000 sales, the last 100 against the first 100 (goal 1.2); the local time per replayed row (the pass's time less the time
// spent waiting for the server; goal 2 ms), beside sending the same writes straight through the
// HTTP client; and a cached read of a 1,000-item catalogue (goal 5 ms), beside the same read
// answered by the server. Runs on its own (bench/localfirst/run), for any summary to call.
import { launchBrowser } from '../../web/e2e/harness.mjs';
import { record } from '../figures.mjs';
import { buildPage, signIn, startPageServer } from '../../web/e2e/localfirst/page.mjs';

const CREATES = 1000;
const QUEUE_WINDOW = 100;
const QUEUE_GOAL = 1.2;
const REPLAY_GOAL_MS = 2;
const CACHED_GOAL_MS = 5;
const READS = 50;
const ITEM = { name: 'Flat White', menu_item_id: 3, quantity: 2, unit_price: 3.9, tax_rate: 0 };

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const fixed = (value, digits = 2) => value.toFixed(digits);
const verdict = (value, goal) => `ratio ${fixed(value / goal)}  goal <= ${fixed(goal)} ms ${value <= goal ? 'MET' : 'NOT MET'}`;

buildPage();
const server = await startPageServer();
const browser = await launchBrowser();
try {
  await signIn(browser.context, server);
  const { page, context } = browser;
  await page.goto(`${server.origin}/?manual`);
  await page.locator('#state', { hasText: 'ready' }).waitFor();

  // The layer's database side loaded, as a page has it shortly after start-up.
  await page.evaluate(() => window.localFirstPage.loadStored());
  // Queue CREATES sales offline, each an order and its payment on the local id, timed one by one.
  await context.setOffline(true);
  const { queued, saleMs } = await page.evaluate(async ({ creates, item }) => {
    const { posApi } = window.localFirstPage;
    const times = [];
    for (let i = 0; i < creates; i += 1) {
      const start = performance.now();
      const created = await posApi.createOrder({ location_id: 1, type: 'takeaway', items: [item] });
      await posApi.chargeOrder(created.data.id, { payment_method: 'card', amount_paid: 100 });
      times.push(performance.now() - start);
    }
    return { queued: await window.localFirstPage.localDb.apiMutations.count(), saleMs: times };
  }, { creates: CREATES, item: ITEM });
  await context.setOffline(false);
  await server.clearJournal();

  const replay = await page.evaluate(async () => {
    const { apiClient, replayMutations, timedClient, localDb } = window.localFirstPage;
    const { client, timing } = timedClient(apiClient);
    const start = performance.now();
    await replayMutations(client);
    return { totalMs: performance.now() - start, serverMs: timing.serverMs, calls: timing.calls, left: await localDb.apiMutations.count() };
  });
  const journal = await server.journal();
  const paidToServerIds = journal.filter((entry) => /^\/pos\/orders\/\d+\/payment$/.test(entry.path) && entry.status === 200).length;
  if (replay.left !== 0 || replay.calls !== queued || paidToServerIds !== CREATES) {
    throw new Error(`replay incomplete: ${replay.left} left, ${replay.calls} sent, ${paidToServerIds} payments accepted`);
  }

  // Peer: the same writes sent straight through the HTTP client, no local layer.
  await server.control('POST', '/_control/reset', {});
  const direct = await page.evaluate(async ({ creates, item }) => {
    const { apiClient } = window.localFirstPage;
    const start = performance.now();
    for (let i = 0; i < creates; i += 1) {
      const created = await apiClient.post('/pos/orders', { location_id: 1, type: 'takeaway', items: [item] });
      await apiClient.post(`/pos/orders/${created.data.id}/payment`, { payment_method: 'card', amount_paid: 100 });
    }
    return performance.now() - start;
  }, { creates: CREATES, item: ITEM });

  // A 1,000-item catalogue, as the server would send it.
  const items = Array.from({ length: 1000 }, (_, i) => ({
    id: i + 1, name: `Item ${i + 1}`, price: 1 + (i % 40) / 4, category: `Category ${i % 12}`, image: `images/menu/${i + 1}.png`,
    available: true, sku: `SKU-${i + 1}`, stock: 100, description: 'A believable description of this item.', tax_rate: 0.1, barcode: String(5000000000000 + i),
  }));
  await server.control('POST', '/_control/faults', { path: '/pos/menu-items', method: 'GET', status: 200, body: { items }, times: READS + 1 });
  const online = await page.evaluate(async (reads) => {
    const { posApi } = window.localFirstPage;
    const times = [];
    for (let i = 0; i <= reads; i += 1) {
      const start = performance.now();
      const result = await posApi.getMenuItems();
      times.push(performance.now() - start);
      if (!result.ok || result.data.items.length !== 1000) throw new Error('online read failed');
    }
    return times.slice(1);
  }, READS);
  await context.setOffline(true);
  const cached = await page.evaluate(async (reads) => {
    const { posApi } = window.localFirstPage;
    const times = [];
    for (let i = 0; i < reads; i += 1) {
      const start = performance.now();
      const result = await posApi.getMenuItems();
      times.push(performance.now() - start);
      if (!result.ok || result.data.items.length !== 1000) throw new Error('cached read failed');
    }
    return times;
  }, READS);
  await context.setOffline(false);

  const firstSales = median(saleMs.slice(0, QUEUE_WINDOW));
  const lastSales = saleMs.slice(-QUEUE_WINDOW);
  const queueRatio = median(lastSales) / firstSales;
  console.log(`queueing one offline sale (order + payment): first ${QUEUE_WINDOW} median ${fixed(firstSales)} ms, last ${QUEUE_WINDOW} of ${CREATES} median ${fixed(median(lastSales))} ms`);
  console.log(`  last/first ratio ${fixed(queueRatio)}  goal <= ${fixed(QUEUE_GOAL)} ${queueRatio <= QUEUE_GOAL ? 'MET' : 'NOT MET'}`);
  const rows = queued;
  const overhead = (replay.totalMs - replay.serverMs) / rows;
  console.log(`replay: ${rows} queued writes (${CREATES} sales, each a create and a payment on its local id)`);
  console.log(`  total ${fixed(replay.totalMs, 0)} ms, ${fixed(rows / (replay.totalMs / 1000), 0)} rows/s`);
  console.log(`  waiting for the server ${fixed(replay.serverMs, 0)} ms`);
  console.log(`  local time per row ${fixed(overhead)} ms  ${verdict(overhead, REPLAY_GOAL_MS)}`);
  console.log(`  peer, the same writes sent straight through the HTTP client: ${fixed(direct, 0)} ms; replay/peer ratio ${fixed(replay.totalMs / direct)}`);
  // The database work overlaps the requests: what it delays them by shows here, not above.
  console.log(`  replay time over the peer's, per row: ${fixed((replay.totalMs - direct) / rows)} ms`);
  const range = `${fixed(Math.min(...cached))}..${fixed(Math.max(...cached))}`;
  console.log(`cached read of a 1,000-item catalogue: median ${fixed(median(cached))} ms (${range}, ${READS} reads)  ${verdict(median(cached), CACHED_GOAL_MS)}`);
  console.log(`  peer, the same read answered by the server: median ${fixed(median(online))} ms; cached/peer ratio ${fixed(median(cached) / median(online))}`);
  const problems = browser.problems([/Failed to load resource/]);
  if (problems.length > 0) throw new Error(problems.join('\n'));
  record({
    key: 'offline-queueing', measured: `${fixed(median(lastSales))} ms/sale at ${CREATES - QUEUE_WINDOW}..${CREATES} queued`, peer: `first ${QUEUE_WINDOW}: ${fixed(firstSales)} ms/sale`,
    ratios: lastSales.map((ms) => ms / firstSales), goal: QUEUE_GOAL,
  });
  record({ key: 'replay', measured: `${fixed(overhead)} ms/row`, peer: `budget ${REPLAY_GOAL_MS} ms/row`, ratios: [overhead / REPLAY_GOAL_MS], goal: 1 });
  record({
    key: 'cached-read', measured: `${fixed(median(cached))} ms`, peer: `budget ${CACHED_GOAL_MS} ms`, ratios: cached.map((ms) => ms / CACHED_GOAL_MS), goal: 1,
  });
} finally {
  await browser.close();
  await server.stop();
}
