/** The message of a thrown error object, else the screen's fixed text (ApiError records get the fixed text). */
export function failureText(failure: unknown, fallback: string): string {
  return failure instanceof Error && failure.message.trim() !== '' ? failure.message : fallback;
}
