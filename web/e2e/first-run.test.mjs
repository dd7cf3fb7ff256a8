import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { browserSuite, OWNER, until } from './harness.mjs';

describe('first run', () => {
  const suite = browserSuite();

  it('goes from empty storage through the server choice and sign-in and comes back with the token', async () => {
    const { page } = suite.browser;
    const reply = await page.goto(`${suite.backoffice.origin}/`);
    assert.match(reply.headers()['content-security-policy'] ?? '', /script-src 'self'(;|$)/);
    assert.equal(await page.evaluate(() => localStorage.length), 0);
    await page.getByRole('heading', { name: 'Connect this terminal' }).waitFor();
    // Drawn before any operator signs in, so in the default dark colour set.
    assert.equal(await page.evaluate(() => getComputedStyle(document.body).backgroundColor), 'rgb(21, 21, 21)');
    await page.screenshot({ path: process.env.E2E_SCREENSHOT ?? '/tmp/zorvu-server-choice.png' });

    // A slow runtime configuration (held until the test lets it go): the sign-in must wait for its address.
    await suite.backoffice.fault({ path: '/runtime-config', hold: true, times: 1 });
    await page.getByRole('button', { name: /Self-hosted server/ }).click();
    // An address with credentials is refused with its reason, before anything is asked of it.
    await page.getByLabel('Server address').fill(suite.backoffice.origin.replace('//', '//pos:secret@'));
    await page.getByRole('button', { name: 'Continue' }).click();
    await page.getByText('Enter the address without a user name or password.').waitFor();
    assert.equal((await suite.backoffice.journal()).filter((e) => e.path === '/runtime-config').length, 0);
    // Typed with an upper-case scheme: stored and used as its lower-case form.
    await page.getByLabel('Server address').fill(`  ${suite.backoffice.origin.replace('http:', 'HTTP:')}//  `);
    await page.getByRole('button', { name: 'Continue' }).click();
    await page.getByRole('button', { name: 'Connecting…' }).waitFor();
    await suite.backoffice.whenHeld(1, 'the runtime configuration to be held');
    assert.equal(page.url(), `${suite.backoffice.origin}/`);
    await suite.backoffice.release();

    await page.waitForURL(`${suite.backoffice.origin}/signin?redirect=pos`);
    await page.getByLabel('Email').fill(OWNER.email);
    await page.getByLabel('Password').fill(OWNER.password);
    await page.getByRole('button', { name: 'Sign in' }).click();

    await page.waitForURL(`${suite.backoffice.origin}/`);
    // Signed in, the terminal is not set up yet: the setup wizard follows.
    await page.getByText(/^Select (your location|terminal at )/).waitFor();
    const stored = JSON.parse(await page.evaluate(() => localStorage.getItem('pos-server-config')));
    assert.deepEqual(stored, {
      state: { mode: 'self_host', customApiUrl: `${suite.backoffice.origin}/`, authUrl: `${suite.backoffice.origin}/signin`, uploadUrl: `${suite.backoffice.origin}/upload`, configured: true },
      version: 0,
    });

    const token = (await suite.browser.context.cookies(suite.backoffice.origin)).find((c) => c.name === 'token')?.value;
    assert.equal(token?.split('.').length, 3);
    const me = await until(async () => (await suite.backoffice.journal()).find((e) => e.path === '/business/me'), 'the account lookup');
    assert.equal(me.authorization, `Bearer ${token}`);
    assert.equal(me.status, 200);
    assert.deepEqual(suite.browser.problems(), []);
  });
});

describe('a self-hosted server whose sign-in address is a script', () => {
  const suite = browserSuite();

  it('is not followed: the operator goes to the hosted sign-in instead', async () => {
    const { page } = suite.browser;
    await suite.backoffice.fault({ path: '/runtime-config', status: 200, body: { urls: { auth: 'javascript:document.title="owned"//' } } });
    // The hosted sign-in of the local-run build; answered here so that nothing else is reached.
    let hostedSignIn = null;
    await page.route(/\/signin\?redirect=pos$/, (route) => {
      const url = route.request().url();
      if (url.startsWith(suite.backoffice.origin)) return route.continue();
      hostedSignIn = url;
      return route.fulfill({ status: 200, contentType: 'text/html', body: '<!doctype html><title>hosted sign-in</title>' });
    });
    await page.goto(`${suite.backoffice.origin}/`);
    await page.getByRole('button', { name: /Self-hosted server/ }).click();
    await page.getByLabel('Server address').fill(suite.backoffice.origin);
    await page.getByRole('button', { name: 'Continue' }).click();
    await until(() => hostedSignIn, 'the hosted sign-in');
    assert.match(hostedSignIn, /^https?:\/\/.+\/signin\?redirect=pos$/);
    // The request is seen before the page has left: the test waits for the page to arrive, so
    // that the suite's close never meets a navigation still under way (a close then may not end).
    await page.waitForURL(hostedSignIn);
    assert.equal(await page.title(), 'hosted sign-in');
    assert.deepEqual(suite.browser.problems(), []);
  });
});
