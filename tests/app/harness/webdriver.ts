// A small W3C WebDriver client for WebKitWebDriver: just the endpoints the host tests use.

export class WebDriverError extends Error {
  constructor(
    readonly error: string,
    message: string,
  ) {
    super(`${error}: ${message}`);
    this.name = "WebDriverError";
  }
}

export interface ElementRef {
  "element-6066-11e4-a52e-4a8b5b4e6c0e": string;
}

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

export class WebDriverClient {
  constructor(readonly baseUrl: string) {}

  async request<T>(method: string, path: string, body?: unknown): Promise<T> {
    const response = await fetch(this.baseUrl + path, {
      method,
      headers: body === undefined ? {} : { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const text = await response.text();
    let parsed: { value?: unknown } = {};
    try {
      parsed = text ? JSON.parse(text) : {};
    } catch {
      throw new WebDriverError("bad answer", text);
    }
    const value = parsed.value as { error?: string; message?: string } | undefined;
    if (!response.ok || (value && typeof value === "object" && "error" in value && value.error)) {
      throw new WebDriverError(value?.error ?? String(response.status), value?.message ?? text);
    }
    return parsed.value as T;
  }

  async ready(): Promise<boolean> {
    try {
      const status = await this.request<{ ready: boolean }>("GET", "/status");
      return status.ready;
    } catch {
      return false;
    }
  }
}

/** One session: the host the driver started, seen through its main web view. */
export class WebDriverSession {
  constructor(
    readonly client: WebDriverClient,
    readonly id: string,
  ) {}

  private path(rest: string): string {
    return `/session/${this.id}${rest}`;
  }

  title(): Promise<string> {
    return this.client.request("GET", this.path("/title"));
  }

  url(): Promise<string> {
    return this.client.request("GET", this.path("/url"));
  }

  navigate(url: string): Promise<null> {
    return this.client.request("POST", this.path("/url"), { url });
  }

  windowRect(): Promise<Rect> {
    return this.client.request("GET", this.path("/window/rect"));
  }

  setWindowRect(rect: Partial<Rect>): Promise<Rect> {
    return this.client.request("POST", this.path("/window/rect"), rect);
  }

  /** Runs a function body in the page; `arguments` holds args. */
  execute<T>(script: string, args: unknown[] = []): Promise<T> {
    return this.client.request("POST", this.path("/execute/sync"), { script, args });
  }

  /** Runs a function body whose last argument is the callback that ends it. */
  executeAsync<T>(script: string, args: unknown[] = []): Promise<T> {
    return this.client.request("POST", this.path("/execute/async"), { script, args });
  }

  find(selector: string): Promise<ElementRef> {
    return this.client.request("POST", this.path("/element"), { using: "css selector", value: selector });
  }

  findAll(selector: string): Promise<ElementRef[]> {
    return this.client.request("POST", this.path("/elements"), { using: "css selector", value: selector });
  }

  text(element: ElementRef): Promise<string> {
    return this.client.request("GET", this.path(`/element/${elementId(element)}/text`));
  }

  click(element: ElementRef): Promise<null> {
    return this.client.request("POST", this.path(`/element/${elementId(element)}/click`), {});
  }

  screenshot(): Promise<string> {
    return this.client.request("GET", this.path("/screenshot"));
  }

  /** Closes the current window; the host ends when its last window closes. */
  closeWindow(): Promise<unknown> {
    return this.client.request("DELETE", this.path("/window"));
  }

  async delete(): Promise<void> {
    await this.client.request("DELETE", this.path(""));
  }
}

export function elementId(element: ElementRef): string {
  // WebKitWebDriver hands elements out under a key of its own ("…-4f735466cecf"), not the W3C one.
  const key = Object.keys(element).find((k) => k.startsWith("element-6066-11e4-a52e-"));
  return key ? (element as unknown as Record<string, string>)[key] : element["element-6066-11e4-a52e-4a8b5b4e6c0e"];
}
