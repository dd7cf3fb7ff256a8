import type { MenuItem } from '@/components/catalogue/menuItem';
import { emptyCart, type CartData, type CartLine } from '@/stores/cart/cartStore';

export const item = (id: string, name: string, extra: Partial<MenuItem> = {}): MenuItem => ({
  id, name, price: 3, category: 'Coffee', available: true, ...extra,
});

export const CATALOGUE: MenuItem[] = [
  item('1', 'Espresso', { price: 2.8, sku: 'cof-001', barcode: '5000000000001', stock: 500 }),
  item('2', 'Flat White', { price: 3.9, sku: 'COF-002', stock: 2.5 }),
  item('3', 'Earl Grey', { price: 2.9, category: 'Tea', sku: 'TEA-003', stock: 1.23456 }),
  item('4', 'Banana Bread', { price: 3.4, category: 'Pastries', available: false, stock: 0 }),
  item('5', 'Lemonade', { price: 3.5, category: 'Drinks', barcode: '5000000000005' }),
];

export const line = (productId: number, extra: Partial<CartLine> = {}): CartLine => {
  const lineId = `${productId}::`;
  return {
    lineId, id: lineId, productId, name: `Item ${productId}`, unitPrice: 2, price: 2, quantity: 1,
    modifiers: [], discountPct: 0, discountAmount: 0, taxRate: 0, status: 'pending', ...extra,
  };
};

export const cart = (extra: Partial<CartData> = {}): CartData => ({ ...emptyCart(), ...extra });
