"""Independent check of an enciphered packet.

Argument: the key text in hexadecimal. Standard input: the packet in
hexadecimal. The enciphered part is deciphered by the openssl command (AES-128
in counter mode, key = MD5 of the key text, IV = the counter block) and the
carried digest checked with hashlib. Prints the plaintext in hexadecimal, then
"empreinte ok" or "empreinte fausse".
"""
import hashlib
import struct
import subprocess
import sys

cle = hashlib.md5(bytes.fromhex(sys.argv[1] if len(sys.argv) > 1 else "")).hexdigest()
paquet = bytes.fromhex(sys.stdin.read().strip())
compteur, empreinte = paquet[0:16], paquet[16:32]
t, p = struct.unpack("<II", paquet[32:40])
assert t == len(paquet), "taille totale"
clair = subprocess.run(
    ["openssl", "enc", "-d", "-aes-128-ctr", "-nopad", "-K", cle, "-iv", compteur.hex()],
    input=paquet[40:], stdout=subprocess.PIPE, check=True).stdout
assert len(clair) == t - 40
print(clair[:p].hex().upper())
print("empreinte ok" if hashlib.md5(clair[:p]).digest() == empreinte else "empreinte fausse")
