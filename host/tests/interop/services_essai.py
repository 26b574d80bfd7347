#!/usr/bin/python3
"""The service commands of tq_service_web, with a temporary unit folder and
a scripted systemctl.

   services_essai.py --service-web P --substitut P --generateur P

--enregistrer-service connects, logs in and writes a unit whose ExecStart
splits back to the same planning and data server with -svc, its login a
0600 credential that neither the unit nor systemctl's arguments show; a
second registration is refused; systemd-analyze verify accepts the unit
when it is installed. --supprimer-service and --supprimer-services-produit
remove it with its credential. Without a data server to reach, a command
ends undone at once.
"""
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clients_essai as ce  # noqa: E402
import hote_essai as he  # noqa: E402


def argument_unite(texte, i):
    """One double-quoted ExecStart argument from texte[i]; (value, next i)."""
    assert texte[i] == '"'
    r, i = bytearray(), i + 1
    echappes = {"\\": b"\\", '"': b'"', "n": b"\n", "t": b"\t"}
    while texte[i] != '"':
        c = texte[i]
        if c == "\\" and texte[i + 1] == "x":
            r.append(int(texte[i + 2:i + 4], 16))
            i += 4
        elif c == "\\":
            r += echappes[texte[i + 1]]
            i += 2
        elif c in "%$" and texte[i + 1] == c:
            r += c.encode()
            i += 2
        else:
            r += c.encode()
            i += 1
    return r.decode(), i + 1


def exec_start(unite):
    ligne = re.search(r"^ExecStart=(.*)$", unite, re.M).group(1)
    arguments, i = [], 0
    while i < len(ligne):
        if ligne[i] == " ":
            i += 1
            continue
        a, i = argument_unite(ligne, i)
        arguments.append(a)
    return arguments


def main():
    programmes, _ = he.programmes_depuis(sys.argv[1:])
    v = ce.Verifications("service commands")
    with he.ei.dossier_temporaire() as dossier, he.Substitut(programmes, dossier).demarrer() as substitut:
        unites, identifiants = os.path.join(dossier, "unites"), os.path.join(dossier, "identifiants_services")
        os.makedirs(unites)
        appels = os.path.join(dossier, "appels")
        systemctl = os.path.join(dossier, "systemctl")
        with open(systemctl, "w") as f:
            f.write('#!/bin/sh\necho "$@" >> \'%s\'\n'
                    '[ "$2" = show ] && echo LoadState=loaded && echo ActiveState=inactive\nexit 0\n' % appels)
        os.chmod(systemctl, 0o700)
        env = {"TQ_DOSSIER_UNITES": unites, "TQ_DOSSIER_IDENTIFIANTS": identifiants, "TQ_SYSTEMCTL": systemctl}

        def commande(option, donnees=None):
            hote = he.Hote(programmes, os.path.join(dossier, "hote"), donnees or substitut.donnees, environnement=env)
            hote.lancer([option])
            statut = hote.processus.wait(timeout=120)
            hote.sortie.fil.join(10)
            return statut, hote.sortie.texte(), hote

        statut, sortie, hote = commande("--enregistrer-service")
        v.egal("registered", statut, 0)
        v.vrai("says so", "sera exécuté comme un service" in sortie, sortie)
        fichiers = sorted(os.listdir(unites))
        v.egal("one unit, its name with the server's number", fichiers, ["VREXEBTQ70Service1.service"])
        if fichiers:
            with open(os.path.join(unites, fichiers[0]), encoding="utf-8") as f:
                unite = f.read()
            v.egal("ExecStart splits back", exec_start(unite)[1:],
                   ["-P", he.PLANNING, "-ST", str(substitut.donnees), "-SA", "127.0.0.1", "-svc"])
            v.egal("the program", os.path.realpath(exec_start(unite)[0]), os.path.realpath(programmes.service_web))
            for ligne in ("Restart=on-failure", "RestartSec=10", "RestartPreventExitStatus=64 77", "Type=notify"):
                v.vrai("the unit has " + ligne, "\n%s\n" % ligne in unite, unite)
            credit = re.search(r"^LoadCredential=identification:(.*)$", unite, re.M)
            v.vrai("the login is a credential", credit is not None, unite)
            if credit:
                v.egal("the credential's mode", os.stat(credit.group(1)).st_mode & 0o777, 0o600)
                with open(credit.group(1)) as f:
                    v.vrai("the credential holds the login", f.read().upper() == "ADMIN:ADMIN\n")
            with open(appels) as f:
                lignes = f.read()
            v.vrai("systemctl reloads and enables", "daemon-reload" in lignes and "enable " + fichiers[0] in lignes,
                   lignes)
            for ou, texte in (("the unit", unite), ("systemctl's arguments", lignes),
                              ("the output", sortie)):
                v.vrai("no password in " + ou, ":admin" not in texte.lower() and "-L" not in texte.split(), texte)
            if shutil.which("systemd-analyze"):
                r = subprocess.run(["systemd-analyze", "verify", "--man=no", os.path.join(unites, fichiers[0])],
                                   capture_output=True, text=True, timeout=120)
                v.egal("systemd-analyze verify", (r.returncode, r.stderr), (0, ""))
            else:
                print("systemd-analyze is not installed: its check skipped")
        statut, sortie, _ = commande("--enregistrer-service")
        v.egal("a second registration is refused", statut, 1)
        v.egal("and leaves the unit", sorted(os.listdir(unites)), fichiers)
        for option in ("--supprimer-service", "--supprimer-services-produit"):
            statut, sortie, _ = commande(option)
            v.egal(option, statut, 0)
            v.egal(option + " leaves no unit", os.listdir(unites), [])
            v.egal(option + " leaves no credential", os.listdir(identifiants) if os.path.isdir(identifiants) else [],
                   [])
            if option == "--supprimer-service":
                v.egal("registered again", commande("--enregistrer-service")[0], 0)
        v.egal("nothing left to remove", commande("--supprimer-service")[0], 1)
        # No data server there: the command ends undone, without waiting to reconnect.
        statut, sortie, _ = commande("--enregistrer-service", he.port_libre())
        v.egal("without a data server", statut, 1)
        v.vrai("says why", "Erreur" in sortie, sortie)
        v.egal("and writes no unit", os.listdir(unites), [])
    return v.fin()


if __name__ == "__main__":
    sys.exit(main())
