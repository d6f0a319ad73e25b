import { describe, expect, it } from "vitest";
import { dataDomain, panelCount, panelSize } from "./chartFrame";

describe("panelCount", () => {
  it.each([
    [710, 2],
    [711, 3],
    [800, 3],
    [801, 2],
    [1000, 2],
    [1001, 3],
  ])("three panels at a window %i px wide give %i", (width, count) => {
    expect(panelCount(3, false, width)).toBe(count);
    expect(panelCount(3, true, width)).toBe(3);
  });

  it("keeps fewer panels whatever the width", () => {
    expect(panelCount(2, false, 900)).toBe(2);
    expect(panelCount(1, false, 600)).toBe(1);
    expect(panelCount(0, false, 1200)).toBe(0);
  });
});

describe("panelSize", () => {
  it("splits the width and leaves room for the title", () => {
    expect(panelSize({ width: 600, height: 226 }, 3)).toEqual({ width: 200, height: 200 });
    expect(panelSize({ width: 600, height: 20 }, 2)).toEqual({ width: 300, height: 0 });
  });
});

describe("dataDomain", () => {
  it.each([
    [[], [0, 1]],
    [[3, 1, 2], [1, 3]],
    [[0, 0], [0, 2e-10]],
    [[5], [5 - 1e-10, 5 + 1e-10]],
  ])("%j gives %j", (values, domain) => {
    expect(dataDomain(values)).toEqual(domain);
  });
});
