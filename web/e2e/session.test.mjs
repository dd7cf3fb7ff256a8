import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { browserSuite, OWNER, signInTerminal, until } from './harness.mjs';

describe('a signed-in terminal', () => {
  const suite = browserSuite({ setup: signInTerminal });

  it('keeps its realtime channel across a dropped socket and receives pushed events', async () => {
    const { page } = suite.browser;
    await page.goto(`${suite.backoffice.origin}/`);
    // The frame's header names the business once the account is known.
    await page.locator('.pos-business', { hasText: 'Harbour Lane Café' }).waitFor();
    const subscribed = async () => (await suite.backoffice.sockets()).some((s) => s.topics.includes(`owner:${OWNER.userId}`));
    await until(subscribed, 'the subscription');

    await suite.backoffice.push(`owner:${OWNER.userId}`, { type: 'pos:stock:low', product_id: 26, product_name: 'Cinnamon Roll', current_qty: 3, threshold: 10 });
    await page.getByText('Cinnamon Roll running low').waitFor();
    await page.getByText('3 remaining (threshold: 10).').waitFor();

    assert.deepEqual(await suite.backoffice.dropSockets(), { dropped: 1 });
    await until(subscribed, 'the subscription after the drop');
    const upgrades = (await suite.backoffice.journal()).filter((e) => e.path === '/pos/ws' && e.status === 101);
    assert.equal(upgrades.length, 2);

    const { delivered } = await suite.backoffice.push(`owner:${OWNER.userId}`, { type: 'pos:stock:out', product_id: 27, product_name: 'Banana Bread' });
    assert.equal(delivered, 1);
    await page.getByText('Banana Bread is out of stock').waitFor();
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('on a 401 clears the token cookie and goes to the sign-in page', async () => {
    const { page } = suite.browser;
    await suite.backoffice.fault({ path: '/business/me', status: 401, body: { message: 'Token revoked' }, times: 1 });
    await page.goto(`${suite.backoffice.origin}/`);
    // Polled, not awaited as one navigation: a request that meets a 401 after the token is gone
    // sends the page to the same address again, which aborts the navigation before it.
    await until(() => page.url() === `${suite.backoffice.origin}/signin?redirect=pos`, 'the sign-in page');
    await page.getByRole('button', { name: 'Sign in' }).waitFor();
    const cookies = await suite.browser.context.cookies(suite.backoffice.origin);
    assert.equal(cookies.find((c) => c.name === 'token'), undefined);
    assert.deepEqual(suite.browser.problems([/status of 401/]), []);
  });
});

describe('the harness', () => {
  const suite = browserSuite();

  it('reports a page that breaks the policy', async () => {
    const { page } = suite.browser;
    const policy = (await (await fetch(`${suite.backoffice.origin}/`)).headers.get('content-security-policy')) ?? '';
    await page.route(`${suite.backoffice.origin}/probe`, (route) =>
      route.fulfill({
        status: 200,
        contentType: 'text/html',
        headers: { 'content-security-policy': policy },
        body: '<!doctype html><script>document.title = "ran"</script><p>probe</p>',
      }),
    );
    await page.goto(`${suite.backoffice.origin}/probe`);
    await page.getByText('probe').waitFor();
    await until(() => suite.browser.pending().some((p) => /policy violation: script-src/.test(p)), 'the violation report');
    assert.notEqual(await page.title(), 'ran');
    suite.browser.problems();
  });
});
