/** A word with its first letter in upper case. */
export function capitalise(word: string): string {
  return word === '' ? word : word[0]!.toUpperCase() + word.slice(1);
}
