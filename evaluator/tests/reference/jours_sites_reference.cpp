// The reference kinds on days worked, yearly presence, the resource value
// and sites, as first written: counters per place with their bits, week by
// week loops, the sites of each cousin read again for each cousin.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "evaluator/tests/reference/contrainte_reference.h"
#include "evaluator/tests/reference/contraintes_communes_reference.h"
#include "evaluator/tests/reference/cumul_reference.h"
#include "evaluator/tests/reference/evaluation_reference.h"
#include "model/entities/cours.h"
#include "model/entities/evaluation_ressources.h"
#include "model/entities/relation_cours.h"
#include "model/entities/ressource.h"
#include "model/entities/sites.h"
#include "replica/base/application_netlib.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/jours_ouvres.h"

namespace tq::reference {

namespace {

// The kinds whose relations are looked at for site changes. Rooms are left out because
// CollecterSites reads them as a source of sites.
bool GenreDeSite(uint8_t g) { return g == GenreProfesseur || g == GenreClasse || g == GenreTD || g == GenreOption; }
// Week w sits in bit w, so bit 0 stands for no week. The range test comes before the shift because
// the long-travel code passes weeks that may fall before 1 or after 52, and those must give false.
bool SemaineDans(const TypeDomaine& d, int w) { return w >= 1 && w <= 52 && (d.Bits >> w & 1); }

// ------------------------------------------------------------ days worked

class TContrainteDJT : public TContrainteCousins {
 public:
  TQ_CLASSE(TContrainteDJT, TContrainteCousins)
  void ReinitialiserCousins() override {
    const TParametresDemiPension* dp = DemiPensionReference();
    // With an active half-board that has Debut before Fin, a lesson can lie wholly inside the
    // break and belong to neither half day. Otherwise both bounds fall on the same place.
    if (dp && dp->Activation() && dp->Debut() < dp->Fin()) {
      finMatin_ = int32_t(dp->Debut());
      debutApresMidi_ = int32_t(dp->Fin()) + 1;
    } else {
      finMatin_ = debutApresMidi_ = dp ? int32_t(dp->PlaceDemiJournee()) : 0;
    }
    // New counters drop what earlier cousins left, which is why RetirerCousin has nothing to undo.
    cumuls_ = std::make_unique<TCumulParPlaceParId>(contexte_->Master().Grille, false);
  }
  bool AvecCousins(TContexteEvalCours& contexte) override {
    jours_.clear();
    demiJours_.clear();
    for (TRelationCoursTQ* r : contexte.Relations) {
      if (!r->Ressource) continue;
      const TypeRessourceMemoire& e = r->Ressource->Enregistrement;
      // Zero means no limit. One non-zero limit is enough to enter the relation in both maps, so
      // testing jours_ alone covers the two.
      if (e.JoursParSemaineMaximum != 0 || e.DemiJoursParSemaineMaximum != 0) {
        jours_[r->Relation] = e.JoursParSemaineMaximum;
        demiJours_[r->Relation] = e.DemiJoursParSemaineMaximum;
      }
    }
    return !jours_.empty();
  }
  bool EstCousinPertinent(const TCousinageTQ& cousin) override {
    // Relies on jours_ as filled by AvecCousins: a relation without a limit gets no counter.
    return TContrainteCousins::EstCousinPertinent(cousin) && jours_.count(cousin.Relation);
  }
  // Gives the lesson's mark on its day as three bits: 4 for the day, 2 for the morning, 1 for the
  // afternoon. With finMatin_ 4 and debutApresMidi_ 7, a start at 3 for 2 places gives 6, a start
  // at 5 for 2 places gives 4, and a start at 6 for 2 places gives 5.
  int32_t Bits(const TypePlace& p, int32_t duree) const {
    // Ten days of three bits take 30 bits and so fit the 32-bit counter; a day outside 0 to 9
    // leaves no mark.
    if (p.Jour < 0 || p.Jour >= 10) return 0;
    const int32_t b = (p.Heure > finMatin_ ? 4 : 6) | (int64_t(debutApresMidi_) < int64_t(p.Heure) + duree ? 1 : 0);
    return int32_t(uint32_t(b) << (3 * p.Jour));
  }
  // The cousin's bits are the same for every start place, but the weeks in which they count are
  // worked out place by place, so each place has its own counter.
  void AjouterCousin(const TCousinageTQ& cousin) override {
    const int32_t b = Bits(cousin.Place, cousin.Duree);
    TypeIterateurPlaces it;
    it.Initialiser(contexte_->RectangleDebuts);
    for (TypePlace p; it.Suivant(p);) {
      const TypeDomaine w = AjouterCousinPlace(p, cousin);
      if (!w.EstVide()) cumuls_->Obtenir(cousin.Relation)->AjouterBits(p, &cousin, b, w);
    }
  }
  void RetirerCousin(const TCousinageTQ&) override {}
  // Counts days into j and half days into d from one week's bits. A day with neither half set
  // still counts as one half day: 7 gives one day and two halves, while 4 and 5 each give one day
  // and one half.
  static void Compter(int32_t bits, int32_t jours, int32_t& j, int32_t& d) {
    j = d = 0;
    for (int x = 0; x < jours && x < 10; ++x) {
      const bool a = bits >> (3 * x) & 1, m = bits >> (3 * x + 1) & 1, jour = bits >> (3 * x + 2) & 1;
      if (a) ++d;
      if (m) ++d;
      if (jour && !a && !m) ++d;
      if (jour) ++j;
    }
  }
  // Compares each week without and with the lesson placed at p. With a limit of 3 days and 3
  // already worked, a fourth day is reported, but a lesson on one of those three days is not. A
  // week already over its limit is not blamed on a lesson that adds nothing.
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override {
    if (!cumuls_) return;
    const int32_t o = Bits(p, contexte_->Duree);
    const int32_t n = contexte_->Master().Grille.Largeur;
    for (int32_t i = 0; i < cumuls_->Nombre(); ++i) {
      TCumulParPlace* r = cumuls_->Element(i);
      TCumul* c = r->GetCumul(p);
      if (!c) continue;
      const int32_t J = jours_[r->Id()], DJ = demiJours_[r->Id()];
      TypeDomaine fj, fd;
      BoucleSemaines(diagnostic.DomaineDiagnostic, [&](int w) {
        int32_t j1, d1, j2, d2;
        Compter(c->Compteurs[w - 1], n, j1, d1);
        // Merging by OR means that a day or half day already worked is not counted twice.
        Compter(c->Compteurs[w - 1] | o, n, j2, d2);
        if (J > 0 && J < j2 && j1 < j2) fj.Bits |= uint64_t{1} << w;
        if (DJ > 0 && DJ < d2 && d1 < d2) fd.Bits |= uint64_t{1} << w;
      });
      if (!fj.EstVide()) diagnostic.Ajouter({r->Id(), TypeSymptome::DMaxJoursTravailles, fj, 0});
      if (!fd.EstVide()) diagnostic.Ajouter({r->Id(), TypeSymptome::DMaxDemiJoursTravailles, fd, 0});
    }
  }

 private:
  int32_t finMatin_ = 0, debutApresMidi_ = 0;
  std::unique_ptr<TCumulParPlaceParId> cumuls_;
  std::map<uint32_t, int32_t> jours_, demiJours_;
};

// ------------------------------------------------------------ yearly presence

bool LimiteeAnnee(const TRelationCoursTQ* r) {
  // The yearly limit applies to teachers, and a maximum of zero or less means there is none.
  return r->Ressource && GenreDeRelation(r) == GenreProfesseur && r->Ressource->Enregistrement.JoursParAnMaximum > 0;
}

// Declared ahead because the evaluator keeps a reference to the constraint. The bodies of Accepter
// and Completer come after the full class, whose members they use.
class TContrainteMaxPresenceAnnuelle;

// Tests a set of weeks as it is being built for one place. Preparer clears the state, Accepter
// asks the constraint whether the weeks chosen so far plus one more break a yearly limit, and
// Completer turns the refusals into diagnostics if no call was accepted.
class TEvaluateurDomaineMaxPresenceAnnuelle : public TEvaluateurDomaine {
 public:
  TQ_CLASSE(TEvaluateurDomaineMaxPresenceAnnuelle, TEvaluateurDomaine)
  explicit TEvaluateurDomaineMaxPresenceAnnuelle(TContrainteMaxPresenceAnnuelle& c) : contrainte_(c) {}
  // Weight and value are both zero: this evaluator accepts or refuses weeks but expresses no
  // preference among them.
  int32_t Poids() override { return 0; }
  int64_t Valeur(int) override { return 0; }
  void Preparer(const TypePlace& p, const TypeDomaine&) override {
    place_ = p;
    trouvees_.clear();
    ordre_.clear();
    DernierRefus = true;
  }
  int Accepter(int semaine, bool completer, const TypeDomaine& choisies) override;
  void Completer(const TypePlace& p, const TypeDomaine& possibles, const TypeDomaine&, const TypeDomaine&) override;
  // Starts true for each place and goes false at the first acceptance. Later refusals do not set
  // it again, so true means that nothing has been accepted since Preparer.
  bool DernierRefus = true;

 private:
  TContrainteMaxPresenceAnnuelle& contrainte_;
  TypePlace place_;
  // Refused weeks per relation, with ordre_ holding the relations in order of first refusal, so
  // that diagnostics follow that order and not the order of the ids.
  std::map<uint32_t, TypeDomaine> trouvees_;
  std::vector<uint32_t> ordre_;
};

// Limits the number of days a teacher is present over the whole year, where one day in one week
// counts as one presence. Evaluer handles teachers who have already reached their limit, and
// ListerRelationsDepassement serves the evaluator for limits that a set of weeks would cross.
class TContrainteMaxPresenceAnnuelle : public TContrainteCousins {
 public:
  TQ_CLASSE(TContrainteMaxPresenceAnnuelle, TContrainteCousins)
  static bool RequiertClasse(TContexteEvalCours* contexte) {
    // The context may be null: no relation is then marked, and the answer is still true.
    if (contexte)
      for (TRelationCoursTQ* r : contexte->Relations)
        if (LimiteeAnnee(r)) r->Requise = true;
    return true;
  }
  bool Requiert(TContexteEvalCours* contexte) const override { return RequiertClasse(contexte); }
  bool AvecCousins(TContexteEvalCours& contexte) override {
    limites_.clear();
    // Both counter sets are built here, and ReinitialiserCousins leaves them alone. An entry is
    // made for each limited relation, so that a teacher without cousins is still checked by
    // ListerRelationsDepassement.
    jours_ = std::make_unique<TCumulParPlaceParId>(contexte.Master().Grille, false);
    propres_ = std::make_unique<TCumulParPlaceParId>(contexte.Master().Grille, false);
    for (TRelationCoursTQ* r : contexte.Relations)
      if (LimiteeAnnee(r)) {
        limites_[r->Relation] = r->Ressource->Enregistrement.JoursParAnMaximum;
        jours_->Obtenir(r->Relation);
        propres_->Obtenir(r->Relation);
      }
    return !limites_.empty();
  }
  void ReinitialiserCousins() override { supplementaires_.clear(); }
  // The base class test is not applied here: having a yearly limit is enough for a cousin of that
  // relation to count.
  bool EstCousinPertinent(const TCousinageTQ& cousin) override { return limites_.count(cousin.Relation) != 0; }
  void AjouterCousin(const TCousinageTQ& cousin) override {
    const TypeCoursMemoire& c = contexte_->EnregistrementCours;
    const bool place = c.Etat == Impose || c.Etat == Pose;
    // A lesson that is already placed or imposed gives P, the weeks it now takes within the
    // context's domain. For any other lesson P stays empty and propres_ receives nothing.
    const TypeDomaine P = place ? TypeDomaine{contexte_->Domaine.Bits & c.DomaineCours.Bits} : TypeDomaine{};
    if (cousin.Place.Jour < 0) return;
    // One bit per day of the grid. The modulo keeps the shift below 32, and JoursParSemaine reads
    // with the same one, so the two must change together.
    const int32_t b = int32_t(uint32_t{1} << (cousin.Place.Jour % 32));
    TypeIterateurPlaces it;
    it.Initialiser(contexte_->RectangleDebuts);
    for (TypePlace p; it.Suivant(p);) {
      AjouterCousinPlace(p, cousin);
      // The cousin's full domain is counted, whatever AjouterCousinPlace returns, because a yearly
      // total needs each of the cousin's weeks, including those the lesson does not use.
      jours_->Obtenir(cousin.Relation)->AjouterBits(p, &cousin, b, cousin.Domaine);
      // Kept apart from jours_ so that ListerRelationsDepassement can add these days on request,
      // minus the weeks under test.
      if (!P.EstVide() && cousin.RelationCousin == cousin.Relation)
        propres_->Obtenir(cousin.Relation)
            ->AjouterBits(p, &cousin, b, TypeDomaine{cousin.RelationTQ->Enregistrement.Semaines.Bits & P.Bits});
    }
  }
  void RetirerCousin(const TCousinageTQ&) override {}
  // Turns the counters around, from days per week to weeks per day. Bits 0 and 2 set in week 3
  // give bit 3 in d[0] and in d[2]. With a null counter d still has n empty entries, so callers
  // can index it by day.
  void JoursParSemaine(const TCumul* c, int32_t n, const TypeDomaine& semaines, std::vector<TypeDomaine>& d) const {
    d.assign(size_t(std::max(n, 0)), TypeDomaine{});
    if (!c) return;
    for (int32_t j = 0; j < n; ++j)
      BoucleSemaines(semaines, [&](int w) {
        if (c->Compteurs[w - 1] >> (j % 32) & 1) d[size_t(j)].Bits |= uint64_t{1} << w;
      });
  }
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override {
    const int32_t n = contexte_->Master().Grille.Largeur;
    std::vector<TypeDomaine> d;
    for (int32_t i = 0; i < jours_->Nombre(); ++i) {
      TCumulParPlace* r = jours_->Element(i);
      TCumul* c = r->GetCumul(p);
      if (!c) continue;
      JoursParSemaine(c, n, TypeDomaine{kSemainesValides}, d);
      int64_t t = 0;
      // Each day of each week counts for one, so the sum is the number of days of presence in the
      // year.
      for (const TypeDomaine& x : d) t += __builtin_popcountll(x.Bits & kSemainesValides);
      // Below the limit nothing is reported here. Once it is reached, any further day is one too
      // many.
      if (t < limites_[r->Id()]) continue;
      TRelationCoursTQ* rel = nullptr;
      for (TRelationCoursTQ* x : contexte_->Relations)
        if (x->Relation == r->Id()) rel = x;
      // Weeks are kept if they belong to the lesson's domain or to the relation's own weeks;
      // without a matching relation the domain alone decides.
      TypeDomaine w{diagnostic.DomaineDiagnostic.Bits &
                    (contexte_->DomaineCopie.Bits | (rel ? rel->Enregistrement.Semaines.Bits : 0)) & kSemainesValides};
      // Where the teacher already works on this day, the lesson adds no presence, so those weeks
      // are taken out. At the limit, a Monday lesson is still accepted in a week whose Monday is
      // already worked.
      if (p.Jour >= 0 && p.Jour < n) w.Bits &= ~d[size_t(p.Jour)].Bits;
      if (!w.EstVide()) diagnostic.Ajouter({r->Id(), TypeSymptome::DMaxJoursAnnuelsRessource, w, 0});
    }
    // Adds what Completer stored for this place, so the evaluator must have run before for these
    // refusals to show.
    auto it = supplementaires_.find(Indice(p));
    if (it != supplementaires_.end())
      for (const TypeDiagnostic& e : it->second) diagnostic.Ajouter({e.Cause, e.Symptome, e.Domaine, 0});
  }
  // Lists the relations whose yearly limit would be passed if the lesson stood at p during the
  // weeks given in a. The map is not const because reading a missing relation inserts an empty
  // domain.
  void ListerRelationsDepassement(const TypePlace& p, bool avecPropres, std::vector<uint32_t>& liste,
                                  std::map<uint32_t, TypeDomaine>& a) {
    liste.clear();
    const int32_t n = contexte_->Master().Grille.Largeur;
    std::vector<TypeDomaine> d, dp;
    for (int32_t i = 0; i < jours_->Nombre(); ++i) {
      TCumulParPlace* r = jours_->Element(i);
      JoursParSemaine(r->ObtenirCumul(p), n, TypeDomaine{kSemainesValides}, d);
      const TypeDomaine A = a[r->Id()];
      TCumul* propre = avecPropres ? propres_->Obtenir(r->Id())->GetCumul(p) : nullptr;
      if (propre)
        JoursParSemaine(propre, n, TypeDomaine{kSemainesValides & ~A.Bits}, dp);
      else
        dp.assign(size_t(std::max(n, 0)), TypeDomaine{});
      int64_t t1 = 0, t2 = 0;
      for (int32_t j = 0; j < n; ++j) {
        const uint64_t u = (d[size_t(j)].Bits | dp[size_t(j)].Bits) & kSemainesValides;
        // t1 is the total without the weeks under test and t2 the total with them. With a limit of
        // 10, t1 at 9 and three weeks of which one already has this day, t2 is 11 and the relation
        // is listed.
        t1 += __builtin_popcountll(u);
        t2 += __builtin_popcountll(j == p.Jour ? (u | A.Bits) & kSemainesValides : u);
      }
      // The total must both pass the limit and grow, so a teacher already over it does not block
      // weeks that add no day.
      if (limites_[r->Id()] < t2 && t1 < t2) liste.push_back(r->Id());
    }
  }
  // The new object keeps a reference to this constraint and must not outlive it.
  TEvaluateurDomaine* GetEvaluateurDomaine() override { return new TEvaluateurDomaineMaxPresenceAnnuelle(*this); }
  int32_t Indice(const TypePlace& p) const {
    const TypeRectanglePlaces& g = contexte_->Master().Grille;
    return IndiceGrille(p, g.Largeur, g.Hauteur);
  }
  // Diagnostics keyed by place index, public because the evaluator's Completer writes them.
  // Evaluer reads them and ReinitialiserCousins clears them.
  std::map<int32_t, std::vector<TypeDiagnostic>> supplementaires_;

 private:
  std::map<uint32_t, int32_t> limites_;
  std::unique_ptr<TCumulParPlaceParId> jours_, propres_;
};

int TEvaluateurDomaineMaxPresenceAnnuelle::Accepter(int semaine, bool completer, const TypeDomaine& choisies) {
  std::map<uint32_t, TypeDomaine> a;
  for (TRelationCoursTQ* r : contrainte_.Contexte()->Relations) {
    TypeDomaine c = choisies;
    // A week outside 1 to 52 adds nothing, and the call then tests the chosen weeks alone.
    if (semaine >= 1 && semaine <= 52) c.Bits |= uint64_t{1} << semaine;
    // Each relation may cover only part of the lesson's weeks, so the tested weeks are cut down
    // for each one.
    a[r->Relation] = TypeDomaine{c.Bits & r->Enregistrement.Semaines.Bits & kSemainesValides};
  }
  std::vector<uint32_t> liste;
  contrainte_.ListerRelationsDepassement(place_, completer, liste, a);
  if (liste.empty()) {
    DernierRefus = false;
    return kAccepter;
  }
  for (uint32_t r : liste) {
    // The test must come before the next line, which creates the entry; the other way round,
    // ordre_ would stay empty.
    if (!trouvees_.count(r)) ordre_.push_back(r);
    trouvees_[r].Bits |= a[r].Bits;
  }
  return kRefuser;
}

void TEvaluateurDomaineMaxPresenceAnnuelle::Completer(const TypePlace& p, const TypeDomaine& possibles,
                                                      const TypeDomaine&, const TypeDomaine&) {
  // One accepted week is enough to keep silent: the limit then narrows the choice of weeks without
  // ruling out the place.
  if (!DernierRefus || ordre_.empty()) return;
  for (uint32_t r : ordre_)
    contrainte_.supplementaires_[contrainte_.Indice(p)].push_back(
        {r, TypeSymptome::DMaxJoursAnnuelsRessource, TypeDomaine{trouvees_[r].Bits & possibles.Bits}, 0});
}

// ------------------------------------------------------------ resource value

class TContrainteValeurPlace : public TContrainteCousins {
 public:
  // Reports no diagnostic. It marks the cousins in one evaluation per resource, and Valoriser then
  // turns these into a value for each week of a place.
  TQ_CLASSE(TContrainteValeurPlace, TContrainteCousins)
  bool AvecCousins(TContexteEvalCours& contexte) override { return contexte.Master().ParametresPersonnalises; }
  void ReinitialiserCousins() override {
    evaluations_.clear();
    ordre_.clear();
  }
  bool EstCousinPertinent(const TCousinageTQ& cousin) override {
    const uint8_t g = GenreDeRelation(cousin.RelationTQ);
    return TContrainteCousins::EstCousinPertinent(cousin) && (g == GenreProfesseur || g == GenreClasse || g == GenreTD);
  }
  void AjouterCousin(const TCousinageTQ& cousin) override {
    const TRelationCoursTQ& r = *cousin.RelationTQ;
    const uint32_t ressource = r.Enregistrement.Ressource;
    // Keyed by resource, so several relations to the same resource share one evaluation, created
    // at the first cousin met.
    auto& e = evaluations_[ressource];
    if (!e) {
      const TypeRectanglePlaces& g = contexte_->Master().Grille;
      TGrille grille;
      // At least one place per day, even when the grid has no height.
      grille.SetNbPlacesParJour(std::max(g.Hauteur, 1));
      grille.SetNbPlacesParSemaine(g.Largeur * g.Hauteur);
      e = std::make_unique<TEvalRess>(grille, DemiPensionReference());
      e->Initialiser(r.Enregistrement.GenreRessource);
      ordre_.push_back(ressource);
    }
    const TypeCoursMemoire& moi = contexte_->EnregistrementCours;
    // Two lessons are siblings when both are children of the same parent lesson. The null test on
    // the cousin's relation must come before it is read. Siblings are marked apart and feed
    // SemainesFreres in Valoriser.
    const bool frere = moi.Parente == CoursFils && cousin.RelationCousinTQ &&
                       cousin.RelationCousinTQ->Cours.Parente == CoursFils &&
                       TCours::GetCoursPere(cousin.CoursCousin) == TCours::GetCoursPere(contexte_->Cours);
    const TypeRectanglePlaces& g = contexte_->Master().Grille;
    e->MarquerCours(IndiceGrille(cousin.Place, g.Largeur, g.Hauteur), cousin.Duree, frere,
                    DomaineVersHebdomadaire(cousin.Domaine));
  }
  void RetirerCousin(const TCousinageTQ&) override {}
  void Evaluer(const TypePlace&, TDiagnosticPlace&) override {}
  void Valoriser(const TypePlace& p, TValeurPlaceCours& valeur) override {
    const TypeRectanglePlaces& g = contexte_->Master().Grille;
    const int32_t indice = IndiceGrille(p, g.Largeur, g.Hauteur);
    TEvalRess::TPoids poids;
    // Copies every parameter without checking a bound, so Parametres must not be longer than
    // TPoids.
    std::copy(contexte_->Master().Parametres.begin(), contexte_->Master().Parametres.end(), poids.begin());
    for (uint32_t ressource : ordre_) {
      TEvalRess& e = *evaluations_[ressource];
      // Week w goes to entry w - 1, and weeks outside the domain stay at zero.
      int32_t valeurs[52] = {};
      BoucleSemaines(contexte_->Domaine,
                     [&](int w) { valeurs[w - 1] = e.GetValeurPlace(indice, w, poids, contexte_->Duree); });
      valeur.AjouterValeurs(valeurs, 6, contexte_->Domaine);
      valeur.AjouterMalusBonus(TypeDomaine{e.SemainesFreres()}, TypeDomaine{e.SemainesAutres()});
    }
  }

 private:
  std::map<uint32_t, std::unique_ptr<TEvalRess>> evaluations_;
  // Resources in the order of their first cousin, which fixes the order in which Valoriser adds
  // their values.
  std::vector<uint32_t> ordre_;
};

// ------------------------------------------------------------ sites

using TSitesReference = std::vector<std::pair<uint32_t, TypeDomaine>>;

// Merges the weeks of a site already listed, or else adds it at the end. Empty domains are
// dropped, so each entry has at least one week, and a non-empty list means that some site applies.
void AjouterSiteReference(TSitesReference& s, uint32_t site, const TypeDomaine& w) {
  if (w.EstVide()) return;
  for (auto& [x, d] : s)
    if (x == site) {
      d.Bits |= w.Bits;
      return;
    }
  s.push_back({site, w});
}

// Common base of the site constraints. AvecCousins fills propres_ with the sites of the lesson,
// EstCousinPertinent fills cousin_ with those of the cousin under test, and the derived classes
// compare the two.
class TContrainteSite : public TContrainteCousins {
 public:
  TQ_CLASSE(TContrainteSite, TContrainteCousins)
  bool EstSite(uint32_t site) const {
    const TNetXi* t = GetSites().GetTableSites();
    // Zero means no site, and without a site table no id is accepted.
    return site && t && t->ExisteArticle(site);
  }
  // Gathers the sites of a lesson over the weeks W, from the lesson itself and from its rooms. One
  // week may appear under several sites. Returns false when none is found.
  bool CollecterSites(uint32_t cours, const TypeDomaine& W, bool propre, TSitesReference& sites) {
    sites.clear();
    TypeDomaine E;
    // For the lesson being evaluated, weeks outside its potential domain are added to each room
    // that has a week in W. With W 1 to 4, potential weeks 1 to 3 and a room in week 2, that
    // room's site gets weeks 2 and 4.
    if (propre) E.Bits = W.Bits & ~contexte_->EnregistrementCours.DomainePotentiel.Bits & kSemainesValides;
    TypeCoursMemoire c;
    // The lesson's own site holds for all the weeks asked, while a room's site follows the weeks
    // of its relation.
    if (TCours::Lire(cours, c) && EstSite(c.Site))
      AjouterSiteReference(sites, c.Site, TypeDomaine{W.Bits & kSemainesValides});
    std::vector<uint32_t> relations;
    if (cours) TRelationCours::GetRessourcesCours(cours, relations);
    for (uint32_t a : relations) {
      TypeRelationCoursMemoire r;
      TypeRessourceMemoire s;
      if (!TRelationCours::Lire(a, r) || r.GenreRessource != GenreSalle || !TRessource::Lire(r.Ressource, s)) continue;
      if (!EstSite(s.Salle.Site)) continue;
      const TypeDomaine V{r.Semaines.Bits & W.Bits & kSemainesValides};
      if (!V.EstVide()) AjouterSiteReference(sites, s.Salle.Site, TypeDomaine{V.Bits | E.Bits});
    }
    return !sites.empty();
  }
  // Reduces the list to one value per week: 0 for no site, the site id for one, and -1 for
  // several. Sites 7 then 9 in the same week give -1, and a third one leaves it so. Values are
  // 64-bit so that -1 cannot be mistaken for an id.
  void SitesParSemaine(const TSitesReference& s, int64_t (&valeurs)[52], TypeDomaine& u) {
    u = {};
    for (int64_t& v : valeurs) v = 0;
    for (const auto& [site, w] : s)
      BoucleSemaines(w, [&](int x) {
        u.Bits |= uint64_t{1} << x;
        int64_t& v = valeurs[x - 1];
        if (v == 0)
          v = site;
        else if (v != int64_t(site))
          v = -1;
      });
  }
  bool AvecCousins(TContexteEvalCours& contexte) override {
    // Collecting comes second, so propres_ is not refilled when sites are switched off. A lesson
    // without any site needs no cousins.
    return GetSites().EstActivationActive() && CollecterSites(contexte.Cours, contexte.Domaine, true, propres_);
  }
  bool EstCousinPertinent(const TCousinageTQ& cousin) override {
    return TContrainteCousins::EstCousinPertinent(cousin) && GenreDeSite(GenreDeRelation(cousin.RelationTQ)) &&
           CollecterSites(cousin.CoursCousin, cousin.Domaine, false, cousin_);
  }
  void RetirerCousin(const TCousinageTQ&) override {}

 protected:
  TSitesReference propres_, cousin_;
};

// Keeps enough free places between two lessons of the same day on different sites. AjouterCousin
// notes the start places that come too close, and Evaluer reports them.
class TContrainteSiteTrajet : public TContrainteSite {
 public:
  TQ_CLASSE(TContrainteSiteTrajet, TContrainteSite)
  bool EstCousinPertinent(const TCousinageTQ& cousin) override {
    return TContrainteSite::EstCousinPertinent(cousin) && DansJours(cousin);
  }
  void AjouterCousin(const TCousinageTQ& cousin) override {
    // Indexed directly by week, so entry 0 is unused. The first table holds the way from the
    // lesson's site to the cousin's, for a lesson placed before it; the second holds the way back.
    TContrainteTrajet avant[53], apres[53];
    TypeDomaine u;
    for (const auto& [s2, w2] : cousin_)
      for (const auto& [s1, w1] : propres_) {
        const TypeDomaine w{w1.Bits & w2.Bits & kSemainesValides};
        if (s1 == s2 || w.EstVide()) continue;
        u.Bits |= w.Bits;
        TContrainteTrajet tout, tin;
        GetSites().DureeTrajet(s1, s2, tout);
        GetSites().DureeTrajet(s2, s1, tin);
        // Genre 1 is the travel measured in places within a day. The other kinds are handled by
        // TContrainteSiteTrajetLong.
        if (tout.Genre != 1 && tin.Genre != 1) continue;
        BoucleSemaines(w, [&](int x) {
          if (tout.Genre == 1) FusionnerContrainteTrajet(avant[x], tout);
          if (tin.Genre == 1) FusionnerContrainteTrajet(apres[x], tin);
        });
      }
    const TypeRectanglePlaces& r = contexte_->RectangleDebuts;
    const int64_t x = cousin.Place.Jour, y = cousin.Place.Heure, dc = cousin.Duree, d = contexte_->Duree;
    BoucleSemaines(u, [&](int w) {
      const TypeDomaine s{uint64_t{1} << w};
      // Starts before the cousin that leave too small a gap. With the cousin at 5, a lesson of 2
      // places and a travel of 2, starts 2 and 3 are noted, while start 1 ends early enough to
      // leave two free places.
      for (int64_t p = std::max<int64_t>(r.Premiere.Heure, y + 1 - d - avant[w].Valeur); p <= y - d; ++p)
        Noter({int32_t(x), int32_t(p)}, cousin, s);
      // The same after the cousin. One at 5 lasting 1 place, with a travel of 2, rules out starts
      // 6 and 7 and leaves 8 free.
      for (int64_t p = y + dc; p <= std::min<int64_t>(r.Derniere.Heure, y + dc + apres[w].Valeur - 1); ++p)
        Noter({int32_t(x), int32_t(p)}, cousin, s);
    });
  }
  // Joins the weeks of one cousin at one place, so Evaluer gives one diagnostic per cousin and not
  // one per week. Cousins are told apart by address and must stay alive and in place until then.
  void Noter(const TypePlace& p, const TCousinageTQ& cousin, const TypeDomaine& s) {
    if (!RectangleContient(contexte_->RectangleDebuts, p)) return;
    auto& l = noeuds_[{p.Jour, p.Heure}];
    for (auto& [c, w] : l)
      if (c == &cousin) {
        w.Bits |= s.Bits;
        return;
      }
    l.push_back({&cousin, s});
  }
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override {
    auto it = noeuds_.find({p.Jour, p.Heure});
    if (it == noeuds_.end()) return;
    for (const auto& [c, w] : it->second) {
      const TypeDomaine x{w.Bits & diagnostic.DomaineDiagnostic.Bits & kSemainesValides};
      if (!x.EstVide()) AjouterDiagnosticCousinSemaines(diagnostic, TypeSymptome::DSitesDureeTrajet, *c, x);
    }
  }

 private:
  std::map<std::pair<int32_t, int32_t>, std::vector<std::pair<const TCousinageTQ*, TypeDomaine>>> noeuds_;
};

// Moves n days from day h of the week, counted from 1, and gives the week offset and the index of
// the working day reached. Backward moves give the first day of a forbidden span, forward moves
// the last.
void DecalerJourReference(const TJoursOuvres& jo, int h, int32_t n, int32_t& semaines, int32_t& jour) {
  const int32_t o = h - 1 + n;
  semaines = o / 7;
  int32_t r = o % 7;
  // Division in C++ rounds toward zero, so a negative remainder is brought back into the week. For
  // h 2 and n -3, o is -2, which becomes day 5 counted from 0, one week earlier.
  if (r < 0) {
    r += 7;
    semaines -= 1;
  }
  // A day that is not worked slides toward the starting weekday within the week reached, which
  // shortens the span. For h 5 and n -3 the move reaches day 2; if that day is not worked, day 3
  // is tried next.
  if (n <= 0) {
    while (r < h - 1 && !jo.EstJourOuvre(r + 1)) r += 1;
  } else {
    while (r > h - 1 && !jo.EstJourOuvre(r + 1)) r -= 1;
  }
  jour = jo.GetIndiceJourOuvre(r + 1, 1);
}

// Handles travel that takes days or weeks. Each pair of distinct sites gives a span of days around
// the cousin, cut into one interval per week, whatever the hour.
class TContrainteSiteTrajetLong : public TContrainteSite {
 public:
  TQ_CLASSE(TContrainteSiteTrajetLong, TContrainteSite)
  static bool RequiertClasse(TContexteEvalCours* contexte) {
    if (contexte)
      for (TRelationCoursTQ* r : contexte->Relations)
        if (GenreDeSite(GenreDeRelation(r))) r->Requise = true;
    return true;
  }
  bool Requiert(TContexteEvalCours* contexte) const override { return RequiertClasse(contexte); }
  bool AvecCousins(TContexteEvalCours& contexte) override {
    return TContrainteSite::AvecCousins(contexte) && GetSites().AvecTrajetsLongs();
  }
  void ReinitialiserCousins() override { interdits_.clear(); }
  void AjouterCousin(const TCousinageTQ& cousin) override {
    static const TJoursOuvres parDefaut;
    // Falls back on default working days when the current base provides none.
    const TJoursOuvres* pj = JoursOuvresDe(BaseCouranteExistante());
    const TJoursOuvres& jo = pj ? *pj : parDefaut;
    const int32_t d = cousin.Place.Jour;
    // A day beyond the working days has no weekday to start from.
    if (d < 0 || d >= jo.GetNombreJoursOuvres()) return;
    for (const auto& [s2, w2] : cousin_)
      for (const auto& [s1, w1] : propres_) {
        if (s1 == s2) continue;
        TContrainteTrajet t12, t21;
        GetSites().DureeTrajet(s1, s2, t12);
        GetSites().DureeTrajet(s2, s1, t21);
        // a counts the days needed before the cousin and c those after it, the cousin's own day
        // included. Genre 2 gives them directly.
        int64_t a = t12.Genre == 2 ? t12.Valeur : 0, c = t21.Genre == 2 ? t21.Valeur : 0;
        const int64_t f = t12.Genre == 3 ? t12.Valeur : 0, e = t21.Genre == 3 ? t21.Valeur : 0;
        // Genre 3 counts in weeks, so the span is stretched back to the start of a week. With
        // every day worked, d 2 and f 2 give a = 10 and a move of -9, which lands on the first day
        // of the week before.
        if (f > 0) a = std::max<int64_t>(a, d + 7 * f - 6);
        if (e > 0) c = std::max<int64_t>(c, 7 * e - d - 1);
        if (a == 0 && c == 0) continue;
        const int h = jo.GetJourOuvreDIndice(d);
        // With no travel on one side, the span starts or stops on the cousin's own day.
        int32_t fs = 0, fj = d, ds = 0, dj = d;
        // The move is one less than the count, since the cousin's day is already one of them. The
        // cap of 400 days is over 57 weeks, so it still reaches past the whole year and keeps the
        // cast within range.
        if (c > 0) DecalerJourReference(jo, h, int32_t(std::min<int64_t>(c - 1, 400)), fs, fj);
        if (a > 0) DecalerJourReference(jo, h, int32_t(std::max<int64_t>(1 - a, -400)), ds, dj);
        // Runs over the cousin's weeks, but keeps a forbidden week only if the lesson is on site
        // s1 in it.
        BoucleSemaines(w2, [&](int i) {
          const int64_t j = i + ds, k = i + fs;
          if (ds == fs) {
            if (SemaineDans(w1, int(j))) interdits_.push_back({int32_t(j), dj, fj, &cousin});
            return;
          }
          // A span over several weeks is cut in three: the first week from dj to its end, the
          // weeks between in full, and the last week up to fj. For i 10, ds -1 and fs 0, that is
          // the end of week 9 and the start of week 10.
          if (j >= 1 && j <= 52 && SemaineDans(w1, int(j))) interdits_.push_back({int32_t(j), dj, 6, &cousin});
          for (int64_t m = j + 1; m < k; ++m)
            if (m >= 1 && m <= 52 && SemaineDans(w1, int(m))) interdits_.push_back({int32_t(m), 0, 6, &cousin});
          if (k >= 1 && k <= 52 && SemaineDans(w1, int(k))) interdits_.push_back({int32_t(k), 0, fj, &cousin});
        });
      }
  }
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override {
    for (const TInterdit& t : interdits_)
      if (SemaineDans(diagnostic.DomaineDiagnostic, t.Semaine) && t.Premier <= p.Jour && p.Jour <= t.Dernier)
        AjouterDiagnosticCousinSemaines(diagnostic, TypeSymptome::DSitesDureeTrajet, *t.Cousin,
                                        TypeDomaine{uint64_t{1} << t.Semaine});
  }

 private:
  // One forbidden interval in one week, with both day indices included.
  struct TInterdit {
    int32_t Semaine, Premier, Dernier;
    const TCousinageTQ* Cousin;
  };
  std::vector<TInterdit> interdits_;
};

// Lets a change of site happen only across an active pause. For each start place and key it keeps
// the nearest cousin before and after, then looks for a pause between the two lessons.
class TContrainteSitePauses : public TContrainteSite {
 public:
  TQ_CLASSE(TContrainteSitePauses, TContrainteSite)
  bool AvecCousins(TContexteEvalCours& contexte) override {
    return GetSites().EstActivationSurPauses() && TContrainteSite::AvecCousins(contexte);
  }
  void ReinitialiserCousins() override {
    avant_.clear();
    apres_.clear();
    TypeDomaine u;
    // Needs propres_ already filled by AvecCousins. The result tells Noter whether a cousin's site
    // differs from the lesson's.
    SitesParSemaine(propres_, sites_, u);
    pauses_.clear();
    for (int32_t i = 1; i <= 3; ++i)
      if (GetSites().GetActivationPause(i)) pauses_.push_back(GetSites().GetPositionPause(i));
  }
  bool EstCousinPertinent(const TCousinageTQ& cousin) override {
    return TContrainteSite::EstCousinPertinent(cousin) && DansJours(cousin);
  }
  // Ordered on its three fields, which lets Noter find an equal key by testing that neither comes
  // before the other.
  struct TCle {
    uint32_t Relation;
    uint8_t Genre;
    uint32_t Ressource;
    bool operator<(const TCle& o) const {
      return std::tie(Relation, Genre, Ressource) < std::tie(o.Relation, o.Genre, o.Ressource);
    }
  };
  using TTable = std::map<std::pair<int32_t, int32_t>, std::vector<std::pair<TCle, std::vector<int32_t>>>>;
  // Keeps for each week the distance to the nearest cousin, negative if the site changes, with 0
  // for no cousin. From 3, a cousin at 2 on the same site gives 2 and hides the farther one;
  // another at 2 on a different site then gives -2, as a change wins at equal distance.
  void Noter(TTable& t, const TypePlace& p, const TCle& cle, uint32_t s, const TypeDomaine& w, int64_t g) {
    auto& l = t[{p.Jour, p.Heure}];
    auto it = std::find_if(l.begin(), l.end(), [&](const auto& e) { return !(e.first < cle) && !(cle < e.first); });
    if (it == l.end()) it = l.insert(l.end(), {cle, std::vector<int32_t>(52, 0)});
    BoucleSemaines(w, [&](int x) {
      int32_t& h = it->second[size_t(x - 1)];
      if (std::llabs(h) >= g || h == 0) {
        const bool change = sites_[x - 1] != int64_t(s) || sites_[x - 1] == -1;
        if (g < std::llabs(h) || h == 0 || change) h = int32_t(change ? -g : g);
      }
    });
  }
  void AjouterCousin(const TCousinageTQ& cousin) override {
    const TCle cle{cousin.Relation, GenreDeRelation(cousin.RelationTQ), cousin.RelationTQ->Enregistrement.Ressource};
    const TypeRectanglePlaces& r = contexte_->RectangleDebuts;
    const int64_t x = cousin.Place.Jour, y = cousin.Place.Heure, dc = cousin.Duree, d = contexte_->Duree;
    for (const auto& [s, w] : cousin_) {
      const TypeDomaine ws{w.Bits & cousin.Domaine.Bits};
      // Goes through every earlier start, not just the close ones, since the nearest cousin may be
      // far away. The distance is the gap plus one, so lessons that touch give 1 and 0 stays free
      // to mean none.
      for (int64_t p = r.Premiere.Heure; p <= y - d; ++p)
        Noter(avant_, {int32_t(x), int32_t(p)}, cle, s, ws, y - p - d + 1);
      for (int64_t p = y + dc; p <= r.Derniere.Heure; ++p)
        Noter(apres_, {int32_t(x), int32_t(p)}, cle, s, ws, p - y - dc + 1);
    }
  }
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override {
    const int64_t fin = int64_t(p.Heure) + contexte_->Duree - 1;
    // First pass for cousins after the lesson, noted in avant_, second for cousins before it,
    // noted in apres_.
    for (int k = 0; k < 2; ++k) {
      TTable& t = k == 0 ? avant_ : apres_;
      auto it = t.find({p.Jour, p.Heure});
      if (it == t.end()) continue;
      for (const auto& [cle, v] : it->second) {
        TypeDomaine b = diagnostic.DomaineDiagnostic;
        BoucleSemaines(diagnostic.DomaineDiagnostic, [&](int w) {
          // Zero or a positive distance means no cousin or no change of site, so the week needs no
          // pause.
          if (v[size_t(w - 1)] > -1) b.Bits &= ~(uint64_t{1} << w);
        });
        for (int32_t m : pauses_) {
          if (k == 0 && m > fin) {
            BoucleSemaines(b, [&](int w) {
              // The cousin starts at fin plus the distance, so the week is cleared when that start
              // is at m or later. With fin 3 and a distance of 3, the cousin starts at 6: a pause
              // at 5 will do, one at 7 will not.
              if (std::llabs(v[size_t(w - 1)]) >= m - fin) b.Bits &= ~(uint64_t{1} << w);
            });
          }
          if (k == 1 && m <= p.Heure) {
            BoucleSemaines(b, [&](int w) {
              // On this side the cousin's last place is the start minus the distance, and it must
              // lie before m.
              if (std::llabs(v[size_t(w - 1)]) >= int64_t(p.Heure) - m + 1) b.Bits &= ~(uint64_t{1} << w);
            });
          }
        }
        b.Bits &= kSemainesValides;
        if (!b.EstVide()) diagnostic.Ajouter({cle.Relation, TypeSymptome::DSitesHeureTransition, b, 0});
      }
    }
  }

 private:
  int64_t sites_[52] = {};
  std::vector<int32_t> pauses_;
  TTable avant_, apres_;
};

// Limits the number of site changes in a day for one relation. Evaluer counts the changes hour by
// hour on the day as it stands, then again with the lesson put in.
class TContrainteSiteNbChangements : public TContrainteSite {
 public:
  TQ_CLASSE(TContrainteSiteNbChangements, TContrainteSite)
  bool AvecCousins(TContexteEvalCours& contexte) override {
    if (!TContrainteSite::AvecCousins(contexte)) return false;
    const int32_t h = contexte.Master().Grille.Hauteur;
    genres_.clear();
    // A limit as high as the number of places in a day cannot be passed, so those kinds are left
    // out and their cousins are not read.
    if (GetSites().GetMaxChangements(0) < h) genres_.push_back(GenreProfesseur);
    if (GetSites().GetMaxChangements(GenreClasse) < h) {
      genres_.push_back(GenreClasse);
      genres_.push_back(GenreTD);
      genres_.push_back(GenreOption);
    }
    return !genres_.empty();
  }
  bool EstCousinPertinent(const TCousinageTQ& cousin) override {
    return TContrainteSite::EstCousinPertinent(cousin) && DansJours(cousin) &&
           std::find(genres_.begin(), genres_.end(), GenreDeRelation(cousin.RelationTQ)) != genres_.end();
  }
  void ReinitialiserCousins() override {
    parJour_.clear();
    sites_.clear();
    vus_.clear();
    bornes_.clear();
    TypeDomaine u;
    // Uses the lesson's sites gathered in AvecCousins, one value per week.
    SitesParSemaine(propres_, coursSites_, u);
  }
  void AjouterCousin(const TCousinageTQ& cousin) override {
    const int32_t x = cousin.Place.Jour, y = cousin.Place.Heure;
    if (!RectangleContientJour(contexte_->RectangleDebuts, x)) return;
    parJour_[x].push_back(&cousin);
    if (std::find(vus_.begin(), vus_.end(), cousin.Relation) == vus_.end()) vus_.push_back(cousin.Relation);
    // One value per week for each start place of the relation's cousins, with the same meaning as
    // in SitesParSemaine: two different sites at one place give -1.
    auto& s = sites_[cousin.Relation][{x, y}];
    if (s.empty()) s.assign(52, 0);
    for (const auto& [site, w] : cousin_)
      BoucleSemaines(w, [&](int k) {
        int64_t& v = s[size_t(k - 1)];
        v = (v == 0 || v == int64_t(site)) ? int64_t(site) : -1;
      });
    // For each start that concerns this cousin, widens the hours that Evaluer will leave out of
    // the day with the lesson in it.
    for (int32_t h = PremierDebut(cousin); h <= DernierDebut(cousin); ++h) {
      auto& b = bornes_[{x, h}];
      if (!b) b = std::make_unique<TCumuls>();
      b->EtendreBornes(cousin, GenreDeRelation(cousin.RelationTQ), contexte_->Domaine,
                       cousin.RelationTQ->Enregistrement.Ressource);
    }
  }
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override {
    // A day without cousins has no sequence to compare.
    if (parJour_[p.Jour].empty()) return;
    const int32_t heures = contexte_->Master().Grille.Hauteur;
    for (uint32_t r : vus_) {
      TRelationCoursTQ* rel = nullptr;
      for (TRelationCoursTQ* x : contexte_->Relations)
        if (x->Relation == r) rel = x;
      if (!rel) continue;
      const uint8_t genre = GenreDeRelation(rel);
      const int32_t L = GetSites().GetMaxChangements(genre == GenreProfesseur ? 0 : genre);
      // Tested again here because the limit read for this relation's own kind may differ from the
      // one AvecCousins tested.
      if (L >= heures) continue;
      int32_t fins[52] = {}, debuts[52] = {};
      auto b = bornes_.find({p.Jour, p.Heure});
      if (b != bornes_.end()) b->second->GetBornes(int32_t(r), genre, rel->Enregistrement.Ressource, fins, debuts);
      TypeDomaine echecs;
      const auto& parPlace = sites_[r];
      // One pointer per hour avoids a map search for every week. The pointers stay valid because
      // map entries do not move.
      std::vector<const std::vector<int64_t>*> jour(size_t(std::max(heures, 0)), nullptr);
      for (int32_t j = 0; j < heures; ++j)
        if (auto it = parPlace.find({p.Jour, j}); it != parPlace.end()) jour[size_t(j)] = &it->second;
      BoucleSemaines(TypeDomaine{diagnostic.DomaineDiagnostic.Bits & coursSitesSemaines()}, [&](int w) {
        int64_t ds = 0, da = 0;
        int32_t ns = 0, na = 0;
        auto compter = [](int64_t s, int64_t& dernier, int32_t& n) {
          if (s == 0) return;
          // Empty hours are skipped, so sites are compared across gaps. An hour with several sites
          // counts as a change from its neighbour, even if that one is also -1.
          if (dernier != 0 && (s != dernier || s == -1 || dernier == -1)) ++n;
          dernier = s;
        };
        for (int32_t j = 0; j < heures; ++j) {
          const int64_t t = jour[size_t(j)] ? (*jour[size_t(j)])[size_t(w - 1)] : 0;
          compter(t, ds, ns);
          int64_t s;
          // The lesson's own start is tested first, so its site counts even inside the hours left
          // out. Without bounds both limits are 0 and no hour is left out.
          if (j == p.Heure)
            s = coursSites_[w - 1];
          else if (j >= debuts[w - 1] && j < fins[w - 1])
            s = 0;
          else
            s = t;
          compter(s, da, na);
        }
        // Reports a week when the lesson adds changes and the total passes the limit. Sites 1, 1,
        // 2 make one change; placing site 2 between the first two makes three, which is too many
        // for a limit of 2.
        if (na > ns && na > L) echecs.Bits |= uint64_t{1} << w;
      });
      if (!echecs.EstVide()) diagnostic.Ajouter({r, TypeSymptome::DSitesNbTransitions, echecs, 0});
    }
  }

 private:
  // Weeks in which the lesson has a site, several sites included. In other weeks it cannot add a
  // change.
  uint64_t coursSitesSemaines() const {
    uint64_t u = 0;
    for (int w = 1; w <= 52; ++w)
      if (coursSites_[w - 1] != 0) u |= uint64_t{1} << w;
    return u;
  }
  std::vector<uint8_t> genres_;
  std::map<int32_t, std::vector<const TCousinageTQ*>> parJour_;
  std::map<uint32_t, std::map<std::pair<int32_t, int32_t>, std::vector<int64_t>>> sites_;
  std::vector<uint32_t> vus_;
  std::map<std::pair<int32_t, int32_t>, std::unique_ptr<TCumuls>> bornes_;
  int64_t coursSites_[52] = {};
};

const TClasseContrainte kReferenceSiteTrajet{"TContrainteSiteTrajet", &NouvelleContrainte<TContrainteSiteTrajet>,
                                             nullptr};
// Gives the static RequiertClasse as well, so relations can be marked as required without creating
// the constraint. Classes that mark nothing pass a null pointer.
const TClasseContrainte kReferenceSiteTrajetLong{"TContrainteSiteTrajetLong",
                                                 &NouvelleContrainte<TContrainteSiteTrajetLong>,
                                                 &TContrainteSiteTrajetLong::RequiertClasse};
const TClasseContrainte kReferenceSitePauses{"TContrainteSitePauses", &NouvelleContrainte<TContrainteSitePauses>,
                                             nullptr};
const TClasseContrainte kReferenceSiteNbChangements{"TContrainteSiteNbChangements",
                                                    &NouvelleContrainte<TContrainteSiteNbChangements>, nullptr};
const TClasseContrainte kReferenceValeurPlace{"TContrainteValeurPlace", &NouvelleContrainte<TContrainteValeurPlace>,
                                              nullptr};
const TClasseContrainte kReferencePresenceAnnuelle{"TContrainteMaxPresenceAnnuelle",
                                                   &NouvelleContrainte<TContrainteMaxPresenceAnnuelle>,
                                                   &TContrainteMaxPresenceAnnuelle::RequiertClasse};
const TClasseContrainte kReferenceDJT{"TContrainteDJT", &NouvelleContrainte<TContrainteDJT>, nullptr};

// Declares the constraints while static objects are being initialised, which works because the
// descriptors above are defined earlier in the same file. The chain stops at the first declaration
// that returns false, leaving the following ones undeclared.
[[maybe_unused]] const bool gReferenceJoursSites = DeclarerContrainteReference(11, kReferenceSiteTrajet) &&
                                                   DeclarerContrainteReference(12, kReferenceSiteTrajetLong) &&
                                                   DeclarerContrainteReference(13, kReferenceSitePauses) &&
                                                   DeclarerContrainteReference(14, kReferenceSiteNbChangements) &&
                                                   DeclarerContrainteReference(15, kReferenceValeurPlace) &&
                                                   DeclarerContrainteReference(17, kReferencePresenceAnnuelle) &&
                                                   DeclarerContrainteReference(18, kReferenceDJT);

}  // namespace

}  // namespace tq::reference
