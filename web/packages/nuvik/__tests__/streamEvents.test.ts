// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { parseStreamLine, readLines, UNEXPECTED_FAILURE } from '../stream/events';

function bodyOf(chunks: (string | Uint8Array)[]): ReadableStream<Uint8Array> {
  const encoder = new TextEncoder();
  return new ReadableStream({
    start(controller) {
      for (const chunk of chunks) controller.enqueue(typeof chunk === 'string' ? encoder.encode(chunk) : chunk);
      controller.close();
    },
  });
}

async function linesOf(chunks: (string | Uint8Array)[]): Promise<string[]> {
  const lines: string[] = [];
  await readLines(bodyOf(chunks), (line) => lines.push(line));
  return lines;
}

describe('parseStreamLine', () => {
  it.each([
    ['a data line with an event', 'data: {"type":"text_delta","delta":"Hel"}', { type: 'text_delta', delta: 'Hel' }],
    ['a bare object with text', '{"text":"Hi"}', { type: 'text_delta', delta: 'Hi' }],
    ['a bare object with done', '{"done":true}', { type: 'done' }],
    ['done wins over text', '{"done":true,"text":"x"}', { type: 'done' }],
    ['spaces and a carriage return after it', 'data:   {"type":"message_end"}  \r', { type: 'message_end' }],
    ['a session', 'data: {"type":"session","sessionId":"chat-9"}', { type: 'session', sessionId: 'chat-9' }],
    ['a thinking end without a duration', '{"type":"thinking_end","blockId":"t1"}', { type: 'thinking_end', blockId: 't1' }],
    ['a thinking end with one', '{"type":"thinking_end","blockId":"t1","durationMs":820}', { type: 'thinking_end', blockId: 't1', durationMs: 820 }],
    ['a tool call needing approval', '{"type":"tool_call","blockId":"c1","name":"menu.update_price","mode":"agent","input":{"price":4},"requiresApproval":true,"preview":"4.00"}',
      { type: 'tool_call', blockId: 'c1', name: 'menu.update_price', mode: 'agent', input: { price: 4 }, requiresApproval: true, preview: '4.00' }],
    ['a tool result', '{"type":"tool_result","blockId":"c1","status":"success","output":[1],"summary":"ok"}',
      { type: 'tool_result', blockId: 'c1', status: 'success', output: [1], summary: 'ok', error: undefined }],
    ['a tool result with a status word the card cannot show', '{"type":"tool_result","blockId":"c1","status":"done"}',
      { type: 'tool_result', blockId: 'c1', status: 'error', output: undefined, summary: undefined, error: undefined }],
    ['a recoverable error', '{"type":"error","error":"Slow","recoverable":true}', { type: 'error', error: 'Slow', recoverable: true }],
    ['an error without a message', '{"type":"error"}', { type: 'error', error: UNEXPECTED_FAILURE, recoverable: false }],
  ])('reads %s', (_name, line, event) => {
    expect(parseStreamLine(line)).toEqual(event);
  });

  it.each([
    ['an empty line', ''],
    ['only the prefix', 'data: '],
    ['a bare word', 'data: hello'],
    ['a broken object', 'data: {"type":"text_delta","delta":"x"'],
    ['a list', 'data: [1,2]'],
    ['a JSON text', 'data: "text_delta"'],
    ['an unknown type', '{"type":"heartbeat"}'],
    ['a text delta without its delta', '{"type":"text_delta"}'],
    ['a thinking delta without a block id', '{"type":"thinking_delta","delta":"x"}'],
    ['an object with neither type, done nor text', '{"done":false}'],
    ['an event-stream comment', ': keep-alive'],
  ])('passes over %s', (_name, line) => {
    expect(parseStreamLine(line)).toBeNull();
  });
});

describe('readLines', () => {
  it('joins lines split across chunks and keeps the text after the last line feed', async () => {
    expect(await linesOf(['data: {"ty', 'pe":"done"}\n{"te', 'xt":"a"}\n\n', '{"done":true}'])).toEqual([
      'data: {"type":"done"}', '{"text":"a"}', '', '{"done":true}',
    ]);
  });

  it('decodes a character whose bytes arrive in two chunks', async () => {
    const bytes = new TextEncoder().encode('{"text":"Caffè £4"}\n');
    // The cut falls between the two bytes of "£" (0xc2 0xa3).
    const cut = bytes.indexOf(0xa3);
    expect(await linesOf([bytes.slice(0, cut), bytes.slice(cut)])).toEqual(['{"text":"Caffè £4"}']);
  });

  it('hands over nothing for an empty body', async () => {
    expect(await linesOf([])).toEqual([]);
  });
});
