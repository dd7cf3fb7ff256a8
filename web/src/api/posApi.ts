import { apiClient } from './client';
import { localFirstClient } from './localFirst/client';
import { withIdempotencyKey } from './localFirst/transport';
import type { ApiResult, JsonRecord, ResultClient } from './localFirst/types';

export type Id = number | string;
type Body = JsonRecord;
type Result<T = unknown> = Promise<ApiResult<T>>;

/** One path segment: every path parameter is percent-encoded, so "a/b" stays one segment. */
const seg = (value: Id): string => encodeURIComponent(String(value));

const present = (...values: unknown[]): unknown => values.find((value) => value !== undefined && value !== null);

function terminalBody(terminal: Body): Body {
  const body: Body = { name: terminal.name, branch_id: present(terminal.branch_id, terminal.branchId) };
  const deviceId = present(terminal.device_id, terminal.deviceId);
  if (deviceId !== undefined) body.device_id = deviceId;
  if (typeof terminal.is_active === 'boolean') body.is_active = terminal.is_active;
  return body;
}

function tableBody(table: Body): Body {
  return {
    label: present(table.label, table.name),
    location_id: present(table.location_id, table.locationId, table.floorId),
    seats: present(table.seats, table.capacity),
  };
}

export interface SetPinInput {
  userId: Id;
  locationId: Id;
  name: string;
  pin: string;
}

export interface MemberInput {
  user_id?: Id;
  userId?: Id;
  locationId?: Id;
  canManagePosUsers?: unknown;
  canManageTerminals?: unknown;
  canViewReports?: unknown;
}

/** The POS REST table: every server operation of the terminal, each one call of the layer. */
export function createPosApi(api: ResultClient) {
  const query = (params: Body | undefined) => (params === undefined ? undefined : { params });
  const get = <T>(url: string, params?: Body): Result<T> => api.get<T>(url, query(params));

  return {
    // Terminal settings, locations, floors and terminals
    getPOSSettings: <T = unknown>() => get<T>('/pos/settings'),
    updatePOSSettings: <T = unknown>(settings: Body) => api.put<T>('/pos/settings', settings),
    getBranches: <T = unknown>() => get<T>('/pos/locations'),
    createBranch: <T = unknown>(location: Body) => api.post<T>('/pos/locations', location),
    updateBranch: <T = unknown>(id: Id, location: Body) => api.put<T>(`/pos/locations/${seg(id)}`, location),
    getFloors: <T = unknown>(branchId: Id) => get<T>('/pos/floors', { branch_id: branchId }),
    createFloor: <T = unknown>(floor: Body) => api.post<T>('/pos/floors', floor),
    updateFloor: <T = unknown>(id: Id, floor: Body) => api.put<T>(`/pos/floors/${seg(id)}`, floor),
    deleteFloor: <T = unknown>(id: Id) => api.delete<T>(`/pos/floors/${seg(id)}`),
    getTerminals: <T = unknown>() => get<T>('/pos/terminals'),
    createTerminal: <T = unknown>(terminal: Body) => api.post<T>('/pos/terminals', terminalBody(terminal)),
    updateTerminal: <T = unknown>(id: Id, terminal: Body) => api.put<T>(`/pos/terminals/${seg(id)}`, terminalBody(terminal)),
    heartbeat: <T = unknown>(terminalId: Id) => api.post<T>('/pos/terminals/heartbeat', { terminal_id: terminalId }),

    // Tables
    getTables: <T = unknown>() => get<T>('/pos/tables'),
    createTable: <T = unknown>(table: Body) => api.post<T>('/pos/tables', tableBody(table)),
    updateTable: <T = unknown>(id: Id, table: Body) => api.put<T>(`/pos/tables/${seg(id)}`, tableBody(table)),
    updateTableStatus: <T = unknown>(id: Id, status: string) => api.put<T>(`/pos/tables/${seg(id)}/status`, { status }),
    deleteTable: <T = unknown>(id: Id) => api.delete<T>(`/pos/tables/${seg(id)}`),

    // Orders
    getOrders: <T = unknown>(params?: Body) => get<T>('/pos/orders', params),
    getOrder: <T = unknown>(id: Id) => get<T>(`/pos/orders/${seg(id)}`),
    createOrder: <T = unknown>(payload: Body) => api.post<T>('/pos/orders', payload),
    updateOrderStatus: <T = unknown>(id: Id, status: string) => api.put<T>(`/pos/orders/${seg(id)}/status`, { status }),
    chargeOrder: <T = unknown>(id: Id, payment: Body) => api.post<T>(`/pos/orders/${seg(id)}/payment`, payment),
    voidOrder: <T = unknown>(id: Id, body: Body) => api.post<T>(`/pos/orders/${seg(id)}/void`, body),
    refundOrder: <T = unknown>(id: Id, body: Body) => api.post<T>(`/pos/orders/${seg(id)}/refund`, body),
    reopenOrder: <T = unknown>(id: Id) => api.put<T>(`/pos/orders/${seg(id)}/status`, { status: 'pending' }),
    applyDiscount: <T = unknown>(id: Id, body: Body) => api.post<T>(`/pos/orders/${seg(id)}/discount`, body),
    splitOrder: <T = unknown>(id: Id, body: Body) => api.post<T>(`/pos/orders/${seg(id)}/split`, body),
    holdOrder: <T = unknown>(id: Id, body: Body) => api.post<T>(`/pos/orders/${seg(id)}/hold`, body),
    getHeldOrders: <T = unknown>() => get<T>('/pos/orders/held'),
    sendToKitchen: <T = unknown>(id: Id) => api.post<T>(`/pos/orders/${seg(id)}/send-to-kitchen`, {}),
    transferTable: <T = unknown>(id: Id, tableId: Id) =>
      api.post<T>(`/pos/orders/${seg(id)}/transfer-table`, { new_table_id: tableId }),
    voidOrderItem: <T = unknown>(id: Id, itemId: Id) => api.delete<T>(`/pos/orders/${seg(id)}/items/${seg(itemId)}`),

    // Catalogue
    getMenuItems: <T = unknown>(params?: Body) => get<T>('/pos/menu-items', params),
    updateMenuItem: <T = unknown>(id: Id, item: Body) => api.put<T>(`/pos/menu-items/${seg(id)}`, item),
    getModifiers: <T = unknown>() => get<T>('/pos/modifiers'),
    createModifier: <T = unknown>(modifier: Body) => api.post<T>('/pos/modifiers', modifier),
    updateModifier: <T = unknown>(id: Id, modifier: Body) => api.put<T>(`/pos/modifiers/${seg(id)}`, modifier),
    deleteModifier: <T = unknown>(id: Id) => api.delete<T>(`/pos/modifiers/${seg(id)}`),
    getCombos: <T = unknown>() => get<T>('/pos/combos'),
    createCombo: <T = unknown>(combo: Body) => api.post<T>('/pos/combos', combo),
    updateCombo: <T = unknown>(id: Id, combo: Body) => api.put<T>(`/pos/combos/${seg(id)}`, combo),
    deleteCombo: <T = unknown>(id: Id) => api.delete<T>(`/pos/combos/${seg(id)}`),

    // Register sessions and cash
    getSessions: <T = unknown>() => get<T>('/pos/sessions'),
    getCurrentSession: <T = unknown>() => get<T>('/pos/sessions/current'),
    openSession: <T = unknown>(body: Body) => api.post<T>('/pos/sessions/open', body),
    closeSession: <T = unknown>(id: Id, body: Body) => api.post<T>(`/pos/sessions/${seg(id)}/close`, body),
    getCashMovements: <T = unknown>(sessionId: Id) => get<T>('/pos/cash/movements', { session_id: sessionId }),
    cashDrop: <T = unknown>(movement: Body) => api.post<T>('/pos/cash/drop', movement),
    cashPickup: <T = unknown>(movement: Body) => api.post<T>('/pos/cash/pickup', movement),
    cashAdjust: <T = unknown>(movement: Body) => api.post<T>('/pos/cash/adjust', movement),

    // Gift cards, kitchen display, customers, receipts and the day summary
    getGiftCards: <T = unknown>() => get<T>('/pos/gift-cards'),
    createGiftCard: <T = unknown>(card: Body) => api.post<T>('/pos/gift-cards', card),
    redeemGiftCard: <T = unknown>(code: string, body: Body) => api.post<T>(`/pos/gift-cards/${seg(code)}/redeem`, body),
    getGiftCardBalance: <T = unknown>(code: string) => get<T>(`/pos/gift-cards/${seg(code)}`),
    getKDSOrders: <T = unknown>(station?: string) =>
      get<T>('/pos/kds/orders', station === undefined ? undefined : { station }),
    updateKDSItemStatus: <T = unknown>(itemId: Id, status: string) => api.put<T>(`/pos/kds/items/${seg(itemId)}`, { status }),
    searchCustomers: <T = unknown>(q: string) => get<T>('/pos/customers', { q }),
    createCustomer: <T = unknown>(customer: Body) => api.post<T>('/pos/customers', customer),
    getCustomer: <T = unknown>(id: Id) => get<T>(`/pos/customers/${seg(id)}`),
    getReceipts: <T = unknown>(params?: Body) => get<T>('/pos/receipts', params),
    emailReceipt: <T = unknown>(id: Id, email: string) => api.post<T>(`/pos/receipts/${seg(id)}/email`, { email }),
    getDaySummary: <T = unknown>(date?: string) => get<T>('/pos/day-summary', date === undefined ? undefined : { date }),

    // Manager verification and loyalty
    verifyManagerPin: <T = unknown>(pin: string) => api.post<T>('/pos/manager/verify', { pin }),
    getLoyaltyConfig: <T = unknown>() => get<T>('/pos/loyalty/config'),
    updateLoyaltyConfig: <T = unknown>(config: Body) => api.put<T>('/pos/loyalty/config', config),
    getLoyaltyBalance: <T = unknown>(customerId: Id) => get<T>('/pos/loyalty/balance', { customer_id: customerId }),
    earnLoyaltyPoints: <T = unknown>(body: Body) => api.post<T>('/pos/loyalty/earn', body),
    redeemLoyaltyPoints: <T = unknown>(body: Body) => api.post<T>('/pos/loyalty/redeem', body),

    // Stock and audit
    getBranchInventory: <T = unknown>(branchId: Id) => get<T>('/pos/stock/inventory', { branch_id: branchId }),
    getLowStock: <T = unknown>(branchId: Id) => get<T>('/pos/stock/low-stock', { branch_id: branchId }),
    receiveStock: <T = unknown>(movement: Body) => api.post<T>('/pos/stock/receive', movement),
    adjustStock: <T = unknown>(movement: Body) => api.post<T>('/pos/stock/adjust', movement),
    wasteStock: <T = unknown>(movement: Body) => api.post<T>('/pos/stock/waste', movement),
    transferStock: <T = unknown>(movement: Body) => api.post<T>('/pos/stock/transfer', movement),
    getAuditLog: <T = unknown>(params?: Body) => get<T>('/pos/audit', params),

    // Staff and access
    getPOSUsers: <T = unknown>(locationId?: Id | null) =>
      get<T>('/pos/users', locationId === undefined || locationId === null ? undefined : { location_id: locationId }),
    createPOSUser: <T = unknown>(user: Body) => api.post<T>('/pos/users', user),
    updatePOSUser: <T = unknown>(user: Body) => api.patch<T>('/pos/users/update', user),
    deactivatePOSUser: <T = unknown>(id: Id) => api.patch<T>('/pos/users/deactivate', { id }),
    verifyPIN: <T = unknown>(locationId: Id, userId: Id, pin: string) =>
      api.post<T>('/pos/users/verify-pin', { location_id: locationId, user_id: userId, pin }),
    setPIN: <T = unknown>({ userId, locationId, name, pin }: SetPinInput) =>
      api.post<T>('/pos/users/set-pin', { user_id: userId, location_id: locationId, name, pin }),
    getMyLocations: <T = unknown>() => get<T>('/pos/access/my-locations'),
    getLocationRoster: <T = unknown>(locationId: Id) => get<T>('/pos/access/location-roster', { location_id: locationId }),
    assignMemberToLocation: <T = unknown>(member: MemberInput) =>
      api.post<T>('/pos/access/assign', {
        user_id: present(member.user_id, member.userId),
        location_id: member.locationId,
        can_manage_pos_users: Boolean(member.canManagePosUsers),
        can_manage_terminals: Boolean(member.canManageTerminals),
        can_view_reports: Boolean(member.canViewReports),
      }),
    removeMemberFromLocation: <T = unknown>(id: Id) => api.post<T>('/pos/access/remove', { id }),
  };
}

export type PosApi = ReturnType<typeof createPosApi>;

/** The one local-first layer of the web half, on the HTTP client for the app key "pos". */
export const localFirst = localFirstClient(apiClient);

/** The REST table every screen, store and hook uses. */
export const posApi = createPosApi(localFirst);

/**
 * The result client straight to the server, past the local-first layer: a dropped connection is
 * a plain failure. With a key, every write carries it as its idempotency key.
 */
export function directClient(idempotencyKey?: string): ResultClient {
  return idempotencyKey === undefined ? apiClient : withIdempotencyKey(apiClient, idempotencyKey);
}
