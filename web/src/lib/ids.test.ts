// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { createdOrderId, positiveIntegerId } from '@/lib/ids';

describe('ids', () => {
  it.each([
    [12, 12], [' 12 ', 12], ['12.5', null], [12.5, null], [0, null], ['', null], ['abc', null], [null, null], [-3, null],
  ])('reads %j as the id %j', (value, expected) => {
    expect(positiveIntegerId(value)).toBe(expected);
  });

  it.each([
    [{ id: 41 }, 41],
    [{ orderId: 42 }, 42],
    [{ id: '43' }, 43],
    [{ id: 'local-1', orderId: 44 }, 44],
    [{ id: 41, orderId: 42 }, 42],
    [{ orderId: '3.7', id: 9 }, 9],
    [{ id: 0 }, null],
    [{ id: 1.5 }, null],
    [{ number: 'A-0001' }, null],
    [null, null],
    ['45', null],
  ])('the id of reply %j is %j', (reply, expected) => {
    expect(createdOrderId(reply)).toBe(expected);
  });
});
