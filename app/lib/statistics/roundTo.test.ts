import { describe, expect, it } from "vitest";
import { formatNumber } from "./formatNumber";
import { roundTo } from "./roundTo";

describe("roundTo", () => {
  it.each<[number, number, string]>([
    [1.25, 1, "1.3"],
    [-1.25, 1, "-1.2"],
    [0.15, 1, "0.2"],
    [-0.04, 1, "0"],
    [1.005, 2, "1"],
    [2.5, 0, "3"],
    [-2.5, 0, "-2"],
    [12.04, 1, "12"],
    [0.30000000000000004, 3, "0.3"],
  ])("%d at %d decimals prints %s", (value, decimals, printed) => {
    expect(formatNumber(roundTo(value, decimals))).toBe(printed);
  });

  it("gives negative zero for a small negative value, still printed as 0", () => {
    expect(Object.is(roundTo(-0.04, 1), -0)).toBe(true);
  });

  it("rounds at two decimals by default", () => {
    expect(roundTo(1.2345)).toBe(1.23);
  });

  it.each([Infinity, -Infinity, NaN])("passes %d through", (value) => {
    expect(roundTo(value, 1)).toBe(value);
  });
});

describe("formatNumber", () => {
  it.each<[number, string]>([
    [12.0, "12"],
    [0.3, "0.3"],
    [-0, "0"],
    [1e21, "1e+21"],
    [123456789012345680000, "123456789012345680000"],
    [1e-7, "1e-7"],
    [0.000001, "0.000001"],
    [-1.5e-9, "-1.5e-9"],
    [Infinity, "Infinity"],
    [-Infinity, "-Infinity"],
    [NaN, "NaN"],
    [0.1 + 0.2, "0.30000000000000004"],
  ])("%d prints %s", (value, printed) => {
    expect(formatNumber(value)).toBe(printed);
  });
});
