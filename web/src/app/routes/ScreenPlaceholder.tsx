import { Construction } from 'lucide-react';
import { EmptyState } from '@/components/EmptyState';
import { ScreenLayout } from '@/components/frame/ScreenLayout';

export function ScreenPlaceholder({ title }: { title: string }) {
  return (
    <ScreenLayout title={title}>
      <EmptyState icon={<Construction aria-hidden="true" />} title={title} message="This screen is not part of this build yet." />
    </ScreenLayout>
  );
}
