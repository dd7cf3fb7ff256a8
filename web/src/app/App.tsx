import { Toaster } from 'sonner';
import { BootGate } from './boot/BootGate';
import './styles/theme.css';
import './App.css';

export function App() {
  return (
    <>
      <BootGate />
      <Toaster richColors position="bottom-right" />
    </>
  );
}
