import { useCallback, useEffect, useRef, useState } from 'react';
import { toast } from 'sonner';
import { listPrinters, listSerialPorts, type PrinterEntry, type SerialPortOption } from '@/hardware/devices';

export interface HardwareDetection {
  printers: PrinterEntry[];
  serialPorts: SerialPortOption[];
  scanning: boolean;
  detect: () => void;
}

/** The machine's printers and serial ports, detected at mount and on request (inside the shell only). */
export function useHardwareDetection(inShell: boolean): HardwareDetection {
  const [printers, setPrinters] = useState<PrinterEntry[]>([]);
  const [serialPorts, setSerialPorts] = useState<SerialPortOption[]>([]);
  // Detection starts at mount, so the first frame already says so instead of "0 printer(s) detected".
  const [scanning, setScanning] = useState(inShell);
  const running = useRef(false);

  const detect = useCallback(() => {
    if (!inShell || running.current) return;
    running.current = true;
    setScanning(true);
    void Promise.allSettled([listPrinters(), listSerialPorts()]).then(([foundPrinters, foundPorts]) => {
      // Each listing that answered replaces its list; a failed one keeps what was found before.
      if (foundPrinters.status === 'fulfilled') setPrinters(foundPrinters.value);
      if (foundPorts.status === 'fulfilled') setSerialPorts(foundPorts.value);
      if (foundPrinters.status === 'fulfilled' && foundPorts.status === 'fulfilled') {
        const n = foundPrinters.value.length;
        const m = foundPorts.value.length;
        if (n === 0 && m === 0) toast.info('No hardware detected');
        else toast.success(`Found ${n} printer(s), ${m} serial port(s)`);
      } else if (foundPorts.status === 'fulfilled') {
        toast.error(`Printer discovery failed; found ${foundPorts.value.length} serial port(s)`);
      } else if (foundPrinters.status === 'fulfilled') {
        toast.error(`Serial port discovery failed; found ${foundPrinters.value.length} printer(s)`);
      } else {
        toast.error('Hardware discovery failed');
      }
      running.current = false;
      setScanning(false);
    });
  }, [inShell]);

  useEffect(() => detect(), [detect]);

  return { printers, serialPorts, scanning, detect };
}
