import './App.css';

/** Placeholder shell; the boot sequence replaces it. */
export function App() {
  return (
    <main className="app-placeholder">
      <h1>Zorvu POS</h1>
    </main>
  );
}
