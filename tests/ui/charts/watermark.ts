// The JPEG picture's watermark, checked in the page both ways: the mark's image has loaded when
// the capturing look shows (a missing file would leave an empty box), and its text is in the
// saved picture's pixels. The browser tests and the real-application tests run the same two
// functions in their pages; neither may use anything from outside its own body.

/** What the page saw of the watermark's image while the capturing look showed. */
export interface MarkSeen {
  x: number;
  y: number;
  width: number;
  height: number;
  /** The image had loaded (a picture of its natural size) when the look showed. */
  loaded: boolean;
}

/**
 * Runs in the page before "JPGで保存" is chosen: keeps on `window.__tvMarkSeen` where the
 * watermark's image lies and whether it has loaded, the first time the capturing look shows.
 * The look may come and go between two polls of the test, so the page watches for it itself.
 */
export function watchForCapturingLook(): void {
  const state = window as unknown as { __tvMarkSeen: MarkSeen | null; __tvMarkWatch?: MutationObserver };
  state.__tvMarkSeen = null;
  state.__tvMarkWatch?.disconnect();
  const watch = new MutationObserver(() => {
    if (state.__tvMarkSeen) return;
    const image = document.querySelector<HTMLImageElement>("#modal-root[class*=capturing] [class*=created] img");
    if (!image || getComputedStyle(image.parentElement!).display === "none") return;
    const box = image.getBoundingClientRect();
    state.__tvMarkSeen = {
      x: box.left,
      y: box.top,
      width: box.width,
      height: box.height,
      loaded: image.complete && image.naturalWidth > 0,
    };
  });
  watch.observe(document.body, { subtree: true, childList: true, attributes: true });
  state.__tvMarkWatch = watch;
}

/**
 * Runs in the page: how many pixels of the JPEG inside the mark's box (CSS pixels, scaled by
 * `ratio`) stand out from the box's own background, which is what most of the box holds. The
 * mark's grey text does, in either colour scheme; a box without the mark holds only the
 * overlay's gradient and the dialog's edge, a few units apart.
 */
export async function markInk({ base64, box, ratio }: { base64: string; box: MarkSeen; ratio: number }): Promise<number> {
  const image = new Image();
  image.src = `data:image/jpeg;base64,${base64}`;
  await image.decode();
  const canvas = document.createElement("canvas");
  canvas.width = image.naturalWidth;
  canvas.height = image.naturalHeight;
  const context = canvas.getContext("2d")!;
  context.drawImage(image, 0, 0);
  const x = Math.round(box.x * ratio);
  const y = Math.round(box.y * ratio);
  const { data } = context.getImageData(x, y, Math.round(box.width * ratio), Math.round(box.height * ratio));
  const levels: number[] = [];
  for (let i = 0; i < data.length; i += 4) levels.push((data[i] + data[i + 1] + data[i + 2]) / 3);
  const background = [...levels].sort((a, b) => a - b)[Math.floor(levels.length / 2)];
  return levels.filter((level) => Math.abs(level - background) > 40).length;
}
