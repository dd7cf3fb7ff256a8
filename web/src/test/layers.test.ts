// @vitest-environment node
import { ESLint } from 'eslint';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';

const web = fileURLToPath(new URL('../..', import.meta.url));
const eslint = new ESLint({ cwd: web });

/** The import restrictions a one-line module at `file` (under src/) meets. */
async function restrictions(file: string, line: string): Promise<number> {
  const [result] = await eslint.lintText(`${line}\nexport { x };\n`, { filePath: `${web}src/${file}` });
  return result?.messages.filter((message) => message.ruleId === 'no-restricted-imports').length ?? -1;
}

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
