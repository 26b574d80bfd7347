// The course families: a course split on a week set becomes a father whose
// children carry disjoint parts of its weeks, each with its own record; the
// compaction merges the children that became identical again and turns a
// father left with one child back into a simple course.
#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "base/debogage/journal_debug.h"
#include "base/resultats/catalogue.h"
#include "evaluator/course/placement_cours.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/memo_cours.h"
#include "model/entities/placement_cours.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relation_parente_cours.h"
#include "model/walks/composantes_groupe.h"
#include "services/business/service_cours.h"
#include "services/client/journal_operations.h"
#include "services/framework/operation_service.h"

namespace tq {

namespace {

// Splits courses and merges them back, keeping each father in step with its children. A split
// stores one new child, or two when a simple course first becomes a father, and divides the week
// count between them so that the total is unchanged. Compaction goes the other way: it merges
// equal siblings, rebuilds the father from those left, and folds a last child into it. Both work
// inside a processing section, in which a nested compaction returns at once, so a split can't be
// undone half way. The routines at the end handle the relations, links and memos that go with a
// course.
constexpr uint8_t kOperationFractionnement = 9;
constexpr uint8_t kOperationCompactage = 28;
// Every criterion of the course comparison.
constexpr uint16_t kCriteresFusion = 0x7FFF;
// The availabilities' owner kind of a course.
constexpr int kProprietaireCoursFamille = 0;

bool EstSuperposable(const TypeCoursMemoire& c) { return c.Fractionnement == Superposable; }

// A course that leaves its family goes as placed, not locked.
void ReposerCoursImpose(TServiceCours& service, uint32_t cours, const TypeCoursMemoire& c) {
  // The whole record is written from the caller's copy, so that copy has to be current or later
  // changes are lost.
  if (c.Etat != Impose) return;
  TypeCoursMemoire pose = c;
  pose.Etat = Pose;
  service.ModifierArticle(service.GetNetCours(), cours, &pose);
}

// Case-insensitive order of memo texts.
bool MemoAvant(const std::string& a, const std::string& b) {
  // An empty text comes before any other, and a text comes before a longer one that starts with
  // it. The casts are needed because tolower is undefined for negative char values.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

// A course's relations in article order.
std::vector<std::pair<uint32_t, TypeRelationCoursMemoire>> RelationsDuCoursTriees(TNetRelationCours* t,
                                                                                  uint32_t cours) {
  // The result is a copy, so callers can change or delete relations while they go through it. The
  // fixed order also makes the ranks in FusionnerRelationsCours repeatable.
  std::vector<std::pair<uint32_t, TypeRelationCoursMemoire>> v;
  ParcourirRelationsDuCours(t, cours, 0, [&](uint32_t a, const TypeRelationCoursMemoire& r) {
    v.emplace_back(a, r);
    return false;
  });
  std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return v;
}

}  // namespace

// ------------------------------------------------------------ split

Ref<IResultat> TServiceCours::TesterFractionnement(const TypeCoursMemoire& c, const TypeDomaine& semaines,
                                                   uint32_t nombre) {
  // Returns null when the split is possible. Both sides have to keep something: fewer weeks than
  // the course has must be taken, and weeks must remain outside the set. For a course of 6 weeks,
  // unplaced and possible on weeks 1 to 10, taking 4 on weeks 1 to 4 passes, while taking 6, or
  // asking for weeks 1 to 10, is refused. A Superposable course is tested on the count alone.
  const bool superposable = EstSuperposable(c);
  const TypeDomaine s = SemainesValides(semaines);
  // A fixed or placed course is split on the weeks it holds, a mobile one still to be placed on
  // those it could take.
  const TypeDomaine& x = (!c.Mobile || EstCoursPlace(c.Etat)) ? c.DomaineCours : c.DomainePotentiel;
  const bool possible = nombre > 0 && (!s.EstVide() || superposable) && (DomainesSeRencontrent(s, x) || superposable) &&
                        nombre < c.NombreSemaines && (superposable || !DomaineSauf(x, s).EstVide());
  return possible ? Ref<IResultat>() : Ref<IResultat>(Nouveau<TResultatBaseFractionnementImpossible>());
}

Ref<IResultat> TServiceCours::Fractionner(const uint32_t& ANumeroCours, const TypeDomaineHebdomadaire& ADomaineScission,
                                          const uint32_t& ANbSemainesScission, uint32_t& ANoCoursDansFraction,
                                          uint32_t& ANoCoursHorsFraction) {
  TOperationService operation;
  const auto notifieur = Notifieur(kOperationFractionnement);
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  ANoCoursDansFraction = ANoCoursHorsFraction = 0;
  TypeCoursMemoire c;
  LireArticle(GetNetCours(), ANumeroCours, 0, &c);
  if (c.Parente == CoursPere) Lever(Nouveau<TResultatBaseContexteIncorrect>());
  const TypeDomaine scission = SemainesValides(DomaineDepuisHebdomadaire(ADomaineScission));
  TypeDomaine s = InterDomaines(scission, c.DomainePotentiel);
  // The requested number counts just for a mobile course that isn't placed, and is capped by the
  // weeks available: 5 asked with 3 in the set gives 3. For the others the weeks themselves decide
  // the number.
  uint32_t n = NombreSemainesDomaine(s);
  if (c.Mobile && EstCoursPlace(c.Etat)) {
    n = NombreSemainesDomaine(InterDomaines(scission, c.DomaineCours));
  } else if (c.Mobile) {
    n = std::min(ANbSemainesScission, n);
  }
  if (s.EstVide()) Lever(Nouveau<TResultatBaseModificationHorsDomaine>());
  resultat = TesterFractionnement(c, s, n);
  if (resultat) return resultat;
  {
    // The section ends with this block, before the operation is journalled.
    TSectionTraitementCours section;
    resultat = ScinderCours(ANumeroCours, s, n, ANoCoursDansFraction, ANoCoursHorsFraction);
  }
  if (resultat) return resultat;
  // The split takes every week asked that the course has.
  if (!s.EstVide()) Lever(Nouveau<TResultatBaseContexteIncorrect>());
  JournaliserOperation(kOperationFractionnement, true, ANumeroCours);
  return resultat;
}

// On return, semaines holds the weeks this course didn't take. That also applies to a refusal when
// the set meets the course's possible weeks, so the caller has to look at the result as well as at
// the weeks.
Ref<IResultat> TServiceCours::ScinderCours(uint32_t cours, TypeDomaine& semaines, uint32_t nombre,
                                           uint32_t& dansFraction, uint32_t& horsFraction) {
  TypeCoursMemoire c;
  LireArticle(GetNetCours(), cours, 0, &c);
  if (Ref<IResultat> refus = TesterFractionnement(c, semaines, nombre)) {
    // The whole course counts as inside.
    if (DomainesSeRencontrent(semaines, c.DomainePotentiel)) {
      dansFraction = cours;
      horsFraction = 0;
      semaines = DomaineSauf(semaines, c.DomainePotentiel);
    }
    return refus;
  }
  const TypeDomaine x = InterDomaines(semaines, c.Mobile ? c.DomainePotentiel : c.DomaineCours);
  if (x.EstVide()) Lever(Nouveau<TResultatBaseContexteIncorrect>());
  const uint32_t d = EstSuperposable(c) ? nombre : std::min(nombre, NombreSemainesDomaine(x));
  if (c.NombreSemaines < d) Lever(Nouveau<TResultatBaseContexteIncorrect>());
  if (c.Parente == CoursSimple) {
    // The father is stored first because the calls below read it both as model and as father. It
    // keeps its held weeks in the meantime, which both children need to work out their possible
    // weeks.
    c.Parente = CoursPere;
    ModifierArticle(GetNetCours(), cours, &c);
    // Each call names what its child gives up. Take a mobile course held on weeks 1 to 6 and
    // possible on 1 to 10, split on weeks 1 and 2. The outside child gives up 2 weeks and holds 3
    // to 6; the inside child gives up 4 and holds 1 and 2.
    horsFraction = CreerCoursFraction(cours, cours, x, d);
    dansFraction = CreerCoursFraction(cours, cours, DomaineSauf(c.DomainePotentiel, x), c.NombreSemaines - d);
  } else {
    // The sibling is created from the course before the course is reduced. In the other order the
    // model would already have lost the count and weeks the sibling is to take.
    horsFraction = CreerCoursFraction(cours, TCours::GetCoursPere(cours), x, d);
    ReduireCours(cours, c.NombreSemaines - d, DomaineSauf(c.DomainePotentiel, x));
    dansFraction = cours;
  }
  semaines = DomaineSauf(semaines, x);
  return nullptr;
}

uint32_t TServiceCours::CreerCoursFraction(uint32_t modele, uint32_t pere, const TypeDomaine& retirees,
                                           uint32_t retire) {
  TypeCoursMemoire k, f;
  LireArticle(GetNetCours(), modele, 0, &k);
  LireArticle(GetNetCours(), pere, 0, &f);
  // The counts are subtracted without a sign, so a larger retire would wrap round to a huge number
  // of weeks.
  if (k.NombreSemaines < retire) Lever(Nouveau<TResultatBaseContexteIncorrect>());
  TypeCoursMemoire n = k;
  n.Numero = 0;
  n.Ident = 0;
  n.Parente = CoursFils;
  n.NombreSemaines = k.NombreSemaines - retire;
  n.DomaineCours = DomaineSauf(k.DomaineCours, retirees);
  // The child may use the weeks its father doesn't hold, plus its own. With a father held on weeks
  // 1 to 6 and possible on 1 to 10, the child holding 3 to 6 gets 3 to 10, and the one holding 1
  // and 2 gets 1, 2 and 7 to 10. When nothing is held, the child keeps all the model's possible
  // weeks and just the count is divided.
  if (!EstSuperposable(k))
    n.DomainePotentiel = UnionDomaines(DomaineSauf(k.DomainePotentiel, f.DomaineCours), n.DomaineCours);
  // A placed course without weeks is off the grid, its place with it.
  if (n.DomaineCours.EstVide() && EstCoursPlace(n.Etat)) {
    n.Etat = APoser;
    n.Place = GetPlaceNonPlace(&BaseCouranteTQ());
  }
  // Cleared so that AffecterMemoCours creates a memo for the child. With the model's number still
  // there, it would edit or delete the model's memo instead.
  n.Memo = 0;
  uint32_t cree = 0;
  CreerArticle(GetNetCours(), &n, cree);
  AffecterMemoCours(cree, TexteMemoCours(&BaseCouranteTQ(), k.Memo));
  CreerRelationParenteCours(pere, cree);
  DupliquerRelationsCours(modele, cree);
  Ref<IResultat> copie;
  CopierDisponibilites(kProprietaireCoursFamille, modele, copie, cree);
  TransfererRelationsDeposePar(modele, cree);
  return cree;
}

// Leaves the course with the part that its new sibling didn't take. The sibling has to be stored
// already, since its weeks are removed from the possible ones here.
void TServiceCours::ReduireCours(uint32_t cours, uint32_t retire, const TypeDomaine& retirees) {
  TypeCoursMemoire c;
  LireArticle(GetNetCours(), cours, 0, &c);
  if (!EstSuperposable(c)) {
    TypeDomaine freres;
    GetDomainePlaceDesFreresDuCours(cours, freres);
    c.DomainePotentiel = DomaineSauf(c.DomainePotentiel, freres);
  }
  if (c.NombreSemaines < retire) Lever(Nouveau<TResultatBaseContexteIncorrect>());
  c.NombreSemaines -= retire;
  c.DomaineCours = DomaineSauf(c.DomaineCours, retirees);
  // A course that isn't mobile can be nowhere but on its held weeks, so both sets stay equal.
  if (!c.Mobile) c.DomainePotentiel = c.DomaineCours;
  ModifierArticle(GetNetCours(), cours, &c);
  // Has to follow the write, because the relations are cut to the held weeks read back from the
  // stored course.
  if (!c.Mobile) RestreindreRelationsCours(cours);
}

// ------------------------------------------------------------ compaction

void TServiceCours::EcrireCoursSiChange(uint32_t cours, TypeCoursMemoire& c) {
  TypeCoursMemoire avant;
  LireArticle(GetNetCours(), cours, 0, &avant);
  // The comparison covers raw bytes, padding included, so c should start as a copy of the stored
  // record. A difference in padding alone costs no more than a needless write.
  if (std::memcmp(&avant, &c, sizeof c) != 0) ModifierArticle(GetNetCours(), cours, &c);
}

Ref<IResultat> TServiceCours::CompacterTableau(const std::vector<uint32_t>& ATableauCours,
                                               std::vector<uint32_t>& ATableauCoursDest,
                                               TypeOptionOperationTableau AOption) {
  return ExecuterTableauCours(
      kOperationCompactage, ATableauCours, AOption,
      [this](uint32_t c, uint32_t& destination) -> Ref<IResultat> {
        // The destination differs from the item when a last child has been folded into its father:
        // the father's number is then returned.
        destination = CompacterCours(c);
        return nullptr;
      },
      &ATableauCoursDest);
}

// Given a father, it compares all the children with one another; given a child, it compares just
// that child with its siblings. A simple course, or a call made inside a processing section, is
// returned unchanged.
uint32_t TServiceCours::CompacterCours(uint32_t cours) {
  uint32_t resultatCours = cours;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TypeCoursMemoire c;
  LireArticle(GetNetCours(), cours, 0, &c);
  if (EstDansSectionTraitementCours() || c.Parente == CoursSimple) return resultatCours;
  TSectionTraitementCours section;
  std::vector<uint32_t> liste;
  uint32_t pere = cours;
  const bool unePasse = c.Parente == CoursFils;
  if (unePasse) {
    // The given child goes first because merges keep the first course and delete the other, so its
    // number survives them.
    liste.push_back(cours);
    for (uint32_t frere : TCours::GetCoursFreres(cours))
      if (frere != cours) liste.push_back(frere);
    pere = TCours::GetCoursPere(cours);
    if (!pere) Lever(Nouveau<TResultatBaseContexteIncorrect>());
  } else {
    liste = TCours::GetCoursFils(cours);
  }
  TypeEnsembleCompactabilite differences = 0;
  bool reconstruit = false;
  if (liste.size() > 1) {
    // Each pass compares the first course with the rest and then drops it. With children A, B, C
    // and D where A equals C, the first pass merges C into A and keeps B and D, and the second
    // compares B with D.
    do {
      const uint32_t a = liste.front();
      std::vector<uint32_t> restants;
      for (size_t i = 1; i < liste.size(); ++i) {
        const uint32_t b = liste[i];
        if (FusionnerCoursFreres(a, b)) continue;
        // Also reached when a merge of equal courses failed. The sibling then stays in the family
        // and is still compared in later passes.
        differences |= ComparerCours(a, b, kCriteresFusion);
        restants.push_back(b);
      }
      liste = std::move(restants);
    } while (!unePasse && liste.size() > 1);
    ReconstruirePere(pere);
    reconstruit = true;
  }
  if (TCours::GetNombreCoursFils(pere) == 1) {
    // A father that had one child from the start skipped the loop, so its values haven't been
    // rebuilt yet.
    if (!reconstruit) ReconstruirePere(pere);
    const uint32_t k = TCours::GetCoursFils(pere).front();
    TypeCoursMemoire fils;
    // Read before the child is changed and deleted. This copy keeps the place, and the state from
    // before ReposerCoursImpose, for the father to take over.
    LireArticle(GetNetCours(), k, 0, &fils);
    TransfererRelationsDeposePar(k, pere);
    ReposerCoursImpose(*this, k, fils);
    // The father's relations become its last child's before it goes.
    MAJRelationsCoursPourPereNumero(pere);
    SupprimerCoursFils(k);
    // Read again so that the write below doesn't undo what the calls above did to the father.
    TypeCoursMemoire p;
    LireArticle(GetNetCours(), pere, 0, &p);
    // Rebuilding gave the father the "not placed" place, so the real one has to come from the
    // child.
    p.Place = fils.Place;
    p.Matiere = fils.Matiere;
    if (p.Etat == APoser) p.Etat = fils.Etat;
    p.Parente = CoursSimple;
    p.Compactabilite = 0;
    ModifierArticle(GetNetCours(), pere, &p);
    if (EstCoursPlace(p.Etat)) TCours::ActualiserRessourcesCours(pere, 1, TypeDomaine{}, 1);
    resultatCours = pere;
  } else if (reconstruit) {
    const auto m = static_cast<uint8_t>(differences & ~(1u << NonIdentique));
    std::vector<uint32_t> famille = TCours::GetCoursFils(pere);
    famille.push_back(pere);
    // Father and children all store the same set of differences, without the NonIdentique bit.
    for (uint32_t k : famille) {
      TypeCoursMemoire r;
      LireArticle(GetNetCours(), k, 0, &r);
      r.Compactabilite = m;
      EcrireCoursSiChange(k, r);
    }
  }
  return resultatCours;
}

// Merges b into a and deletes b. False means that the two differ or that the merge failed; either
// way both courses remain.
bool TServiceCours::FusionnerCoursFreres(uint32_t a, uint32_t b) {
  if (ComparerCours(a, b, kCriteresFusion) != 0) return false;
  try {
    // Its own transaction: a merge that fails half way leaves nothing.
    Ref<IResultat> resultat;
    TGardeTransaction transaction(*this, resultat);
    TypeCoursMemoire cb;
    LireArticle(GetNetCours(), b, 0, &cb);
    // Relations move before b is deleted, since its deletion takes its remaining relations with
    // it. The copy cb still supplies its weeks and state afterwards.
    TransfererRelationsDeposePar(b, a);
    FusionnerRelationsCours(b, a);
    ReposerCoursImpose(*this, b, cb);
    SupprimerCoursFils(b);
    TypeCoursMemoire ca;
    LireArticle(GetNetCours(), a, 0, &ca);
    if (ca.Etat == APoser && cb.Etat == EnEchec) {
      TypeResultatPlacement place;
      PlacerCours(a, EnEchec, NombrePlacesParSemaine(), ca.DomainePotentiel, false, 0, ca.DomainePotentiel, false,
                  place);
      // Placement can hand back another course number, and the rest of the merge has to go on with
      // that one.
      if (place.CoursFinal) a = place.CoursFinal;
      LireArticle(GetNetCours(), a, 0, &ca);
    }
    // Reverses a split: 2 weeks held on 1 and 2, merged with 4 weeks held on 3 to 6, give 6 weeks
    // held on 1 to 6.
    ca.DomaineCours = UnionDomaines(ca.DomaineCours, cb.DomaineCours);
    ca.DomainePotentiel = UnionDomaines(ca.DomainePotentiel, cb.DomainePotentiel);
    ca.NombreSemaines += cb.NombreSemaines;
    ca.Effectif = std::max(ca.Effectif, cb.Effectif);
    ModifierArticle(GetNetCours(), a, &ca);
    if (ca.Mobile && !EstSuperposable(ca)) PropagerDomaineAuxCoursFils(a);
    EstGroupeCoursIncoherentArticle(a, true);
    return true;
  } catch (const std::exception& e) {
    EcrireJournalDebug(std::string("FusionnerCoursFreres ") + std::to_string(a) + " " + std::to_string(b) + " : " +
                       e.what());
    return false;
  }
}

void TServiceCours::FusionnerRelationsCours(uint32_t b, uint32_t a) {
  TypeCoursMemoire cb;
  LireArticle(GetNetCours(), b, 0, &cb);
  if (cb.Parente != CoursFils || cb.Mobile) return;
  TNetRelationCours* relations = GetNetRelationCours();
  // A course can have several relations with the same resource, so they are paired by rank: the
  // first with a resource gets 0, the next 1, then 2. A found resource yields at least 1, which is
  // why 0 below means that it is new to the list.
  std::vector<std::pair<uint32_t, uint32_t>> rangs;  // (resource, rank so far)
  for (const auto& [article, r] : RelationsDuCoursTriees(relations, b)) {
    uint32_t rang = 0;
    for (auto& [ressource, n] : rangs)
      if (ressource == r.Ressource) rang = ++n;
    if (!rang) rangs.emplace_back(r.Ressource, 0);
    // A's relation of the same rank with the resource takes both weeks.
    std::vector<std::pair<uint32_t, TypeRelationCoursMemoire>> deA;
    // Read again for each relation of b, because the previous step may have added one to a or
    // removed one.
    for (const auto& p : RelationsDuCoursTriees(relations, a))
      if (p.second.Ressource == r.Ressource) deA.push_back(p);
    if (rang < deA.size()) {
      TypeRelationCoursMemoire ra = deA[rang].second;
      const TypeDomaine u = UnionDomaines(ra.Semaines, r.Semaines);
      // Neither relation has a week left, so the pair is dropped. Otherwise the stored relation is
      // written just when b adds weeks: 1 to 2 with 3 to 6 becomes 1 to 6.
      if (u.EstVide()) {
        SupprimerArticle(relations, deA[rang].first);
      } else if (u.Bits != SemainesValides(ra.Semaines).Bits) {
        ra.Semaines = u;
        ModifierArticle(relations, deA[rang].first, &ra);
        TRelationCours::ActualiserRessource(deA[rang].first);
      }
    } else if (!SemainesValides(r.Semaines).EstVide()) {
      // With no relation of that rank in a, b's is copied under a new identity, provided it has
      // weeks.
      TypeRelationCoursMemoire copie = r;
      copie.Numero = 0;
      copie.Ident = 0;
      copie.Cours = a;
      uint32_t cree = 0;
      CreerArticle(relations, &copie, cree);
      TRelationCours::ActualiserRessource(cree);
    }
  }
}

void TServiceCours::SupprimerCoursFils(uint32_t fils) {
  TypeCoursMemoire k;
  LireArticle(GetNetCours(), fils, 0, &k);
  if (k.Parente != CoursFils) Lever(Nouveau<TResultatBaseContexteIncorrect>());
  TSectionTraitementCours section;
  // Taking the course off the grid can hand back another number, and it is that course which has
  // to be deleted.
  uint32_t suppression = fils;
  // A course off the grid has nothing to unplace.
  if (EstCoursPlace(k.Etat)) {
    TypeResultatPlacement place;
    const TypeDomaine toutes{kSemainesValides};
    PlacerCours(fils, APoser, NombrePlacesParSemaine(), toutes, false, 0, toutes, false, place);
    if (place.CoursFinal) suppression = place.CoursFinal;
  }
  SupprimerArticleCours(suppression, true);
}

void TServiceCours::ReconstruirePere(uint32_t pere) {
  TypeCoursMemoire f;
  LireArticle(GetNetCours(), pere, 0, &f);
  if (f.Parente != CoursPere) Lever(Nouveau<TResultatBaseContexteIncorrect>());
  // Starting values for the pass over the children, which adds up the counts, unites the weeks and
  // picks the state that takes priority.
  f.Etat = NonPlacable;
  f.DomaineCours = TypeDomaine{};
  f.DomainePotentiel = TypeDomaine{};
  f.NombreSemaines = 0;
  std::string memo = TexteMemoCours(&BaseCouranteTQ(), f.Memo);
  bool premier = true;
  for (uint32_t k : TCours::GetCoursFils(pere)) {
    AjouterFilsAuPere(k, premier, f, memo);
    premier = false;
  }
  // Written once, and only when the children changed it.
  EcrireCoursSiChange(pere, f);
  // Has to come after the write above. It reads the course again and may change its Memo number,
  // which a later write of f would put back to the old one.
  AffecterMemoCours(pere, memo);
}

// The first child sets the values outright. Later ones lower the Typologie and weightings to the
// smallest, while Duree, Protection and Proprietaire stay those of the first.
void TServiceCours::AjouterFilsAuPere(uint32_t fils, bool premier, TypeCoursMemoire& f, std::string& memo) {
  TypeCoursMemoire k;
  LireArticle(GetNetCours(), fils, 0, &k);
  if (k.Parente != CoursFils) Lever(Nouveau<TResultatBaseContexteIncorrect>());
  const std::string texte = TexteMemoCours(&BaseCouranteTQ(), k.Memo);
  if (premier) {
    memo = texte;
    f.Duree = k.Duree;
    f.Typologie = k.Typologie;
    f.Ponderation = k.Ponderation;
    f.PonderationT2 = k.PonderationT2;
    f.Protection = k.Protection;
    f.Proprietaire = k.Proprietaire;
  } else {
    // The text that sorts first wins, so one child without a memo leaves the father without one.
    if (MemoAvant(texte, memo)) memo = texte;
    // The first in its table's order: the lower article.
    f.Typologie = std::min(f.Typologie, k.Typologie);
    f.Ponderation = std::min(f.Ponderation, k.Ponderation);
    f.PonderationT2 = std::min(f.PonderationT2, k.PonderationT2);
  }
  f.Effectif = std::max(f.Effectif, k.Effectif);
  f.Etat = ChoisirEtatPrioritaire(static_cast<TypeEtatCours>(f.Etat), static_cast<TypeEtatCours>(k.Etat));
  f.Place = GetPlaceNonPlace(&BaseCouranteTQ());
  f.DomainePotentiel = UnionDomaines(f.DomainePotentiel, k.DomainePotentiel);
  f.DomaineCours = UnionDomaines(f.DomaineCours, k.DomaineCours);
  f.NombreSemaines += k.NombreSemaines;
}

// Lighter than ReconstruirePere: it refreshes the weeks and their count, and leaves state, memo
// and other attributes alone. The father is stored before its relations are updated.
void TServiceCours::RecalculerDomainesPere(uint32_t pere) {
  TypeCoursMemoire f;
  LireArticle(GetNetCours(), pere, 0, &f);
  f.DomaineCours = f.DomainePotentiel = TypeDomaine{};
  f.NombreSemaines = 0;
  for (uint32_t k : TCours::GetCoursFils(pere)) {
    TypeCoursMemoire c;
    LireArticle(GetNetCours(), k, 0, &c);
    f.DomaineCours = UnionDomaines(f.DomaineCours, c.DomaineCours);
    f.DomainePotentiel = UnionDomaines(f.DomainePotentiel, c.DomainePotentiel);
    f.NombreSemaines += c.NombreSemaines;
  }
  ModifierArticle(GetNetCours(), pere, &f);
  MAJRelationsCoursPourPereNumero(pere);
}

// ------------------------------------------------------------ articles of a family

void TServiceCours::SupprimerArticleCours(uint32_t cours, bool avecFils) {
  TypeCoursMemoire c;
  LireArticle(GetNetCours(), cours, 0, &c);
  for (const auto& [relation, r] : RelationsDuCoursTriees(GetNetRelationCours(), cours))
    if (GetNetRelationCours()->ExisteArticle(relation)) SupprimerRelationCours(relation, avecFils);
  std::vector<uint32_t> liens;
  TRelationParenteCours::GetRelationsDuCours(cours, liens);
  for (uint32_t lien : liens) SupprimerArticle(GetNetRelationParenteCours(), lien);
  Ref<IResultat> r;
  SupprimerDisponibilites(kProprietaireCoursFamille, cours, r);
  SupprimerProtections(cours);
  if (c.Memo && GetNetMemoCours()->ExisteArticle(c.Memo)) SupprimerArticle(GetNetMemoCours(), c.Memo);
  SupprimerArticle(GetNetCours(), cours);
}

void TServiceCours::CreerRelationParenteCours(uint32_t pere, uint32_t fils) {
  // Checking both ends keeps a link to a missing course out of the table.
  VerifierArticle(GetNetCours(), pere, 0);
  VerifierArticle(GetNetCours(), fils, 0);
  TypeRelationParenteCoursMemoire lien{};
  lien.CoursPere = pere;
  lien.CoursFils = fils;
  uint32_t cree = 0;
  CreerArticle(GetNetRelationParenteCours(), &lien, cree);
}

// Copies each relation on its full weeks, protected rooms included, and adds to whatever the
// target already has.
void TServiceCours::DupliquerRelationsCours(uint32_t source, uint32_t cible) {
  for (const auto& [relation, r] : RelationsDuCoursTriees(GetNetRelationCours(), source)) {
    uint32_t cree = 0;
    CreerRelationCours(cible, r.Ressource, DomaineVersHebdomadaire(r.Semaines), false, cree);
  }
}

void TServiceCours::AffecterMemoCours(uint32_t cours, const std::string& texte) {
  TypeCoursMemoire c;
  LireArticle(GetNetCours(), cours, 0, &c);
  TNetMemoCours* memos = GetNetMemoCours();
  // A Memo number whose record no longer exists is treated as no memo: a text that isn't empty
  // then gets a new record.
  if (c.Memo && memos->ExisteArticle(c.Memo)) {
    TypeMemoCoursMemoire m;
    LireArticle(memos, c.Memo, 0, &m);
    if (texte.empty()) {
      const uint32_t memo = c.Memo;
      // The course lets go of the memo before the memo is deleted, so that no stored course points
      // to a missing record.
      c.Memo = 0;
      ModifierArticle(GetNetCours(), cours, &c);
      SupprimerArticle(memos, memo);
    } else if (m.Texte.Texte() != texte) {
      m.Texte = Type_ChaineCourte255::DepuisTexte(texte);
      ModifierArticle(memos, c.Memo, &m);
    }
    return;
  }
  if (texte.empty()) return;
  TypeMemoCoursMemoire m{};
  m.Texte = Type_ChaineCourte255::DepuisTexte(texte);
  uint32_t cree = 0;
  CreerArticle(memos, &m, cree);
  c.Memo = cree;
  ModifierArticle(GetNetCours(), cours, &c);
}

// Cuts the relations to the weeks the course holds. For a course on weeks 3 to 6, a relation on 1
// to 4 shrinks to 3 and 4, one on 1 and 2 is deleted, and one on 4 and 5 is left unwritten. A
// mobile child is refused.
void TServiceCours::RestreindreRelationsCours(uint32_t cours) {
  TypeCoursMemoire c;
  LireArticle(GetNetCours(), cours, 0, &c);
  if (c.Mobile && c.Parente == CoursFils) Lever(Nouveau<TResultatBaseContexteIncorrect>());
  TNetRelationCours* relations = GetNetRelationCours();
  for (auto [relation, r] : RelationsDuCoursTriees(relations, cours)) {
    const TypeDomaine garde = InterDomaines(r.Semaines, c.DomaineCours);
    if (garde.Bits == SemainesValides(r.Semaines).Bits) continue;
    if (garde.EstVide()) {
      SupprimerArticle(relations, relation);
    } else {
      ModifierRelationCours(relation, DomaineVersHebdomadaire(garde));
    }
  }
}

}  // namespace tq
