import { fileURLToPath } from 'node:url';
import react from '@vitejs/plugin-react';
import { defineConfig } from 'vitest/config';

export default defineConfig({
  // Served at the origin root: zorvu://pos/ in the program, a loopback HTTP server in tests.
  base: '/',
  plugins: [react()],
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
  },
  test: {
    environment: 'jsdom',
    setupFiles: ['./src/test/setup.ts'],
    include: ['src/**/*.test.{ts,tsx}'],
    restoreMocks: true,
    // jsdom suites run beside native builds in CI; a loaded machine must not fail them.
    testTimeout: 30000,
  },
});
