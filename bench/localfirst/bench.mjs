// Figures, each with its goal: queueing one offline sale (an order and its payment) as the
// queue fills to 1,000 sales, the last 100 against the first 100 (goal 1.2); the local time per
// replayed row (the pass's time less the time spent waiting for the server; goal 2 ms); replay
// against sending the same writes straight through the HTTP client, in alternating rounds (goal
// 1.2); a cached read of a 1,000-item catalogue (goal 5 ms), beside the same read answered by the
// server; and the first cached read in a freshly started page, against a bare IndexedDB open and
// get of the same row in a page started the same way, alternating (goal 1.5). Runs on its own
// (bench/localfirst/run), for any summary to call.
import { launchBrowser } from '../../web/e2e/harness.mjs';
import { record } from '../figures.mjs';
import { buildPage, signIn, startPageServer } from '../../web/e2e/localfirst/page.mjs';

const CREATES = 1000;
const QUEUE_WINDOW = 100;
const QUEUE_GOAL = 1.2;
const REPLAY_GOAL_MS = 2;
const CACHED_GOAL_MS = 5;
const READS = 50;
const REPLAY_ROUNDS = 5;
const ROUND_SALES = 200;
const REPLAY_VS_DIRECT_GOAL = 1.2;
const RESTARTS = 9;
const FIRST_READ_GOAL = 1.5;
const ITEM = { name: 'Flat White', menu_item_id: 3, quantity: 2, unit_price: 3.9, tax_rate: 0 };

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const fixed = (value, digits = 2) => value.toFixed(digits);
const verdict = (value, goal) => `ratio ${fixed(value / goal)}  goal <= ${fixed(goal)} ms ${value <= goal ? 'MET' : 'NOT MET'}`;

// In the page: queue `creates` sales offline (order and payment on its local id), each timed.
const QUEUE_SALES = async ({ creates, item }) => {
  const { posApi } = window.localFirstPage;
  const times = [];
  for (let i = 0; i < creates; i += 1) {
    const start = performance.now();
    const created = await posApi.createOrder({ location_id: 1, type: 'takeaway', items: [item] });
    await posApi.chargeOrder(created.data.id, { payment_method: 'card', amount_paid: 100 });
    times.push(performance.now() - start);
  }
  // The sales' own list patches and log lines, done after their answers, are the queueing's
  // work: finished here, untimed, so that they do not run inside the replay timed next.
  await window.localFirstPage.backgroundDone();
  return { queued: await window.localFirstPage.localDb.apiMutations.count(), saleMs: times };
};
// In the page: one replay pass over the queue, with the time spent waiting for the server.
const REPLAY = async () => {
  const { apiClient, replayMutations, timedClient, localDb } = window.localFirstPage;
  const { client, timing } = timedClient(apiClient);
  const start = performance.now();
  await replayMutations(client);
  return { totalMs: performance.now() - start, serverMs: timing.serverMs, calls: timing.calls, left: await localDb.apiMutations.count() };
};
// In the page: the same sales sent straight through the HTTP client, no local layer.
const DIRECT = async ({ creates, item }) => {
  const { apiClient } = window.localFirstPage;
  const start = performance.now();
  for (let i = 0; i < creates; i += 1) {
    const created = await apiClient.post('/pos/orders', { location_id: 1, type: 'takeaway', items: [item] });
    await apiClient.post(`/pos/orders/${created.data.id}/payment`, { payment_method: 'card', amount_paid: 100 });
  }
  return performance.now() - start;
};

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
  const { queued, saleMs } = await page.evaluate(QUEUE_SALES, { creates: CREATES, item: ITEM });
  await context.setOffline(false);
  await server.clearJournal();

  const replay = await page.evaluate(REPLAY);
  const checkReplay = async (result, sales, rows) => {
    const journal = await server.journal();
    const paidToServerIds = journal.filter((entry) => /^\/pos\/orders\/\d+\/payment$/.test(entry.path) && entry.status === 200).length;
    if (result.left !== 0 || result.calls !== rows || paidToServerIds !== sales) {
      throw new Error(`replay incomplete: ${result.left} left, ${result.calls} sent, ${paidToServerIds} payments accepted`);
    }
  };
  await checkReplay(replay, CREATES, queued);

  // Replay against the same writes sent straight through the HTTP client, round after round,
  // each side on a back office started afresh. The queue is filled offline, untimed.
  const rounds = [];
  for (let round = 0; round < REPLAY_ROUNDS; round += 1) {
    await server.control('POST', '/_control/reset', {});
    await context.setOffline(true);
    const filled = await page.evaluate(QUEUE_SALES, { creates: ROUND_SALES, item: ITEM });
    await context.setOffline(false);
    const replayed = await page.evaluate(REPLAY);
    await checkReplay(replayed, ROUND_SALES, filled.queued);
    await server.control('POST', '/_control/reset', {});
    const direct = await page.evaluate(DIRECT, { creates: ROUND_SALES, item: ITEM });
    rounds.push({ replayMs: replayed.totalMs, directMs: direct });
  }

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

  // The first cached read after a restart: nothing in memory, the database opened by the read.
  // Floor: a page started the same way opening the database itself and getting the same row.
  const { dbName, rowKey } = await page.evaluate(async () => {
    const { localDb } = window.localFirstPage;
    const keys = await localDb.apiSnapshots.filter((row) => row.url === '/pos/menu-items').primaryKeys();
    if (keys.length !== 1) throw new Error(`expected one stored catalogue, found ${keys.length}`);
    return { dbName: localDb.name, rowKey: keys[0] };
  });
  const restart = async () => {
    await page.reload();
    await page.locator('#state', { hasText: 'ready' }).waitFor();
  };
  const layerFirstRead = async () => {
    await restart();
    // The layer's database side loaded as the app has it shortly after start-up; offline, so
    // the read is answered from the database.
    await page.evaluate(() => window.localFirstPage.loadStored());
    await context.setOffline(true);
    const ms = await page.evaluate(async () => {
      const start = performance.now();
      const result = await window.localFirstPage.posApi.getMenuItems();
      const elapsed = performance.now() - start;
      if (!result.ok || result.data.items.length !== 1000) throw new Error('first cached read failed');
      return elapsed;
    });
    await context.setOffline(false);
    return ms;
  };
  const bareFirstRead = async () => {
    await restart();
    return page.evaluate(async ({ name, key }) => {
      const start = performance.now();
      const db = await new Promise((done, failed) => {
        const opening = indexedDB.open(name);
        opening.onsuccess = () => done(opening.result);
        opening.onerror = () => failed(opening.error);
      });
      const row = await new Promise((done, failed) => {
        const getting = db.transaction('apiSnapshots', 'readonly').objectStore('apiSnapshots').get(key);
        getting.onsuccess = () => done(getting.result);
        getting.onerror = () => failed(getting.error);
      });
      const elapsed = performance.now() - start;
      db.close();
      if (row?.responseBody?.items?.length !== 1000) throw new Error('bare read found no catalogue');
      return elapsed;
    }, { name: dbName, key: rowKey });
  };
  const firstReads = [];
  for (let i = 0; i < RESTARTS; i += 1) {
    // Each side goes first in every other pair.
    const layerFirst = i % 2 === 0;
    const one = layerFirst ? await layerFirstRead() : await bareFirstRead();
    const other = layerFirst ? await bareFirstRead() : await layerFirstRead();
    firstReads.push(layerFirst ? { layer: one, bare: other } : { layer: other, bare: one });
  }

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
  const replayRatios = rounds.map((r) => r.replayMs / r.directMs);
  const replayMedian = median(rounds.map((r) => r.replayMs));
  const directMedian = median(rounds.map((r) => r.directMs));
  console.log(`replay against direct sends, ${REPLAY_ROUNDS} alternating rounds of ${ROUND_SALES} sales (${ROUND_SALES * 2} writes):`);
  console.log(`  replay median ${fixed(replayMedian, 0)} ms, direct median ${fixed(directMedian, 0)} ms; per round: ${rounds.map((r) => `${fixed(r.replayMs, 0)}/${fixed(r.directMs, 0)}`).join(' ')}`);
  console.log(`  replay/direct ratio ${fixed(median(replayRatios))} (${fixed(Math.min(...replayRatios))}..${fixed(Math.max(...replayRatios))})  goal <= ${fixed(REPLAY_VS_DIRECT_GOAL)} ${median(replayRatios) <= REPLAY_VS_DIRECT_GOAL ? 'MET' : 'NOT MET'}`);
  console.log(`  replay time over direct, per row: ${fixed((replayMedian - directMedian) / (ROUND_SALES * 2))} ms`);
  const range = `${fixed(Math.min(...cached))}..${fixed(Math.max(...cached))}`;
  console.log(`cached read of a 1,000-item catalogue: median ${fixed(median(cached))} ms (${range}, ${READS} reads)  ${verdict(median(cached), CACHED_GOAL_MS)}`);
  console.log(`  peer, the same read answered by the server: median ${fixed(median(online))} ms; cached/peer ratio ${fixed(median(cached) / median(online))}`);
  const firstRatios = firstReads.map((r) => r.layer / r.bare);
  const firstLayer = median(firstReads.map((r) => r.layer));
  const firstBare = median(firstReads.map((r) => r.bare));
  console.log(`first cached read after a restart (page reloaded, ${RESTARTS} alternating pairs): median ${fixed(firstLayer)} ms`);
  console.log(`  floor, a bare IndexedDB open and get of the same row in a page started the same way: median ${fixed(firstBare)} ms`);
  console.log(`  first-read/floor ratio ${fixed(median(firstRatios))} (${fixed(Math.min(...firstRatios))}..${fixed(Math.max(...firstRatios))})  goal <= ${fixed(FIRST_READ_GOAL)} ${median(firstRatios) <= FIRST_READ_GOAL ? 'MET' : 'NOT MET'}`);
  const problems = browser.problems([/Failed to load resource/]);
  if (problems.length > 0) throw new Error(problems.join('\n'));
  record({
    key: 'offline-queueing', measured: `${fixed(median(lastSales))} ms/sale at ${CREATES - QUEUE_WINDOW}..${CREATES} queued`, peer: `first ${QUEUE_WINDOW}: ${fixed(firstSales)} ms/sale`,
    ratios: lastSales.map((ms) => ms / firstSales), goal: QUEUE_GOAL,
  });
  record({ key: 'replay', measured: `${fixed(overhead)} ms/row`, peer: `budget ${REPLAY_GOAL_MS} ms/row`, ratios: [overhead / REPLAY_GOAL_MS], goal: 1 });
  record({
    key: 'replay-vs-direct', measured: `replay ${fixed(replayMedian, 0)} ms`, peer: `direct sends ${fixed(directMedian, 0)} ms`,
    ratios: replayRatios, goal: REPLAY_VS_DIRECT_GOAL,
  });
  record({
    key: 'cached-read-restart', measured: `${fixed(firstLayer)} ms`, peer: `bare IndexedDB get ${fixed(firstBare)} ms`,
    ratios: firstRatios, goal: FIRST_READ_GOAL,
  });
  record({
    key: 'cached-read', measured: `${fixed(median(cached))} ms`, peer: `budget ${CACHED_GOAL_MS} ms`, ratios: cached.map((ms) => ms / CACHED_GOAL_MS), goal: 1,
  });
} finally {
  await browser.close();
  await server.stop();
}
