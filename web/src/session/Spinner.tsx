export function Spinner({ label }: { label: string }) {
  return (
    <div className="signin-spinner" role="status" aria-label={label}>
      <span className="signin-spinner__ring" aria-hidden="true" />
    </div>
  );
}
