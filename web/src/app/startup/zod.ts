import { z } from 'zod';

// Schemas must not compile themselves with new Function: the page's policy forbids eval.
z.config({ jitless: true });
