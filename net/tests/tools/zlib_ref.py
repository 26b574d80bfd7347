"""zlib of the Python standard library. Argument: "deflate" or "inflate",
standard input and output in hexadecimal; or "comparer COMPRESSE CLAIR":
inflates the file COMPRESSE and prints "IDENTIQUE <length>" when it gives
the bytes of the file CLAIR, "DIFFERENT <length>" otherwise."""
import sys
import zlib

if sys.argv[1] == "comparer":
    with open(sys.argv[2], "rb") as f:
        inflate = zlib.decompress(f.read())
    with open(sys.argv[3], "rb") as f:
        clair = f.read()
    print(("IDENTIQUE" if inflate == clair else "DIFFERENT"), len(inflate))
    sys.exit(0)
donnees = bytes.fromhex(sys.stdin.read().strip())
if sys.argv[1] == "deflate":
    print(zlib.compress(donnees).hex().upper())
else:
    print(zlib.decompress(donnees).hex().upper())
