import { STATUS_VIEW, isActive, type KdsOrder } from './kdsOrder';
import { formatAge, ticketAgeSeconds, urgencyOf } from './ticketTimer';

interface KdsTicketCardProps {
  order: KdsOrder;
  position: number;
  selected: boolean;
  nowMs: number;
  onBump: (order: KdsOrder) => void;
  /** The kitchen display device did not take this ticket: its words. */
  unsentError?: string;
  onSendAgain: (order: KdsOrder) => void;
}

export function KdsTicketCard({ order, position, selected, nowMs, onBump, unsentError, onSendAgain }: KdsTicketCardProps) {
  const view = STATUS_VIEW[order.status];
  const age = ticketAgeSeconds(order.createdAt, nowMs);
  const classes = ['kds-ticket', `tone-${view.tone}`, selected ? 'selected' : ''].filter(Boolean).join(' ');
  return (
    <article className={classes} data-status={order.status} aria-label={`Ticket #${order.number}`}>
      <header className="kds-ticket-top">
        {position <= 9 ? <kbd className="kds-key" aria-label={`Key ${position}`}>{position}</kbd> : null}
        <strong className="kds-number">#{order.number}</strong>
        {isActive(order) && view.timed ? (
          <span className={`kds-timer urgency-${urgencyOf(age)}`} role="timer">
            {formatAge(age)}
          </span>
        ) : null}
        <span className="kds-station">{order.station.toUpperCase()}</span>
      </header>
      <ul className="kds-lines">
        {order.items.map((line, index) => (
          <li key={index}>
            <span className="kds-qty">{line.qty}×</span> <span>{line.name}</span>
            {line.notes ? <small className="kds-notes">{line.notes}</small> : null}
          </li>
        ))}
      </ul>
      {unsentError !== undefined ? (
        <div className="kds-unsent" role="alert">
          <span>Not sent to the kitchen display: {unsentError}</span>
          <button type="button" className="kds-send-again" onClick={() => onSendAgain(order)}>
            Send again
          </button>
        </div>
      ) : null}
      {view.button ? (
        <button type="button" className="kds-bump" onClick={() => onBump(order)}>
          {view.button}
        </button>
      ) : null}
    </article>
  );
}
