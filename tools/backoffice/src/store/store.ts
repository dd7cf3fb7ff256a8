import { seed } from './seed.ts';
import type { BackofficeData } from './types.ts';

/** The stand-in's in-memory data; `reset` puts the seed back. */
export class Store {
  data: BackofficeData = seed();
  private listeners: (() => void)[] = [];

  reset(): void {
    this.data = seed();
    this.touch();
  }

  /** Called by whoever may have changed the data (the server, after each request). */
  touch(): void {
    for (const listener of this.listeners) listener();
  }

  onChange(listener: () => void): void {
    this.listeners.push(listener);
  }

  /** One more than the largest `id` (or the key given) in a list: ids made here never collide with the seed's. */
  nextId<T>(rows: readonly T[], key: keyof T = 'id' as keyof T): number {
    let max = 0;
    for (const row of rows) {
      const value = row[key];
      if (typeof value === 'number' && value > max) max = value;
    }
    return max + 1;
  }
}
