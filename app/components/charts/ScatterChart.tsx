"use client";

import { useAtomValue } from "jotai";
import { memo, useMemo } from "react";
import { VictoryAxis, VictoryChart, VictoryTheme } from "victory";
import { sampleColors, samplesAtom } from "@/lib/state";
import type { StatisticsData } from "@/lib/statistics";
import { ChartPanelFrame } from "./ChartPanelFrame";
import { scatterLayout } from "./chartData";
import { axisStyle, framePadding, scatterDomainPadding, type ChartProps } from "./chartFrame";
import { fitScatter } from "./drawableDomain";
import ScatterPoints from "./ScatterPoints";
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
  const padding = (isTwoDimensional ? framePadding.scatter2d : framePadding.scatter1d)[inDetail ? "dialog" : "card"];
  const { width, height } = containerSize;
  // The points are drawn by a plain child, so the chart gets their domains from here, with the
  // points left out whose values this drawing's axes cannot reach.
  const drawn = useMemo(
    () => fitScatter(series, isTwoDimensional, { width, height, padding, domainPadding: scatterDomainPadding }),
    [series, isTwoDimensional, width, height, padding],
  );

  return (
    <ChartPanelFrame containerRef={containerRef} inDetail={inDetail}>
      {width > 0 && height > 0 && (
        <VictoryChart
          theme={VictoryTheme.clean}
          width={width}
          height={height}
          padding={padding}
          domainPadding={scatterDomainPadding}
          domain={drawn.domain}
          animate={false}
        >
          <VictoryAxis style={axisStyle} />
          {isTwoDimensional && <VictoryAxis dependentAxis style={axisStyle} />}
          {drawn.series.map((points, index) =>
            points && points.length > 0 ? (
              <ScatterPoints key={index} points={points} color={sampleColors[index]} />
            ) : null,
          )}
        </VictoryChart>
      )}
    </ChartPanelFrame>
  );
}

export default memo(ScatterChart);
