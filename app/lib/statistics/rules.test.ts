import { describe, expect, it } from "vitest";
import { maximum, mean, minimum, quantiles, sampleCorrelation, sampleVariance } from "./rules";

/** The quantile rule read literally, on a full sort. */
function sortedQuantile(values: number[], p: number): number {
  const x = [...values].sort((a, b) => a - b);
  const h = x.length * p;
  return Number.isInteger(h) ? (x[h - 1] + x[h]) / 2 : x[Math.ceil(h) - 1];
}

function seeded(seed: number) {
  return () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
  };
}

describe("quantiles by selection", () => {
  it("agree with the sorted rule on random lists, duplicates included, and leave the input alone", () => {
    const random = seeded(7);
    for (let round = 0; round < 200; round++) {
      const n = 1 + Math.floor(random() * 1500);
      const values = Array.from({ length: n }, () => Math.round(random() * 50) / 4 - 3);
      const before = [...values];
      const ps = [0.25, 0.5, 0.75];
      expect(quantiles(values, ps)).toEqual(ps.map((p) => sortedQuantile(values, p)));
      expect(values).toEqual(before);
    }
  });
});

describe("compensated mean", () => {
  it.each<[number[], number]>([
    [[1e16, 1, -1e16], 1 / 3],
    // The compensated sum is the double nearest 0.6; plain addition gives 0.6000000000000001.
    [[0.1, 0.2, 0.3], 0.6 / 3],
    [[1, 1e100, 1, -1e100], 0.5],
  ])("%j has the mean %d", (values, expected) => {
    expect(mean(values)).toBe(expected);
  });
});

describe("minimum and maximum", () => {
  it("keep the first value against later NaN", () => {
    expect(minimum([2, NaN, 1])).toBe(1);
    expect(maximum([2, NaN, 3])).toBe(3);
    expect(minimum([NaN, 1])).toBeNaN();
  });
});

describe("variance and correlation", () => {
  it("divide by n − 1 and divide the covariance by each sd in turn", () => {
    expect(sampleVariance([1, 2, 3, 4])).toBe(5 / 3);
    const x = [10, 12, 11, 13, 15];
    const y = [5, 6, 5.5, 6.1, 7];
    const mx = 12.2;
    const my = mean(y);
    let cov = 0;
    for (let i = 0; i < 5; i++) cov += (x[i] - mx) * (y[i] - my);
    cov /= 4;
    expect(sampleCorrelation(x, y)).toBe(cov / Math.sqrt(sampleVariance(x)) / Math.sqrt(sampleVariance(y)));
  });
});

describe("agreement with simple-statistics on random lists", () => {
  it("gives the same variance, correlation, minimum and maximum, digit for digit", async () => {
    const ss = await import("simple-statistics");
    const random = seeded(11);
    for (let round = 0; round < 100; round++) {
      const n = 2 + Math.floor(random() * 300);
      const x = Array.from({ length: n }, () => random() * 1000 - 300);
      const y = x.map((v) => v / 3 + random() * 40);
      expect(sampleVariance(x)).toBe(ss.sampleVariance(x));
      expect(sampleCorrelation(x, y)).toBe(ss.sampleCorrelation(x, y));
      expect(minimum(x)).toBe(ss.min(x));
      expect(maximum(x)).toBe(ss.max(x));
    }
  });
});
