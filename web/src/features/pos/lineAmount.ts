import { roundMoney } from '@/stores/money';

/** What a line shows as its amount: its price times its quantity, to the cent. */
export function lineAmount(line: { price: number; quantity: number }): number {
  return roundMoney(line.price * line.quantity);
}
