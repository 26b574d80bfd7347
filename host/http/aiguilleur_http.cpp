/*
 * Finds the handler of a request from its method index and path. Routes are filed per method as
 * they are added; a lookup then tries the exact paths by binary search, the filters one after the
 * other, and last the default. Exact paths are normalised both when stored and when searched, so
 * case and slash direction do not matter, whereas filters see the path as received.
 */
#include "host/http/aiguilleur_http.h"

#include "base/core/exception.h"
#include "base/text/casse.h"
#include "base/text/collation.h"
#include "host/http/outils_http.h"

namespace tq {

// The extra byte reserved is for a leading slash. "Images\Logo.PNG" gives "/images/logo.png", and
// an empty path gives "/".
std::string NormaliserCheminUrl(std::string_view chemin) {
  std::string s;
  s.reserve(chemin.size() + 1);
  if (chemin.empty() || (chemin.front() != '/' && chemin.front() != '\\')) s += '/';
  for (char c : chemin) s += c == '\\' ? '/' : MinusculeAnsi(c);
  return s;
}

std::string DecoderCheminUrl(std::string_view chemin) { return DecoderUrl(chemin, false); }

// Routes before bas sort before chemin, and those from haut on do not; the search ends when the
// two meet. With /a, /c, /e and chemin /c: m = 1 sets haut to 1, m = 0 sets bas to 1, and 1 is
// returned. The result equals the size when every path sorts before chemin, so callers test it
// before indexing.
size_t TListeLiensUrlTraitementRequeteHttp::Position(std::string_view chemin) const {
  size_t bas = 0, haut = liens_.size();
  while (bas < haut) {
    size_t m = bas + (haut - bas) / 2;
    if (ComparerTextes(liens_[m]->Chemin(), chemin) < 0)
      bas = m + 1;
    else
      haut = m;
  }
  return bas;
}

bool TListeLiensUrlTraitementRequeteHttp::Ajouter(std::unique_ptr<TLienUrlTraitementRequeteHttp> lien) {
  size_t p = Position(lien->Chemin());
  if (p < liens_.size() && ComparerTextes(liens_[p]->Chemin(), lien->Chemin()) == 0) return false;
  liens_.insert(liens_.begin() + static_cast<std::ptrdiff_t>(p), std::move(lien));
  return true;
}

TLienUrlTraitementRequeteHttp* TListeLiensUrlTraitementRequeteHttp::Chercher(std::string_view chemin) const {
  size_t p = Position(chemin);
  if (p < liens_.size() && ComparerTextes(liens_[p]->Chemin(), chemin) == 0) return liens_[p].get();
  return nullptr;
}

TFiltreTraitementRequeteHttp* TListeFiltresTraitementRequeteHttp::Chercher(std::string_view chemin) const {
  for (const auto& f : filtres_)
    if (f->Accepte(chemin)) return f.get();
  return nullptr;
}

const TAiguilleurHttp::TMethode& TAiguilleurHttp::Methode(uint8_t m) const {
  // Developer text, not translated.
  if (m >= kNombreMethodes) throw ERangeError("HTTP method index out of range: " + std::to_string(m));
  return methodes_[m];
}

TAiguilleurHttp::TMethode& TAiguilleurHttp::Methode(uint8_t m) {
  return const_cast<TMethode&>(static_cast<const TAiguilleurHttp*>(this)->Methode(m));
}

bool TAiguilleurHttp::AjouterLienUrl(uint8_t methode, std::string_view chemin, std::unique_ptr<TTraitementRequeteHttp> t) {
  return AjouterAiguillage(std::make_unique<TLienUrlTraitementRequeteHttp>(methode, chemin, std::move(t)));
}

bool TAiguilleurHttp::AjouterAiguillage(std::unique_ptr<TAiguillageTraitementRequeteHttp> route) {
  if (!route) return false;
  // An index out of range raises here, while route still owns the object, so nothing leaks.
  TMethode& m = Methode(route->Methode());
  if (auto* lien = dynamic_cast<TLienUrlTraitementRequeteHttp*>(route.get())) {
    // The cast pointer is the same object: route must let go before the typed unique_ptr takes it,
    // or it would be freed twice. A route of neither kind stays in route and is freed on return.
    route.release();
    return m.liens.Ajouter(std::unique_ptr<TLienUrlTraitementRequeteHttp>(lien));
  }
  if (auto* filtre = dynamic_cast<TFiltreTraitementRequeteHttp*>(route.get())) {
    route.release();
    m.filtres.Ajouter(std::unique_ptr<TFiltreTraitementRequeteHttp>(filtre));
    return true;
  }
  return false;
}

TTraitementRequeteHttp* TAiguilleurHttp::GetTraitementParDefaut(uint8_t methode) const {
  return Methode(methode).defaut.get();
}

std::unique_ptr<TTraitementRequeteHttp> TAiguilleurHttp::SetTraitementParDefaut(
    uint8_t methode, std::unique_ptr<TTraitementRequeteHttp> t) {
  return std::exchange(Methode(methode).defaut, std::move(t));
}

TTraitementRequeteHttp* TAiguilleurHttp::ChercherTraitement(uint8_t methode, std::string_view chemin) const {
  const TMethode& m = Methode(methode);
  if (m.liens.Nombre()) {
    // Decoding comes before normalising, so that an escaped "%5C" also becomes a slash and escaped
    // capitals are lowered. A matching route ends the search even if its handler is null.
    if (TLienUrlTraitementRequeteHttp* l = m.liens.Chercher(NormaliserCheminUrl(DecoderCheminUrl(chemin))))
      return l->Traitement();
  }
  if (TFiltreTraitementRequeteHttp* f = m.filtres.Chercher(chemin)) return f->Traitement();
  return m.defaut.get();
}

}  // namespace tq
