#!/usr/bin/env python3
"""A language server for the client's tests: frames as the protocol says, and a few test methods.

Every message it reads is appended to the log file named by its first argument (or else by the
environment variable FAKE_LSP_LOG), one JSON object a line, after a line {"start": pid} for each start.
  test/echo     answered with its params
  test/hold     answered only when the notification test/release comes (in the order held)
  test/never    never answered
  test/crash    the server ends at once with exit code 3
  test/fail     answered with an error
A second argument "refuse" answers initialize with an error.
"""
import json
import os
import sys

log_path = sys.argv[1] if len(sys.argv) > 1 else os.environ["FAKE_LSP_LOG"]
refuse = len(sys.argv) > 2 and sys.argv[2] == "refuse"
stdin = sys.stdin.buffer
stdout = sys.stdout.buffer


def log(obj):
    with open(log_path, "a") as f:
        f.write(json.dumps(obj) + "\n")


def send(obj):
    body = json.dumps(obj).encode()
    stdout.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
    stdout.flush()


def read():
    length = None
    while True:
        line = stdin.readline()
        if not line:
            return None
        line = line.strip()
        if not line:
            break
        name, _, value = line.partition(b":")
        if name.lower() == b"content-length":
            length = int(value)
    return json.loads(stdin.read(length))


log({"start": os.getpid()})
held = []
while True:
    message = read()
    if message is None:
        break
    log(message)
    method = message.get("method")
    mid = message.get("id")
    if method == "initialize":
        if refuse:
            send({"jsonrpc": "2.0", "id": mid, "error": {"code": -32603, "message": "refused"}})
        else:
            send({"jsonrpc": "2.0", "id": mid, "result": {"capabilities": {"hoverProvider": True}}})
    elif method == "test/echo":
        send({"jsonrpc": "2.0", "id": mid, "result": message.get("params")})
    elif method == "test/hold":
        held.append(mid)
    elif method == "test/release":
        for h in held:
            send({"jsonrpc": "2.0", "id": h, "result": {"held": True}})
        held = []
    elif method == "test/crash":
        os._exit(3)
    elif method == "test/fail":
        send({"jsonrpc": "2.0", "id": mid, "error": {"code": -32803, "message": "failed"}})
    elif method == "exit":
        break
