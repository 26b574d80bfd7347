"""Independent clients of the sample HTTP server of the tests.

http.client sends ordinary requests; h11 parses every answer strictly (status
line, header syntax, framing) over kept-alive connections. Prints one line per
check and exits non-zero at the first failure.

Usage: clients_http.py PORT
"""
import http.client
import socket
import sys

import h11

from echange_h11 import check, h11_exchange, header

PORT = int(sys.argv[1])


# http.client: a GET (HTTP/1.1, no Connection header: closed after) and a 2 KB POST.
c = http.client.HTTPConnection("127.0.0.1", PORT, timeout=20)
c.request("GET", "/client?x=1")
r = c.getresponse()
check(r.status == 200 and r.read() == b"/client", "http.client GET")
check(r.getheader("Connection") == "close", "http.client GET closed")
c.close()

payload = bytes(range(256)) * 8 + b"x" * 178  # 2226 bytes
c = http.client.HTTPConnection("127.0.0.1", PORT, timeout=20)
c.request("POST", "/soap", body=payload, headers={"Content-Type": "text/xml", "SOAPAction": '""'})
r = c.getresponse()
check(r.status == 200 and r.read() == b"2226:" + payload, "http.client POST body")
c.close()

# h11 over one kept-alive connection: GET, POST by length, chunked POST, 404, 501.
sock = socket.create_connection(("127.0.0.1", PORT), timeout=20)
conn = h11.Connection(our_role=h11.CLIENT)
host = [("Host", "127.0.0.1"), ("Connection", "keep-alive")]

resp, body = h11_exchange(sock, conn, h11.Request(method="GET", target="/h11", headers=host))
check(resp.status_code == 200 and body == b"/h11", "h11 GET")
conn.start_next_cycle()

resp, body = h11_exchange(
    sock, conn, h11.Request(method="POST", target="/p", headers=host + [("Content-Length", "5")]), [b"hello"])
check(resp.status_code == 200 and body == b"5:hello", "h11 POST")
conn.start_next_cycle()

resp, body = h11_exchange(
    sock, conn, h11.Request(method="POST", target="/p", headers=host + [("Transfer-Encoding", "chunked")]),
    [b"Wiki", b"pedia"])
check(resp.status_code == 200 and body == b"9:Wikipedia", "h11 chunked POST")
conn.start_next_cycle()

resp, body = h11_exchange(
    sock, conn, h11.Request(method="POST", target="/refus", headers=host + [("Content-Length", "3")]), [b"abc"])
check(resp.status_code == 404, "h11 POST refused at header time")
conn.start_next_cycle()

resp, body = h11_exchange(sock, conn, h11.Request(method="DELETE", target="/", headers=host))
check(resp.status_code == 501 and body == b"501 Unimplemented", "h11 DELETE 501")
check(header(resp, b"content-type") == b"text/plain", "h11 501 content type")
conn.start_next_cycle()

# A refusal of the layer, then the connection closes.
resp, body = h11_exchange(
    sock, conn, h11.Request(method="GET", target="/", headers=host + [("X-Long", "v" * 9000)]))
check(resp.status_code == 431 and header(resp, b"connection") == b"close", "h11 431 then close")
sock.close()
print("done")
