"use client";

import { useAtomValue } from "jotai";
import { memo } from "react";
import { VictoryArea, VictoryAxis, VictoryChart, VictoryTheme } from "victory";
import { sampleColors, samplesAtom } from "@/lib/state";
import { measureKeys } from "@/lib/statistics";
import { ChartPanelFrame, MeasurePanel } from "./ChartPanelFrame";
import {
  axisStyle,
  currentWindowWidth,
  dataDomain,
  framePadding,
  panelCount,
  panelDomainPadding,
  panelSize,
  type ChartProps,
} from "./chartFrame";
import { useContainerSize } from "./useContainerSize";
import { useHistogramData } from "./useHistogramData";

/** How every sample spreads over one common set of bins, one panel per measure with values. */
function HistogramChart({ mode, inDetail = false }: ChartProps) {
  const samples = useAtomValue(samplesAtom);
  const histogramData = useHistogramData(samples);
  const { containerRef, containerSize } = useContainerSize({ mode });
  const shown = measureKeys.filter((measure) => histogramData[measure].some((points) => points.length > 0));
  const count = panelCount(shown.length, inDetail, currentWindowWidth());
  const { width, height } = panelSize(containerSize, count);
  const padding = framePadding.histogram[inDetail ? "dialog" : "card"];

  return (
    <ChartPanelFrame containerRef={containerRef} inDetail={inDetail}>
      {shown.map((measure, position) => {
        const lists = histogramData[measure];
        // Single-bin lists draw no area but still span the axes.
        const domain = {
          x: dataDomain(lists.flatMap((points) => points.map((point) => point.x))),
          y: dataDomain([0, ...lists.flatMap((points) => points.map((point) => point.y))]),
        };
        return (
          <MeasurePanel key={measure} measure={measure} hidden={position >= count}>
            {width > 0 && height > 0 && (
              <VictoryChart
                theme={VictoryTheme.clean}
                width={width}
                height={height}
                padding={padding}
                domainPadding={panelDomainPadding}
                domain={domain}
                animate={false}
              >
                <VictoryAxis style={axisStyle} />
                <VictoryAxis dependentAxis style={axisStyle} />
                {lists.map((points, index) =>
                  // A single bin spans no width, so it draws no area.
                  points.length > 1 ? (
                    <VictoryArea
                      key={index}
                      data={points}
                      interpolation="linear"
                      style={{
                        data: {
                          fill: sampleColors[index],
                          fillOpacity: 0.25,
                          strokeWidth: 2,
                        },
                      }}
                    />
                  ) : null,
                )}
              </VictoryChart>
            )}
          </MeasurePanel>
        );
      })}
    </ChartPanelFrame>
  );
}

export default memo(HistogramChart);
