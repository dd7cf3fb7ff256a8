#!/usr/bin/env node
// Bundles the stand-in into one JavaScript file, so that a test run transpiles it once and each
// start takes well under a second even on a loaded machine:
//
//     node tools/backoffice/bin/bundle.mjs OUT.mjs
//     node OUT.mjs [the options of bin/backoffice]
//
// The route folder is read when the bundle is made: `routes/index.ts` finds its modules on disk
// at run time, which a single file cannot, so the bundle gets them as a fixed table instead.
import { readdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { build } from 'esbuild';

const root = resolve(import.meta.dirname, '..');
const out = process.argv[2];
if (!out) {
  console.error('usage: bundle.mjs OUT.mjs');
  process.exit(2);
}

/** routes/index.ts with its modules imported up front, in file-name order, as it loads them. */
const routeTable = {
  name: 'route-table',
  setup(bundle) {
    bundle.onLoad({ filter: /[\\/]src[\\/]routes[\\/]index\.ts$/ }, ({ path }) => {
      const folder = dirname(path);
      const files = readdirSync(folder)
        .filter((name) => /\.ts$/.test(name) && !/\.(test|d)\.ts$/.test(name) && name !== 'index.ts')
        .sort();
      const contents = [
        ...files.map((file, index) => `import * as route${index} from ${JSON.stringify(`./${file}`)};`),
        `const modules = [${files.map((file, index) => `[${JSON.stringify(file)}, route${index}]`).join(', ')}];`,
        'export async function registerAllRoutes(router, app) {',
        '  for (const [file, module] of modules) {',
        "    if (typeof module.register !== 'function') throw new Error(`routes/${file} exports no register(router, app)`);",
        '    module.register(router, app);',
        '  }',
        '}',
      ].join('\n');
      return { contents, loader: 'js', resolveDir: folder };
    });
  },
};

await build({
  entryPoints: [join(root, 'src/main.ts')],
  outfile: out,
  bundle: true,
  platform: 'node',
  format: 'esm',
  target: 'node20',
  // ws asks for these optional native helpers and does without them.
  external: ['bufferutil', 'utf-8-validate'],
  // The CommonJS parts (ws) call require, which an ES module has to make for itself.
  banner: { js: "import { createRequire as __bundleRequire } from 'node:module'; const require = __bundleRequire(import.meta.url);" },
  plugins: [routeTable],
  logLevel: 'warning',
});
