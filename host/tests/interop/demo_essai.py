#!/usr/bin/python3
"""scripts/lancer_demo.sh on the built programs, in a temporary HOME and on
free ports, where nothing but the loopback answers: the web-service
program's ready line appears, the commands of the README's "Reach it" work
as written (curl, the zeep listing, a zeep call with an array), and SIGINT to
the script's process group ends it with the host's status 0 and leaves no
process of the demonstration behind; a port already taken ends it with 69
and the variable that moves the port.

   demo_essai.py BUILD_DIR
"""
import os
import signal
import socket
import subprocess
import sys
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hote_essai as he  # noqa: E402


def processus_de(dossier):
    """The processes whose command line names the folder."""
    r = []
    for p in os.listdir("/proc"):
        if not p.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % p, "rb") as f:
                ligne = f.read().replace(b"\0", b" ").decode(errors="replace")
        except OSError:
            continue
        if dossier in ligne:
            r.append((int(p), ligne))
    return r


def commandes_readme(port):
    """The README's commands that reach the SOAP service, on the port."""
    with open(os.path.join(he.RACINE, "README.md"), encoding="utf-8") as f:
        texte = f.read()
    bloc = texte[texte.index("### The SOAP service"):]
    bloc = bloc[bloc.index("```\n") + 4:]
    return bloc[:bloc.index("\n```")].replace("127.0.0.1:8080", "127.0.0.1:%d" % port)


def main():
    he.ei.isoler_reseau()
    build = os.path.abspath(sys.argv[1])
    erreurs = []
    with he.ei.dossier_temporaire() as dossier:
        http, donnees, controleur = he.port_libre(), he.port_libre(), he.port_libre()
        env = he.ei.environnement(dossier, TQ_BUILD_DIR=build, TQ_DEMO_PORT_HTTP=str(http),
                                  TQ_DEMO_PORT_DONNEES=str(donnees), TQ_DEMO_PORT_CONTROLEUR=str(controleur))
        script = subprocess.Popen([os.path.join(he.RACINE, "scripts", "lancer_demo.sh")], stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, text=True, env=env, start_new_session=True)
        sortie = he.Lecteur(script.stdout)
        try:
            ligne = sortie.attendre(r"^publishing on ", 600)
            if ligne != "publishing on http://127.0.0.1:%d/" % http:
                erreurs.append("no ready line: %r" % ligne)
            else:
                ouvreur = urllib.request.build_opener(urllib.request.ProxyHandler({}))
                with ouvreur.open("http://127.0.0.1:%d/wsdl" % http, timeout=60) as r:
                    if r.status != 200:
                        erreurs.append("GET /wsdl: %d" % r.status)
                # As a user runs them: Debian's python3 and its zeep.
                r = subprocess.run(["bash", "-e", "-c", commandes_readme(http)], capture_output=True, text=True,
                                   timeout=300, env=dict(env, PATH="/usr/bin:/bin"))
                lignes = r.stdout.splitlines()
                if r.returncode != 0 or "Service web TAVERNOQUILIX" not in r.stdout or \
                        " LibellesTableauDeMatieres(" not in r.stdout or not lignes or \
                        not lignes[-1].startswith("['"):
                    erreurs.append("the README's commands (%d):\n%s%s" % (r.returncode, r.stdout[-2000:], r.stderr))
            for attendu in ("curl ", "python3 -m zeep http://127.0.0.1:%d/wsdl" % http, "ADMIN:ADMIN"):
                if attendu not in sortie.texte():
                    erreurs.append("the script does not print %r" % attendu)
            if "admin\n" in sortie.texte() or ":admin" in sortie.texte():
                erreurs.append("the script prints the login's password")
        finally:
            os.killpg(script.pid, signal.SIGINT)
            statut = script.wait(timeout=120)
        if statut != 0:
            erreurs.append("the script ended with %d, not the host's 0" % statut)
        restants = []
        for _ in range(50):
            restants = processus_de(dossier)
            if not restants:
                break
            time.sleep(0.1)
        for pid, ligne in restants:
            erreurs.append("left behind: %d %s" % (pid, ligne))
            os.kill(pid, signal.SIGKILL)
        # A port another program holds: the variable that moves it is named
        # (not the stand-in's own option), with a status the README lists.
        tenu = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        tenu.bind(("127.0.0.1", controleur))
        tenu.listen(1)
        try:
            pris = subprocess.run([os.path.join(he.RACINE, "scripts", "lancer_demo.sh")], stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, text=True, env=env, timeout=600)
        finally:
            tenu.close()
        if pris.returncode != 69:
            erreurs.append("a port taken ends the script with %d, not 69" % pris.returncode)
        if "TQ_DEMO_PORT_CONTROLEUR" not in pris.stdout or "--port-controleur" in pris.stdout:
            erreurs.append("a port taken is not told with its variable: %r" % pris.stdout)
        identifiants = os.path.join(dossier, ".local", "share", "tavernoquilix", "service-web", "identifiants")
        if os.stat(identifiants).st_mode & 0o777 != 0o600:
            erreurs.append("the login file is not 0600")
        if erreurs:
            print(sortie.texte(), file=sys.stderr)
    for e in erreurs:
        print(e, file=sys.stderr)
    print("demonstration: %d differences" % len(erreurs))
    return 1 if erreurs else 0


if __name__ == "__main__":
    sys.exit(main())
