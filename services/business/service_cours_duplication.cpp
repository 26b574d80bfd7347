// The course service's duplication: a new unplaced course with the source's
// attributes, resources, memo, availabilities and protections on a
// reference week set, a father with its children; and the copy of a
// course's relations onto another course that the split shares.
#include <algorithm>
#include <bit>
#include <vector>

#include "base/resultats/catalogue.h"
#include "evaluator/course/placement_cours.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/disponibilite_cours.h"
#include "model/entities/disponibilites.h"
#include "model/entities/memo_cours.h"
#include "model/entities/operations_utilisateur.h"
#include "model/entities/protection_cours.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relation_parente_cours.h"
#include "model/walks/composantes_groupe.h"
#include "model/walks/tests_base.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/parameters/grille.h"
#include "services/business/service_cours.h"
#include "services/framework/operation_service.h"
#include "services/framework/protection_salle.h"

namespace tq {

namespace {

// Copies a course in two layers. The outer calls run the items, open the transaction and check the
// outcome, while one recursive routine stores the course, then its relations, then its children
// under the new father. The number 0 serves both as "no copy made" and as "no father given". The
// week set narrows on the way down, from the reference weeks to the course's weeks to those of
// each relation. Compaction and the final check come last because both work on the stored family,
// not on local copies.
constexpr int kDroitDupliquerCours = 30;
constexpr uint8_t kOperationDuplication = 4;

uint32_t SemainesDe(const TypeDomaine& d) { return static_cast<uint32_t>(std::popcount(SemainesValides(d).Bits)); }

// The union of the place intervals of the course's records of that genre,
// whatever their weeks.
std::vector<bool> PlacesDisponibilites(uint32_t cours, uint8_t genre, size_t places) {
  // Indexed by place. PlaceFin is inclusive, overlapping records simply set the same entries
  // twice, and places beyond the grid are cut off. Without a table nothing is marked.
  std::vector<bool> v(places, false);
  TNetXi* t = TableDisponibilitesCoursCourante();
  if (!t) return v;
  std::vector<uint32_t> liste;
  ListerDisponibilitesDe(t, cours, genre, true, TypeDomaine{}, liste);
  for (uint32_t a : liste) {
    TypeDisponibiliteMemoire d;
    if (!t->GetArticle(a, &d)) continue;
    for (uint32_t p = d.PlaceDebut; p <= d.PlaceFin && p < places; ++p) v[p] = true;
  }
  return v;
}

}  // namespace

Ref<IResultat> TServiceCours::DupliquerTableau(const std::vector<uint32_t>& ATableauCours,
                                               const TypeDomaineHebdomadaire& ADomaineDeReference,
                                               std::vector<uint32_t>& ATableauCoursDupliques,
                                               TypeOptionOperationTableau AOption) {
  // Normalised once here, so that all the items are cut to the same valid weeks.
  const TypeDomaine reference = SemainesValides(DomaineDepuisHebdomadaire(ADomaineDeReference));
  std::vector<uint32_t> dupliques;
  // Only the items that succeed give a duplicate.
  Ref<IResultat> r = ExecuterTableauCours(
      kOperationDuplication, ATableauCours, AOption,
      [&](uint32_t c, uint32_t&) -> Ref<IResultat> {
        uint32_t n = 0;
        Ref<IResultat> resultat = DupliquerCours(c, reference, n);
        // A null result counts as success, as does one that is neither an error nor a
        // cancellation. The output can therefore be shorter than the input, and its positions
        // don't match those of the source courses.
        if (!resultat || (!resultat->EstErreur() && !resultat->EstAnnulation())) dupliques.push_back(n);
        return resultat;
      },
      nullptr);
  ATableauCoursDupliques = std::move(dupliques);
  return r;
}

// Sets the output as the last step, so a failure on the way leaves it at 0.
Ref<IResultat> TServiceCours::DupliquerCours(uint32_t cours, const TypeDomaine& semaines, uint32_t& duplique) {
  duplique = 0;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TOperationService::VerifierDroit(kDroitDupliquerCours);
  uint32_t n = 0;
  DupliquerCoursSurDomaine(cours, semaines, n, 0);
  // No duplicate made: the missing course's read fails the item.
  VerifierArticle(GetNetCours(), n, 0);
  // Cutting the children to the reference weeks can make some identical or leave just one, which
  // compaction merges or folds into the father. CompacterCours returns at once inside a course
  // processing section, so this call has to stay outside one.
  const uint32_t r = CompacterCours(n);
  for (uint32_t k : TCours::EstCoursPere(r) ? TCours::GetCoursFils(r) : std::vector<uint32_t>{r})
    EstGroupeCoursIncoherentArticle(k, true);
  if (!VerifierCours(r, 0)) Lever(Nouveau<TResultatBaseContexteIncorrect>());
  duplique = n;
  return resultat;
}

// A placed course counts the weeks it holds inside the set, and a Superposable one keeps its full
// count whatever the set. Otherwise the count is capped by the possible weeks left: 5 weeks to
// place, possible on weeks 1 to 10, with a set of weeks 8 to 12, give min(5, 3) = 3.
uint32_t TServiceCours::CompterSemainesCoursSurDomaine(uint32_t cours, const TypeDomaine& semaines) {
  TypeCoursMemoire k;
  LireArticle(GetNetCours(), cours, 0, &k);
  if (EstCoursPlace(k.Etat)) return SemainesDe(InterDomaines(k.DomaineCours, semaines));
  if (k.Fractionnement == Superposable) return k.NombreSemaines;
  return std::min(k.NombreSemaines, SemainesDe(InterDomaines(k.DomainePotentiel, semaines)));
}

// Looks for at least one relation that shares a week with the cut course and whose resource isn't
// a protected room. A course without relations has none, so it gives no duplicate.
bool TServiceCours::AvecRessourceDuplicable(uint32_t cours, const TypeDomaine& semaines) {
  TypeCoursMemoire c;
  LireArticle(GetNetCours(), cours, 0, &c);
  const TypeDomaine x = InterDomaines(c.DomainePotentiel, semaines);
  if (x.EstVide()) return false;
  return ParcourirRelationsDuCours(GetNetRelationCours(), cours, 0, [&](uint32_t, const TypeRelationCoursMemoire& r) {
    return DomainesSeRencontrent(r.Semaines, x) && !EstSalleProtegeePourService(r.Ressource);
  });
}

// Calls itself once per child, with the duplicated father's number in pere; 0 means a top-level
// call. The output stays 0 when the source is missing, has no resource to copy or keeps no week.
// DupliquerCours turns that into a failure for the top course, while a child is just left out.
void TServiceCours::DupliquerCoursSurDomaine(uint32_t cours, const TypeDomaine& semaines, uint32_t& duplique,
                                             uint32_t pere) {
  duplique = 0;
  TNetCours* table = GetNetCours();
  TypeCoursMemoire c;
  TypeDomaine duPere{};
  if (pere) {
    LireArticle(table, cours, 0, &c);
    if (c.Parente != CoursFils) Lever(Nouveau<TResultatBaseContexteIncorrect>());
    TypeCoursMemoire p;
    LireArticle(table, pere, 0, &p);
    duPere = SemainesValides(p.DomainePotentiel);
  }
  if (!table->ExisteArticle(cours) || !AvecRessourceDuplicable(cours, semaines)) return;
  LireArticle(table, cours, 0, &c);
  const std::string memo = TexteMemoCours(&BaseCouranteTQ(), c.Memo);
  const auto places = static_cast<size_t>(std::max(0, NombrePlacesParSemaine()));
  std::vector<bool> disponibles(places, false), voeux(places, false);
  // For a child both tables stay all false, so the loop further down writes no availability even
  // when that child becomes a simple course.
  if (c.Parente != CoursFils) {
    disponibles = PlacesDisponibilites(cours, GRDisponibilite, places);
    voeux = PlacesDisponibilites(cours, GRVoeu, places);
  }
  const std::vector<uint32_t> fils = c.Parente == CoursPere ? TCours::GetCoursFils(cours) : std::vector<uint32_t>{};
  TypeCoursMemoire n = c;
  if (c.Mobile) {
    // A father's count is rebuilt from what its children keep on the set: children keeping 3 and 2
    // weeks give 5. The cap below still applies, so with 4 possible weeks left the father gets 4,
    // unless it is Superposable.
    if (c.Parente == CoursPere) {
      n.NombreSemaines = 0;
      for (uint32_t k : fils) n.NombreSemaines += CompterSemainesCoursSurDomaine(k, semaines);
    }
    n.DomainePotentiel = InterDomaines(c.DomainePotentiel, semaines);
    // A placed course keeps as many weeks as it held inside the set: held on weeks 3 to 8 with a
    // set of weeks 1 to 5, it keeps 3.
    if (c.Parente != CoursPere && EstCoursPlace(c.Etat)) {
      n.NombreSemaines = SemainesDe(InterDomaines(c.DomaineCours, semaines));
    } else if (c.Fractionnement != Superposable) {
      n.NombreSemaines = std::min(n.NombreSemaines, SemainesDe(n.DomainePotentiel));
    }
    // Comes after the count, which has to be capped by the child's own possible weeks and not by
    // the wider ones of its father.
    if (pere) n.DomainePotentiel = duPere;
    n.DomaineCours = TypeDomaine{};
  } else {
    n.DomainePotentiel = InterDomaines(c.DomainePotentiel, semaines);
    n.DomaineCours = n.DomainePotentiel;
    n.NombreSemaines = SemainesDe(n.DomainePotentiel);
  }
  if (n.NombreSemaines == 0) return;
  const uint32_t nonPlace = GetPlaceNonPlace(&BaseCouranteTQ());
  // A child copied without its father has no family to join.
  if (c.Parente == CoursFils && !pere) n.Parente = CoursSimple;
  n.Etat = APoser;
  n.Place = nonPlace;
  n.DrapeauxPlacement = 0;
  AffecterReferenceUtilisateur(n.Proprietaire, BaseUtilisateurs().GetIdentifiantUtilisateurCourant());
  // Compactabilite records the differences found between members of a family, so it has no meaning
  // on a simple course.
  if (n.Parente == CoursSimple) n.Compactabilite = 0;
  // The memo record stays with the source. If both courses pointed to it, deleting one would
  // delete the other's memo as well.
  n.Memo = 0;
  n.Numero = 0;
  n.Ident = 0;
  uint32_t cree = 0;
  CreerArticle(table, &n, cree);
  duplique = cree;
  if (!memo.empty())
    ChangerArticle<TypeCoursMemoire>(table, cree, 0, [&](TypeCoursMemoire& m) { AffecterMemoCours(m, memo); });
  if (n.Parente != CoursFils) {
    // One record per run of places, on all weeks, availabilities first.
    for (const auto& [genre, bits] : {std::pair{GRDisponibilite, &disponibles}, std::pair{GRVoeu, &voeux}}) {
      // Turns the marked places into inclusive intervals: places 3, 4, 5 and 9 give the records 3
      // to 5 and 9 to 9.
      for (size_t p = 0; p < places;) {
        if (!(*bits)[p]) {
          ++p;
          continue;
        }
        size_t fin = p;
        while (fin + 1 < places && (*bits)[fin + 1]) ++fin;
        AjouterDisponibilite(cree, static_cast<uint32_t>(p), static_cast<uint32_t>(fin),
                             DomaineVersHebdomadaire(TypeDomaine{kSemainesValides}), genre);
        p = fin + 1;
      }
    }
  } else {
    // Both ends of the link are checked for existence, so the child has to be stored first.
    CreerRelationParenteCours(pere, cree);
  }
  // A child's relations may cover any reference week of the new father, not just the child's own
  // cut weeks. Each relation is still limited to its own weeks when it is copied.
  const TypeDomaine w = n.Parente == CoursFils ? InterDomaines(semaines, duPere) : InterDomaines(n.DomainePotentiel, semaines);
  DupliquerRelationsCours(cours, cree, w, true);
  // The new father is already stored, so the children can read its possible weeks and link to it.
  for (uint32_t k : fils) {
    uint32_t sien = 0;
    DupliquerCoursSurDomaine(k, semaines, sien, cree);
  }
  if (n.Parente != CoursFils && !EstCoursProtegePourUtilisateur(cours)) DupliquerProtectionsCours(cours, cree);
  // Done once per family, after the children are in place. The course is read back because the
  // steps above work on the stored record, not on n.
  if (n.Parente != CoursFils) {
    TSectionTraitementCours section;
    TypeResultatPlacement place;
    TPlacementParServiceEnCours parService;
    TypeCoursMemoire d;
    LireArticle(table, cree, 0, &d);
    PlacerCours(cree, APoser, static_cast<int32_t>(nonPlace), d.DomainePotentiel, true, 0,
                TypeDomaine{kSemainesValides}, false, place);
  }
}

void TServiceCours::DupliquerRelationsCours(uint32_t source, uint32_t cible, const TypeDomaine& semaines,
                                            bool testerProtegees) {
  TGardeCurseurCours position;
  TNetRelationCours* relations = GetNetRelationCours();
  std::vector<uint32_t> reutilisables, aCopier;
  // Listed before copying, so that the relations created below aren't taken for reusable ones.
  ParcourirRelationsDuCours(relations, cible, 0, [&](uint32_t a, const TypeRelationCoursMemoire&) {
    reutilisables.push_back(a);
    return false;
  });
  TRelationCours::GetRessourcesCours(source, aCopier);
  for (uint32_t r : aCopier) DupliquerRelationCours(r, cible, semaines, reutilisables, testerProtegees);
  // What the copy didn't reuse goes: a target with 3 relations that receives 2 has the first two
  // overwritten and the third deleted. The test skips a relation that is already gone when its
  // turn comes.
  for (uint32_t r : reutilisables)
    if (relations->ExisteArticle(r)) SupprimerRelationCours(r, true);
}

void TServiceCours::DupliquerRelationCours(uint32_t relation, uint32_t cible, const TypeDomaine& semaines,
                                           std::vector<uint32_t>& reutilisables, bool testerProtegees) {
  TNetRelationCours* relations = GetNetRelationCours();
  TypeRelationCoursMemoire r;
  LireArticle(relations, relation, 0, &r);
  // Both early returns come before a reusable relation is taken, so a skipped source relation uses
  // none up.
  if (testerProtegees && EstSalleProtegeePourService(r.Ressource)) return;
  const TypeDomaine x = InterDomaines(r.Semaines, semaines);
  if (x.EstVide()) return;
  if (reutilisables.empty()) {
    uint32_t cree = 0;
    CreerRelationCours(cible, r.Ressource, DomaineVersHebdomadaire(x), testerProtegees, cree);
    return;
  }
  const uint32_t q = reutilisables.front();
  reutilisables.erase(reutilisables.begin());
  TypeRelationCoursMemoire nouvelle;
  LireArticle(relations, q, 0, &nouvelle);
  // The overwritten relation keeps its own identity while all its other content comes from the
  // source.
  const uint32_t numero = nouvelle.Numero, ident = nouvelle.Ident;
  nouvelle = r;
  nouvelle.Numero = numero;
  nouvelle.Ident = ident;
  nouvelle.Cours = cible;
  nouvelle.Semaines = x;
  ModifierArticle(relations, q, &nouvelle);
  ModifierRelationCours(q, DomaineVersHebdomadaire(x));
}

void TServiceCours::DupliquerProtectionsCours(uint32_t source, uint32_t cible) {
  TNetProtectionCours* protections = GetNetProtectionCours();
  TypeCoursMemoire t;
  LireArticle(GetNetCours(), cible, 0, &t);
  std::vector<uint32_t> liste;
  ListerProtectionsCours(source, liste);
  for (uint32_t p : liste) {
    TypeProtectionCoursMemoire m;
    LireArticle(protections, p, 0, &m);
    // The duplicate's owner needs no designation on a course of their own.
    if (EstDesignationDeUtilisateur(m.Designation, t.Proprietaire)) continue;
    TypeProtectionCoursMemoire copie{};
    copie.Cours = cible;
    copie.Designation = m.Designation;
    uint32_t cree = 0;
    CreerArticle(protections, &copie, cree);
  }
  TypeCoursMemoire s;
  LireArticle(GetNetCours(), source, 0, &s);
  // Tested after the copies, since one of them may already let the source's owner reach the
  // duplicate.
  if (EstCoursInaccessiblePourUtilisateur(cible, s.Proprietaire)) {
    TypeProtectionCoursMemoire proprietaire{};
    proprietaire.Cours = cible;
    proprietaire.Designation.Genre = TypeGenreAdministre::User;
    AffecterReferenceDansDesignation(proprietaire.Designation, s.Proprietaire);
    uint32_t cree = 0;
    CreerArticle(protections, &proprietaire, cree);
  }
}

}  // namespace tq
