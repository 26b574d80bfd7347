/*
 * Applies changes of places and weeks to the availability records of resources and courses, and
 * works out the compactability of a course family. Changer expands an owner's records into one
 * week mask per place and genre, edits the masks, then folds them back into blocks and writes only
 * the differences. Additions and removals go through Changer, whole deletions through SupprimerDe;
 * copies are made record by record. All of these write under a transaction guard. The
 * compactability code works instead on the courses table's current position, which a guard gives
 * back.
 */
#include "services/business/service_donnee.h"

#include <algorithm>
#include <vector>

#include "base/resultats/catalogue.h"
#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/disponibilite_cours.h"
#include "model/entities/disponibilite_ressource.h"
#include "model/entities/disponibilites.h"
#include "model/entities/placement_cours.h"
#include "model/entities/relation_parente_cours.h"
#include "model/entities/ressource.h"
#include "replica/base/transactions.h"
#include "replica/parameters/grille.h"

namespace tq {

namespace {

// Applied to the requested weeks and to the stored ones alike, so bits outside the valid weeks
// never count as a difference.
constexpr uint64_t kSemainesValidesDonnee = static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES);

[[noreturn]] void ContexteIncorrect() {
  throw EResultat(Ref<IResultat>(Nouveau<TResultatBaseContexteIncorrect>()));
}

// What one genre of an owner covers: the weeks of each place of the week.
using TCouvertureDonnee = std::vector<uint64_t>;

// The defaulted equality compares all three fields; Changer relies on it to match a stored record
// with a wanted block.
struct TBlocDonnee {
  uint32_t premiere, derniere;
  uint64_t semaines;
  bool operator==(const TBlocDonnee&) const = default;
};

// The maximal runs of places of one non-empty week set.
std::vector<TBlocDonnee> BlocsDonnee(const TCouvertureDonnee& c) {
  std::vector<TBlocDonnee> blocs;
  // Masks {3, 3, 0, 3} give the blocks {0, 1, 3} and {3, 3, 3}: the empty run at place 2 is
  // stepped over, and q + 1 is tested before it is read.
  for (uint32_t p = 0; p < c.size();) {
    uint32_t q = p;
    while (q + 1 < c.size() && c[q + 1] == c[p]) ++q;
    if (c[p]) blocs.push_back({p, q, c[p]});
    p = q + 1;
  }
  return blocs;
}

}  // namespace

TNetXiTQ* TServiceDonnee::TableDisponibilites(int genreProprietaire) const {
  TSupNetBase& base = BaseCouranteTQ();
  TNetXiTQ* t = genreProprietaire == kDisponibilitesRessource
                    ? static_cast<TNetXiTQ*>(TableEntiteDe<TNetDisponibiliteRessource>(&base))
                    : static_cast<TNetXiTQ*>(TableEntiteDe<TNetDisponibiliteCours>(&base));
  // Raising here lets the callers use the table without a null test.
  if (!t) ContexteIncorrect();
  return t;
}

// A missing owner gives false, but a child course raises, and only when refuserFils is set.
// Changer sets it for additions, so removals and deletions accept a child.
bool TServiceDonnee::VerifierProprietaire(int genreProprietaire, uint32_t proprietaire, bool refuserFils) {
  if (genreProprietaire == kDisponibilitesRessource) return GetNetRessource()->ExisteArticle(proprietaire);
  TNetCours* cours = GetNetCours();
  TypeCoursMemoire c;
  if (!cours->GetArticle(proprietaire, &c)) return false;
  if (refuserFils && c.Parente == CoursFils) ContexteIncorrect();
  return true;
}

void TServiceDonnee::Changer(int genreProprietaire, uint32_t proprietaire, uint8_t genre,
                             const TypeDomaine& semaines, uint32_t derniere, uint32_t premiere, bool ajout) {
  // Without the floor at 0, a negative count would turn into a huge unsigned one and let any place
  // through. With 0 places every range is refused.
  const uint32_t places = static_cast<uint32_t>(std::max<int32_t>(NombrePlacesParSemaine(), 0));
  // Tested before the owner is looked up, so bad arguments raise even for a missing owner. Past
  // this line the places and the genre can index the masks.
  if (premiere > derniere || derniere >= places || genre > GRDisponibilite) ContexteIncorrect();
  if (!VerifierProprietaire(genreProprietaire, proprietaire, ajout)) return;
  const uint64_t w = semaines.Bits & kSemainesValidesDonnee;
  if (!w) return;
  TNetXiTQ* table = TableDisponibilites(genreProprietaire);
  Ref<IResultat> resultat;
  // The guard lives until the method ends, so every deletion and creation below falls within it.
  TGardeTransaction transaction(*this, resultat);
  // What both genres cover now; records beyond the week are left alone.
  TCouvertureDonnee couverture[2] = {TCouvertureDonnee(places, 0), TCouvertureDonnee(places, 0)};
  std::vector<uint32_t> articles[2];
  // The genre indexes arrays of two, so the loop relies on the two genres being 0 and 1.
  for (int g = GRVoeu; g <= GRDisponibilite; ++g) {
    std::vector<uint32_t> liste;
    ListerDisponibilitesDe(table, proprietaire, g, true, TypeDomaine{}, liste);
    for (uint32_t a : liste) {
      TypeDisponibiliteMemoire d;
      // Unreadable or reversed records are passed over too. Kept out of articles, they are not
      // deleted below, and the bound on PlaceFin keeps p inside the masks.
      if (!table->GetArticle(a, &d) || d.PlaceDebut > d.PlaceFin || d.PlaceFin >= places) continue;
      for (uint32_t p = d.PlaceDebut; p <= d.PlaceFin; ++p) couverture[g][p] |= d.Semaines.Bits & kSemainesValidesDonnee;
      articles[g].push_back(a);
    }
  }
  const TCouvertureDonnee avant[2] = {couverture[0], couverture[1]};
  for (uint32_t p = premiere; p <= derniere; ++p) {
    // A removal clears the weeks from the requested genre only; the other genre keeps its own.
    if (!ajout)
      couverture[genre][p] &= ~w;
    else if (genre == GRDisponibilite) {
      couverture[GRDisponibilite][p] |= w;
      // Keeps the genres apart: over a wish of weeks 0b0111, an availability of 0b0011 leaves the
      // wish 0b0100.
      couverture[GRVoeu][p] &= ~w;
    } else {
      // The other way round, a wish of 0b0111 over an availability of 0b0011 adds only 0b0100.
      couverture[GRVoeu][p] |= w & ~couverture[GRDisponibilite][p];
    }
  }
  for (int g = GRVoeu; g <= GRDisponibilite; ++g) {
    // Equal coverage is not enough to skip the genre: records 0-1 and 2-3 with the same weeks form
    // one block, so two records against one block still lead to a rewrite as 0-3.
    if (couverture[g] == avant[g] && BlocsDonnee(avant[g]).size() == articles[g].size()) continue;
    std::vector<TBlocDonnee> voulus = BlocsDonnee(couverture[g]);
    // Records already equal to a wanted block stay; the others go.
    for (uint32_t a : articles[g]) {
      TypeDisponibiliteMemoire d;
      table->GetArticle(a, &d);
      const TBlocDonnee b{d.PlaceDebut, d.PlaceFin, d.Semaines.Bits & kSemainesValidesDonnee};
      auto trouve = std::find(voulus.begin(), voulus.end(), b);
      if (trouve != voulus.end())
        voulus.erase(trouve);
      else
        SupprimerArticle(table, a);
    }
    for (const TBlocDonnee& b : voulus) {
      TypeDisponibiliteMemoire d{};
      d.Genre = static_cast<uint8_t>(g);
      d.Article = proprietaire;
      d.PlaceDebut = b.premiere;
      d.PlaceFin = b.derniere;
      d.Semaines.Bits = b.semaines;
      uint32_t cree = 0;
      CreerArticle(table, &d, cree);
    }
  }
}

void TServiceDonnee::AjouterDisponibilite(int genreProprietaire, uint32_t proprietaire, Ref<IResultat>& resultat,
                                          uint8_t genre, const TypeDomaine& semaines, uint32_t derniere,
                                          uint32_t premiere) {
  resultat.Vider();
  Changer(genreProprietaire, proprietaire, genre, semaines, derniere, premiere, true);
}

void TServiceDonnee::EnleverDisponibilite(int genreProprietaire, uint32_t proprietaire, Ref<IResultat>& resultat,
                                          uint8_t genre, const TypeDomaine& semaines, uint32_t derniere,
                                          uint32_t premiere) {
  resultat.Vider();
  Changer(genreProprietaire, proprietaire, genre, semaines, derniere, premiere, false);
}

void TServiceDonnee::CopierDisponibilites(int genreProprietaire, uint32_t source, Ref<IResultat>& resultat,
                                          uint32_t cible) {
  resultat.Vider();
  TNetXiTQ* table = TableDisponibilites(genreProprietaire);
  std::vector<uint32_t> liste;
  // Genre -1 asks for both genres. The list is complete before the first creation, so the new
  // records are not walked in their turn.
  ListerDisponibilitesDe(table, source, -1, true, TypeDomaine{}, liste);
  Ref<IResultat> r;
  TGardeTransaction transaction(*this, r);
  for (uint32_t a : liste) {
    TypeDisponibiliteMemoire d;
    if (!table->GetArticle(a, &d)) continue;
    // The copy must not carry the number and ident of the source record; genre, places and weeks
    // stay as they were.
    d.Numero = 0;
    d.Ident = 0;
    d.Article = cible;
    uint32_t cree = 0;
    CreerArticle(table, &d, cree);
  }
}

// Genre -1 deletes both genres. The numbers are gathered first, so deleting does not disturb the
// search, and a missing owner ends the call quietly.
void TServiceDonnee::SupprimerDe(int genreProprietaire, uint32_t proprietaire, int genre) {
  if (!VerifierProprietaire(genreProprietaire, proprietaire, false)) return;
  TNetXiTQ* table = TableDisponibilites(genreProprietaire);
  std::vector<uint32_t> liste;
  ListerDisponibilitesDe(table, proprietaire, genre, true, TypeDomaine{}, liste);
  Ref<IResultat> r;
  TGardeTransaction transaction(*this, r);
  for (uint32_t a : liste) SupprimerArticle(table, a);
}

void TServiceDonnee::SupprimerDisponibilites(int genreProprietaire, uint32_t proprietaire, Ref<IResultat>& resultat) {
  resultat.Vider();
  SupprimerDe(genreProprietaire, proprietaire, -1);
}

void TServiceDonnee::SupprimerDisponibilitesDuGenre(int genreProprietaire, uint32_t proprietaire, uint8_t genre,
                                                    Ref<IResultat>& resultat) {
  resultat.Vider();
  SupprimerDe(genreProprietaire, proprietaire, genre);
}

namespace {

// The courses table's position, given back when the guard goes.
class TGardePositionCours {
 public:
  explicit TGardePositionCours(void* tampon) : tampon_(tampon) { XiEmpilerPosition(tampon_); }
  ~TGardePositionCours() { XiDepilerPosition(tampon_); }
  // A copied guard would give the same position back twice.
  TGardePositionCours(const TGardePositionCours&) = delete;
  TGardePositionCours& operator=(const TGardePositionCours&) = delete;

 private:
  void* tampon_;
};

constexpr uint16_t kMasqueCompactabilite = 0x66FF;
// The pair comparison stops once the value reaches this.
constexpr TypeEnsembleCompactabilite kCompactabiliteMaximale = 6;

bool AjouterFilsCourant(void* liste) {
  // The list travels as a void pointer, so the caller must pass a std::vector<uint32_t>.
  AjouterCoursCourant(*static_cast<std::vector<uint32_t>*>(liste));
  return false;
}

}  // namespace

void TServiceDonnee::CalculerCompactabiliteCoursPere(uint32_t cours) {
  TNetCours* table = GetNetCours();
  // Must come before the guard, which stacks the position on this very pointer.
  if (!table->GetXi()) return;
  TGardePositionCours position(table->GetXi());
  if (!XiLire(table->GetXi(), cours)) return;
  const uint8_t parente = table->Courant()->Parente;
  if (parente == CoursSimple) return;
  // For a child, this call must leave the father as the current record, since the next line takes
  // the current article as the father. A father record skips the call.
  if (parente == CoursFils && !EstCoursPereAvecFils()) return;
  const uint32_t pere = ArticleCourantDe(table);
  std::vector<uint32_t> fils;
  PourChaqueCoursFils(&AjouterFilsCourant, &fils, false);
  TypeEnsembleCompactabilite valeur = 0;
  // Writing i + 1 < size avoids the wrap that size - 1 would give on an empty list. With fewer
  // than two children the value stays 0; pairs giving 2 and 4 combine to 6 and end both loops.
  for (size_t i = 0; i + 1 < fils.size() && valeur != kCompactabiliteMaximale; ++i)
    for (size_t j = i + 1; j < fils.size() && valeur != kCompactabiliteMaximale; ++j)
      valeur |= ComparerCours(fils[i], fils[j], kMasqueCompactabilite);
  std::vector<uint32_t> famille = {pere};
  famille.insert(famille.end(), fils.begin(), fils.end());
  for (uint32_t c : famille) {
    // Each record is read whole and written back, so only the compactability changes.
    TypeCoursMemoire m;
    LireArticle(table, c, 0, &m);
    m.Compactabilite = valeur;
    ModifierArticle(table, c, &m);
  }
}

}  // namespace tq
