/// <reference types="vite/client" />

interface ImportMetaEnv {
  readonly VITE_HOSTED_API_ORIGIN: string;
  readonly VITE_HOSTED_AUTH_ORIGIN: string;
  readonly VITE_DEV_AUTH_ORIGIN: string;
  readonly VITE_ASSET_ORIGIN: string;
  readonly VITE_ASSET_HOSTS: string;
  readonly VITE_COOKIE_DOMAIN: string;
  readonly VITE_PAYMENT_CHECKOUT_ORIGIN: string;
}

interface ImportMeta {
  readonly env: ImportMetaEnv;
}
