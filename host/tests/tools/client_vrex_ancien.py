#!/usr/bin/python3
"""Independent clients of the SOAP front's older server.

   client_vrex_ancien.py BASE UTILISATEUR MOT_DE_PASSE

zeep reads the served description and calls Admin.Version with the
credentials; http.client posts the same call without credentials, reads the
401 that keeps the connection open, and sends the call again with them on
that connection. One line per check, tab-separated:
  zeep    the answer of Version, or the error
  401     status, Connection, Keep-Alive, body length matches Content-Length
  200     status, whether the answer holds VersionResponse, same connection
Exit status 77 when zeep is not installed.
"""
import base64
import http.client
import os
import sys
import urllib.parse

ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ICI, "..", "..", "..", "tools", "essai_soap", "tests", "interop"))

VERSION = ("<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
           "<p:Version xmlns:p=\"urn:TqVrexAdmin-PortAdmin\"/></s:Body></s:Envelope>")
ACTION = "\"urn:TqVrex2009:TqVrexAdmin-PortAdmin#Version\""


def avec_zeep(base, identification):
    import client_zeep as cz  # exits with 77 without zeep
    try:
        c = cz.client(base, identification)
        return str(c.bind("TqVrexAdmin", "PortAdmin").Version())
    except Exception as e:  # noqa: BLE001 - the test prints what failed
        return "error: %r" % e


def avec_http_client(base, identification):
    u = urllib.parse.urlparse(base)
    c = http.client.HTTPConnection(u.hostname, u.port, timeout=20)
    entetes = {"Content-Type": "text/xml", "SOAPAction": ACTION}
    c.request("POST", "/soap", VERSION, entetes)
    r = c.getresponse()
    corps = r.read()
    lignes = ["401\t%d\t%s\t%s\t%s" % (r.status, r.getheader("Connection"), r.getheader("Keep-Alive"),
                                        len(corps) == int(r.getheader("Content-Length")))]
    socket_avant = c.sock
    credit = base64.b64encode(("%s:%s" % identification).encode()).decode()
    c.request("POST", "/soap", VERSION, dict(entetes, Authorization="Basic " + credit))
    # Read before the answer: http.client drops the socket once a closing answer is read.
    meme = c.sock is socket_avant and socket_avant is not None
    r = c.getresponse()
    corps = r.read()
    lignes.append("200\t%d\t%s\t%s" % (r.status, b"VersionResponse" in corps, meme))
    c.close()
    return lignes


def main():
    base, utilisateur, mot_de_passe = sys.argv[1:4]
    identification = (utilisateur, mot_de_passe)
    print("zeep\t" + avec_zeep(base, identification))
    for ligne in avec_http_client(base, identification):
        print(ligne)
    return 0


if __name__ == "__main__":
    sys.exit(main())
