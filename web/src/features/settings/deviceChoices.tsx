import type { Choice } from './controls';
import { SelectField, TextField } from './controls';
import type { PrinterEntry, SerialPortOption } from '@/hardware/devices';

export function printerChoices(printers: readonly PrinterEntry[]): Choice<string>[] {
  return printers.map((p) => ({ value: p.name, label: `${p.name}${p.isDefault ? ' (default)' : ''} - ${p.connectionType}` }));
}

export function serialPortChoices(ports: readonly SerialPortOption[]): Choice<string>[] {
  return [
    { value: '', label: '- select port -' },
    ...ports.map((p) => ({ value: p.portName, label: p.product ? `${p.portName} (${p.product})` : p.portName })),
  ];
}

interface SerialPortFieldProps {
  ports: readonly SerialPortOption[];
  value: string;
  onValue: (port: string) => void;
  placeholder: string;
}

/** The detected ports to choose from, or a free text field while none were found. */
export function SerialPortField({ ports, value, onValue, placeholder }: SerialPortFieldProps) {
  return ports.length > 0 ? (
    <SelectField label="Serial port" value={value} choices={serialPortChoices(ports)} onValue={onValue} />
  ) : (
    <TextField label="Serial port" value={value} placeholder={placeholder} onValue={onValue} />
  );
}
