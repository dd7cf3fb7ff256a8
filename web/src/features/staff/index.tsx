import { useQuery } from '@tanstack/react-query';
import { Loader2, ShieldCheck } from 'lucide-react';
import { useState } from 'react';
import { toast } from 'sonner';
import { ScreenLayout } from '@/components/frame/ScreenLayout';
import { useLoadFailureToast } from '@/components/useLoadFailureToast';
import { useOneAtATime } from '@/components/useOneAtATime';
import { capitalise } from '@/lib/text';
import { ManagerRequired } from '@/session/ManagerRequired';
import { failureText } from '@/api/errors';
import { useCapabilities } from '@/session/capabilities';
import { useTerminalContextStore } from '@/stores/terminalContext';
import { staffQuery, useDeactivateStaff, useUpdateStaff } from './api/staff';
import { StaffEditor } from './StaffEditor';
import type { StaffEdit, StaffMember } from './staffWorkflow';
import '@/session/manager.css';
import './staff.css';

const NO_STAFF = 'No staff have signed in at this location yet. Assign team members to this location in the dashboard; they set their PIN on first sign-in.';

function StaffManager() {
  const locationId = useTerminalContextStore((s) => s.locationId);
  const { data: staff = [], isFetching, errorUpdatedAt } = useQuery(staffQuery(locationId));
  useLoadFailureToast(errorUpdatedAt, 'Failed to load staff');
  const update = useUpdateStaff();
  const deactivation = useDeactivateStaff();
  const [selected, setSelected] = useState<StaffMember | null>(null);
  const { busy: saving, exclusive } = useOneAtATime();

  const write = exclusive(async (send: () => Promise<unknown>, success: string, failure: string) => {
    try {
      await send();
      toast.success(success);
      setSelected(null);
    } catch (error) {
      toast.error(failureText(error, failure));
    }
  });

  const save = (member: StaffMember, edit: StaffEdit) =>
    void write(
      () => update.mutateAsync({ member, edit }),
      edit.newPin.trim() !== '' ? 'Saved — PIN reset' : 'Staff member updated',
      'Could not save changes',
    );
  const deactivate = (member: StaffMember) =>
    void write(() => deactivation.mutateAsync(member), `${member.name} deactivated`, 'Could not deactivate');

  if (isFetching && staff.length === 0) {
    return <div className="staff-loading" role="status" aria-label="Loading staff"><Loader2 className="staff-spin" aria-hidden="true" /></div>;
  }
  return (
    <>
      {staff.length === 0 ? (
        <p className="manager-lead staff-empty">{NO_STAFF}</p>
      ) : (
        <ul className="staff-list">
          {staff.map((member) => (
            <li key={member.id}>
              <button type="button" className="staff-row" onClick={() => setSelected(member)}>
                <span className="staff-initial" aria-hidden="true">{member.name[0]?.toUpperCase()}</span>
                <span className="staff-who">
                  <span className="staff-name">
                    {member.name}
                    {member.role === 'manager' ? <ShieldCheck className="manager-icon ok" aria-label="Manager" /> : null}
                    {member.isActive ? null : <span className="staff-inactive">(inactive)</span>}
                  </span>
                  <span className="staff-role">{capitalise(member.role)}</span>
                </span>
              </button>
            </li>
          ))}
        </ul>
      )}
      {selected ? (
        <StaffEditor
          key={selected.id}
          member={selected}
          saving={saving}
          onSave={(edit) => save(selected, edit)}
          onDeactivate={() => deactivate(selected)}
          onClose={() => setSelected(null)}
        />
      ) : null}
    </>
  );
}

export default function StaffScreen() {
  const { canManage: manager } = useCapabilities();
  return (
    <ScreenLayout title="Staff" subtitle={manager ? 'Manage PINs and permissions for this location' : undefined}>
      <div className="manager-page">{manager ? <StaffManager /> : <ManagerRequired action="manage staff" />}</div>
    </ScreenLayout>
  );
}
