// The export under test is built by the same check as the build script's: only when it is
// missing or older than a source of the page.
export { ensureExport, exportIsStale } from "../../../scripts/export.mjs";
