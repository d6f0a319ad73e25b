// Drawing the three chart cards with 8 samples of 1,000 rows each, from the write of the
// samples cell to the first frame after every drawing is in place. Prints the figure; it
// checks nothing about speed.
import { it } from "vitest";
import { useUiSession } from "../ui/rig";

const ui = useUiSession();

const SAMPLES = 8;
const ROWS = 1_000;
const REPEAT = 7;

function makeSamples(seed: number) {
  let state = seed;
  const random = () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
  return Array.from({ length: SAMPLES }, (_, s) => ({
    label: `標本 ${s + 1}`,
    data: Array.from({ length: ROWS }, () => [(10 + s + random() * 5).toFixed(2), (5 + random() * 2).toFixed(3)]),
  }));
}

it("draws the three chart cards", async () => {
  const { page } = await ui.openFixture("charts/charts", { viewport: { width: 1400, height: 900 } });
  await page.waitForFunction(() => "charts" in window);
  const times: number[] = [];
  for (let run = 0; run <= REPEAT; run++) {
    const ms = await page.evaluate(
      async ({ samples, points }) => {
        const charts = (window as unknown as { charts: { setSamples(s: unknown): void } }).charts;
        // An empty state between runs, so every run draws from scratch.
        charts.setSamples([{ label: "標本 1", data: [] }]);
        await new Promise((r) => setTimeout(r, 50));
        const column = document.querySelector("[data-testid=charts-column]")!;
        const drawn = () => {
          const [scatter, boxplot, histogram] = column.querySelectorAll("[class*=chartContent]");
          return (
            [...scatter.querySelectorAll("svg[role=img] path")].reduce(
              (sum, path) => sum + (path.getAttribute("d")?.match(/M/g)?.length ?? 0),
              0,
            ) >= points &&
            boxplot.querySelectorAll("svg[role=img] rect").length >= 16 &&
            histogram.querySelectorAll("svg[role=img] path").length >= 8
          );
        };
        const start = performance.now();
        charts.setSamples(samples);
        await new Promise<void>((resolve) => {
          const check = () => (drawn() ? requestAnimationFrame(() => resolve()) : requestAnimationFrame(check));
          check();
        });
        return performance.now() - start;
      },
      { samples: makeSamples(run + 1), points: SAMPLES * ROWS },
    );
    if (run > 0) times.push(ms); // the first run warms the page up
  }
  times.sort((a, b) => a - b);
  console.log(
    `three chart cards, ${SAMPLES} samples × ${ROWS} rows: median ${times[times.length >> 1].toFixed(0)} ms ` +
      `(min ${times[0].toFixed(0)}, max ${times.at(-1)!.toFixed(0)}, ${REPEAT} runs)`,
  );
});
