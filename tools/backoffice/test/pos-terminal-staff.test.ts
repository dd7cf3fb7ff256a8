import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { SEED_MEMBER } from '../src/store/seed.ts';
import { call, ownerSuite, post } from './helpers.ts';

const suite = ownerSuite();

const get = (path: string, headers = suite.auth) => call(suite.bo, path, { headers });
const send = (path: string, body: unknown, headers = suite.auth) => post(suite.bo, path, body, headers);

async function memberAuth() {
  const { token } = (await get(`/_control/token?email=${encodeURIComponent(SEED_MEMBER.email)}`, {})).body;
  return { authorization: `Bearer ${token}` };
}

describe('locations and terminals', () => {
  it('lists every location to the owner and none to a member', async () => {
    assert.deepEqual((await get('/pos/access/my-locations')).body.locations.map((l: { id: number }) => l.id), [1]);
    const member = await memberAuth();
    assert.deepEqual((await get('/pos/locations', member)).body.locations, []);
    assert.equal((await send('/pos/locations', { name: 'Pier' }, member)).status, 403);
  });

  it('creates a location and registers a terminal there', async () => {
    const created = await send('/pos/locations', { name: '  Pier Kiosk ', address: '', phone: '', is_active: true });
    assert.equal(created.status, 201);
    assert.equal(created.body.location_id, 2);
    const terminal = await send('/pos/terminals', { name: 'Register 1', branch_id: 2 });
    assert.equal(terminal.status, 201);
    assert.equal(terminal.body.id, 2);
    const list = (await get('/pos/terminals')).body.terminals;
    assert.deepEqual(list.map((t: { id: number; branch_id: number }) => [t.id, t.branch_id]), [[1, 1], [2, 2]]);
  });

  it('refuses a terminal without a name or at an unknown location', async () => {
    assert.equal((await send('/pos/terminals', { name: ' ', branch_id: 1 })).status, 422);
    assert.equal((await send('/pos/terminals', { name: 'X', branch_id: 9 })).status, 404);
    assert.equal((await send('/pos/locations', { name: '' })).status, 422);
  });

  it('records a heartbeat', async () => {
    const beat = await send('/pos/terminals/heartbeat', { terminal_id: 1 });
    assert.equal(beat.status, 200);
    assert.equal((await get('/pos/terminals')).body.terminals[0].last_heartbeat_at, beat.body.last_heartbeat_at);
    assert.equal((await send('/pos/terminals/heartbeat', { terminal_id: 77 })).status, 404);
  });
});

describe('staff sign-in', () => {
  it('lists the roster of a location', async () => {
    const { body } = await get('/pos/access/location-roster?location_id=1');
    assert.deepEqual(body.roster, [
      { user_id: 201, name: 'Maya Okafor', has_pin: true, is_manager: true, pos_role: 'manager' },
      { user_id: 202, name: 'Sam Rivera', has_pin: true, is_manager: false, pos_role: 'cashier' },
      { user_id: 203, name: 'Jordan Lee', has_pin: false, is_manager: false, pos_role: 'cashier' },
    ]);
    assert.equal((await get('/pos/access/location-roster?location_id=5')).status, 404);
  });

  it('verifies a PIN into an employee record with capabilities', async () => {
    const { status, body } = await send('/pos/users/verify-pin', { location_id: 1, user_id: 202, pin: '1234' });
    assert.equal(status, 200);
    assert.deepEqual(body, {
      user_id: 202, pos_user_id: 1202, location_id: 1, display_name: 'Sam Rivera', name: 'Sam Rivera', role: 'cashier',
      can_void: false, can_refund: false, can_open_drawer: true, can_apply_discount: true, max_discount_pct: 10,
    });
    // The journal is open to anyone on the machine: it keeps the call, not the PIN.
    const journal = (await get('/_control/journal')).body as { path: string; body: Record<string, unknown> }[];
    assert.deepEqual(journal.filter((entry) => entry.path === '/pos/users/verify-pin').at(-1)?.body, { location_id: 1, user_id: 202, pin: '[redacted]' });
  });

  for (const [label, body] of [
    ['a wrong PIN', { location_id: 1, user_id: 202, pin: '9999' }],
    ['an employee without a PIN', { location_id: 1, user_id: 203, pin: '' }],
    ['an unknown employee', { location_id: 1, user_id: 999, pin: '1234' }],
  ] as const) {
    it(`refuses ${label} with 403`, async () => {
      const reply = await send('/pos/users/verify-pin', body);
      assert.equal(reply.status, 403);
      assert.equal(reply.body.message, 'Incorrect PIN');
    });
  }

  it('sets a first PIN once', async () => {
    assert.equal((await send('/pos/users/set-pin', { user_id: 203, location_id: 1, name: 'Jordan Lee', pin: '12a4' })).status, 422);
    assert.equal((await send('/pos/users/set-pin', { user_id: 203, location_id: 1, name: 'Jordan Lee', pin: '2468' })).status, 200);
    assert.equal((await send('/pos/users/verify-pin', { location_id: 1, user_id: 203, pin: '2468' })).status, 200);
    assert.equal((await send('/pos/users/set-pin', { user_id: 201, location_id: 1, name: 'Maya Okafor', pin: '0000' })).status, 409);
  });

  it('needs a signed-in account', async () => {
    assert.equal((await send('/pos/users/verify-pin', { location_id: 1, user_id: 202, pin: '1234' }, {})).status, 401);
  });
});

describe('register sessions and cash', () => {
  it('lists the open session and records movements in it', async () => {
    const sessions = (await get('/pos/sessions')).body.sessions;
    assert.deepEqual(sessions.map((s: { id: number; status: string }) => [s.id, s.status]), [[1, 'open']]);
    for (const action of ['drop', 'pickup', 'adjust']) {
      const reply = await send(`/pos/cash/${action}`, { branch_id: 1, terminal_id: 1, session_id: 1, employee_id: 202, amount: 20, reason: null });
      assert.equal(reply.status, 201);
    }
    const movements = (await get('/pos/cash/movements?session_id=1')).body.movements;
    assert.deepEqual(movements.map((m: { type: string }) => m.type), ['drop', 'paid_out', 'paid_in']);
    assert.equal((await send('/pos/cash/drop', { session_id: 9, amount: 5 })).status, 404);
    assert.equal((await send('/pos/cash/drop', { session_id: 1, amount: -5 })).status, 422);
  });

  it('closes a session once', async () => {
    const closed = await send('/pos/sessions/1/close', { closing_float: 120.5 });
    assert.equal(closed.status, 200);
    assert.equal(closed.body.session.closing_float, 120.5);
    assert.equal((await send('/pos/sessions/1/close', { closing_float: 1 })).status, 409);
    assert.equal((await send('/pos/cash/drop', { session_id: 1, amount: 5 })).status, 409);
    const opened = await send('/pos/sessions/open', { branch_id: 1, terminal_id: 1, opening_float: 50 });
    assert.equal(opened.status, 201);
    assert.equal((await get('/pos/sessions/current?terminal_id=1')).body.session.id, opened.body.session.id);
  });

  it('keeps each terminal\'s session its own', async () => {
    const second = await send('/pos/terminals', { name: 'Register 2', branch_id: 1 });
    const terminalId = second.body.terminal?.id ?? second.body.id;
    const opened = await send('/pos/sessions/open', { branch_id: 1, terminal_id: terminalId, opening_float: 80 });
    assert.equal(opened.status, 201);
    const ids = async (query: string) => (await get(`/pos/sessions${query}`)).body.sessions.map((s: { id: number }) => s.id);
    assert.deepEqual(await ids(`?terminal_id=${terminalId}`), [opened.body.session.id]);
    assert.deepEqual(await ids('?terminal_id=1'), [1]);
    assert.deepEqual(await ids(''), [opened.body.session.id, 1]);
    const crossed = await send('/pos/cash/drop', { branch_id: 1, terminal_id: terminalId, session_id: 1, employee_id: 202, amount: 5, reason: null });
    assert.equal(crossed.status, 409);
    assert.equal((await get('/pos/cash/movements?session_id=1')).body.movements.length, 0);
  });
});
