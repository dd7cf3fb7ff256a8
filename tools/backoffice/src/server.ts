import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';
import { resolve } from 'node:path';
import type { Duplex } from 'node:stream';
import type { AppContext, BackofficeOptions } from './app.ts';
import { TokenSigner } from './auth/tokens.ts';
import { Faults, type Fault } from './control/faults.ts';
import { Journal } from './control/journal.ts';
import { IDEMPOTENCY_HEADER, Repeats } from './http/repeats.ts';
import { controlRouter } from './control/routes.ts';
import type { RequestContext } from './http/context.ts';
import { applyCors } from './http/cors.ts';
import { HttpError, json, type Reply } from './http/reply.ts';
import { Router } from './http/router.ts';
import { StaticSite } from './http/static.ts';
import { RealtimeHub } from './realtime/hub.ts';
import { registerAllRoutes } from './routes/index.ts';
import { Store } from './store/store.ts';

export interface Backoffice {
  app: AppContext;
  /** "http://127.0.0.1:<port>" */
  origin: string;
  port: number;
  close(): Promise<void>;
}

const MAX_BODY = 1 << 20;
/** Paths that belong to the API (journalled, never answered by the web half). */
const API_PATH = /^\/(pos|business|ai|memory|nuvik)(\/|$)|^\/(signin|runtime-config)$/;

async function readBody(req: IncomingMessage): Promise<unknown> {
  const chunks: Buffer[] = [];
  let size = 0;
  for await (const chunk of req) {
    size += (chunk as Buffer).length;
    if (size > MAX_BODY) throw new HttpError(413, 'Body too large');
    chunks.push(chunk as Buffer);
  }
  if (size === 0) return undefined;
  const text = Buffer.concat(chunks).toString('utf8');
  const type = req.headers['content-type'] ?? '';
  if (type.includes('application/x-www-form-urlencoded')) return Object.fromEntries(new URLSearchParams(text));
  try {
    return JSON.parse(text) as unknown;
  } catch {
    if (type.includes('json')) throw new HttpError(400, 'Body is not valid JSON');
    return text;
  }
}

/** Fields the journal never keeps in clear: it is open to anyone on the machine. */
const SECRET_FIELDS = ['password', 'pin'] as const;

/** The journal keeps what tests need, never a password or a PIN in clear. */
function journalBody(body: unknown): unknown {
  if (body === null || typeof body !== 'object' || Array.isArray(body)) return body;
  const secrets = SECRET_FIELDS.filter((field) => field in body);
  if (secrets.length === 0) return body;
  return { ...body, ...Object.fromEntries(secrets.map((field) => [field, '[redacted]'])) };
}

function bearer(req: IncomingMessage): string | null {
  const header = req.headers.authorization;
  return header?.startsWith('Bearer ') ? header.slice(7) : null;
}

function write(res: ServerResponse, reply: Reply): void {
  res.writeHead(reply.status, reply.headers);
  if (reply.stream) void writeStream(res, reply.stream);
  else res.end(reply.body);
}

async function writeStream(res: ServerResponse, stream: NonNullable<Reply['stream']>): Promise<void> {
  const gone = new AbortController();
  res.on('close', () => gone.abort());
  try {
    for await (const piece of stream(gone.signal)) {
      if (gone.signal.aborted) break;
      res.write(piece);
    }
    res.end();
  } catch (failure) {
    console.error('backoffice: stream failed', failure);
    res.destroy();
  }
}

const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

/** Starts the stand-in on 127.0.0.1 (never another address). */
export async function startBackoffice(options: BackofficeOptions): Promise<Backoffice> {
  const app: AppContext = {
    store: new Store(),
    realtime: new RealtimeHub(),
    tokens: new TokenSigner(options.signingKey),
    journal: new Journal(),
    faults: new Faults(),
    repeats: new Repeats(),
    options,
    origin: '',
  };
  const api = new Router();
  await registerAllRoutes(api, app);
  const control = controlRouter(app);
  const site = options.webDist ? new StaticSite(resolve(options.webDist)) : null;

  /** `received` is the body already being read (a faulted request's), else it is read here. */
  async function dispatch(req: IncomingMessage, url: URL, router: Router, received?: Promise<unknown>): Promise<{ reply: Reply; body: unknown } | null> {
    const method = req.method ?? 'GET';
    const match = router.match(method, url.pathname);
    if (match === null) return null;
    if (match === 'method') return { reply: json(405, { message: 'Method not allowed' }), body: undefined };
    let body: unknown;
    try {
      body = await (received ?? readBody(req));
      const account = (() => {
        const id = app.tokens.verify(bearer(req));
        return id === null ? null : (app.store.data.accounts.find((a) => a.id === id) ?? null);
      })();
      if (match.auth && !account) return { reply: json(401, { message: 'Not signed in' }), body };
      const key = method !== 'GET' && account ? req.headers[IDEMPOTENCY_HEADER] : undefined;
      const repeated = typeof key === 'string' && account ? app.repeats.find(account.id, method, url.pathname, key) : undefined;
      if (repeated) return { reply: repeated, body };
      const ctx: RequestContext = { req, method, path: url.pathname, query: url.searchParams, params: match.params, body, account, app };
      const reply = await match.handler(ctx);
      if (typeof key === 'string' && account) app.repeats.remember(account.id, method, url.pathname, key, reply);
      return { reply, body };
    } catch (failure) {
      if (failure instanceof HttpError) return { reply: json(failure.status, { message: failure.message }), body };
      console.error('backoffice: handler failed', failure);
      return { reply: json(500, { message: 'Internal error' }), body };
    } finally {
      app.store.touch();
    }
  }

  /** Applies a fault; true when it answered (or cut) the request itself. */
  async function applyFault(fault: Fault | null, answer: (reply: Reply) => void, cut: () => void): Promise<boolean> {
    if (!fault) return false;
    if (fault.hold) await app.faults.hold();
    if (fault.delayMs) await sleep(fault.delayMs);
    if (fault.drop) {
      cut();
      return true;
    }
    if (fault.status !== null) {
      answer(json(fault.status, fault.body ?? { message: 'Injected fault' }));
      return true;
    }
    return false;
  }

  async function onRequest(req: IncomingMessage, res: ServerResponse): Promise<void> {
    const url = new URL(req.url ?? '/', app.origin);
    if (applyCors(req, res, app.origin, options)) return;
    if (url.pathname.startsWith('/_control/')) {
      const handled = await dispatch(req, url, control);
      write(res, handled?.reply ?? json(404, { message: 'Not found' }));
      return;
    }
    const method = req.method ?? 'GET';
    const isApi = API_PATH.test(url.pathname);
    const journal = (status: number, body: unknown) =>
      isApi &&
      app.journal.record({
        method,
        path: url.pathname,
        query: Object.fromEntries(url.searchParams),
        authorization: req.headers.authorization ?? null,
        origin: req.headers.origin ?? null,
        body: journalBody(body),
        status,
      });
    const fault = isApi ? app.faults.take(method, url.pathname) : null;
    // As a back office that has the whole request before it is slow: a held request the caller
    // gave up on is still applied once released.
    const received = fault ? readBody(req) : undefined;
    received?.catch(() => undefined);
    const faulted = await applyFault(
      fault,
      (reply) => { journal(reply.status, undefined); write(res, reply); },
      () => { journal(0, undefined); req.socket.destroy(); },
    );
    if (faulted) return;
    const handled = await dispatch(req, url, api, received);
    if (handled) {
      journal(handled.reply.status, handled.body);
      write(res, handled.reply);
      return;
    }
    if (!isApi && site && (method === 'GET' || method === 'HEAD')) {
      const file = await site.answer(url.pathname);
      if (file) return write(res, file);
    }
    journal(404, undefined);
    write(res, json(404, { message: 'Not found' }));
  }

  async function onUpgrade(req: IncomingMessage, socket: Duplex, head: Buffer): Promise<void> {
    const url = new URL(req.url ?? '/', app.origin);
    const refuse = (status: number) => {
      socket.end(`HTTP/1.1 ${status} Refused\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`);
    };
    const record = (status: number) =>
      app.journal.record({
        method: 'GET', path: url.pathname, query: {}, authorization: null, origin: req.headers.origin ?? null, body: undefined, status,
      });
    if (url.pathname !== '/pos/ws') return refuse(404);
    const faulted = await applyFault(
      app.faults.take('GET', url.pathname),
      (reply) => { record(reply.status); refuse(reply.status); },
      () => { record(0); socket.destroy(); },
    );
    if (faulted) return;
    const id = app.tokens.verify(url.searchParams.get('token'));
    if (id === null || !app.store.data.accounts.some((a) => a.id === id)) {
      record(401);
      return refuse(401);
    }
    record(101);
    app.realtime.accept(req, socket, head, id);
  }

  const server: Server = createServer((req, res) => {
    onRequest(req, res).catch((failure: unknown) => {
      console.error('backoffice: request failed', failure);
      if (!res.headersSent) write(res, json(500, { message: 'Internal error' }));
      else res.destroy();
    });
  });
  server.on('upgrade', (req: IncomingMessage, socket: Duplex, head: Buffer) => {
    socket.on('error', () => socket.destroy());
    onUpgrade(req, socket, head).catch(() => socket.destroy());
  });

  await new Promise<void>((done, fail) => {
    server.once('error', fail);
    server.listen(options.port, '127.0.0.1', () => done());
  });
  const port = (server.address() as AddressInfo).port;
  app.origin = `http://127.0.0.1:${port}`;

  return {
    app,
    origin: app.origin,
    port,
    close: () =>
      new Promise<void>((done) => {
        app.realtime.close();
        server.closeAllConnections();
        server.close(() => done());
      }),
  };
}
