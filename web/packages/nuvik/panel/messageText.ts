import type { ChatMessage, MessageBlock } from '../types';

/** The blocks a message shows: a message without blocks shows its content as one text block. */
export function shownBlocks(message: ChatMessage): MessageBlock[] {
  if (message.blocks.length > 0 || message.content === '') return message.blocks;
  return [{ id: `${message.id}-content`, type: 'text', content: message.content }];
}

/** A reply as the copy button copies it: text as written, tool calls by name, thinking left out. */
export function copyText(message: ChatMessage): string {
  return shownBlocks(message)
    .flatMap((block) => (block.type === 'text' ? [block.content] : block.type === 'tool_call' ? [`[tool:${block.name}]`] : []))
    .join('\n');
}
