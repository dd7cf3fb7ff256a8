import { ChefHat } from 'lucide-react';
import { useSettingsStore } from '@/stores/settings';
import { KDS_BAUD_RATES, KDS_TRANSPORTS } from './choices';
import { NumberField, Section, SelectField, TextField } from './controls';
import { SerialPortField } from './deviceChoices';
import type { SerialPortOption } from '@/hardware/devices';
import { enteredPort } from './ports';

/** Where kitchen tickets go besides the screen; the caller shows it inside the shell only. */
export function KdsHardwareSection({ serialPorts }: { serialPorts: readonly SerialPortOption[] }) {
  const kds = useSettingsStore((s) => s.kdsHardware);
  const setKdsHardware = useSettingsStore((s) => s.setKdsHardware);
  return (
    <Section title="KDS Hardware Display" icon={<ChefHat aria-hidden="true" />}>
      <p className="settings-note">
        Connect a dedicated hardware KDS display (VFD, kitchen screen) via serial or network. Set to None to use the browser-based KDS only.
      </p>
      <div className="settings-grid">
        <SelectField label="Transport" value={kds.transport} choices={KDS_TRANSPORTS} onValue={(transport) => setKdsHardware({ transport })} wide />
        {kds.transport === 'serial' ? (
          <>
            <SerialPortField ports={serialPorts} value={kds.serialPort} placeholder="e.g. /dev/tty.usbserial-1420"
              onValue={(serialPort) => setKdsHardware({ serialPort })} />
            <SelectField label="Baud rate" value={kds.serialBaudRate} choices={KDS_BAUD_RATES} onValue={(serialBaudRate) => setKdsHardware({ serialBaudRate })} />
          </>
        ) : null}
        {kds.transport === 'network' ? (
          <>
            <TextField label="Host / IP" value={kds.networkHost} placeholder="e.g. 192.168.1.200" onValue={(networkHost) => setKdsHardware({ networkHost })} />
            <NumberField label="Port" step={1} min={1} max={65535} value={kds.networkPort} format={String}
              onValue={(v) => enteredPort(v, (networkPort) => setKdsHardware({ networkPort }))} />
          </>
        ) : null}
      </div>
    </Section>
  );
}
