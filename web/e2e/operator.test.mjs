import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { OWNER, signedInSuite, until } from './harness.mjs';

/** Persisted stores as the terminal writes them: JSON {state, version} under the store's name. */
function seedStores(context, stores) {
  return context.addInitScript((entries) => {
    if (window.sessionStorage.getItem('e2e-seeded')) return;
    window.sessionStorage.setItem('e2e-seeded', '1');
    for (const [name, value] of Object.entries(entries)) localStorage.setItem(name, value);
  }, Object.fromEntries(Object.entries(stores).map(([name, { state, version = 0 }]) => [name, JSON.stringify({ state, version })])));
}

/** The signed-in app is up once it has reported the terminal. */
const heartbeatSeen = (backoffice) => until(async () => (await backoffice.journal()).find((e) => e.path === '/pos/terminals/heartbeat'), 'the first heartbeat');
const stored = (page, name) => page.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? 'null')?.state ?? null, name);
const TERMINAL = { 'pos-terminal-context': { state: { locationId: 1, terminalId: 1 } } };
const CASHIER = {
  id: '202', posUserId: '1202', locationId: 1, name: 'Sam Rivera', role: 'cashier',
  capabilities: { canVoid: false, canRefund: false, canOpenDrawer: true, canApplyDiscount: true, maxDiscountPct: 10 },
};

describe('operator sign-in and sessions', () => {
  const suite = signedInSuite({ operator: false });

  it('sets up a terminal from an account with no terminal and registers it', async () => {
    const { page } = suite.browser;
    await suite.backoffice.fault({ path: '/pos/terminals', method: 'GET', status: 200, body: { terminals: [] }, times: 1 });
    await page.goto(`${suite.backoffice.origin}/`);
    await page.getByText('Select terminal at Harbour Lane — Main Street').waitFor();
    await page.getByRole('heading', { name: 'Register this terminal' }).waitFor();
    // The suggested name is filled in once the terminal list has been read, after the heading shows.
    const name = page.getByRole('textbox', { name: 'Terminal name' });
    await until(async () => (await name.inputValue()) === 'Register 1', 'the suggested terminal name');
    await page.screenshot({ path: '/tmp/zorvu-setup-wizard.png' });
    await page.getByRole('button', { name: 'Add' }).click();

    await page.getByRole('heading', { name: "Who's working?" }).waitFor();
    const created = (await suite.backoffice.journal()).filter((e) => e.method === 'POST' && e.path === '/pos/terminals');
    assert.equal(created.length, 1);
    assert.equal(created[0].status, 201);
    assert.deepEqual(created[0].body, { name: 'Register 1', branch_id: 1 });
    assert.deepEqual(await stored(page, 'pos-terminal-context'), { locationId: 1, terminalId: 2 });
    assert.deepEqual(suite.browser.problems(), []);
  });

  for (const [who, tile, pin, capabilities] of [
    ['the manager', 'Maya Okafor, Manager, manager', '4321', { canVoid: true, canRefund: true, canOpenDrawer: true, canApplyDiscount: true, maxDiscountPct: 100 }],
    ['the cashier', 'Sam Rivera, cashier', '1234', { canVoid: false, canRefund: false, canOpenDrawer: true, canApplyDiscount: true, maxDiscountPct: 10 }],
  ]) {
    it(`signs in ${who} by PIN with their capabilities`, async () => {
      const { page } = suite.browser;
      await seedStores(suite.browser.context, TERMINAL);
      await page.goto(`${suite.backoffice.origin}/`);
      await page.getByRole('button', { name: tile }).click();
      for (const digit of '0000') await page.getByRole('button', { name: digit, exact: true }).click();
      await page.getByText('Incorrect PIN').waitFor();
      for (const digit of pin) await page.keyboard.press(digit);
      const beat = await heartbeatSeen(suite.backoffice);

      const session = await stored(page, 'employee-session');
      assert.equal(session.isActive, true);
      assert.deepEqual(session.employee.capabilities, capabilities);
      const verifies = (await suite.backoffice.journal()).filter((e) => e.path === '/pos/users/verify-pin').map((e) => e.status);
      assert.deepEqual(verifies, [403, 200]);
      assert.deepEqual(beat.body, { terminal_id: 1 });
      assert.deepEqual(suite.browser.problems([/status of 403/]), []);
    });
  }

  it('says the server cannot be reached when the PIN never gets there', async () => {
    const { page } = suite.browser;
    await seedStores(suite.browser.context, TERMINAL);
    await page.goto(`${suite.backoffice.origin}/`);
    await page.getByRole('button', { name: 'Sam Rivera, cashier' }).click();
    // The network fails under the request (a cut connection is sent again by Chromium itself).
    await page.route('**/pos/users/verify-pin', (route) => route.abort('internetdisconnected'));
    for (const digit of '1234') await page.keyboard.press(digit);
    await page.getByText('Unable to reach the server. Check your connection and try again.').waitFor();
    assert.equal(await page.getByText('Incorrect PIN').count(), 0);
    await page.unroute('**/pos/users/verify-pin');
    for (const digit of '1234') await page.keyboard.press(digit);
    await heartbeatSeen(suite.backoffice);
    assert.deepEqual(suite.browser.problems([/ERR_INTERNET_DISCONNECTED|Failed to load resource/]), []);
  });

  it('runs the views beyond the PIN screen when the page went offline before they ran', async () => {
    const { page } = suite.browser;
    await seedStores(suite.browser.context, TERMINAL);
    const fetched = new Set();
    const onFinished = (request) => fetched.add(new URL(request.url()).pathname.replace(/-[\w-]{8}\.js$/, ''));
    page.on('requestfinished', onFinished);
    const rosters = [];
    await page.route('**/pos/access/location-roster**', (route) => rosters.push(route));
    try {
      await page.goto(`${suite.backoffice.origin}/orders`);
      await until(() => rosters.length === 1 && fetched.has('/assets/appStack') && fetched.has('/assets/vendor-app'), 'the roster request and the later chunks fetched');
      // They run once the roster has come or failed: now, with the page offline.
      await suite.browser.context.setOffline(true);
      await rosters[0].abort('internetdisconnected');
      await page.getByText('Unable to load the staff list').waitFor();
      // The gate beyond the PIN screen sends the address back to the first screen once it runs.
      await until(() => new URL(page.url()).pathname === '/', 'the address of the first screen');
    } finally {
      page.off('requestfinished', onFinished);
      await page.unroute('**/pos/access/location-roster**');
      await suite.browser.context.setOffline(false);
    }
    await page.getByRole('button', { name: 'Retry' }).click();
    await page.getByRole('button', { name: 'Sam Rivera, cashier' }).click();
    for (const digit of '1234') await page.keyboard.press(digit);
    await heartbeatSeen(suite.backoffice);
    assert.deepEqual(suite.browser.problems([/ERR_INTERNET_DISCONNECTED|ERR_FAILED|Failed to load resource/]), []);
  });

  it("starts the next operator on the terminal, not on the last operator's screen", async () => {
    const { page } = suite.browser;
    await seedStores(suite.browser.context, { ...TERMINAL, 'employee-session': { state: { employee: CASHIER, isActive: true } } });
    await page.goto(`${suite.backoffice.origin}/settings`);
    await page.getByRole('heading', { name: 'Settings', level: 1 }).waitFor();
    await page.getByRole('button', { name: 'End session' }).click();
    await page.getByRole('button', { name: 'Maya Okafor, Manager, manager' }).click();
    for (const digit of '4321') await page.getByRole('button', { name: digit, exact: true }).click();
    await page.getByRole('region', { name: 'Catalogue' }).waitFor();
    assert.equal(new URL(page.url()).pathname, '/');
    assert.equal((await stored(page, 'employee-session')).employee.name, 'Maya Okafor');
    assert.deepEqual(suite.browser.problems(), []);
  });

  it("on a 401 goes to the self-hosted server's own sign-in address", async () => {
    const { page, context } = suite.browser;
    const origin = suite.backoffice.origin;
    const ownSignIn = `${origin}/accounts/signin`;
    await context.addInitScript((config) => localStorage.setItem('pos-server-config', config), JSON.stringify({
      state: { mode: 'self_host', customApiUrl: `${origin}/`, authUrl: ownSignIn, uploadUrl: null, configured: true }, version: 0,
    }));
    await page.route(`${ownSignIn}?redirect=pos`, (route) =>
      route.fulfill({ status: 200, contentType: 'text/html', body: '<!doctype html><title>own sign-in</title>' }));
    await seedStores(context, TERMINAL);
    await suite.backoffice.fault({ path: '/business/me', status: 401, body: { message: 'Token revoked' }, times: 1 });
    await page.goto(`${origin}/`);
    await page.waitForURL(`${ownSignIn}?redirect=pos`);
    assert.deepEqual(suite.browser.problems([/status of 401/]), []);
  });

  it('with a remembered account token but no cookie sends nothing unsigned and leaves once for the sign-in', async () => {
    const { page, context } = suite.browser;
    await context.clearCookies();
    await seedStores(context, { ...TERMINAL, 'user-store': { state: { token: suite.token, isAuthenticated: true } } });
    const signIns = [];
    page.on('request', (request) => request.isNavigationRequest() && request.url().includes('/signin') && signIns.push(request.url()));
    await page.goto(`${suite.backoffice.origin}/`);
    await page.waitForURL(`${suite.backoffice.origin}/signin?redirect=pos`);
    await page.getByRole('button', { name: 'Sign in' }).waitFor();
    assert.deepEqual(signIns, [`${suite.backoffice.origin}/signin?redirect=pos`]);
    const unsigned = (await suite.backoffice.journal()).filter((e) => e.path.startsWith('/pos/') || e.path === '/business/me');
    assert.deepEqual(unsigned.map((e) => e.path), []);
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('signs the operator out after a minute without input', async () => {
    const { page } = suite.browser;
    await page.clock.install();
    await seedStores(suite.browser.context, {
      ...TERMINAL,
      'pos-settings': { state: { autoLogoutMinutes: 1 } },
      'employee-session': { state: { employee: CASHIER, isActive: true } },
    });
    await page.goto(`${suite.backoffice.origin}/`);
    await heartbeatSeen(suite.backoffice);
    await page.clock.runFor(45_000);
    await page.mouse.move(200, 200);
    await page.clock.runFor(45_000);
    assert.equal(await page.getByRole('heading', { name: "Who's working?" }).count(), 0);
    await page.clock.runFor(16_000);
    await page.getByRole('heading', { name: "Who's working?" }).waitFor();
    assert.deepEqual(await stored(page, 'employee-session'), { employee: null, isActive: false });
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('syncs an offline cash sale exactly once, with its payment, when the connection returns', async () => {
    const { page } = suite.browser;
    const order = {
      location_id: 1, type: 'takeaway', payment_method: 'cash', notes: '',
      items: [{ menu_item_id: 1, name: 'Espresso', quantity: 2, unit_price: 2.8, discount_pct: 0, tax_rate: 10, notes: '' }],
    };
    // Made under the signed-in account: an entry is sent only while its own account is signed in.
    const entry = {
      id: 'oq_e2e00001', queuedAt: new Date().toISOString(), retries: 0, status: 'pending', account: OWNER.userId, order,
      payment: { payment_method: 'cash', amount_paid: 6.16 },
    };
    // The sale was charged while the back office could not be reached, so checkout queued it.
    await seedStores(suite.browser.context, {
      ...TERMINAL,
      'employee-session': { state: { employee: CASHIER, isActive: true } },
      'pos-offline-queue': { state: { queue: [entry], online: false } },
    });
    // The back office fails every attempt until the test lifts the fault: the entry must stay
    // pending, not be given up. (A fault of one use could be followed by a second pass's success
    // before the test looks.)
    await suite.backoffice.fault({ path: '/pos/orders', method: 'POST', status: 503, body: { message: 'Back office is restarting' } });
    await page.goto(`${suite.backoffice.origin}/`);
    const first = await until(async () => {
      const queue = (await stored(page, 'pos-offline-queue'))?.queue ?? [];
      return queue[0]?.status === 'pending' && queue[0].retries >= 1 ? queue[0] : null;
    }, 'the failed first attempt');
    assert.equal(first.lastError, 'Back office is restarting');
    await suite.backoffice.control('DELETE', '/_control/faults');

    await suite.browser.context.setOffline(true);
    await until(async () => (await stored(page, 'pos-offline-queue'))?.online === false, 'the offline flag');
    await suite.browser.context.setOffline(false);
    await until(async () => ((await stored(page, 'pos-offline-queue'))?.queue ?? []).length === 0, 'the queue to empty');

    const journal = await suite.backoffice.journal();
    const creates = journal.filter((e) => e.method === 'POST' && e.path === '/pos/orders');
    assert.deepEqual(creates.map((e) => e.status), [...creates.slice(0, -1).map(() => 503), 201]);
    assert.ok(creates.length >= 2, 'the first attempt was refused');
    // The fault may refuse more than one attempt before it is lifted; a refused one is journalled
    // without its body, so the body checked is the one that was taken.
    assert.deepEqual(creates.at(-1).body, order);
    const payments = journal.filter((e) => e.method === 'POST' && /^\/pos\/orders\/\d+\/payment$/.test(e.path));
    assert.equal(payments.length, 1);
    assert.deepEqual(payments[0].body, { payment_method: 'cash', amount_paid: 6.16 });
    assert.equal(payments[0].status, 200);

    const token = await suite.backoffice.token();
    const orders = await (await fetch(`${suite.backoffice.origin}/pos/orders`, { headers: { authorization: `Bearer ${token}` } })).json();
    assert.equal(orders.orders.length, 1);
    assert.equal(orders.orders[0].status, 'paid');
    // The terminal behind the queue may load its catalogue while the suite.browser is offline.
    assert.deepEqual(suite.browser.problems([/status of 503/, /ERR_INTERNET_DISCONNECTED/]), []);
  });
});
