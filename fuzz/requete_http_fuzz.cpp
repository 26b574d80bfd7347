// The HTTP request reader and the chunked decoder on any bytes, fed in
// pieces: a request, a refusal or more to come, never a read outside the
// bytes given. The first byte sets the size of the pieces.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/http/requete_http.h"

namespace {

bool Dans(std::string_view v, const char* debut, size_t taille) {
  return v.empty() || (v.data() >= debut && v.data() + v.size() <= debut + taille);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  if (taille == 0) return 0;
  const size_t pas = 1 + donnees[0] % 64;
  const char* octets = reinterpret_cast<const char*>(donnees + 1);
  const size_t n = taille - 1;
  // Small limits, so that every refusal is within reach.
  TLimitesHttp limites;
  limites.LigneRequeteMax = 200;
  limites.LigneEnteteMax = 100;
  limites.LignesEnteteMax = 8;
  limites.EnteteMax = 400;
  limites.CorpsMax = 1000;

  TLecteurRequeteHttp lecteur(limites, "8080");
  TLecteurRequeteHttp::TEtat etat = TLecteurRequeteHttp::Incomplet;
  std::vector<char> copie;
  size_t donne = 0;
  while (donne < n && etat == TLecteurRequeteHttp::Incomplet) {
    donne = std::min(n, donne + pas);
    // A buffer of exactly the bytes received: any over-read is reported.
    copie.assign(octets, octets + donne);
    copie.shrink_to_fit();
    etat = lecteur.Lire(copie.data(), copie.size());
  }
  size_t debutCorps = 0;
  if (etat == TLecteurRequeteHttp::Complet) {
    const TRequeteHttp& r = lecteur.Requete();
    if (lecteur.Consomme() > donne) std::abort();
    for (std::string_view v : {r.Methode, r.Chemin, r.Parametres, r.ContentType, r.Host, r.HoteNom, r.Connection})
      if (!Dans(v, copie.data(), copie.size())) std::abort();
    for (std::string_view l : r.LignesEntete)
      if (!Dans(l, copie.data(), copie.size()) || l.size() > limites.LigneEnteteMax) std::abort();
    if (r.ContentLength < 0 || r.ContentLength > limites.CorpsMax) std::abort();
    debutCorps = lecteur.Consomme();
  } else if (etat == TLecteurRequeteHttp::Refuse && lecteur.Statut() == 0) {
    std::abort();
  }

  // The rest (or everything) as a chunked body, in the same pieces.
  TDecodeurMorceaux decodeur(limites);
  std::string corps;
  size_t i = debutCorps;
  TDecodeurMorceaux::TEtat e = TDecodeurMorceaux::Incomplet;
  while (i < n && e == TDecodeurMorceaux::Incomplet) {
    size_t k = std::min(pas, n - i);
    std::vector<char> morceau(octets + i, octets + i + k);
    size_t lu = 0;
    e = decodeur.Lire(morceau.data(), morceau.size(), &corps, lu);
    if (lu > k) std::abort();
    i += lu;
    if (e == TDecodeurMorceaux::Incomplet && lu != k) std::abort();
  }
  if (static_cast<int64_t>(corps.size()) > limites.CorpsMax) std::abort();
  return 0;
}
