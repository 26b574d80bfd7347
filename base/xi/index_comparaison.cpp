#include "base/xi/index_comparaison.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "base/options/options_librairies.h"
#include "base/text/collation.h"

namespace tq {

// ---- searches

uint32_t TIndexComparaison::ChercherBorneInf(const void* cle, uint32_t article) {
  TrouveEgal = false;
  // Records are mostly added in key order: one look at the last entry.
  if (const uint32_t taille = Entrees.Taille()) {
    const uint32_t dernier = Entrees.Dernier();
    const int c = Comparer(Enregistrement(dernier), cle);
    if (c < 0 || (c == 0 && dernier < article)) {
      TrouveEgal = c == 0;
      return taille + 1;
    }
  }
  const uint32_t p = Entrees.BorneInf(
      [&](uint32_t v, uint32_t) { return Avant(Enregistrement(v), v, cle, article); });
  // Equal keys are neighbours of the bound.
  if (p < Entrees.Taille() && Comparer(Enregistrement(Entrees.A(p)), cle) == 0) {
    TrouveEgal = true;
    PositionCache = p + 1;
  } else if (p > 0 && Comparer(Enregistrement(Entrees.A(p - 1)), cle) == 0) {
    TrouveEgal = true;
  }
  return p + 1;
}

uint32_t TIndexComparaison::ChercherArticle(const void* enregistrement, uint32_t article) {
  const uint32_t p = Entrees.BorneInf(
      [&](uint32_t v, uint32_t) { return Avant(Enregistrement(v), v, enregistrement, article); });
  return p < Entrees.Taille() && Entrees.A(p) == article ? p + 1 : 0;
}

void TIndexComparaison::IntegrerEnAttente() {
  if (EnAttente.EstVide()) return;
  std::vector<uint32_t> attente;
  EnAttente.Lister(attente);
  EnAttente.Vider();
  if (attente.size() * 32 < Entrees.Taille()) {
    for (uint32_t v : attente) Entrees.Inserer(ChercherBorneInf(Enregistrement(v), v) - 1, v);
    return;
  }
  // Many: one sort and one merge. A stable sort stays within bounds even
  // when a comparison routine is not a strict order.
  auto avant = [this](uint32_t a, uint32_t b) { return Avant(Enregistrement(a), a, Enregistrement(b), b); };
  std::stable_sort(attente.begin(), attente.end(), avant);
  std::vector<uint32_t> existantes;
  Entrees.Lister(existantes);
  std::vector<uint32_t> fusion;
  fusion.reserve(existantes.size() + attente.size());
  std::merge(existantes.begin(), existantes.end(), attente.begin(), attente.end(), std::back_inserter(fusion), avant);
  Entrees.Construire(fusion);
}

bool TIndexComparaison::OrdreCorrect() {
  std::vector<uint32_t> e;
  Entrees.Lister(e);
  for (size_t i = 1; i < e.size(); ++i)
    if (!Avant(Enregistrement(e[i - 1]), e[i - 1], Enregistrement(e[i]), e[i])) return false;
  return true;
}

// ---- change protocol

bool TIndexComparaison::AccepterAjout(uint32_t article, const void* enregistrement) {
  enModification_ = 0;
  if (!Unique) return true;
  NouvellePosition = ChercherPosition(enregistrement, article);
  return !TrouveEgal;
}

void TIndexComparaison::ApresAjout(uint32_t article) {
  if (!Unique) {
    EnAttente.InsererTrie(article);
    return;
  }
  if (NouvellePosition == 0 || NouvellePosition > Entrees.Taille() + 1)
    NouvellePosition = ChercherBorneInf(Enregistrement(article), article);
  Entrees.Inserer(NouvellePosition - 1, article);
  if (OptionsLibrairies().CheckIndexes) VerifierOrdre();
}

bool TIndexComparaison::AccepterModification(uint32_t article, const void* ancien, const void* nouveau) {
  AnciennePosition = 0;
  enModification_ = 0;
  if (Comparer(ancien, nouveau) == 0) {
    NouvellePosition = 0;
    return true;
  }
  enModification_ = article;
  // A pending article has no sorted entry: it is found nowhere.
  AnciennePosition = ChercherArticle(ancien, article);
  if (!Unique) {
    NouvellePosition = 1;
    return true;
  }
  NouvellePosition = ChercherPosition(nouveau, article);
  return !TrouveEgal;
}

void TIndexComparaison::ApresModification(uint32_t article) {
  enModification_ = 0;
  if (NouvellePosition == 0) return;
  if (!Unique) {
    if (AnciennePosition) Entrees.Supprimer(AnciennePosition - 1);
    EnAttente.InsererTrie(article);
    return;
  }
  uint32_t cible = NouvellePosition;
  if (AnciennePosition) {
    if (AnciennePosition < NouvellePosition) --cible;
    Entrees.Supprimer(AnciennePosition - 1);  // DeplacerEntree: out of the old place...
  }
  Entrees.Inserer(cible - 1, article);  // ...into the target
  if (OptionsLibrairies().CheckIndexes) VerifierOrdre();
}

bool TIndexComparaison::AccepterSuppression(uint32_t article, const void* enregistrement) {
  enModification_ = 0;
  AnciennePosition = ChercherArticle(enregistrement, article);
  return true;
}

void TIndexComparaison::ApresSuppression(uint32_t article) {
  if (AnciennePosition) Entrees.Supprimer(AnciennePosition - 1);
  AnciennePosition = 0;
  EnAttente.RetirerTrie(article);
}

// ---- reading

uint32_t TIndexComparaison::ArticleALaPosition(uint32_t position) {
  IntegrerEnAttente();
  return position >= 1 && position <= Entrees.Taille() ? Entrees.A(position - 1) : 0;
}

uint32_t TIndexComparaison::PositionDeLArticle(uint32_t article) {
  IntegrerEnAttente();
  if (PositionCache >= 1 && PositionCache <= Entrees.Taille() && Entrees.A(PositionCache - 1) == article)
    return PositionCache;
  if (!Table->EstArticleValide(article)) return 0;
  const uint32_t p = ChercherArticle(Enregistrement(article), article);
  if (p) PositionCache = p;
  return p;
}

uint32_t TIndexComparaison::ChercherPosition(const void* cle, uint32_t article) {
  IntegrerEnAttente();
  return ChercherBorneInf(cle, article);
}

void TIndexComparaison::ListerArticles(std::vector<uint32_t>& liste) {
  IntegrerEnAttente();
  Entrees.Lister(liste);
}

void TIndexComparaison::Vider() {
  Entrees.Vider();
  EnAttente.Vider();
}

std::unique_ptr<TIndexXi> TIndexComparaison::Sauvegarder() {
  // The copy is taken sorted, so that sorting done inside the transaction is
  // not lost by a rollback. This may run between the two steps of a
  // modification, while the article still has its old record: its remembered
  // position is found again.
  if (Table && !EnAttente.EstVide()) {
    IntegrerEnAttente();
    if (enModification_) AnciennePosition = ChercherArticle(Enregistrement(enModification_), enModification_);
  }
  return Copier(nullptr);
}

void TIndexComparaison::Restaurer(const TIndexXi& sauvegarde) {
  const TIndexComparaison* s = dynamic_cast<const TIndexComparaison*>(&sauvegarde);
  if (!s) return;
  Entrees = s->Entrees;
  EnAttente = s->EnAttente;
}

// ---- field comparisons

namespace {

template <class T>
T Lire(const void* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <class T>
int Signe(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Bytes that a routine reads from its field; a routine of the caller's own is
// assumed to read at least one.
uint32_t LargeurChamp(TRoutineComparaisonChamp r, uint32_t parametre) {
  if (r == ComparerOctets || r == ComparerCardinaux || r == ComparerReels) return parametre;
  if (r == ComparerChainesCourtes) return parametre + 1;
  if (r == ComparerCardinal || r == ComparerEntier) return 4;
  return 1;
}

}  // namespace

int ComparerOctets(const void* a, const void* b, uint32_t longueur) {
  if (longueur == 0) return 0;
  int c = std::memcmp(a, b, longueur);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int ComparerChainesCourtes(const void* a, const void* b, uint32_t largeur) {
  const uint8_t* x = static_cast<const uint8_t*>(a);
  const uint8_t* y = static_cast<const uint8_t*>(b);
  const uint32_t lx = std::min<uint32_t>(x[0], largeur);
  const uint32_t ly = std::min<uint32_t>(y[0], largeur);
  return ComparerTextes(std::string_view(reinterpret_cast<const char*>(x + 1), lx),
                        std::string_view(reinterpret_cast<const char*>(y + 1), ly));
}

int ComparerOctet(const void* a, const void* b, uint32_t) {
  return static_cast<int>(*static_cast<const uint8_t*>(a)) - static_cast<int>(*static_cast<const uint8_t*>(b));
}

int ComparerOctetInverse(const void* a, const void* b, uint32_t) { return ComparerOctet(b, a, 0); }

int ComparerCardinal(const void* a, const void* b, uint32_t) { return Signe(Lire<uint32_t>(a), Lire<uint32_t>(b)); }

int ComparerEntier(const void* a, const void* b, uint32_t) { return Signe(Lire<int32_t>(a), Lire<int32_t>(b)); }

int ComparerCardinaux(const void* a, const void* b, uint32_t longueur) {
  const uint8_t* x = static_cast<const uint8_t*>(a);
  const uint8_t* y = static_cast<const uint8_t*>(b);
  for (uint32_t i = 0; i + 4 <= longueur; i += 4)
    if (int c = Signe(Lire<uint32_t>(x + i), Lire<uint32_t>(y + i))) return c;
  return 0;
}

int ComparerReels(const void* a, const void* b, uint32_t longueur) {
  const uint8_t* x = static_cast<const uint8_t*>(a);
  const uint8_t* y = static_cast<const uint8_t*>(b);
  for (uint32_t i = 0; i + 8 <= longueur; i += 8) {
    const double u = Lire<double>(x + i), v = Lire<double>(y + i);
    const double tolerance = std::max(1e-12 * std::min(std::fabs(u), std::fabs(v)), 1e-12);
    if (std::fabs(u - v) <= tolerance) continue;
    return u < v ? -1 : 1;
  }
  return 0;
}

// ---- field indexes

TIndexComparaisonChamps::TIndexComparaisonChamps(TXi* table, int numero, int nombreChamps, bool unique)
    : TIndexComparaison(table, unique), numero_(numero), champs_(static_cast<size_t>(std::max(nombreChamps, 0))) {}

bool TIndexComparaisonChamps::DefinirChamp(int k, uint32_t decalage, TParametreChamp parametre,
                                           TRoutineComparaisonChamp routine) {
  if (k < 1 || static_cast<size_t>(k) > champs_.size() || !routine || !Table) return false;
  const uint64_t taille = static_cast<uint64_t>(Table->TailleArticle());
  uint32_t p = parametre.Valeur;
  // A short string without a width is read no further than the record.
  if (routine == ComparerChainesCourtes && p == 0 && decalage < taille)
    p = static_cast<uint32_t>(std::min<uint64_t>(255, taille - decalage - 1));
  if (static_cast<uint64_t>(decalage) + LargeurChamp(routine, p) > taille) return false;
  champs_[static_cast<size_t>(k - 1)] = TypeChamp{routine, decalage, p};
  return true;
}

int TIndexComparaisonChamps::Comparer(const void* a, const void* b) {
  const uint8_t* x = static_cast<const uint8_t*>(a);
  const uint8_t* y = static_cast<const uint8_t*>(b);
  for (const TypeChamp& c : champs_) {
    if (!c.Routine) continue;
    if (int r = c.Routine(x + c.Decalage, y + c.Decalage, c.Parametre)) return r;
  }
  return 0;
}

std::unique_ptr<TIndexXi> TIndexComparaisonChamps::Copier(TXi* table) {
  auto copie = std::make_unique<TIndexComparaisonChamps>(table, numero_, 0, Unique);
  copie->Entrees = Entrees;
  copie->EnAttente = EnAttente;
  if (table) {
    copie->champs_ = champs_;
    copie->PositionCache = PositionCache;
    copie->AnciennePosition = AnciennePosition;
    copie->NouvellePosition = NouvellePosition;
  }
  return copie;
}

}  // namespace tq
