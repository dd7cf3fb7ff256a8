import { z } from '@/components/zod';
import { coercedNumber, idText, listOf } from '@/components/catalogue/readers';

export interface ModifierOption {
  id: string;
  name: string;
  priceDelta: number;
  group: string;
  required: boolean;
  defaultSelected: boolean;
}

export interface ModifierGroup {
  id: string;
  name: string;
  min: number;
  max: number;
  modifiers: ModifierOption[];
}

const optionSchema = z.object({
  id: idText,
  name: z.string().optional(),
  priceDelta: coercedNumber(0),
  group: z.string().optional(),
  required: z.boolean().optional(),
  defaultSelected: z.boolean().optional(),
});

const groupSchema = z.object({
  id: idText,
  name: z.string().optional(),
  min: coercedNumber(0),
  max: coercedNumber(1),
  modifiers: z.array(optionSchema).optional(),
});

/** The modifier groups of a reply (`groups`, else `data`); one malformed entry refuses the whole reply. */
export function parseModifierGroups(reply: unknown): ModifierGroup[] {
  return z.array(groupSchema).parse(listOf(reply, 'groups', 'data')).map((group) => {
    const name = group.name ?? 'Modifiers';
    return {
      id: group.id,
      name,
      min: group.min,
      max: group.max,
      modifiers: (group.modifiers ?? []).map((option) => ({
        id: option.id,
        name: option.name ?? 'Option',
        priceDelta: option.priceDelta,
        group: option.group ?? name,
        required: option.required ?? false,
        defaultSelected: option.defaultSelected ?? false,
      })),
    };
  });
}

/** A price change: a plus sign before amounts of 0 or more; negative amounts carry their own minus. */
export function priceDeltaText(delta: number, format: (amount: number) => string): string {
  return delta >= 0 ? `+${format(delta)}` : format(delta);
}
