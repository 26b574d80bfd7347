// The course service's resource operations: a resource added to courses,
// taken away, replaced by others, or its weeks in courses changed, through
// one step that knows room groups (one relation per room), groups and their
// classes, TD groups and options, the locked weeks and the edit rules.
#include <algorithm>
#include <exception>
#include <map>
#include <set>

#include "base/debogage/journal_debug.h"
#include "base/resultats/catalogue.h"
#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/operations_utilisateur.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/walks/composantes_groupe.h"
#include "model/walks/edition_cours.h"
#include "replica/parameters/parametres_temps.h"
#include "services/business/service_cours.h"
#include "services/client/journal_operations.h"
#include "services/framework/operation_service.h"

namespace tq {

namespace {

// Changes are expressed as weeks to add and weeks to remove, carried in a TModificationRessource.
// TesterModificationRessource narrows both sets by the rules, and
// ModifierDomaineRessourceCoursCourant applies what is left to the relations of one course.
// AppliquerModificationRessource spreads that over a family, brings the father's relations up to
// date and compacts. Single adding and removing prepare the sets and go through it, and
// replacement is built from those two. The array change of weeks calls the one-course step itself
// and deals with the fathers once its loop is over.
constexpr uint8_t kOperationAjoutRessource = 29;
constexpr uint8_t kOperationRemplacementRessource = 30;
constexpr uint8_t kOperationRetraitRessource = 31;
constexpr uint8_t kOperationDomaineRessource = 38;

// The weeks of a that are not in b: 0b0111 without 0b0010 gives 0b0101. The result is cut to the
// valid weeks, so stray bits in a do not survive.
TypeDomaine Sans(const TypeDomaine& a, const TypeDomaine& b) { return SemainesValides(TypeDomaine{a.Bits & ~b.Bits}); }

// An article of the table made current for the guard's life, the former
// cursor given back after.
class TCurseurSur {
 public:
  // The position is saved before the read moves it. Guards nested on one table must end in reverse
  // order of their creation, which block scope ensures.
  TCurseurSur(TNetXi* table, uint32_t article) : table_(table) {
    table_->SauverPosition();
    XiLire(table_->GetXi(), article);
  }
  ~TCurseurSur() { table_->RestaurerPosition(); }
  // A copy would restore the saved position a second time, so copying is ruled out.
  TCurseurSur(const TCurseurSur&) = delete;
  TCurseurSur& operator=(const TCurseurSur&) = delete;

 private:
  TNetXi* table_;
};

// A room resource that counts a single room is treated like any ordinary resource.
bool EstGroupeDeSallesMulti(const TypeRessourceMemoire& r) { return r.Genre == GenreSalle && r.Salle.NombreSalles > 1; }

}  // namespace

// A child answers with its father's potential weeks. If no father number is found, the child's own
// record is still in c and its weeks are used.
TypeDomaine TServiceCours::SemainesPotentiellesFamille(uint32_t cours) {
  TypeCoursMemoire c;
  LireArticle(GetNetCours(), cours, 0, &c);
  if (c.Parente == CoursFils)
    if (const uint32_t pere = TCours::GetCoursPere(cours)) LireArticle(GetNetCours(), pere, 0, &c);
  return SemainesValides(c.DomainePotentiel);
}

// The calculation receives neither the course nor the resource as an argument, so both must be the
// current articles of their tables while it runs. The guards give the former cursors back on
// return.
TypeDomaine TServiceCours::SemainesAffectables(uint32_t ressource, uint32_t cours, const TypeDomaine& semaines) {
  TCurseurSur surCours(GetNetCours(), cours);
  TCurseurSur surRessource(GetNetRessource(), ressource);
  TypeDomaine r{};
  CalculerDomaineAffectableRessource(false, SemainesValides(semaines), r);
  return SemainesValides(r);
}

// ------------------------------------------------------------ one course, one resource

bool TServiceCours::TesterModificationRessource(TModificationRessource& p, uint32_t cours, uint32_t ressource) {
  // The request is narrowed in place, and false means the course must be left alone. Adding 0b1110
  // with potential weeks 0b0111 leaves 0b0110; with week 0b0010 locked, 0b0100 remains; if the
  // resource cannot be given that week, nothing is left to add.
  TNetCours* table = GetNetCours();
  TypeCoursMemoire c;
  LireArticle(table, cours, 0, &c);
  const TypeDomaine verrou = SemainesValides(DomaineDepuisHebdomadaire(GetParametresTemps()->DomaineVerrouillage()));
  {
    TGardeCurseurCours position;
    // The two sides are cleared separately, so a refused addition does not prevent a permitted
    // removal, and the reverse.
    if (!p.ajout.EstVide() && !PeutAjouterRessourceAuCours(ressource, cours)) p.ajout = TypeDomaine{};
    if (!p.retrait.EstVide() && !PeutRetirerRessourceDuCours(ressource, cours)) p.retrait = TypeDomaine{};
  }
  // A removal that would leave the resource with no useful week needs a further check. A
  // replacement skips it.
  if (!p.remplacement && !p.retrait.EstVide()) {
    if (const uint32_t rel = TRelationCours::ChercherRelationRessourceCours(ressource, cours)) {
      TypeRelationCoursMemoire r;
      LireArticle(GetNetRelationCours(), rel, 0, &r);
      const TypeDomaine reste = Sans(r.Semaines, p.retrait);
      // For a mobile course the relation must have no week left at all. For another course it is
      // enough that none of the remaining weeks is one of the course's own weeks.
      const bool vide = c.Mobile ? reste.EstVide() : !DomainesSeRencontrent(reste, c.DomaineCours);
      if (vide) {
        TCurseurSur surCours(table, cours);
        TCurseurSur surRessource(GetNetRessource(), ressource);
        // This test reads the current course and resource, hence the two guards above it. It is
        // asked about the weeks outside the locked ones.
        if (!TesterRetraitRessource(Sans(TypeDomaine{kSemainesValides}, verrou))) p.retrait = TypeDomaine{};
      }
    }
  }
  // A mobile course may use the weeks of its whole family; any other is held to its own potential
  // weeks.
  const TypeDomaine potentielles = c.Mobile ? SemainesPotentiellesFamille(cours) : SemainesValides(c.DomainePotentiel);
  p.ajout = InterDomaines(p.ajout, potentielles);
  p.retrait = InterDomaines(p.retrait, potentielles);
  if (p.ajout.EstVide() && p.retrait.EstVide()) return false;
  p.ajout = Sans(p.ajout, verrou);
  p.retrait = Sans(p.retrait, verrou);
  if (!p.ajout.EstVide()) {
    const TypeDomaine affectables = SemainesAffectables(ressource, cours, p.ajout);
    // Without partial assignment it is all or nothing: asked 0b0110 with only 0b0100 possible
    // returns false, which drops the removal side as well.
    if (!p.partiel && affectables.Bits != p.ajout.Bits) return false;
    p.ajout = affectables;
  }
  return !p.ajout.EstVide() || !p.retrait.EstVide();
}

void TServiceCours::ModifierDomaineRessourceCoursCourant(TModificationRessource& m, uint32_t cours,
                                                         uint32_t ressource) {
  // The test narrows this copy, so the limits of one child do not reach the next one, which
  // receives the same m. Only the count of treated courses goes back to the caller.
  TModificationRessource p = m;
  if (!TesterModificationRessource(p, cours, ressource)) return;
  ++m.traites;
  if (p.ajout.EstVide() && p.retrait.EstVide()) return;
  TNetRelationCours* relations = GetNetRelationCours();
  TypeRessourceMemoire r;
  LireArticle(GetNetRessource(), ressource, 0, &r);
  TypeCoursMemoire c;
  LireArticle(GetNetCours(), cours, 0, &c);
  // A relation's weeks change as the course's week sets would change them,
  // forced; the weeks it holds after (none once it is gone).
  const auto changer = [&](uint32_t relation, const TypeDomaine& ajout, const TypeDomaine& retrait) {
    TParametresDomainesCours d;
    d.PeriodeAffichage = TypeDomaine{kSemainesValides};
    d.OnForce = true;
    // A mobile course changes through its potential weeks, and its course weeks are extended too
    // only if it is placed. Any other course changes through its course weeks alone.
    if (c.Mobile) {
      d.DPAAjouter = ajout;
      d.DPAEnlever = retrait;
      if (EstCoursPlace(c.Etat)) d.DCAAjouter = ajout;
    } else {
      d.DCAAjouter = ajout;
      d.DCAEnlever = retrait;
    }
    ModifierDomainesRelationCours(cours, relation, d);
    TypeRelationCoursMemoire apres;
    // The change can remove the relation altogether, so its existence is checked before it is read
    // again.
    if (!relations->ExisteArticle(relation)) return TypeDomaine{};
    LireArticle(relations, relation, 0, &apres);
    return SemainesValides(apres.Semaines);
  };
  if (EstGroupeDeSallesMulti(r)) {
    // Each relation stands for one room of the group.
    const auto rangs = [&] {
      std::vector<uint32_t> v;
      ParcourirRelationsDeRessource(relations, ressource, cours, [&](uint32_t a, const TypeRelationCoursMemoire&) {
        v.push_back(a);
        return false;
      });
      std::sort(v.begin(), v.end());
      return v;
    };
    TypeDomaine reste = p.ajout;
    const std::vector<uint32_t> existantes = rangs();
    for (uint32_t a : existantes) {
      if (reste.EstVide()) break;
      TypeRelationCoursMemoire avant;
      LireArticle(relations, a, 0, &avant);
      const TypeDomaine apres = changer(a, reste, TypeDomaine{});
      // Only the weeks this relation newly gained are settled. With 0b0011 to add and a room
      // already holding 0b0001, the room gains 0b0010 and 0b0001 stays in reste, to be offered to
      // the next room.
      reste = Sans(reste, Sans(apres, avant.Semaines));
    }
    // What the existing rooms could not take goes to one new relation, provided the group still
    // has a room without one.
    if (!reste.EstVide() && p.creer && existantes.size() < r.Salle.NombreSalles) {
      if (EstCoursPlace(c.Etat)) reste = SemainesAffectables(ressource, cours, reste);
      if (!reste.EstVide()) {
        uint32_t cree = 0;
        CreerRelationCours(cours, ressource, DomaineVersHebdomadaire(reste), true, cree);
      }
    }
    reste = p.retrait;
    // The list is read again, as the additions above may have created a relation.
    const std::vector<uint32_t> actuelles = rangs();
    // Removal starts from the highest relation number. With rooms holding 0b0011 and then 0b0010,
    // removing 0b0010 takes it from the second one, reste becomes empty and the first room is
    // untouched.
    for (auto it = actuelles.rbegin(); it != actuelles.rend() && !reste.EstVide(); ++it) {
      TypeRelationCoursMemoire avant;
      LireArticle(relations, *it, 0, &avant);
      const TypeDomaine apres = changer(*it, TypeDomaine{}, reste);
      reste = Sans(reste, Sans(avant.Semaines, apres));
    }
    return;
  }
  std::vector<uint32_t> concernees;
  // A group brings the resources it contains, and they are handled before the group itself, which
  // is pushed last.
  if (r.Genre == GenreGroupe) GetRessourcesContenues(ressource, false, concernees);
  concernees.push_back(ressource);
  bool nonCompte = false;
  for (uint32_t x : concernees) {
    if (const uint32_t rel = TRelationCours::ChercherRelationRessourceCours(x, cours)) {
      changer(rel, p.ajout, p.retrait);
    } else if (p.creer && !p.ajout.EstVide()) {
      TypeRessourceMemoire rx;
      LireArticle(GetNetRessource(), x, 0, &rx);
      TypeDomaine w = rx.Genre == GenreGroupe ? p.ajout : SemainesAffectables(x, cours, p.ajout);
      // Weeks a resource already has in this course are left out, so a part that two groups share
      // is not given the same week twice.
      if (r.Genre == GenreGroupe) w = Sans(w, GetDomaineRessourceDansCours(x, cours, false));
      if (!w.EstVide()) {
        uint32_t cree = 0;
        CreerRelationCours(cours, x, DomaineVersHebdomadaire(w), true, cree);
      }
    } else if (!p.ajout.EstVide()) {
      // Weeks were to be added, but the relation does not exist and creating it was not asked for.
      nonCompte = true;
    }
  }
  // The course was counted before the loop; one missing relation takes that count back, once,
  // however many were missing.
  if (nonCompte) --m.traites;
  // The group check comes last because it looks at the course with all its relations changed.
  if (r.Genre == GenreGroupe || EstGenreEleves(r.Genre)) EstGroupeCoursIncoherentArticle(cours, true);
}

bool TServiceCours::AppliquerModificationRessource(TModificationRessource& m, uint32_t ressource, uint32_t cours) {
  const auto notifieur = TOperationUtilisateur::CreerNotifieurOperationTable(kOperationDomaineRessource, GetNetCours());
  // The count starts afresh for this course, and for a father it sums the children treated.
  m.traites = 0;
  TypeCoursMemoire c;
  LireArticle(GetNetCours(), cours, 0, &c);
  if (c.Parente == CoursPere) {
    // A father's own relations are not edited directly; the children are changed and the father is
    // brought in line below.
    for (uint32_t f : TCours::GetCoursFils(cours)) ModifierDomaineRessourceCoursCourant(m, f, ressource);
  } else {
    ModifierDomaineRessourceCoursCourant(m, cours, ressource);
  }
  if (c.Parente != CoursSimple) {
    // The father is found whether the call named it or one of its children, so both routes refresh
    // the same relations.
    const uint32_t pere = c.Parente == CoursPere ? cours : TCours::GetCoursPere(cours);
    const std::vector<uint32_t> fils = pere ? TCours::GetCoursFils(pere) : std::vector<uint32_t>{};
    if (!fils.empty()) {
      TypeRessourceMemoire r;
      LireArticle(GetNetRessource(), ressource, 0, &r);
      if (r.Genre == GenreGroupe) {
        // A group's change may have touched the relations of its parts, so all of the father's
        // relations are recomputed and not just one.
        MAJRelationsCoursPourPereNumero(pere);
      } else {
        MAJRelationsCoursPereRessource(pere, fils, ressource);
        if (EstGenreEleves(r.Genre)) {
          std::vector<uint32_t> groupes;
          // A pupil resource also weighs on the groups that contain it, and their relations on the
          // father are refreshed after its own.
          ListerRegroupementsDeRessource(GenreGroupe, ressource, groupes);
          for (uint32_t g : groupes) MAJRelationsCoursPereRessource(pere, fils, g);
        }
      }
    }
  }
  // Compaction needs the relations of father and children to agree, so it stays the last step.
  CompacterCours(cours);
  return m.traites > 0;
}

// ------------------------------------------------------------ operations

Ref<IResultat> TServiceCours::AjouterRessourceNumero(uint32_t ANumeroCours, uint32_t ANumeroRessource,
                                                     const TypeDomaineHebdomadaire& ADomaineAAjouter,
                                                     bool AffectationPartielle) {
  // The weeks are reduced to those the resource lacks and the family can have before the shared
  // step is called. Unknown articles and missing rights raise first, while nothing has been
  // changed.
  TOperationService operation;
  const auto notifieur = Notifieur(kOperationAjoutRessource);
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  VerifierArticle(GetNetCours(), ANumeroCours, 0);
  TypeRessourceMemoire r;
  LireArticle(GetNetRessource(), ANumeroRessource, kRefuserArticleParDefaut, &r);
  {
    TGardeCurseurCours position;
    if (!PeutAffecterRessourceAuCours(ANumeroRessource, ANumeroCours))
      Lever(Nouveau<TResultatBaseDroitsInsuffisants>());
  }
  const TypeDomaine a = SemainesValides(DomaineDepuisHebdomadaire(ADomaineAAjouter));
  const TypeDomaine deja = SemainesValides(GetDomaineRessourceDansCours(ANumeroRessource, ANumeroCours, r.Genre == GenreGroupe));
  // Asking only for weeks the resource already has is refused. A group is let through, and so is
  // an empty request, which then finds nothing to add.
  if (!a.EstVide() && Sans(a, deja).EstVide() && r.Genre != GenreGroupe)
    Lever(Nouveau<TResultatBaseModificationElementImpossible>());
  TModificationRessource m;
  // Asked 0b0111, already held 0b0001 and potential weeks 0b0011 leave 0b0010 to add.
  m.ajout = InterDomaines(Sans(a, deja), SemainesPotentiellesFamille(ANumeroCours));
  m.creer = true;
  m.partiel = AffectationPartielle;
  AppliquerModificationRessource(m, ANumeroRessource, ANumeroCours);
  JournaliserOperation(kOperationAjoutRessource, true, ANumeroCours);
  return resultat;
}

Ref<IResultat> TServiceCours::SoustraireRessourceNumero(uint32_t ANumeroCours, uint32_t ANumeroRessource,
                                                        const TypeDomaineHebdomadaire& ADomaineASoustraire,
                                                        const TypeDomaineHebdomadaire& ADomaineTraitement, uint32_t,
                                                        bool ARemplacementRess) {
  TOperationService operation;
  const auto notifieur = Notifieur(kOperationRetraitRessource);
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  VerifierArticle(GetNetCours(), ANumeroCours, 0);
  VerifierArticle(GetNetRessource(), ANumeroRessource, kRefuserArticleParDefaut);
  {
    // The check below takes only the resource and relies on the course being the current article.
    TCurseurSur surCours(GetNetCours(), ANumeroCours);
    if (EstRessourceNonRetirable(ANumeroRessource)) Lever(Nouveau<TResultatBaseDroitsInsuffisants>());
  }
  TModificationRessource m;
  // A week is removed only if it was asked for, belongs to the family's potential weeks and lies
  // in the treated weeks.
  m.retrait = InterDomaines(InterDomaines(DomaineDepuisHebdomadaire(ADomaineASoustraire),
                                          SemainesPotentiellesFamille(ANumeroCours)),
                            DomaineDepuisHebdomadaire(ADomaineTraitement));
  // With this flag set, the test for a resource losing its last useful week is skipped, as another
  // resource is about to take over.
  m.remplacement = ARemplacementRess;
  AppliquerModificationRessource(m, ANumeroRessource, ANumeroCours);
  JournaliserOperation(kOperationRetraitRessource, true, ANumeroCours);
  return resultat;
}

Ref<IResultat> TServiceCours::RemplacerRessourcesPourTableau(const std::vector<uint32_t>& ATableauCoursSource,
                                                             std::vector<uint32_t>& ATableauCoursDest,
                                                             uint32_t ANumeroAncienneRessource,
                                                             const std::vector<uint32_t>& ATableauNouvellesRessources,
                                                             const TypeDomaineHebdomadaire& ADomaineTraitement,
                                                             bool AAffectationPartielle,
                                                             TypeOptionOperationTableau AOption) {
  const TypeDomaine d = SemainesValides(DomaineDepuisHebdomadaire(ADomaineTraitement));
  // The weeks each course gave up of the old resource: taken off once, they
  // go to every new resource.
  std::map<uint32_t, TypeDomaine> retirees;
  const auto passe = [&](uint32_t nouvelle) {
    // Each pass rebuilds the list, so after several new resources the caller holds the courses as
    // the last pass left them.
    ATableauCoursDest.clear();
    RemplacerRessourcesPourCours(ANumeroAncienneRessource, nouvelle, AAffectationPartielle, d, ATableauCoursSource,
                                 retirees, ATableauCoursDest);
  };
  // With no new resource, a single pass with number 0 turns the replacement into a plain removal.
  if (ATableauNouvellesRessources.empty()) {
    TOperationService operation;
    passe(0);
    return nullptr;
  }
  return ExecuterTableau(GetNetRessource(), ATableauNouvellesRessources, AOption,
                         [&](uint32_t nouvelle, uint32_t&) -> Ref<IResultat> {
                           TOperationService operation;
                           passe(nouvelle);
                           return nullptr;
                         });
}

void TServiceCours::RemplacerRessourcesPourCours(uint32_t ancienne, uint32_t nouvelle, bool partiel,
                                                 const TypeDomaine& semaines, const std::vector<uint32_t>& cours,
                                                 std::map<uint32_t, TypeDomaine>& retirees,
                                                 std::vector<uint32_t>& destination) {
  {
    TSectionTraitementCours section;
    // The code follows from the two numbers: no old resource is an addition, both are a
    // replacement, and an old one alone is a removal.
    const auto notifieur = Notifieur(!ancienne   ? kOperationAjoutRessource
                                     : nouvelle ? kOperationRemplacementRessource
                                                : kOperationRetraitRessource);
    for (uint32_t k : cours) {
      try {
        Ref<IResultat> resultat;
        TGardeTransaction transaction(*this, resultat);
        TypeCoursMemoire c;
        LireArticle(GetNetCours(), k, 0, &c);
        // A new resource goes to simple courses and children only; a father is refused for it.
        if (nouvelle && c.Parente == CoursPere) Lever(Nouveau<TResultatBaseContexteIncorrect>());
        // With no old resource, its weeks set no limit, so the start value is every valid week.
        TypeDomaine rw{kSemainesValides};
        uint32_t relation = 0;
        const auto dejaRetiree = retirees.find(k);
        // Only the first successful pass for a course looks up the old relation. Later passes take
        // the remembered weeks, since the removal may have ended that relation.
        if (ancienne && dejaRetiree == retirees.end()) {
          relation = TRelationCours::ChercherRelationRessourceCours(ancienne, k);
          if (!relation) Lever(Nouveau<TResultatBaseModificationElementImpossible>());
          TypeRelationCoursMemoire r;
          LireArticle(GetNetRelationCours(), relation, 0, &r);
          rw = SemainesValides(r.Semaines);
        } else if (ancienne) {
          rw = dejaRetiree->second;
        }
        const TypeDomaine cw = SemainesPotentiellesFamille(k);
        // With old weeks 0b0111, treated weeks 0b0110 and potential weeks 0b1110, voulues is
        // 0b0110. If the new resource can only take 0b0010, complet becomes false and w shrinks to
        // 0b0010.
        const TypeDomaine voulues = InterDomaines(InterDomaines(rw, semaines), cw);
        TypeDomaine w = InterDomaines(semaines, cw);
        bool complet = true;
        if (nouvelle) {
          const TypeDomaine f = SemainesAffectables(nouvelle, k, voulues);
          complet = (voulues.Bits & ~f.Bits) == 0;
          w = InterDomaines(w, f);
        }
        if (ancienne && relation) {
          w = InterDomaines(w, rw);
          SoustraireRessourceNumero(k, ancienne, DomaineVersHebdomadaire(w), DomaineVersHebdomadaire(semaines),
                                    relation, nouvelle != 0);
        } else if (ancienne) {
          w = InterDomaines(w, rw);
        }
        // A plain removal may not strip a course of its last relation. Raising here undoes the
        // removal made just above for this course.
        if (!nouvelle && TRelationCours::CompterRelationsDuCours(k) == 0)
          Lever(Nouveau<TResultatBaseModificationElementImpossible>());
        if (nouvelle && (partiel || complet)) AjouterRessourceNumero(k, nouvelle, DomaineVersHebdomadaire(w), partiel);
        // The weeks are remembered only once everything above has succeeded. A course that was
        // rolled back has no entry, so the next new resource reads its relation again.
        if (ancienne && relation) retirees[k] = w;
      } catch (EResultat& e) {
        // Rolled back alone; the walk goes on.
        EcrireJournalDebug("RemplacerRessourcesPourCours " + std::to_string(k) + " : " + e.what());
      }
    }
  }
  std::set<uint32_t> rendus;
  // One compaction can absorb other courses of the array, so each is checked for existence first.
  // The set drops repeated results and returns them in rising order.
  for (uint32_t k : cours)
    if (TCours::Existe(k)) rendus.insert(CompacterCours(k));
  destination.assign(rendus.begin(), rendus.end());
}

Ref<IResultat> TServiceCours::ModifierDomaineRessourceNumeroTableau(
    const uint32_t& ANumeroRessource, const std::vector<uint32_t>& ATableauCours,
    const TypeDomaineHebdomadaire& ADRCAAjouter, const TypeDomaineHebdomadaire& ADRCAEnlever,
    const bool& ACreerSiInexistante, const bool& AAffecterPartiellement, const bool& ARemplacementRessource,
    uint32_t& ANbCoursTraites, TypeOptionOperationTableau AOption) {
  uint32_t traites = 0;
  std::set<uint32_t> aTraiter, peres;
  // Fathers are replaced by their children, and the fathers concerned are kept aside. If father 10
  // has children 11 and 12 and the array holds 10 and 11, the courses to treat are 11 and 12, each
  // once, and 10 is the father to refresh.
  for (uint32_t k : ATableauCours) {
    if (TCours::EstCoursPere(k)) {
      peres.insert(k);
      for (uint32_t f : TCours::GetCoursFils(k)) aTraiter.insert(f);
    } else {
      aTraiter.insert(k);
      if (const uint32_t pere = TCours::GetCoursPere(k)) peres.insert(pere);
    }
  }
  const uint32_t ressource = ANumeroRessource;
  TModificationRessource modele;
  modele.ajout = SemainesValides(DomaineDepuisHebdomadaire(ADRCAAjouter));
  modele.retrait = SemainesValides(DomaineDepuisHebdomadaire(ADRCAEnlever));
  modele.creer = ACreerSiInexistante;
  modele.partiel = AAffecterPartiellement;
  modele.remplacement = ARemplacementRessource;
  const std::vector<uint32_t> liste(aTraiter.begin(), aTraiter.end());
  Ref<IResultat> resultat;
  // A failure of the loop is kept and not passed on at once, because the children already changed
  // still need their fathers refreshed.
  std::exception_ptr echec;
  try {
    resultat = ExecuterTableauCours(
        kOperationDomaineRessource, liste, AOption,
        [&](uint32_t k, uint32_t&) -> Ref<IResultat> {
          TOperationService operation;
          const auto notifieur = Notifieur(kOperationDomaineRessource);
          Ref<IResultat> r;
          TGardeTransaction transaction(*this, r);
          VerifierArticle(GetNetRessource(), ressource, kRefuserArticleParDefaut);
          // Each course starts from the untouched model with its own count.
          TModificationRessource m = modele;
          m.traites = 0;
          ModifierDomaineRessourceCoursCourant(m, k, ressource);
          // A course where nothing could be changed is reported as a failure and adds nothing to
          // the total.
          if (m.traites <= 0) Lever(Nouveau<TResultatBaseModificationImpossible>());
          traites += static_cast<uint32_t>(m.traites);
          return r;
        },
        nullptr, false);
  } catch (EResultat&) {
    echec = std::current_exception();
  }
  for (uint32_t pere : peres) {
    // An earlier compaction in this loop may have removed this father.
    if (!TCours::Existe(pere)) continue;
    try {
      // The father's relations are recomputed from its children before compaction. A father that
      // fails is only noted in the debug journal, and the others are still handled.
      if (TCours::GetNombreCoursFils(pere) > 0) MAJRelationsCoursPourPereNumero(pere);
      CompacterCours(pere);
    } catch (EResultat& e) {
      EcrireJournalDebug("ModifierDomaineRessourceNumeroTableau " + std::to_string(pere) + " : " + e.what());
    }
  }
  // The count is set before the kept failure is raised again, so the caller can read it in both
  // cases.
  ANbCoursTraites = traites;
  if (echec) std::rethrow_exception(echec);
  return resultat;
}

}  // namespace tq
