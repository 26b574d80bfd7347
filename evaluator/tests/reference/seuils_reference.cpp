// The reference hour limits of the subject and of the resources, and the
// incompatible subjects, on the reference threshold pattern.
#include <vector>

#include "evaluator/tests/reference/contraintes_communes_reference.h"
#include "base/containers/mappings.h"
#include "model/entities/matiere.h"

namespace tq::reference {

namespace {

bool EstClasseTDOptionReference(uint8_t g) { return g == GenreClasse || g == GenreTD || g == GenreOption; }

}  // namespace

// Common part of the subject constraints: a cousin counts when its own relation is a class, TD or
// option and its course has one of the subjects in matieres_. Derived classes fill that list in
// AvecCousins, which must therefore run before any cousin is tested; an empty list accepts none.
class TContrainteMatiere : public TContrainteSeuilStd {
 public:
  TQ_CLASSE(TContrainteMatiere, TContrainteSeuilStd)
  bool EstCousinPertinent(const TCousinageTQ& cousin) override {
    if (!TContrainteSeuilStd::EstCousinPertinent(cousin)) return false;
    // The null test comes first because the loop below reads the course through this relation.
    if (!cousin.RelationCousinTQ || !EstClasseTDOptionReference(GenreDeRelation(cousin.RelationCousinTQ))) return false;
    for (uint32_t m : matieres_)
      if (m == cousin.RelationCousinTQ->Cours.Matiere) return true;
    return false;
  }
  // Nothing is subtracted here when a cousin is withdrawn.
  void RetirerCousin(const TCousinageTQ&) override {}

 protected:
  // The column of all start hours on the cousin's day, so that its weight falls on every start of
  // that day. With start hours 0 to 9 and day 2, it runs from (2, 0) to (2, 9). Empty when
  // DansJours refuses the cousin.
  TypeRectanglePlaces JourDuCousin(const TCousinageTQ& cousin) {
    if (!DansJours(cousin)) return RectangleVide();
    const TypeRectanglePlaces& r = contexte_->RectangleDebuts;
    return RectangleDe({cousin.Place.Jour, r.Premiere.Heure}, {cousin.Place.Jour, r.Derniere.Heure});
  }
  // Either side can qualify: RelationTQ as a TD or option, or the cousin's relation as a class.
  // With RelationTQ a class, a class cousin counts but a TD cousin does not.
  static bool PourClasseOuGroupe(const TCousinageTQ& cousin) {
    const uint8_t g = GenreDeRelation(cousin.RelationTQ);
    return g == GenreTD || g == GenreOption || GenreDeRelation(cousin.RelationCousinTQ) == GenreClasse;
  }

  // One subject for the hour limits, possibly several for the incompatibilities.
  std::vector<uint32_t> matieres_;
  // Read by AvecCousins in the hour limits and used again by Seuil, so it must stay that of the
  // current course.
  TypeMatiereMemoire matiere_{};
};

class TContrainteMaxHoraireSemaineMatiere : public TContrainteMatiere {
 public:
  TQ_CLASSE(TContrainteMaxHoraireSemaineMatiere, TContrainteMatiere)
  bool AvecCousins(TContexteEvalCours& contexte) override {
    // A limit of 0 means no limit: the constraint then declines, as it does when the subject
    // cannot be read.
    if (!TMatiere::Lire(contexte.EnregistrementCours.Matiere, matiere_) || !matiere_.MaxHeuresHebdo) return false;
    matieres_.assign(1, contexte.EnregistrementCours.Matiere);
    return true;
  }
  bool EstCousinPertinent(const TCousinageTQ& cousin) override {
    return TContrainteMatiere::EstCousinPertinent(cousin) && PourClasseOuGroupe(cousin);
  }
  // The cumulation covers every start place whatever the cousin's day, which makes the limit
  // weekly.
  TypeRectanglePlaces RectangleCumul(const TCousinageTQ&) override { return contexte_->RectangleDebuts; }
  int32_t Seuil(uint32_t, TContexteEvalCours& contexte) override {
    // The course's own duration is taken off in advance, leaving what the cousins may use: limit 6
    // and duration 2 give 4. The result is negative when the course alone exceeds the limit, hence
    // the signed cast.
    return static_cast<int32_t>(matiere_.MaxHeuresHebdo) - contexte.Duree;
  }
  TypeSymptome Symptome() override { return TypeSymptome::DMaxHeureHebdoMatiere; }
};

class TContrainteMaxHoraireJourMatiere : public TContrainteMatiere {
 public:
  TQ_CLASSE(TContrainteMaxHoraireJourMatiere, TContrainteMatiere)
  bool AvecCousins(TContexteEvalCours& contexte) override {
    if (!TMatiere::Lire(contexte.EnregistrementCours.Matiere, matiere_) || !matiere_.MaxHeuresJour) return false;
    matieres_.assign(1, contexte.EnregistrementCours.Matiere);
    return true;
  }
  bool EstCousinPertinent(const TCousinageTQ& cousin) override {
    return TContrainteMatiere::EstCousinPertinent(cousin) && PourClasseOuGroupe(cousin) && DansJours(cousin);
  }
  // Feeds two things: the threshold totals through Cumuler, for the cousin's own day, and table_,
  // which Valoriser reads and which also covers the neighbouring days.
  void AjouterCousin(const TCousinageTQ& cousin) override {
    if (!table_) table_ = std::make_unique<TIntegerParSemaineParPlace>(contexte_->RectangleDebuts);
    const int32_t x = cousin.Place.Jour, jours = contexte_->Master().Grille.Largeur;
    const int32_t duree = cousin.Duree < 0 ? 0 : cousin.Duree;
    for (int32_t y = contexte_->RectangleDebuts.Premiere.Heure; y <= contexte_->RectangleDebuts.Derniere.Heure; ++y) {
      const TypeDomaine w = AjouterCousinPlace({x, y}, cousin);
      if (!w.EstVide()) {
        Cumuler({x, y}, w, cousin);
        // The same day weighs as many times more as the grid has days. With 5 days and a duration
        // of 2, a cousin on day 2 adds 10 there and 2 on each of days 1 and 3.
        table_->Ajouter({x, y}, w, duree * jours);
      }
      // Neighbours take the cousin's whole week set, not w, which concerns its own day. The first
      // and last days have one neighbour fewer, and the table ignores places outside its
      // rectangle.
      if (x - 1 >= 0) table_->Ajouter({x - 1, y}, cousin.Domaine, duree);
      if (x + 1 < jours) table_->Ajouter({x + 1, y}, cousin.Domaine, duree);
    }
  }
  void Valoriser(const TypePlace& p, TValeurPlaceCours& valeur) override {
    // The table is made with the first cousin added, so without one there is nothing to value.
    if (!table_) return;
    int32_t v[52];
    table_->GetValeurs(p, v);
    valeur.AjouterValeurs(v, 5, contexte_->Domaine);
  }
  TypeRectanglePlaces RectangleCumul(const TCousinageTQ& cousin) override { return JourDuCousin(cousin); }
  int32_t Seuil(uint32_t, TContexteEvalCours& contexte) override {
    return static_cast<int32_t>(matiere_.MaxHeuresJour) - contexte.Duree;
  }
  TypeSymptome Symptome() override { return TypeSymptome::DMaxHeureJourMatiere; }

 private:
  std::unique_ptr<TIntegerParSemaineParPlace> table_;
};

class TContrainteIncompatibiliteMatiere : public TContrainteMatiere {
 public:
  TQ_CLASSE(TContrainteIncompatibiliteMatiere, TContrainteMatiere)
  bool AvecCousins(TContexteEvalCours& contexte) override {
    if (!contexte.EnregistrementCours.Matiere) return false;
    matieres_ = TMatiere::GetMatieresIncompatibles(contexte.EnregistrementCours.Matiere);
    return !matieres_.empty();
  }
  // Unlike the hour limits, this does not apply PourClasseOuGroupe.
  bool EstCousinPertinent(const TCousinageTQ& cousin) override {
    return TContrainteMatiere::EstCousinPertinent(cousin) && DansJours(cousin);
  }
  TypeRectanglePlaces RectangleCumul(const TCousinageTQ& cousin) override { return JourDuCousin(cousin); }
  // Weight 1 and threshold 0 make this a count of cousins instead of hours: a single incompatible
  // one gives 1, already above 0.
  int32_t Poids(const TCousinageTQ&) override { return 1; }
  int32_t Seuil(uint32_t, TContexteEvalCours&) override { return 0; }
  TypeSymptome Symptome() override { return TypeSymptome::DMatieresIncompatibles; }
};

// The resource kinds: a mapping relation -> limit, emptied with the cousins.
class TContrainteMaxHoraireRessource : public TContrainteSeuilStd {
 public:
  TQ_CLASSE(TContrainteMaxHoraireRessource, TContrainteSeuilStd)
  void ReinitialiserCousins() override {
    TContrainteSeuilStd::ReinitialiserCousins();
    limites_.Vider();
  }
  void RetirerCousin(const TCousinageTQ&) override {}
  // cle is looked up among the relations ACompter recorded, so each relation has its own limit. A
  // limit of 20 and a duration of 2 give 18.
  int32_t Seuil(uint32_t cle, TContexteEvalCours& contexte) override {
    int32_t limite = 0;
    limites_.ChercherValeur(static_cast<int32_t>(cle), limite);
    return limite - contexte.Duree;
  }

 protected:
  // The derived class chooses which limit of the resource applies; 0 means none.
  virtual uint32_t Limite(const TypeRessourceMemoire& r) = 0;
  // More than a test: accepting a cousin also records its relation's limit for Seuil. Callers put
  // it last in their conditions, so that a cousin refused by another test leaves no entry.
  bool ACompter(const TCousinageTQ& cousin) {
    const uint8_t g = GenreDeRelation(cousin.RelationCousinTQ);
    if (g != GenreProfesseur && !EstClasseTDOptionReference(g)) return false;
    if (!cousin.RelationTQ || !cousin.RelationTQ->Ressource) return false;
    const uint32_t limite = Limite(cousin.RelationTQ->Ressource->Enregistrement);
    if (!limite) return false;
    const uint8_t ge = GenreDeRelation(cousin.RelationTQ);
    // When RelationTQ is neither a teacher, a TD nor an option, only class cousins count.
    if (!(ge == GenreProfesseur || ge == GenreTD || ge == GenreOption || g == GenreClasse)) return false;
    limites_.Associer(static_cast<int32_t>(cousin.Relation), static_cast<int32_t>(limite));
    return true;
  }

 private:
  MappingIntegerInteger limites_;
};

class TContrainteMaxHoraireSemaineRessource : public TContrainteMaxHoraireRessource {
 public:
  TQ_CLASSE(TContrainteMaxHoraireSemaineRessource, TContrainteMaxHoraireRessource)
  bool EstCousinPertinent(const TCousinageTQ& cousin) override {
    return !EstRectangleVide(RectangleCumul(cousin)) && ACompter(cousin);
  }
  TypeRectanglePlaces RectangleCumul(const TCousinageTQ&) override { return contexte_->RectangleDebuts; }
  TypeSymptome Symptome() override { return TypeSymptome::DMaxHeureHebdoRessource; }

 protected:
  uint32_t Limite(const TypeRessourceMemoire& r) override { return r.MaxHeuresHebdo; }
};

class TContrainteMaxHoraireJourRessource : public TContrainteMaxHoraireRessource {
 public:
  TQ_CLASSE(TContrainteMaxHoraireJourRessource, TContrainteMaxHoraireRessource)
  bool EstCousinPertinent(const TCousinageTQ& cousin) override {
    // The call names TContrainteCousins, so it bypasses any test TContrainteSeuilStd adds.
    return TContrainteCousins::EstCousinPertinent(cousin) && DansJours(cousin) &&
           !EstRectangleVide(RectangleCumul(cousin)) && ACompter(cousin);
  }
  TypeRectanglePlaces RectangleCumul(const TCousinageTQ& cousin) override {
    if (!DansJours(cousin)) return RectangleVide();
    const TypeRectanglePlaces& r = contexte_->RectangleDebuts;
    return RectangleDe({cousin.Place.Jour, r.Premiere.Heure}, {cousin.Place.Jour, r.Derniere.Heure});
  }
  TypeSymptome Symptome() override { return TypeSymptome::DMaxHeureJourRessource; }

 protected:
  uint32_t Limite(const TypeRessourceMemoire& r) override { return r.MaxHeuresJour; }
};

namespace {
const TClasseContrainte kSemaineMatiereReference{"TContrainteMaxHoraireSemaineMatiere",
                                                 &NouvelleContrainte<TContrainteMaxHoraireSemaineMatiere>, nullptr};
const TClasseContrainte kJourMatiereReference{"TContrainteMaxHoraireJourMatiere",
                                              &NouvelleContrainte<TContrainteMaxHoraireJourMatiere>, nullptr};
const TClasseContrainte kIncompatiblesReference{"TContrainteIncompatibiliteMatiere",
                                                &NouvelleContrainte<TContrainteIncompatibiliteMatiere>, nullptr};
const TClasseContrainte kSemaineRessourceReference{"TContrainteMaxHoraireSemaineRessource",
                                                   &NouvelleContrainte<TContrainteMaxHoraireSemaineRessource>, nullptr};
const TClasseContrainte kJourRessourceReference{"TContrainteMaxHoraireJourRessource",
                                                &NouvelleContrainte<TContrainteMaxHoraireJourRessource>, nullptr};
// Exists for its initialiser, which declares the five constraints under numbers 6 to 10 during
// static initialisation. The descriptors must stay above it in this file to be initialised first,
// and the && chain stops at the first declaration that returns false.
[[maybe_unused]] const bool gSeuilsReference =
    DeclarerContrainteReference(6, kSemaineMatiereReference) && DeclarerContrainteReference(7, kJourMatiereReference) &&
    DeclarerContrainteReference(8, kIncompatiblesReference) &&
    DeclarerContrainteReference(9, kSemaineRessourceReference) &&
    DeclarerContrainteReference(10, kJourRessourceReference);
}  // namespace

}  // namespace tq::reference
