import type { SampleRow } from "@/lib/state";

/**
 * Remembers a value computed from one sample's rows. Row lists are replaced, never changed in
 * place, so an edit recomputes the edited sample only and every other sample keeps its value.
 */
export function perRows<T>(compute: (rows: SampleRow[]) => T): (rows: SampleRow[]) => T {
  const cache = new WeakMap<SampleRow[], T>();
  return (rows) => {
    let value = cache.get(rows);
    if (value === undefined) {
      value = compute(rows);
      cache.set(rows, value);
    }
    return value;
  };
}
