import { Loader2, ShieldCheck } from 'lucide-react';
import { useEffect, useState } from 'react';
import { toast } from 'sonner';
import { posApi } from '@/api/posApi';
import { unwrapResult } from '@/api/result';
import { ScreenLayout } from '@/components/frame/ScreenLayout';
import { capitalise } from '@/lib/text';
import { ManagerRequired } from '@/session/ManagerRequired';
import { failureText } from '@/api/errors';
import { useCapabilities } from '@/session/capabilities';
import { useTerminalContextStore } from '@/stores/terminalContext';
import { StaffEditor } from './StaffEditor';
import { normalizeStaffList, staffUpdateBody, type StaffEdit, type StaffMember } from './staffWorkflow';
import '@/session/manager.css';
import './staff.css';

const NO_STAFF = 'No staff have signed in at this location yet. Assign team members to this location in the dashboard; they set their PIN on first sign-in.';

function StaffManager() {
  const locationId = useTerminalContextStore((s) => s.locationId);
  const [staff, setStaff] = useState<StaffMember[]>([]);
  // The list loads when the screen opens and again after every successful write.
  const [version, setVersion] = useState(0);
  const [loadedVersion, setLoadedVersion] = useState(-1);
  const [selected, setSelected] = useState<StaffMember | null>(null);
  const [saving, setSaving] = useState(false);
  const loading = loadedVersion !== version;

  useEffect(() => {
    let current = true;
    unwrapResult(posApi.getPOSUsers(locationId))
      .then((reply) => {
        if (current) setStaff(normalizeStaffList(reply));
      })
      .catch(() => {
        if (current) toast.error('Failed to load staff');
      })
      .finally(() => {
        if (current) setLoadedVersion(version);
      });
    return () => {
      current = false;
    };
  }, [locationId, version]);

  const write = async (send: () => Promise<unknown>, success: string, failure: string) => {
    setSaving(true);
    try {
      await send();
      toast.success(success);
      setSelected(null);
      setVersion((v) => v + 1);
    } catch (error) {
      toast.error(failureText(error, failure));
    } finally {
      setSaving(false);
    }
  };

  const save = (member: StaffMember, edit: StaffEdit) =>
    void write(
      () => unwrapResult(posApi.updatePOSUser(staffUpdateBody(member, edit))),
      edit.newPin.trim() !== '' ? 'Saved — PIN reset' : 'Staff member updated',
      'Could not save changes',
    );
  const deactivate = (member: StaffMember) =>
    void write(() => unwrapResult(posApi.deactivatePOSUser(member.id)), `${member.name} deactivated`, 'Could not deactivate');

  if (loading && staff.length === 0) {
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
