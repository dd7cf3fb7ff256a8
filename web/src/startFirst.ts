// The first half of start-up, imported first by main.tsx: as a module of its own it runs before
// the rest of the core bundle (the interface, the translations, the query cache) is evaluated,
// so the PIN screen's roster leaves that much sooner.
import { apiClient } from '@/api/client';
import { setAccountSource } from '@/api/localFirst/account';
import { installReplayTriggers } from '@/api/localFirst/triggers';
import { firstGateView } from '@/app/boot/gateView';
import { installLastInput } from '@/session/lastInput';
import { requestRosterEarly } from '@/session/rosterRequest';
import { useTerminalContextStore } from '@/stores/terminalContext';
import { currentAccountId, currentBusinessId } from '@/stores/user';

// The operator whose auto-logout minutes ran out while the program was closed signs in again.
installLastInput();

// 1. The HTTP client for "pos", wrapped by the result adapter, with the replay triggers; the
// layer's cached answers and queued writes belong to the account signed in.
setAccountSource(currentAccountId, currentBusinessId);
installReplayTriggers(apiClient);
// The PIN screen's roster leaves now, ahead of the rest of start-up and of the first render.
const { locationId } = useTerminalContextStore.getState();
if (document.getElementById('root') && firstGateView() === 'pin' && locationId !== null) requestRosterEarly(locationId);
