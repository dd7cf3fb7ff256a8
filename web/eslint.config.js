import js from '@eslint/js';
import { defineConfig, globalIgnores } from 'eslint/config';
import reactHooks from 'eslint-plugin-react-hooks';
import tseslint from 'typescript-eslint';

const readonly = (names) => Object.fromEntries(names.map((name) => [name, 'readonly']));

export default defineConfig(
  globalIgnores(['dist/', 'node_modules/', 'e2e/.dist/']),
  js.configs.recommended,
  tseslint.configs.recommended,
  reactHooks.configs.flat.recommended,
  {
    // End-to-end suites run on Node and hand callbacks to the browser page.
    files: ['e2e/**/*.mjs'],
    languageOptions: {
      globals: readonly(['process', 'console', 'fetch', 'setTimeout', 'clearTimeout', 'window', 'document', 'localStorage', 'sessionStorage', 'indexedDB', 'MutationObserver', 'getComputedStyle', 'location', 'Event', 'URL', 'performance']),
    },
  },
);
