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

declare module 'virtual:later-chunks' {
  /** The files of the chunks the page fetches at start-up and runs later (see build/laterChunks.ts). */
  export const laterChunks: readonly string[];
}
