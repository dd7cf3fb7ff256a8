import { Checkout } from './Checkout';

export { buildOrderCreatePayload } from '@/stores/cart/orderPayload';
export type { OrderCreateItem, OrderCreatePayload, OrderForm, OrderSource, PaymentMethodId } from '@/stores/cart/orderPayload';
export { TipSelector } from './TipSelector';
export {
  buildSaleReceiptInput, openDrawerFromSettings, printerTargetFromSettings, printSaleReceipt,
} from './drawer';
export type { PrintOutcome, SaleReceipt } from './drawer';
export { Checkout };
export default Checkout;
