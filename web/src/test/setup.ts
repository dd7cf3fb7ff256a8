import 'fake-indexeddb/auto';
import '@testing-library/jest-dom/vitest';
import { cleanup, configure } from '@testing-library/react';
import { afterEach } from 'vitest';

// Lazy screens and stores settle slower on a loaded CI machine.
configure({ asyncUtilTimeout: 10000 });

// Testing Library only unmounts on its own when vitest globals are on; they are off here.
afterEach(() => {
  cleanup();
});
