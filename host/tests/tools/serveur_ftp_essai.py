"""A loopback FTP server for the update tests: serves a folder to one
account, prints its port on the first line of its output, and stops when
its standard input closes."""
import logging
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    racine, utilisateur, mdp = sys.argv[1:4]
    logging.basicConfig(level=logging.WARNING)
    autorisations = DummyAuthorizer()
    autorisations.add_user(utilisateur, mdp, racine, perm="elr")
    FTPHandler.authorizer = autorisations
    FTPHandler.banner = "essai"
    serveur = FTPServer(("127.0.0.1", 0), FTPHandler)
    print(serveur.socket.getsockname()[1], flush=True)
    threading.Thread(target=lambda: (sys.stdin.read(), serveur.close_all()), daemon=True).start()
    serveur.serve_forever(timeout=0.2, handle_exit=False)


if __name__ == "__main__":
    main()
