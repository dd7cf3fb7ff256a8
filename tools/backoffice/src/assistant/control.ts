import type { AppContext } from '../app.ts';
import { bodyRecord } from '../http/context.ts';
import { HttpError, json } from '../http/reply.ts';
import type { Router } from '../http/router.ts';
import { assistantState, type ScriptedReply } from './memory.ts';

/** Control of the assistant stand-in: script the next replies, set the pace, read its state. */
export function registerAssistantControl(router: Router, app: AppContext): void {
  const open = { auth: false };
  const state = () => assistantState(app.store.data);

  router.post('/_control/assistant/script', (ctx) => {
    const body = bodyRecord(ctx);
    const script: ScriptedReply = {};
    if (body.lines !== undefined) {
      if (!Array.isArray(body.lines) || !body.lines.every((line) => typeof line === 'string')) throw new HttpError(422, 'lines must be texts');
      script.lines = body.lines as string[];
    }
    if (body.events !== undefined) {
      if (!Array.isArray(body.events)) throw new HttpError(422, 'events must be a list');
      script.events = body.events;
    }
    if (typeof body.delayMs === 'number') script.delayMs = body.delayMs;
    if (typeof body.status === 'number') script.status = body.status;
    state().scripts.push(script);
    return json(201, { queued: state().scripts.length });
  }, open);

  router.post('/_control/assistant/pace', (ctx) => {
    const { delayMs, holdAt } = bodyRecord(ctx);
    if (typeof delayMs !== 'number' || delayMs < 0) throw new HttpError(422, 'delayMs must be a number of milliseconds');
    if (holdAt !== undefined && !Number.isInteger(holdAt)) throw new HttpError(422, 'holdAt must be a line number');
    state().paceMs = delayMs;
    state().holdAt = holdAt as number | undefined;
    return json(200, { paceMs: delayMs });
  }, open);

  router.post('/_control/assistant/release', () => {
    const held = state().held.splice(0);
    for (const go of held) go();
    return json(200, { released: held.length });
  }, open);

  router.get('/_control/assistant', () => {
    const s = state();
    return json(200, { chats: s.chats, pending: [...s.pending.values()], scripts: s.scripts.length, abortedStreams: s.abortedStreams, paceMs: s.paceMs, held: s.held.length });
  }, open);
}
