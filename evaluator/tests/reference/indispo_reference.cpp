// The reference unavailabilities and wishes, holidays, pauses and TD groups
// together, as first written.
#include <vector>

#include "base/xi/curseur_xi.h"
#include "evaluator/tests/reference/contraintes_communes_reference.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/disponibilite_cours.h"
#include "model/entities/disponibilite_ressource.h"
#include "model/entities/jour_ferie.h"
#include "model/entities/partition.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relations_ressources.h"
#include "model/settings/parametres_demi_pension.h"
#include "replica/base/application_netlib.h"
#include "replica/base/net_base.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/jour_tq.h"
#include "replica/parameters/jours_ouvres.h"
#include "replica/parameters/parametres_temps.h"

namespace tq::reference {


// The first and last grid places covered, and the diagnostic entry to report when a course meets
// them.
struct TEntreeIndispo {
  TypePlace Premiere, Derniere;
  TypeDiagnostic Entree;
};

// Shared base for constraints made of blocked or wished ranges. A derived class collects the
// entries once, in CollecterIndispos, and each one is filed under every start place from which the
// course would touch it. Evaluating a place is then a walk over the short list of that place. With
// no entry at all, Initialiser returns false and the constraint is dropped.
class TContrainteIndispo_ : public TContrainteEval {
 public:
  TQ_CLASSE(TContrainteIndispo_, TContrainteEval)
  bool Initialiser(TContexteEvalCours& contexte) override {
    contexte_ = &contexte;
    rectangle_ = contexte.RectangleDebuts;
    infos_ = std::make_unique<TInfosParPlace>(rectangle_);
    nombre_ = 0;
    CollecterIndispos(contexte);
    return nombre_ > 0;
  }
  virtual void CollecterIndispos(TContexteEvalCours& contexte) = 0;
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override {
    if (diagnostic.EstDomaineVide()) return;
    // Only entries sharing a week with the diagnosed domain are reported.
    for (TInfoParPlace* n = infos_->GetPremier(p); n; n = n->Suivant)
      if (TInfosParPlace::NoeudRencontre(n, diagnostic.DomaineDiagnostic)) diagnostic.Ajouter(entrees_[n->Numero].Entree);
  }
  void Valoriser(const TypePlace& p, TValeurPlaceCours& valeur) override {
    // The last place the course occupies: a start at 4 with length 3 ends at 6.
    const TypePlace fin{p.Jour, p.Heure + contexte_->Duree - 1};
    for (TInfoParPlace* n = infos_->GetPremier(p); n; n = n->Suivant) {
      const TEntreeIndispo& e = entrees_[n->Numero];
      const int32_t c = NombrePlacesCommunes(p, fin, e.Premiere, e.Derniere, contexte_->Master().Grille.Hauteur);
      if (c <= 0) continue;
      // Stays 0 for a wish on a resource, the one symptom of this constraint not tested below.
      int categorie = 0;
      if (e.Entree.Symptome == TypeSymptome::DIndispoCours) categorie = 3;
      else if (e.Entree.Symptome == TypeSymptome::DIndispoRessource) categorie = 2;
      else if (e.Entree.Symptome == TypeSymptome::DVoeuCours) categorie = 1;
      valeur.AjouterValeur(c, categorie, e.Entree.Domaine);
    }
  }

 protected:
  // Files the entry under its starts and keeps it only if at least one start lies in the
  // rectangle. The place list stores the entry's number, so the number used here must be the index
  // given to it at the end.
  void AjouterIndispo(const TEntreeIndispo& entree, int32_t duree, const TypeDomaine& semaines) {
    const TypeRectanglePlaces& r = rectangle_;
    if (EstRectangleVide(r) || entree.Premiere.Jour > r.Derniere.Jour) return;
    // A course starting earlier can still run into the range: with length 3 and a range from hour
    // 5, starts count from 5 - 3 + 1 = 3. The result is held at the rectangle's first hour, so it
    // never falls back into the previous day.
    int32_t debut = entree.Premiere.Heure - duree + 1;
    if (debut < r.Premiere.Heure) debut = r.Premiere.Heure;
    const TypePlace premiere{entree.Premiere.Jour, debut};
    bool place = false;
    for (int32_t j = entree.Premiere.Jour; j <= entree.Derniere.Jour; ++j)
      for (int32_t h = r.Premiere.Heure; h <= r.Derniere.Heure; ++h) {
        const TypePlace p{j, h};
        // The range is continuous from premiere to Derniere, so on the days after the first it
        // begins at the rectangle's first hour.
        if (p < premiere || entree.Derniere < p || !RectangleContient(r, p)) continue;
        infos_->Ajouter(p, static_cast<uint32_t>(nombre_), semaines);
        place = true;
      }
    // nombre_ has not moved, so the next entry takes the same number and no gap is left.
    if (!place) return;
    if (nombre_ >= static_cast<int32_t>(entrees_.size())) entrees_.resize(entrees_.size() + 100);
    entrees_[static_cast<size_t>(nombre_++)] = entree;
  }

 private:
  TypeRectanglePlaces rectangle_;
  std::unique_ptr<TInfosParPlace> infos_;
  // Its size is the room available, grown by 100; nombre_ tells how many entries count. The
  // numbers in infos_ index it.
  std::vector<TEntreeIndispo> entrees_;
  int32_t nombre_ = 0;
};

// Gathers the unavailabilities and wishes of the course and of each resource related to it.
class TContrainteIndispo : public TContrainteIndispo_ {
 public:
  TQ_CLASSE(TContrainteIndispo, TContrainteIndispo_)
  void CollecterIndispos(TContexteEvalCours& contexte) override {
    std::vector<uint32_t> liste;
    // Those of the course are looked up on its parent course when it has one.
    ListerDisponibilitesCours(TCours::GetCoursPereOuSoi(contexte.Cours), contexte.Domaine, liste);
    AjouterIndispos(liste, nullptr, true);
    for (TRelationCoursTQ* r : contexte.Relations) {
      std::vector<uint32_t> tous;
      ListerDisponibilitesRessource(r->Enregistrement.Ressource, contexte.Domaine, liste);
      // Copied because liste is filled again for each linked class below.
      tous = liste;
      const uint8_t g = GenreDeRelation(r);
      // A TD or option group is also bound by the unavailabilities of its classes. They are
      // reported against the group's own relation.
      if (g == GenreTD || g == GenreOption) {
        std::vector<uint32_t> liees;
        GetRessourcesLiees(r->Enregistrement.Ressource, GenreClasse, liees);
        for (uint32_t l : liees) {
          ListerDisponibilitesRessource(l, contexte.Domaine, liste);
          for (uint32_t a : liste) tous.push_back(a);
        }
      }
      AjouterIndispos(tous, r, false);
    }
  }

 private:
  // A null relation means the course's own records; otherwise the relation decides the symptom,
  // the cause and the weeks kept. Records that cannot be read, share no week with the context or
  // are of another kind are skipped.
  void AjouterIndispos(const std::vector<uint32_t>& liste, TRelationCoursTQ* relation, bool duCours) {
    TContexteEvalCours& ctx = *contexte_;
    for (uint32_t a : liste) {
      TypeDisponibiliteMemoire d{};
      const TypeDisponibiliteMemoire* lu = nullptr;
      if (duCours) {
        if (TNetDisponibiliteCours* t = TableDisponibilitesCoursCourante()) lu = t->Adresse(a);
      } else if (TNetDisponibiliteRessource* t = TableDisponibilitesRessourcesCourante()) {
        lu = t->Adresse(a);
      }
      if (!lu) continue;
      d = *lu;
      TypeDomaine w{d.Semaines.Bits & ctx.Domaine.Bits & kSemainesValides};
      if (w.EstVide()) continue;
      TEntreeIndispo e;
      if (d.Genre == GRVoeu) e.Entree.Symptome = relation ? TypeSymptome::DVoeuRessource : TypeSymptome::DVoeuCours;
      else if (d.Genre == GRDisponibilite)
        e.Entree.Symptome = relation ? TypeSymptome::DIndispoRessource : TypeSymptome::DIndispoCours;
      else continue;
      if (relation) {
        // A week counts if the relation covers it or if it lies outside the course's potential
        // domain. With a relation on weeks 1 to 10 and a potential domain of 1 to 20, weeks 11 to
        // 20 are dropped, while 1 to 10 and 21 onwards stay.
        TypeDomaine limite;
        BoucleSemaines(TypeDomaine{kSemainesValides}, [&](int s) {
          const bool dansRelation = relation->Enregistrement.Semaines.Bits >> s & 1;
          const bool horsPotentiel = !(ctx.EnregistrementCours.DomainePotentiel.Bits >> s & 1);
          if (dansRelation || horsPotentiel) limite.Bits |= uint64_t{1} << s;
        });
        w.Bits &= limite.Bits;
        e.Entree.Cause = relation->Relation;
      }
      int32_t premiere = 0, derniere = 0;
      // Records without a usable range of places, or with an inverted one, block nothing.
      if (!PlagePlacesDisponibilite(d, premiere, derniere) || premiere > derniere) continue;
      e.Premiere = ctx.Master().GetPlace(premiere);
      e.Derniere = ctx.Master().GetPlace(derniere);
      if (EstPlaceNulle(e.Premiere) || EstPlaceNulle(e.Derniere)) continue;
      e.Entree.Domaine = w;
      AjouterIndispo(e, ctx.Duree, w);
    }
  }
};

// Holidays: the walk over every holiday day.
class TContrainteJourFerie : public TContrainteEval {
 public:
  // Each holiday date is turned into a grid day and a week once, in Initialiser. Evaluer then
  // needs only the day of the place, and neither the hour nor the length plays a part.
  TQ_CLASSE(TContrainteJourFerie, TContrainteEval)
  bool Initialiser(TContexteEvalCours& contexte) override {
    contexte_ = &contexte;
    // One set of weeks per grid day, emptied so that nothing remains from an earlier
    // initialisation.
    for (TypeDomaine& d : jours_) d = {};
    const TSupNetBase* base = GetBaseCourante();
    const TParametresTemps* temps = base ? base->ParametresTemps() : nullptr;
    const TNetJourFerie* table = TableJoursFeriesCourante();
    if (!temps || !table || !table->GetXi()) return false;
    const TJoursOuvres& ouvres = JoursOuvresCourants();
    // Week 1 begins on day 1 of the week that holds the first date, even if the first date falls
    // later in that week.
    const int64_t lundi = static_cast<int64_t>(TJourTQ::GetDateJourMemeSemaine(1, temps->PremiereDate()));
    bool une = false;
    TypeIterateurXi it;
    XiIterateurDepuisDebut(it, table->GetXi(), TNetJourFerie::kIndexDebut);
    const void* adresse = nullptr;
    while (XiIterateurSuivantAdresse(it, adresse)) {
      const auto& f = *static_cast<const TypeJourFerieMemoire*>(adresse);
      for (int64_t jour = static_cast<int64_t>(f.DateDebut); jour <= static_cast<int64_t>(f.DateFin); ++jour) {
        // Must come before the division, which rounds towards zero: a day 3 before lundi would
        // give -3 / 7 + 1 = 1 and pass for week 1.
        if (jour < lundi) continue;
        const int64_t semaine = (jour - lundi) / 7 + 1;
        // Days only go up within a holiday, so nothing after this one can fall in the year's 52
        // weeks. Day 6 after lundi is still week 1, day 7 is week 2.
        if (semaine > 52) break;
        if (!(contexte.Domaine.Bits >> semaine & 1)) continue;
        const int jourSemaine = TJourTQ::GetJourSemaine(static_cast<TDateTime>(jour));
        if (!ouvres.EstJourOuvre(jourSemaine)) continue;
        // The grid day: the working days before it.
        int32_t indice = 0;
        // Grid columns skip days off: if day 3 is not worked, day 4 has two working days before it
        // and goes to column 2.
        for (int j = 1; j < jourSemaine; ++j)
          if (ouvres.EstJourOuvre(j)) ++indice;
        if (indice >= contexte.Master().Grille.Largeur || indice >= 7) continue;
        jours_[indice].Bits |= uint64_t{1} << semaine;
        une = true;
      }
    }
    return une;
  }
  // Reports the holiday weeks that are still being diagnosed, and adds nothing if there are none.
  // The day is checked first because jours_ has only seven entries.
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override {
    if (p.Jour < 0 || p.Jour >= 7) return;
    TypeDomaine w;
    BoucleSemaines(jours_[p.Jour], [&](int s) {
      if ((contexte_->Domaine.Bits >> s & 1) && (diagnostic.DomaineDiagnostic.Bits >> s & 1))
        w.Bits |= uint64_t{1} << s;
    });
    if (w.EstVide()) return;
    TypeDiagnostic d;
    d.Symptome = TypeSymptome::DJourFerie;
    d.Domaine = w;
    diagnostic.Ajouter(d);
  }

 private:
  TypeDomaine jours_[7];
};

// Forbids a course from running across an active pause. It applies only to courses marked as
// respecting pauses, and is dropped when no pause is active.
class TContraintePause : public TContrainteEval {
 public:
  TQ_CLASSE(TContraintePause, TContrainteEval)
  bool Initialiser(TContexteEvalCours& contexte) override {
    contexte_ = &contexte;
    const TParametresDemiPension* dp = DemiPensionReference();
    if (!contexte.EnregistrementCours.RespecterPauses || !dp) return false;
    for (int32_t k = 1; k <= 4; ++k)
      if (dp->GetPauseActive(k)) pauses_.push_back(dp->GetPausePlace(k));
    return !pauses_.empty();
  }
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override {
    if (diagnostic.EstDomaineVide()) return;
    for (int32_t pause : pauses_)
      if (p.Heure < pause && pause <= p.Heure + contexte_->Duree - 1) {
        TypeDiagnostic d;
        d.Symptome = TypeSymptome::DPauses;
        d.Domaine = diagnostic.DomaineDiagnostic;
        diagnostic.Ajouter(d);
        break;
      }
  }

 private:
  std::vector<int32_t> pauses_;
};

// Adds value to the starts where other TD groups of the same partition already have a course, so
// that groups are drawn to the same time. It never blocks a place.
class TContrainteSuperposerTD : public TContrainteEval {
 public:
  TQ_CLASSE(TContrainteSuperposerTD, TContrainteEval)
  bool Initialiser(TContexteEvalCours& contexte) override {
    contexte_ = &contexte;
    // Returning true keeps the constraint without a table, and Valoriser then adds nothing.
    if (!contexte.Master().ParametresPersonnalises) return true;
    if (table_) table_->Vider();
    for (TRelationCoursTQ* r : contexte.Relations) {
      if (GenreDeRelation(r) != GenreTD || !r->Ressource) continue;
      std::vector<uint32_t> tds;
      TPartition::GetTDs(r->Ressource->Enregistrement.Partition, tds);
      for (uint32_t td : tds) {
        // Neither the group itself nor, below, its own relation counts as a simultaneous one.
        if (td == r->Enregistrement.Ressource) continue;
        std::vector<uint32_t> relations;
        TRelationCours::ListerRelationsRessource(td, relations);
        for (uint32_t q : relations) {
          TypeRelationCoursMemoire rq;
          if (q == r->Relation || !TRelationCours::Lire(q, rq)) continue;
          if (rq.Semaines.Bits & contexte.Domaine.Bits & kSemainesValides) AjouterTDSimultane(q, *r);
        }
      }
    }
    return true;
  }
  void Evaluer(const TypePlace&, TDiagnosticPlace&) override {}
  void Valoriser(const TypePlace& p, TValeurPlaceCours& valeur) override {
    if (!table_) return;
    int32_t v[52];
    table_->GetValeurs(p, v);
    valeur.AjouterValeurs(v, 4, contexte_->Domaine);
  }

 private:
  // Counts the placements of the other group's course, over the weeks that both relations and the
  // context share. The course being evaluated, parent courses and courses of another length are
  // left out.
  void AjouterTDSimultane(uint32_t q, const TRelationCoursTQ& r) {
    TypeRelationCoursMemoire rq;
    if (!TRelationCours::Lire(q, rq) || rq.Cours == contexte_->Cours) return;
    TypeCoursMemoire c;
    if (!TCours::Lire(rq.Cours, c) || c.Parente == CoursPere || c.Duree != contexte_->EnregistrementCours.Duree) return;
    const TypeDomaine w{rq.Semaines.Bits & r.Enregistrement.Semaines.Bits & contexte_->Domaine.Bits & kSemainesValides};
    TypeNumerosEtDomaines placements;
    TypeDomaine nonPlaces;
    contexte_->Master().GetPlacements(rq.Cours, w, placements, nonPlaces);
    for (const TypeNumeroEtDomaine& pl : placements) {
      // Created at the first placement found, so a course with no parallel group costs nothing
      // when places are valued.
      if (!table_) table_ = std::make_unique<TIntegerParSemaineParPlace>(contexte_->Master().Grille);
      // A placement can cover more weeks than were asked for, so it is cut back to the shared
      // ones.
      const TypeDomaine d{DomaineDepuisHebdomadaire(pl.Domaine).Bits & w.Bits};
      // Adds 1 per week at the start place: two groups placed there in the same week give 2.
      table_->Ajouter(contexte_->Master().GetPlace(static_cast<int32_t>(pl.Numero)), d, 1);
    }
  }

  std::unique_ptr<TIntegerParSemaineParPlace> table_;
};

namespace {
const TClasseContrainte kIndispoReference{"TContrainteIndispo", &NouvelleContrainte<TContrainteIndispo>, nullptr};
const TClasseContrainte kJourFerieReference{"TContrainteJourFerie", &NouvelleContrainte<TContrainteJourFerie>, nullptr};
const TClasseContrainte kPauseReference{"TContraintePause", &NouvelleContrainte<TContraintePause>, nullptr};
const TClasseContrainte kSuperposerTDReference{"TContrainteSuperposerTD", &NouvelleContrainte<TContrainteSuperposerTD>,
                                               nullptr};
// Runs during static initialisation, after the four constants above, which it needs. The rank sets
// the order in which constraints are created and evaluated. The chain stops at the first
// declaration that returns false, leaving the following ones undeclared.
[[maybe_unused]] const bool gIndispoReference =
    DeclarerContrainteReference(2, kIndispoReference) && DeclarerContrainteReference(3, kJourFerieReference) &&
    DeclarerContrainteReference(16, kSuperposerTDReference) && DeclarerContrainteReference(19, kPauseReference);
}  // namespace

}  // namespace tq::reference
