// Parameter serialisers: each knows one kind of value of a described method
// (its size in the call frame, how to copy it between the call's C++ value
// and a typed holder, and its wire form through a formatter). They are
// serialisable themselves: the server sends them inside its proxy
// descriptions, so every reader here checks what it reads, and every copy
// checks that the call's value is of the kind the serialiser knows.
//
// Holders are the typed parameters of the base library (TParametre<M, Self>),
// created free-at-zero clear: the caller of CreerParametre frees them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/serialisation/objet_serialisable.h"
#include "base/valeurs/parametres.h"
#include "net/objets/objet_reseau.h"
#include "services/framework/info_type.h"

namespace tq {

// Beyond this a Raw value is refused (a set is 32 bytes at most, a record
// element a few hundred).
inline constexpr int32_t kTailleBrutMax = 65536;

class TSerialisateurParametre : public TObjetSerialisable, public virtual IDescriptible {
 public:
  TQ_CLASSE_SERIALISABLE(TSerialisateurParametre, TObjetSerialisable)
  TQ_INTERFACES(TObjetSerialisable, IDescriptible)
  using TObjetSerialisable::TObjetSerialisable;

  // Block "Classe" with the class name, then what the kind adds.
  void Decrire(IFormatter* formatter, TClasseFormat format) override;
  virtual int32_t GetTaille() const = 0;
  int32_t GetTailleAlignee() const { return (GetTaille() + 3) & ~3; }
  // A new empty holder for one value of the kind (the caller frees it).
  virtual TCustomParametre* CreerParametre() = 0;
  // The call's value into the holder.
  virtual void LireValeur(const TValeurTrame& valeur, TCustomParametre* parametre) = 0;
  // The holder's value into the call's value. In C++ the in-frame mode and
  // the assignment mode both copy: a frame slot is a C++ variable.
  virtual void EcrireValeur(const TValeurTrame& valeur, TCustomParametre* parametre, bool dansTrame) = 0;
  // The holder's value alone; complete mode is for the return trip of a
  // class instance passed by value.
  virtual void SerialiserValeur(TCustomParametre* parametre, IFormatter* formatter, bool complet);
  virtual void DeserialiserValeur(TCustomParametre* parametre, IFormatter* formatter, bool complet);
  // The fewest bytes a value takes on the wire (for the checks of counts).
  virtual int32_t TailleMinimale() const { return 4; }
  // The address of the holder's value when the holder keeps it as a C++
  // value of type; none otherwise (the value is then copied).
  virtual void* AdresseDansDetenteur(const TInfoType* type, TCustomParametre* parametre) { return nullptr; }

 protected:
  virtual void DecrireEtat(IFormatter* formatter, TClasseFormat format) {}
  // EFluxEndommage unless the call's value is of genre (and of size taille
  // when it is not 0).
  void VerifierType(const TValeurTrame& valeur, TypeGenreType genre, int32_t taille = 0) const;
  // The holder as P; EInvalidCast for a holder of another class.
  template <class P>
  static P* Detenteur(TCustomParametre* parametre) {
    auto* p = dynamic_cast<P*>(parametre);
    if (!p) TAccesParametre::ErreurTranstypage();
    return p;
  }
};

// Owns a holder (CreerParametre).
struct TLiberateurParametre {
  void operator()(TCustomParametre* p) const { p->Liberer(); }
};
using TParametrePossede = std::unique_ptr<TCustomParametre, TLiberateurParametre>;

// A named block holding one text (the readable descriptions).
void DecrireTexte(IFormatter* formatter, const char* bloc, const std::string& texte);

// A serialiser that a description must hold, raised as a damaged stream.
void VerifierSerialisateur(const TSerialisateurParametre* serialisateur);

// ---------------------------------------------------------------- holders

class TMethodesByteDynArray : public TMethodes<TMethodesByteDynArray, std::vector<uint8_t>> {
 public:
  static constexpr const char* Libelle = "TByteDynArray";
  static void Liberer(std::vector<uint8_t>& v, bool) { v.clear(); }
  static bool EstVide(const std::vector<uint8_t>& v) { return v.empty(); }
  static int ComparerCroissant(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);
  static std::string TexteValeur(const std::vector<uint8_t>& v);
  // Integer count, then the bytes.
  static void Ecrire(const std::vector<uint8_t>& v, IFormatter* f, TClasseFormat);
  // A count below 0 or beyond what the stream holds: EFluxEndommage.
  static std::vector<uint8_t> Lire(IFormatter* f, TClasseFormat);
  static Ref<IMetaInfo> MetaInfo();
};

class TParametreByteDynArray : public TParametre<TMethodesByteDynArray, TParametreByteDynArray> {
 public:
  TQ_CLASSE_PARAMETRE(TParametreByteDynArray, TCustomParametre)
  using TParametre::TParametre;
};

// A C++ vector of a described type, owned: copied whole, destroyed with its
// holder.
class TTableauDynamique {
 public:
  TTableauDynamique() = default;
  explicit TTableauDynamique(const TInfoType* type);
  TTableauDynamique(const TTableauDynamique& autre);
  TTableauDynamique(TTableauDynamique&& autre) noexcept;
  TTableauDynamique& operator=(TTableauDynamique autre) noexcept;
  ~TTableauDynamique();

  const TInfoType* Type() const { return type_; }
  void* Donnees() const { return donnees_; }
  int32_t Longueur() const { return donnees_ ? type_->Tableau->Longueur(donnees_) : 0; }
  // Elements beyond n released, new ones zeroed; 0 releases them all.
  void SetLongueur(int32_t n);
  TValeurTrame Element(int32_t i) const { return {type_->Tableau->Element(donnees_, i), type_->Element}; }

 private:
  const TInfoType* type_ = nullptr;
  void* donnees_ = nullptr;
};

class TMethodesDynArray : public TMethodes<TMethodesDynArray, TTableauDynamique> {
 public:
  static constexpr const char* Libelle = "DynArray";
  static void Liberer(TTableauDynamique& v, bool) { v.SetLongueur(0); }
  static bool EstVide(const TTableauDynamique& v) { return v.Longueur() == 0; }
  static int ComparerCroissant(const TTableauDynamique& a, const TTableauDynamique& b);
  static std::string TexteValeur(const TTableauDynamique& v);
  // The elements need their serialiser: TParametreDynArray writes them.
  static void Ecrire(const TTableauDynamique&, IFormatter*, TClasseFormat);
  static TTableauDynamique Lire(IFormatter*, TClasseFormat);
  static Ref<IMetaInfo> MetaInfo();
};

class TSerialisateurParametreDynArray;

// The holder of a dynamic array: a copy of the call's C++ vector, written and
// read element by element through the element serialiser of the array's
// serialiser, which it keeps (not owned).
class TParametreDynArray : public TParametre<TMethodesDynArray, TParametreDynArray> {
 public:
  TQ_CLASSE_PARAMETRE(TParametreDynArray, TCustomParametre)
  using TParametre::TParametre;

  TSerialisateurParametre* SerialisateurElements() const { return elements_; }
  void SetSerialisateurElements(TSerialisateurParametre* s) { elements_ = s; }
  // An empty array of the C++ type (the type a read fills).
  void Typer(const TInfoType* type);
  int32_t Longueur() const { return GetValeur().Longueur(); }
  void SetLongueur(int32_t n);

  // Cardinal count, then each element's value (complete mode off).
  void SerialiserValeur(IFormatter* formatter, TClasseFormat format) override;
  // Cardinal count, checked against what remains, then the elements into the
  // typed array (Exception for a holder without a type).
  void DeserialiserValeur(IFormatter* formatter, TClasseFormat format) override;

 private:
  TSerialisateurParametre* elements_ = nullptr;
};

// -------------------------------------------------------------- serialisers

class TSerialisateurParametreCardinal : public TSerialisateurParametre {
 public:
  TQ_CLASSE_SERIALISABLE(TSerialisateurParametreCardinal, TSerialisateurParametre)
  using TSerialisateurParametre::TSerialisateurParametre;
  void* AdresseDansDetenteur(const TInfoType* type, TCustomParametre* parametre) override;
  int32_t GetTaille() const override { return 4; }
  TCustomParametre* CreerParametre() override;
  // Integers of 1, 2 or 4 bytes, widened without sign.
  void LireValeur(const TValeurTrame& valeur, TCustomParametre* parametre) override;
  void EcrireValeur(const TValeurTrame& valeur, TCustomParametre* parametre, bool dansTrame) override;
};

class TSerialisateurParametreInt64 : public TSerialisateurParametre {
 public:
  TQ_CLASSE_SERIALISABLE(TSerialisateurParametreInt64, TSerialisateurParametre)
  using TSerialisateurParametre::TSerialisateurParametre;
  void* AdresseDansDetenteur(const TInfoType* type, TCustomParametre* parametre) override;
  int32_t GetTaille() const override { return 8; }
  int32_t TailleMinimale() const override { return 8; }
  TCustomParametre* CreerParametre() override;
  void LireValeur(const TValeurTrame& valeur, TCustomParametre* parametre) override;
  void EcrireValeur(const TValeurTrame& valeur, TCustomParametre* parametre, bool dansTrame) override;
};

class TSerialisateurParametreReal : public TSerialisateurParametre {
 public:
  TQ_CLASSE_SERIALISABLE(TSerialisateurParametreReal, TSerialisateurParametre)
  using TSerialisateurParametre::TSerialisateurParametre;
  void* AdresseDansDetenteur(const TInfoType* type, TCustomParametre* parametre) override;
  int32_t GetTaille() const override { return 8; }
  int32_t TailleMinimale() const override { return 8; }
  TCustomParametre* CreerParametre() override;
  void LireValeur(const TValeurTrame& valeur, TCustomParametre* parametre) override;
  void EcrireValeur(const TValeurTrame& valeur, TCustomParametre* parametre, bool dansTrame) override;
};

class TSerialisateurParametreString : public TSerialisateurParametre {
 public:
  TQ_CLASSE_SERIALISABLE(TSerialisateurParametreString, TSerialisateurParametre)
  using TSerialisateurParametre::TSerialisateurParametre;
  void* AdresseDansDetenteur(const TInfoType* type, TCustomParametre* parametre) override;
  int32_t GetTaille() const override { return 4; }
  TCustomParametre* CreerParametre() override;
  void LireValeur(const TValeurTrame& valeur, TCustomParametre* parametre) override;
  void EcrireValeur(const TValeurTrame& valeur, TCustomParametre* parametre, bool dansTrame) override;
};

// Always copied, never shared.
class TSerialisateurParametreWideString : public TSerialisateurParametre {
 public:
  TQ_CLASSE_SERIALISABLE(TSerialisateurParametreWideString, TSerialisateurParametre)
  using TSerialisateurParametre::TSerialisateurParametre;
  void* AdresseDansDetenteur(const TInfoType* type, TCustomParametre* parametre) override;
  int32_t GetTaille() const override { return 4; }
  TCustomParametre* CreerParametre() override;
  void LireValeur(const TValeurTrame& valeur, TCustomParametre* parametre) override;
  void EcrireValeur(const TValeurTrame& valeur, TCustomParametre* parametre, bool dansTrame) override;
};

// Taille bytes of an enumeration, a set or an element without type
// information. An enumeration is written back only within its ordinals (a
// Boolean byte other than 0 is true); a count other than the size, or a size
// beyond kTailleBrutMax, is a damaged stream.
class TSerialisateurParametreRaw : public TSerialisateurParametre {
 public:
  TQ_CLASSE_SERIALISABLE(TSerialisateurParametreRaw, TSerialisateurParametre)
  using TSerialisateurParametre::TSerialisateurParametre;
  static TSerialisateurParametreRaw* Creer(int32_t taille);

  int32_t GetTaille() const override { return taille_; }
  int32_t TailleMinimale() const override { return 4 + taille_; }
  // Holding taille zero bytes.
  TCustomParametre* CreerParametre() override;
  void LireValeur(const TValeurTrame& valeur, TCustomParametre* parametre) override;
  void EcrireValeur(const TValeurTrame& valeur, TCustomParametre* parametre, bool dansTrame) override;
  void DeserialiserValeur(TCustomParametre* parametre, IFormatter* formatter, bool complet) override;
  // The inherited state, then the size (Integer).
  void Serialiser(IFormatter* formatter, TClasseFormat format) override;
  void Deserialiser(IFormatter* formatter, TClasseFormat format) override;

 protected:
  void DecrireEtat(IFormatter* formatter, TClasseFormat format) override;

 private:
  // An enumeration, a set or raw bytes, of the serialiser's size.
  void VerifierBrut(const TValeurTrame& valeur) const;
  int32_t taille_ = 0;
};

// An object of the declared class (TRestrictionClasses while it is read).
class TSerialisateurParametreObject : public TSerialisateurParametre {
 public:
  TQ_CLASSE_SERIALISABLE(TSerialisateurParametreObject, TSerialisateurParametre)
  using TSerialisateurParametre::TSerialisateurParametre;
  static TSerialisateurParametreObject* Creer(TClasse classe);

  int32_t GetTaille() const override { return 4; }
  TCustomParametre* CreerParametre() override;
  void LireValeur(const TValeurTrame& valeur, TCustomParametre* parametre) override;
  // EFluxEndommage for an object that the C++ variable cannot hold.
  void EcrireValeur(const TValeurTrame& valeur, TCustomParametre* parametre, bool dansTrame) override;
  // Complete mode: only the state of the holder's object (nothing for none),
  // read into that object.
  void SerialiserValeur(TCustomParametre* parametre, IFormatter* formatter, bool complet) override;
  void DeserialiserValeur(TCustomParametre* parametre, IFormatter* formatter, bool complet) override;

  // The class whose objects a read creates (not serialised: the declared
  // type's, or TObject for a description read back).
  TClasse ClassePermise() const { return classe_; }
  void SetClassePermise(TClasse classe) { classe_ = classe; }

 protected:
  void VerifierClasse(const TValeurTrame& valeur) const;

 private:
  TClasse classe_ = nullptr;
};

// An object behind an interface of the GUID. Read objects are of the classes
// known to implement the interface (results for IResultat), or none.
class TSerialisateurParametreInterface : public TSerialisateurParametre {
 public:
  TQ_CLASSE_SERIALISABLE(TSerialisateurParametreInterface, TSerialisateurParametre)
  using TSerialisateurParametre::TSerialisateurParametre;
  static TSerialisateurParametreInterface* Creer(const TGUID& guid);

  const TGUID& Guid() const { return guid_; }
  int32_t GetTaille() const override { return 4; }
  TCustomParametre* CreerParametre() override;
  void LireValeur(const TValeurTrame& valeur, TCustomParametre* parametre) override;
  void EcrireValeur(const TValeurTrame& valeur, TCustomParametre* parametre, bool dansTrame) override;
  void SerialiserValeur(TCustomParametre* parametre, IFormatter* formatter, bool complet) override;
  // Outside complete mode the object read is asked for the GUID; the holder
  // keeps that interface, none when the object does not offer it.
  void DeserialiserValeur(TCustomParametre* parametre, IFormatter* formatter, bool complet) override;
  // The inherited state, then the GUID (16 bytes).
  void Serialiser(IFormatter* formatter, TClasseFormat format) override;
  void Deserialiser(IFormatter* formatter, TClasseFormat format) override;

 protected:
  void DecrireEtat(IFormatter* formatter, TClasseFormat format) override;

 private:
  TGUID guid_{};
};

// The classes whose objects may come back for an interface GUID; a library
// above registers its own (results are known here).
void DeclarerClassesInterface(const TGUID& guid, std::vector<TClasse> classes);
std::vector<TClasse> ClassesInterface(const TGUID& guid);
// The classes an object parameter of exactly that class may hold in its
// state (the descriptions of a proxy), admitted with it when it is read.
void DeclarerClassesContenues(TClasse classe, std::vector<TClasse> classes);
std::vector<TClasse> ClassesContenues(TClasse classe);

class TSerialisateurParametreDynArray : public TSerialisateurParametre {
 public:
  TQ_CLASSE_SERIALISABLE(TSerialisateurParametreDynArray, TSerialisateurParametre)
  using TSerialisateurParametre::TSerialisateurParametre;
  ~TSerialisateurParametreDynArray() override;
  // Owns elements.
  static TSerialisateurParametreDynArray* Creer(TSerialisateurParametre* elements);

  TSerialisateurParametre* SerialisateurElements() const { return elements_; }
  void SetSerialisateurElements(TSerialisateurParametre* elements);
  int32_t GetTaille() const override { return 4; }
  // A TParametreDynArray over this element serialiser, without type.
  TCustomParametre* CreerParametre() override;
  // The holder's vector when it is of type.
  void* AdresseDansDetenteur(const TInfoType* type, TCustomParametre* parametre) override;
  // The call's vector copied into the holder (typed from it).
  void LireValeur(const TValeurTrame& valeur, TCustomParametre* parametre) override;
  // The caller's vector emptied, then given the holder's elements.
  void EcrireValeur(const TValeurTrame& valeur, TCustomParametre* parametre, bool dansTrame) override;
  // The inherited state, then the element serialiser (object).
  void Serialiser(IFormatter* formatter, TClasseFormat format) override;
  void Deserialiser(IFormatter* formatter, TClasseFormat format) override;

 protected:
  void DecrireEtat(IFormatter* formatter, TClasseFormat format) override;
  // The serialisers a read element serialiser may be (all of them here).
  virtual std::vector<TClasse> ClassesElements() const;

 private:
  TSerialisateurParametre* elements_ = nullptr;
};

// A stream: Integer position (low 32 bits), then the size and the whole
// content. Needs a binary formatter.
class TSerialisateurParametreStream : public TSerialisateurParametreObject {
 public:
  TQ_CLASSE_SERIALISABLE(TSerialisateurParametreStream, TSerialisateurParametreObject)
  using TSerialisateurParametreObject::TSerialisateurParametreObject;
  int32_t TailleMinimale() const override { return 8; }
  void SerialiserValeur(TCustomParametre* parametre, IFormatter* formatter, bool complet) override;
  // Complete mode empties the holder's stream and reads into it; otherwise
  // a new TMemoryStream, owned by the holder, becomes its value.
  void DeserialiserValeur(TCustomParametre* parametre, IFormatter* formatter, bool complet) override;
};

}  // namespace tq
