interface CategoryTabsProps {
  tabs: string[];
  current: string;
  onChange: (tab: string) => void;
}

export function CategoryTabs({ tabs, current, onChange }: CategoryTabsProps) {
  return (
    <div className="catalogue-tabs" role="tablist" aria-label="Categories">
      {tabs.map((tab) => (
        <button key={tab} type="button" role="tab" className="catalogue-tab" aria-selected={tab === current} onClick={() => onChange(tab)}>
          {tab}
        </button>
      ))}
    </div>
  );
}
