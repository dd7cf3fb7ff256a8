#!/usr/bin/env node
// A loopback ESC/POS receipt printer (or kitchen display) for tests, benchmarks and local runs.
// It listens on 127.0.0.1 only, answers real-time status requests, records every connection's
// bytes and renders what it received as readable text. See README.md for the command line.
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { renderEscPos, statusByte } from './escpos-render.mjs';

const HOST = '127.0.0.1';

function usage(message) {
  if (message) process.stderr.write(`virtual-printer: ${message}\n`);
  process.stderr.write(
    'usage: virtual-printer.mjs [--port N] [--kds] [--width N] [--record DIR] [--output FILE] [--connections N] [--quiet]\n',
  );
  process.exit(2);
}

function parseArgs(argv) {
  const options = { port: 9100, kds: false, width: null, record: null, output: null, connections: 0, quiet: false };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) usage(`${a} needs a value`);
      return argv[++i];
    };
    const count = (text, name, max) => {
      const n = Number(text);
      if (!Number.isInteger(n) || n < 0 || n > max) usage(`${name} must be a whole number from 0 to ${max}`);
      return n;
    };
    if (a === '--port') options.port = count(value(), '--port', 65535);
    else if (a === '--kds') options.kds = true;
    else if (a === '--width') options.width = count(value(), '--width', 1000);
    else if (a === '--record') options.record = value();
    else if (a === '--output') options.output = value();
    else if (a === '--connections') options.connections = count(value(), '--connections', 1e9);
    else if (a === '--quiet') options.quiet = true;
    else if (a === '--help' || a === '-h') usage();
    else usage(`unknown option ${a}`);
  }
  options.width ??= options.kds ? 40 : 42;
  return options;
}

// Answers DLE EOT n as it arrives, even when the three bytes are split across reads.
function statusResponder(socket) {
  let pending = Buffer.alloc(0);
  return (chunk) => {
    const scan = pending.length ? Buffer.concat([pending, chunk]) : chunk;
    let i = 0;
    for (; i + 2 < scan.length; i++) {
      if (scan[i] === 0x10 && scan[i + 1] === 0x04) {
        socket.write(Buffer.from([statusByte(scan[i + 2])]));
        i += 2;
      }
    }
    // Keep only an unfinished request at the end for the next read.
    const rest = scan.subarray(i);
    const unfinished = (rest.length === 1 && rest[0] === 0x10) || (rest.length === 2 && rest[0] === 0x10 && rest[1] === 0x04);
    pending = unfinished ? Buffer.from(rest) : rest.length === 2 && rest[1] === 0x10 ? Buffer.from([0x10]) : Buffer.alloc(0);
  };
}

function main() {
  const options = parseArgs(process.argv.slice(2));
  if (options.record) fs.mkdirSync(options.record, { recursive: true });
  const write = (text) => {
    if (options.output) fs.appendFileSync(options.output, text);
    else process.stdout.write(text);
  };
  const kind = options.kds ? 'kds' : 'printer';
  let served = 0;
  const server = net.createServer((socket) => {
    const number = ++served;
    const peer = `${socket.remoteAddress}:${socket.remotePort}`;
    const chunks = [];
    const answer = options.kds ? () => {} : statusResponder(socket);
    socket.on('data', (chunk) => {
      chunks.push(chunk);
      answer(chunk);
    });
    socket.on('error', () => {});
    socket.on('close', () => {
      const bytes = Buffer.concat(chunks);
      const name = `${String(number).padStart(4, '0')}-${kind}.bin`;
      if (options.record) fs.writeFileSync(path.join(options.record, name), bytes);
      if (!options.quiet) {
        write(`=== ${kind} connection ${number}: ${bytes.length} bytes from ${peer}\n`);
        write(renderEscPos(bytes, { width: options.width }));
      }
      if (options.connections && number >= options.connections) server.close();
    });
  });
  server.on('error', (error) => {
    process.stderr.write(`virtual-printer: ${error.message}\n`);
    process.exit(1);
  });
  server.listen({ host: HOST, port: options.port }, () => {
    // The first line on standard output names the address, so a caller can use port 0.
    process.stdout.write(`virtual-${kind} listening on ${HOST}:${server.address().port}\n`);
  });
  const stop = () => server.close(() => process.exit(0));
  process.on('SIGTERM', stop);
  process.on('SIGINT', stop);
}

main();
