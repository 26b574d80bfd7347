// What an evaluation knows before any constraint looks at a place: the
// master context (the grid, the weeks under study, the weights, temporary
// changes of placement) and the course context (the course, its relations,
// their resources, and the cousins: the placements of other courses that
// share a resource or a room group with it in the weeks under study).
//
// The production form: resources, relations and cousins in arrays of the
// context's arena, the nine cousin lists as arrays of indexes. Cousins keep
// their addresses once built (constraints and counters hold them).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <memory_resource>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/containers/association_domaine.h"
#include "base/core/objet.h"
#include "base/domaines/type_domaine.h"
#include "evaluator/engine/cousinage.h"
#include "evaluator/engine/places.h"
#include "model/entities/cours.h"
#include "model/entities/relation_cours.h"
#include "model/entities/ressource.h"

namespace tq {

// Six weights of the resource evaluation, then those of value categories 0,
// 1 and 5.
using TypeParametresEvaluation = std::array<int32_t, 9>;
inline constexpr TypeParametresEvaluation kParametresEvaluationDefaut{10, 30, -10, -10, 50, 0, 15, 50, -10};

// A course's placement at a grid index for some weeks (kind 0).
struct TypePlacementCours {
  int32_t Indice = 0;
  TypeDomaine Domaine;
  int32_t Genre = 0;
};

inline constexpr int32_t kIndiceRetire = -1;  // taken off the grid

inline bool EstEtatPlace(uint8_t etat) { return etat == Impose || etat == Pose; }

// Per course, grid index -> weeks, indexes ascending as unsigned numbers
// (kIndiceRetire last); an entry left without a week goes.
class TPlacementsTemporaires : public TObject {
 public:
  TQ_CLASSE(TPlacementsTemporaires, TObject)
  using TEntrees = std::vector<std::pair<uint32_t, TypeDomaine>>;

  void AjouterSemaines(uint32_t cours, int32_t indice, const TypeDomaine& semaines);
  void RetirerSemaines(uint32_t cours, const TypeDomaine& semaines);
  // None when the course has no entry.
  const TEntrees* Entrees(uint32_t cours) const;

 private:
  std::unordered_map<uint32_t, TEntrees> parCours_;
};

class TContexteMaster : public TObject {
 public:
  TQ_CLASSE(TContexteMaster, TObject)
  TContexteMaster(int32_t jours, const TypeDomaine& domaine, int32_t heuresParJour);
  ~TContexteMaster() override;
  TContexteMaster(const TContexteMaster&) = delete;
  TContexteMaster& operator=(const TContexteMaster&) = delete;

  const TypeRectanglePlaces& Grille() const { return grille_; }
  TypePlace GetPlace(int32_t indice) const { return PlaceGrille(indice, grille_.Largeur, grille_.Hauteur); }
  int32_t GetIndice(const TypePlace& p) const { return IndiceGrille(p, grille_.Largeur, grille_.Hauteur); }
  // An index outside the grid leaves no place.
  void RestreindreAPlace(int32_t indice);
  // RectanglePlaces less the starts from which duree slots overrun the day.
  TypeRectanglePlaces RectangleDebuts(int32_t duree) const;

  // The previous object is freed when it was owned; the new one is not.
  void SetPlacementsTemporaires(TPlacementsTemporaires* placements);
  const TPlacementsTemporaires* PlacementsTemporaires() const { return placements_; }
  // Each course's weeks of semaines are taken off the grid.
  void AjouterPlacementsTemporaires(const std::vector<uint32_t>& cours, const TypeDomaine& semaines);

  // The course's placements and, in nonPlaces, the weeks of semaines where
  // it is not placed.
  void GetPlacements(uint32_t cours, const TypeDomaine& semaines, std::vector<TypePlacementCours>& liste,
                     TypeDomaine& nonPlaces) const;
  // The same from the course's record already read (c: its record).
  virtual void GetPlacementsCours(uint32_t cours, const TypeCoursMemoire& c, const TypeDomaine& semaines,
                                  std::vector<TypePlacementCours>& liste, TypeDomaine& nonPlaces) const = 0;

  bool ParametresPersonnalises = false;
  TypeDomaine Domaine;
  TypeRectanglePlaces RectanglePlaces;

 private:
  TypeRectanglePlaces grille_;
  TPlacementsTemporaires* placements_ = nullptr;
  bool proprietaire_ = false;
};

class TContexteMasterTQ : public TContexteMaster {
 public:
  TQ_CLASSE(TContexteMasterTQ, TContexteMaster)
  TContexteMasterTQ(int32_t jours, const TypeDomaine& domaine, int32_t heuresParJour)
      : TContexteMaster(jours, domaine, heuresParJour) {}

  void SetParametres(const TypeParametresEvaluation& parametres) {
    Parametres = parametres;
    ParametresPersonnalises = true;
  }
  void GetPlacementsCours(uint32_t cours, const TypeCoursMemoire& c, const TypeDomaine& semaines,
                          std::vector<TypePlacementCours>& liste, TypeDomaine& nonPlaces) const override;

  TypeParametresEvaluation Parametres = kParametresEvaluationDefaut;
};

struct TRessourceTQ {
  uint32_t Ressource = 0;
  TypeRessourceMemoire Enregistrement{};
  const TRessourceTQ* GroupeSalles = nullptr;  // the room group of a room
};

struct TRelationCoursTQ {
  uint32_t Relation = 0;
  TypeRelationCoursMemoire Enregistrement{};
  const TRessourceTQ* Ressource = nullptr;  // none for a missing resource
  TypeCoursMemoire Cours{};
  bool Requise = false;  // a constraint wants every week of it
};

class TCousinageTQ : public TCousinage {
 public:
  TQ_CLASSE(TCousinageTQ, TCousinage)
  uint32_t Drapeaux() const override { return drapeaux_; }
  // Fixes the flags from the fields.
  void Terminer();

  const TRelationCoursTQ* RelationTQ = nullptr;
  const TRelationCoursTQ* RelationCousinTQ = nullptr;
  const TRessourceTQ* GroupeCommun = nullptr;
  uint8_t Etat = EnEchec;
  bool Protege = false;
  bool MemeRessource = false;

 private:
  uint32_t drapeaux_ = 0;
};

// Cousin types: 0 to count, 1 to take away (the evaluated course's other
// placements), 2 outside the weeks under study. Kinds: 0 same resource
// (flag 1), 1 same room group (flag 2).
inline constexpr int kCousinsACompter = 0, kCousinsARetirer = 1, kCousinsEnPlus = 2;

class TGestionCousinages {
 public:
  explicit TGestionCousinages(std::pmr::memory_resource* arene);

  void Vider();
  // Ignored: without weeks unless type 2, not placed unless type 1.
  void Ajouter(const TCousinageTQ* cousin, int type);
  int32_t Nombre() const { return nombre_; }
  // In the order added.
  std::span<const TCousinageTQ* const> Liste(int type, int genre) const { return listes_[type * 3 + genre]; }

 private:
  int32_t nombre_ = 0;
  std::array<std::pmr::vector<const TCousinageTQ*>, 9> listes_;
};

class TContexteEval : public TObject {
 public:
  TQ_CLASSE(TContexteEval, TObject)
  // The context owns the master.
  TContexteEval(std::unique_ptr<TContexteMaster> master, int32_t duree, uint32_t cours);
  TContexteEval(const TContexteEval&) = delete;
  TContexteEval& operator=(const TContexteEval&) = delete;

  TContexteMaster& Master() const { return *master_; }
  const TypeRectanglePlaces& GetRectangleGrille() const { return master_->Grille(); }
  std::pmr::memory_resource* Arene() { return &arene_; }

  // The course's weeks at the place gain these.
  void EnregistrerOccupation(const TypePlace& p, uint32_t cours, const TypeDomaine& semaines);
  // The same at every place of the rectangle (clipped to the grid).
  void EnregistrerOccupationDebuts(const TypeRectanglePlaces& debuts, uint32_t cours, const TypeDomaine& semaines);
  bool AvecOccupation() const { return !occupation_.empty(); }
  TypeDomaine GetDomaineOccupation(const TypePlace& p, uint32_t cours) const;
  // (course, weeks, kind 1) ascending by course.
  void GetOccupationPlace(const TypePlace& p, TypeNumerosEtDomaines& liste) const;
  // The places at which the course was recorded, each once, in the order
  // first recorded; none when it never was.
  std::span<const TypePlace> PlacesOccupation(uint32_t cours) const;

  uint32_t Cours;
  TypeRectanglePlaces RectangleDebuts;
  TypeDomaine Domaine;
  int32_t Duree;

 private:
  std::unique_ptr<TContexteMaster> master_;
  std::pmr::monotonic_buffer_resource arene_;

 public:
  TGestionCousinages Cousinages{&arene_};

 private:
  // Per course, its placements as recorded: a cousin's overlapping starts
  // and its weeks. A course meets the evaluated one at few places, and a
  // cousin's starts are recorded at once instead of place by place.
  struct TPlacementOccupation {
    TypeRectanglePlaces Debuts;
    TypeDomaine Semaines;
  };
  std::pmr::unordered_map<uint32_t, std::pmr::vector<TPlacementOccupation>> occupation_{&arene_};
  // PlacesOccupation's answers, made on demand; a recording drops the course's.
  mutable std::pmr::unordered_map<uint32_t, std::pmr::vector<TypePlace>> placesOccupation_{&arene_};
};

class TContexteEvalCours : public TContexteEval {
 public:
  TQ_CLASSE(TContexteEvalCours, TContexteEval)
  // Reads the course (a missing one reads empty) and its relations.
  TContexteEvalCours(std::unique_ptr<TContexteMaster> master, int32_t duree, uint32_t cours);

  // None for no resource.
  const TRessourceTQ* GetRessource(uint32_t ressource);
  TRelationCoursTQ& NouvelleRelation(uint32_t relation, const TypeRelationCoursMemoire& enregistrement,
                                     const TypeCoursMemoire& cours);
  // Kept by the context whether or not the manager takes it.
  const TCousinageTQ* NouveauCousin(const TRelationCoursTQ& relation, const TRelationCoursTQ& cousin, bool protege,
                                    uint8_t etat, uint32_t indice, const TypeDomaine& semaines);
  // The weeks of the study in which a relation of those weeks applies.
  TypeDomaine DomaineRelation(const TypeDomaine& semainesRelation) const;
  // The cousins of the course, from its relations and their Requise flags.
  void ConstruireCousins();

  TypeCoursMemoire EnregistrementCours{};
  TypeDomaine DomaineCopie;
  // What the kinds of one evaluation read once and share (the sites of the
  // courses met): made by the first that needs it, freed with the context.
  std::unique_ptr<TObject> Partage;
  // The course's own relations; other relations follow in the same store.
  std::span<TRelationCoursTQ* const> Relations() const { return relations_; }

 private:
  // Deques: their cells keep their addresses as they grow.
  std::pmr::deque<TRessourceTQ> ressourcesTQ_{Arene()};
  std::pmr::deque<TRelationCoursTQ> relationsTQ_{Arene()};
  std::pmr::deque<TCousinageTQ> cousins_{Arene()};
  std::pmr::unordered_map<uint32_t, const TRessourceTQ*> ressources_{Arene()};
  const TRessourceTQ* derniere_ = nullptr;
  std::pmr::vector<TRelationCoursTQ*> relations_{Arene()};
};

}  // namespace tq
