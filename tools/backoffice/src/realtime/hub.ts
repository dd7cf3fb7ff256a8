import type { IncomingMessage } from 'node:http';
import type { Duplex } from 'node:stream';
import { WebSocket, WebSocketServer } from 'ws';

/** An event as the terminal receives it: `topic`, `type` and the event's own fields. */
export type RealtimeEvent = { type: string } & Record<string, unknown>;

interface Client {
  socket: WebSocket;
  accountId: number;
  topics: Set<string>;
}

/** The realtime channel `/pos/ws`: subscribe, unsubscribe, ping; events pushed to a topic's subscribers. */
export class RealtimeHub {
  private readonly server = new WebSocketServer({ noServer: true });
  private readonly clients = new Set<Client>();

  /** Takes over an upgrade already checked and authenticated. */
  accept(req: IncomingMessage, socket: Duplex, head: Buffer, accountId: number): void {
    this.server.handleUpgrade(req, socket, head, (ws) => {
      const client: Client = { socket: ws, accountId, topics: new Set() };
      this.clients.add(client);
      ws.on('message', (data, isBinary) => {
        if (!isBinary) this.onMessage(client, data.toString());
      });
      ws.on('close', () => this.clients.delete(client));
      ws.on('error', () => this.clients.delete(client));
    });
  }

  /** A socket may follow only its own account's topic. */
  private mayFollow(client: Client, topic: string): boolean {
    return topic === `owner:${client.accountId}`;
  }

  private onMessage(client: Client, text: string): void {
    let message: { op?: unknown; topics?: unknown };
    try {
      message = JSON.parse(text) as typeof message;
    } catch {
      return;
    }
    const topics = Array.isArray(message.topics) ? message.topics.filter((t): t is string => typeof t === 'string') : [];
    if (message.op === 'subscribe') {
      for (const topic of topics) if (this.mayFollow(client, topic)) client.topics.add(topic);
    } else if (message.op === 'unsubscribe') {
      for (const topic of topics) client.topics.delete(topic);
    } else if (message.op === 'ping') {
      client.socket.send(JSON.stringify({ op: 'pong' }));
    }
  }

  /** Sends the event to every socket subscribed to the topic; returns how many got it. */
  publish(topic: string, event: RealtimeEvent): number {
    const frame = JSON.stringify({ op: 'event', event: { topic, ...event } });
    let delivered = 0;
    for (const client of this.clients) {
      if (client.topics.has(topic) && client.socket.readyState === WebSocket.OPEN) {
        client.socket.send(frame);
        delivered++;
      }
    }
    return delivered;
  }

  /** Cuts every socket without a closing handshake, as a lost connection would. */
  dropAll(): number {
    const count = this.clients.size;
    for (const client of this.clients) client.socket.terminate();
    this.clients.clear();
    return count;
  }

  describe(): { accountId: number; topics: string[] }[] {
    return [...this.clients].map((client) => ({ accountId: client.accountId, topics: [...client.topics].sort() }));
  }

  close(): void {
    this.dropAll();
    this.server.close();
  }
}
