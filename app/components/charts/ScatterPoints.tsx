import { useMemo } from "react";
import type { Point } from "./chartData";

interface Scale {
  (value: number): number;
  domain(): number[];
  range(): number[];
}

interface ScatterPointsProps {
  points: Point[];
  color: string;
  /** Given by the enclosing chart: value to pixel mapping of both axes. */
  scale?: { x: Scale; y: Scale };
}

const radius = 5;

function pathOf(points: Point[], scale: { x: Scale; y: Scale }): string {
  let d = "";
  for (const point of points) {
    const x = scale.x(point.x);
    const y = scale.y(point.y);
    d += `M${x - radius},${y}a${radius},${radius} 0 1,0 ${2 * radius},0a${radius},${radius} 0 1,0 ${-2 * radius},0`;
  }
  return d;
}

/**
 * All points of one sample as filled circles in one path: thousands of points stay one
 * element instead of one component each, so large samples draw without stalling the page.
 */
export default function ScatterPoints({ points, color, scale }: ScatterPointsProps) {
  // The chart hands out new scale functions on every drawing; equal domains and ranges map
  // alike, so the path (long for a large sample) is built again only when they move.
  const mapping = scale && `${scale.x.domain()};${scale.x.range()};${scale.y.domain()};${scale.y.range()}`;
  const d = useMemo(
    () => (scale && points.length > 0 ? pathOf(points, scale) : ""),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the scale itself is described by `mapping`
    [points, mapping],
  );
  if (!scale || points.length === 0) return null;
  return <path d={d} role="presentation" style={{ fill: color, stroke: "none", opacity: 1 }} />;
}
