import { spawn, type ChildProcess } from 'node:child_process';
import { resolve } from 'node:path';

// Tests run from web/.
const BIN = resolve(process.cwd(), '../tools/backoffice/bin/backoffice');

export interface RunningBackoffice {
  origin: string;
  control<T = unknown>(path: string, init?: RequestInit): Promise<T>;
  stop(): Promise<void>;
}

/** Starts the stand-in back office on a free loopback port and waits for its first line. */
export async function startBackoffice(args: string[] = []): Promise<RunningBackoffice> {
  const child: ChildProcess = spawn(BIN, ['--port', '0', ...args], { stdio: ['ignore', 'pipe', 'inherit'] });
  const origin = await new Promise<string>((resolve, reject) => {
    let seen = '';
    child.stdout?.on('data', (chunk: Buffer) => {
      seen += chunk.toString();
      const match = /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(seen);
      if (match?.[1]) resolve(match[1]);
    });
    child.once('exit', (code) => reject(new Error(`back office exited with ${code}: ${seen}`)));
  });
  return {
    origin,
    async control<T>(path: string, init: RequestInit = {}) {
      const reply = await fetch(origin + path, { ...init, headers: { 'content-type': 'application/json', ...init.headers } });
      return (await reply.json()) as T;
    },
    stop: () =>
      new Promise<void>((resolve) => {
        if (child.exitCode !== null) return resolve();
        child.once('exit', () => resolve());
        child.kill('SIGTERM');
      }),
  };
}
