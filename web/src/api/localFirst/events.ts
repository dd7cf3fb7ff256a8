/** Dispatched each time a write is queued. */
export const QUEUED_EVENT = 'zorvu-local-first-queued';
/** Any code may dispatch it to ask for a replay pass. */
export const SYNC_EVENT = 'zorvu-local-first-sync';
