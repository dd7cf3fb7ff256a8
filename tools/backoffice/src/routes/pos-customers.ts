import { bodyRecord, requireAccount } from '../http/context.ts';
import { HttpError, json } from '../http/reply.ts';
import { audit, found, pathId, requiredText, text } from '../sales/fields.ts';
import type { Customer } from '../store/types.ts';
import type { RegisterRoutes } from './index.ts';

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

/** Customers and their lookup by name, e-mail or phone. */
export const register: RegisterRoutes = (router, app) => {
  const customers = () => app.store.data.customers;

  router.get('/pos/customers', (ctx) => {
    requireAccount(ctx);
    const q = (ctx.query.get('q') ?? '').trim().toLowerCase();
    const digits = q.replace(/\D/g, '');
    const matches = customers().filter(
      (row) => !q || row.name.toLowerCase().includes(q) || row.email.toLowerCase().includes(q) || (digits !== '' && row.phone.replace(/\D/g, '').includes(digits)),
    );
    return json(200, { customers: matches });
  });

  router.get('/pos/customers/:id', (ctx) => {
    requireAccount(ctx);
    return json(200, found(customers().find((row) => row.id === pathId(ctx)), 'customer'));
  });

  router.post('/pos/customers', (ctx) => {
    requireAccount(ctx);
    const body = bodyRecord(ctx);
    const email = text(body.email);
    if (email !== '' && !EMAIL.test(email)) throw new HttpError(422, 'email is not an e-mail address');
    if (email !== '' && customers().some((row) => row.email.toLowerCase() === email.toLowerCase())) throw new HttpError(409, 'A customer with this e-mail exists');
    const created: Customer = {
      id: app.store.nextId(customers()),
      name: requiredText(body, 'name'),
      email,
      phone: text(body.phone),
      loyalty_points: 0,
      total_spent: 0,
      visits: 0,
    };
    customers().push(created);
    audit(app, ctx, 'customer.created', 'customer', created.id);
    return json(201, created);
  });
};
