// The reference engine's counters: per-key counters from block allocators
// with their details in linked lists, keyed tables on the base library's
// record table and its sorted index, tables per place pooled by grid size,
// keyed counts pooled process-wide; every per-week update a loop over the
// weeks.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/containers/mappings.h"
#include "base/containers/table_modele.h"
#include "base/core/objet.h"
#include "base/domaines/type_domaine.h"
#include "base/memoire/allocateur_par_bloc.h"
#include "evaluator/engine/cousinage.h"
#include "evaluator/engine/cumuls.h"
#include "evaluator/tests/reference/par_place_reference.h"

namespace tq::reference {

// Cells of block allocators: week sets as their bits.
struct TDetailCumul {
  TDetailCumul* Suivant;
  // The cell keeps the cousin by address and owns nothing, so the cousin has to outlive the list
  // that holds the cell.
  const TCousinage* Cousin;
  uint32_t Relation;
  uint64_t Domaine;
  int32_t Valeur;
};

struct TCumul {
  TDetailCumul* Details;
  int32_t Source;
  int32_t Max;
  uint64_t Domaine;
  int32_t Compteurs[52];
  int32_t Nombre;

  TypeDomaine SemainesAuDela(int32_t seuil, const TypeDomaine& semaines) const;
};

// Counters and details come from the two allocator members, so a TCumul pointer obtained here must
// not be used after this object is gone.
class TCumulParPlace : public TObject {
 public:
  TQ_CLASSE(TCumulParPlace, TObject)
  TCumulParPlace(uint32_t id, bool avecDetails, const TypeRectanglePlaces& rectangle);

  uint32_t Id() const { return id_; }
  TCumul* GetCumul(const TypePlace& p) const;
  TCumul* ObtenirCumul(const TypePlace& p);
  void Ajouter(const TypePlace& p, const TCousinage* cousin, int32_t v, const TypeDomaine& semaines,
               uint32_t relation);
  void AjouterBits(const TypePlace& p, const TCousinage* cousin, int32_t bits, const TypeDomaine& semaines);

 private:
  void AjouterDetail(TCumul* c, const TCousinage* cousin, uint32_t relation, const TypeDomaine& semaines,
                     int32_t valeur);

  uint32_t id_;
  TypeRectanglePlaces rectangle_;
  bool avecDetails_;
  TAllocateurRawObjects<TCumul> cumuls_;
  TAllocateurRawObjects<TDetailCumul> details_;
  // Bare pointers: destroying or resizing this vector frees no counter.
  std::vector<TCumul*> parPlace_;
};

class TCumulParPlaceParId : public TObject {
 public:
  TQ_CLASSE(TCumulParPlaceParId, TObject)
  TCumulParPlaceParId(const TypeRectanglePlaces& rectangle, bool avecDetails);

  // Takes only the key, so the rectangle and the details flag have to come from the fields kept
  // below; being virtual, it lets a derived class supply its own kind of counters.
  virtual TCumulParPlace* CreerCumulParPlace(uint32_t id);
  TCumulParPlace* Obtenir(uint32_t id);
  TCumulParPlace* Chercher(uint32_t id) const;
  int32_t Nombre() const { return static_cast<int32_t>(liste_.size()); }
  // The index is not checked and must lie in 0 to Nombre() - 1. The list keeps ownership, and
  // since it holds pointers, an element keeps its address when the list grows.
  TCumulParPlace* Element(int32_t i) const { return liste_[static_cast<size_t>(i)].get(); }

 private:
  TypeRectanglePlaces rectangle_;
  bool avecDetails_;
  std::vector<std::unique_ptr<TCumulParPlace>> liste_;
  // The offset of one keeps 0 out of the stored values: the first element is recorded as 1 and
  // read back as Element(0).
  MappingIntegerInteger parId_;  // key -> index in the list + 1
};

class TCumuls : public TObject, public TEMPLATE_TABLE<TypeCumul> {
 public:
  TQ_CLASSE(TCumuls, TObject)
  TCumuls();

  void GetValeurs(int32_t id, uint8_t genre, uint32_t sousCle, int32_t (&valeurs)[52]);
  int32_t GetBornes(int32_t id, uint8_t genre, uint32_t sousCle, int32_t (&fins)[52], int32_t (&debuts)[52]);
  int32_t ObtenirIndice(int32_t id, uint8_t genre, uint32_t sousCle);
  void Ajouter(int32_t id, uint8_t genre, uint32_t sousCle, int32_t n, const TypeDomaine& semaines);
  void Affecter(int32_t id, uint8_t genre, uint32_t sousCle, int32_t valeur, int semaine);
  // Takes a threshold for each week, where SemainesAuDela applies a single one to the whole set.
  TypeDomaine SemainesAuDelaSeuils(int32_t indice, const int32_t (&seuils)[52], const TypeDomaine& semaines) const;
  TypeDomaine SemainesAuDela(int32_t indice, int32_t seuil, const TypeDomaine& semaines) const;
  void EtendreBornes(const TCousinage& cousin, uint8_t genre, const TypeDomaine& semaines, uint32_t sousCle);

 private:
  uint32_t Trouver(int32_t id, uint8_t genre, uint32_t sousCle);

  TEMPLATE_INDEX<TypeCumul>* index_;
};

class TCumulsParPlace : public TObjetParPlace {
 public:
  TQ_CLASSE(TCumulsParPlace, TObjetParPlace)
  using TObjetParPlace::TObjetParPlace;
  // The place is ignored: every place starts with the same kind of empty table.
  TObject* CreerObjet(const TypePlace& p) override { return new TCumuls; }
  // The cast holds because CreerObjet makes nothing but TCumuls; a change of type there has to be
  // repeated here. The object is emptied, not deleted, so it can serve again.
  void ViderObjet(TObject* objet) override { static_cast<TCumuls*>(objet)->Vider(); }
};

struct TypeCumulSynchrone {
  int32_t Decalage;
  uint32_t Id;
  uint8_t Genre;
  uint32_t SousCle;
  int32_t Valeurs[52];
};

class TCumulsSynchrones : public TObject, public TEMPLATE_TABLE<TypeCumulSynchrone> {
 public:
  TQ_CLASSE(TCumulsSynchrones, TObject)
  TCumulsSynchrones();

  // The sub-key comes before the kind here, the reverse of TCumuls. Both are integers that convert
  // implicitly, so a call with the two swapped still compiles.
  void GetValeurs(int32_t decalage, uint32_t id, uint32_t sousCle, uint8_t genre, int32_t (&valeurs)[52]);
  void Ajouter(int32_t decalage, uint32_t id, int32_t n, const TypeDomaine& semaines, uint32_t sousCle, uint8_t genre);

  // The first pooled instance, or a new one; recyclable.
  static TCumulsSynchrones* Obtenir();
  // A recyclable instance goes back, emptied, while the pool exists.
  static void Liberer(TCumulsSynchrones* c);
  static int32_t NombreEnPool();
  static void FinaliserPool();
  static void InitialiserPool();

  // False for an instance built directly; Liberer returns only recyclable instances to the pool.
  bool Recyclable = false;

 private:
  TEMPLATE_INDEX<TypeCumulSynchrone>* index_;
};

}  // namespace tq::reference
