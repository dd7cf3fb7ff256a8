import { fileURLToPath } from 'node:url';
import react from '@vitejs/plugin-react';
import { defineConfig } from 'vitest/config';
import { releaseFiles } from './build/releaseFiles';

// Libraries every page load needs, kept in one long-cached vendor chunk beside the core
// bundle. The telemetry SDKs stay out: they load only when their key is set. So do the
// schemas of zod: only the catalogue screens validate with them, and in the vendor chunk they
// would be parsed before the first screen of every start.
const VENDOR = /\/node_modules\/(react|react-dom|scheduler|react-router|@tanstack|zustand|i18next|react-i18next|sonner|axios|dexie|dexie-react-hooks)\//;

export default defineConfig({
  // Served at the origin root: zorvu://pos/ in the program, a loopback HTTP server in tests.
  base: '/',
  plugins: [react(), releaseFiles('0.1.0')],
  resolve: {
    alias: { '@': fileURLToPath(new URL('./src', import.meta.url)) },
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
        manualChunks: (id) => (VENDOR.test(id) ? 'vendor' : undefined),
      },
    },
  },
  test: {
    // A test file that needs no DOM starts with `// @vitest-environment node`: setting up jsdom
    // costs about a second per file, several on a loaded machine.
    environment: 'jsdom',
    setupFiles: ['./src/test/setup.ts'],
    include: ['src/**/*.test.{ts,tsx}'],
    restoreMocks: true,
    // jsdom suites run beside native builds in CI; a loaded machine must not fail them. Hooks
    // (a fresh import of a screen's modules, a loopback server) get as long as tests.
    testTimeout: 30000,
    hookTimeout: 30000,
  },
});
