import { salesSeed } from './sales-seed.ts';
import type { BackofficeData, Category, MenuItem, ModifierGroup, PosUser } from './types.ts';

/** Sign-in of the seeded owner account on the stand-in's sign-in page (test data). */
export const SEED_OWNER = { email: 'owner@harbourlane.test', password: 'harbour-lane' } as const;
/** Sign-in of a member account with no location of its own (test data). */
export const SEED_MEMBER = { email: 'member@harbourlane.test', password: 'harbour-lane' } as const;
export const SEED_LOCATION_ID = 1;
export const SEED_TERMINAL_ID = 1;
/** PINs of the seeded employees (test data); Jordan has none yet. */
export const SEED_PINS = { manager: { userId: 201, pin: '4321' }, cashier: { userId: 202, pin: '1234' } } as const;

const CATEGORIES: [string, [name: string, price: number, stock: number, description: string][]][] = [
  ['Coffee', [
    ['Espresso', 2.8, 500, 'A double shot of our house blend.'],
    ['Americano', 3.2, 500, 'Espresso topped with hot water.'],
    ['Flat White', 3.9, 500, 'Double ristretto with velvety milk.'],
    ['Cappuccino', 3.8, 500, 'Espresso, steamed milk and a deep foam.'],
    ['Caffè Latte', 4.1, 500, 'Espresso with plenty of steamed milk.'],
    ['Mocha', 4.5, 500, 'Espresso, chocolate and steamed milk.'],
    ['Cold Brew', 4.2, 40, 'Steeped for eighteen hours, served over ice.'],
  ]],
  ['Tea', [
    ['English Breakfast', 2.9, 200, 'Strong black tea, milk on the side.'],
    ['Earl Grey', 2.9, 200, 'Black tea with bergamot.'],
    ['Green Sencha', 3.1, 200, 'Light, grassy Japanese green tea.'],
    ['Chai Latte', 4.0, 120, 'Spiced black tea with steamed milk.'],
  ]],
  ['Breakfast', [
    ['Avocado Toast', 8.5, 30, 'Sourdough, smashed avocado, chilli and lime.'],
    ['Eggs Benedict', 10.5, 25, 'Poached eggs, ham and hollandaise on a muffin.'],
    ['Granola Bowl', 6.9, 20, 'House granola, yoghurt and berries.'],
    ['Full Breakfast', 12.5, 18, 'Eggs, bacon, sausage, beans, mushrooms and toast.'],
  ]],
  ['Sandwiches', [
    ['Club Sandwich', 9.5, 24, 'Chicken, bacon, lettuce and tomato, triple-decker.'],
    ['Grilled Cheese', 7.2, 30, 'Three cheeses on toasted sourdough.'],
    ['Tuna Melt', 8.4, 20, 'Tuna, red onion and cheddar, grilled.'],
    ['Falafel Wrap', 8.1, 22, 'Falafel, hummus, pickles and salad.'],
  ]],
  ['Salads', [
    ['Caesar Salad', 9.2, 15, 'Romaine, parmesan, croutons and our dressing.'],
    ['Quinoa Salad', 9.8, 15, 'Quinoa, roast squash, feta and seeds.'],
    ['Greek Salad', 8.9, 15, 'Tomato, cucumber, olives and feta.'],
  ]],
  ['Pastries', [
    ['Butter Croissant', 2.9, 60, 'Baked every morning.'],
    ['Pain au Chocolat', 3.2, 48, 'Laminated dough with dark chocolate.'],
    ['Blueberry Muffin', 3.0, 36, 'Bursting with blueberries.'],
    ['Cinnamon Roll', 3.6, 8, 'Soft roll with cinnamon sugar and icing.'],
    ['Banana Bread', 3.4, 0, 'A thick slice, lightly toasted.'],
  ]],
  ['Drinks', [
    ['Fresh Orange Juice', 4.2, 40, 'Squeezed to order.'],
    ['Sparkling Water', 2.2, 96, '330 ml bottle.'],
    ['Lemonade', 3.5, 50, 'House-made, lightly sparkling.'],
    ['Iced Tea', 3.3, 50, 'Black tea with peach, over ice.'],
  ]],
];

/** Which items take which modifier groups, by category. */
const GROUPS_BY_CATEGORY: Record<string, number[]> = { Coffee: [1, 2, 3], Tea: [2, 1], Sandwiches: [4], Breakfast: [5] };

function modifierGroups(): ModifierGroup[] {
  return [
    { id: 1, name: 'Milk', required: false, min_select: 0, max_select: 1, options: [
      { id: 11, name: 'Whole milk', price: 0 }, { id: 12, name: 'Oat milk', price: 0.5 },
      { id: 13, name: 'Almond milk', price: 0.5 }, { id: 14, name: 'No milk', price: 0 }] },
    { id: 2, name: 'Size', required: true, min_select: 1, max_select: 1, options: [
      { id: 21, name: 'Small', price: 0 }, { id: 22, name: 'Regular', price: 0.4 }, { id: 23, name: 'Large', price: 0.8 }] },
    { id: 3, name: 'Extras', required: false, min_select: 0, max_select: 3, options: [
      { id: 31, name: 'Extra shot', price: 0.8 }, { id: 32, name: 'Vanilla syrup', price: 0.5 },
      { id: 33, name: 'Caramel syrup', price: 0.5 }] },
    { id: 4, name: 'Bread', required: false, min_select: 0, max_select: 1, options: [
      { id: 41, name: 'Sourdough', price: 0 }, { id: 42, name: 'Rye', price: 0 }, { id: 43, name: 'Gluten-free', price: 1.0 }] },
    { id: 5, name: 'Eggs', required: false, min_select: 0, max_select: 1, options: [
      { id: 51, name: 'Poached', price: 0 }, { id: 52, name: 'Scrambled', price: 0 }, { id: 53, name: 'Fried', price: 0 }] },
  ];
}

function catalogue(): { categories: Category[]; menuItems: MenuItem[] } {
  const categories: Category[] = [];
  const menuItems: MenuItem[] = [];
  CATEGORIES.forEach(([category, items], index) => {
    const categoryId = index + 1;
    categories.push({ id: categoryId, name: category, sort_order: index });
    for (const [name, price, stock, description] of items) {
      const id = menuItems.length + 1;
      menuItems.push({
        id,
        name,
        price,
        category,
        category_id: categoryId,
        // No pictures: the terminal shows its placeholder, and no test waits on an image host.
        image: null,
        available: stock > 0,
        sku: `${category.slice(0, 3).toUpperCase()}-${String(id).padStart(3, '0')}`,
        stock,
        low_stock_threshold: 10,
        description,
        tax_rate: category === 'Drinks' ? 20 : 10,
        barcode: `50000000${String(id).padStart(5, '0')}`,
        modifier_group_ids: GROUPS_BY_CATEGORY[category] ?? [],
      });
    }
  });
  return { categories, menuItems };
}

function employee(user_id: number, name: string, role: 'manager' | 'cashier', pin: string | null): PosUser {
  const manager = role === 'manager';
  return {
    user_id,
    pos_user_id: user_id + 1000,
    location_ids: [SEED_LOCATION_ID],
    name,
    email: `${name.split(' ')[0]?.toLowerCase()}@harbourlane.test`,
    pos_role: role,
    is_manager: manager,
    pin,
    is_active: true,
    can_void: manager,
    can_refund: manager,
    can_open_drawer: true,
    can_apply_discount: true,
    max_discount_pct: manager ? 100 : 10,
  };
}

/** A fresh copy of the believable business the stand-in starts with. */
export function seed(): BackofficeData {
  const { categories, menuItems } = catalogue();
  const byName = (name: string) => menuItems.find((item) => item.name === name)?.id ?? 0;
  return {
    business: {
      id: 1,
      name: 'Harbour Lane Café',
      site_name: 'Harbour Lane Café',
      address: '14 Harbour Lane, Portside',
      contact_phone: '+44 20 7946 0321',
      currency: 'GBP',
      timezone: 'Europe/London',
      logo_url: null,
    },
    accounts: [
      { id: 100, email: SEED_OWNER.email, password: SEED_OWNER.password, name: 'Priya Shah', role: 'owner' },
      { id: 101, email: SEED_MEMBER.email, password: SEED_MEMBER.password, name: 'Tom Beck', role: 'member' },
    ],
    locations: [{ id: SEED_LOCATION_ID, name: 'Harbour Lane — Main Street', address: '14 Harbour Lane, Portside', phone: '+44 20 7946 0321', tax_rate: 8, is_active: true }],
    terminals: [{ id: SEED_TERMINAL_ID, branch_id: SEED_LOCATION_ID, name: 'Register 1', type: 'pos', is_active: true, last_heartbeat_at: null }],
    posUsers: [
      employee(SEED_PINS.manager.userId, 'Maya Okafor', 'manager', SEED_PINS.manager.pin),
      employee(SEED_PINS.cashier.userId, 'Sam Rivera', 'cashier', SEED_PINS.cashier.pin),
      employee(203, 'Jordan Lee', 'cashier', null),
    ],
    categories,
    menuItems,
    modifierGroups: modifierGroups(),
    combos: [
      { id: 1, name: 'Breakfast Deal', price: 5.5, description: 'Any filter coffee with a croissant.', is_active: true,
        items: [{ menu_item_id: byName('Americano'), quantity: 1 }, { menu_item_id: byName('Butter Croissant'), quantity: 1 }] },
      { id: 2, name: 'Lunch Combo', price: 12.0, description: 'A club sandwich with a lemonade.', is_active: true,
        items: [{ menu_item_id: byName('Club Sandwich'), quantity: 1 }, { menu_item_id: byName('Lemonade'), quantity: 1 }] },
      { id: 3, name: 'Afternoon Treat', price: 6.5, description: 'A latte and a cinnamon roll.', is_active: true,
        items: [{ menu_item_id: byName('Caffè Latte'), quantity: 1 }, { menu_item_id: byName('Cinnamon Roll'), quantity: 1 }] },
    ],
    tables: Array.from({ length: 10 }, (_, i) => ({
      id: i + 1,
      branch_id: SEED_LOCATION_ID,
      number: String(i + 1),
      seats: i < 4 ? 2 : i < 8 ? 4 : 6,
      area: i < 6 ? 'Inside' : 'Terrace',
      status: 'available' as const,
    })),
    customers: [
      { id: 1, name: 'Alice Moreau', email: 'alice.moreau@example.com', phone: '+44 7700 900101', loyalty_points: 120, total_spent: 184.5, visits: 23 },
      { id: 2, name: 'Ben Carter', email: 'ben.carter@example.com', phone: '+44 7700 900102', loyalty_points: 45, total_spent: 62.1, visits: 7 },
      { id: 3, name: 'Chloé Dubois', email: 'chloe.dubois@example.com', phone: '+44 7700 900103', loyalty_points: 0, total_spent: 0, visits: 0 },
      { id: 4, name: 'Dev Patel', email: 'dev.patel@example.com', phone: '+44 7700 900104', loyalty_points: 310, total_spent: 402.75, visits: 51 },
      { id: 5, name: 'Emma Nilsson', email: 'emma.nilsson@example.com', phone: '+44 7700 900105', loyalty_points: 15, total_spent: 21.3, visits: 2 },
    ],
    giftCards: [
      { id: 1, code: 'HLC-1000-0001', balance: 25, initial_balance: 25, currency: 'GBP', is_active: true, customer_id: 1, created_at: '2026-11-02T10:15:00Z' },
      { id: 2, code: 'HLC-1000-0002', balance: 7.5, initial_balance: 50, currency: 'GBP', is_active: true, customer_id: null, created_at: '2026-10-18T16:40:00Z' },
      { id: 3, code: 'HLC-1000-0003', balance: 0, initial_balance: 20, currency: 'GBP', is_active: false, customer_id: 4, created_at: '2026-08-09T09:05:00Z' },
    ],
    sessions: [
      { id: 1, branch_id: SEED_LOCATION_ID, terminal_id: SEED_TERMINAL_ID, status: 'open', opening_float: 100,
        closing_float: null, opened_at: '2026-12-16T07:00:00Z', closed_at: null },
    ],
    cashMovements: [],
    ...salesSeed(menuItems, SEED_LOCATION_ID),
  };
}
