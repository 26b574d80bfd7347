"""Writes a generated file only when its content changes, so that the build
recompiles nothing for an unchanged output; the new content replaces the old
by rename, never leaving a half-written file for the next build to trust."""
import os


def ecrire_si_change(chemin, contenu):
    """contenu: text (written as UTF-8) or bytes."""
    donnees = contenu.encode("utf-8") if isinstance(contenu, str) else contenu
    try:
        with open(chemin, "rb") as f:
            if f.read() == donnees:
                return
    except OSError:
        pass
    dossier = os.path.dirname(chemin)
    if dossier:
        os.makedirs(dossier, exist_ok=True)
    with open(chemin + ".tmp", "wb") as f:
        f.write(donnees)
    os.replace(chemin + ".tmp", chemin)
