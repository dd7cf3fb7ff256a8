import type { PageContext } from './types';

export interface PageContextInput {
  appId: string;
  appName?: unknown;
  pathname?: unknown;
  search?: unknown;
  routeLabels?: Record<string, string>;
  routeModules?: Record<string, string>;
  page?: unknown;
  module?: unknown;
  businessName?: unknown;
  role?: unknown;
  selected?: Record<string, string | number>;
  filters?: Record<string, string | number | string[]>;
  visibleRows?: unknown[];
  businessMemory?: Record<string, unknown>;
  cacheContext?: Record<string, unknown>;
  dataFreshness?: unknown;
  hints?: unknown[];
}

const MAX_HINTS = 5;
const MAX_FILTER_VALUE = 120;
const SECRET_KEYS = new Set(['access_token', 'code', 'id_token', 'password', 'refresh_token', 'secret', 'state', 'token']);

const ENTITY_KEYS: Record<string, string> = {
  customers: 'customer_id', customer: 'customer_id',
  products: 'product_id', product: 'product_id', inventory: 'product_id',
  suppliers: 'supplier_id', supplier: 'supplier_id',
  warehouses: 'warehouse_id', warehouse: 'warehouse_id',
  invoices: 'invoice_id', invoice: 'invoice_id',
  expenses: 'expense_id', expense: 'expense_id',
  bills: 'bill_id', bill: 'bill_id',
  quotes: 'quote_id', quote: 'quote_id',
  staff: 'employee_id', employees: 'employee_id', employee: 'employee_id',
  payroll: 'payroll_run_id',
  tasks: 'task_id', task: 'task_id',
  projects: 'project_id', project: 'project_id',
  campaigns: 'campaign_id', campaign: 'campaign_id',
  segments: 'segment_id', segment: 'segment_id',
  orders: 'order_id', order: 'order_id',
};

/** A text that is not blank, trimmed; anything else counts as absent. */
export function textInput(value: unknown): string | undefined {
  return typeof value === 'string' && value.trim() !== '' ? value.trim() : undefined;
}

/** The path without query and fragment, always beginning with "/". */
export function routeOf(pathname: unknown): string {
  const path = typeof pathname === 'string' && pathname !== '' ? pathname : '/';
  const bare = path.split('?')[0]!.split('#')[0]!;
  return bare.startsWith('/') ? bare : `/${bare}`;
}

/** The entry of exactly this route, else of the longest listed parent route, else of "/". */
export function lookupRoute<T>(table: Record<string, T> | undefined, route: string): T | undefined {
  if (!table) return undefined;
  if (Object.hasOwn(table, route)) return table[route];
  let best: string | undefined;
  for (const key of Object.keys(table)) {
    if (key === '/' || !(route === key || route.startsWith(`${key}/`))) continue;
    if (best === undefined || key.length > best.length) best = key;
  }
  return best !== undefined ? table[best] : Object.hasOwn(table, '/') ? table['/'] : undefined;
}

function decodeSegment(segment: string): string {
  try {
    return decodeURIComponent(segment);
  } catch {
    return segment;
  }
}

export function pathSegments(route: string): string[] {
  return route.split('/').map((segment) => decodeSegment(segment).trim()).filter((segment) => segment !== '');
}

export function looksLikeId(text: string): boolean {
  return /^\d+$/.test(text) || /^[0-9a-f]{8}-[0-9a-f-]{27,}$/i.test(text) || (/^[A-Za-z0-9_-]{6,}$/.test(text) && /\d/.test(text));
}

function titleCase(segment: string): string {
  return segment.replace(/[_-]/g, ' ').replace(/ +/g, ' ').trim().split(' ').map((w) => w.charAt(0).toUpperCase() + w.slice(1)).join(' ');
}

function entityFromPath(segments: string[]): Record<string, string> | undefined {
  if (segments.length < 2) return undefined;
  const key = ENTITY_KEYS[segments[0]!.toLowerCase()];
  return key && looksLikeId(segments[1]!) ? { [key]: segments[1]! } : undefined;
}

function filtersFromQuery(search: unknown): Record<string, string | string[]> | undefined {
  if (typeof search !== 'string') return undefined;
  const query = search.startsWith('?') ? search.slice(1) : search;
  const values = new Map<string, string[]>();
  for (const [rawKey, rawValue] of new URLSearchParams(query)) {
    const key = rawKey.trim();
    if (key === '' || SECRET_KEYS.has(key.toLowerCase())) continue;
    let value = rawValue.trim();
    if (value === '') continue;
    if (value.length > MAX_FILTER_VALUE) value = `${value.slice(0, MAX_FILTER_VALUE - 3)}...`;
    values.set(key, [...(values.get(key) ?? []), value]);
  }
  if (values.size === 0) return undefined;
  return Object.fromEntries([...values].map(([key, list]) => [key, list.length > 1 ? list : list[0]!]));
}

function merged<T extends object>(found: T | undefined, given: T | undefined): T | undefined {
  return found === undefined && given === undefined ? undefined : ({ ...found, ...given } as T);
}

function cleanHints(hints: unknown[] | undefined): string[] | undefined {
  const seen = new Set<string>();
  const kept: string[] = [];
  for (const hint of hints ?? []) {
    const text = textInput(hint);
    if (text === undefined || seen.has(text.toLowerCase())) continue;
    seen.add(text.toLowerCase());
    kept.push(text);
    if (kept.length === MAX_HINTS) break;
  }
  return kept.length > 0 ? kept : undefined;
}

/** The page context from the frame's inputs, normalised; members without a value are left out. */
export function buildPageContext(input: PageContextInput): PageContext {
  const route = routeOf(input.pathname);
  const segments = pathSegments(route);
  const first = segments[0];
  const context: PageContext = {
    app: input.appId,
    appName: textInput(input.appName),
    route,
    page: textInput(input.page) ?? lookupRoute(input.routeLabels, route) ?? (first !== undefined ? titleCase(first) : undefined),
    module: textInput(input.module) ?? lookupRoute(input.routeModules, route) ?? first ?? input.appId,
    businessName: textInput(input.businessName),
    role: textInput(input.role),
    selected: merged<Record<string, string | number>>(entityFromPath(segments), input.selected),
    filters: merged<Record<string, string | number | string[]>>(filtersFromQuery(input.search), input.filters),
    visibleRows: input.visibleRows,
    businessMemory: input.businessMemory,
    cacheContext: input.cacheContext,
    dataFreshness: input.dataFreshness,
    hints: cleanHints(input.hints),
  };
  for (const key of Object.keys(context) as (keyof PageContext)[]) if (context[key] === undefined) delete context[key];
  return context;
}
