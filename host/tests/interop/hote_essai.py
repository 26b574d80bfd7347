"""The web-service program and the stand-in timetable server as processes on
free loopback ports, for the host's end-to-end tests.

The stand-in serves the demonstration configuration (profile "Planning de
démonstration", login ADMIN/admin) on a generated planning; each host runs in
a folder of its own (HOME, data folder, registry hives, login file 0600).
"""
import os
import queue
import re
import shutil
import signal
import socket
import stat
import subprocess
import sys
import threading
import time

ICI = os.path.dirname(os.path.abspath(__file__))
RACINE = os.path.abspath(os.path.join(ICI, "..", "..", ".."))
INTEROP_ESSAI = os.path.join(RACINE, "tools", "essai_soap", "tests", "interop")
INTEROP_VREX = os.path.join(RACINE, "tools", "essai_vrex", "tests", "interop")
sys.path[:0] = [INTEROP_ESSAI, INTEROP_VREX]
import essai_interop as ei  # noqa: E402

PLANNING = "Planning de démonstration"
LOGIN = "ADMIN:admin"
# The login as the host expects it from SOAP clients: stored in capitals.
BASIC = ("ADMIN", "ADMIN")
RACINE_REGISTRE = "Software\\Quorv Mentorade\\TavernoQuilix\\Service web"
SAUT = 77  # CTest's skip status


def port_libre():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def ecrire_prive(chemin, texte):
    with open(os.open(chemin, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, stat.S_IRUSR | stat.S_IWUSR), "w") as f:
        f.write(texte)


def ruche(valeurs):
    """A machine hive holding the publication settings: name -> int or str."""
    lignes = []
    for nom, v in valeurs.items():
        genre = "entier" if isinstance(v, int) else "chaine"
        lignes.append('    <valeur nom="%s" type="%s">%s</valeur>' % (nom, genre, v))
    return '<?xml version="1.0" encoding="UTF-8"?>\n<registre>\n  <cle chemin="%s">\n%s\n  </cle>\n</registre>\n' % (
        RACINE_REGISTRE, "\n".join(lignes))


class Lecteur:
    """The lines of a child's output, read by a thread, kept and queued."""

    def __init__(self, flux):
        self.lignes = []
        self.file = queue.Queue()
        self.fil = threading.Thread(target=self._lire, args=(flux,), daemon=True)
        self.fil.start()

    def _lire(self, flux):
        for ligne in flux:
            ligne = ligne.rstrip("\n")
            self.lignes.append(ligne)
            self.file.put(ligne)
        self.file.put(None)

    def attendre(self, motif, delai=120):
        """The first line from now on matching motif (a regular expression),
        else None at the end of the output or after delai seconds."""
        fin = time.monotonic() + delai
        while True:
            reste = fin - time.monotonic()
            if reste <= 0:
                return None
            try:
                ligne = self.file.get(timeout=reste)
            except queue.Empty:
                return None
            if ligne is None:
                self.file.put(None)
                return None
            if re.search(motif, ligne):
                return ligne

    def texte(self):
        return "\n".join(self.lignes)


class Processus:
    """A child ended by a signal at the end of a with block."""

    processus = None

    def arreter(self, signal_=signal.SIGTERM):
        """Its exit status, after the signal when it still runs."""
        if self.processus and self.processus.poll() is None:
            self.processus.send_signal(signal_)
            self.processus.wait(timeout=60)
        return self.processus.returncode if self.processus else None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.arreter()


class Substitut(Processus):
    """The stand-in on a generated planning, on free ports (its journal at
    level 2: connections and disconnections)."""

    def __init__(self, programmes, dossier, cours=300, eleves=0):
        self.programmes = programmes
        self.dossier = os.path.join(dossier, "substitut")
        os.makedirs(self.dossier, mode=0o700, exist_ok=True)
        with open(os.path.join(RACINE, "tools", "serveur_substitut", "demo", "configuration.xml"),
                  encoding="utf-8") as f:
            config = f.read().replace('chemin-base="demo.tvq"', 'chemin-base="planning.tvq"')
        self.config = os.path.join(self.dossier, "configuration.xml")
        ecrire_prive(self.config, config)
        subprocess.run([programmes.generateur, "--cours", str(cours)] + (["--eleves", str(eleves)] if eleves else []) +
                       ["--graine", "7", os.path.join(self.dossier, "planning.tvq")], check=True, capture_output=True,
                       timeout=300)
        self.processus = None
        self.donnees = 0

    def demarrer(self, donnees=0):
        """Started (again, on the same data port when given); its ports read
        from its ready line."""
        self.processus = subprocess.Popen(
            [self.programmes.substitut, "--config", self.config, "--port-donnees", str(donnees),
             "--port-controleur", "0", "--port-udp", "0", "--niveau-journal", "2"],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=ei.environnement(self.dossier))
        self.sortie = Lecteur(self.processus.stdout)
        ligne = self.sortie.attendre(r"^listening ")
        if not ligne:
            raise RuntimeError("the stand-in did not start:\n" + self.sortie.texte())
        self.donnees = int(re.search(r"donnees=127\.0\.0\.1:(\d+)", ligne).group(1))
        return self


class Hote(Processus):
    """tq_service_web connected to the stand-in's planning, in a folder of its
    own, publishing on a free port with the given settings."""

    def __init__(self, programmes, dossier, donnees, reglages=None, service=False, environnement=None):
        self.programmes = programmes
        self.dossier = dossier
        os.makedirs(dossier, mode=0o700, exist_ok=True)
        # Port 0: the kernel picks it, the ready line tells it.
        valeurs = {"AdresseIp": "127.0.0.1", "PortIp": 0}
        valeurs.update(reglages or {})
        ecrire_prive(os.path.join(dossier, "machine.xml"), ruche(valeurs))
        self.identifiants = os.path.join(dossier, "identifiants")
        ecrire_prive(self.identifiants, LOGIN + "\n")
        self.env = ei.environnement(dossier, TQ_REGISTRE_MACHINE=os.path.join(dossier, "machine.xml"),
                                    TQ_REGISTRE_UTILISATEUR=os.path.join(dossier, "utilisateur.xml"),
                                    TQ_REGISTRE_DEFAUTS=os.path.join(dossier, "defauts.xml"),
                                    XDG_DATA_HOME=os.path.join(dossier, "donnees"),
                                    XDG_CONFIG_HOME=os.path.join(dossier, "config"))
        self.env.update(environnement or {})
        self.argv = [programmes.service_web, "-P", PLANNING, "-ST", str(donnees), "-SA", "127.0.0.1"]
        if service:
            self.argv.append("-svc")
        else:
            self.argv += ["--identifiants", self.identifiants]
        self.base = None
        self.processus = None

    def lancer(self, autres=()):
        self.processus = subprocess.Popen(self.argv + list(autres), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                          text=True, env=self.env, cwd=self.dossier)
        self.sortie = Lecteur(self.processus.stdout)
        return self

    def demarrer(self):
        """Started, up to its ready line."""
        self.lancer()
        if not self.attendre_publication():
            self.processus.kill()
            raise RuntimeError("the host did not publish:\n" + self.sortie.texte())
        return self

    def attendre_publication(self, delai=120):
        """The next ready line; the address it gives becomes base."""
        ligne = self.sortie.attendre(r"^publishing on ", delai)
        m = re.fullmatch(r"publishing on (http://127\.0\.0\.1:([1-9]\d*))/", ligne or "")
        if m:
            self.base = m.group(1)
        return m is not None

class Programmes:
    def __init__(self, service_web, substitut, generateur):
        self.service_web, self.substitut, self.generateur = (os.path.abspath(p) for p in (service_web, substitut,
                                                                                           generateur))


def programmes_depuis(argv):
    """--service-web P --substitut P --generateur P among argv; the rest."""
    chemins, reste, i = {}, [], 0
    while i < len(argv):
        if argv[i] in ("--service-web", "--substitut", "--generateur") and i + 1 < len(argv):
            chemins[argv[i][2:].replace("-", "_")] = argv[i + 1]
            i += 2
        else:
            reste.append(argv[i])
            i += 1
    return Programmes(**chemins), reste


def installe(*modules):
    """Whether every Python module imports."""
    import importlib
    try:
        for m in modules:
            importlib.import_module(m)
    except ImportError:
        return False
    return True


def outil(nom):
    return shutil.which(nom) is not None
