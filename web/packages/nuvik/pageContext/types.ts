/** Where the operator is and what the terminal is doing, sent with every prompt. */
export interface PageContext {
  app: string;
  appName?: string;
  route: string;
  page?: string;
  module?: string;
  businessName?: string;
  role?: string;
  selected?: Record<string, string | number>;
  filters?: Record<string, string | number | string[]>;
  visibleRows?: unknown[];
  businessMemory?: Record<string, unknown>;
  cacheContext?: Record<string, unknown>;
  dataFreshness?: unknown;
  hints?: string[];
}
