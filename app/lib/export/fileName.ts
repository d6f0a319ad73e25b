/** The export file name without extension; two exports in the same second share it. */
export function generateFileName(nowMs: number = Date.now()): string {
  return `tnv-output-${Math.floor(nowMs / 1000)}`;
}
