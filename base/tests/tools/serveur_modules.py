#!/usr/bin/env python3
"""A local HTTP server for the language-module update tests.

  serveur_modules.py FOLDER

Listens on 127.0.0.1 (a free port, printed on the first line of stdout) and
serves the files of FOLDER by the first segment of the path:
  /fichiers/NAME      the file, with Content-Length; 304 when it is not newer
                      than If-Modified-Since
  /tronque/NAME       announces the whole file, sends half, closes
  /html/NAME          an HTML error page, status 200
  /sanslongueur/NAME  the file without Content-Length
  /arret              stops the server
Stops by itself after 120 seconds.
"""
import email.utils
import http.server
import os
import sys
import threading


class Gestionnaire(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        parties = self.path.strip('/').split('/')
        if parties[0] == 'arret':
            self.repondre(200, b'')
            threading.Thread(target=self.server.shutdown).start()
            return
        if len(parties) != 2 or '..' in parties[1]:
            self.repondre(404, b'')
            return
        chemin = os.path.join(self.server.dossier, parties[1])
        try:
            with open(chemin, 'rb') as f:
                corps = f.read()
        except OSError:
            self.repondre(404, b'')
            return
        mode = parties[0]
        if mode == 'fichiers':
            ims = self.headers.get('If-Modified-Since')
            if ims and int(os.path.getmtime(chemin)) <= email.utils.parsedate_to_datetime(ims).timestamp():
                self.send_response(304)
                self.end_headers()
                return
            self.repondre(200, corps)
        elif mode == 'tronque':
            self.send_response(200)
            self.send_header('Content-Length', str(len(corps)))
            self.end_headers()
            self.wfile.write(corps[:len(corps) // 2])
            self.wfile.flush()
            self.close_connection = True
        elif mode == 'html':
            self.repondre(200, b'<!DOCTYPE html><html><body>Erreur</body></html>')
        elif mode == 'sanslongueur':
            self.send_response(200)
            self.end_headers()
            self.wfile.write(corps)
            self.close_connection = True
        else:
            self.repondre(404, b'')

    def repondre(self, statut, corps):
        self.send_response(statut)
        self.send_header('Content-Length', str(len(corps)))
        self.end_headers()
        self.wfile.write(corps)


def main():
    serveur = http.server.HTTPServer(('127.0.0.1', 0), Gestionnaire)
    serveur.dossier = sys.argv[1]
    print(serveur.server_address[1], flush=True)
    minuterie = threading.Timer(120, serveur.shutdown)
    minuterie.daemon = True
    minuterie.start()
    serveur.serve_forever()


if __name__ == '__main__':
    main()
