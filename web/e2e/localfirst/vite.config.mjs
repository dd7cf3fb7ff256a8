// Builds the local-first test page into e2e/.dist/localfirst for the stand-in to serve.
import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';

const here = (path) => fileURLToPath(new URL(path, import.meta.url));

export default defineConfig({
  root: here('./page'),
  base: '/',
  logLevel: 'warn',
  resolve: { alias: { '@': here('../../src') } },
  build: {
    outDir: here('../.dist/localfirst'),
    emptyOutDir: true,
    modulePreload: { polyfill: false },
    assetsInlineLimit: 0,
  },
});
