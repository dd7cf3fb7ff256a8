import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';
import { pagePolicy } from './policy.ts';
import type { Reply } from './reply.ts';

const TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.ico': 'image/x-icon',
  '.ttf': 'font/ttf',
  '.woff2': 'font/woff2',
  '.mp4': 'video/mp4',
  '.txt': 'text/plain; charset=utf-8',
};

// A file the build names by its content ("assets/index-CIm0FuIy.js") never changes under its name.
const HASHED_ASSET = /(?:^|[\\/])assets[\\/][^\\/]+-[A-Za-z0-9_-]{8}\.[a-z0-9]+$/;

/**
 * Serves the built web half: a file under the folder, else index.html (client-side routes), with the page policy.
 * Hashed assets are cacheable for good, as a real server serves them; everything else is fetched afresh.
 */
export class StaticSite {
  constructor(
    private readonly root: string,
    private readonly policy: string = pagePolicy(),
  ) {}

  async answer(path: string): Promise<Reply | null> {
    let decoded: string;
    try {
      decoded = decodeURIComponent(path);
    } catch {
      return null;
    }
    const file = normalize(join(this.root, decoded));
    const inside = file === this.root || file.startsWith(this.root.endsWith(sep) ? this.root : this.root + sep);
    const target = inside && (await isFile(file)) ? file : join(this.root, 'index.html');
    if (!(await isFile(target))) return null;
    const type = TYPES[extname(target).toLowerCase()] ?? 'application/octet-stream';
    const caching = HASHED_ASSET.test(target.slice(this.root.length)) ? 'public, max-age=31536000, immutable' : 'no-store';
    const headers: Record<string, string> = { 'content-type': type, 'cache-control': caching };
    if (target.endsWith('.html')) headers['content-security-policy'] = this.policy;
    return { status: 200, headers, body: await readFile(target) };
  }
}

async function isFile(path: string): Promise<boolean> {
  try {
    return (await stat(path)).isFile();
  } catch {
    return false;
  }
}
