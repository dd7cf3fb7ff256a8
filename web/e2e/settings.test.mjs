import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { signedInSuite, until } from './harness.mjs';

const stored = (page, name) => page.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? 'null')?.state ?? null, name);
const region = (page, name) => page.getByRole('region', { name, exact: true });

/** A stand-in for the shell's page-side object that answers the hardware commands of this screen. */
function fakeShell() {
  window.__ZORVU__ = {
    Channel: class {},
    async invoke(command) {
      if (command === 'list_printers') {
        return [
          { name: 'Front_Counter', is_default: true, connection_type: 'Network' },
          { name: 'Kitchen USB', is_default: false, connection_type: 'USB' },
        ];
      }
      if (command === 'list_serial_ports') return [{ port_name: 'COM3', manufacturer: 'FTDI', product: 'FT232R USB UART', vid: 1027, pid: 24577, thermal_brand: 'unknown' }];
      if (command === 'check_hardware') {
        return {
          printer: { name: 'Front_Counter', status: 'ok', message: "Windows printer 'Front_Counter' accessible", device_type: 'windows_spooler' },
          drawer: { name: 'drawer', status: 'ok', message: 'Drawer shares printer connection', device_type: 'windows_spooler' },
          kds: { name: '10.0.0.9:9000', status: 'unreachable', message: 'Cannot connect to 10.0.0.9:9000: connection timed out', device_type: 'network' },
        };
      }
      return null;
    },
  };
}

describe('settings screen', () => {
  const suite = signedInSuite();

  async function open(page) {
    await page.goto(`${suite.backoffice.origin}/settings`);
    await page.getByRole('heading', { name: 'Settings', level: 1 }).waitFor();
    // The boot overlay of the server's settings has landed (the seed's restaurant profile).
    await until(async () => (await stored(page, 'pos-settings'))?.businessProfile === 'restaurant', 'the server settings');
  }

  it('saves the shared settings with snake_case keys and keeps the server answer', async () => {
    const { page } = suite.browser;
    await page.setViewportSize({ width: 1600, height: 1000 });
    await open(page);
    assert.equal(await page.getByText('Native printer and cash drawer discovery is available in the desktop app only.').count(), 1);
    assert.equal(await region(page, 'Hardware Status').count(), 0);
    assert.equal(await region(page, 'KDS Hardware Display').count(), 0);
    await page.screenshot({ path: '/tmp/settings-1600-light.png', fullPage: false });

    await page.getByLabel('Workflow').selectOption('quick_service');
    await page.getByRole('checkbox', { name: 'Tables' }).check();
    await page.getByLabel('Default theme').selectOption('midnight');
    await page.getByLabel('Footer message').fill('See you at the harbour');
    const unsaved = (title) => region(page, title).getByText('Not saved yet: only this terminal has these changes.');
    await unsaved('POS Experience').waitFor();
    await unsaved('Receipt').waitFor();
    await suite.backoffice.clearJournal();
    await page.getByRole('button', { name: 'Save Business Settings' }).click();
    await page.getByText('POS settings saved').waitFor();
    await unsaved('POS Experience').waitFor({ state: 'detached' });
    // The footer has a save of its own: until then it is sent as the server holds it, and said unsaved.
    assert.equal(await unsaved('Receipt').count(), 1);
    await page.getByRole('button', { name: 'Save Receipt Footer' }).click();
    await unsaved('Receipt').waitFor({ state: 'detached' });

    const puts = (await suite.backoffice.journal()).filter((e) => e.method === 'PUT' && e.path === '/pos/settings');
    const features = { tables: true, kitchen_display: true, modifiers: true, combos: true, tips: true, gift_cards: true, customers: true, inventory: true, cash_drawer: true };
    assert.deepEqual(puts.map((put) => put.body), [
      { business_profile: 'quick_service', theme: 'midnight', features, receipt_footer: 'Thank you for visiting Harbour Lane Café!' },
      { business_profile: 'quick_service', theme: 'midnight', features, receipt_footer: 'See you at the harbour' },
    ]);
    const settings = await stored(page, 'pos-settings');
    assert.equal(settings.businessProfile, 'quick_service');
    assert.equal(settings.features.tables, true);
    assert.deepEqual(await stored(page, 'theme-store'), { theme: 'midnight' });
    // The server keeps them: a fresh load overlays the same values.
    await page.reload();
    await page.getByRole('heading', { name: 'Settings', level: 1 }).waitFor();
    await until(async () => (await page.getByLabel('Footer message').inputValue()) === 'See you at the harbour', 'the saved footer');
    assert.equal(await page.getByLabel('Workflow').inputValue(), 'quick_service');
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('a refused save says so and keeps what was edited', async () => {
    const { page } = suite.browser;
    await open(page);
    await suite.backoffice.fault({ path: '/pos/settings', method: 'PUT', status: 500, body: { message: 'down' }, times: 1 });
    await page.getByLabel('Workflow').selectOption('retail');
    await page.getByRole('button', { name: 'Save Business Settings' }).click();
    await page.getByText('Failed to save POS settings').waitFor();
    assert.equal((await stored(page, 'pos-settings')).businessProfile, 'retail');
    assert.equal(await page.getByRole('checkbox', { name: 'Tables' }).isChecked(), false);
    assert.deepEqual(suite.browser.problems([/status of 500/]), []);
  });

  it('typed numbers are stored at once, clamped, and kept over a reload', async () => {
    const { page } = suite.browser;
    await page.setViewportSize({ width: 800, height: 600 });
    await open(page);
    const tax = page.getByLabel('Tax rate (%)');
    await tax.click();
    await tax.press('Control+A');
    await tax.pressSequentially('7.25');
    assert.equal(await tax.inputValue(), '7.25');
    assert.equal((await stored(page, 'pos-settings')).taxRate, 0.0725);
    await page.getByLabel('Copies').fill('9');
    assert.equal(await page.getByLabel('Copies').inputValue(), '5');
    await page.getByLabel('Business name (appears on receipt)').fill('Harbour Lane Kiosk');
    await page.getByLabel('Transport').selectOption('network');
    await page.getByLabel('Printer host / IP').fill('192.168.1.100');
    await page.screenshot({ path: '/tmp/settings-800-light.png' });
    await page.getByRole('button', { name: 'Toggle theme' }).click();
    await page.screenshot({ path: '/tmp/settings-800-dark.png' });
    await page.reload();
    await page.getByRole('heading', { name: 'Settings', level: 1 }).waitFor();
    assert.equal(await page.getByLabel('Tax rate (%)').inputValue(), '7.25');
    assert.equal(await page.getByLabel('Printer host / IP').inputValue(), '192.168.1.100');
    assert.deepEqual((await stored(page, 'pos-settings')).printer, {
      name: 'Default', copies: 5, cashDrawerKick: true, drawerPin: 2, transport: 'network',
      serialPort: '', serialBaudRate: 9600, networkHost: '192.168.1.100', networkPort: 9100,
    });
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('Reassign clears the terminal and ends the session: the wizard, then the PIN pad', async () => {
    const { page } = suite.browser;
    await open(page);
    await page.getByText('Location 1 / Terminal 1').waitFor();
    await page.getByRole('button', { name: 'Reassign' }).click();
    await page.getByText('Terminal assignment cleared').waitFor();
    await page.getByRole('heading', { name: 'Register this terminal' }).or(page.getByRole('heading', { name: 'Register new terminal' })).first().waitFor();
    assert.deepEqual(await stored(page, 'pos-terminal-context'), { locationId: null, terminalId: null });
    // The operator's session ended with the assignment: the PIN pad comes before the terminal.
    await page.getByRole('button', { name: /Register 1/ }).click();
    await page.getByText('Tap your name to sign in').waitFor();
    assert.equal(new URL(page.url()).pathname, '/');
    assert.equal((await stored(page, 'employee-session')).isActive, false);
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('inside the shell lists the hardware and shows the health report', async () => {
    const { page, context } = suite.browser;
    await context.addInitScript(fakeShell);
    await page.setViewportSize({ width: 1600, height: 1000 });
    await open(page);
    await page.getByText('Found 2 printer(s), 1 serial port(s)').waitFor();
    await page.getByText('2 printer(s) · 1 serial port(s) detected').waitFor();
    const name = page.getByLabel('Windows printer name');
    await name.selectOption('Front_Counter');
    assert.deepEqual(await name.locator('option').allTextContents(), ['Front_Counter (default) - Network', 'Kitchen USB - USB']);
    const kds = region(page, 'KDS Hardware Display');
    await kds.getByLabel('Transport').selectOption('network');
    await kds.getByLabel('Host / IP').fill('10.0.0.9');
    await page.getByRole('button', { name: 'Test connections' }).click();
    const rows = region(page, 'Hardware Status').getByRole('listitem');
    await until(async () => (await rows.count()) === 3, 'three health rows');
    assert.deepEqual(await rows.locator('.health-badge').allTextContents(), ['OK', 'OK', 'Unreachable']);
    await region(page, 'Hardware Status').scrollIntoViewIfNeeded();
    await page.screenshot({ path: '/tmp/settings-1600-shell-light.png' });
    await page.getByRole('button', { name: 'Toggle theme' }).click();
    await page.screenshot({ path: '/tmp/settings-1600-shell-dark.png' });
    await region(page, 'About').scrollIntoViewIfNeeded();
    await page.screenshot({ path: '/tmp/settings-1600-bottom-dark.png' });
    await page.setViewportSize({ width: 800, height: 600 });
    await region(page, 'Printer & Cash Drawer').scrollIntoViewIfNeeded();
    await page.screenshot({ path: '/tmp/settings-800-shell-dark.png' });
    assert.deepEqual(suite.browser.problems(), []);
  });
});
