// A release server for the test-only update host: the updater tests' HTTPS server on 127.0.0.1
// with a certificate made by openssl for the run, a minisign key pair made by the minisign tool,
// and routes a test writes (see tests/cpp/updater/https_test_server.py for their form).
import { execFileSync, spawn, type ChildProcess } from "node:child_process";
import { existsSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { repositoryRoot } from "./paths";

const serverScript = join(repositoryRoot, "tests/cpp/updater/https_test_server.py");

function jsonLines(file: string): Array<Record<string, unknown>> {
  if (!existsSync(file)) return [];
  const text = readFileSync(file, "utf8");
  // A line counts once its break is there; the server may be writing the last one.
  return text
    .slice(0, text.lastIndexOf("\n") + 1)
    .split("\n")
    .filter(Boolean)
    .map((line) => JSON.parse(line));
}

export class UpdateServer {
  private constructor(
    readonly folder: string,
    readonly port: number,
    private readonly server: ChildProcess,
  ) {}

  /** Starts the server with its files (certificate, key pair, routes) in `folder`. */
  static async start(folder: string): Promise<UpdateServer> {
    execFileSync("mkdir", ["-p", join(folder, "routes")]);
    execFileSync("openssl", [
      "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1",
      "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
      "-keyout", join(folder, "key.pem"), "-out", join(folder, "cert.pem"),
    ], { stdio: "ignore" });
    execFileSync("minisign", ["-G", "-W", "-f", "-p", join(folder, "k.pub"), "-s", join(folder, "k.sec")], { stdio: "ignore" });
    const server = spawn("python3", [serverScript, "--cert", join(folder, "cert.pem"), "--key", join(folder, "key.pem"),
      "--routes", join(folder, "routes")], { stdio: ["pipe", "pipe", "inherit"] });
    const port = await new Promise<number>((done, fail) => {
      server.once("error", fail);
      createInterface({ input: server.stdout! }).once("line", (line) => done(Number(line.split(" ")[1])));
    });
    return new UpdateServer(folder, port, server);
  }

  get routes(): string {
    return join(this.folder, "routes");
  }

  url(name: string): string {
    return `https://127.0.0.1:${this.port}/${name}`;
  }

  /** Serves `route` at /<name>. */
  serve(name: string, route: Record<string, unknown>): void {
    writeFileSync(join(this.routes, `${name}.json.tmp`), JSON.stringify(route));
    execFileSync("mv", [join(this.routes, `${name}.json.tmp`), join(this.routes, `${name}.json`)]);
  }

  /** The Base64 text of the minisign signature file of `file`, signed with the server's key. */
  signature(file: string): string {
    execFileSync("minisign", ["-S", "-s", join(this.folder, "k.sec"), "-m", file, "-x", `${file}.minisig`, "-t", "update"], {
      stdio: "ignore",
    });
    return readFileSync(`${file}.minisig`).toString("base64");
  }

  /** The environment that points the test-only update host at this server and its key. */
  hostEnvironment(): Record<string, string> {
    return {
      TV_UPDATER_TEST_CA_FILE: join(this.folder, "cert.pem"),
      TV_UPDATER_TEST_ENDPOINT: this.url("latest.json"),
      TV_UPDATER_TEST_PUBKEY: readFileSync(join(this.folder, "k.pub")).toString("base64"),
    };
  }

  /** The requests received so far, oldest first: {path, headers}. */
  requests(): Array<Record<string, unknown>> {
    return jsonLines(join(this.routes, "requests.log"));
  }

  /** The requests the server has gone silent on, oldest first: {path, stall}. */
  stalls(): Array<Record<string, unknown>> {
    return jsonLines(join(this.routes, "stalls.log"));
  }

  stop(): void {
    this.server.stdin?.end();
  }
}
