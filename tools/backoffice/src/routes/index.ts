import { readdirSync } from 'node:fs';
import { fileURLToPath, pathToFileURL } from 'node:url';
import type { AppContext } from '../app.ts';
import type { Router } from '../http/router.ts';

/**
 * Every other file in this folder is a route module: it exports `register(router, app)` and adds
 * its operations. Modules are loaded in file-name order, so adding a domain is adding a file.
 */
export type RegisterRoutes = (router: Router, app: AppContext) => void;

export async function registerAllRoutes(router: Router, app: AppContext): Promise<void> {
  const folder = fileURLToPath(new URL('.', import.meta.url));
  const files = readdirSync(folder)
    .filter((name) => /\.ts$/.test(name) && !/\.(test|d)\.ts$/.test(name) && name !== 'index.ts')
    .sort();
  for (const file of files) {
    const module = (await import(pathToFileURL(`${folder}${file}`).href)) as { register?: RegisterRoutes };
    if (typeof module.register !== 'function') throw new Error(`routes/${file} exports no register(router, app)`);
    module.register(router, app);
  }
}
