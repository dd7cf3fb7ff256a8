import { json } from '../http/reply.ts';
import type { RegisterRoutes } from './index.ts';

/** What a self-hosted server tells the terminal about its other addresses. */
export const register: RegisterRoutes = (router, app) => {
  router.get(
    '/runtime-config',
    () => json(200, { urls: { api: `${app.origin}/`, auth: `${app.origin}/signin`, upload: `${app.origin}/upload` } }),
    { auth: false },
  );
};
