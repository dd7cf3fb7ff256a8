// @vitest-environment node
// Every sale of the hand-worked table printed as checkout prints it, through the real bridge's
// `print_receipt` checks to a loopback printer: each passes them, and the paper reads its figures.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { computeCashTender } from '@/features/payment/amounts';
import { saleReceiptOf, type SaleSnapshot } from '@/features/payment/chargeSale';
import { buildSaleReceiptInput } from '@/features/payment/drawer';
import { priceSale } from '@/stores/cart/salePricing';
import { defaultSettings } from '@/stores/settings';
import { SALES, saleInput, tableCartLines, tipOf, type TableSale } from '@/test/salesTable';
import { toPrinterConfig, toReceiptData } from './receiptPrinter';

// `make test` names the bridge it built; run alone, the suite uses a build in build/native if there is one.
const named = process.env.ZORVU_BRIDGE;
const bridge = named ?? path.resolve(__dirname, '..', '..', '..', 'build', 'native', 'zorvu-bridge');
const built = named !== undefined || fs.existsSync(bridge);

/** A loopback printer that keeps each connection's bytes. */
let printer: net.Server;
const papers: string[] = [];
beforeAll(async () => {
  printer = net.createServer((socket) => {
    const chunks: Buffer[] = [];
    socket.on('data', (chunk) => chunks.push(chunk));
    socket.on('end', () => {
      papers.push(Buffer.concat(chunks).toString('utf8'));
      socket.end();
    });
  });
  await new Promise<void>((resolve) => printer.listen(0, '127.0.0.1', resolve));
});
afterAll(() => new Promise<void>((resolve) => printer.close(() => resolve())));

function snapshot(sale: TableSale): SaleSnapshot {
  const untipped = priceSale(saleInput(sale));
  const amounts = priceSale(saleInput(sale, tipOf(sale, untipped.subtotal)));
  return {
    localOrderId: 'local-abc', lines: tableCartLines(sale), amounts, method: sale.method,
    tender: computeCashTender(sale.received ?? '', amounts.total),
    payload: { items: [] }, serverOrderId: null, customerId: null, printer: defaultSettings().printer,
    business: { name: 'Harbour Lane', address: '14 Harbour Lane', phone: '555-0100' }, receiptFooter: 'See you soon',
    cashierName: 'Ana', cashDrawerEnabled: false,
  };
}

const money = (amount: number) => amount.toFixed(2);

/**
 * One call through the bridge. Never spawnSync: the printer above runs on this process's event
 * loop, and the bridge reports a receipt sent only once the printer has closed its side.
 */
function callBridge(line: string): Promise<{ status: number | null; stdout: string; stderr: string }> {
  return new Promise((resolve, reject) => {
    const child = spawn(bridge, [], { stdio: ['pipe', 'pipe', 'pipe'] });
    let stdout = '';
    let stderr = '';
    const bound = setTimeout(() => child.kill('SIGKILL'), 60_000);
    child.stdout.setEncoding('utf8').on('data', (text: string) => (stdout += text));
    child.stderr.setEncoding('utf8').on('data', (text: string) => (stderr += text));
    child.on('error', reject);
    child.on('close', (status) => {
      clearTimeout(bound);
      resolve({ status, stdout, stderr });
    });
    child.stdin.end(`${line}\n`);
  });
}

describe.skipIf(!built)('the table of sales through the bridge\'s receipt checks', () => {
  it.each(SALES.map((sale) => [sale.name, sale] as const))('%s', async (_name, sale) => {
    const port = (printer.address() as net.AddressInfo).port;
    const target = { type: 'network' as const, host: '127.0.0.1', port };
    const receipt = toReceiptData(buildSaleReceiptInput(saleReceiptOf(snapshot(sale), 'A-0001'), target));
    const call = JSON.stringify({ cmd: 'print_receipt', args: { config: toPrinterConfig(target), receipt } });
    const before = papers.length;
    const run = await callBridge(call);
    expect(run.status, run.stderr).toBe(0);
    expect(JSON.parse(run.stdout.trim())).toEqual({ ok: `Receipt sent to network 127.0.0.1:${port}` });
    await expect.poll(() => papers.length).toBe(before + 1);
    const paper = papers[before] ?? '';
    const { subtotal, tax, total, tip, discount } = sale.expected;
    const row = (left: string, right: string) => left + ' '.repeat(42 - left.length - right.length) + right;
    for (const line of [row('Subtotal', money(subtotal)), row('Tax', money(tax)), row('TOTAL', money(total)), 'Order #A-0001', 'Cashier: Ana', 'See you soon']) {
      expect(paper).toContain(line);
    }
    if (tip > 0) expect(paper).toContain(row('Tip', money(tip)));
    if (discount > 0) expect(paper).toContain(row('Discount', `-${money(discount)}`));
    if (sale.method === 'cash') {
      expect(paper).toContain(row('CASH', money(sale.expected.amountPaid ?? 0)));
      if ((sale.expected.change ?? 0) > 0) expect(paper).toContain(row('Change', money(sale.expected.change ?? 0)));
    }
  });
});
