#!/usr/bin/env python3
"""HTTPS peer for the updater tests, on 127.0.0.1 only.

Each GET /<name> is answered from <routes>/<name>.json, read at request time so a test can
add routes while the server runs:
  {"status": 200, "reason": "OK", "headers": {"Content-Type": "..."},
   "body": "text" | "bodyFile": "/path", "length": "header" | "chunked" | "close" | "none",
   "stall": "answer" | "body"}
A "reason" of "" sends the status line without a reason phrase ("HTTP/1.1 200"), as some
servers do.
"stall" makes the server go silent after reading the request ("answer") or after the headers and
half of the body ("body"), until the client gives up (two minutes at most); once silent it appends
{"path", "stall"} to <routes>/stalls.log, so a test knows the client is waiting.
"trickle": {"first": n, "gate": "/path", "bytes": k, "seconds": s} sends the first n bytes of
the body at once, waits until the file "gate" exists (two minutes at most), then sends the rest
k bytes at a time with s seconds between pieces. With "until": "/path" as well, the pieces go
on only until that file exists and the rest then goes at once; the last byte waits for the file
in any case, so the transfer goes on until the test says otherwise.
A missing route answers 404 Not Found. Every request is appended to <routes>/requests.log
as one JSON line with its path and headers. The chosen port is printed as "PORT <n>".
"""
import argparse
import http.server
import json
import os
import ssl
import sys
import threading
import time

STALL_LIMIT_SECONDS = 120


def wait_for_file(path):
    """Returns once the file at `path` exists (two minutes at most); at once without a path."""
    waited = 0.0
    while path and not os.path.exists(path) and waited < STALL_LIMIT_SECONDS:
        time.sleep(0.02)
        waited += 0.02


def make_handler(routes):
    log_lock = threading.Lock()

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def wait_for_client_to_leave(self, stall):
            with log_lock, open(os.path.join(routes, "stalls.log"), "a") as log:
                log.write(json.dumps({"path": self.path, "stall": stall}) + "\n")
            self.close_connection = True
            self.connection.settimeout(STALL_LIMIT_SECONDS)
            try:
                while self.connection.recv(1):
                    pass
            except (OSError, ssl.SSLError):
                pass

        def trickle(self, body, pace):
            first = pace.get("first", 0)
            self.wfile.write(body[:first])
            self.wfile.flush()
            wait_for_file(pace.get("gate"))
            step = max(1, pace.get("bytes", 1))
            until = pace.get("until")
            end = len(body) - 1 if until and len(body) > first else len(body)
            i = first
            while i < end and not (until and os.path.exists(until)):
                time.sleep(pace.get("seconds", 0))
                self.wfile.write(body[i:min(i + step, end)])
                self.wfile.flush()
                i += step
            if until:
                wait_for_file(until)
                self.wfile.write(body[min(i, end):])
                self.wfile.flush()

        def do_GET(self):
            name = self.path.lstrip("/").split("?")[0]
            with log_lock, open(os.path.join(routes, "requests.log"), "a") as log:
                log.write(json.dumps({"path": self.path, "headers": dict(self.headers.items())}) + "\n")
            route_file = os.path.join(routes, name + ".json")
            if not name or "/" in name or not os.path.exists(route_file):
                route = {"status": 404, "reason": "Not Found", "body": "no such route"}
            else:
                with open(route_file) as f:
                    route = json.load(f)
            if "bodyFile" in route:
                with open(route["bodyFile"], "rb") as f:
                    body = f.read()
            else:
                body = route.get("body", "").encode()
            length = route.get("length", "header")
            stall = route.get("stall")
            if stall == "answer":
                self.wait_for_client_to_leave(stall)
                return

            status, reason = route.get("status", 200), route.get("reason")
            if reason == "":
                # Written as it stands; the headers follow it from the handler's buffer.
                self.wfile.write(b"HTTP/1.1 %d\r\n" % status)
            else:
                self.send_response(status, reason)
            for key, value in route.get("headers", {}).items():
                self.send_header(key, value)
            if length == "none":
                pass
            elif length == "header":
                self.send_header("Content-Length", str(len(body)))
            elif length == "chunked":
                self.send_header("Transfer-Encoding", "chunked")
            else:
                self.send_header("Connection", "close")
                self.close_connection = True
            self.end_headers()
            if length == "chunked":
                step = 4096
                for i in range(0, len(body), step):
                    piece = body[i:i + step]
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
                self.wfile.write(b"0\r\n\r\n")
            elif "trickle" in route:
                self.trickle(body, route["trickle"])
            elif stall == "body":
                self.wfile.write(body[:len(body) // 2])
                self.wfile.flush()
                self.wait_for_client_to_leave(stall)
            elif length != "none":
                self.wfile.write(body)

    return Handler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--routes", required=True)
    args = parser.parse_args()

    class Server(http.server.ThreadingHTTPServer):
        daemon_threads = True

        def handle_error(self, request, client_address):
            # A client that stops reading (a size limit, a refused status) is expected.
            if not isinstance(sys.exc_info()[1], (ConnectionError, ssl.SSLError)):
                super().handle_error(request, client_address)

    server = Server(("127.0.0.1", 0), make_handler(args.routes))
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT", server.server_address[1], flush=True)
    # The test closes our stdin when it is done; leave then, so no server outlives its test.
    threading.Thread(target=lambda: (sys.stdin.read(), os._exit(0)), daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
