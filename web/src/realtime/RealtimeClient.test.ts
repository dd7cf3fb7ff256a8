// @vitest-environment node
import { beforeEach, describe, expect, it } from 'vitest';
import { RealtimeClient, reconnectDelayBound, type RealtimeEnvironment } from './RealtimeClient';

class FakeSocket {
  readyState = 0;
  sent: unknown[] = [];
  onopen: (() => void) | null = null;
  onmessage: ((message: { data: unknown }) => void) | null = null;
  onerror: (() => void) | null = null;
  onclose: (() => void) | null = null;
  constructor(readonly url: string) {}
  send(text: string) {
    this.sent.push(JSON.parse(text));
  }
  close() {
    this.readyState = 3;
  }
  open() {
    this.readyState = 1;
    this.onopen?.();
  }
  drop() {
    this.readyState = 3;
    this.onclose?.();
  }
  push(data: unknown) {
    this.onmessage?.({ data: typeof data === 'string' ? data : JSON.stringify(data) });
  }
}

/** Timers run by hand; random fixed. */
function harness(token: string | null = 'a.b.c', random = 0.999) {
  const sockets: FakeSocket[] = [];
  const timeouts: { run: () => void; ms: number }[] = [];
  const intervals: { run: () => void; ms: number; cleared: boolean }[] = [];
  const errors: unknown[] = [];
  const env: RealtimeEnvironment = {
    createSocket: (url) => {
      const socket = new FakeSocket(url);
      sockets.push(socket);
      return socket as unknown as WebSocket;
    },
    setTimeout: (run, ms) => {
      const entry = { run, ms };
      timeouts.push(entry);
      return entry;
    },
    clearTimeout: (handle) => {
      const i = timeouts.indexOf(handle as (typeof timeouts)[number]);
      if (i >= 0) timeouts.splice(i, 1);
    },
    setInterval: (run, ms) => {
      const entry = { run, ms, cleared: false };
      intervals.push(entry);
      return entry;
    },
    clearInterval: (handle) => {
      (handle as (typeof intervals)[number]).cleared = true;
    },
    random: () => random,
    reportError: (error) => errors.push(error),
  };
  let currentToken = token;
  const client = new RealtimeClient('ws://h/pos/ws', () => currentToken, env);
  const fire = () => timeouts.shift()?.run();
  return { client, sockets, timeouts, intervals, errors, fire, setToken: (t: string | null) => (currentToken = t) };
}

const last = <T,>(list: T[]) => list[list.length - 1] as T;

describe('reconnect delay bound', () => {
  it.each([
    [0, 500],
    [1, 1000],
    [5, 16_000],
    [6, 30_000],
    [20, 30_000],
  ])('attempt %i is below %i ms', (attempt, bound) => {
    expect(reconnectDelayBound(attempt)).toBe(bound);
  });
});

describe('RealtimeClient', () => {
  let h: ReturnType<typeof harness>;
  beforeEach(() => {
    h = harness();
  });

  it('connects on the first subscription with the token, and re-subscribes every topic on open', () => {
    h.client.subscribe('owner:1', () => {});
    h.client.subscribe('owner:2', () => {});
    expect(h.sockets).toHaveLength(1);
    expect(h.sockets[0]?.url).toBe('ws://h/pos/ws?token=a.b.c');
    h.sockets[0]?.open();
    expect(h.sockets[0]?.sent).toEqual([{ op: 'subscribe', topics: ['owner:1', 'owner:2'] }]);
    expect(h.intervals).toMatchObject([{ ms: 25_000 }]);
    h.intervals[0]?.run();
    expect(last(h.sockets[0]!.sent)).toEqual({ op: 'ping' });
  });

  it('sends one subscribe per topic and one unsubscribe when its last handler goes', () => {
    const a = () => {};
    const b = () => {};
    h.client.subscribe('owner:1', a);
    h.sockets[0]?.open();
    const socket = h.sockets[0]!;
    socket.sent.length = 0;
    h.client.subscribe('owner:1', b);
    h.client.subscribe('owner:9', a);
    expect(socket.sent).toEqual([{ op: 'subscribe', topics: ['owner:9'] }]);
    socket.sent.length = 0;
    h.client.unsubscribe('owner:1', a);
    expect(socket.sent).toEqual([]);
    h.client.unsubscribe('owner:1', b);
    expect(socket.sent).toEqual([{ op: 'unsubscribe', topics: ['owner:1'] }]);
  });

  it('delivers events to the topic handlers in order; one that throws does not stop the rest', () => {
    const seen: string[] = [];
    h.client.subscribe('owner:1', () => seen.push('first'));
    h.client.subscribe('owner:1', () => {
      throw new Error('handler broke');
    });
    h.client.subscribe('owner:1', (event) => seen.push(`third:${event.type}`));
    h.client.subscribe('owner:2', () => seen.push('other topic'));
    h.sockets[0]?.open();
    h.sockets[0]?.push({ op: 'event', event: { topic: 'owner:1', type: 'pos:stock:low', product_id: 3 } });
    expect(seen).toEqual(['first', 'third:pos:stock:low']);
    expect(h.errors).toHaveLength(1);
  });

  it.each([['not json'], [JSON.stringify({ op: 'pong' })], [JSON.stringify({ op: 'event' })], ['null']])(
    'ignores the message %s',
    (data) => {
      const seen: unknown[] = [];
      h.client.subscribe('owner:1', (event) => seen.push(event));
      h.sockets[0]?.open();
      h.sockets[0]?.push(data);
      expect(seen).toEqual([]);
    },
  );

  it('reconnects after a drop with growing bounds, and an open resets them', () => {
    h.client.subscribe('owner:1', () => {});
    h.sockets[0]?.open();
    h.sockets[0]?.drop();
    expect(h.intervals[0]?.cleared).toBe(true);
    expect(h.timeouts.map((t) => t.ms)).toEqual([499]);
    h.fire();
    expect(h.sockets).toHaveLength(2);
    h.sockets[1]?.drop();
    expect(h.timeouts.map((t) => t.ms)).toEqual([999]);
    h.fire();
    h.sockets[2]?.open();
    expect(h.sockets[2]?.sent).toEqual([{ op: 'subscribe', topics: ['owner:1'] }]);
    h.sockets[2]?.drop();
    expect(h.timeouts.map((t) => t.ms)).toEqual([499]);
  });

  it('keeps at most one socket and one pending reconnect', () => {
    h.client.subscribe('owner:1', () => {});
    h.client.subscribe('owner:2', () => {});
    expect(h.sockets).toHaveLength(1);
    h.sockets[0]?.drop();
    h.client.subscribe('owner:3', () => {});
    expect(h.sockets).toHaveLength(2);
    h.sockets[1]?.drop();
    expect(h.timeouts).toHaveLength(1);
  });

  it('without a token waits and tries again', () => {
    h.setToken(null);
    h.client.subscribe('owner:1', () => {});
    expect(h.sockets).toHaveLength(0);
    expect(h.timeouts).toHaveLength(1);
    h.setToken('x.y.z');
    h.fire();
    expect(h.sockets[0]?.url).toBe('ws://h/pos/ws?token=x.y.z');
  });

  it('stays open with no topic left, and never reconnects once closed', () => {
    const off = h.client.subscribe('owner:1', () => {});
    h.sockets[0]?.open();
    off();
    expect(h.sockets[0]?.readyState).toBe(1);
    h.client.close();
    expect(h.sockets[0]?.readyState).toBe(3);
    h.sockets[0]?.drop();
    h.client.subscribe('owner:1', () => {});
    expect(h.timeouts).toHaveLength(0);
    expect(h.sockets).toHaveLength(1);
  });

  it('URI-encodes the token', () => {
    const enc = harness('a+b/c.d=e.f');
    enc.client.subscribe('t', () => {});
    expect(enc.sockets[0]?.url).toBe('ws://h/pos/ws?token=a%2Bb%2Fc.d%3De.f');
  });
});
