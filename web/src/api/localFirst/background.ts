const running = new Set<Promise<unknown>>();

/** Local work a call does not wait for (the copy of a read, its log line), kept track of. */
export function inBackground(work: Promise<unknown>): void {
  const tracked = work.finally(() => running.delete(tracked));
  running.add(tracked);
}

/** Resolves once the local work running in the background now, and any it starts, is done. */
export async function backgroundDone(): Promise<void> {
  while (running.size > 0) await Promise.allSettled([...running]);
}
