import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { describe, it } from 'node:test';
import { browserSuite, OWNER } from './harness.mjs';

/** A loopback port nothing listens on. */
async function deadPort() {
  const server = createServer();
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const { port } = server.address();
  await new Promise((done) => server.close(done));
  return port;
}

/** What the window shows: never nothing. */
async function shown(page) {
  const text = await page.evaluate(() => document.body.innerText.trim());
  assert.notEqual(text, '', 'a blank window');
  return text;
}

async function chooseSelfHost(page, address) {
  await page.getByRole('button', { name: /Self-hosted server/ }).click();
  await page.getByLabel('Server address').fill(address);
  await page.getByRole('button', { name: 'Continue' }).click();
}

describe('a server address that does not answer', () => {
  const suite = browserSuite();

  it('is refused with a message and nothing is stored; the right one goes on to the sign-in', async () => {
    const { page } = suite.browser;
    await page.goto(`${suite.backoffice.origin}/`);
    await chooseSelfHost(page, 'http://127.0.0.1:1');
    await page.getByRole('alert').getByText('No server answered at http://127.0.0.1:1.', { exact: false }).waitFor();
    await page.getByRole('button', { name: 'Continue' }).waitFor();
    const stored = JSON.parse(await page.evaluate(() => localStorage.getItem('pos-server-config')) ?? 'null');
    assert.notEqual(stored?.state?.configured, true);
    assert.equal(page.url(), `${suite.backoffice.origin}/`);

    await page.getByLabel('Server address').fill(suite.backoffice.origin);
    await page.getByRole('button', { name: 'Continue' }).click();
    await page.waitForURL(`${suite.backoffice.origin}/signin?redirect=pos`);
    assert.deepEqual(suite.browser.problems([/ERR_UNSAFE_PORT|ERR_CONNECTION_REFUSED/]), []);
  });
});

describe('a sign-in page that cannot be reached', () => {
  const suite = browserSuite();

  it('is said with the address and both ways on; the server choice and the sign-in road lead on from there', async () => {
    const { page } = suite.browser;
    const { origin } = suite.backoffice;
    const unreachable = `http://127.0.0.1:${await deadPort()}/signin`;
    await suite.backoffice.fault({ path: '/runtime-config', status: 200, body: { urls: { auth: unreachable } } });
    await page.goto(`${origin}/`);
    await chooseSelfHost(page, origin);

    const failure = page.getByRole('alert');
    await failure.getByText(`The sign-in page for ${origin} could not be reached.`).waitFor();
    await failure.getByText(`Sign-in address: ${unreachable}?redirect=pos`).waitFor();
    assert.equal(page.url(), `${origin}/`);
    await shown(page);
    // "Try again" tries again, and says so again.
    await page.getByRole('button', { name: 'Try again' }).click();
    await failure.getByText(`The sign-in page for ${origin} could not be reached.`).waitFor();

    // "Change the server": back to the choice, the last address to start from.
    await suite.backoffice.control('DELETE', '/_control/faults');
    await page.getByRole('button', { name: 'Change the server' }).click();
    await page.getByRole('heading', { name: 'Connect this terminal' }).waitFor();
    assert.equal(await page.getByLabel('Server address').inputValue(), `${origin}/`);
    await page.getByRole('button', { name: 'Continue' }).click();
    await page.waitForURL(`${origin}/signin?redirect=pos`);

    // Back at the app without signing in (as after a reload): no second trip on its own, the same ways on.
    await page.goto(`${origin}/`);
    await failure.getByText(`The sign-in for ${origin} did not finish.`).waitFor();
    assert.match(await shown(page), /Try again/);
    await page.getByRole('button', { name: 'Try again' }).click();
    await page.waitForURL(`${origin}/signin?redirect=pos`);
    await page.getByLabel('Email').fill(OWNER.email);
    await page.getByLabel('Password').fill(OWNER.password);
    await page.getByRole('button', { name: 'Sign in' }).click();
    await page.waitForURL(`${origin}/`);
    await page.getByText(/^Select (your location|terminal at )/).waitFor();

    // Signed in once, a later sign-out sends the operator to the sign-in page on its own again.
    // The page is left first: one still open would send its pending calls unsigned once the
    // cookie is gone, and be answered 401.
    await page.goto('about:blank');
    await suite.browser.context.clearCookies();
    await page.goto(`${origin}/`);
    await page.waitForURL(`${origin}/signin?redirect=pos`);
    const runtimeConfigs = (await suite.backoffice.journal()).filter((e) => e.path === '/runtime-config');
    assert.equal(runtimeConfigs.length, 2);
    assert.deepEqual(suite.browser.problems([/ERR_CONNECTION_REFUSED/]), []);
  });
});
