"""Independent references for the HTTP server's helpers, from the standard
library only.

Usage:
  reference_http.py deflate   < bytes     raw deflate (level 1, window -15,
                                          memory level 9) of stdin, in hex
  reference_http.py dates     < lines     "y m d h mi s" -> RFC 1123 date
                                          without its zone
  reference_http.py base64    < lines     hex bytes -> Base64 (one line each)
"""
import base64
import datetime
import email.utils
import sys
import zlib

mode = sys.argv[1]
if mode == "deflate":
    data = sys.stdin.buffer.read()
    z = zlib.compressobj(1, zlib.DEFLATED, -15, 9)
    print((z.compress(data) + z.flush()).hex())
elif mode == "dates":
    for line in sys.stdin:
        y, m, d, h, mi, s = (int(x) for x in line.split())
        text = email.utils.format_datetime(datetime.datetime(y, m, d, h, mi, s))
        # "Sun, 06 Nov 1994 08:49:37 -0000": the zone left out.
        print(text[:25])
elif mode == "base64":
    for line in sys.stdin:
        print(base64.b64encode(bytes.fromhex(line.strip())).decode("ascii"))
else:
    sys.exit("unknown mode " + mode)
