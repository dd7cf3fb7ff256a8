import { randomBytes } from 'node:crypto';
import { closeSync, fsyncSync, mkdirSync, openSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Repeats, SavedReply } from '../http/repeats.ts';
import type { Store } from './store.ts';
import type { BackofficeData } from './types.ts';

/** The state file's own shape; another number is refused rather than guessed at. */
const FORMAT = 1;
const STATE_FILE = 'state.json';
const KEY_FILE = 'signing-key';
const KEY_BYTES = 32;
/** Changes that come in a burst are written once. */
const SAVE_DELAY_MS = 200;

/** A file in the data folder that cannot be read as what it should hold. */
export class DamagedStateError extends Error {
  constructor(
    readonly file: string,
    why: string,
  ) {
    super(`${file} is damaged (${why}); it was left as it is: move it away, or delete the folder to start fresh`);
  }
}

interface StateFile {
  format: number;
  data: BackofficeData;
  repeats?: [string, SavedReply][];
}

/**
 * The stand-in's state kept in a folder across restarts: its whole data (every field, whoever
 * added it), the replies kept for repeated writes, and the token-signing key. Each file is written
 * whole to a temporary name, flushed to disk and renamed over the old one, so a crash leaves
 * either the old or the new file, never half of one.
 */
export class StateFolder {
  readonly stateFile: string;
  readonly keyFile: string;
  private timer: NodeJS.Timeout | undefined;
  private written = '';
  private source: { store: Store; repeats: Repeats } | undefined;

  private constructor(
    readonly dir: string,
    readonly key: Buffer,
    private readonly saved: StateFile | null,
  ) {
    this.stateFile = join(dir, STATE_FILE);
    this.keyFile = join(dir, KEY_FILE);
  }

  /** Opens (or makes) the folder; throws DamagedStateError for a file it cannot read. */
  static open(dir: string): StateFolder {
    mkdirSync(dir, { recursive: true, mode: 0o700 });
    const keyFile = join(dir, KEY_FILE);
    let key: Buffer;
    const keyText = readIfThere(keyFile);
    if (keyText === null) {
      key = randomBytes(KEY_BYTES);
      writeAtomically(dir, keyFile, `${key.toString('base64')}\n`);
    } else {
      key = Buffer.from(keyText.trim(), 'base64');
      if (key.length !== KEY_BYTES || key.toString('base64') !== keyText.trim()) {
        throw new DamagedStateError(keyFile, `not a ${KEY_BYTES}-byte key in base64`);
      }
    }
    const stateFile = join(dir, STATE_FILE);
    const stateText = readIfThere(stateFile);
    const folder = new StateFolder(dir, key, stateText === null ? null : parseState(stateFile, stateText));
    if (stateText !== null) folder.written = stateText;
    return folder;
  }

  /**
   * Puts the saved state into the store (fields the saved file lacks keep the seed's), then keeps
   * the file in step with it: `changed()` after a change, `flush()` before the process ends.
   */
  attach(store: Store, repeats: Repeats): void {
    if (this.saved) {
      store.data = { ...store.data, ...this.saved.data };
      repeats.restore(this.saved.repeats ?? []);
    }
    this.source = { store, repeats };
    store.onChange(() => this.changed());
  }

  changed(): void {
    if (this.timer) return;
    this.timer = setTimeout(() => {
      try {
        this.flush();
      } catch (error) {
        // Said, and tried again at the next change and at exit: the data is still in memory.
        console.error(`backoffice: could not save ${this.stateFile}: ${(error as Error).message}`);
      }
    }, SAVE_DELAY_MS);
    this.timer.unref();
  }

  /** Writes the state now when it differs from the file. */
  flush(): void {
    clearTimeout(this.timer);
    this.timer = undefined;
    if (!this.source) return;
    const state: StateFile = { format: FORMAT, data: this.source.store.data, repeats: this.source.repeats.saved() };
    const text = `${JSON.stringify(state)}\n`;
    if (text === this.written) return;
    writeAtomically(this.dir, this.stateFile, text);
    this.written = text;
  }
}

function readIfThere(file: string): string | null {
  try {
    return readFileSync(file, 'utf8');
  } catch (error) {
    if ((error as NodeJS.ErrnoException).code === 'ENOENT') return null;
    throw error;
  }
}

function parseState(file: string, text: string): StateFile {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch (error) {
    throw new DamagedStateError(file, (error as Error).message);
  }
  const record = value as Partial<StateFile> | null;
  if (record === null || typeof record !== 'object' || Array.isArray(record)) throw new DamagedStateError(file, 'not an object');
  if (record.format !== FORMAT) throw new DamagedStateError(file, `format ${String(record.format)}, expected ${FORMAT}`);
  if (record.data === null || typeof record.data !== 'object' || Array.isArray(record.data)) throw new DamagedStateError(file, 'no data');
  if (record.repeats !== undefined && !Array.isArray(record.repeats)) throw new DamagedStateError(file, 'repeats is not a list');
  return record as StateFile;
}

function writeAtomically(dir: string, file: string, text: string): void {
  const temporary = `${file}.${process.pid}.tmp`;
  const fd = openSync(temporary, 'w', 0o600);
  try {
    writeFileSync(fd, text);
    fsyncSync(fd);
  } finally {
    closeSync(fd);
  }
  renameSync(temporary, file);
  // The rename itself reaches the disk once the folder is flushed.
  const folder = openSync(dir, 'r');
  try {
    fsyncSync(folder);
  } finally {
    closeSync(folder);
  }
}
