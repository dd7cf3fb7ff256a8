import { Checkout } from './Checkout';

export { buildOrderCreatePayload } from './orderPayload';
export type { OrderCreateItem, OrderCreatePayload, OrderForm, OrderSource, PaymentMethodId } from './orderPayload';
export { TipSelector } from './TipSelector';
export {
  buildSaleReceiptInput, openDrawerFromSettings, printerTargetFromSettings, printSaleReceipt,
} from './drawer';
export type { PrintOutcome, SaleReceipt } from './drawer';
export { Checkout };
export default Checkout;
