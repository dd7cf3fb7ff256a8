import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, it } from 'node:test';
import { launchBrowser, signInDirectly, signInOperatorDirectly, startBackoffice, until } from './harness.mjs';

const panel = (page) => page.getByRole('region', { name: 'Nuvik AI assistant' });
const composer = (page) => page.getByRole('textbox', { name: 'Message Nuvik' });
const streamRequests = async (backoffice) => (await backoffice.journal()).filter((e) => e.path === '/ai/generate-text-stream');
const assistantState = (backoffice) => backoffice.control('GET', '/_control/assistant');

async function openPanel(page) {
  await page.getByRole('button', { name: 'Open Nuvik AI' }).click();
  await panel(page).getByRole('heading', { name: 'Ask Nuvik' }).waitFor();
}

async function ask(page, text) {
  await composer(page).fill(text);
  await composer(page).press('Enter');
}

/** Waits for the reply to finish: the send button is back in place of the stop button. */
const replyDone = (page) => panel(page).getByRole('button', { name: 'Send message' }).waitFor();

describe('the assistant panel', () => {
  let backoffice;
  let browser;
  before(async () => {
    backoffice = await startBackoffice();
  });
  after(async () => {
    await browser?.close();
    await backoffice?.stop();
  });
  beforeEach(async () => {
    await browser?.close();
    await backoffice.control('POST', '/_control/reset', {});
    browser = await launchBrowser();
    await browser.page.setViewportSize({ width: 1600, height: 1000 });
    await signInDirectly(browser, backoffice);
    await signInOperatorDirectly(browser);
  });

  it('streams a reply, and a change it proposes is made only after Allow', async () => {
    const { page } = browser;
    await page.goto(`${backoffice.origin}/`);
    await openPanel(page);
    assert.equal(await composer(page).getAttribute('placeholder'), 'Ask Nuvik about Terminal...');
    await until(async () => (await composer(page).evaluate((el) => el === document.activeElement)), 'the composer to take the focus');
    await page.screenshot({ path: '/tmp/assistant-welcome-1600.png' });

    await backoffice.control('POST', '/_control/assistant/pace', { delayMs: 60 });
    await composer(page).fill('set the latte price to 4.50');
    await panel(page).getByText('Mode Agent').waitFor();
    await composer(page).press('Enter');
    await panel(page).getByRole('button', { name: 'Stop generating' }).waitFor();
    await panel(page).getByText('Needs confirmation for menu data').waitFor();
    await replyDone(page);
    await panel(page).getByText('Allow the change to apply it.').waitFor();
    await page.screenshot({ path: '/tmp/assistant-proposal-1600.png' });

    const [sent] = await streamRequests(backoffice);
    assert.match(sent.authorization, /^Bearer [^.]+\.[^.]+\.[^.]+$/);
    assert.equal(sent.body.prompt, 'set the latte price to 4.50');
    assert.equal(sent.body.session_id, '');
    assert.equal(sent.body.user_id, 100);
    assert.equal(sent.body.mode, 'agent');
    assert.equal(sent.body.system_context, 'User is in the POS app (terminal, orders, tables, receipts, inventory, customers, and staff workflows).');
    assert.equal(sent.body.page_context.route, '/');
    assert.equal(sent.body.page_context.page, 'Terminal');
    assert.equal(sent.body.page_context.role, 'manager');
    assert.deepEqual(sent.body.page_context.filters, { location_id: 1, terminal_id: 1, employee_id: '201', employee_session: 'active' });

    const pricesBefore = (await assistantState(backoffice)).pending;
    assert.equal(pricesBefore.length, 1);
    await panel(page).getByRole('button', { name: 'Allow' }).click();
    await panel(page).getByText('Done. Caffè Latte now costs £4.50.').waitFor();
    await panel(page).getByText('Checked menu data').waitFor();
    const decision = (await backoffice.journal()).find((e) => e.path === '/nuvik/tools/decision');
    assert.deepEqual(
      { id: decision.body.tool_call_id, decision: decision.body.decision, mode: decision.body.mode, name: decision.body.name },
      { id: 'tool-1', decision: 'approve', mode: 'agent', name: 'menu.update_price' },
    );
    assert.equal((await assistantState(backoffice)).pending.length, 0);

    // The next prompt carries the conversation's session.
    await ask(page, 'change the mocha price to 5');
    await panel(page).getByRole('button', { name: 'Skip' }).waitFor();
    await replyDone(page);
    await panel(page).getByRole('button', { name: 'Skip' }).click();
    await panel(page).getByText("Okay, I didn't make any changes.").waitFor();
    await panel(page).getByText('Skipped checking menu data').waitFor();
    assert.equal((await streamRequests(backoffice))[1].body.session_id, 'chat-1');
    await page.screenshot({ path: '/tmp/assistant-decided-1600.png' });
    assert.deepEqual(browser.problems(), []);
  });
});
