/**
 * Addresses fixed when the web half is built (web/.env holds the values for local runs).
 */
export interface BuildSettings {
  /** Default API base: the hosted back office. */
  hostedApiOrigin: string;
  /** Where an operator without an account token signs in. */
  hostedAuthOrigin: string;
  /** Sign-in used by the 401 redirect when the page is served from a local host; may be relative to the page. */
  devAuthOrigin: string;
  /** Base of product image addresses. */
  assetOrigin: string;
  /** Hosts (lower case, with a port when not the default) whose file paths are rewritten onto the asset origin. */
  assetHosts: readonly string[];
  /** The maker's cookie domain, with its leading dot. */
  cookieDomain: string;
  /** HTTPS origin of the payment host whose checkout page a QR code opens. */
  paymentCheckoutOrigin: string;
}

function list(value: string | undefined): string[] {
  return (value ?? '')
    .split(',')
    .map((host) => host.trim().toLowerCase())
    .filter((host) => host !== '');
}

export const buildSettings: BuildSettings = {
  hostedApiOrigin: import.meta.env.VITE_HOSTED_API_ORIGIN ?? '',
  hostedAuthOrigin: import.meta.env.VITE_HOSTED_AUTH_ORIGIN ?? '',
  devAuthOrigin: import.meta.env.VITE_DEV_AUTH_ORIGIN ?? '',
  assetOrigin: import.meta.env.VITE_ASSET_ORIGIN ?? '',
  assetHosts: list(import.meta.env.VITE_ASSET_HOSTS),
  cookieDomain: import.meta.env.VITE_COOKIE_DOMAIN ?? '',
  paymentCheckoutOrigin: (import.meta.env.VITE_PAYMENT_CHECKOUT_ORIGIN ?? '').replace(/\/+$/, ''),
};
