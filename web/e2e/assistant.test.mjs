import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { signedInSuite, until } from './harness.mjs';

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
  const suite = signedInSuite({ setup: ({ browser }) => browser.page.setViewportSize({ width: 1600, height: 1000 }) });

  it('streams a reply, and a change it proposes is made only after Allow', async () => {
    const { page } = suite.browser;
    await page.goto(`${suite.backoffice.origin}/`);
    await openPanel(page);
    assert.equal(await composer(page).getAttribute('placeholder'), 'Ask Nuvik about Terminal...');
    await until(async () => (await composer(page).evaluate((el) => el === document.activeElement)), 'the composer to take the focus');
    await page.screenshot({ path: '/tmp/assistant-welcome-1600.png' });

    // The reply is held before its last line until the screen has shown it streaming.
    await suite.backoffice.control('POST', '/_control/assistant/pace', { delayMs: 60, holdAt: -1 });
    await composer(page).fill('set the latte price to 4.50');
    await panel(page).getByText('Mode Agent').waitFor();
    await composer(page).press('Enter');
    await panel(page).getByRole('button', { name: 'Stop generating' }).waitFor();
    await panel(page).getByText('Needs confirmation for menu data').waitFor();
    await until(async () => (await assistantState(suite.backoffice)).held === 1, 'the reply to be held');
    assert.equal((await suite.backoffice.control('POST', '/_control/assistant/release', {})).released, 1);
    await replyDone(page);
    await panel(page).getByText('Allow the change to apply it.').waitFor();
    await page.screenshot({ path: '/tmp/assistant-proposal-1600.png' });

    const [sent] = await streamRequests(suite.backoffice);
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

    const pricesBefore = (await assistantState(suite.backoffice)).pending;
    assert.equal(pricesBefore.length, 1);
    await panel(page).getByRole('button', { name: 'Allow' }).click();
    await panel(page).getByText('Done. Caffè Latte now costs $4.50.').waitFor();
    await panel(page).getByText('Checked menu data').waitFor();
    const decision = (await suite.backoffice.journal()).find((e) => e.path === '/nuvik/tools/decision');
    assert.deepEqual(
      { id: decision.body.tool_call_id, decision: decision.body.decision, mode: decision.body.mode, name: decision.body.name },
      { id: 'tool-1', decision: 'approve', mode: 'agent', name: 'menu.update_price' },
    );
    assert.equal((await assistantState(suite.backoffice)).pending.length, 0);

    // The next prompt carries the conversation's session.
    await ask(page, 'change the mocha price to 5');
    await panel(page).getByRole('button', { name: 'Skip' }).waitFor();
    await replyDone(page);
    await panel(page).getByRole('button', { name: 'Skip' }).click();
    await panel(page).getByText("Okay, I didn't make any changes.").waitFor();
    await panel(page).getByText('Skipped checking menu data').waitFor();
    assert.equal((await streamRequests(suite.backoffice))[1].body.session_id, 'chat-1');
    await page.screenshot({ path: '/tmp/assistant-decided-1600.png' });
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('stops a reply on request, passes over malformed lines, and ends failed replies with an error line', async () => {
    const { page } = suite.browser;
    await page.setViewportSize({ width: 800, height: 600 });
    await page.goto(`${suite.backoffice.origin}/`);
    await openPanel(page);
    await page.screenshot({ path: '/tmp/assistant-welcome-800.png' });

    // Held after its first piece (the line before it names the chat), so the reply is still
    // being sent when the click lands; the stop ends the hold.
    await suite.backoffice.control('POST', '/_control/assistant/pace', { delayMs: 25, holdAt: 2 });
    await ask(page, 'what can you do');
    await panel(page).getByText('You are on').waitFor();
    await panel(page).getByRole('button', { name: 'Stop generating' }).click();
    await replyDone(page);
    await until(async () => (await assistantState(suite.backoffice)).abortedStreams === 1, 'the server to see the stop');
    const stopped = await panel(page).locator('.nuvik-message.assistant').last().innerText();
    assert.match(stopped, /^You are on/);
    assert.doesNotMatch(stopped, /paid order\.|Error/);

    await suite.backoffice.control('POST', '/_control/assistant/script', {
      delayMs: 20,
      lines: ['data: not json', 'event: ping', 'data: {"type":"text_delta","delta":"Half "}', '{"text":"there"}', '{"type":"mystery"}',
        '{"type":"error","error":"Model hiccup","recoverable":true}', '{"type":"text_delta","delta":" again"}', '{"done":true}'],
    });
    await ask(page, 'hello');
    await replyDone(page);
    const scripted = panel(page).locator('.nuvik-message.assistant').last();
    assert.match(await scripted.innerText(), /^Half there again\s+Model hiccup/);
    assert.equal(await scripted.locator('em').innerText(), 'Model hiccup');

    await suite.backoffice.control('POST', '/_control/assistant/script', { status: 500 });
    await ask(page, 'hello again');
    await panel(page).getByText('Error: HTTP 500: Internal Server Error').waitFor();
    await ask(page, 'is there an outage');
    await panel(page).getByText('The assistant service is unavailable.').waitFor();
    await replyDone(page);
    await panel(page).getByRole('button', { name: 'What information is missing?' }).waitFor();
    await page.screenshot({ path: '/tmp/assistant-errors-800.png' });
    assert.deepEqual(suite.browser.problems([/status of 500/]), []);
  });

  it('lists saved chats, searches and opens one, and a delete the server never answers comes back', async () => {
    const { page } = suite.browser;
    await page.goto(`${suite.backoffice.origin}/`);
    await openPanel(page);
    await panel(page).getByRole('button', { name: 'History', exact: true }).click();
    // Away from the button, so its menu of recent chats closes.
    await page.mouse.move(300, 500);
    const rows = panel(page).locator('.nuvik-chat-list .nuvik-chat-title');
    await until(async () => (await rows.count()) === 3, 'the saved chats', undefined, async () => ({
      panel: await panel(page).innerText(),
      asked: (await suite.backoffice.journal()).filter((e) => e.path.startsWith('/memory/')).map((e) => `${e.method} ${e.path} ${e.status}`),
    }));
    assert.deepEqual(await rows.allInnerTexts(), ['Morning stock check', 'Weekend sales', 'New chat']);
    await page.screenshot({ path: '/tmp/assistant-history-1600.png' });

    await panel(page).getByRole('searchbox', { name: 'Search chats' }).fill('FRIDAY');
    await until(async () => (await rows.count()) === 1, 'the search to apply');
    await panel(page).getByRole('button', { name: 'Clear search' }).click();
    await until(async () => (await rows.count()) === 3, 'the search to clear');

    await panel(page).getByRole('button', { name: 'Weekend sales' }).click();
    await panel(page).getByText('How much did we sell this weekend?').waitFor();
    await panel(page).getByText('$1,284.50').waitFor();
    await ask(page, 'and on Sunday?');
    await replyDone(page);
    assert.equal((await streamRequests(suite.backoffice))[0].body.session_id, 'chat-seed-2');

    // The recent menu under the History button, with the server unreachable for one delete.
    await panel(page).getByRole('button', { name: 'History', exact: true }).hover();
    const menu = page.getByRole('menu', { name: 'Recent chats' });
    await menu.waitFor();
    await page.screenshot({ path: '/tmp/assistant-recent-menu-1600.png' });
    // Chromium sends a request again after a cut connection, so the network itself fails here.
    let attempts = 0;
    await page.route('**/memory/chats/chat-seed-1', (route) => {
      attempts += 1;
      return route.abort('internetdisconnected');
    });
    await menu.locator('.nuvik-recent-row', { hasText: 'Morning stock check' }).getByRole('button', { name: 'Delete chat' }).click();
    await until(() => attempts === 1, 'the failed delete');
    await menu.getByText('Morning stock check').waitFor();
    await page.unroute('**/memory/chats/chat-seed-1');
    await menu.locator('.nuvik-recent-row', { hasText: 'Morning stock check' }).getByRole('button', { name: 'Delete chat' }).click();
    await until(async () => !(await assistantState(suite.backoffice)).chats.some((c) => c.id === 'chat-seed-1'), 'the server to delete the chat');
    await until(async () => (await menu.getByText('Morning stock check').count()) === 0, 'the chat to leave the menu');

    // Deleting the open chat starts a new conversation.
    await menu.locator('.nuvik-recent-row', { hasText: 'Weekend sales' }).getByRole('button', { name: 'Delete chat' }).click();
    await panel(page).getByRole('heading', { name: 'Ask Nuvik' }).waitFor();
    assert.deepEqual(suite.browser.problems([/ERR_INTERNET_DISCONNECTED|Failed to load resource/]), []);
  });

  it('keeps its settings, shortcuts and width, and only its open state survives a reload', async () => {
    const { page } = suite.browser;
    await page.goto(`${suite.backoffice.origin}/`);
    await openPanel(page);
    await panel(page).getByRole('button', { name: 'Settings', exact: true }).click();
    await panel(page).getByRole('combobox', { name: 'Mode' }).selectOption('analyst');
    await panel(page).getByRole('checkbox', { name: /Show thinking/ }).uncheck();
    await page.setViewportSize({ width: 800, height: 600 });
    await page.screenshot({ path: '/tmp/assistant-settings-800.png' });
    await page.setViewportSize({ width: 1600, height: 1000 });
    await panel(page).getByRole('button', { name: 'Chat', exact: true }).click();
    await panel(page).getByRole('button', { name: /^Analyst/ }).waitFor();

    await ask(page, 'show the numbers');
    await replyDone(page);
    assert.equal((await streamRequests(suite.backoffice))[0].body.mode, 'analyst');
    await panel(page).getByText('Checked analytics').waitFor();
    assert.equal(await panel(page).getByText('Thought process').count(), 0);
    await panel(page).getByRole('button', { name: 'Settings', exact: true }).click();
    await panel(page).getByRole('checkbox', { name: /Show thinking/ }).check();
    await panel(page).getByRole('button', { name: 'Chat', exact: true }).click();
    await panel(page).getByText('Thought process').waitFor();
    await page.screenshot({ path: '/tmp/assistant-report-1600.png' });

    // Escape in the composer keeps the panel; elsewhere it closes it. Ctrl+J brings it back.
    await composer(page).focus();
    await page.keyboard.press('Escape');
    assert.equal(await panel(page).isVisible(), true);
    await page.evaluate(() => document.activeElement.blur());
    await page.keyboard.press('Escape');
    await until(async () => (await page.locator('.assistant-slot').evaluate((el) => el.getBoundingClientRect().width)) === 0, 'the panel to close');
    await page.keyboard.press('Control+j');
    await panel(page).waitFor();

    // Ctrl+K is the command palette's alone: the assistant does not ask for the keyboard.
    await page.evaluate(() => {
      window.__focusAsks = 0;
      window.addEventListener('nuvik:focus-composer', () => { window.__focusAsks += 1; });
    });
    await page.keyboard.press('Control+k');
    await page.getByRole('dialog', { name: 'Command palette' }).waitFor();
    assert.equal(await page.evaluate(() => window.__focusAsks), 0);
    assert.equal(await page.evaluate(() => document.activeElement?.closest('[role="dialog"]')?.getAttribute('aria-label')), 'Command palette');
    await page.keyboard.press('Escape');
    await page.getByRole('dialog', { name: 'Command palette' }).waitFor({ state: 'detached' });

    const slotWidth = () => page.locator('.assistant-slot').evaluate((el) => Math.round(el.getBoundingClientRect().width));
    assert.equal(await slotWidth(), 380);
    const handle = panel(page).getByRole('separator', { name: 'Resize Nuvik panel' });
    const box = await handle.boundingBox();
    await page.mouse.move(box.x + 3, box.y + 200);
    await page.mouse.down();
    await page.mouse.move(1000, 300, { steps: 4 });
    await page.mouse.up();
    assert.equal(await slotWidth(), 600);
    await page.mouse.move(box.x + 3 - 220, box.y + 200);
    await page.mouse.down();
    await page.mouse.move(20, 300, { steps: 4 });
    await page.mouse.up();
    assert.equal(await slotWidth(), 800);

    await page.reload();
    await panel(page).getByRole('heading', { name: 'Ask Nuvik' }).waitFor();
    assert.equal(await slotWidth(), 800);
    await panel(page).getByRole('button', { name: /^Analyst/ }).waitFor();
    assert.deepEqual(suite.browser.problems(), []);
  });
});
