// Stand-in until the receipt client provides HardwareCallResult; then this file goes.
export interface HardwareCallResult {
  status: 'printed' | 'opened' | 'sent' | 'failed' | 'skipped';
  message?: string;
  via?: string;
  error?: string;
}
