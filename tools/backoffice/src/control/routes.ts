import type { AppContext } from '../app.ts';
import { bodyRecord } from '../http/context.ts';
import { HttpError, json } from '../http/reply.ts';
import { Router } from '../http/router.ts';
import { registerAssistantControl } from '../assistant/control.ts';
import type { FaultSpec } from './faults.ts';

/** The control interface for tests, under /_control/ (outside the API). */
export function controlRouter(app: AppContext): Router {
  const router = new Router();
  const open = { auth: false };

  router.get('/_control/journal', () => json(200, app.journal.list()), open);
  router.delete('/_control/journal', () => { app.journal.clear(); return json(200, { ok: true }); }, open);

  router.get('/_control/faults', () => json(200, app.faults.list()), open);
  router.post('/_control/faults', (ctx) => {
    const spec = bodyRecord(ctx) as unknown as FaultSpec;
    if (typeof spec.path !== 'string' || !spec.path.startsWith('/')) throw new HttpError(422, 'path must begin with "/"');
    return json(201, app.faults.add(spec));
  }, open);
  router.delete('/_control/faults', () => { app.faults.clear(); return json(200, { ok: true }); }, open);
  router.get('/_control/faults/held', () => json(200, { held: app.faults.held() }), open);
  router.post('/_control/faults/release', () => json(200, { released: app.faults.release() }), open);

  router.post('/_control/push', (ctx) => {
    const { topic, event } = bodyRecord(ctx);
    if (typeof topic !== 'string' || event === null || typeof event !== 'object' || typeof (event as { type?: unknown }).type !== 'string') {
      throw new HttpError(422, 'topic (text) and event (object with a type) are required');
    }
    return json(200, { delivered: app.realtime.publish(topic, event as { type: string }) });
  }, open);
  router.get('/_control/sockets', () => json(200, app.realtime.describe()), open);
  router.post('/_control/drop-sockets', () => json(200, { dropped: app.realtime.dropAll() }), open);

  router.get('/_control/token', (ctx) => {
    const email = ctx.query.get('email');
    const account = app.store.data.accounts.find((a) => a.email === email);
    if (!account) throw new HttpError(404, 'No such account');
    return json(200, { token: app.tokens.sign(account.id) });
  }, open);

  router.post('/_control/reset', () => {
    app.store.reset();
    app.journal.clear();
    app.faults.clear();
    app.repeats.clear();
    app.realtime.dropAll();
    return json(200, { ok: true });
  }, open);

  registerAssistantControl(router, app);
  return router;
}
