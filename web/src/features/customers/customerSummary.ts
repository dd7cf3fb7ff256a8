import { z } from '@/components/zod';
import { listOf } from '@/components/catalogue/readers';

/** One search result as the lookup reads it. */
export interface CustomerSummary {
  id: string;
  name: string;
  phone?: string;
  email?: string;
  loyaltyPoints?: number;
  lastVisit?: string;
}

const optional = <T extends z.ZodType>(schema: T) => schema.nullish().transform((value) => value ?? undefined);

const customerSchema = z.object({
  id: z.union([z.string(), z.number()]).transform(String),
  name: optional(z.string()),
  phone: optional(z.string()),
  email: optional(z.string()),
  loyaltyPoints: optional(z.number()),
  lastVisit: optional(z.string()),
});

/** The reply's `customers`, else its `data`; every element must pass or the whole search fails. */
export function readCustomers(reply: unknown): CustomerSummary[] {
  return z.array(customerSchema).parse(listOf(reply, 'customers', 'data')).map((row) => {
    const customer: CustomerSummary = { id: row.id, name: row.name ?? 'Customer' };
    if (row.phone !== undefined) customer.phone = row.phone;
    if (row.email !== undefined) customer.email = row.email;
    if (row.loyaltyPoints !== undefined) customer.loyaltyPoints = row.loyaltyPoints;
    if (row.lastVisit !== undefined) customer.lastVisit = row.lastVisit;
    return customer;
  });
}

/** The cart's customer id: a whole number above 0 (a text is trimmed first), else null. */
export function attachableId(id: string): number | null {
  const text = id.trim();
  if (text === '') return null;
  const n = Number(text);
  return Number.isInteger(n) && n > 0 ? n : null;
}
