import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import { signedInSuite, until, WEB_DIST } from './harness.mjs';
import { ESPRESSOS, seed, withCart } from './sales.mjs';

// The scripts index.html loads; any other script is a lazily loaded chunk.
const ENTRY_SCRIPTS = new Set(
  [...readFileSync(join(WEB_DIST, 'index.html'), 'utf8').matchAll(/(?:src|href)="(\/assets\/[^"]+\.js)"/g)].map((m) => m[1]),
);
const lazyChunk = (url) => url.pathname.startsWith('/assets/') && url.pathname.endsWith('.js') && !ENTRY_SCRIPTS.has(url.pathname);

/** From now on every lazily loaded chunk waits until `release` is called. */
async function holdChunks(page) {
  let release;
  const released = new Promise((done) => {
    release = done;
  });
  const held = [];
  await page.route(lazyChunk, async (route) => {
    held.push(new URL(route.request().url()).pathname);
    await released;
    // The page may be gone by then, at the end of the test.
    await route.continue().catch(() => {});
  });
  return { held, release };
}

/** While code is held: the frame's header stands, never an empty window. */
async function framed(page, chunks) {
  await until(() => chunks.held.length > 0, 'a chunk to be asked for');
  assert.equal(await page.locator('.pos-frame .pos-header [aria-label="zorvu"]').count(), 1);
  assert.notEqual(await page.evaluate(() => document.body.innerText.trim()), '');
}

/** A registered terminal with nobody on duty, so that the PIN comes first. */
const NOBODY_ON_DUTY = { 'employee-session': { state: { employee: null, isActive: false }, version: 0 } };

async function signInWithPin(page) {
  await page.getByRole('button', { name: /^Maya Okafor, Manager/ }).click();
  for (const digit of '4321') await page.getByRole('button', { name: digit, exact: true }).click();
}

describe('a screen whose code is still loading', () => {
  const suite = signedInSuite({ operator: false });

  it('after the PIN shows the frame and placeholders, then the terminal', async () => {
    const { page } = suite.browser;
    await seed(suite.browser.context, NOBODY_ON_DUTY);
    await page.goto(`${suite.backoffice.origin}/`);
    await page.getByRole('button', { name: /^Maya Okafor, Manager/ }).waitFor();
    const chunks = await holdChunks(page);
    await signInWithPin(page);
    await page.getByRole('main', { name: 'Loading' }).waitFor();
    assert.ok(await page.locator('main[aria-busy="true"] .skeleton').count() > 0);
    await framed(page, chunks);
    chunks.release();
    await page.getByRole('region', { name: 'Catalogue' }).getByText('Flat White').first().waitFor();
    assert.equal(await page.getByRole('main', { name: 'Loading' }).count(), 0);
    assert.deepEqual(suite.browser.problems(), []);
  });

  // A move between screens keeps the last one drawn while the next one's code loads (the router
  // moves in a transition); the placeholders stand wherever a screen is drawn for the first time.
  it('after Confirm Payment keeps a framed screen while the receipt loads, then the receipt', async () => {
    const { page } = suite.browser;
    await seed(suite.browser.context, withCart([ESPRESSOS]));
    await page.goto(`${suite.backoffice.origin}/payment`);
    const confirm = page.getByRole('button', { name: 'Confirm Payment · $6.16' });
    await confirm.waitFor();
    const chunks = await holdChunks(page);
    await confirm.click();
    await page.waitForURL(/\/receipt$/);
    await framed(page, chunks);
    chunks.release();
    await page.getByText('$6.16').first().waitFor();
    assert.equal(await page.getByRole('main', { name: 'Loading' }).count(), 0);
    assert.deepEqual(suite.browser.problems(), []);
  });
});
