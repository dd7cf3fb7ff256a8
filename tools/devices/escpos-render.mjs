// Turns the bytes a receipt printer or kitchen display received into text a person can read.
// Text keeps its columns; printer commands that change the paper show as marks:
//   **bold**, [drawer kick ...], a cut line, [form feed], [ESC 0xNN] for commands not known here.

const ESC = 0x1b;
const GS = 0x1d;
const DLE = 0x10;

// Argument counts of the commands shown only as a mark, so their arguments are not read as text.
const ESC_ARGS = { 0x21: 1, 0x2d: 1, 0x32: 0, 0x33: 1, 0x47: 1, 0x4a: 1, 0x4d: 1, 0x52: 1, 0x56: 1, 0x74: 1, 0x7b: 1 };
const GS_ARGS = { 0x21: 1, 0x42: 1, 0x48: 1, 0x4c: 2, 0x57: 2, 0x66: 1, 0x68: 1, 0x77: 1 };

function hex(b) {
  return `0x${b.toString(16).padStart(2, '0')}`;
}

// The status byte a printer answers to DLE EOT n: online, no error, paper present.
export function statusByte(n) {
  return n === 1 ? 0x16 : 0x12;
}

class Page {
  constructor(width) {
    this.width = width;
    this.lines = [];
    this.reset();
    this.segments = [];
  }

  reset() {
    this.bold = false;
    this.align = 0;
    this.doubleWidth = false;
  }

  text(bytes) {
    const last = this.segments[this.segments.length - 1];
    if (last && last.bold === this.bold && last.doubleWidth === this.doubleWidth) {
      last.bytes.push(...bytes);
    } else {
      this.segments.push({ bytes: [...bytes], bold: this.bold, doubleWidth: this.doubleWidth });
    }
  }

  endLine() {
    let columns = 0;
    let out = '';
    for (const s of this.segments) {
      let text = Buffer.from(s.bytes).toString('utf8');
      if (s.doubleWidth) text = [...text].join(' ');
      columns += [...text].length;
      out += s.bold && text.length > 0 ? `**${text}**` : text;
    }
    const free = Math.max(0, this.width - columns);
    const indent = this.align === 1 ? Math.floor(free / 2) : this.align === 2 ? free : 0;
    this.lines.push((' '.repeat(indent) + out).trimEnd());
    this.segments = [];
  }

  mark(text) {
    if (this.segments.length > 0) this.endLine();
    this.lines.push(text);
  }

  finish() {
    if (this.segments.length > 0) this.endLine();
    return this.lines.join('\n') + (this.lines.length ? '\n' : '');
  }
}

function alignment(n) {
  return n >= 0x30 ? n - 0x30 : n;
}

// bytes: Buffer or Uint8Array. Returns the rendering as one string.
export function renderEscPos(bytes, { width = 42 } = {}) {
  const page = new Page(width);
  let run = [];
  const flush = () => {
    if (run.length) page.text(run);
    run = [];
  };
  for (let i = 0; i < bytes.length; i++) {
    const b = bytes[i];
    const arg = (k) => (i + k < bytes.length ? bytes[i + k] : 0);
    if (b === 0x0a) {
      flush();
      page.endLine();
    } else if (b === 0x0d) {
      // CR before LF ends nothing on its own.
    } else if (b === 0x0c) {
      flush();
      page.mark('[form feed]');
    } else if (b === ESC) {
      flush();
      const c = arg(1);
      if (c === 0x40) {
        page.reset();
        i += 1;
      } else if (c === 0x61) {
        page.align = alignment(arg(2));
        i += 2;
      } else if (c === 0x45) {
        page.bold = (arg(2) & 1) === 1;
        i += 2;
      } else if (c === 0x21) {
        const mode = arg(2);
        page.bold = (mode & 0x08) !== 0;
        page.doubleWidth = (mode & 0x20) !== 0;
        i += 2;
      } else if (c === 0x64) {
        const n = arg(2);
        if (page.segments.length) page.endLine();
        for (let k = 0; k < n; k++) page.lines.push('');
        i += 2;
      } else if (c === 0x70) {
        const pin = (arg(2) & 1) === 1 ? 5 : 2;
        page.mark(`[drawer kick: pin ${pin}, ${arg(3) * 2} ms on, ${arg(4) * 2} ms off]`);
        i += 4;
      } else {
        const args = ESC_ARGS[c] ?? 0;
        page.mark(`[ESC ${hex(c)}${bytes.subarray(i + 2, i + 2 + args).reduce((s, a) => `${s} ${hex(a)}`, '')}]`);
        i += 1 + args;
      }
    } else if (b === GS && arg(1) === 0x56) {
      flush();
      const m = arg(2);
      const partial = m === 1 || m === 0x31 || m === 66;
      const label = partial ? ' partial cut ' : ' cut ';
      const side = Math.max(2, Math.floor((width - label.length - 2) / 2));
      page.mark('-'.repeat(side) + '8<' + label + '-'.repeat(Math.max(0, width - side - 2 - label.length)));
      i += m >= 65 ? 3 : 2;
    } else if (b === GS) {
      flush();
      const args = GS_ARGS[arg(1)] ?? 0;
      page.mark(`[GS ${hex(arg(1))}${bytes.subarray(i + 2, i + 2 + args).reduce((s, a) => `${s} ${hex(a)}`, '')}]`);
      i += 1 + args;
    } else if (b === DLE && arg(1) === 0x04) {
      flush();
      page.mark(`[status request ${arg(2)}]`);
      i += 2;
    } else if (b < 0x20 && b !== 0x09) {
      run.push(...Buffer.from(`[${hex(b)}]`));
    } else {
      run.push(b);
    }
  }
  flush();
  return page.finish();
}

// A kitchen ticket is plain text: CR LF lines, a form feed at its end over TCP.
export function renderKds(bytes, { width = 40 } = {}) {
  return renderEscPos(bytes, { width });
}
