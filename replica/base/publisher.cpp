/*
 * Delivers events to handlers subscribed by topic. Each subscription is one string in an ordered
 * set, its topic followed by a number, and that number finds the handler in a separate map, so
 * both must change together. Publishing looks up the exact topic, then its shorter prefixes,
 * unless a disabled prefix covers it. TPublisherStd turns table events into such topics and drops
 * those of unregistered tables or of a local base.
 */
#include "replica/base/publisher.h"

#include <cstdio>
#include <cstdlib>

#include "base/core/format.h"
#include "platform/dossiers/programme.h"
#include "replica/base/donnee.h"
#include "replica/base/net_base.h"

namespace tq {

namespace {

// Indexed by the event value, so the order must follow the ET_ constants.
const char* const kNomsEvenements[] = {"NotifGenerique",    "AvantCreation",    "ApresCreation",   "AvantModification",
                                       "ApresModification", "AvantSuppression", "ApresSuppression"};

constexpr size_t kLongueurNumero = 16;

bool EstPrefixe(const std::string& prefixe, const std::string& texte) {
  return prefixe.size() <= texte.size() && texte.compare(0, prefixe.size(), prefixe) == 0;
}

// Number 26 is written 000000000000001A. The fixed width lets the number be cut from the end
// whatever the topic contains, and makes entries of one topic sort by number.
std::string Entree(const std::string& sujet, uint64_t numero) {
  char hexa[kLongueurNumero + 1];
  std::snprintf(hexa, sizeof hexa, "%016llX", static_cast<unsigned long long>(numero));
  return sujet + TPublisher::kSeparateur + hexa;
}

// The rest of the topic after a prefix, cut at each "."; a trailing piece
// without its dot is dropped.
std::vector<std::string> Restes(const std::string& sujet, size_t debut) {
  std::vector<std::string> restes;
  // For "NETXI.Gare." a start of 6 gives "Gare", while a start of 5, on the dot, gives an empty
  // piece and then "Gare".
  for (size_t point; (point = sujet.find('.', debut)) != std::string::npos; debut = point + 1)
    restes.push_back(sujet.substr(debut, point - debut));
  return restes;
}

}  // namespace

const char* NomEvenementTable(int32_t evenement) {
  return evenement >= 0 && evenement <= 6 ? kNomsEvenements[evenement] : "";
}

std::string TPublisher::SujetDe(const std::string& entree) {
  // Cuts 17 characters, the 16 digits and the separator.
  return entree.size() > kLongueurNumero ? entree.substr(0, entree.size() - kLongueurNumero - 1) : std::string();
}

uint64_t TPublisher::Abonner(const std::string& sujet, TGestionnairePublication gestionnaire) {
  // Each call takes a new number, so subscribing twice to one topic makes two independent entries.
  const uint64_t numero = ++dernierNumero_;
  gestionnaires_[numero] = std::move(gestionnaire);
  abonnements_.Ajouter(Entree(sujet, numero));
  return numero;
}

bool TPublisher::Desabonner(const std::string& sujet, uint64_t numero) {
  // Topic and number must both match; otherwise the handler stays in place.
  if (!abonnements_.Supprimer(Entree(sujet, numero))) return false;
  gestionnaires_.erase(numero);
  return true;
}

void TPublisher::ViderAbonnements() {
  abonnements_.Vider();
  gestionnaires_.clear();
}

void TPublisher::Tracer(const std::string& ligne) {
  if (sortie_) {
    sortie_(ligne);
  } else if (SousDebogueur()) {
    std::fprintf(stderr, "%s\n", ligne.c_str());
  }
}

void TPublisher::Appeler(const std::string& entree, const std::vector<std::string>& restes, void* donnees) {
  const uint64_t numero = std::strtoull(entree.c_str() + entree.size() - kLongueurNumero, nullptr, 16);
  auto it = gestionnaires_.find(numero);
  // The entry may come from the copy made in Publier, so its handler can already have been removed
  // by one called earlier.
  if (it == gestionnaires_.end() || !it->second) return;
  // A copy: the handler may unsubscribe itself.
  TGestionnairePublication gestionnaire = it->second;
  // An exception from one handler is dropped so that the remaining subscribers are still called.
  try {
    gestionnaire(restes, donnees);
  } catch (...) {
  }
}

void TPublisher::Publier(const std::vector<std::string>& parties, void* donnees) {
  std::string sujet;
  // Every part gets a dot, the last included: NETXI and Gare give "NETXI.Gare.". A subscription
  // without the final dot therefore matches as a prefix, not as the exact topic.
  for (const std::string& p : parties) sujet += p + ".";
  const std::string ligne = trace_ ? std::string(NomClasse()) + " -> " + sujet : std::string();
  for (const std::string& prefixe : desactives_.Elements()) {
    // A prefix never sorts after the text it begins, so in ascending order the search can stop at
    // the first element greater than the topic.
    if (sujet < prefixe) break;
    if (EstPrefixe(prefixe, sujet)) {
      if (trace_) Tracer(ligne + " *désactivé*");
      return;
    }
  }
  if (trace_) Tracer(ligne);
  if (abonnements_.Nombre() == 0) return;
  // Handlers may change the subscriptions: work on a copy (shared until then).
  const TEnsembleChaines abonnes = abonnements_;
  const auto entrees = abonnes.Elements();
  int32_t position = 0;
  abonnes.Chercher(sujet, position);
  for (int32_t i = position; i < abonnes.Nombre() && SujetDe(entrees[i]) == sujet; ++i)
    Appeler(entrees[i], {}, donnees);
  // Every proper prefix of the topic, the longest first; the entries of one
  // prefix from the last to the first.
  for (size_t longueur = sujet.size(); longueur-- > 0;) {
    const std::string prefixe = sujet.substr(0, longueur);
    int32_t fin = 0;
    // The next character after the separator bounds the range from above, so debut to fin spans
    // the entries starting with the prefix and the separator.
    abonnes.Chercher(prefixe + static_cast<char>(kSeparateur + 1), fin);
    int32_t debut = 0;
    abonnes.Chercher(prefixe + kSeparateur, debut);
    if (debut >= fin) continue;
    const std::vector<std::string> restes = Restes(sujet, longueur);
    for (int32_t i = fin - 1; i >= debut; --i)
      if (SujetDe(entrees[i]) == prefixe) Appeler(entrees[i], restes, donnees);
  }
}

// ---------------------------------------------------------------- TPublisherStd

void TPublisherStd::AjouterTablePubliante(const TCustomNetTable* table) {
  // The address serves as the key; the table is not owned, and its entry stays until
  // RetirerTablePubliante.
  publiantes_.Ajouter(reinterpret_cast<uintptr_t>(table));
}
void TPublisherStd::RetirerTablePubliante(const TCustomNetTable* table) {
  publiantes_.Supprimer(reinterpret_cast<uintptr_t>(table));
}
bool TPublisherStd::EstTablePubliante(const TCustomNetTable* table) const {
  return publiantes_.Nombre() > 0 && publiantes_.Contient(reinterpret_cast<uintptr_t>(table));
}

void TPublisherStd::Publier(TCustomNetTable* table, int32_t evenement, uint32_t article, void* donnees) {
  if (!EstTablePubliante(table) || (base_ && base_->EstLocale())) return;
  std::vector<std::string> parties{"NETXI", table->Nom()};
  // A generic notification without an article stops at the table name. Otherwise the event
  // follows, then the article if not 0, as in "NETXI.Gare.ApresModification.12.".
  if (evenement != ET_NotifGenerique || article != 0) parties.emplace_back(NomEvenementTable(evenement));
  if (article != 0) parties.push_back(std::to_string(article));
  TPublisher::Publier(parties, donnees);
}

}  // namespace tq
