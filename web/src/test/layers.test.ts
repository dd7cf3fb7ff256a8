// @vitest-environment node
import { ESLint } from 'eslint';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';

const web = fileURLToPath(new URL('../..', import.meta.url));
const eslint = new ESLint({ cwd: web });

/** The import restrictions a one-line module at `path` (under web/) meets. */
async function restrictionsAt(path: string, line: string): Promise<number> {
  const [result] = await eslint.lintText(`${line}\nexport { x };\n`, { filePath: `${web}${path}` });
  return result?.messages.filter((message) => message.ruleId === 'no-restricted-imports').length ?? -1;
}

/** The import restrictions a one-line module at `file` (under src/) meets. */
const restrictions = (file: string, line: string) => restrictionsAt(`src/${file}`, line);

describe('the layer rules of src/', () => {
  it.each([
    ['features/pos/a.ts', "import { x } from '@/features/payment/chargeSale';", 1],
    ['features/pos/a.ts', "import { x } from '../orders/readers';", 1],
    ['features/pos/sub/a.ts', "import { x } from '../../refund';", 1],
    ['features/pos/sub/a.ts', "import { x } from '../heldOrder';", 0],
    ['features/pos/a.ts', "import { x } from '@/features/pos/heldOrder';", 0],
    ['features/pos/a.ts', "import { x } from '@/session/capabilities';", 0],
    ['components/frame/a.ts', "import { x } from '@/features/nuvik';", 1],
    ['stores/a.ts', "import { x } from '../features/pos/heldOrder';", 1],
    ['stores/a.ts', "import { x } from '@/api/client';", 1],
    ['features/kds/a.ts', "import { x } from '@/api/localFirst/db';", 1],
    ['features/kds/a.ts', "import { localDb as x } from '@/api';", 1],
    ['features/kds/a.ts', "import { posApi as x } from '@/api';", 0],
    ['api/a.ts', "import { x } from './localFirst/db';", 0],
    ['features/pos/__tests__/a.test.ts', "import { x } from '@/features/payment/chargeSale';", 0],
  ])('%s: %s breaks %i rule(s)', async (file, line, expected) => {
    expect(await restrictions(file, line)).toBe(expected);
  });
});

describe('the assistant package', () => {
  it.each([
    ['packages/nuvik/a.ts', "import { x } from '@/stores/persist';", 1],
    ['packages/nuvik/a.ts', "import { x } from '../src/lib/records';", 1],
    ['packages/nuvik/panel/a.ts', "import { x } from '../../../src/api';", 1],
    ['packages/nuvik/panel/markdown/a.ts', "import { x } from '../../host';", 0],
    ['packages/nuvik/panel/a.ts', "import { x } from '@tanstack/react-query';", 0],
    ['src/app/assistant/a.ts', "import { x } from '@nuvik';", 0],
  ])('%s: %s breaks %i rule(s)', async (path, line, expected) => {
    expect(await restrictionsAt(path, line)).toBe(expected);
  });
});
