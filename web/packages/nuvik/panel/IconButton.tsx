import type { ButtonHTMLAttributes, ReactNode } from 'react';

interface IconButtonProps extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'children'> {
  /** Accessible name, and the tooltip unless `tip` differs. */
  label: string;
  tip?: string;
  size?: 'small' | 'medium';
  active?: boolean;
  tipBelow?: boolean;
  children: ReactNode;
}

/** A square glyph button whose tooltip shows on hover and on keyboard focus. */
export function IconButton({ label, tip, size = 'medium', active = false, tipBelow = false, className, children, ...rest }: IconButtonProps) {
  const classes = ['nuvik-icon-button', `nuvik-icon-${size}`, active ? 'active' : '', tipBelow ? 'tip-below' : '', className ?? ''];
  return (
    <button type="button" aria-label={label} data-tip={tip ?? label} className={classes.filter(Boolean).join(' ')} {...rest}>
      {children}
    </button>
  );
}
