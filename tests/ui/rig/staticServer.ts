import { createReadStream, existsSync, statSync } from "node:fs";
import { createServer, type IncomingMessage, type Server, type ServerResponse } from "node:http";
import type { AddressInfo } from "node:net";
import { extname, join, normalize } from "node:path";

const contentTypes: Record<string, string> = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".txt": "text/plain; charset=utf-8",
  ".woff2": "font/woff2",
  ".png": "image/png",
  ".jpg": "image/jpeg",
  ".svg": "image/svg+xml",
  ".ico": "image/x-icon",
};

// Files whose names carry their content's hash (the framework's and the fixture bundler's
// output) and the fonts never change under the same name: the browser keeps them for the run.
const immutable = ["/_next/static/", "/fonts/", "/__fixtures__/assets/"];

export interface StaticServer {
  origin: string;
  close(): Promise<void>;
}

export interface StaticServerOptions {
  /** Folders served under a path prefix ("/__fixtures__/" → folder). */
  mounts?: Record<string, string>;
  /** Requests under this prefix go to `handle` rather than to a file. */
  handlerPrefix?: string;
  handle?: (request: IncomingMessage, response: ServerResponse) => void;
}

function fileAt(root: string, path: string): string | undefined {
  const full = normalize(join(root, path));
  if (!full.startsWith(root)) return undefined;
  return existsSync(full) && statSync(full).isFile() ? full : undefined;
}

/**
 * Serves the export like the host serves its embedded table: the path as is, with ".html",
 * with "/index.html", and last "/index.html" itself.
 */
export async function startStaticServer(root: string, options: StaticServerOptions = {}): Promise<StaticServer> {
  const server: Server = createServer((request, response) => {
    const url = new URL(request.url ?? "/", "http://127.0.0.1");
    if (options.handle && options.handlerPrefix && url.pathname.startsWith(options.handlerPrefix)) {
      options.handle(request, response);
      return;
    }
    let path = decodeURIComponent(url.pathname);
    const cache = immutable.some((prefix) => path.startsWith(prefix)) ? "public, max-age=31536000, immutable" : "no-store";
    let base = root;
    for (const [prefix, folder] of Object.entries(options.mounts ?? {})) {
      if (path.startsWith(prefix)) {
        base = folder;
        path = path.slice(prefix.length - 1);
      }
    }
    if (path.length > 1 && path.endsWith("/")) path = path.slice(0, -1);
    const candidates = [path, `${path}.html`, `${path}/index.html`, "/index.html"];
    const file = candidates.map((candidate) => fileAt(base, candidate)).find(Boolean);
    if (!file) {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
      return;
    }
    response.writeHead(200, {
      "Content-Type": contentTypes[extname(file)] ?? "application/octet-stream",
      "Cache-Control": cache,
    });
    createReadStream(file).pipe(response);
  });
  await new Promise<void>((done) => server.listen(0, "127.0.0.1", done));
  const { port } = server.address() as AddressInfo;
  return {
    origin: `http://127.0.0.1:${port}`,
    close: () =>
      new Promise((done) => {
        server.close(() => done());
        // Connections the browser keeps alive, and calls a test left unanswered, end here.
        server.closeAllConnections();
      }),
  };
}
