"""What the independent h11 clients of the tests share: one checked line per
check, one request and its answer parsed by h11, a header's value."""
import sys

import h11


def check(condition, what):
    if not condition:
        print("FAILED:", what)
        sys.exit(1)
    print("ok", what)


def h11_exchange(sock, conn, request, body_parts=()):
    """Sends one request, returns (response, body) parsed by h11."""
    sock.sendall(conn.send(request))
    for part in body_parts:
        sock.sendall(conn.send(h11.Data(data=part)))
    sock.sendall(conn.send(h11.EndOfMessage()))
    response, body = None, b""
    while True:
        event = conn.next_event()
        if event is h11.NEED_DATA:
            data = sock.recv(65536)
            conn.receive_data(data)
            continue
        if isinstance(event, h11.InformationalResponse):
            continue
        if isinstance(event, h11.Response):
            response = event
        elif isinstance(event, h11.Data):
            body += event.data
        elif isinstance(event, h11.EndOfMessage):
            return response, body
        elif isinstance(event, h11.ConnectionClosed):
            return response, body


def header(response, name):
    for k, v in response.headers:
        if k == name:
            return v
    return None
