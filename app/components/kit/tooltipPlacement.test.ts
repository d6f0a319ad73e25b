import { describe, expect, it } from "vitest";
import { placeTooltip, type TooltipPosition } from "./tooltipPlacement";

const viewport = { width: 400, height: 300 };
const label = { width: 100, height: 20 };

describe("placeTooltip", () => {
  it.each<[string, TooltipPosition, { top: number; left: number; width: number; height: number }, { top: number; left: number }]>([
    ["above, centred", "top", { top: 100, left: 150, width: 40, height: 30 }, { top: 72, left: 120 }],
    ["below, centred", "bottom", { top: 100, left: 150, width: 40, height: 30 }, { top: 138, left: 120 }],
    ["left, centred", "left", { top: 100, left: 150, width: 40, height: 30 }, { top: 105, left: 42 }],
    ["right, centred", "right", { top: 100, left: 150, width: 40, height: 30 }, { top: 105, left: 198 }],
    ["above, pushed off the left edge", "top", { top: 100, left: 0, width: 20, height: 20 }, { top: 72, left: 8 }],
    ["below, pushed off the right edge", "bottom", { top: 100, left: 380, width: 20, height: 20 }, { top: 128, left: 292 }],
    ["left, pushed down from the top", "left", { top: 0, left: 200, width: 20, height: 10 }, { top: 8, left: 92 }],
    ["right, pushed up from the bottom", "right", { top: 290, left: 100, width: 20, height: 10 }, { top: 272, left: 128 }],
    // Along its own axis a label is never clamped: above a trigger at the top it leaves the viewport.
    ["above, at the top edge, stays above", "top", { top: 0, left: 150, width: 40, height: 30 }, { top: -28, left: 120 }],
  ])("%s", (_name, position, trigger, expected) => {
    expect(placeTooltip(position, trigger, label, viewport, 8)).toEqual(expected);
  });

  it("ends a label wider than the viewport less both margins at the right margin", () => {
    const wide = { width: 390, height: 20 };
    expect(placeTooltip("top", { top: 100, left: 0, width: 20, height: 20 }, wide, viewport, 8).left).toBe(2);
  });
});
