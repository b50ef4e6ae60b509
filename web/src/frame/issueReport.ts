import { addresses } from '@/addresses';

const TITLE = '[Bug Report] Issue with QEV-ORVIK Installation';

/** The address of a new issue with the report's form filled in. The form is English, as the tracker is. */
export function issueReportAddress(systemInfo: string, appVersion: string): string {
  const body = `## System Information
- **OS info**: ${systemInfo}
- **App Version**: ${appVersion}

## Description
Please describe the issue you encountered:

## Steps to Reproduce
1.
2.
3.

## Expected Behavior

## Actual Behavior

## Logs
Please attach logs from the app logs folder.

## Additional Information`;
  return `${addresses.newIssue}?title=${encodeURIComponent(TITLE)}&body=${encodeURIComponent(body)}`;
}
