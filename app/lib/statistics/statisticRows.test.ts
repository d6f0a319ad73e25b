import { describe, expectTypeOf, it } from "vitest";
import type { RoundedStatisticKey } from "./statisticRows";
import type { StatisticsData } from "./types";

describe("the statistic rows", () => {
  it("are the record's only per-measure fields, so the table and the copy show each of them", () => {
    // Checked by the compiler: a statistic added to the record by hand, beside the row table,
    // would compile and be missing from the screen and the copy.
    type OtherFields = "n" | "isOnlyLengths" | "isOnlyWidths" | "correlation" | "boxPlotRaw" | "meanSdRaw";
    expectTypeOf<Exclude<keyof StatisticsData, OtherFields>>().toEqualTypeOf<RoundedStatisticKey>();
  });
});
