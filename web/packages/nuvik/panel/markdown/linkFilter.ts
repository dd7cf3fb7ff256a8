/** An address from the model stays only when it is http(s) or within the app ("/..."); else it is empty. */
export function filterLink(url: string): string {
  const address = url.trim();
  return /^https?:\/\//i.test(address) || address.startsWith('/') ? address : '';
}

export function isExternal(address: string): boolean {
  return /^https?:\/\//i.test(address);
}
