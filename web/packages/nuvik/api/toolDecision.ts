import { isRecord } from '../lib/records';
import { toolCallStatusOrError, type ToolCallStatus } from '../types';
import { assistantFetch, httpFailure } from './request';

export type ToolDecision = 'approve' | 'deny';

export interface ToolDecisionRequest {
  tool_call_id: string;
  name: string;
  input: unknown;
  decision: ToolDecision;
  mode: string;
}

export interface ToolDecisionReply {
  status: ToolCallStatus;
  message: string;
  output: unknown;
  executed: boolean;
  preview: string | undefined;
}

export const DECISION_FAILED = 'Tool decision failed.';
export const NO_CHANGES = "Okay, I didn't make any changes.";
export const NOT_FINISHED = "I couldn't finish that. No confirmed changes were made.";
const GENERIC_SUCCESS = 'Tool executed successfully.';

/** The decision reply read defensively: an unknown status word counts as "error". */
export function parseDecisionReply(reply: unknown): ToolDecisionReply {
  const o = isRecord(reply) ? reply : {};
  return {
    status: toolCallStatusOrError(o.status),
    message: typeof o.message === 'string' ? o.message : '',
    output: o.output,
    executed: o.executed === true,
    preview: typeof o.preview === 'string' ? o.preview : undefined,
  };
}

/** The sentence after "Done. ": the output's message, else the reply's, as one sentence with a full stop. */
export function resultSentence(reply: ToolDecisionReply): string {
  const fromOutput = isRecord(reply.output) && typeof reply.output.message === 'string' ? reply.output.message.trim() : '';
  const text = fromOutput !== '' ? fromOutput : reply.message.trim();
  if (text === '' || text === GENERIC_SUCCESS) return 'the action is complete.';
  return `${text.endsWith('.') ? text.slice(0, -1) : text}.`;
}

/** The line added to the conversation after a decision, or null for none. */
export function followUpLine(decision: ToolDecision, reply: ToolDecisionReply): string | null {
  if (decision === 'deny' || reply.status === 'denied') return NO_CHANGES;
  if (reply.status === 'success' && reply.executed) return `Done. ${resultSentence(reply)}`;
  if (reply.status === 'error') return NOT_FINISHED;
  return null;
}

export async function postToolDecision(apiBaseUrl: string, request: ToolDecisionRequest): Promise<ToolDecisionReply> {
  const response = await assistantFetch(apiBaseUrl, 'nuvik/tools/decision', { method: 'POST', body: request });
  if (!response.ok) throw httpFailure(response);
  return parseDecisionReply(await response.json());
}
