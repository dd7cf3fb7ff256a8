import { z } from 'zod';

// Schemas must not compile themselves with new Function: the page's policy forbids eval. Every
// schema module takes z from here, so the setting is in place before any schema runs, and zod
// loads with the screens that validate rather than with the first screen.
z.config({ jitless: true });

export { z };
