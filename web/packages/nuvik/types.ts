// The conversation as the assistant panel holds it.

export type ChatRole = 'user' | 'assistant' | 'system';

export type ToolCallStatus = 'pending' | 'approved' | 'running' | 'success' | 'denied' | 'error';

export const TOOL_CALL_STATUSES: readonly ToolCallStatus[] = ['pending', 'approved', 'running', 'success', 'denied', 'error'];

/** A status word read from the server; one the cards cannot show counts as "error". */
export function toolCallStatusOrError(value: unknown): ToolCallStatus {
  return TOOL_CALL_STATUSES.includes(value as ToolCallStatus) ? (value as ToolCallStatus) : 'error';
}

export interface TextBlock {
  id: string;
  type: 'text';
  content: string;
}

export interface ThinkingBlock {
  id: string;
  type: 'thinking';
  content: string;
  durationMs?: number;
}

export interface ToolCallBlock {
  id: string;
  type: 'tool_call';
  name: string;
  mode: string;
  input: unknown;
  status: ToolCallStatus;
  requiresApproval: boolean;
  preview?: string;
  summary?: string;
  output?: unknown;
  error?: string;
}

export type MessageBlock = TextBlock | ThinkingBlock | ToolCallBlock;

export interface ChatMessage {
  id: string;
  role: ChatRole;
  blocks: MessageBlock[];
  content: string;
  createdAt: string;
}

export interface ChatSummary {
  id: string;
  title: string;
  summary?: string;
  updatedAt: string;
  pinned?: boolean;
  archived?: boolean;
}

export type AssistantModeId = 'ask' | 'agent' | 'analyst' | 'support';
