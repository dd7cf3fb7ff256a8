// @vitest-environment node
import { describe, expect, it } from 'vitest';
import {
  buildLocations, buildRoster, buildTerminals, createdLocationId, createdTerminalId, mergeLocations,
} from '../directory';

describe('roster', () => {
  it('reads entries and drops those without a valid id or name', () => {
    const roster = buildRoster({
      roster: [
        { userId: '12', name: '  Front Desk  ', hasPin: true, canManagePosUsers: true, posRole: 'cashier' },
        { userId: 0, name: 'Zero' },
        { userId: 3, name: '   ' },
        { userId: 4, name: 'Ann', hasPin: 'true', isManager: false, canManagePosUsers: true },
        'junk',
      ],
    });
    expect(roster).toEqual([
      { userId: 12, name: 'Front Desk', hasPin: true, isManager: true, posRole: 'cashier' },
      { userId: 4, name: 'Ann', hasPin: false, isManager: false, posRole: '' },
    ]);
  });

  it.each([[null], ['text'], [{ roster: 'x' }], [{}]])('reads %j as an empty roster', (reply) => {
    expect(buildRoster(reply)).toEqual([]);
  });

  it('accepts a plain list', () => {
    expect(buildRoster([{ userId: 1, name: 'A' }])).toHaveLength(1);
  });
});

describe('locations and terminals', () => {
  it('merges my locations first, keeping the first entry of each id', () => {
    const mine = buildLocations([{ id: 2, name: 'Mine' }, { locationId: 5, name: 'Five' }, { name: 'no id' }]);
    const branches = buildLocations({ locations: [{ id: 2, name: 'Branch copy', address: 'x' }, { id: 7, name: 'Seven', phone: '1' }] });
    expect(mergeLocations(mine, branches)).toEqual([
      { locationId: 2, name: 'Mine', address: '', phone: '' },
      { locationId: 5, name: 'Five', address: '', phone: '' },
      { locationId: 7, name: 'Seven', address: '', phone: '1' },
    ]);
  });

  it('reads terminals with their defaults', () => {
    expect(buildTerminals({ terminals: [{ id: 3, name: 'Bar', branchId: 2, isActive: false }, { id: 4, name: 'Till' }, { id: 'x' }] })).toEqual([
      { id: 3, name: 'Bar', type: 'pos', isActive: false, branchId: 2 },
      { id: 4, name: 'Till', type: 'pos', isActive: true, branchId: null },
    ]);
  });

  it.each([
    [{ locationId: 9, id: 1 }, 9], [{ id: '8' }, 8], [{ data: { locationId: 7 } }, 7], [{ data: { id: 6 } }, 6], [{ id: 0 }, null], ['x', null],
  ])('created location id of %j is %s', (reply, id) => {
    expect(createdLocationId(reply)).toBe(id);
  });

  it.each([
    [{ id: 9, terminalId: 1 }, 9], [{ terminalId: 8 }, 8], [{ terminal: { id: 7 } }, 7], [{ data: { terminalId: 6 } }, 6], [{}, null],
  ])('created terminal id of %j is %s', (reply, id) => {
    expect(createdTerminalId(reply)).toBe(id);
  });
});
