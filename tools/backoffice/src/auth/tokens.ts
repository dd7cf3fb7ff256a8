import { createHmac, randomBytes, timingSafeEqual } from 'node:crypto';

/** Three-part account tokens: base64url header, claims and an HMAC-SHA256 over both, keyed per process unless given a kept key. */
export class TokenSigner {
  constructor(private readonly key: Buffer = randomBytes(32)) {}

  sign(accountId: number): string {
    const header = encode({ alg: 'HS256', typ: 'JWT' });
    const claims = encode({ sub: String(accountId), iat: Math.floor(Date.now() / 1000) });
    return `${header}.${claims}.${this.mac(`${header}.${claims}`)}`;
  }

  /** The account id of a valid token, else null. */
  verify(token: string | null | undefined): number | null {
    if (!token) return null;
    const parts = token.split('.');
    if (parts.length !== 3) return null;
    const [header, claims, mac] = parts as [string, string, string];
    const expected = Buffer.from(this.mac(`${header}.${claims}`));
    const given = Buffer.from(mac);
    if (given.length !== expected.length || !timingSafeEqual(given, expected)) return null;
    try {
      const sub = (JSON.parse(Buffer.from(claims, 'base64url').toString('utf8')) as { sub?: unknown }).sub;
      const id = Number(sub);
      return Number.isSafeInteger(id) && id > 0 ? id : null;
    } catch {
      return null;
    }
  }

  private mac(text: string): string {
    return createHmac('sha256', this.key).update(text).digest('base64url');
  }
}

function encode(value: unknown): string {
  return Buffer.from(JSON.stringify(value)).toString('base64url');
}
