import { Checkout } from './Checkout';

export { buildOrderCreatePayload, positiveIntegerId } from './orderPayload';
export type { OrderCreateItem, OrderCreatePayload, OrderForm, OrderSource, PaymentMethodId } from './orderPayload';
export { TipSelector } from './TipSelector';
export { Checkout };
export default Checkout;
