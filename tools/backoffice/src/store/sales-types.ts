/** Records of the sales side of the stand-in (orders, stock, loyalty...), in snake_case. */

export interface PosSettingsRecord {
  business_profile: 'retail' | 'restaurant' | 'quick_service';
  theme: string;
  receipt_footer: string;
  features: Record<string, boolean>;
  [member: string]: unknown;
}

export interface Floor {
  id: number;
  branch_id: number | null;
  name: string;
  sort_order: number;
}

export type OrderStatus =
  | 'pending' | 'confirmed' | 'preparing' | 'ready' | 'served' | 'paid'
  | 'cancelled' | 'voided' | 'refunded' | 'held' | 'open' | 'sent';

export type KdsStatus = 'pending' | 'preparing' | 'ready' | 'served';

export interface OrderModifier {
  id: number | string | null;
  name: string;
  price_delta: number;
}

export interface OrderItem {
  id: number;
  menu_item_id: number | null;
  /** Set on a combo line, whose stock is its components'; its `menu_item_id` is then null. */
  combo_id: number | null;
  name: string;
  quantity: number;
  unit_price: number;
  discount_pct: number;
  /** An amount off the line, taken when it has no percentage discount. */
  discount_amount: number;
  /** The line's own rate in percent; 0: the location's rate applies. */
  tax_rate: number;
  modifiers: OrderModifier[];
  notes: string;
  station: string;
  kds_status: KdsStatus;
  total: number;
}

export interface Payment {
  id: number;
  method: string;
  amount: number;
  amount_paid: number;
  change: number;
  created_at: string;
}

export interface Order {
  id: number;
  order_number: string;
  number: string;
  status: OrderStatus;
  type: string;
  location_id: number | null;
  table_id: number | null;
  customer_id: number | null;
  customer_name: string | null;
  notes: string;
  items: OrderItem[];
  subtotal: number;
  tax: number;
  tip: number;
  discount: number;
  discount_type: string | null;
  discount_value: number;
  total: number;
  refunded_amount: number;
  payment_method: string | null;
  payments: Payment[];
  splits: { part: number; amount: number; item_ids?: number[] }[];
  void_reason: string | null;
  refund_reason: string | null;
  created_at: string;
  updated_at: string;
}

export interface Receipt {
  id: number;
  order_id: number;
  order_number: string;
  total: number;
  payment_method: string;
  emailed_to: string[];
  created_at: string;
}

export interface LoyaltyConfig {
  enabled: boolean;
  points_per_unit: number;
  point_value: number;
  [member: string]: unknown;
}

export interface LoyaltyEntry {
  id: number;
  customer_id: number;
  points: number;
  kind: 'earn' | 'redeem';
  order_id: number | null;
  created_at: string;
}

export interface InventoryRow {
  branch_id: number;
  product_id: number;
  quantity: number;
  low_stock_threshold: number;
}

export interface StockMovement {
  id: number;
  type: 'receive' | 'adjust' | 'waste' | 'transfer_out' | 'transfer_in';
  branch_id: number;
  product_id: number;
  quantity: number;
  note: string;
  employee_id: number | null;
  created_at: string;
}

export interface LocationMember {
  id: number;
  user_id: number;
  location_id: number;
  can_manage_pos_users: boolean;
  can_manage_terminals: boolean;
  can_view_reports: boolean;
}

export interface AuditEntry {
  id: number;
  action: string;
  entity: string;
  entity_id: number | string | null;
  account_id: number | null;
  created_at: string;
}

export interface SalesData {
  settings: PosSettingsRecord;
  floors: Floor[];
  orders: Order[];
  receipts: Receipt[];
  loyaltyConfig: LoyaltyConfig;
  loyaltyLedger: LoyaltyEntry[];
  inventory: InventoryRow[];
  stockMovements: StockMovement[];
  locationMembers: LocationMember[];
  audit: AuditEntry[];
}
