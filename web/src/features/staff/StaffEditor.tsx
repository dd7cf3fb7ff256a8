import { KeyRound, UserX } from 'lucide-react';
import { useState } from 'react';
import { capitalise } from '@/lib/text';
import { editOf, limitInput, pinInput, RIGHTS, STAFF_ROLES, type StaffEdit, type StaffMember, type StaffRole } from './staffWorkflow';

interface StaffEditorProps {
  member: StaffMember;
  saving: boolean;
  onSave: (edit: StaffEdit) => void;
  onDeactivate: () => void;
  onClose: () => void;
}

/** The editor of one operator over a dimmed backdrop; pressing the backdrop closes it unsaved. */
export function StaffEditor({ member, saving, onSave, onDeactivate, onClose }: StaffEditorProps) {
  const [edit, setEdit] = useState<StaffEdit>(() => editOf(member));
  const change = (patch: Partial<StaffEdit>) => setEdit((current) => ({ ...current, ...patch }));
  return (
    <div className="manager-backdrop" onClick={onClose}>
      <div role="dialog" aria-modal="true" aria-label={member.name} className="manager-card manager-dialog staff-editor"
        onClick={(event) => event.stopPropagation()}>
        <div>
          <h2>{member.name}</h2>
          <p className="manager-lead">Role and permissions at this location</p>
        </div>
        <label className="manager-field">
          Role
          <select value={edit.role} onChange={(event) => change({ role: event.target.value as StaffRole })}>
            {STAFF_ROLES.map((role) => <option key={role} value={role}>{capitalise(role)}</option>)}
          </select>
        </label>
        <div className="staff-rights">
          {RIGHTS.map(({ key, label }) => (
            <button key={key} type="button" role="switch" aria-checked={edit[key]} className="staff-switch"
              onClick={() => change({ [key]: !edit[key] })}>
              <span>{label}</span>
              <span className={edit[key] ? 'staff-switch-state on' : 'staff-switch-state'}>{edit[key] ? 'On' : 'Off'}</span>
            </button>
          ))}
        </div>
        <label className="manager-field">
          Max discount %
          <input type="number" inputMode="decimal" min="0" max="100" value={String(edit.maxDiscountPct)}
            onChange={(event) => change({ maxDiscountPct: limitInput(event.target.value) })} />
        </label>
        <label className="manager-field">
          <span className="staff-pin-label"><KeyRound aria-hidden="true" /> Reset PIN (optional)</span>
          <input type="password" inputMode="numeric" autoComplete="off" placeholder="Leave blank to keep current" value={edit.newPin}
            onChange={(event) => change({ newPin: pinInput(event.target.value) })} />
        </label>
        <div className="staff-editor-buttons">
          <button type="button" className="manager-button danger-outline" disabled={saving} onClick={onDeactivate}>
            <UserX aria-hidden="true" /> Deactivate
          </button>
          <span className="staff-spacer" />
          <button type="button" className="manager-button" onClick={onClose}>Cancel</button>
          <button type="button" className="manager-button primary" disabled={saving} onClick={() => onSave(edit)}>
            {saving ? 'Saving…' : 'Save'}
          </button>
        </div>
      </div>
    </div>
  );
}
