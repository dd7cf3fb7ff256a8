import { execFileSync } from 'node:child_process';
import type { Plugin } from 'vite';

/** The build's short commit id, or "unknown" outside a git checkout. */
function shortCommit(): string {
  try {
    return execFileSync('git', ['rev-parse', '--short', 'HEAD'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim() || 'unknown';
  } catch {
    return 'unknown';
  }
}

/**
 * Ships /version.json (which build this is) and /_redirects (the rewrite rules a static web
 * host needs; the shell answers unknown paths with the page by itself).
 */
export function releaseFiles(version: string): Plugin {
  return {
    name: 'zorvu-release-files',
    apply: 'build',
    generateBundle() {
      const stamp = { version, commit: shortCommit(), buildTime: new Date().toISOString() };
      this.emitFile({ type: 'asset', fileName: 'version.json', source: `${JSON.stringify(stamp, null, 2)}\n` });
      this.emitFile({ type: 'asset', fileName: '_redirects', source: '/version  /version.json  200\n/*  /index.html  200\n' });
    },
  };
}
