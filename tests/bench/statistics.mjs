// Benchmark of the statistics rebuild: 8 samples of 10,000 rows, against the bare cost of
// sorting the same values (three measures per sample). Run on demand:
//   node tests/bench/statistics.mjs
import { runnerImport } from "vite";

const { module: stats } = await runnerImport("/app/lib/statistics/index.ts", { root: process.cwd() });

const SAMPLES = 8;
const ROWS = Number(process.env.TV_BENCH_ROWS ?? 10_000);
const REPEAT = 30;

function seeded(seed) {
  return () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
  };
}

const random = seeded(42);
const makeSamples = () =>
  Array.from({ length: SAMPLES }, (_, s) => ({
    label: `標本 ${s + 1}`,
    data: Array.from({ length: ROWS }, () => [(10 + random() * 5).toFixed(2), (5 + random() * 2).toFixed(3)]),
  }));

// Fresh row lists for every run, so the per-list cache never answers.
const inputs = Array.from({ length: REPEAT + 3 }, makeSamples);

function median(times) {
  const sorted = [...times].sort((a, b) => a - b);
  return sorted[sorted.length >> 1];
}

function time(run) {
  const times = [];
  for (let i = 0; i < REPEAT + 3; i++) {
    const t0 = performance.now();
    run(i);
    const t1 = performance.now();
    if (i >= 3) times.push(t1 - t0);
  }
  return median(times);
}

// Bare cost: sort copies of the length, width and Q values of every sample.
const values = inputs.map((samples) =>
  samples.map((s) => {
    const l = s.data.map((r) => Number(r[0]));
    const w = s.data.map((r) => Number(r[1]));
    return [l, w, l.map((x, i) => x / w[i])];
  }),
);
const sortTime = time((i) => {
  for (const sample of values[i]) for (const list of sample) list.slice().sort((a, b) => a - b);
});

const typedSortTime = time((i) => {
  for (const sample of values[i]) for (const list of sample) Float64Array.from(list).sort();
});

const coldTime = time((i) => stats.computeStatistics(inputs[i], 1));

// Typing: one sample gets a new rows list, the other seven keep theirs.
const typingInputs = inputs.map((samples, i) =>
  samples.map((s, k) => (k === i % SAMPLES ? { ...s, data: [...s.data, ["12", "6"]] } : s)),
);
for (const samples of inputs) stats.computeStatistics(samples, 1);
const typingTime = time((i) => stats.computeStatistics(typingInputs[i], 1));

const decimalsTime = time((i) => stats.computeStatistics(inputs[i], 2 + (i % 2)));

const fmt = (ms) => `${ms.toFixed(2)} ms`;
console.log(`${SAMPLES} samples × ${ROWS} rows, median of ${REPEAT} runs`);
console.log(`sorting the values (bare cost):      ${fmt(sortTime)}`);
console.log(`sorting as typed arrays:              ${fmt(typedSortTime)}`);
console.log(`full rebuild (every sample new):     ${fmt(coldTime)}  ratio ${(coldTime / sortTime).toFixed(2)} (${(coldTime / typedSortTime).toFixed(2)} against typed sort)`);
console.log(`rebuild after typing in one sample:  ${fmt(typingTime)}  ratio ${(typingTime / sortTime).toFixed(2)}`);
console.log(`rebuild after a change of decimals:  ${fmt(decimalsTime)}  ratio ${(decimalsTime / sortTime).toFixed(2)}`);
process.exit(0);
