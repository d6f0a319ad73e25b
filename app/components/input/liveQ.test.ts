import { describe, expect, it } from "vitest";
import { liveQ } from "./liveQ";

describe("liveQ", () => {
  it.each<[string, string, string]>([
    ["10", "3", "3.33"],
    ["1", "8", "0.13"],
    ["-1", "8", "-0.12"],
    ["1.005", "1", "1"],
    ["6", "3", "2"],
    [" 10 ", "4", "2.5"],
    ["0x10", "4", "4"],
    ["10", "0", "-"],
    ["0", "3", "-"],
    ["", "3", "-"],
    ["10", "   ", "-"],
    ["abc", "3", "-"],
    ["10", "3,1", "-"],
  ])("%j / %j shows %s", (length, width, q) => {
    expect(liveQ(length, width)).toBe(q);
  });
});
