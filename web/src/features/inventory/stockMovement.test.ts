// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { ADJUSTMENT_REFUSED, buildStockMovement, type StockMovementInput } from './stockMovement';

const base: StockMovementInput = { itemId: 5, action: 'receive', quantity: '2.5', reason: '  Weekly delivery ', locationId: 1, employeeId: '201' };

describe('buildStockMovement', () => {
  it('builds the body of the three movements at one location', () => {
    for (const action of ['receive', 'adjust', 'waste'] as const) {
      expect(buildStockMovement({ ...base, action })).toEqual({
        action,
        body: { branch_id: 1, product_id: 5, quantity: 2.5, note: 'Weekly delivery', employee_id: 201 },
      });
    }
  });

  it('builds a transfer from the terminal to the destination', () => {
    expect(buildStockMovement({ ...base, action: 'transfer', destinationId: 2, reason: '   ' })).toEqual({
      action: 'transfer',
      body: { from_branch_id: 1, to_branch_id: 2, product_id: 5, quantity: 2.5, note: null, employee_id: 201 },
    });
  });

  it.each([
    [null], [undefined], ['abc'], ['0'], [-3],
  ])('sends no operator for %j', (employeeId) => {
    expect(buildStockMovement({ ...base, employeeId }).body.employee_id).toBeNull();
  });

  it.each([['-2', -2], ['3.25', 3.25], ['-0.5', -0.5]])('books an adjustment of %s as a signed %d', (typed, quantity) => {
    expect(buildStockMovement({ ...base, action: 'adjust', quantity: typed }).body.quantity).toBe(quantity);
  });

  it.each<[string, Partial<StockMovementInput>, string]>([
    ['an item id of 0', { itemId: 0, locationId: null, quantity: '0' }, 'Select a valid inventory item.'],
    ['no location', { locationId: null, quantity: '0' }, 'Select a terminal location before recording stock movements.'],
    ['a quantity of 0', { quantity: '0', action: 'transfer' }, 'Quantity must be greater than zero.'],
    ['an empty quantity', { quantity: '' }, 'Quantity must be greater than zero.'],
    ['a negative quantity', { quantity: '-1' }, 'Quantity must be greater than zero.'],
    ['a word', { quantity: 'two' }, 'Quantity must be greater than zero.'],
    ['an adjustment of 0', { action: 'adjust', quantity: '0' }, ADJUSTMENT_REFUSED],
    ['an empty adjustment', { action: 'adjust', quantity: ' ' }, ADJUSTMENT_REFUSED],
    ['an adjustment in words', { action: 'adjust', quantity: 'minus two' }, ADJUSTMENT_REFUSED],
    ['a transfer without destination', { action: 'transfer', destinationId: null }, 'Select a destination location before transferring stock.'],
    ['a transfer to the same place', { action: 'transfer', destinationId: 1 }, 'Destination location must be different from the current location.'],
  ])('refuses %s, checks in order', (_, change, message) => {
    expect(() => buildStockMovement({ ...base, ...change })).toThrow(message);
  });
});
