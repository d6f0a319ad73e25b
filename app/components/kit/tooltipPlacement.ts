export type TooltipPosition = "top" | "bottom" | "left" | "right";

export interface Box {
  top: number;
  left: number;
  width: number;
  height: number;
}

/**
 * Where a label goes beside its trigger, in viewport pixels. It is kept `padding` away from
 * the viewport's edges along the axis across its side only; it never flips to the other side.
 */
export function placeTooltip(
  position: TooltipPosition,
  trigger: Box,
  label: { width: number; height: number },
  viewport: { width: number; height: number },
  padding: number,
): { top: number; left: number } {
  let top: number;
  let left: number;
  switch (position) {
    case "top":
      top = trigger.top - label.height - padding;
      left = trigger.left + (trigger.width - label.width) / 2;
      break;
    case "bottom":
      top = trigger.top + trigger.height + padding;
      left = trigger.left + (trigger.width - label.width) / 2;
      break;
    case "left":
      top = trigger.top + (trigger.height - label.height) / 2;
      left = trigger.left - label.width - padding;
      break;
    case "right":
      top = trigger.top + (trigger.height - label.height) / 2;
      left = trigger.left + trigger.width + padding;
      break;
  }
  if (position === "top" || position === "bottom") {
    if (left < padding) left = padding;
    if (left + label.width > viewport.width - padding) left = viewport.width - label.width - padding;
  } else {
    if (top < padding) top = padding;
    if (top + label.height > viewport.height - padding) top = viewport.height - label.height - padding;
  }
  return { top, left };
}
