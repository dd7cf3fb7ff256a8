import { z } from 'zod';

// The program's content security policy forbids eval; zod would otherwise probe `new Function`.
z.config({ jitless: true });

export { z };
