import { parseArgs } from 'node:util';
import { startBackoffice } from './server.ts';
import { StateFolder } from './store/saved-state.ts';

const USAGE = `usage: backoffice [--port N] [--web-dist DIR] [--desktop-return URL] [--allow-origin URL]... [--no-idempotency-cors] [--data-dir DIR]
  --port N               port on 127.0.0.1 (default 4780; 0 picks a free one)
  --web-dist DIR         serve this built web half on the same origin as the API
  --desktop-return URL   where the sign-in page returns the desktop program (e.g. zorvu://pos/)
  --allow-origin URL     another page origin allowed to call the API cross-origin (repeatable)
  --no-idempotency-cors  leave Idempotency-Key out of the CORS allow-list
  --data-dir DIR         keep the data and the token-signing key in DIR across restarts (default: memory only)`;

function fail(message: string): never {
  console.error(`backoffice: ${message}\n${USAGE}`);
  process.exit(2);
}

let values;
try {
  ({ values } = parseArgs({
    options: {
      port: { type: 'string', default: '4780' },
      'web-dist': { type: 'string' },
      'desktop-return': { type: 'string' },
      'allow-origin': { type: 'string', multiple: true },
      'no-idempotency-cors': { type: 'boolean' },
      'data-dir': { type: 'string' },
      help: { type: 'boolean', short: 'h' },
    },
  }));
} catch (error) {
  fail((error as Error).message);
}
if (values.help) {
  console.log(USAGE);
  process.exit(0);
}
const port = Number(values.port);
if (!Number.isInteger(port) || port < 0 || port > 65535) fail(`bad port ${values.port}`);
const desktopReturn = values['desktop-return'];
if (desktopReturn !== undefined) {
  try {
    new URL(desktopReturn);
  } catch {
    fail(`bad return address ${desktopReturn}`);
  }
}

const allowOrigins = values['allow-origin'] ?? [];
for (const origin of allowOrigins) {
  try {
    if (new URL(origin).origin !== origin) throw new Error('not an origin');
  } catch {
    fail(`bad origin ${origin}`);
  }
}
let folder: StateFolder | undefined;
if (values['data-dir'] !== undefined) {
  try {
    folder = StateFolder.open(values['data-dir']);
  } catch (error) {
    // A file that cannot be read is never replaced: the day it held would be lost.
    console.error(`backoffice: ${(error as Error).message}`);
    process.exit(1);
  }
}

const backoffice = await startBackoffice({
  port,
  webDist: values['web-dist'],
  desktopReturn,
  allowOrigins,
  idempotencyInCors: values['no-idempotency-cors'] !== true,
  signingKey: folder?.key,
}).catch((error: Error) =>
  fail(error.message),
);
folder?.attach(backoffice.app.store, backoffice.app.repeats);
process.on('exit', () => folder?.flush());
console.log(`backoffice: listening on ${backoffice.origin}`);
if (folder) console.log(`backoffice: keeping its data in ${folder.dir}`);

const stop = () => {
  folder?.flush();
  void backoffice.close().then(() => process.exit(0));
};
process.on('SIGINT', stop);
process.on('SIGTERM', stop);
