import type { AppContext } from '../app.ts';
import type { RequestContext } from '../http/context.ts';
import { escapeHtml, html, redirect, type Reply } from '../http/reply.ts';
import type { RegisterRoutes } from './index.ts';

const APPS = new Set(['pos']);
/** The page has no script: a plain form. */
const PAGE_POLICY = "default-src 'none'; style-src 'unsafe-inline'; base-uri 'none'";

type ReturnTo = 'browser' | 'desktop';

/**
 * Where the account goes after signing in: back to the app on this origin (a browser that came
 * from here), or to the desktop program's return address with the token in the fragment.
 */
function returnTo(ctx: RequestContext, app: AppContext): ReturnTo {
  const asked = ctx.query.get('return');
  if (asked === 'browser' || asked === 'desktop') return asked === 'desktop' && !app.options.desktopReturn ? 'browser' : asked;
  const referer = ctx.req.headers.referer;
  let fromHere = false;
  try {
    fromHere = referer !== undefined && new URL(referer).origin === app.origin;
  } catch {
    fromHere = false;
  }
  return fromHere || !app.options.desktopReturn ? 'browser' : 'desktop';
}

function page(app: string, to: ReturnTo, error: string | null, email = ''): Reply {
  const body = `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>Sign in · Zorvu</title>
<style>
body{margin:0;min-height:100vh;display:grid;place-items:center;background:#0f172a;color:#e2e8f0;font:16px system-ui,sans-serif}
form{width:min(360px,90vw);background:#1e293b;padding:32px;border-radius:16px;display:grid;gap:14px}
h1{margin:0 0 6px;font-size:22px}label{display:grid;gap:6px;font-size:14px}
input{padding:10px 12px;border-radius:8px;border:1px solid #334155;background:#0f172a;color:inherit;font:inherit}
button{padding:12px;border:0;border-radius:8px;background:#14b8a6;color:#042f2e;font-weight:600;font:inherit;cursor:pointer}
.error{color:#fca5a5;margin:0}
</style></head><body>
<form method="post" action="/signin">
<h1>Sign in to Zorvu</h1>
${error ? `<p class="error" role="alert">${escapeHtml(error)}</p>` : ''}
<label>Email<input name="email" type="email" autocomplete="username" required value="${escapeHtml(email)}"></label>
<label>Password<input name="password" type="password" autocomplete="current-password" required></label>
<input type="hidden" name="redirect" value="${escapeHtml(app)}">
<input type="hidden" name="return" value="${to}">
<button type="submit">Sign in</button>
</form></body></html>`;
  return html(error ? 401 : 200, body, { 'content-security-policy': PAGE_POLICY, 'cache-control': 'no-store' });
}

function field(body: unknown, name: string): string {
  const value = (body as Record<string, unknown> | null)?.[name];
  return typeof value === 'string' ? value : '';
}

/** The account sign-in page: it leaves the account token in the `token` cookie and returns to the app. */
export const register: RegisterRoutes = (router, app) => {
  router.get(
    '/signin',
    (ctx) => {
      const target = ctx.query.get('redirect') ?? 'pos';
      if (!APPS.has(target)) return html(400, '<!doctype html><title>Sign in</title><p>Unknown app.</p>', { 'content-security-policy': PAGE_POLICY });
      return page(target, returnTo(ctx, app), null);
    },
    { auth: false },
  );

  router.post(
    '/signin',
    (ctx) => {
      const target = field(ctx.body, 'redirect') || 'pos';
      const to: ReturnTo = field(ctx.body, 'return') === 'desktop' && app.options.desktopReturn ? 'desktop' : 'browser';
      const email = field(ctx.body, 'email').trim().toLowerCase();
      const account = app.store.data.accounts.find((a) => a.email === email && a.password === field(ctx.body, 'password'));
      if (!APPS.has(target)) return html(400, '<!doctype html><title>Sign in</title><p>Unknown app.</p>', { 'content-security-policy': PAGE_POLICY });
      if (!account) return page(target, to, 'Wrong email or password.', email);
      const token = app.tokens.sign(account.id);
      const cookie = `token=${token}; Path=/; SameSite=Lax; Max-Age=2592000`;
      if (to === 'desktop') {
        const back = new URL(app.options.desktopReturn as string);
        back.hash = `token=${encodeURIComponent(token)}`;
        return redirect(back.href, { 'set-cookie': cookie });
      }
      return redirect('/', { 'set-cookie': cookie });
    },
    { auth: false },
  );
};
