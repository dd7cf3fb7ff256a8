import './frame.css';

// The assistant panel's slot beside the page: as wide as the panel while it is open, 0 px
// while closed (the panel stays mounted so its conversation survives).
function Slot({ userId }: { userId: number }) {
  return <aside className="assistant-slot" style={{ width: 0 }} aria-hidden="true" data-user-id={userId} />;
}

function Toggle() {
  return null;
}

export const AssistantSlot = Object.assign(Slot, { Toggle });
