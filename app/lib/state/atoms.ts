import { atom } from "jotai";
import { defaultChartTitles, defaultOutputItems, sampleLabel } from "./constants";
import type { ChartTitles, OutputItems, Sample, Unit } from "./types";

export const samplesAtom = atom<Sample[]>([{ label: sampleLabel(1), data: [] }]);

export const currentSampleIndexAtom = atom<number>(0);

export const outputItemsAtom = atom<OutputItems>({ ...defaultOutputItems });

export const unitAtom = atom<Unit>("μm");

export const decimalPlacesAtom = atom<number>(1);

export const chartTitlesAtom = atom<ChartTitles>({ ...defaultChartTitles });
