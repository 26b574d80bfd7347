// TCustomArray: the serialisable, traceable dynamic array of the library: an
// ordered sequence of values of one element type, with a visible capacity
// that grows by a fixed step, an optional sort order that can be kept at all
// times, an optional ban on duplicates, search by bisection or linear in both
// directions, and ownership of its elements when asked. The element work is
// done by the one template TEMPLATE_ARRAY (template_array.h); the classes of
// the family are in arrays.h.
//
// Out-of-range indexes are never errors: reads give the empty value, writes,
// insertions and removals are ignored. Positional changes are ignored while
// ToujoursTrie is set. An array belongs to one thread at a time; one made by
// CreateAvecTaille is not freed by references (its owner frees it, e.g. with
// Liberer).
//
// The serialised fields, in this order after the inherited ones, are part of
// the client/server wire format: Taille, IncrementTaille, LibererElements,
// Trie, ModeComparaison, ParamComparaison (an object or "NIL"), ToujoursTrie,
// DoublonsAutorises, Tracable, the count, the elements.
#pragma once

#include <cstdint>
#include <string>

#include "base/serialisation/objet_serialisable.h"
#include "base/trace/tracable.h"

namespace tq {

class TCustomArray;
class TCustomParametre;

struct IInstanciateurArray : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{F0EF3772-A9D9-4973-A8F1-14751CA48C1F}");
  // A new array of the factory's class (the caller owns it).
  virtual TCustomArray* InstancierArray(int32_t taille, int32_t increment) = 0;
};

// On an array class's meta-information: its element type (counted).
struct IAvecMetaInfoTypeElements : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{D6A435C4-22E7-4D4B-B0CD-B451EF94C138}");
  virtual Ref<IMetaInfo> GetMetaInfoTypeElements() = 0;
};

// On an element type's meta-information: the first array class built for it.
struct IAvecClasseArray : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{95EBD777-9D96-4F0E-A019-3D7A93A85388}");
  virtual Ref<IMetaInfoClasse> GetClasseArray() = 0;
};

// Class-level operations of the array classes.
class TMetaClasseArray : public TMetaClasseSerialisable {
 public:
  // Not temporary, not freed at zero, no container; none for an abstract class.
  virtual TCustomArray* CreateAvecTaille(int32_t taille, int32_t increment) const = 0;
  // The element type's meta-information; none for the abstract classes.
  virtual Ref<IMetaInfo> MetaInfoTypeElements() const = 0;
  // Two TInstanciateurArray: as IInstanciateur and as IInstanciateurArray.
  void DeclarerInstanciateurs(IMetaInfo* meta) const override;
  // With the links between the class and its element type made on first use.
  Ref<IMetaInfoClasse> GetMetaInfo() const override;

 protected:
  ~TMetaClasseArray() = default;
};

template <class T, class Base>
class TMetaClasseArrayDe : public TMetaClasseSerialisableDe<T, Base> {
 public:
  TCustomArray* CreateAvecTaille(int32_t taille, int32_t increment) const override;
  Ref<IMetaInfo> MetaInfoTypeElements() const override {
    if constexpr (requires { typename T::Methodes; }) return T::Methodes::MetaInfo();
    else return {};
  }
};

class TCustomArray : public TObjetSerialisable, public virtual ITracable {
 public:
  using MetaClasse = TMetaClasseArray;
  TQ_CLASSE_META(TCustomArray, TObjetSerialisable, ::tq::TMetaClasseArrayDe<TCustomArray, TMetaClasseArray>)
  TQ_INTERFACES(TObjetSerialisable, ITracable)

  // The serialisable constructor: capacity 0 and growth step 0 until set
  // (each insertion into a full array then makes room for one more).
  explicit TCustomArray(bool temporaire = false, IInterface* conteneur = nullptr, bool libererAZero = true)
      : TObjetSerialisable(temporaire, conteneur, libererAZero) {}
  ~TCustomArray() override;

  // ---- element operations of the instances
  virtual int32_t GetNombreElements() const = 0;
  // Stores the count without releasing anything; the slots added are empty.
  virtual void SetNombreElements(int32_t n) = 0;
  virtual int32_t GetTaille() const = 0;
  // The capacity; ignored when n is below the count.
  virtual void SetTaille(int32_t n) = 0;
  // Releases element i (freed when LibererElements); the slot is left empty.
  virtual void LibererElement(int32_t i) = 0;
  // -1, 0 or 1 for elements i and j.
  virtual int ComparerElements(int32_t i, int32_t j, int32_t mode, TObject* param) const = 0;
  virtual std::string TracerElement(int32_t i, uint8_t detail, TCustomTraceur* traceur) = 0;
  virtual void EcrireElement(int32_t i, IFormatter* formatter, TClasseFormat format) = 0;
  // Stores the value read into slot i (0 <= i < count).
  virtual void LireElement(int32_t i, IFormatter* formatter, TClasseFormat format) = 0;
  virtual void SupprimerElement(int32_t i) = 0;
  // True when i is out of range or the element is its type's empty value.
  virtual bool EstElementVide(int32_t i) const = 0;
  // Objects made by a read have no other owner, whatever flag the stream brings.
  virtual bool ElementsLusSansProprietaire() const { return false; }
  // Empties this array, takes the eight properties of source, then its
  // elements (same values; for objects the same references) with a capacity
  // equal to the count. The copy never owns: one object has one owner.
  // EInvalidCast when source is of another element type.
  virtual void Copier(const TCustomArray& source);
  // Ajouter / SupprimerValeur of every element of autre (same class family),
  // in its order. Objects added from an owning array to an owning one move:
  // autre gives them up, so that each is freed once.
  virtual void AjouterTableau(TCustomArray& autre) = 0;
  virtual void SupprimerTableau(const TCustomArray& autre) = 0;
  virtual void Echanger(int32_t i, int32_t j) = 0;
  // Takes element de out and inserts it at vers of the shortened array,
  // without releasing it.
  virtual void Deplacer(int32_t de, int32_t vers) = 0;
  // GetElements, SetElements, Inserer, Ajouter, SupprimerOccurrences and
  // ChercherSelon with the value held by a parameter of the instance's
  // parameter class; another class raises EInvalidCast.
  virtual void GetParametre(int32_t i, TCustomParametre* parametre) const = 0;
  virtual void SetParametre(int32_t i, const TCustomParametre* parametre) = 0;
  virtual void InsererParametre(const TCustomParametre* parametre, int32_t i) = 0;
  virtual int32_t AjouterParametre(const TCustomParametre* parametre) = 0;
  virtual int32_t SupprimerParametre(const TCustomParametre* parametre, int32_t nombre) = 0;
  virtual bool ChercherParametre(const TCustomParametre* parametre, int32_t mode, TObject* param, int32_t debut,
                                 int32_t& position, bool versLaFin) const = 0;
  virtual Ref<IMetaInfo> MetaInfoTypeElements() const = 0;

  // A new array of class A (CreateAvecTaille of the named classes).
  template <class A>
  static A* CreerAvecTaille(int32_t taille, int32_t increment) {
    A* a = Nouveau<A>(false, nullptr, false);
    a->InitialiserTaille(taille, increment);
    return a;
  }
  // A new array of the same class (capacity 0, step 100) holding a copy.
  TCustomArray* Dupliquer() const;
  // The state of CreateAvecTaille after construction (for the class-level
  // constructors).
  void InitialiserTaille(int32_t taille, int32_t increment);

  // ---- properties
  int32_t IncrementTaille() const { return incrementTaille_; }
  bool LibererElements() const { return libererElements_; }
  void SetLibererElements(bool b) { libererElements_ = b; }
  bool Trie() const { return trie_; }
  int32_t ModeComparaison() const { return modeComparaison_; }
  // Not owned, except a parameter read from a stream (freed with the array
  // or when replaced).
  TObject* ParamComparaison() const { return paramComparaison_; }
  bool ToujoursTrie() const { return toujoursTrie_; }
  bool DoublonsAutorises() const { return doublonsAutorises_; }
  // Unchanged: nothing; kept sorted: sorted again; else the order is forgotten.
  void SetModeComparaison(int32_t mode);
  void SetParamComparaison(TObject* param);
  // On: sorted at once. Off: duplicates allowed again.
  void SetToujoursTrie(bool b);
  // Off keeps the array sorted and bans duplicates only when it holds none.
  void SetDoublonsAutorises(bool b);

  // Every element released, count 0; the capacity stays.
  void Vider();
  // Capacity = count.
  void AjusterTaille() { SetTaille(GetNombreElements()); }
  void Trier() { TrierPar(modeComparaison_, paramComparaison_); }
  void TrierPar(int32_t mode, TObject* param);
  bool ContientDoublons(int32_t mode, TObject* param) const;
  void InvaliderTri() { trie_ = false; }

  void Serialiser(IFormatter* formatter, TClasseFormat format) override;
  // A count above the stored capacity or above what the stream still holds
  // is a damaged stream (EFluxEndommage); the array is left empty.
  void Deserialiser(IFormatter* formatter, TClasseFormat format) override;

  // ---- trace (empty when Tracable is off)
  bool GetTracable() override { return tracable_; }
  void SetTracable(bool b) override { tracable_ = b; }
  std::string TracerDonnees(TCustomTraceur* traceur) override;
  std::string TracerElements(uint8_t detail, TCustomTraceur* traceur) override;
  // The section "Tableau" with the class name, its content one level deeper.
  std::string Tracer(uint8_t detail, TCustomTraceur* traceur) override;
  std::string GetTrace() override { return Tracer(0, nullptr); }

 protected:
  void SetTrie(bool b) { trie_ = b; }
  // Growth of the visible capacity when an insertion finds it full.
  int32_t Pas() const { return incrementTaille_ > 0 ? incrementTaille_ : 1; }
  [[noreturn]] static void ErreurTranstypage();

 private:
  // The comparison parameter replaced, a previous one read from a stream freed.
  void RemplacerParam(TObject* param);
  // Forgets a parameter that was read from a stream (the array owns only those).
  void LibererParamLu();

  int32_t incrementTaille_ = 0;
  bool libererElements_ = false;
  bool trie_ = true;
  int32_t modeComparaison_ = 0;
  TObject* paramComparaison_ = nullptr;
  bool paramLu_ = false;
  bool toujoursTrie_ = false;
  bool doublonsAutorises_ = true;
  bool tracable_ = true;
};

template <class T, class Base>
TCustomArray* TMetaClasseArrayDe<T, Base>::CreateAvecTaille(int32_t taille, int32_t increment) const {
  if constexpr (std::is_abstract_v<T>) return nullptr;
  else return TCustomArray::CreerAvecTaille<T>(taille, increment);
}

// The factory of an array class.
class TInstanciateurArray : public TCustomInstanciateur, public virtual IInstanciateurArray {
 public:
  TQ_CLASSE(TInstanciateurArray, TCustomInstanciateur)
  TQ_INTERFACES(TCustomInstanciateur, IInstanciateurArray)
  using TCustomInstanciateur::TCustomInstanciateur;

  // Capacity 0, step 100.
  TObject* Instancier() override { return InstancierArray(0, 100); }
  TCustomArray* InstancierArray(int32_t taille, int32_t increment) override;
};

// On an array class's meta-information: its element type.
class TAvecMetaInfoTypeElements : public TObjetInterfacable, public virtual IAvecMetaInfoTypeElements {
 public:
  TQ_CLASSE(TAvecMetaInfoTypeElements, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IAvecMetaInfoTypeElements)

  // hote: the array class's meta-information this object is attached to.
  TAvecMetaInfoTypeElements(Ref<IMetaInfo> type, IMetaInfoClasse* hote)
      : TObjetInterfacable(nullptr, true), type_(std::move(type)), hote_(hote) {}
  // Clears the element type's back link when it names the host.
  ~TAvecMetaInfoTypeElements() override;

  Ref<IMetaInfo> GetMetaInfoTypeElements() override { return type_; }

 private:
  Ref<IMetaInfo> type_;
  IMetaInfoClasse* hote_;
};

// On an element type's meta-information: its array class, not counted.
class TAvecClasseArray : public TObjetInterfacable, public virtual IAvecClasseArray {
 public:
  TQ_CLASSE(TAvecClasseArray, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IAvecClasseArray)

  explicit TAvecClasseArray(IMetaInfoClasse* classe) : TObjetInterfacable(nullptr, true), classe_(classe) {}

  Ref<IMetaInfoClasse> GetClasseArray() override { return classe_; }
  bool Designe(const IMetaInfoClasse* meta) const { return classe_ == meta; }
  void Oublier() { classe_ = nullptr; }

 private:
  IMetaInfoClasse* classe_;
};

}  // namespace tq

// In the public section of each array class.
#define TQ_CLASSE_ARRAY(Nom, ParentClasse) \
  TQ_CLASSE_META(Nom, ParentClasse, ::tq::TMetaClasseArrayDe<Nom, Nom::MetaClasse>)
