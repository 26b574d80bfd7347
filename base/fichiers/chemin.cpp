/*
 * Handles paths as text. Combiner joins its two parts and hands them to Developper, which anchors
 * a relative path at the current directory and rebuilds it component by component. Names are
 * converted by NomSysteme on the way to a system call and by NomInterne on the way back.
 */
#include "base/fichiers/chemin.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "base/serialisation/formatter.h"
#include "base/text/nom_systeme.h"
#include "platform/fichiers/chemins.h"

namespace tq {

namespace {
struct TraceModuleWZPath {
  TraceModuleWZPath() { TracerMessageModule("Initialisation du module WZPath."); }
  ~TraceModuleWZPath() { TracerMessageModule("Finalisation du module WZPath."); }
} traceModuleChemin;
}  // namespace

std::string TPath::Combiner(const std::string& dossier, const std::string& nom) {
  if (dossier.empty()) return Developper(nom);
  return Developper(dossier.back() == '/' ? dossier + nom : dossier + "/" + nom);
}

std::string TPath::Developper(const std::string& chemin) {
  if (chemin.empty()) return {};
  std::string complet = chemin;
  if (chemin[0] != '/') {
    // With a null buffer getcwd allocates one of the needed size, which is why it is freed below.
    char* courant = ::getcwd(nullptr, 0);
    if (!courant) return {};
    complet = NomInterne(courant) + "/" + chemin;
    std::free(courant);
  }
  std::vector<std::string> parties;
  size_t i = 0;
  while (i <= complet.size()) {
    size_t j = complet.find('/', i);
    if (j == std::string::npos) j = complet.size();
    std::string p = complet.substr(i, j - i);
    if (p == "..") {
      // At the root there is nothing to remove, so "/../x" gives "/x".
      if (!parties.empty()) parties.pop_back();
    } else if (!p.empty() && p != ".") {
      parties.push_back(std::move(p));
    }
    i = j + 1;
  }
  std::string r;
  for (const std::string& p : parties) r += "/" + p;
  // A final "/" survives: "/a/./b/../c/" gives "/a/c/". With no component left, as for "/a/..",
  // the result is "/".
  if (r.empty() || complet.back() == '/') r += '/';
  return r;
}

bool TPath::Existe(const std::string& chemin) {
  struct stat st;
  return !chemin.empty() && ::stat(NomSysteme(chemin).c_str(), &st) == 0;
}

std::string TPath::DevelopperVariables(const std::string& texte) {
  std::string r;
  size_t i = 0;
  while (i < texte.size()) {
    size_t debut = texte.find('%', i);
    size_t fin = debut == std::string::npos ? debut : texte.find('%', debut + 1);
    // Covers both a missing opening "%" and a missing closing one: the rest is copied unchanged.
    if (fin == std::string::npos) {
      r.append(texte, i);
      break;
    }
    r.append(texte, i, debut - i);
    std::string nom = texte.substr(debut + 1, fin - debut - 1);
    const char* valeur = nom.empty() ? nullptr : std::getenv(NomSysteme(nom).c_str());
    if (valeur) {
      // The value goes straight to the result and is not scanned again for references.
      r += NomInterne(valeur);
      i = fin + 1;
    } else {
      // Left as it is; the closing "%" may open the next reference.
      r.append(texte, debut, fin - debut);
      // With A unknown and HOME set to /u, "%A%HOME%" first yields "%A", then reads "%HOME%" from
      // the shared "%" and ends as "%A/u".
      i = fin;
    }
  }
  return r;
}

std::string TPath::Dossier(const std::string& chemin) { return PrefixeDossier(chemin); }

std::string TPath::Extension(const std::string& chemin) {
  // Searching for either character keeps a dot in a folder name out: "a.b/c" stops at "/" and
  // gives "", while "a/b.tar.gz" gives ".gz".
  size_t p = chemin.find_last_of("./");
  return p == std::string::npos || chemin[p] != '.' ? std::string() : chemin.substr(p);
}

}  // namespace tq
