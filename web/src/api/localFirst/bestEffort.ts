import { reportStorageRefused } from '../storageHealth';

/**
 * Runs a local step whose failure must not change the call's outcome: once the server has
 * accepted a write (or the queue holds it), a failed patch or log line must not turn it into a
 * failure that the caller, or a later pass, would send again.
 */
export async function bestEffort(what: string, step: () => Promise<unknown>): Promise<void> {
  try {
    await step();
  } catch (error) {
    reportStorageRefused(`local database: ${what}`, error);
  }
}
