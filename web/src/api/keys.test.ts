// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { camelToSnake, snakeToCamel, toCamelKeys, toSnakeKeys } from './keys';

describe('key spelling', () => {
  it.each([
    ['menuItemId', 'menu_item_id'],
    ['userID', 'user_i_d'],
    ['already_snake', 'already_snake'],
    ['Upper', '_upper'],
    ['plain', 'plain'],
  ])('camelToSnake(%s) = %s', (key, expected) => {
    expect(camelToSnake(key)).toBe(expected);
  });

  it.each([
    ['unit_price', 'unitPrice'],
    ['line_2', 'line_2'],
    ['a__b', 'a_B'],
    ['trailing_', 'trailing_'],
    ['_x', 'X'],
    ['Already_Camel', 'Already_Camel'],
  ])('snakeToCamel(%s) = %s', (key, expected) => {
    expect(snakeToCamel(key)).toBe(expected);
  });

  it('converts a request body deeply and leaves values alone', () => {
    const when = new Date(0);
    const body = { customerId: 7, items: [{ menuItemId: 3, unitPrice: 2.5, notes: 'noKeys' }], at: when };
    const out = toSnakeKeys<Record<string, unknown>>(body);
    expect(out).toEqual({ customer_id: 7, items: [{ menu_item_id: 3, unit_price: 2.5, notes: 'noKeys' }], at: when });
    expect(out.at).toBe(when);
    expect(body).toHaveProperty('customerId');
  });

  it('sends a body already in snake_case unchanged', () => {
    const body = { customer_id: 1, items: [{ menu_item_id: 2 }] };
    expect(toSnakeKeys(body)).toEqual(body);
  });

  it('converts a reply deeply, free-form records included', () => {
    const reply = { order_id: 9, line_items: [{ unit_price: 1 }], line_2: 'x', meta: { free_form: { deep_key: null } } };
    expect(toCamelKeys(reply)).toEqual({
      orderId: 9,
      lineItems: [{ unitPrice: 1 }],
      line_2: 'x',
      meta: { freeForm: { deepKey: null } },
    });
  });

  it.each([['text'], [42], [null], [undefined], [new Date(5)]])('passes %s through', (value) => {
    expect(toCamelKeys(value)).toBe(value);
    expect(toSnakeKeys(value)).toBe(value);
  });
});
