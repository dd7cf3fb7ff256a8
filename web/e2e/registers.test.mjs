import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { launchBrowser, signedInSuite, signInDirectly, signInOperatorDirectly, until } from './harness.mjs';

const stored = (page, name) => page.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? 'null')?.state ?? null, name);
const cashPosts = async (backoffice) =>
  (await backoffice.journal()).filter((e) => e.method === 'POST' && (e.path.startsWith('/pos/cash/') || e.path.startsWith('/pos/sessions/')));

async function record(page, action, amount, reason) {
  await page.getByRole('button', { name: action, exact: true }).click();
  await page.getByRole('spinbutton', { name: 'Amount' }).fill(amount);
  if (reason !== undefined) await page.getByRole('textbox', { name: 'Reason' }).fill(reason);
  await page.getByRole('button', { name: 'Record' }).click();
}

async function closeWith(page, counted) {
  await page.getByRole('heading', { name: 'Close Session' }).waitFor();
  await page.getByRole('spinbutton', { name: 'Actual counted cash' }).fill(counted);
  await page.getByRole('button', { name: 'Close Session' }).click();
}

describe('two registers of one location', () => {
  // Register 1 is the seed's terminal with session 1 open; register 2 opens session 2 here.
  const suite = signedInSuite({
    setup: async (s) => {
      const created = await s.api('POST', '/pos/terminals', { name: 'Register 2', branch_id: 1 });
      s.register2 = created.id;
      s.session2 = (await s.api('POST', '/pos/sessions/open', { branch_id: 1, terminal_id: created.id, opening_float: 80 })).session.id;
      await s.backoffice.clearJournal();
    },
  });
  const sessionsById = async () => Object.fromEntries((await suite.api('GET', '/pos/sessions')).sessions.map((s) => [s.id, s]));

  it('each closes its own session; a second close and a drop without a session reach nothing', async () => {
    const { page } = suite.browser;
    await page.goto(`${suite.backoffice.origin}/cash-drop`);
    await record(page, 'float', '200');
    await page.getByText('Opening float set to $200.00').waitFor();
    await record(page, 'paid in', '40', 'Change from the bank');
    await page.getByText('Paid in', { exact: true }).waitFor();

    // Register 2 moves cash in its own session, in a browser of its own.
    const register2 = await launchBrowser();
    try {
      await signInDirectly(register2, suite.backoffice);
      await signInOperatorDirectly(register2);
      await register2.context.addInitScript((terminalId) => {
        localStorage.setItem('pos-terminal-context', JSON.stringify({ state: { locationId: 1, terminalId }, version: 0 }));
      }, suite.register2);
      await register2.page.goto(`${suite.backoffice.origin}/cash-drop`);
      await record(register2.page, 'drop', '15', 'Safe');
      await register2.page.getByText('Cash drop recorded', { exact: true }).waitFor();
      assert.deepEqual(register2.problems(), []);
    } finally {
      await register2.close();
    }

    await page.getByRole('link', { name: 'Day' }).click();
    await page.getByRole('heading', { name: 'Day Summary' }).waitFor();
    await page.goto(`${suite.backoffice.origin}/close-session`);
    await page.getByText('Expected cash in drawer').waitFor();
    await page.getByText('$240.00', { exact: true }).waitFor();
    await closeWith(page, '240');
    await page.getByText('Session closed').waitFor();
    await page.getByRole('heading', { name: 'Day Summary' }).waitFor();

    const afterClose = await sessionsById();
    assert.equal(afterClose[1].status, 'closed');
    assert.equal(afterClose[1].closing_float, 240);
    assert.equal(afterClose[suite.session2].status, 'open');
    assert.equal(afterClose[suite.session2].closing_float, null);
    const sent = (await cashPosts(suite.backoffice)).map((e) => [e.path, e.body]);
    assert.deepEqual(sent, [
      ['/pos/cash/adjust', { branch_id: 1, terminal_id: 1, session_id: 1, employee_id: 201, amount: 40, reason: 'Change from the bank' }],
      ['/pos/cash/drop', { branch_id: 1, terminal_id: suite.register2, session_id: suite.session2, employee_id: 201, amount: 15, reason: 'Safe' }],
      ['/pos/sessions/1/close', { closing_float: 240 }],
    ]);

    // Back to the close screen: a second close says there is nothing to close and queues nothing.
    await page.getByRole('button', { name: 'Go back' }).click();
    await closeWith(page, '240');
    await page.getByText('This terminal has no open register session to close.').waitFor();
    await page.getByRole('heading', { name: 'Close Session' }).waitFor();
    assert.deepEqual((await stored(page, 'pos-session-close-queue'))?.queue ?? [], []);

    // A drop with no session open is refused and reaches nobody.
    await page.goto(`${suite.backoffice.origin}/cash-drop`);
    await record(page, 'drop', '10', 'Late drop');
    await page.getByText('Open a register session on this terminal first.').waitFor();
    assert.deepEqual((await stored(page, 'pos-cash-movement-queue'))?.queue ?? [], []);
    assert.equal((await cashPosts(suite.backoffice)).length, 3);
    assert.deepEqual(await sessionsById(), afterClose);
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('offline, a drop and then a close wait and reach the back office in that order', async () => {
    const { page } = suite.browser;
    const go = (path) => page.evaluate((to) => {
      window.history.pushState({}, '', to);
      window.dispatchEvent(new window.PopStateEvent('popstate'));
    }, path);
    // The screens' code is fetched while online, as the embedded program has it at hand.
    await page.goto(`${suite.backoffice.origin}/cash-drop`);
    await page.getByRole('heading', { name: 'Cash Drop / Paid Out' }).waitFor();
    await go('/close-session');
    await page.getByRole('heading', { name: 'Close Session' }).waitFor();
    await go('/day-summary');
    await page.getByRole('heading', { name: 'Day Summary' }).waitFor();
    await go('/cash-drop');
    await record(page, 'float', '100');
    await page.getByText('Opening float set to $100.00').waitFor();
    await suite.browser.context.setOffline(true);
    await until(async () => (await stored(page, 'pos-offline-queue'))?.online === false, 'the offline flag');

    await record(page, 'drop', '30', 'Safe');
    await page.getByText('Cash drop recorded. Saved offline and will sync when connection returns.').waitFor();
    await go('/close-session');
    await page.getByText('Variance: -$70.00').waitFor();
    await closeWith(page, '70');
    await page.getByText('Session close saved locally and will sync later').waitFor();
    assert.deepEqual((await stored(page, 'pos-session-close-queue')).queue.map((e) => [e.payload, e.terminalId]), [[{ closing_float: 70, expected: 70, variance: 0 }, 1]]);
    assert.deepEqual(await cashPosts(suite.backoffice), []);

    await suite.browser.context.setOffline(false);
    await until(async () => (await stored(page, 'pos-session-close-queue')).queue.length === 0, 'the queued close to be sent');
    assert.deepEqual((await stored(page, 'pos-cash-movement-queue')).queue, []);
    assert.deepEqual((await cashPosts(suite.backoffice)).map((e) => [e.path, e.status, e.body]), [
      ['/pos/cash/drop', 201, { branch_id: 1, terminal_id: 1, session_id: 1, employee_id: 201, amount: 30, reason: 'Safe' }],
      ['/pos/sessions/1/close', 200, { closing_float: 70 }],
    ]);
    const sessions = await sessionsById();
    assert.equal(sessions[1].status, 'closed');
    assert.equal(sessions[suite.session2].status, 'open');
    assert.deepEqual(suite.browser.problems([/ERR_INTERNET_DISCONNECTED/]), []);
  });
});
