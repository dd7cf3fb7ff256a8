import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { json } from '../src/http/reply.ts';
import { Router } from '../src/http/router.ts';

describe('router', () => {
  const router = new Router();
  router.get('/pos/orders/:id', () => json(200, 'by id'));
  router.get('/pos/orders/held', () => json(200, 'held'));
  router.post('/pos/orders/:id/payment', () => json(200, 'pay'));

  for (const [method, path, expected] of [
    ['GET', '/pos/orders/12', { pattern: '/pos/orders/:id', params: { id: '12' } }],
    ['GET', '/pos/orders/held', { pattern: '/pos/orders/held', params: {} }],
    ['GET', '/pos/orders/a%20b', { pattern: '/pos/orders/:id', params: { id: 'a b' } }],
    ['POST', '/pos/orders/7/payment', { pattern: '/pos/orders/:id/payment', params: { id: '7' } }],
  ] as const) {
    it(`${method} ${path} matches ${expected.pattern}`, () => {
      const match = router.match(method, path);
      assert.ok(match && match !== 'method');
      assert.equal(match.pattern, expected.pattern);
      assert.deepEqual(match.params, expected.params);
    });
  }

  it('tells a wrong method from an unknown path', () => {
    assert.equal(router.match('DELETE', '/pos/orders/1'), 'method');
    assert.equal(router.match('GET', '/pos/nothing'), null);
    assert.equal(router.match('GET', '/pos/orders/%E0%A4%A'), null);
  });

  it('refuses a route registered twice', () => {
    assert.throws(() => router.get('/pos/orders/:id', () => json(200, 'again')), /registered twice/);
  });
});
