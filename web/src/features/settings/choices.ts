import type { BusinessProfile, FeatureName, KdsHardwareSettings, PrinterSettings } from '@/stores/settings';
import type { Choice } from './controls';

export const PROFILE_CHOICES: readonly Choice<BusinessProfile>[] = [
  { value: 'retail', label: 'Retail' },
  { value: 'quick_service', label: 'Quick service' },
  { value: 'restaurant', label: 'Restaurant' },
];

export const FEATURE_SWITCHES: ReadonlyArray<{ key: FeatureName; label: string }> = [
  { key: 'tables', label: 'Tables' },
  { key: 'kitchenDisplay', label: 'Kitchen display' },
  { key: 'modifiers', label: 'Modifiers' },
  { key: 'combos', label: 'Combos' },
  { key: 'tips', label: 'Tips' },
  { key: 'giftCards', label: 'Gift cards' },
  { key: 'customers', label: 'Customers' },
  { key: 'inventory', label: 'Inventory' },
  { key: 'cashDrawer', label: 'Cash drawer' },
];

export const PRINTER_TRANSPORTS: readonly Choice<PrinterSettings['transport']>[] = [
  { value: 'windows', label: 'Windows Spooler' },
  { value: 'serial', label: 'Serial / USB-Serial' },
  { value: 'network', label: 'Network (TCP/IP)' },
];

export const KDS_TRANSPORTS: readonly Choice<KdsHardwareSettings['transport']>[] = [
  { value: 'none', label: 'None (software KDS only)' },
  { value: 'serial', label: 'Serial / USB-Serial' },
  { value: 'network', label: 'Network (TCP/IP)' },
];

const rates = (values: number[]): Choice<number>[] => values.map((value) => ({ value, label: String(value) }));
export const PRINTER_BAUD_RATES = rates([9600, 19200, 38400, 57600, 115200]);
export const KDS_BAUD_RATES = rates([9600, 19200, 38400, 115200]);

export const DRAWER_PINS: readonly Choice<number>[] = [
  { value: 2, label: 'Pin 2 (most printers)' },
  { value: 5, label: 'Pin 5' },
];
