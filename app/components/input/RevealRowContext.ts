import { createContext } from "react";

/**
 * Asks the table to draw a row that is about to take the focus. A large table draws only the
 * rows in view, so a field outside the view exists only after this request.
 */
export const RevealRowContext = createContext<(index: number) => void>(() => {});
