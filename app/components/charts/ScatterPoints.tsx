import type { Point } from "./chartData";

interface ScatterPointsProps {
  points: Point[];
  color: string;
  /** Given by the enclosing chart: value to pixel mapping of both axes. */
  scale?: { x: (value: number) => number; y: (value: number) => number };
}

const radius = 5;

/**
 * All points of one sample as filled circles in one path: thousands of points stay one
 * element instead of one component each, so large samples draw without stalling the page.
 */
export default function ScatterPoints({ points, color, scale }: ScatterPointsProps) {
  if (!scale || points.length === 0) return null;
  let d = "";
  for (const point of points) {
    const x = scale.x(point.x);
    const y = scale.y(point.y);
    d += `M${x - radius},${y}a${radius},${radius} 0 1,0 ${2 * radius},0a${radius},${radius} 0 1,0 ${-2 * radius},0`;
  }
  return <path d={d} role="presentation" style={{ fill: color, stroke: "none", opacity: 1 }} />;
}
