"""zlib of the Python standard library. Argument: "deflate" or "inflate";
standard input and output in hexadecimal."""
import sys
import zlib

donnees = bytes.fromhex(sys.stdin.read().strip())
if sys.argv[1] == "deflate":
    print(zlib.compress(donnees).hex().upper())
else:
    print(zlib.decompress(donnees).hex().upper())
