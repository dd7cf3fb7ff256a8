import { Printer, RefreshCw } from 'lucide-react';
import { useSettingsStore } from '@/stores/settings';
import { DRAWER_PINS, PRINTER_BAUD_RATES, PRINTER_TRANSPORTS } from './choices';
import { CheckField, NumberField, Section, SelectField, TextField } from './controls';
import { printerChoices, SerialPortField } from './deviceChoices';
import { enteredPort } from './ports';
import type { HardwareDetection } from './useHardwareDetection';

function DetectionLine({ detection, inShell }: { detection: HardwareDetection; inShell: boolean }) {
  if (!inShell) {
    return <p className="settings-note">Native printer and cash drawer discovery is available in the desktop app only.</p>;
  }
  const { printers, serialPorts, scanning, detect } = detection;
  return (
    <div className="settings-detection">
      <p className="settings-note" aria-live="polite">
        {scanning ? 'Scanning hardware...' : `${printers.length} printer(s) · ${serialPorts.length} serial port(s) detected`}
      </p>
      <button type="button" className="settings-button" disabled={scanning} onClick={detect}>
        <RefreshCw aria-hidden="true" />
        Refresh
      </button>
    </div>
  );
}

export function PrinterSection({ detection, inShell }: { detection: HardwareDetection; inShell: boolean }) {
  const printer = useSettingsStore((s) => s.printer);
  const setPrinter = useSettingsStore((s) => s.setPrinter);
  const drawerOn = useSettingsStore((s) => s.features.cashDrawer === true);
  const { printers, serialPorts } = detection;

  return (
    <Section title="Printer & Cash Drawer" icon={<Printer aria-hidden="true" />}>
      <DetectionLine detection={detection} inShell={inShell} />
      <div className="settings-grid">
        <SelectField label="Transport" value={printer.transport} choices={PRINTER_TRANSPORTS} onValue={(transport) => setPrinter({ transport })} />
        {printer.transport === 'windows' ? (
          printers.length > 0 ? (
            <SelectField label="Windows printer name" value={printer.name} choices={printerChoices(printers)} onValue={(name) => setPrinter({ name })} />
          ) : (
            <TextField label="Windows printer name" value={printer.name} placeholder="e.g. EPSON TM-T88VI" onValue={(name) => setPrinter({ name })} />
          )
        ) : null}
        {printer.transport === 'serial' ? (
          <>
            <SerialPortField ports={serialPorts} value={printer.serialPort} placeholder="e.g. /dev/tty.usbserial-1420 or COM3"
              onValue={(serialPort) => setPrinter({ serialPort })} />
            <SelectField label="Baud rate" value={printer.serialBaudRate} choices={PRINTER_BAUD_RATES} onValue={(serialBaudRate) => setPrinter({ serialBaudRate })} />
          </>
        ) : null}
        {printer.transport === 'network' ? (
          <>
            <TextField label="Printer host / IP" value={printer.networkHost} placeholder="e.g. 192.168.1.100" onValue={(networkHost) => setPrinter({ networkHost })} />
            <NumberField label="TCP port" step={1} min={1} max={65535} value={printer.networkPort} format={String}
              onValue={(v) => enteredPort(v, (networkPort) => setPrinter({ networkPort }))} />
          </>
        ) : null}
        <NumberField label="Copies" step={1} min={1} max={5} value={printer.copies} format={String} onValue={(copies) => setPrinter({ copies })} />
      </div>
      {drawerOn ? (
        <div className="settings-grid">
          <div className="settings-checks">
            <CheckField label="Kick cash drawer on print" checked={printer.cashDrawerKick} onValue={(cashDrawerKick) => setPrinter({ cashDrawerKick })} />
          </div>
          {printer.cashDrawerKick ? (
            <SelectField label="Drawer pin" value={printer.drawerPin} choices={DRAWER_PINS} onValue={(drawerPin) => setPrinter({ drawerPin })} />
          ) : null}
        </div>
      ) : null}
    </Section>
  );
}
