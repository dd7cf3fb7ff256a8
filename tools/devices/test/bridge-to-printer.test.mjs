// The real zorvu-bridge printing to the virtual printer over loopback TCP, read back from its
// recording and its rendering as a person would read the paper.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.join(here, '..', '..', '..');
const bridge = process.env.ZORVU_BRIDGE ?? path.join(root, 'build', 'native', 'zorvu-bridge');
const program = path.join(here, '..', 'virtual-printer.mjs');

// Generous bounds for a loaded machine; they only turn a hang into a failure that says what hung.
const BOUND_MS = 120_000;

function startDevice(args) {
  const child = spawn(process.execPath, [program, '--port', '0', ...args], { stdio: ['ignore', 'pipe', 'inherit'] });
  let output = '';
  child.stdout.on('data', (d) => (output += d));
  const ended = new Promise((resolve) => child.on('exit', resolve));
  // The device ends by itself after its connections; one that does not is killed and named.
  const exited = new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      child.kill('SIGKILL');
      reject(new Error(`the virtual device did not end within ${BOUND_MS} ms`));
    }, BOUND_MS);
    void ended.then((code) => {
      clearTimeout(timer);
      resolve(code);
    });
  });
  exited.catch(() => {});
  return new Promise((resolve, reject) => {
    const wait = setInterval(() => {
      const m = output.match(/listening on 127\.0\.0\.1:(\d+)\n/);
      if (m) {
        clearInterval(wait);
        resolve({ port: Number(m[1]), output: () => output, exited });
      }
    }, 10);
    void ended.then((code) => {
      clearInterval(wait);
      reject(new Error(`the virtual device ended with ${code} before it listened`));
    });
  });
}

function callBridge(calls) {
  // spawnSync holds the event loop, so the test runner's own time-out could not stop a hung bridge.
  const run = spawnSync(bridge, [], { input: calls.map((c) => JSON.stringify(c)).join('\n') + '\n', encoding: 'utf8', timeout: BOUND_MS, killSignal: 'SIGKILL' });
  assert.equal(run.error, undefined, `the bridge did not end within ${BOUND_MS} ms`);
  assert.equal(run.status, 0, run.stderr);
  return run.stdout.trim().split('\n').map((line) => JSON.parse(line));
}

// A 42-column line with the right text ending in the last column.
const pad = (left, right) => left + ' '.repeat(42 - left.length - right.length) + right;

const receipt = {
  business_name: 'Cafe', order_number: '42', order_type: 'Dine-in', cashier_name: 'Ana',
  items: [
    { name: 'Latte', quantity: 2, unit_price: 3.5, total: 7, modifiers: ['oat milk'] },
    { name: 'Cheese', quantity: 0.5, unit_price: 18, total: 9, modifiers: [], notes: 'sliced' },
  ],
  subtotal: 16, tax_amount: 0.56, discount_amount: 0, tip_amount: 0, total: 16.56,
  payment_method: 'cash', amount_paid: 20, change_due: 3.44, open_drawer: true,
};

test('a receipt printed through the bridge reads right on the virtual printer', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zorvu-print-'));
  const printer = await startDevice(['--record', folder, '--connections', '2']);
  const answers = callBridge([
    { cmd: 'print_receipt', args: { config: { transport: 'network', target: '127.0.0.1', port: printer.port }, receipt } },
    { cmd: 'open_cash_drawer_network', args: { host: '127.0.0.1', port: printer.port, pin: 5 } },
  ]);
  assert.deepEqual(answers, [
    { ok: `Receipt sent to network 127.0.0.1:${printer.port}` },
    { ok: `Drawer opened via network 127.0.0.1:${printer.port}` },
  ]);
  await printer.exited;
  const paper = printer.output();
  for (const line of [
    ' '.repeat(17) + 'C a f e',
    pad('Order #42', 'Dine-in'),
    'Cashier: Ana',
    `**${pad('2x Latte', '7.00')}**`,
    '  @ 3.50 each',
    '  + oat milk',
    `**${pad('0.5x Cheese', '9.00')}**`,
    '  * sliced',
    `**${pad('TOTAL', '16.56')}**`,
    pad('CASH', '20.00'),
    pad('Change', '3.44'),
    ' '.repeat(8) + 'Thank you for your visit!',
    '[drawer kick: pin 2, 50 ms on, 500 ms off]',
    '-----------------8< cut ------------------',
    '[drawer kick: pin 5, 50 ms on, 500 ms off]',
  ]) {
    assert.ok(paper.includes(`\n${line}\n`), `missing line ${JSON.stringify(line)} in\n${paper}`);
  }
  assert.match(paper, /\n\d{4}-\d\d-\d\d \d\d:\d\d\n/);
  const first = fs.readFileSync(path.join(folder, '0001-printer.bin'));
  assert.deepEqual([...first.subarray(0, 2)], [0x1b, 0x40]);
  assert.deepEqual([...first.subarray(-7)], [0x1b, 0x64, 0x04, 0x1d, 0x56, 0x41, 0x03]);
  assert.deepEqual([...fs.readFileSync(path.join(folder, '0002-printer.bin'))], [0x1b, 0x70, 0x01, 0x19, 0xfa]);
});

test('a kitchen ticket sent through the bridge shows on the virtual display', async () => {
  const kds = await startDevice(['--kds', '--connections', '1']);
  const ticket = { order_number: '12', created_at: '2025-03-14T18:05:12Z', items: [{ name: 'Soup', quantity: 2.5, modifiers: [] }] };
  const answers = callBridge([{ cmd: 'send_kds_ticket_network', args: { host: '127.0.0.1', port: kds.port, ticket } }]);
  assert.deepEqual(answers, [{ ok: `KDS ticket sent to 127.0.0.1:${kds.port}` }]);
  await kds.exited;
  assert.match(kds.output(), /\nORDER #12 {24}KITCHEN\nTime: 18:05\n-{40}\n2\.5x Soup\n={40}\n\[form feed\]\n$/);
});
