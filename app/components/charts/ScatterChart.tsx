"use client";

import clsx from "clsx";
import { useAtomValue } from "jotai";
import { useMemo } from "react";
import { VictoryAxis, VictoryChart, VictoryScatter, VictoryTheme } from "victory";
import { sampleColors, samplesAtom } from "@/lib/state";
import type { StatisticsData } from "@/lib/statistics/types";
import ChartLegend from "./ChartLegend";
import { scatterLayout } from "./chartData";
import { axisStyle, framePadding, scatterDomainPadding, type ChartProps } from "./chartFrame";
import styles from "./chart.module.css";
import { useContainerSize } from "./useContainerSize";

interface ScatterChartProps extends ChartProps {
  statisticsDatas: StatisticsData[];
}

/** Length against width of every valid row; one line of values when the data hold one measure. */
export default function ScatterChart({ statisticsDatas, mode, inDetail = false }: ScatterChartProps) {
  const samples = useAtomValue(samplesAtom);
  const { containerRef, containerSize } = useContainerSize({ mode });
  const { isTwoDimensional, series } = useMemo(
    () => scatterLayout(samples, statisticsDatas),
    [samples, statisticsDatas],
  );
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
            domain={isTwoDimensional ? undefined : { y: [-10, 10] }}
            animate={false}
          >
            <VictoryAxis style={axisStyle} />
            {isTwoDimensional && <VictoryAxis dependentAxis style={axisStyle} />}
            {series.map((points, index) =>
              points && points.length > 0 ? (
                <VictoryScatter
                  key={index}
                  data={points}
                  size={5}
                  style={{ data: { fill: sampleColors[index], stroke: "none", opacity: 1 } }}
                />
              ) : null,
            )}
          </VictoryChart>
        )}
      </div>
      {inDetail && <ChartLegend />}
    </>
  );
}
