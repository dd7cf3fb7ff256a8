/** Records of the stand-in's in-memory data, in the server's snake_case spelling. Extend freely. */
import type { SalesData } from './sales-types.ts';

export interface Business {
  id: number;
  name: string;
  site_name: string;
  address: string;
  contact_phone: string;
  currency: string;
  timezone: string;
  logo_url: string | null;
}

/** An account that signs in on the sign-in page (owner, admin or member). */
export interface Account {
  id: number;
  email: string;
  /** Test data only: the stand-in compares it in clear. */
  password: string;
  name: string;
  role: 'owner' | 'admin' | 'member';
}

export interface Location {
  id: number;
  name: string;
  address: string;
  phone: string;
  /** The rate, in percent, of lines that carry no rate of their own. */
  tax_rate: number;
  is_active: boolean;
}

export interface Terminal {
  id: number;
  branch_id: number;
  name: string;
  type: string;
  is_active: boolean;
  last_heartbeat_at: string | null;
}

export const POS_ROLES = ['manager', 'cashier', 'server', 'bartender', 'kitchen'] as const;
export type PosRole = (typeof POS_ROLES)[number];

/** An employee who signs in at a terminal with a PIN. */
export interface PosUser {
  user_id: number;
  pos_user_id: number;
  location_ids: number[];
  name: string;
  email: string;
  pos_role: PosRole;
  is_manager: boolean;
  pin: string | null;
  is_active: boolean;
  can_void: boolean;
  can_refund: boolean;
  can_open_drawer: boolean;
  can_apply_discount: boolean;
  max_discount_pct: number;
}

export interface Category {
  id: number;
  name: string;
  sort_order: number;
}

export interface MenuItem {
  id: number;
  name: string;
  price: number;
  category: string;
  category_id: number;
  image: string | null;
  available: boolean;
  sku: string;
  stock: number;
  low_stock_threshold: number;
  description: string;
  tax_rate: number;
  barcode: string;
  modifier_group_ids: number[];
}

export interface ModifierOption {
  id: number;
  name: string;
  price: number;
}

export interface ModifierGroup {
  id: number;
  name: string;
  required: boolean;
  min_select: number;
  max_select: number;
  options: ModifierOption[];
}

export interface Combo {
  id: number;
  name: string;
  price: number;
  description: string;
  is_active: boolean;
  items: { menu_item_id: number; quantity: number }[];
}

export interface DiningTable {
  id: number;
  branch_id: number;
  number: string;
  seats: number;
  area: string;
  status: 'available' | 'occupied' | 'reserved';
}

export interface Customer {
  id: number;
  name: string;
  email: string;
  phone: string;
  loyalty_points: number;
  total_spent: number;
  visits: number;
}

export interface GiftCard {
  id: number;
  code: string;
  balance: number;
  initial_balance: number;
  currency: string;
  is_active: boolean;
  customer_id: number | null;
  created_at: string;
}

/** A register session: the till from its opening float to its count at close. */
export interface RegisterSession {
  id: number;
  branch_id: number;
  terminal_id: number | null;
  status: 'open' | 'closed';
  opening_float: number;
  closing_float: number | null;
  opened_at: string;
  closed_at: string | null;
}

/** Cash put into or taken out of a drawer during a session. */
export interface CashMovement {
  id: number;
  session_id: number;
  branch_id: number;
  terminal_id: number | null;
  employee_id: number | null;
  type: 'drop' | 'paid_out' | 'paid_in';
  amount: number;
  reason: string | null;
  created_at: string;
}

/** Everything the stand-in holds; `reset` rebuilds it from the seed. */
export interface BackofficeData extends SalesData {
  business: Business;
  accounts: Account[];
  locations: Location[];
  terminals: Terminal[];
  posUsers: PosUser[];
  categories: Category[];
  menuItems: MenuItem[];
  modifierGroups: ModifierGroup[];
  combos: Combo[];
  tables: DiningTable[];
  customers: Customer[];
  giftCards: GiftCard[];
  sessions: RegisterSession[];
  cashMovements: CashMovement[];
}
