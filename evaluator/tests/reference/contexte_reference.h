// The reference engine's evaluation contexts: temporary placements as one
// association of grid indexes per course, resources, relations and cousins
// in cells of block allocators (50 a block), resources mapped and the last
// one cached, the nine cousin lists as lists of cells, every record read
// through the model's readers.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "base/containers/association_domaine.h"
#include "base/core/objet.h"
#include "base/domaines/type_domaine.h"
#include "base/memoire/allocateur_par_bloc.h"
#include "evaluator/engine/contexte.h"
#include "evaluator/engine/cousinage.h"
#include "evaluator/engine/places.h"
#include "evaluator/tests/reference/par_place_reference.h"

namespace tq::reference {

// Holds, per course, an association of its own, so the temporary placements of two courses never
// share a table.
class TPlacementsTemporaires : public TObject {
 public:
  TQ_CLASSE(TPlacementsTemporaires, TObject)
  // Made on first use.
  TAssociationCardinalDomaine& De(uint32_t cours);
  // Being const it cannot make an association, unlike De; test the pointer before use.
  TAssociationCardinalDomaine* Chercher(uint32_t cours) const;

 private:
  // The map owns the associations through pointers, so one handed out stays valid while other
  // courses are added.
  std::map<uint32_t, std::unique_ptr<TAssociationCardinalDomaine>> parCours_;
};

class TContexteMasterTQ : public TObject {
 public:
  TQ_CLASSE(TContexteMasterTQ, TObject)
  TContexteMasterTQ(int32_t jours, const TypeDomaine& domaine, int32_t heuresParJour);

  void SetParametres(const TypeParametresEvaluation& parametres);
  // Indice is a position in the grid. It turns back into a day and hour here, which lets a
  // placement be kept as one integer.
  TypePlace GetPlace(int32_t indice) const;
  void RestreindreAPlace(int32_t indice);
  TypeRectanglePlaces RectangleDebuts(int32_t duree) const;
  void AjouterPlacementsTemporaires(const std::vector<uint32_t>& cours, const TypeDomaine& semaines);
  void GetPlacements(uint32_t cours, const TypeDomaine& semaines, TypeNumerosEtDomaines& liste,
                     TypeDomaine& nonPlaces) const;

  TypeRectanglePlaces Grille;
  // The default parameters hold until others are set.
  TypeParametresEvaluation Parametres = kParametresEvaluationDefaut;
  bool ParametresPersonnalises = false;
  TypeDomaine Domaine;
  TypeRectanglePlaces RectanglePlaces;

 private:
  std::unique_ptr<TPlacementsTemporaires> placements_;
};

// The fields have no initial values, so whoever takes a new cell must fill in all three,
// GroupeSalles included, before the pointer is followed.
struct TRessourceTQ {
  uint32_t Ressource;
  TypeRessourceMemoire Enregistrement;
  TRessourceTQ* GroupeSalles;
};

// Ties a relation to copies of its own record and of a course record, and to the cell of its
// resource. Ressource is a plain pointer that owns nothing, and as in TRessourceTQ no field starts
// with a value.
struct TRelationCoursTQ {
  uint32_t Relation;
  TypeRelationCoursMemoire Enregistrement;
  TRessourceTQ* Ressource;
  TypeCoursMemoire Cours;
  bool Requise;
};

class TCousinageTQ : public TCousinage {
 public:
  TQ_CLASSE(TCousinageTQ, TCousinage)
  uint32_t Drapeaux() const override;

  // These links stay null until set and own nothing; the cells they point to belong to the
  // context's allocators.
  TRelationCoursTQ* RelationTQ = nullptr;
  TRelationCoursTQ* RelationCousinTQ = nullptr;
  TRessourceTQ* GroupeCommun = nullptr;
  uint8_t Etat = 0;
  bool Protege = false;
  bool MemeRessource = false;
};

class TGestionCousinages {
 public:
  void Vider();
  void Ajouter(TCousinageTQ* cousin, int type);
  int32_t Nombre() const { return nombre_; }
  // Type and genre each run from 0 to 2 and are not checked. Type 2 with genre 1 gives list 7,
  // while type 0 with genre 3 would silently read the list of type 1, genre 0. The 0xFF that
  // GenreDeRelation returns for a null relation must therefore never be passed here.
  const std::vector<TCousinageTQ*>& Liste(int type, int genre) const { return listes_[type * 3 + genre]; }

 private:
  int32_t nombre_ = 0;
  // Plain pointers: the lists do not own the cousins.
  std::vector<TCousinageTQ*> listes_[9];
};

// Owns the master context and the cells that the relations, resources and cousins live in, so
// pointers obtained from it must not be used after its destruction.
class TContexteEvalCours : public TObject {
 public:
  TQ_CLASSE(TContexteEvalCours, TObject)
  TContexteEvalCours(std::unique_ptr<TContexteMasterTQ> master, int32_t duree, uint32_t cours);
  ~TContexteEvalCours() override;

  TContexteMasterTQ& Master() const { return *master_; }
  TRessourceTQ* GetRessource(uint32_t ressource);
  TRelationCoursTQ* NouvelleRelation(uint32_t relation, const TypeRelationCoursMemoire& enregistrement,
                                     const TypeCoursMemoire& cours);
  TCousinageTQ* NouveauCousin(TRelationCoursTQ* relation, TRelationCoursTQ* cousin, bool protege, uint8_t etat,
                              uint32_t indice, const TypeDomaine& semaines);
  TypeDomaine DomaineRelation(const TypeDomaine& semainesRelation) const;
  void EnregistrerOccupation(const TypePlace& p, uint32_t cours, const TypeDomaine& semaines);
  // Null as long as no occupation table exists, so callers test it first, as DomaineEnregistre
  // does.
  TDomaineParIdParPlace* Occupation() const { return occupation_.get(); }
  void ConstruireCousins();

  uint32_t Cours;
  // Bounds the days and hours at which the course may start, not the places it covers; a start at
  // the last hour still runs on for Duree places.
  TypeRectanglePlaces RectangleDebuts;
  TypeDomaine Domaine;
  int32_t Duree;
  TGestionCousinages Cousinages;
  TypeCoursMemoire EnregistrementCours;
  TypeDomaine DomaineCopie;
  std::vector<TRelationCoursTQ*> Relations;

 private:
  std::unique_ptr<TContexteMasterTQ> master_;
  TAllocateurParBloc ressourcesTQ_{sizeof(TRessourceTQ), 50};
  TAllocateurParBloc relationsTQ_{sizeof(TRelationCoursTQ), 50};
  // The allocator is told only a cell size and cannot run destructors. Cousins are objects with
  // virtual methods, hence the separate list cousins_ used to destroy them.
  TAllocateurParBloc cousinsTQ_{sizeof(TCousinageTQ), 50};
  std::vector<TCousinageTQ*> cousins_;  // destroyed with the context
  std::map<uint32_t, TRessourceTQ*> ressources_;
  TRessourceTQ* derniere_ = nullptr;
  std::unique_ptr<TDomaineParIdParPlace> occupation_;
};

}  // namespace tq::reference
