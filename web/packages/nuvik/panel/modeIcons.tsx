import { ChartColumn, Compass, LifeBuoy, WandSparkles, type LucideIcon } from 'lucide-react';
import type { AssistantModeId } from '../types';

export const MODE_ICONS: Record<AssistantModeId, LucideIcon> = {
  ask: Compass,
  agent: WandSparkles,
  analyst: ChartColumn,
  support: LifeBuoy,
};
