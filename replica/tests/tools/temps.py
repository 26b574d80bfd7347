#!/usr/bin/env python3
"""Decoder of the time set "TPS" and the teacher-status set "STPR" as the
binary formatter stores them (little-endian; a string is an int32 length
and its code page 1252 bytes):

  TPS:  string name, double PremiereDate, int64 DomaineVerrouillage (bit n
        for week n), bool ClotureAutomatique, uint32 working days (bit d for
        day d, Monday = 1), double DateMajSMS
  STPR: string name, bool ApportEnAnnuel, then eight int32: ApportParDefaut,
        NbMoisParDefaut, T3Min, CycleT1, SeuilHSS, MaxHSS, SeuilHSA, MaxHSA

Reads the hexadecimal bytes on stdin and prints the values joined by "|":
dates as days and milliseconds (rounded), the domain as its week numbers
joined by ",", the working days as their numbers joined by ",".
"""
import struct
import sys

MS = 86400000


def main():
    data = bytes.fromhex(sys.stdin.read().strip())
    (n,) = struct.unpack_from("<i", data, 0)
    nom = data[4:4 + n].decode("cp1252")
    pos = 4 + n
    if nom.upper() == "TPS":
        premiere, domaine, cloture, jours, sms = struct.unpack_from("<dq?Id", data, pos)
        pos += struct.calcsize("<dq?Id")
        semaines = ",".join(str(s) for s in range(64) if domaine >> s & 1)
        travail = ",".join(str(d) for d in range(32) if jours >> d & 1)
        valeurs = [nom, str(round(premiere * MS)), semaines, str(int(cloture)), str(jours), travail,
                   str(round(sms * MS))]
    else:
        valeurs = struct.unpack_from("<?8i", data, pos)
        pos += struct.calcsize("<?8i")
        valeurs = [nom] + [str(int(v)) for v in valeurs]
    assert pos == len(data), (pos, len(data))
    print("|".join(valeurs))


if __name__ == "__main__":
    main()
