/**
 * Light-appearance colours of the theme tokens a chart drawing may reference. Fixed here rather
 * than read from the style sheet, so that an export made in dark appearance still gets them.
 */
export const exportColorMap: ReadonlyArray<readonly [token: string, color: string]> = [
  ["--tn-purple", "#8E4EC6"],
  ["--tn-pink", "#E93D82"],
  ["--tn-blue", "#0090FF"],
  ["--tn-green", "#30A46C"],
  ["--tn-gold", "#978365"],
  ["--tn-orange", "#F76B15"],
  ["--tn-yellow", "#FFBA18"],
  ["--tn-red", "#E5484D"],
  ["--tn-gray-100", "#f6f6f8"],
  ["--tn-gray-200", "#f1f1f3"],
  ["--tn-gray-300", "#dfdfe1"],
  ["--tn-gray-400", "#eaeaeb"],
  ["--tn-gray-500", "#c7c7cc"],
  ["--tn-gray-600", "#a5a5ab"],
  ["--tn-gray-700", "#96969c"],
  ["--tn-gray-800", "#797981"],
  ["--tn-gray-900", "#818189"],
  ["--tn-gray-950", "#54545a"],
  ["--tn-gray-1000", "#1d1d1f"],
];

/** Replaces every `var(token)` written exactly so; the closing parenthesis keeps gray-100 off gray-1000. */
export function applyExportColors(svg: string): string {
  let text = svg;
  for (const [token, color] of exportColorMap) {
    text = text.split(`var(${token})`).join(color);
  }
  return text;
}
