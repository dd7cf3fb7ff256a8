/** The teal Nuvik mark at a given size, never distorted. */
export function NuvikLogo({ size, scale = 1 }: { size: number; scale?: number }) {
  return (
    <img
      className="nuvik-logo"
      src="/nuvik-teal.png"
      alt=""
      aria-hidden="true"
      width={size}
      height={size}
      style={{ width: size, height: size, transform: scale === 1 ? undefined : `scale(${scale})` }}
    />
  );
}
