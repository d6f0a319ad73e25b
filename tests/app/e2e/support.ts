// What the end-to-end cases add to the real-application harness: the X keyboard and pointer
// (xdotool), the X clipboard (xclip), native context menus, the scripted save dialog, and
// readers that check saved image files by their bytes.
import { spawn, spawnSync, type ChildProcess } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { inflateSync } from "node:zlib";
import { HostApp, hostBinary, pageMenuEvents, until, useStarted, type PageMenuEvent, type WebDriverSession } from "../harness";
import type { ElementRef } from "../harness/webdriver";

export const scriptedHost = resolve(dirname(hostBinary()), "tolvane-ventrel-scripted-dialogs");
export const haveScriptedHost = existsSync(scriptedHost);
export const haveXclip = spawnSync("sh", ["-c", "command -v xclip"]).status === 0;

/** The id of an element the driver handed out (WebKitWebDriver names the key its own way). */
export function elementKey(element: ElementRef): string {
  const entry = Object.entries(element).find(([key]) => key.startsWith("element-6066-11e4-a52e-"));
  if (!entry) throw new Error(`not an element: ${JSON.stringify(element)}`);
  return entry[1] as string;
}

/** Script lines that find the sample strip (`strip`) and its sample chips in order (`chips`). */
export const sampleStripScript = `
  const strip = document.querySelector("[class$=_samples]");
  const chips = [...strip.children].filter((c) => c.className.split(" ").some((n) => n.endsWith("_sample")));`;

/** A sample chip as the strip shows it: its label ("(editing)" while renamed) and whether it is selected. */
export interface ChipSeen {
  label: string;
  active: boolean;
}

/** A started host seen the way a user meets it: its window, keyboard, pointer and clipboard. */
export class UserSession {
  private clipboardOwner: ChildProcess | undefined;
  private notificationsWaitedFor = 0;
  readonly dialogFolder: string;
  readonly files: string;

  private constructor(
    readonly app: HostApp,
    readonly windowId: string,
    dialogFolder: string,
    files: string,
  ) {
    this.dialogFolder = dialogFolder;
    this.files = files;
  }

  /** Starts the host whose save dialog answers from a script, and waits for the input table. */
  static async start(): Promise<UserSession> {
    const dialogFolder = mkdtempSync(join(tmpdir(), "tv-e2e-dialogs-"));
    const files = mkdtempSync(join(tmpdir(), "tv-e2e-files-"));
    const app = await HostApp.start({ binary: scriptedHost, env: { TV_TEST_DIALOG_DIR: dialogFolder } });
    const window = await until(() => app.nativeWindow("Tolvane Ventrel"), "the main window");
    const user = new UserSession(app, window.id, dialogFolder, files);
    // The page empties the selected sample once at start; the empty-state line shows after it.
    // The exported HTML already shows it, so wait for React to have hydrated the line as well.
    await until(
      () =>
        app.execute<boolean>(
          `const line = [...document.querySelectorAll("div")].find((d) => d.textContent === "数値を入力またはペースト");
           return !!line && Object.keys(line).some((k) => k.startsWith("__reactFiber"));`,
        ),
      "the input table",
    );
    await app.recordNotifications();
    return user;
  }

  get session(): WebDriverSession {
    return this.app.session;
  }

  xdotool(...args: string[]): string {
    const run = spawnSync("xdotool", args, { env: this.app.environment, encoding: "utf8" });
    if (run.status !== 0) throw new Error(`xdotool ${args.join(" ")}: ${run.stderr}`);
    return run.stdout.trim();
  }

  pageText(): Promise<string> {
    return this.app.execute<string>("return document.body.innerText;");
  }

  /** The description text of the selected sample's statistics. */
  outputText(): Promise<string> {
    return this.app.execute<string>("return document.querySelector('[data-testid=output-text]')?.textContent ?? '';");
  }

  /** The table's rows as their length and width fields hold them. */
  rowValues(): Promise<[string, string][]> {
    return this.app.execute<[string, string][]>(
      `return [...document.querySelectorAll("[data-row]")].map((row) => [
         row.querySelector("input[data-column=length]").value,
         row.querySelector("input[data-column=width]").value,
       ]);`,
    );
  }

  rowCount(): Promise<number> {
    return this.app.execute<number>("return document.querySelectorAll('[data-row]').length;");
  }

  /** The column of the table field that has the focus; null when no field has it. */
  focusedColumn(): Promise<string | null> {
    return this.app.execute<string | null>(
      "const a = document.activeElement; return a?.tagName === 'INPUT' ? a.getAttribute('data-column') : null;",
    );
  }

  chips(): Promise<ChipSeen[]> {
    return this.app.execute<ChipSeen[]>(
      `${sampleStripScript}
       return chips.map((c) => ({
         label: c.querySelector("input") ? "(editing)" : c.childNodes[0]?.textContent,
         active: /active/.test(c.className),
       }));`,
    );
  }

  /** The chip of the sample labelled `label`. */
  chip(label: string): Promise<ElementRef> {
    return this.element(
      `${sampleStripScript}
       return chips.find((c) => c.childNodes[0]?.textContent === arguments[0]) ?? null;`,
      label,
    );
  }

  /** The strip's button that adds a sample. */
  addSampleButton(): Promise<ElementRef> {
    return this.element(`${sampleStripScript}
       return strip.querySelector("button");`);
  }

  /** The strip's chip at `index` (from 0). */
  chipAt(index: number): Promise<ElementRef> {
    return this.element(
      `${sampleStripScript}
       return chips[arguments[0]] ?? null;`,
      index,
    );
  }

  /** The first element the script returns, as a WebDriver element. */
  async element(script: string, ...args: unknown[]): Promise<ElementRef> {
    return until(() => this.app.execute<ElementRef | null>(script, ...args), `element: ${script}`);
  }

  /** A button or other element whose own text (trimmed) is exactly `text`, inside `scope`. */
  byText(scope: string, text: string): Promise<ElementRef> {
    return this.element(
      `const [scope, text] = arguments;
       return [...document.querySelectorAll(scope)].find((e) => e.textContent.trim() === text) ?? null;`,
      scope,
      text,
    );
  }

  /** A WebDriver click: the driver's own pointer events, at the element's centre. */
  async click(element: ElementRef): Promise<void> {
    await this.session.click(element);
  }

  /** The element's centre in window coordinates (the web view fills the window). */
  async centre(element: ElementRef): Promise<{ x: number; y: number }> {
    return this.app.execute<{ x: number; y: number }>(
      `const r = arguments[0].getBoundingClientRect();
       return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) };`,
      element,
    );
  }

  /** A click of the X pointer, as the window system delivers it. */
  async pointerClick(element: ElementRef, button = 1): Promise<void> {
    const { x, y } = await this.centre(element);
    this.xdotool("mousemove", "--window", this.windowId, String(x), String(y));
    this.xdotool("click", String(button));
  }

  /** Moves the pointer over a neutral spot of the page and clicks, so no field keeps the focus. */
  async clickNeutral(): Promise<void> {
    const title = await this.byText("h1, h2, h3, header, div", "計測データ");
    await this.pointerClick(title);
    await until(
      () => this.app.execute<boolean>("const a = document.activeElement; return !a || a === document.body || a.tagName !== 'INPUT';"),
      "the focus to leave the fields",
    );
  }

  /** Types on the X keyboard into whatever has the focus; "\t" and "\n" are Tab and Return. */
  type(text: string): void {
    this.xdotool("type", "--delay", "15", text);
  }

  key(...keys: string[]): void {
    this.xdotool("key", "--delay", "40", ...keys);
  }

  /** Puts text on the X clipboard, owned by xclip until the next call or the end. */
  async setClipboard(text: string): Promise<void> {
    this.clipboardOwner?.kill();
    const owner = spawn("xclip", ["-quiet", "-selection", "clipboard", "-i"], {
      env: this.app.environment,
      stdio: ["pipe", "ignore", "ignore"],
    });
    owner.stdin!.end(text);
    this.clipboardOwner = owner;
    await until(() => this.readClipboard() === text, "the clipboard to hold the text");
  }

  readClipboard(): string {
    return spawnSync("xclip", ["-o", "-selection", "clipboard"], {
      env: this.app.environment,
      encoding: "utf8",
      timeout: 20_000,
    }).stdout;
  }

  /** A page-level paste: the text goes on the X clipboard and Ctrl+V is pressed over the page. */
  async pasteAtPageLevel(text: string): Promise<void> {
    await this.setClipboard(text);
    await this.clickNeutral();
    this.key("ctrl+v");
  }

  /** Right-clicks the element and picks the native menu's entry at `position` (from 1) by keyboard; answers the chosen item's text. */
  async chooseFromContextMenu(element: ElementRef, position: number): Promise<string | undefined> {
    // The page builds each native menu ahead through the host; right-click once that is done.
    await this.app.settled();
    const before = this.pageMenus().length;
    await this.pointerClick(element, 3);
    // A visible menu window may not hold the keyboard yet; the host says when it does.
    const opened = await until(() => this.pageMenus()[before], "the context menu");
    if (opened.event !== "shown") throw new Error(`the context menu was ${opened.event}`);
    this.key(...Array.from({ length: position }, () => "Down"), "Return");
    await until(() => this.pageMenus().slice(before).some((line) => line.event === "closed"), "the context menu to close");
    // The chosen item hears of it just after the menu closes.
    await this.app.settled();
    return this.pageMenus().slice(before).find((line) => line.event === "chosen")?.text;
  }

  /** What became of each native menu the page popped up, in order (the test-only host reports it). */
  pageMenus(): PageMenuEvent[] {
    return pageMenuEvents(this.dialogFolder);
  }

  visibleWindows(): string[] {
    const found = spawnSync("xdotool", ["search", "--onlyvisible", "--name", ""], { env: this.app.environment, encoding: "utf8" });
    return found.stdout.split("\n").filter(Boolean);
  }

  /** Every notification the page has shown since the session started, in order, gone ones too. */
  shownNotifications(): Promise<string[]> {
    return this.app.shownNotifications();
  }

  /** Waits for a notification with exactly this text, shown after the one the last wait found. */
  async waitForNotification(text: string): Promise<void> {
    const index = await until(async () => {
      const found = (await this.shownNotifications()).indexOf(text, this.notificationsWaitedFor);
      return found >= 0 ? found : undefined;
    }, `the notification ${text}`);
    this.notificationsWaitedFor = index + 1;
  }

  /** The answers the next save dialogs give: a path, or null for cancel. */
  answerSaveDialogs(...answers: (string | null)[]): void {
    writeFileSync(join(this.dialogFolder, "answers.json"), JSON.stringify(answers));
  }

  dialogLog(): Record<string, unknown>[] {
    const file = join(this.dialogFolder, "log.jsonl");
    if (!existsSync(file)) return [];
    return readFileSync(file, "utf8").trim().split("\n").filter(Boolean).map((line) => JSON.parse(line));
  }

  /** What the host decided on each web-view menu a right-click asked for, in order (the test-only host reports it). */
  webViewMenus(): { shown: boolean; entries: number }[] {
    const file = join(this.dialogFolder, "web-view-menus.jsonl");
    if (!existsSync(file)) return [];
    return readFileSync(file, "utf8").trim().split("\n").filter(Boolean).map((line) => JSON.parse(line));
  }

  async stop(): Promise<void> {
    this.clipboardOwner?.kill();
    await this.app.stop();
    rmSync(this.dialogFolder, { recursive: true, force: true });
    rmSync(this.files, { recursive: true, force: true });
  }
}

/** A user session for the tests of a file or describe block: started before them, stopped after them. */
export function useUserSession(): UserSession {
  return useStarted(() => UserSession.start());
}

/** Waits until a file exists and its size has stopped changing, then returns its bytes. */
export async function settledFile(path: string): Promise<Buffer> {
  let last = -1;
  return until(() => {
    if (!existsSync(path)) return undefined;
    const bytes = readFileSync(path);
    if (bytes.length > 0 && bytes.length === last) return bytes;
    last = bytes.length;
    return undefined;
  }, `the file ${path}`);
}

export interface PngInfo {
  width: number;
  height: number;
  bitDepth: number;
  colourType: number;
  /** Alpha values of the decoded pixels, when the image is 8-bit RGBA without interlace. */
  alpha?: Uint8Array;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes: Uint8Array): number {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

/** Reads a PNG chunk by chunk, checking every CRC, and decodes RGBA pixels to their alpha values. */
export function readPng(bytes: Buffer): PngInfo {
  const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (!signature.every((b, i) => bytes[i] === b)) throw new Error("not a PNG signature");
  let offset = 8;
  let header: PngInfo | undefined;
  const data: Buffer[] = [];
  let ended = false;
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString("latin1", offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    const crc = bytes.readUInt32BE(offset + 8 + length);
    if (crc32(bytes.subarray(offset + 4, offset + 8 + length)) !== crc) throw new Error(`bad CRC in ${type}`);
    if (type === "IHDR") {
      header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), bitDepth: body[8], colourType: body[9] };
      if (body[12] !== 0) header.alpha = undefined;
    } else if (type === "IDAT") data.push(body);
    else if (type === "IEND") {
      ended = true;
      break;
    }
    offset += 12 + length;
  }
  if (!header || !ended) throw new Error("PNG without IHDR or IEND");
  const raw = inflateSync(Buffer.concat(data));
  if (header.bitDepth === 8 && header.colourType === 6) {
    const stride = header.width * 4;
    if (raw.length !== header.height * (stride + 1)) throw new Error("PNG pixel data of the wrong size");
    header.alpha = unfilterAlpha(raw, header.width, header.height);
  }
  return header;
}

function unfilterAlpha(raw: Buffer, width: number, height: number): Uint8Array {
  const stride = width * 4;
  const previous = new Uint8Array(stride);
  const line = new Uint8Array(stride);
  const alpha = new Uint8Array(width * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const source = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= 4 ? line[i - 4] : 0;
      const b = previous[i];
      const c = i >= 4 ? previous[i - 4] : 0;
      let predictor = 0;
      if (filter === 1) predictor = a;
      else if (filter === 2) predictor = b;
      else if (filter === 3) predictor = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (source[i] + predictor) & 0xff;
    }
    for (let x = 0; x < width; x++) alpha[y * width + x] = line[x * 4 + 3];
    previous.set(line);
  }
  return alpha;
}

export interface JpegInfo {
  width: number;
  height: number;
  components: number;
}

/** Walks a JPEG's markers from SOI to the frame header and checks that it ends with EOI. */
export function readJpeg(bytes: Buffer): JpegInfo {
  if (bytes[0] !== 0xff || bytes[1] !== 0xd8) throw new Error("not a JPEG (no SOI)");
  if (bytes[bytes.length - 2] !== 0xff || bytes[bytes.length - 1] !== 0xd9) throw new Error("JPEG without EOI");
  let offset = 2;
  while (offset < bytes.length) {
    if (bytes[offset] !== 0xff) throw new Error(`no marker at ${offset}`);
    const marker = bytes[offset + 1];
    const length = bytes.readUInt16BE(offset + 2);
    // Start-of-frame markers, baseline to progressive and the rest of the family.
    if (marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc) {
      return {
        height: bytes.readUInt16BE(offset + 5),
        width: bytes.readUInt16BE(offset + 7),
        components: bytes[offset + 9],
      };
    }
    offset += 2 + length;
  }
  throw new Error("JPEG without a frame header");
}
