import { availableParallelism } from 'node:os';
import { fileURLToPath } from 'node:url';
import react from '@vitejs/plugin-react';
import type { GetModuleInfo, ManualChunksOption } from 'rollup';
import { defineConfig } from 'vitest/config';
import { laterChunks } from './build/laterChunks';
import { releaseFiles } from './build/releaseFiles';

// Libraries the PIN screen needs, kept in long-cached vendor chunks beside the core bundle: the
// renderer's DOM half in one of its own, which start-up evaluates only after the first part of its
// own code (`startFirst`) has sent the roster request. The others load after it, each in a chunk
// of its own: the router, the query cache and the translations with the views beyond the PIN
// screen, the database library at the first local-first call, the toaster when the page is first
// idle or at the first toast, the markdown renderer with the assistant, the telemetry SDKs only
// when their key is set, and the schemas of zod with the catalogue screens that validate with them.
const VENDOR: ReadonlyArray<[string, RegExp]> = [
  ['vendor-dom', /\/node_modules\/(react-dom|scheduler)\//],
  ['vendor', /\/node_modules\/(react|zustand|use-sync-external-store|axios)\//],
];
const LATER: ReadonlyArray<[string, RegExp]> = [
  ['vendor-app', /\/node_modules\/(react-router|@tanstack|i18next|react-i18next)\//],
  ['database', /\/node_modules\/(dexie|dexie-react-hooks)\//],
  ['toaster', /\/node_modules\/sonner\//],
];
const START = fileURLToPath(new URL('./src/startFirst.ts', import.meta.url));
const chunkOf: ManualChunksOption = (id, { getModuleInfo }) =>
  [...VENDOR, ...LATER].find(([, pattern]) => pattern.test(id))?.[0] ?? (startClosure(getModuleInfo).has(id) ? 'start' : undefined);

let start: Set<string> | undefined;
/** Our own modules that `startFirst` imports, at any depth: they run before the DOM half is evaluated. */
function startClosure(info: GetModuleInfo): Set<string> {
  if (start) return start;
  const found = new Set<string>();
  const visit = (id: string) => {
    if (found.has(id) || id.includes('/node_modules/')) return;
    found.add(id);
    info(id)?.importedIds.forEach(visit);
  };
  visit(START);
  start = found;
  return found;
}

export default defineConfig({
  // Served at the origin root: zorvu://pos/ in the program, a loopback HTTP server in tests.
  base: '/',
  // The views beyond the PIN screen and the local database are fetched at start-up and run later.
  plugins: [react(), releaseFiles('0.1.0'), laterChunks(['/src/app/appStack.tsx', '/src/api/localFirst/stored.ts'])],
  resolve: {
    alias: {
      '@nuvik': fileURLToPath(new URL('./packages/nuvik', import.meta.url)),
      '@': fileURLToPath(new URL('./src', import.meta.url)),
    },
  },
  build: {
    outDir: 'dist',
    assetsDir: 'assets',
    emptyOutDir: true,
    // The program's content security policy forbids inline script: the preload
    // polyfill would be inlined into index.html, and assets inlined as data: URLs
    // would need their own policy exceptions.
    modulePreload: { polyfill: false },
    assetsInlineLimit: 0,
    rollupOptions: {
      output: {
        manualChunks: chunkOf,
      },
    },
  },
  test: {
    // A test file that needs no DOM starts with `// @vitest-environment node`: setting up jsdom
    // costs about a second per file, several on a loaded machine.
    environment: 'jsdom',
    setupFiles: ['./src/test/setup.ts'],
    include: ['src/**/*.test.{ts,tsx}', 'packages/**/*.test.{ts,tsx}'],
    restoreMocks: true,
    // jsdom suites run beside native builds in CI; a loaded machine must not fail them. A screen
    // test that takes a second here has taken 45 s with the CPU shared fifty ways, so the bound
    // only catches a hang. Hooks (a fresh import of a screen's modules, a loopback server) get as
    // long as tests.
    testTimeout: 120000,
    hookTimeout: 120000,
    // The main process transforms every module the workers import and takes their reports; with
    // a worker on every core of a machine already loaded, it has been starved past the workers'
    // fixed 60 s report time-out, failing a run whose tests had all passed.
    maxWorkers: Math.max(2, Math.floor(availableParallelism() / 2)),
    minWorkers: 1,
  },
});
