"""Independent clients of the program's HTTP server in the host's tests.

h11 parses every kind of answer strictly (status line, header syntax,
framing: HEAD, 304, 500, 501, compressed, empty) over kept-alive and closed
connections; http.client sends ordinary requests. Prints one line per check
and exits non-zero at the first failure.

Usage: clients_hote_http.py PORT
"""
import http.client
import os
import socket
import sys
import zlib

import h11

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "platform", "tests", "tools"))
from echange_h11 import check, h11_exchange, header  # noqa: E402

PORT = int(sys.argv[1])


def exchange(sock, conn, request, body=b""):
    return h11_exchange(sock, conn, request, [body] if body else [])


def text(response, name):
    v = header(response, name)
    return None if v is None else v.decode("latin-1")


sock = socket.create_connection(("127.0.0.1", PORT), timeout=20)
conn = h11.Connection(our_role=h11.CLIENT)
keep = [("Host", "127.0.0.1"), ("Connection", "keep-alive")]


def kept(method, target, extra=(), body=b""):
    headers = keep + list(extra)
    if body:
        headers.append(("Content-Length", str(len(body))))
    r, data = exchange(sock, conn, h11.Request(method=method, target=target, headers=headers), body)
    conn.start_next_cycle()
    return r, data


r, data = kept("GET", "/manuel")
check(r.status_code == 200 and data == b"Manuel", "GET 200")
check(text(r, b"content-type") == "text/html; charset=ISO-8859-1", "GET content type")
check(text(r, b"connection") == "Keep-Alive", "GET kept alive")
r, data = kept("HEAD", "/manuel")
check(r.status_code == 200 and data == b"" and text(r, b"content-type") is None, "HEAD without body")
r, data = kept("GET", "/echec")
check(r.status_code == 500 and b"&lt;b&gt;x&lt;/b&gt;" in data and text(r, b"content-type") == "text/html",
      "500 page")
r, data = kept("GET", "/vide", [("Accept-Encoding", "deflate")])
check(r.status_code == 200 and data == b"" and text(r, b"content-encoding") is None, "empty body")
r, data = kept("GET", "/manuel", [("Accept-Encoding", "gzip;q=1.0, deflate;q=0.5")])
check(text(r, b"content-encoding") == "deflate" and zlib.decompress(data, -15) == b"Manuel", "deflate")
r, data = kept("POST", "/soap", [("Content-Type", "text/xml")], b"<a/>")
check(r.status_code == 200 and data == b"/soap:4:<a/>", "POST echo")
r, data = kept("GET", "/fichier?f=page.html")
modified = text(r, b"last-modified")
check(r.status_code == 200 and data == b"<p>page</p>" and modified, "file with Last-Modified")
r, data = kept("GET", "/fichier?f=page.html", [("If-Modified-Since", modified)])
check(r.status_code == 304 and data == b"", "304")
r, data = kept("DELETE", "/manuel")
check(r.status_code == 501 and data == b"501 Unimplemented", "DELETE 501")
sock.close()

# Without a Connection header the answer says Close and the server closes.
sock = socket.create_connection(("127.0.0.1", PORT), timeout=20)
conn = h11.Connection(our_role=h11.CLIENT)
r, data = exchange(sock, conn, h11.Request(method="GET", target="/wsdl", headers=[("Host", "h")]))
check(r.status_code == 200 and data == b"WSDL" and text(r, b"connection") == "Close", "closed answer")
conn.receive_data(sock.recv(1))
check(conn.next_event() is h11.ConnectionClosed or conn.their_state is h11.CLOSED, "server closed")
sock.close()

c = http.client.HTTPConnection("127.0.0.1", PORT, timeout=20)
c.request("GET", "/manuel?x=1")
r = c.getresponse()
check(r.status == 200 and r.read() == b"Manuel" and r.getheader("Connection") == "Close", "http.client GET")
c.close()
payload = bytes(range(256)) * 8
c = http.client.HTTPConnection("127.0.0.1", PORT, timeout=20)
c.request("POST", "/Matieres", body=payload, headers={"Content-Type": "text/xml", "SOAPAction": '""'})
r = c.getresponse()
check(r.status == 200 and r.read() == b"/Matieres:2048:" + payload, "http.client POST")
c.close()
print("done")
