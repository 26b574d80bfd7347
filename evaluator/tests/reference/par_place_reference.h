// The reference engine's per-place containers, as the evaluator was first
// written: objects per place pooled process-wide by class and size, lists of
// numbered week sets per place and of cousins per day from block
// allocators, and week-by-week loops. Tests and benchmarks check and time
// the production engine against them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/containers/association_domaine.h"
#include "base/core/format.h"
#include "base/core/objet.h"
#include "base/domaines/type_domaine.h"
#include "base/memoire/allocateur_par_bloc.h"
#include "evaluator/engine/cousinage.h"
#include "evaluator/engine/places.h"

namespace tq::reference {

// f(week) for each of the storage bits 1 to 55 that is set, ascending.
template <class F>
void BoucleSemaines(const TypeDomaine& semaines, F&& f) {
  for (int w = 1; w <= 55; ++w)
    if ((semaines.Bits >> w & 1) && w <= 52) f(w);
}

class TIntegerParSemaineParPlace {
 public:
  explicit TIntegerParSemaineParPlace(const TypeRectanglePlaces& rectangle);
  void Vider();
  void GetValeurs(const TypePlace& p, int32_t (&valeurs)[52]) const;
  void SetValeurs(const TypePlace& p, const int32_t (&valeurs)[52]);
  void Ajouter(const TypePlace& p, const TypeDomaine& semaines, int32_t n);

 private:
  TypeRectanglePlaces rectangle_;
  std::vector<int32_t> valeurs_;  // 52 per place
};

struct TypeDomaineParPlace {
  TypeRectanglePlaces Rectangle = RectangleVide();
  std::vector<TypeDomaine> Domaines;

  void Initialiser(const TypeRectanglePlaces& rectangle);
  TypeDomaine GetDomaine(const TypePlace& p) const;
  void SetDomaine(const TypePlace& p, const TypeDomaine& semaines);
};

// One object per place, made on demand. Instances taken with Obtenir are
// recyclable: freed with Liberer while the pool exists, they go back to the
// pool under "<class>_<width>_<height>", their objects reset.
class TObjetParPlace : public TObject {
 public:
  TQ_CLASSE(TObjetParPlace, TObject)
  explicit TObjetParPlace(const TypeRectanglePlaces& rectangle);
  // Frees the objects.
  ~TObjetParPlace() override;

  virtual TObject* CreerObjet(const TypePlace& p) = 0;
  virtual void ViderObjet(TObject* objet) = 0;
  // ViderObjet on each object made.
  void Vider();
  // None outside the rectangle; made when absent and creer.
  TObject* GetObjet(const TypePlace& p, bool creer);

  // A pooled instance of T of that size, or a new one; always recyclable.
  template <class T>
  static T* Obtenir(const TypeRectanglePlaces& rectangle) {
    const std::string cle = Cle(T::ClasseStatique()->Nom, rectangle.Largeur, rectangle.Hauteur);
    if (TObjetParPlace* o = SortirDuPool(cle)) {
      o->Rectangle = rectangle;
      return static_cast<T*>(o);
    }
    T* o = new T(rectangle);
    o->Recyclable = true;
    o->largeurPool_ = rectangle.Largeur;
    o->hauteurPool_ = rectangle.Hauteur;
    return o;
  }
  // Back to the pool (recyclable and the pool exists), else deleted.
  static void Liberer(TObjetParPlace* o);

  static std::string Cle(const char* classe, int32_t largeur, int32_t hauteur) {
    return Formater("%s_%d_%d", {classe, largeur, hauteur});
  }
  // The pool's instances; none once finalised.
  static int32_t NombreEnPool();
  // Unit finalisation: every pooled instance freed, the pool gone; and its
  // initialisation again.
  static void FinaliserPool();
  static void InitialiserPool();

  bool Recyclable = false;
  TypeRectanglePlaces Rectangle;

 private:
  static TObjetParPlace* SortirDuPool(const std::string& cle);

  int32_t largeurPool_ = 0;
  int32_t hauteurPool_ = 0;
  std::vector<TObject*> objets_;
};

// Cells of block allocators are trivial: week sets as their bits.
struct TInfoParPlace {
  TInfoParPlace* Suivant;
  uint32_t Numero;
  uint64_t Domaine;
};

// Per place, a list of numbered week sets.
class TInfosParPlace : public TObject {
 public:
  TQ_CLASSE(TInfosParPlace, TObject)
  explicit TInfosParPlace(const TypeRectanglePlaces& rectangle);

  // At the head of the place's list.
  void Ajouter(const TypePlace& p, uint32_t numero, const TypeDomaine& semaines);
  TInfoParPlace* GetPremier(const TypePlace& p) const;
  int32_t Nombre(const TypePlace& p) const;
  // Kept sorted by number; a number already there takes the union of the
  // weeks, which sortie then holds (else sortie is the weeks given).
  void Fusionner(const TypePlace& p, uint32_t numero, const TypeDomaine& semaines, TypeDomaine& sortie);
  TypeDomaine GetDomaineNumero(const TypePlace& p, uint32_t numero) const;
  // (number, weeks, kind 1) per node in list order.
  void GetListe(const TypePlace& p, TypeNumerosEtDomaines& liste) const;
  static bool NoeudRencontre(const TInfoParPlace* noeud, const TypeDomaine& semaines) {
    return noeud && (noeud->Domaine & semaines.Bits & kSemainesValides) != 0;
  }

 private:
  TInfoParPlace* Noeud(uint32_t numero, const TypeDomaine& semaines, TInfoParPlace* suivant);

  TypeRectanglePlaces rectangle_;
  TAllocateurRawObjects<TInfoParPlace> allocateur_{20};
  std::vector<TInfoParPlace*> tetes_;
  std::vector<int32_t> longueurs_;
};

// Which courses occupy each place in which weeks.
class TDomaineParIdParPlace : public TInfosParPlace {
 public:
  TQ_CLASSE(TDomaineParIdParPlace, TInfosParPlace)
  using TInfosParPlace::TInfosParPlace;
};

struct TCousinageParJour {
  TCousinageParJour* Precedent;
  TCousinageParJour* Suivant;
  const TCousinage* Cousin;
  uint64_t Domaine;
};

// Per day of the rectangle, the cousins sorted by start slot.
class TCousinagesParJour : public TObject {
 public:
  TQ_CLASSE(TCousinagesParJour, TObject)
  explicit TCousinagesParJour(const TypeRectanglePlaces& rectangle);

  // Ignored for a cousin whose day is outside days 0 to the last day.
  void Ajouter(const TCousinage* cousin, const TypeDomaine& semaines);
  int32_t Nombre(int32_t jour) const;
  TCousinageParJour* Premier(int32_t jour) const;

 private:
  TAllocateurRawObjects<TCousinageParJour> allocateur_{20};
  std::vector<TCousinageParJour*> tetes_;
  std::vector<int32_t> longueurs_;
};

}  // namespace tq::reference
