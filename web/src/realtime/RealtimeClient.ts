/** An event the server pushes: `topic`, `type` and the event's own fields, as the server spells them. */
export type RealtimeEvent = { topic: string; type: string } & Record<string, unknown>;
export type RealtimeHandler = (event: RealtimeEvent) => void;

/** The parts of the platform the client uses; tests give their own. */
export interface RealtimeEnvironment {
  createSocket(url: string): WebSocket;
  setTimeout(run: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
  setInterval(run: () => void, ms: number): unknown;
  clearInterval(handle: unknown): void;
  /** Uniform in [0, 1). */
  random(): number;
  /** Reports a handler that threw; the other handlers still run. */
  reportError(error: unknown): void;
}

export const PING_INTERVAL_MS = 25_000;
const SOCKET_OPEN = 1;
export const MAX_RECONNECT_DELAY_MS = 30_000;

/** Upper bound (exclusive) of the n-th reconnect delay, counting from 0. */
export function reconnectDelayBound(attempt: number): number {
  return Math.min(MAX_RECONNECT_DELAY_MS, 500 * 2 ** attempt);
}

const browserEnvironment: RealtimeEnvironment = {
  createSocket: (url) => new WebSocket(url),
  setTimeout: (run, ms) => globalThis.setTimeout(run, ms),
  clearTimeout: (handle) => globalThis.clearTimeout(handle as number),
  setInterval: (run, ms) => globalThis.setInterval(run, ms),
  clearInterval: (handle) => globalThis.clearInterval(handle as number),
  random: Math.random,
  reportError: (error) => console.error('realtime handler failed', error),
};

/** One WebSocket to the back office while anything is subscribed, re-opened after every drop. */
export class RealtimeClient {
  private socket: WebSocket | null = null;
  private readonly subscriptions = new Map<string, Set<RealtimeHandler>>();
  private reconnectAttempts = 0;
  private reconnectTimer: unknown = null;
  private pingTimer: unknown = null;
  private closed = false;

  constructor(
    readonly url: string,
    private readonly tokenSource: () => string | null,
    private readonly env: RealtimeEnvironment = browserEnvironment,
  ) {}

  /** Adds a handler for a topic; the returned action removes it. */
  subscribe(topic: string, handler: RealtimeHandler): () => void {
    let handlers = this.subscriptions.get(topic);
    if (!handlers) {
      handlers = new Set();
      this.subscriptions.set(topic, handlers);
      this.send({ op: 'subscribe', topics: [topic] });
    }
    handlers.add(handler);
    this.ensureConnected();
    return () => this.unsubscribe(topic, handler);
  }

  unsubscribe(topic: string, handler: RealtimeHandler): void {
    const handlers = this.subscriptions.get(topic);
    if (!handlers || !handlers.delete(handler) || handlers.size > 0) return;
    this.subscriptions.delete(topic);
    this.send({ op: 'unsubscribe', topics: [topic] });
  }

  /** Ends the client for good. */
  close(): void {
    this.closed = true;
    this.subscriptions.clear();
    if (this.reconnectTimer !== null) this.env.clearTimeout(this.reconnectTimer);
    this.reconnectTimer = null;
    this.stopPing();
    const socket = this.socket;
    this.socket = null;
    socket?.close();
  }

  private ensureConnected(): void {
    if (this.closed || this.socket) return;
    const token = this.tokenSource();
    if (!token) {
      this.scheduleReconnect();
      return;
    }
    let socket: WebSocket;
    try {
      socket = this.env.createSocket(`${this.url}?token=${encodeURIComponent(token)}`);
    } catch {
      this.scheduleReconnect();
      return;
    }
    this.socket = socket;
    socket.onopen = () => {
      if (this.socket !== socket) return;
      this.reconnectAttempts = 0;
      if (this.subscriptions.size > 0) this.send({ op: 'subscribe', topics: [...this.subscriptions.keys()] });
      this.stopPing();
      this.pingTimer = this.env.setInterval(() => this.send({ op: 'ping' }), PING_INTERVAL_MS);
    };
    socket.onmessage = (message: MessageEvent) => this.onMessage(message.data);
    socket.onerror = () => {};
    socket.onclose = () => {
      if (this.socket !== socket) return;
      this.stopPing();
      this.socket = null;
      if (!this.closed) this.scheduleReconnect();
    };
  }

  private onMessage(data: unknown): void {
    let message: { op?: unknown; event?: unknown };
    try {
      message = JSON.parse(String(data)) as typeof message;
    } catch {
      return;
    }
    if (message?.op !== 'event' || message.event === null || typeof message.event !== 'object') return;
    const event = message.event as RealtimeEvent;
    const handlers = this.subscriptions.get(event.topic);
    if (!handlers) return;
    // Each handler on its own: one that throws must not keep the event from the others.
    for (const handler of [...handlers]) {
      try {
        handler(event);
      } catch (error) {
        this.env.reportError(error);
      }
    }
  }

  private scheduleReconnect(): void {
    if (this.closed || this.reconnectTimer !== null) return;
    const bound = reconnectDelayBound(this.reconnectAttempts++);
    const delay = Math.floor(this.env.random() * bound);
    this.reconnectTimer = this.env.setTimeout(() => {
      this.reconnectTimer = null;
      this.ensureConnected();
    }, delay);
  }

  private send(message: object): void {
    const socket = this.socket;
    if (!socket || socket.readyState !== SOCKET_OPEN) return;
    try {
      socket.send(JSON.stringify(message));
    } catch {
      // a failed send changes nothing; the next open re-subscribes
    }
  }

  private stopPing(): void {
    if (this.pingTimer !== null) this.env.clearInterval(this.pingTimer);
    this.pingTimer = null;
  }
}
