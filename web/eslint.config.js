import { fileURLToPath } from 'node:url';
import { readdirSync } from 'node:fs';
import js from '@eslint/js';
import { defineConfig, globalIgnores } from 'eslint/config';
import reactHooks from 'eslint-plugin-react-hooks';
import tseslint from 'typescript-eslint';

const readonly = (names) => Object.fromEntries(names.map((name) => [name, 'readonly']));

// The layers of src/, each importing only downwards: features sit on components, session, stores,
// api and lib; no feature imports another (what two screens share moves down); components/ and
// stores/ import no feature; only api/ holds the local-first database and the HTTP client, which
// the rest reach through posApi and api's other modules. Tests may drive a neighbouring screen.
const FEATURES = readdirSync(fileURLToPath(new globalThis.URL('./src/features', import.meta.url)), { withFileTypes: true })
  .filter((entry) => entry.isDirectory())
  .map((entry) => entry.name);
const SOURCES = '*.{ts,tsx}';
const TESTS = ['src/**/__tests__/**', 'src/**/*.test.{ts,tsx}', 'src/test/**'];

const serverTransport = {
  regex: '^(@/|(\\.\\./)+)api/(client|httpClient|localFirst/db)$',
  message: 'Only api/ talks to the HTTP client and the local-first database: use posApi or another api/ module.',
};
const serverTransportNames = {
  name: '@/api',
  importNames: ['apiClient', 'httpClient', 'createHttpClient', 'createResultClient', 'localDb'],
  message: 'Only api/ talks to the HTTP client and the local-first database: use posApi or another api/ module.',
};
const anyFeature = {
  regex: '^(@/|(\\.\\./)+)features(/|$)',
  message: 'components/ and stores/ sit below the screens: move what they need out of the feature.',
};
// From a file `depth` folders inside features/<name>/, any other feature by alias or relative path.
const otherFeature = (name, depth) => ({
  regex: `^(@/features/|(\\.\\./){${depth}})(?!${name}(/|$))[^./][^/]*`,
  message: 'A feature imports no other feature: move what both need to components/, session/, stores/ or lib/.',
});
// From a file `depth` folders inside packages/nuvik/, the app by alias or any path out of the package.
const outsidePackage = (depth) => ({
  regex: `^(@/|(\\.\\./){${depth}})`,
  message: 'The assistant package imports nothing from the app: take what it needs through configureNuvik.',
});
const restricted = (patterns) => ['error', { paths: [serverTransportNames], patterns }];

const layerRules = [
  { files: ['src/**/*.{ts,tsx}'], ignores: ['src/api/**', 'src/main.tsx', 'src/startFirst.ts', ...TESTS], rules: { 'no-restricted-imports': restricted([serverTransport]) } },
  {
    files: ['src/components/**/*.{ts,tsx}', 'src/stores/**/*.{ts,tsx}'],
    ignores: TESTS,
    rules: { 'no-restricted-imports': restricted([serverTransport, anyFeature]) },
  },
  ...FEATURES.flatMap((name) => [1, 2, 3, 4].map((depth) => ({
    files: [`src/features/${name}/${'*/'.repeat(depth - 1)}${SOURCES}`],
    ignores: TESTS,
    rules: { 'no-restricted-imports': restricted([serverTransport, otherFeature(name, depth)]) },
  }))),
  // The assistant package stands apart from the app: what it needs from the app (the token, the
  // storage, the keyboard rule, the query client) is handed to it through configureNuvik.
  ...[1, 2, 3, 4].map((depth) => ({
    files: [`packages/nuvik/${'*/'.repeat(depth - 1)}${SOURCES}`],
    ignores: ['packages/**/__tests__/**', 'packages/**/*.test.{ts,tsx}'],
    rules: { 'no-restricted-imports': ['error', { patterns: [outsidePackage(depth)] }] },
  })),
];

export default defineConfig(
  globalIgnores(['dist/', 'node_modules/', 'e2e/.dist/']),
  js.configs.recommended,
  tseslint.configs.recommended,
  reactHooks.configs.flat.recommended,
  ...layerRules,
  {
    // End-to-end suites run on Node and hand callbacks to the browser page.
    files: ['e2e/**/*.mjs'],
    languageOptions: {
      globals: readonly(['process', 'console', 'fetch', 'setTimeout', 'clearTimeout', 'window', 'document', 'localStorage', 'sessionStorage', 'indexedDB', 'MutationObserver', 'getComputedStyle', 'location', 'Event', 'URL', 'performance']),
    },
  },
);
