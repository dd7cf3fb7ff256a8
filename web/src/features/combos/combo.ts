import { z } from '@/components/zod';
import { coercedNumber, idText, listOf } from '@/components/catalogue/readers';

export interface ComboItem {
  itemId: string;
  qty: number;
  name?: string;
}

export interface Combo {
  id: string;
  name: string;
  price: number;
  description?: string;
  items: ComboItem[];
}

const itemSchema = z.object({
  itemId: idText,
  qty: coercedNumber(1),
  name: z.string().optional(),
});

const comboSchema = z.object({
  id: idText,
  name: z.string().optional(),
  price: coercedNumber(0),
  description: z.string().optional(),
  items: z.array(itemSchema).optional(),
});

/** The combos of a reply (`combos`, else `data`); one malformed entry refuses the whole reply. */
export function parseCombos(reply: unknown): Combo[] {
  return z.array(comboSchema).parse(listOf(reply, 'combos', 'data')).map((combo) => ({
    id: combo.id,
    name: combo.name ?? 'Combo',
    price: combo.price,
    ...(combo.description !== undefined ? { description: combo.description } : {}),
    items: (combo.items ?? []).map((item) => ({ itemId: item.itemId, qty: item.qty, ...(item.name !== undefined ? { name: item.name } : {}) })),
  }));
}
