// The virtual printer as a client sees it: status answers, recorded bytes, the rendering.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { renderEscPos } from '../escpos-render.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const program = path.join(here, '..', 'virtual-printer.mjs');

// Starts the printer on a free port; resolves with the child, its port and a reader of its output.
function startPrinter(args) {
  const child = spawn(process.execPath, [program, '--port', '0', ...args], { stdio: ['ignore', 'pipe', 'inherit'] });
  let output = '';
  child.stdout.on('data', (d) => (output += d));
  return new Promise((resolve, reject) => {
    child.on('error', reject);
    const wait = setInterval(() => {
      const m = output.match(/listening on 127\.0\.0\.1:(\d+)\n/);
      if (m) {
        clearInterval(wait);
        resolve({ child, port: Number(m[1]), output: () => output });
      }
    }, 10);
    child.on('exit', (code) => {
      clearInterval(wait);
      reject(new Error(`the virtual printer ended with ${code} before it listened`));
    });
  });
}

// Generous for a loaded machine: the bound only turns a printer that never ends into a failure.
const END_MS = 120_000;

/** The printer ends by itself after its connections; one that does not is killed and named. */
function exited(child) {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve(child.exitCode);
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      child.kill('SIGKILL');
      reject(new Error(`the virtual printer did not end within ${END_MS} ms`));
    }, END_MS);
    child.on('exit', (code) => {
      clearTimeout(timer);
      resolve(code);
    });
  });
}

test('answers status requests split across writes and records every byte', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vprinter-'));
  const printer = await startPrinter(['--record', folder, '--connections', '1']);
  const socket = net.connect(printer.port, '127.0.0.1');
  const answers = [];
  socket.on('data', (d) => answers.push(...d));
  await new Promise((r) => socket.on('connect', r));
  const answered = async (count) => {
    while (answers.length < count) await new Promise((r) => setTimeout(r, 10));
  };
  // The first request whole and the second's first byte, in one small write that arrives in one
  // read: the answer to the first shows the printer has read it, so the second arrives split.
  socket.write(Buffer.from([0x1b, 0x40, 0x10, 0x04, 0x01, 0x41, 0x0a, 0x10]));
  await answered(1);
  socket.write(Buffer.from([0x04, 0x04]));
  await answered(2);
  socket.end();
  await exited(printer.child);
  assert.deepEqual(answers, [0x16, 0x12]);
  const recorded = fs.readFileSync(path.join(folder, '0001-printer.bin'));
  assert.deepEqual([...recorded], [0x1b, 0x40, 0x10, 0x04, 0x01, 0x41, 0x0a, 0x10, 0x04, 0x04]);
  assert.match(printer.output(), /=== printer connection 1: 10 bytes from 127\.0\.0\.1:\d+\n/);
});

test('renders bold, alignment, drawer kicks, feeds and cuts as marks', () => {
  const bytes = Buffer.concat([
    Buffer.from([0x1b, 0x40, 0x1b, 0x61, 0x01]), Buffer.from('Cafe\n'),
    Buffer.from([0x1b, 0x61, 0x00, 0x1b, 0x45, 0x01]), Buffer.from('2x Latte'), Buffer.from([0x1b, 0x45, 0x00]),
    Buffer.from(' 7.00\n'), Buffer.from([0x1b, 0x21, 0x30]), Buffer.from('Big\n'), Buffer.from([0x1b, 0x21, 0x00]),
    Buffer.from([0x1b, 0x70, 0x01, 0x19, 0xfa, 0x1b, 0x64, 0x02, 0x1d, 0x56, 0x41, 0x03, 0x1b, 0x74, 0x00]),
  ]);
  assert.equal(
    renderEscPos(bytes, { width: 20 }),
    '        Cafe\n' +
      '**2x Latte** 7.00\n' +
      'B i g\n' +
      '[drawer kick: pin 5, 50 ms on, 500 ms off]\n' +
      '\n\n' +
      '------8< cut -------\n' +
      '[ESC 0x74 0x00]\n',
  );
});

test('as a kitchen display it shows CR LF tickets and the closing form feed', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vkds-'));
  const output = path.join(folder, 'tickets.txt');
  const kds = await startPrinter(['--kds', '--output', output, '--connections', '1']);
  assert.match(kds.output(), /^virtual-kds listening on /);
  const socket = net.connect(kds.port, '127.0.0.1', () => socket.end('ORDER #12\r\n2x Soup\r\n\x0c'));
  await exited(kds.child);
  assert.match(fs.readFileSync(output, 'utf8'), /bytes from 127\.0\.0\.1:\d+\nORDER #12\n2x Soup\n\[form feed\]\n$/);
});
