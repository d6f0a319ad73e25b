/**
 * The font files the first screen draws with (Inter and JetBrains Mono for its Latin text, the
 * Noto Sans JP subsets of its Japanese texts). They are preloaded, so the first paint already
 * has them instead of drawing the window in fallback fonts and again when they arrive. The
 * real-application test of the first screen names any file it needs that is missing here.
 */
export const firstScreenFonts: readonly string[] = [
  "/fonts/inter-greek-wght-normal.woff2",
  "/fonts/inter-latin-wght-normal.woff2",
  "/fonts/jetbrains-mono-latin-500-normal.woff2",
  "/fonts/noto-sans-jp-101-600-normal.woff2",
  "/fonts/noto-sans-jp-102-600-normal.woff2",
  "/fonts/noto-sans-jp-103-600-normal.woff2",
  "/fonts/noto-sans-jp-104-600-normal.woff2",
  "/fonts/noto-sans-jp-106-600-normal.woff2",
  "/fonts/noto-sans-jp-107-600-normal.woff2",
  "/fonts/noto-sans-jp-108-600-normal.woff2",
  "/fonts/noto-sans-jp-112-600-normal.woff2",
  "/fonts/noto-sans-jp-113-600-normal.woff2",
  "/fonts/noto-sans-jp-114-600-normal.woff2",
  "/fonts/noto-sans-jp-115-600-normal.woff2",
  "/fonts/noto-sans-jp-116-600-normal.woff2",
  "/fonts/noto-sans-jp-117-600-normal.woff2",
  "/fonts/noto-sans-jp-119-600-normal.woff2",
  "/fonts/noto-sans-jp-87-600-normal.woff2",
  "/fonts/noto-sans-jp-98-600-normal.woff2",
];
