/** A planned failure for requests to one route. */
export interface Fault {
  id: number;
  /** Only this method (any when absent). */
  method: string | null;
  /** An exact path, or a prefix ending in "*". */
  path: string;
  /** Answer with this status (and `body`) instead of the route. */
  status: number | null;
  body: unknown;
  /** Wait this long first. */
  delayMs: number;
  /** Hold the request, before the rest, until the test releases held requests. */
  hold: boolean;
  /** Cut the connection without an answer. */
  drop: boolean;
  /** How many more requests it applies to; null for every one. */
  remaining: number | null;
}

export type FaultSpec = Partial<Omit<Fault, 'id' | 'remaining'>> & { path: string; times?: number };

export class Faults {
  private faults: Fault[] = [];
  private nextId = 1;
  private waiting: Array<() => void> = [];

  add(spec: FaultSpec): Fault {
    const fault: Fault = {
      id: this.nextId++,
      method: spec.method ? spec.method.toUpperCase() : null,
      path: spec.path,
      status: typeof spec.status === 'number' ? spec.status : null,
      body: spec.body,
      delayMs: typeof spec.delayMs === 'number' && spec.delayMs > 0 ? spec.delayMs : 0,
      hold: spec.hold === true,
      drop: spec.drop === true,
      remaining: typeof spec.times === 'number' && spec.times > 0 ? spec.times : null,
    };
    this.faults.push(fault);
    return fault;
  }

  /** The first fault for the request, used up by one. */
  take(method: string, path: string): Fault | null {
    const fault = this.faults.find(
      (f) => (f.method === null || f.method === method) && (f.path.endsWith('*') ? path.startsWith(f.path.slice(0, -1)) : f.path === path),
    );
    if (!fault) return null;
    if (fault.remaining !== null && --fault.remaining <= 0) this.faults = this.faults.filter((f) => f !== fault);
    return fault;
  }

  list(): Fault[] {
    return this.faults;
  }

  /** Resolves once the test releases held requests. */
  hold(): Promise<void> {
    return new Promise((resolve) => this.waiting.push(resolve));
  }

  /** How many requests are held now. */
  held(): number {
    return this.waiting.length;
  }

  /** Lets every held request go on, and no fault holds one after: answers how many went on. */
  release(): number {
    for (const fault of this.faults) fault.hold = false;
    const waiting = this.waiting.splice(0);
    for (const go of waiting) go();
    return waiting.length;
  }

  clear(): void {
    this.faults = [];
    this.release();
  }
}
