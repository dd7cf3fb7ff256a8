import { keepPreviousData, queryOptions, useMutation, useQueryClient } from '@tanstack/react-query';
import { posApi } from '@/api/posApi';
import { READ_WHEN_ASKED } from '@/api/queryClient';
import { unwrapResult } from '@/api/result';
import { normalizeStaffList, staffUpdateBody, type StaffEdit, type StaffMember } from '../staffWorkflow';

const STAFF = ['pos', 'staff'] as const;

/** The location's operators, read afresh each time the screen opens; the last list stays while another location's loads. */
export const staffQuery = (locationId: number | null) =>
  queryOptions({
    queryKey: [...STAFF, locationId],
    queryFn: async () => normalizeStaffList(await unwrapResult(posApi.getPOSUsers(locationId))),
    ...READ_WHEN_ASKED,
    placeholderData: keepPreviousData,
  });

/** A write to an operator; the lists load again after it, while the write already counts as done. */
function useStaffWrite<T>(send: (input: T) => Promise<unknown>) {
  const queries = useQueryClient();
  return useMutation({
    mutationFn: send,
    onSuccess: () => void queries.invalidateQueries({ queryKey: STAFF }),
  });
}

export const useUpdateStaff = () =>
  useStaffWrite(async ({ member, edit }: { member: StaffMember; edit: StaffEdit }) => unwrapResult(posApi.updatePOSUser(staffUpdateBody(member, edit))));

export const useDeactivateStaff = () => useStaffWrite(async (member: StaffMember) => unwrapResult(posApi.deactivatePOSUser(member.id)));
