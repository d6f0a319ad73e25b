import { describe, expect, it } from "vitest";
import type { Sample, SampleRow } from "@/lib/state";
import type { StatisticsData } from "@/lib/statistics";
import { pointsExtent, scatterLayout } from "./chartData";
import { dataDomain } from "./chartFrame";

const sample = (rows: SampleRow[]): Sample => ({ label: "s", data: rows });
const both = { isOnlyLengths: false, isOnlyWidths: false } as StatisticsData;
const widthOnly = { isOnlyLengths: false, isOnlyWidths: true } as StatisticsData;

describe("chart data of unchanged samples", () => {
  it("keeps the points of a sample whose rows were not replaced, and redoes only the edited one", () => {
    const first = sample([["10", "5"], ["12", "6"]]);
    const second = sample([["20", "8"]]);
    const before = scatterLayout([first, second], [both, both]).series;
    const edited = { ...first, data: [["11", "5"], ["12", "6"]] as SampleRow[] };
    const after = scatterLayout([edited, second], [both, both]).series;
    expect(after[1]).toBe(before[1]);
    expect(after[0]).not.toBe(before[0]);
    expect(after[0]).toEqual([{ x: 11, y: 5 }, { x: 12, y: 6 }]);
    // A renamed sample keeps its rows and so its points.
    expect(scatterLayout([{ ...first, label: "new" }, second], [both, both]).series[0]).toBe(before[0]);
  });

  it("keeps the exchanged points of width-only samples as well", () => {
    const widths = sample([["", "3"], ["", "4"]]);
    const once = scatterLayout([widths], [widthOnly]).series[0];
    expect(scatterLayout([widths], [widthOnly]).series[0]).toBe(once);
    expect(once).toEqual([{ x: 3, y: 0 }, { x: 4, y: 0 }]);
  });

  it("gives each series' ends, which span the same domain as all the points", () => {
    const points = [{ x: -2, y: 7 }, { x: 5, y: -1 }, { x: 0.5, y: 3 }];
    const extent = pointsExtent(points);
    expect(extent).toEqual({ x: [-2, 5], y: [-1, 7] });
    expect(dataDomain(extent.x)).toEqual(dataDomain(points.map((p) => p.x)));
    expect(pointsExtent([{ x: 4, y: 4 }])).toEqual({ x: [4, 4], y: [4, 4] });
  });
});
