"use client";

import clsx from "clsx";
import { useAtomValue } from "jotai";
import { memo, useMemo } from "react";
import { VictoryAxis, VictoryChart, VictoryTheme } from "victory";
import { sampleColors, samplesAtom } from "@/lib/state";
import type { StatisticsData } from "@/lib/statistics/types";
import ChartLegend from "./ChartLegend";
import { pointsExtent, scatterLayout } from "./chartData";
import { axisStyle, dataDomain, framePadding, scatterDomainPadding, type ChartProps } from "./chartFrame";
import ScatterPoints from "./ScatterPoints";
import styles from "./chart.module.css";
import { useContainerSize } from "./useContainerSize";

interface ScatterChartProps extends ChartProps {
  statisticsDatas: StatisticsData[];
}

/** Length against width of every valid row; one line of values when the data hold one measure. */
function ScatterChart({ statisticsDatas, mode, inDetail = false }: ScatterChartProps) {
  const samples = useAtomValue(samplesAtom);
  const { containerRef, containerSize } = useContainerSize({ mode });
  const { isTwoDimensional, series } = useMemo(
    () => scatterLayout(samples, statisticsDatas),
    [samples, statisticsDatas],
  );
  // The points are drawn by a plain child, so the chart gets their domains from here: from each
  // series' smallest and largest values, which give the same ends as all the points.
  const domain = useMemo(() => {
    const ends: { x: number[]; y: number[] } = { x: [], y: [] };
    for (const points of series) {
      if (!points || points.length === 0) continue;
      const extent = pointsExtent(points);
      ends.x.push(...extent.x);
      ends.y.push(...extent.y);
    }
    return {
      x: dataDomain(ends.x),
      y: isTwoDimensional ? dataDomain(ends.y) : ([-10, 10] as [number, number]),
    };
  }, [series, isTwoDimensional]);
  const padding = (isTwoDimensional ? framePadding.scatter2d : framePadding.scatter1d)[inDetail ? "dialog" : "card"];
  const { width, height } = containerSize;

  return (
    <>
      <div ref={containerRef} className={clsx(styles.container, inDetail && styles.inDetail)}>
        {width > 0 && height > 0 && (
          <VictoryChart
            theme={VictoryTheme.clean}
            width={width}
            height={height}
            padding={padding}
            domainPadding={scatterDomainPadding}
            domain={domain}
            animate={false}
          >
            <VictoryAxis style={axisStyle} />
            {isTwoDimensional && <VictoryAxis dependentAxis style={axisStyle} />}
            {series.map((points, index) =>
              points && points.length > 0 ? (
                <ScatterPoints key={index} points={points} color={sampleColors[index]} />
              ) : null,
            )}
          </VictoryChart>
        )}
      </div>
      {inDetail && <ChartLegend />}
    </>
  );
}

export default memo(ScatterChart);
