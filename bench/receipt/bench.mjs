// Receipt benchmark. Figure 1: decode, check and render a typical receipt (20 lines) and the
// largest the checks accept, natively, against the same receipt built with the npm encoders
// node-thermal-printer and @point-of-sale/receipt-printer-encoder (JSON.parse + encoder, no
// checks). Figure 2: print_receipt end to end through zorvu-bridge to a loopback listener,
// against a plain TCP send of the same bytes to the same listener.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';
import { Worker } from 'node:worker_threads';
import { largestReceipt, typicalReceipt } from './receipts.mjs';
import { withNodeThermalPrinter, withReceiptPrinterEncoder } from './encoders.mjs';
import { record } from '../figures.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const build = process.env.ZORVU_BUILD ?? path.join(here, '..', '..', 'build', 'native');
const benchBuild = process.env.ZORVU_BENCH_BUILD ?? path.join(here, '..', '..', 'build', 'bench');
const nativeBench = path.join(benchBuild, 'zorvu-receipt-bench');
const bridgePath = path.join(build, 'zorvu-bridge');
const SECONDS = Number(process.env.BENCH_SECONDS ?? 2);
const LARGE_BUDGET_S = Number(process.env.BENCH_LARGE_BUDGET ?? 20);
const CALLS = Number(process.env.BENCH_CALLS ?? 300);
const TYPICAL_GOAL = 75;
const LARGEST_GOAL_NS = 20e6;
const END_TO_END_GOAL = 1.2;

const encoders = { 'node-thermal-printer': withNodeThermalPrinter, 'receipt-printer-encoder': withReceiptPrinterEncoder };

function fmt(ns) {
  if (ns >= 1e9) return `${(ns / 1e9).toFixed(2)} s`;
  if (ns >= 1e6) return `${(ns / 1e6).toFixed(2)} ms`;
  return `${(ns / 1e3).toFixed(1)} us`;
}

function ours(file, seconds) {
  const run = spawnSync(nativeBench, [file, String(seconds)], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`zorvu-receipt-bench failed: ${run.stderr}`);
  return JSON.parse(run.stdout).ns_per_receipt;
}

function timeEncoder(encode, text, seconds) {
  for (let i = 0; i < 20; i++) encode(JSON.parse(text));
  let runs = 0;
  const start = process.hrtime.bigint();
  let elapsed = 0n;
  do {
    encode(JSON.parse(text));
    runs++;
    elapsed = process.hrtime.bigint() - start;
  } while (elapsed < BigInt(seconds * 1e9));
  return Number(elapsed) / runs;
}

// One encoding of a large receipt in a worker, stopped when it outlasts the budget.
function timeEncoderOnce(name, file, budgetS) {
  return new Promise((resolve) => {
    const worker = new Worker(new URL(import.meta.url), { workerData: { name, file } });
    const timer = setTimeout(() => {
      worker.terminate();
      resolve(null);
    }, budgetS * 1000);
    worker.on('message', (ns) => {
      clearTimeout(timer);
      worker.terminate();
      resolve(ns);
    });
  });
}

async function renderFigures(dir) {
  console.log('Figure 1: decode + check + render, per receipt (lower is better)');
  const typicalFile = path.join(dir, 'typical.json');
  const largestFile = path.join(dir, 'largest.json');
  fs.writeFileSync(typicalFile, JSON.stringify(typicalReceipt()));
  fs.writeFileSync(largestFile, JSON.stringify(largestReceipt()));
  const text = fs.readFileSync(typicalFile, 'utf8');

  // Rounds of ours, then each encoder, in turn (A B C A B C ...), so that all meet the same load.
  const ROUNDS = Number(process.env.BENCH_ROUNDS ?? 5);
  const slice = SECONDS / ROUNDS;
  const oursTimes = [];
  const theirs = Object.fromEntries(Object.keys(encoders).map((name) => [name, []]));
  const ratios = [];
  for (let round = 0; round < ROUNDS; round++) {
    const mine = ours(typicalFile, slice);
    oursTimes.push(mine);
    let fastest = Infinity;
    for (const [name, encode] of Object.entries(encoders)) {
      const ns = timeEncoder(encode, text, slice);
      theirs[name].push(ns);
      fastest = Math.min(fastest, ns);
    }
    ratios.push(fastest / mine);
  }
  console.log(`  typical (20 lines, ${text.length} bytes of JSON), ${ROUNDS} rounds, median (min..max)`);
  console.log(`    zorvu print_receipt core       ${spread(oursTimes, fmt)}`);
  for (const name of Object.keys(encoders)) console.log(`    ${name.padEnd(30)} ${spread(theirs[name], fmt)}`);
  const fastest = Object.keys(encoders).reduce((a, b) => (median(theirs[a]) <= median(theirs[b]) ? a : b));
  const typicalMet = record({
    key: 'receipt-typical', measured: fmt(median(oursTimes)), peer: `${fastest} ${fmt(median(theirs[fastest]))}`,
    ratios, goal: TYPICAL_GOAL, better: 'higher',
  });
  console.log(`    ratio against the fastest encoder: ${spread(ratios, (r) => r.toFixed(1))}x faster (goal >= ${TYPICAL_GOAL}x) ${verdict(typicalMet)}`);

  const bigTimes = Array.from({ length: ROUNDS }, () => ours(largestFile, Math.max(0.2, SECONDS / ROUNDS)));
  const big = median(bigTimes);
  const largestMet = record({
    key: 'receipt-largest', measured: fmt(big), peer: `budget ${fmt(LARGEST_GOAL_NS)}`, ratios: bigTimes.map((ns) => ns / LARGEST_GOAL_NS), goal: 1,
  });
  console.log(`  largest the checks accept (500 items x 64 modifiers, ${(fs.statSync(largestFile).size / 1e6).toFixed(1)} MB of JSON), ${ROUNDS} rounds`);
  console.log(`    zorvu print_receipt core       ${spread(bigTimes, fmt)} (goal <= ${fmt(LARGEST_GOAL_NS)}) ${verdict(largestMet)}`);
  for (const name of Object.keys(encoders)) {
    const ns = await timeEncoderOnce(name, largestFile, LARGE_BUDGET_S);
    console.log(ns === null
      ? `    ${name.padEnd(30)} did not finish within ${LARGE_BUDGET_S} s  (> ${(LARGE_BUDGET_S * 1e9 / big).toFixed(0)}x ours)`
      : `    ${name.padEnd(30)} ${fmt(ns)}  (${(ns / big).toFixed(1)}x ours)`);
  }
}

function listener() {
  const server = net.createServer((socket) => {
    const chunks = [];
    socket.on('data', (d) => chunks.push(d));
    socket.on('end', () => server.emit('received', Buffer.concat(chunks)));
    socket.on('error', () => {});
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// "median (min..max)" of a list of ratios or times.
function spread(values, show) {
  return `${show(median(values))} (${show(Math.min(...values))}..${show(Math.max(...values))})`;
}

const verdict = (met) => (met ? 'MET' : 'NOT MET');

async function endToEnd() {
  console.log(`Figure 2: print_receipt end to end over loopback TCP, ${CALLS} pairs, the two sides alternating`);
  const server = await listener();
  const port = server.address().port;
  const bridge = spawn(bridgePath, [], { stdio: ['pipe', 'pipe', 'inherit'] });
  const answers = readline.createInterface({ input: bridge.stdout });
  const pending = [];
  answers.on('line', (line) => pending.shift()(line));
  const call = (line) => new Promise((resolve) => {
    pending.push(resolve);
    bridge.stdin.write(line + '\n');
  });
  const line = JSON.stringify({
    cmd: 'print_receipt',
    args: { config: { transport: 'network', target: '127.0.0.1', port }, receipt: typicalReceipt() },
  });

  let stream = null;
  server.on('received', (bytes) => (stream ??= bytes));
  const viaBridge = async () => {
    const start = process.hrtime.bigint();
    const answer = await call(line);
    const ns = Number(process.hrtime.bigint() - start);
    if (!answer.startsWith('{"ok"')) throw new Error(`bridge answered ${answer}`);
    return ns;
  };
  const plain = async () => {
    const start = process.hrtime.bigint();
    await new Promise((resolve, reject) => {
      const socket = net.connect(port, '127.0.0.1', () => socket.end(stream));
      socket.on('close', resolve);
      socket.on('error', reject);
    });
    return Number(process.hrtime.bigint() - start);
  };
  await viaBridge();
  await until(() => stream !== null);
  // A B A B ...: both sides meet the same moment of the machine's load.
  const bridgeTimes = [];
  const plainTimes = [];
  for (let i = 0; i < CALLS + 10; i++) {
    const b = await viaBridge();
    const p = await plain();
    if (i >= 10) {
      bridgeTimes.push(b);
      plainTimes.push(p);
    }
  }
  bridge.stdin.end();
  server.close();
  // Per round of 50 pairs, the ratio of the medians; the figure is the median round.
  const rounds = [];
  for (let i = 0; i + 50 <= bridgeTimes.length; i += 50) {
    rounds.push(median(bridgeTimes.slice(i, i + 50)) / median(plainTimes.slice(i, i + 50)));
  }
  console.log(`  zorvu-bridge print_receipt (JSON line in, answer out, ${stream.length} bytes sent)  ${fmt(median(bridgeTimes))}`);
  console.log(`  plain TCP connect + send + close of the same bytes                 ${fmt(median(plainTimes))}`);
  const met = record({
    key: 'print-receipt', measured: fmt(median(bridgeTimes)), peer: `plain TCP ${fmt(median(plainTimes))}`, ratios: rounds, goal: END_TO_END_GOAL,
  });
  console.log(`  ratio: ${spread(rounds, (r) => r.toFixed(2))}x the floor over ${rounds.length} rounds (goal <= ${END_TO_END_GOAL}x) ${verdict(met)}`);
}

async function until(condition) {
  while (!condition()) await new Promise((resolve) => setTimeout(resolve, 5));
}

async function main() {
  for (const file of [nativeBench, bridgePath]) {
    if (!fs.existsSync(file)) throw new Error(`${file} is missing: run make build and make bench-tools first`);
  }
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zorvu-bench-receipt-'));
  try {
    await renderFigures(dir);
    await endToEnd();
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

const { isMainThread, parentPort, workerData } = await import('node:worker_threads');
if (isMainThread) {
  main().catch((error) => {
    console.error(error.message);
    process.exit(1);
  });
} else {
  const text = fs.readFileSync(workerData.file, 'utf8');
  const start = process.hrtime.bigint();
  encoders[workerData.name](JSON.parse(text));
  parentPort.postMessage(Number(process.hrtime.bigint() - start));
}
