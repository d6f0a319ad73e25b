"use client";

import { memo, useState } from "react";
import { VictoryAxis, VictoryBoxPlot, VictoryChart, VictoryTheme } from "victory";
import { sampleColors } from "@/lib/state";
import type { StatisticsData } from "@/lib/statistics";
import { measureKeys } from "@/lib/statistics";
import { ChartPanelFrame, MeasurePanel } from "./ChartPanelFrame";
import { toBoxDatum, type BoxDatum } from "./chartData";
import {
  axisStyle,
  currentWindowWidth,
  framePadding,
  panelCount,
  panelDomainPadding,
  panelSize,
  type ChartProps,
  type Padding,
} from "./chartFrame";
import { fitBoxes } from "./drawableDomain";
import styles from "./chart.module.css";
import { useContainerSize } from "./useContainerSize";

interface BoxPlotChartProps extends ChartProps {
  statisticsDatas: StatisticsData[];
}

function boxStroke(position: number): string {
  return sampleColors[position - 1] ?? "var(--tn-gray-500)";
}

function boxStyle(position: number) {
  const line = { stroke: boxStroke(position), strokeWidth: 2, vectorEffect: "non-scaling-stroke" };
  const box = { ...line, fill: "none", fillOpacity: 0, rx: 1 };
  return { min: line, max: line, median: line, q1: box, q3: box };
}

interface BoxPanelProps {
  data: BoxDatum[];
  width: number;
  height: number;
  padding: Padding;
  sampleDomain: [number, number];
}

/** One measure's drawing: a box per sample over the values that this drawing's value axis can reach. */
function BoxPanel({ data, width, height, padding, sampleDomain }: BoxPanelProps) {
  const fitted = fitBoxes(data, { width, height, padding, domainPadding: panelDomainPadding, horizontal: true });
  return (
    <VictoryChart
      theme={VictoryTheme.clean}
      horizontal
      width={width}
      height={height}
      padding={padding}
      domainPadding={panelDomainPadding}
      domain={{ x: sampleDomain, y: fitted.domain }}
      animate={false}
    >
      <VictoryAxis dependentAxis style={axisStyle} />
      {fitted.data.map((datum) => (
        // One plot per sample, so a later sample is drawn over an earlier one.
        <VictoryBoxPlot
          key={datum.x}
          horizontal
          data={[datum]}
          boxWidth={10}
          whiskerWidth={10}
          style={boxStyle(datum.x)}
        />
      ))}
    </VictoryChart>
  );
}

/** One horizontal box per sample and measure, from the unrounded summaries. */
function BoxPlotChart({ statisticsDatas, mode, inDetail = false }: BoxPlotChartProps) {
  const [showMeanSd, setShowMeanSd] = useState(false);
  const { containerRef, containerSize } = useContainerSize({ mode });
  const meanSd = inDetail && showMeanSd;

  const boxes = measureKeys.map((measure) => ({
    measure,
    data: statisticsDatas
      .map((data, index) => toBoxDatum(data, measure, index + 1, meanSd))
      .filter((datum): datum is BoxDatum => datum !== undefined),
  }));
  const shown = boxes.filter(({ data }) => data.length > 0);
  const count = panelCount(shown.length, inDetail, currentWindowWidth());
  const { width, height } = panelSize(containerSize, count);
  const padding = framePadding.boxplot[inDetail ? "dialog" : "card"];
  const sampleDomain: [number, number] = [0, statisticsDatas.length + 1];

  return (
    <ChartPanelFrame
      containerRef={containerRef}
      inDetail={inDetail}
      detailControls={
        <label className={styles.meanSdToggle}>
          <input
            type="checkbox"
            className={styles.meanSdToggleInput}
            checked={showMeanSd}
            onChange={(event) => setShowMeanSd(event.target.checked)}
          />
          <span className={styles.meanSdToggleBox} aria-hidden="true" />
          <span className={styles.meanSdToggleLabel}>平均±標準偏差で表示</span>
        </label>
      }
    >
      {shown.map(({ measure, data }, position) => (
        <MeasurePanel key={measure} measure={measure} hidden={position >= count}>
          {width > 0 && height > 0 && (
            <BoxPanel data={data} width={width} height={height} padding={padding} sampleDomain={sampleDomain} />
          )}
        </MeasurePanel>
      ))}
    </ChartPanelFrame>
  );
}

export default memo(BoxPlotChart);
