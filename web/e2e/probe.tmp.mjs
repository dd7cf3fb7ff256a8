import { launchBrowser } from './harness.mjs';
import { buildPage, signIn, startPageServer } from './localfirst/page.mjs';
process.env.LOCALFIRST_PAGE_MINIFY = '0';
buildPage();
const server = await startPageServer();
const browser = await launchBrowser();
await signIn(browser.context, server);
const { page, context } = browser;
await page.goto(`${server.origin}/?manual`);
await page.locator('#state', { hasText: 'ready' }).waitFor();
await context.setOffline(true);
await page.evaluate(async () => {
  const { posApi } = window.localFirstPage;
  const ids = [];
  for (let i = 0; i < 200; i++) { const c = await posApi.createOrder({ location_id: 1, items: [{ name: 'Flat White', menu_item_id: 3, quantity: 2, unit_price: 3.9 }] }); ids.push(c.data.id); }
  for (const id of ids) await posApi.chargeOrder(id, { payment_method: 'card', amount_paid: 100 });
});
await context.setOffline(false);
const cdp = await context.newCDPSession(page);
await cdp.send('Profiler.enable');
await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
await cdp.send('Profiler.start');
const r = await page.evaluate(async () => {
  const { apiClient, replayMutations, timedClient } = window.localFirstPage;
  const { client, timing } = timedClient(apiClient);
  const t = performance.now();
  await replayMutations(client);
  return { total: performance.now() - t, server: timing.serverMs, prof: globalThis.PROF };
});
const { profile } = await cdp.send('Profiler.stop');
const self = new Map();
const byId = new Map(profile.nodes.map((n) => [n.id, n]));
const dt = profile.timeDeltas; const counts = new Map();
profile.samples.forEach((id, i) => counts.set(id, (counts.get(id) ?? 0) + (dt[i] ?? 0)));
for (const [id, us] of counts) { const n = byId.get(id); const key = `${n.callFrame.functionName || '(anon)'} ${n.callFrame.url.split('/').pop()}:${n.callFrame.lineNumber}`; self.set(key, (self.get(key) ?? 0) + us); }
console.log(r);
console.log([...self].sort((a, b) => b[1] - a[1]).slice(0, 25).map(([k, us]) => `${(us / 1000).toFixed(0)}ms ${k}`).join('\n'));
await browser.close(); await server.stop();
