import type { CSSProperties } from 'react';
import './widgets.css';

interface AppLogoProps {
  style?: CSSProperties;
  suffix?: string;
}

export function AppLogo({ style, suffix }: AppLogoProps) {
  const name = suffix ? `zorvu ${suffix}` : 'zorvu';
  return (
    <span className="app-logo" role="img" aria-label={name} style={style}>
      <img src="/logo.png" alt="" />
      {suffix ? <span className="app-logo-suffix" aria-hidden="true">{suffix}</span> : null}
    </span>
  );
}
