import type { Plugin } from 'vite';

const ID = 'virtual:later-chunks';
const RESOLVED = `\0${ID}`;
const MARK = JSON.stringify('zorvu:later-chunks');

interface ChunkLike {
  fileName: string;
  imports: string[];
  moduleIds: string[];
}

/** The chunks holding `modules` and those they import, less what `from` imports itself. */
function closure(chunks: Record<string, ChunkLike>, from: ChunkLike, modules: readonly string[]): Set<string> {
  const have = new Set([from.fileName, ...from.imports]);
  const files = new Set<string>();
  const add = (fileName: string) => {
    if (have.has(fileName) || files.has(fileName)) return;
    files.add(fileName);
    chunks[fileName]?.imports.forEach(add);
  };
  for (const end of modules) {
    const holder = Object.values(chunks).find((chunk) => chunk.moduleIds.some((id) => id.endsWith(end)));
    if (!holder) throw new Error(`later chunks: no chunk holds ${end}`);
    add(holder.fileName);
  }
  return files;
}

/**
 * `virtual:later-chunks` names the files of the chunks holding `modules` (paths ending so) and of
 * those they import, less the ones the chunk naming them imports itself. The page fetches them at
 * start-up without running them, so that a page offline by the time it runs one still has it.
 * Outside a build the list is empty.
 */
export function laterChunks(modules: readonly string[]): Plugin {
  let building = false;
  return {
    name: 'zorvu-later-chunks',
    configResolved(config) {
      building = config.command === 'build';
    },
    resolveId: (id) => (id === ID ? RESOLVED : null),
    load: (id) => (id === RESOLVED ? `export const laterChunks = ${building ? MARK : '[]'};` : null),
    // Before the hashes are final: the names are placeholders that the hashing fills in.
    renderChunk(code, chunk, _options, { chunks }) {
      if (!code.includes(MARK)) return null;
      return { code: code.replace(MARK, JSON.stringify([...closure(chunks, chunk, modules)])), map: null };
    },
    // Scripts only are fetched ahead: a style sheet of theirs would be fetched when one runs.
    generateBundle(_options, bundle) {
      const chunks = Object.fromEntries(Object.entries(bundle).flatMap(([name, file]) => (file.type === 'chunk' ? [[name, file]] : [])));
      const naming = Object.values(chunks).find((chunk) => chunk.moduleIds.includes(RESOLVED));
      if (!naming) return;
      for (const name of closure(chunks, naming, modules)) {
        if (chunks[name]?.viteMetadata?.importedCss.size) this.error(`${name} carries style sheets of its own; import them from the core bundle`);
      }
    },
  };
}
