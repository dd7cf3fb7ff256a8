import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { call, ownerSuite, post, until } from './helpers.ts';

const suite = ownerSuite();

const ask = (body: Record<string, unknown>) =>
  post(suite.bo, '/ai/generate-text-stream', { session_id: '', user_id: 100, system_context: '', page_context: { page: 'Terminal' }, mode: 'ask', ...body }, suite.auth);

/** The events of a streamed answer, each line parsed after its "data: ". */
function eventsOf(text: string): { type: string; [key: string]: unknown }[] {
  return text.split('\n').filter((line) => line !== '').map((line) => JSON.parse(line.replace(/^data: /, '')));
}

describe('streamed replies', () => {
  it('starts a chat, thinks, proposes a change that waits for approval, and remembers the exchange', async () => {
    const reply = await ask({ prompt: 'set the latte price to 4.50', mode: 'agent' });
    assert.equal(reply.status, 200);
    assert.match(reply.headers.get('content-type') ?? '', /^text\/event-stream/);
    const events = eventsOf(reply.body as string);
    assert.deepEqual(events[0], { type: 'session', sessionId: 'chat-1' });
    assert.deepEqual(events.map((e) => e.type).slice(1, 6), ['thinking_start', 'thinking_delta', 'thinking_delta', 'thinking_end', 'tool_call']);
    assert.deepEqual(events[5], {
      type: 'tool_call', blockId: 'tool-1', name: 'menu.update_price', mode: 'agent',
      input: { item_id: 5, item_name: 'Caffè Latte', price: 4.5 }, requiresApproval: true, preview: 'Caffè Latte: $4.10 → $4.50',
    });
    assert.deepEqual(events.at(-1), { type: 'done' });
    const text = events.filter((e) => e.type === 'text_delta').map((e) => e.delta).join('');
    assert.equal(text, 'I can change the price of **Caffè Latte** from $4.10 to $4.50. Allow the change to apply it.');

    const opened = await post(suite.bo, '/memory/chats/chat-1/messages', { session_id: 'chat-1', user_id: 100 }, suite.auth);
    assert.deepEqual(opened.body.context.messages.map((m: { role: string }) => m.role), ['user', 'assistant']);
    const again = await ask({ prompt: 'what can you do', session_id: 'chat-1' });
    assert.deepEqual(eventsOf(again.body as string)[0], { type: 'session', sessionId: 'chat-1' });
  });

  it('answers an analyst prompt with a read-only tool, its result and a table', async () => {
    const events = eventsOf((await ask({ prompt: 'how are we doing', mode: 'analyst' })).body as string);
    const call = events.find((e) => e.type === 'tool_call');
    assert.equal(call?.requiresApproval, false);
    assert.equal(events.find((e) => e.type === 'tool_result')?.status, 'success');
    assert.match(events.filter((e) => e.type === 'text_delta').map((e) => e.delta).join(''), /\| Item \| Stock \| Price \|/);
  });

  it('plays a scripted reply once, raw lines included, and a scripted status', async () => {
    await post(suite.bo, '/_control/assistant/script', { lines: ['data: oops', '{"text":"Hi"}'], events: [{ done: true }], delayMs: 0 });
    await post(suite.bo, '/_control/assistant/script', { status: 503 });
    assert.equal((await ask({ prompt: 'one' })).body, 'data: oops\n{"text":"Hi"}\ndata: {"done":true}\n');
    assert.equal((await ask({ prompt: 'two' })).status, 503);
    assert.equal(eventsOf((await ask({ prompt: 'three' })).body as string)[0]!.type, 'session');
  });

  it('counts a reply the client stops, and keeps what was sent', async () => {
    await post(suite.bo, '/_control/assistant/pace', { delayMs: 40 });
    const stop = new AbortController();
    const reply = await fetch(`${suite.bo.origin}/ai/generate-text-stream`, {
      method: 'POST', signal: stop.signal, headers: { 'content-type': 'application/json', ...suite.auth },
      body: JSON.stringify({ prompt: 'what can you do', session_id: '', user_id: 100, system_context: '', page_context: {}, mode: 'ask' }),
    });
    const reader = reply.body!.getReader();
    let seen = '';
    while (!seen.includes('text_delta')) seen += new TextDecoder().decode((await reader.read()).value);
    stop.abort();
    await until(async () => (await call(suite.bo, '/_control/assistant')).body.abortedStreams === 1, 'the stopped stream');
    const chat = (await call(suite.bo, '/_control/assistant')).body.chats.find((c: { id: string }) => c.id === 'chat-1');
    assert.equal(chat.messages.at(-1).role, 'assistant');
  });

  it('refuses a user id that is not the signed-in account and a missing token', async () => {
    assert.equal((await ask({ prompt: 'hi', user_id: 101 })).status, 403);
    assert.equal((await post(suite.bo, '/memory/chats', { user_id: 100, limit: 20, offset: 0 })).status, 401);
  });
});

describe('chat memory', () => {
  it('lists the account chats newest first, opens one, and deletes it (then 404)', async () => {
    const list = await post(suite.bo, '/memory/chats', { user_id: 100, limit: 20, offset: 0 }, suite.auth);
    assert.deepEqual(list.body.chats.map((c: { id: string }) => c.id), ['chat-seed-1', 'chat-seed-2', 'chat-seed-3']);
    const opened = await post(suite.bo, '/memory/chats/chat-seed-2/messages', { session_id: 'chat-seed-2', user_id: 100 }, suite.auth);
    assert.equal(opened.body.context.messages[0].content, 'How much did we sell this weekend?');
    assert.equal((await call(suite.bo, '/memory/chats/chat-seed-2', { method: 'DELETE', headers: suite.auth })).status, 200);
    assert.equal((await call(suite.bo, '/memory/chats/chat-seed-2', { method: 'DELETE', headers: suite.auth })).status, 404);
    assert.equal((await post(suite.bo, '/memory/chats/chat-seed-2/messages', { session_id: 'chat-seed-2', user_id: 100 }, suite.auth)).status, 404);
  });
});

describe('decisions', () => {
  it('makes an approved change from the stored proposal, not from the input sent back', async () => {
    await ask({ prompt: 'set the latte price to 4.50', mode: 'agent' });
    const decided = await post(suite.bo, '/nuvik/tools/decision', {
      tool_call_id: 'tool-1', name: 'menu.update_price', input: { item_id: 5, price: 0.01 }, decision: 'approve', mode: 'agent',
    }, suite.auth);
    assert.deepEqual(decided.body, {
      status: 'success', message: 'Tool executed successfully.', executed: true,
      output: { message: 'Caffè Latte now costs $4.50', item_id: 5, price: 4.5 }, preview: 'Caffè Latte: $4.10 → $4.50',
    });
    const items = (await call(suite.bo, '/pos/menu-items', { headers: suite.auth })).body;
    const list = Array.isArray(items) ? items : items.items ?? items.data;
    assert.equal(list.find((item: { id: number }) => item.id === 5).price, 4.5);
    const twice = await post(suite.bo, '/nuvik/tools/decision', { tool_call_id: 'tool-1', name: 'x', input: {}, decision: 'approve', mode: 'agent' }, suite.auth);
    assert.equal(twice.body.status, 'error');
  });

  it('skips a refused change', async () => {
    await ask({ prompt: 'change the mocha price to 5', mode: 'agent' });
    const decided = await post(suite.bo, '/nuvik/tools/decision', { tool_call_id: 'tool-1', name: 'menu.update_price', input: {}, decision: 'deny', mode: 'agent' }, suite.auth);
    assert.deepEqual(decided.body, { status: 'denied', message: 'Skipped.', executed: false, preview: 'Mocha: $4.50 → $5.00' });
  });
});
