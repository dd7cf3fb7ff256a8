// The README's shell example, run as a reader would run it from the repository's top folder:
// only the output file moves to a folder of this test's own, and the bridge is the one built.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.join(here, '..', '..', '..');
const bridge = process.env.ZORVU_BRIDGE ?? path.join(root, 'build', 'native', 'zorvu-bridge');

test('the README prints a receipt through the bridge as written', () => {
  const readme = fs.readFileSync(path.join(here, '..', 'README.md'), 'utf8');
  const blocks = [...readme.matchAll(/```sh\n([\s\S]*?)```/g)].map((m) => m[1]).filter((b) => b.includes('print_receipt'));
  assert.equal(blocks.length, 1);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'devices-readme-'));
  const script = blocks[0].replaceAll('/tmp/virtual-printer.txt', path.join(folder, 'printed.txt')).replaceAll('build/native/zorvu-bridge', bridge);
  const run = spawnSync('bash', ['-euo', 'pipefail', '-c', script], { cwd: root, encoding: 'utf8', timeout: 120_000 });
  fs.rmSync(folder, { recursive: true, force: true });
  assert.equal(run.status, 0, run.stderr);
  assert.match(run.stdout, /^\{"ok":"Receipt sent to network 127\.0\.0\.1:\d+"\}\n/);
  for (const line of ['Order #A-0001', '**TOTAL                                 6.16**', '[drawer kick: pin 2, 50 ms on, 500 ms off]', '8< cut']) {
    assert.ok(run.stdout.includes(line), `${line} on the paper:\n${run.stdout}`);
  }
});
