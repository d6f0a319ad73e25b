/**
 * Converts a cell text to a number: surrounding white space (ECMAScript's set, which includes
 * U+FEFF, every Unicode space separator and the line terminators) is ignored; a blank text is 0;
 * decimal forms, "Infinity" and unsigned 0x/0b/0o integers convert. Anything else gives NaN.
 * This is exactly the string-to-number rule of the language, so the built-in conversion is used.
 */
export function toCellNumber(text: string): number {
  return Number(text);
}

/** True for a non-empty text that has a numeric value (a text of spaces counts as 0). */
export function isNumeric(text: string): boolean {
  return text !== "" && !Number.isNaN(Number(text));
}
