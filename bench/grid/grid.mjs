// Figures: the sales screen's grid shown with 2,000 menu items against 31 (goal 1.5), and one
// search keystroke drawn with 2,000 against 31 (goal 2). The two sizes alternate load by load.
import { launchBrowser, signInDirectly, signInOperatorDirectly, startBackoffice, until } from '../../web/e2e/harness.mjs';
import { record } from '../figures.mjs';

const ROUNDS = Number(process.env.GRID_BENCH_ROUNDS ?? 7);
const SMALL = 31;
const LARGE = 2000;
const SHOWN_GOAL = 1.5;
const KEY_GOAL = 2;

const catalogue = (count) => Array.from({ length: count }, (_, i) => ({
  id: i + 1, name: `Item ${i + 1}`, price: 1 + (i % 40) / 4, category: `Category ${i % 12}`, available: true,
  sku: `SKU-${i + 1}`, stock: 100, description: 'A believable description of this item.', tax_rate: 0.1, barcode: String(5000000000000 + i),
}));

// In the page, from navigation start: the time at which the grid holds its first tiles and a frame is painted.
const WATCH = () => {
  window.__gridShown = new Promise((done) => {
    const check = () => {
      if (document.querySelectorAll('.product-tile').length < 31) return false;
      requestAnimationFrame(() => setTimeout(() => done(performance.now()), 0));
      return true;
    };
    const observer = new MutationObserver(() => check() && observer.disconnect());
    observer.observe(document, { subtree: true, childList: true });
  });
};

// In the page: arms a watch that resolves with the time from the next key press in the search
// field to the first frame painted after the grid changed.
const ARM_KEY = () => {
  const input = document.querySelector('.product-toolbar input');
  const grid = document.querySelector('.product-scroll');
  window.__keyDrawn = new Promise((done) => {
    let pressed = 0;
    input.addEventListener('keydown', (event) => { pressed = event.timeStamp; }, { once: true });
    const observer = new MutationObserver(() => {
      observer.disconnect();
      requestAnimationFrame(() => setTimeout(() => done(performance.now() - pressed), 0));
    });
    observer.observe(grid, { subtree: true, childList: true, characterData: true });
  });
};

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const ms = (value) => `${value.toFixed(1)} ms`;

const backoffice = await startBackoffice();
const browser = await launchBrowser();
try {
  await signInDirectly(browser, backoffice);
  await signInOperatorDirectly(browser);
  await browser.context.addInitScript(WATCH);
  const { page } = browser;

  const once = async (count) => {
    await backoffice.control('DELETE', '/_control/faults');
    await backoffice.fault({ path: '/pos/menu-items', method: 'GET', status: 200, body: { items: catalogue(count) }, times: 1000 });
    await page.goto(`${backoffice.origin}/`);
    const shown = await until(() => page.evaluate(() => window.__gridShown), 'the grid');
    await page.locator('.product-toolbar input').click();
    await page.evaluate(ARM_KEY);
    // "9" leaves Item 9, 19, 29 of the small catalogue and a few hundred of the large one.
    await page.keyboard.press('9');
    const key = await page.evaluate(() => window.__keyDrawn);
    await until(() => page.evaluate(() => document.querySelectorAll('.product-tile').length > 0), 'the filtered grid');
    return { shown, key };
  };

  await once(SMALL);
  await once(LARGE);
  const small = [];
  const large = [];
  for (let i = 0; i < ROUNDS; i += 1) {
    small.push(await once(SMALL));
    large.push(await once(LARGE));
  }
  const problems = browser.problems([/Failed to load resource/]);
  if (problems.length > 0) throw new Error(problems.join('\n'));

  for (const [what, field, goal, key] of [['grid shown', 'shown', SHOWN_GOAL, 'grid-shown'], ['one search keystroke', 'key', KEY_GOAL, 'grid-keystroke']]) {
    const a = median(small.map((run) => run[field]));
    const b = median(large.map((run) => run[field]));
    const ratios = large.map((run, i) => run[field] / small[i][field]);
    const met = record({ key, measured: `${ms(b)} at ${LARGE} items`, peer: `${ms(a)} at ${SMALL} items`, ratios, goal });
    console.log(`${what}: ${LARGE} items ${ms(b)}, ${SMALL} items ${ms(a)}; ratio ${median(ratios).toFixed(2)} `
      + `(${Math.min(...ratios).toFixed(2)}..${Math.max(...ratios).toFixed(2)}, ${ROUNDS} pairs alternating)  goal <= ${goal} ${met ? 'MET' : 'NOT MET'}`);
  }
} finally {
  await browser.close();
  await backoffice.stop();
}
