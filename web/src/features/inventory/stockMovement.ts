export type StockAction = 'receive' | 'adjust' | 'waste' | 'transfer';

export const STOCK_ACTIONS: readonly { action: StockAction; label: string; tone: 'green' | 'blue' | 'red' | 'amber' }[] = [
  { action: 'receive', label: 'Receive', tone: 'green' },
  { action: 'adjust', label: 'Adjust', tone: 'blue' },
  { action: 'waste', label: 'Waste', tone: 'red' },
  { action: 'transfer', label: 'Transfer', tone: 'amber' },
];

export const actionLabel = (action: StockAction) => STOCK_ACTIONS.find((a) => a.action === action)?.label ?? action;

export const ADJUSTMENT_REFUSED = 'Enter how much the count changes, other than zero: -2 lowers it by 2, 5 raises it by 5.';

type Common = {
  product_id: number;
  quantity: number;
  note: string | null;
  employee_id: number | null;
};

export type StockMovement =
  | { action: 'receive' | 'adjust' | 'waste'; body: Common & { branch_id: number } }
  | { action: 'transfer'; body: Common & { from_branch_id: number; to_branch_id: number } };

export interface StockMovementInput {
  itemId: number;
  action: StockAction;
  quantity: string;
  reason: string;
  locationId: number | null;
  destinationId?: number | null;
  /** The signed-in operator's id as the employee session holds it. */
  employeeId?: string | number | null;
}

const above0 = (value: number | null | undefined): value is number => typeof value === 'number' && Number.isFinite(value) && value > 0;

function operatorId(raw: StockMovementInput['employeeId']): number | null {
  const id = typeof raw === 'number' ? raw : typeof raw === 'string' && raw.trim() !== '' ? Number(raw) : Number.NaN;
  return above0(id) ? id : null;
}

/** The action and its body, or a thrown Error with the sentence the operator sees. */
export function buildStockMovement(input: StockMovementInput): StockMovement {
  if (!above0(input.itemId)) throw new Error('Select a valid inventory item.');
  if (!above0(input.locationId)) throw new Error('Select a terminal location before recording stock movements.');
  const quantity = input.quantity.trim() === '' ? Number.NaN : Number(input.quantity);
  // An adjustment books a recount either way: a count that came up short goes in with a minus sign.
  if (input.action === 'adjust') {
    if (!Number.isFinite(quantity) || quantity === 0) throw new Error(ADJUSTMENT_REFUSED);
  } else if (!Number.isFinite(quantity) || quantity <= 0) throw new Error('Quantity must be greater than zero.');
  const note = input.reason.trim() === '' ? null : input.reason.trim();
  const common: Common = { product_id: input.itemId, quantity, note, employee_id: operatorId(input.employeeId) };
  if (input.action !== 'transfer') return { action: input.action, body: { branch_id: input.locationId, ...common } };
  if (!above0(input.destinationId)) throw new Error('Select a destination location before transferring stock.');
  if (input.destinationId === input.locationId) throw new Error('Destination location must be different from the current location.');
  return {
    action: 'transfer',
    body: { from_branch_id: input.locationId, to_branch_id: input.destinationId, ...common },
  };
}
