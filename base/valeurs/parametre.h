// Typed parameters: a named value of one value type in a serialisable object,
// written whole (name, ownership flag, a reserved integer, the value) or value
// only (the format TFSElements), read back, copied, and created by name from
// its class's meta-information. TParametre<M, Self> is the one template; each
// value type has its named class (parametres.h), whose per-type work is done
// by the value methods M.
//
// Ownership: with LibererValeur set the parameter releases its value when the
// value is replaced or the parameter freed (an object value is freed). A
// value replaced by a read is released under the flag as it was before the
// read began. Parameters are made with free-at-zero clear: their creator (or
// the thread's collector, for a temporary one) frees them.
//
// The meta-information of a parameter class carries IAvecMetaInfoTypeDonnee
// (its value type); the value type's carries IAvecClasseParametre (the first
// parameter class asked for with that value type).
#pragma once

#include <string>
#include <type_traits>

#include "base/core/exception.h"
#include "base/serialisation/objet_serialisable.h"
#include "base/trace/tracable.h"
#include "base/valeurs/methodes.h"

namespace tq {

class TCustomParametre;

struct IInstanciateurParametre : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{B69D7FFA-9184-4D80-A2AE-8C2B59264A76}");
  virtual TCustomParametre* InstancierParametre(const std::string& nom, bool temporaire) = 0;
};

struct IAvecMetaInfoTypeDonnee : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{562E19EB-E9DE-4043-8C4C-C79148289B61}");
  virtual Ref<IMetaInfo> GetMetaInfoTypeDonnee() = 0;
  virtual void SetMetaInfoTypeDonnee(IMetaInfo* meta) = 0;
};

struct IAvecClasseParametre : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{C4474EA3-44F0-4A50-B99A-5DFF3744F4F9}");
  virtual Ref<IMetaInfoClasse> GetClasseParametre() = 0;
  virtual void SetClasseParametre(IMetaInfoClasse* meta) = 0;
  // Offered by a later parameter class of the same value type: ignored.
  virtual void ProposerClasseParametre(TClasse classe) = 0;
};

// Class-level operations of parameter classes.
class TMetaClasseParametre : public TMetaClasseSerialisable {
 public:
  // Not temporary unless asked, no container, free-at-zero clear; none for an
  // abstract class.
  virtual TCustomParametre* CreateAvecNom(const std::string& nom, bool temporaire) const = 0;
  // The value type's meta-information; none for the abstract classes.
  virtual Ref<IMetaInfo> MetaInfoTypeDonnee() const = 0;
  // Two TInstanciateurParametre: as IInstanciateur and as IInstanciateurParametre.
  void DeclarerInstanciateurs(IMetaInfo* meta) const override;
  // With the type links made on first use.
  Ref<IMetaInfoClasse> GetMetaInfo() const override;

 protected:
  ~TMetaClasseParametre() = default;
};

template <class T, class Base>
class TMetaClasseParametreDe : public TMetaClasseSerialisableDe<T, Base> {
 public:
  TCustomParametre* CreateAvecNom(const std::string& nom, bool temporaire) const override;
  Ref<IMetaInfo> MetaInfoTypeDonnee() const override {
    if constexpr (requires { typename T::Methodes; }) return T::Methodes::MetaInfo();
    else return {};
  }
};

class TCustomParametre : public TObjetSerialisable, public virtual IParametre, public virtual ITracable {
 public:
  using MetaClasse = TMetaClasseParametre;
  TQ_CLASSE_META(TCustomParametre, TObjetSerialisable,
                 ::tq::TMetaClasseParametreDe<TCustomParametre, TMetaClasseParametre>)
  TQ_INTERFACES(TObjetSerialisable, IParametre, ITracable)

  // The serialisable constructor; the name is empty.
  explicit TCustomParametre(bool temporaire = false, IInterface* conteneur = nullptr, bool libererAZero = true)
      : TObjetSerialisable(temporaire, conteneur, libererAZero) {}

  // A parameter of class classe (a parameter class) named nom; none for another class.
  static TCustomParametre* CreerDeClasse(TClasse classe, const std::string& nom, bool temporaire);

  const std::string& Nom() const { return nom_; }
  void SetNom(std::string nom) { nom_ = std::move(nom); }
  bool LibererValeur() const { return libererValeur_; }
  void SetLibererValeur(bool v) { libererValeur_ = v; }
  int32_t Reserve() const { return reserve_; }

  // Temporaire flag, name, LibererValeur, the reserved integer, the value.
  void Serialiser(IFormatter* formatter, TClasseFormat format) override;
  void Deserialiser(IFormatter* formatter, TClasseFormat format) override;

  // Takes the name and LibererValeur of source (not the reserved integer);
  // the typed classes take its value too. A source of another value type
  // raises EInvalidCast and changes nothing.
  virtual void Copier(const TCustomParametre& source);
  // The address of the value field.
  virtual bool GetAdresseValeur(void*& adresse) = 0;
  // The value type's meta-information.
  Ref<IMetaInfo> MetaInfoTypeDonnee() const;

  // Tracing is on after construction.
  bool GetTracable() override { return tracable_; }
  void SetTracable(bool b) override { tracable_ = b; }
  // The value's trace in the typed classes; empty here.
  std::string TracerDonnees(TCustomTraceur*) override { return {}; }
  std::string TracerElements(uint8_t, TCustomTraceur*) override { return {}; }
  // The section "classe" with the class name; empty when tracing is off.
  std::string Tracer(uint8_t option, TCustomTraceur* traceur) override {
    return TracerSection(*this, ClassName(), option, traceur);
  }
  std::string GetTrace() override { return Tracer(0, nullptr); }

 protected:
  [[noreturn]] static void ErreurTranstypage();
  // An object made by a read has no other owner, whatever flag the stream brings.
  virtual bool ValeurLueSansProprietaire() const { return false; }

 private:
  std::string nom_;
  bool libererValeur_ = false;
  int32_t reserve_ = 0;
  bool tracable_ = true;
};

// Gives access to the invalid-cast error of the parameters (the containers'
// and the serialisation's own casts raise it).
struct TAccesParametre : TCustomParametre {
  using TCustomParametre::ErreurTranstypage;
};

// The parameter of one value type. Self is the named class.
template <class M, class Self>
class TParametre : public TCustomParametre {
 public:
  using Methodes = M;
  using TypeValeur = typename M::TypeValeur;
  using TCustomParametre::TCustomParametre;

  ~TParametre() override { M::Liberer(valeur_, LibererValeur()); }

  // Not temporary unless asked, no container, free-at-zero clear.
  static Self* CreateAvecNom(const std::string& nom, bool temporaire) {
    return static_cast<Self*>(CreerDeClasse(Self::ClasseStatique(), nom, temporaire));
  }

  virtual const TypeValeur& GetValeur() const { return valeur_; }
  // Releases the current value (under LibererValeur), then stores v.
  virtual void SetValeur(TypeValeur v) { Remplacer(std::move(v), LibererValeur()); }

  // The same value as source: the same object, interface (one more reference)
  // or class, the same text or number. An object owned by source is not owned
  // by the copy: one object has one owner.
  void Copier(const TCustomParametre& source) override {
    if (&source == this) return;
    const auto* s = dynamic_cast<const TParametre*>(&source);
    if (!s) ErreurTranstypage();
    const bool possedait = LibererValeur();
    TCustomParametre::Copier(source);
    if constexpr (std::is_same_v<TypeValeur, TObject*>) SetLibererValeur(false);
    Remplacer(TypeValeur(s->valeur_), possedait);
  }

  void SerialiserValeur(IFormatter* formatter, TClasseFormat format) override {
    M::Ecrire(valeur_, formatter, format);
  }
  // The previous value is released when the parameter owns it. An object
  // made by the read has no other owner: the parameter takes it, since a
  // value-only read brings no flag (a whole read sets it again after).
  void DeserialiserValeur(IFormatter* formatter, TClasseFormat format) override {
    Remplacer(M::Lire(formatter, format), LibererValeur());
    if constexpr (std::is_same_v<TypeValeur, TObject*>)
      if (valeur_) SetLibererValeur(true);
  }
  bool ValeurLueSansProprietaire() const override {
    if constexpr (std::is_same_v<TypeValeur, TObject*>) return valeur_ != nullptr;
    return false;
  }
  bool GetAdresseValeur(void*& adresse) override {
    adresse = &valeur_;
    return true;
  }
  std::string TracerDonnees(TCustomTraceur* traceur) override {
    return GetTracable() ? M::Tracer(valeur_, traceur) : std::string();
  }

 protected:
  // A temporary parameter without name holding v.
  static Self* CreerAvecValeur(TypeValeur v) {
    Self* p = CreateAvecNom(std::string(), true);
    p->valeur_ = std::move(v);
    return p;
  }

 private:
  void Remplacer(TypeValeur&& v, bool possedait) {
    // Storing the value already held must not release it.
    if constexpr (std::is_pointer_v<TypeValeur>)
      if (v == valeur_) return;
    M::Liberer(valeur_, possedait);
    valeur_ = std::move(v);
  }

  TypeValeur valeur_{};
};

template <class T, class Base>
TCustomParametre* TMetaClasseParametreDe<T, Base>::CreateAvecNom(const std::string& nom, bool temporaire) const {
  if constexpr (std::is_abstract_v<T>) {
    return nullptr;
  } else {
    T* p = Nouveau<T>(temporaire, nullptr, false);
    p->SetNom(nom);
    return p;
  }
}

// The factory of a parameter class.
class TInstanciateurParametre : public TCustomInstanciateur, public virtual IInstanciateurParametre {
 public:
  TQ_CLASSE(TInstanciateurParametre, TCustomInstanciateur)
  TQ_INTERFACES(TCustomInstanciateur, IInstanciateurParametre)
  using TCustomInstanciateur::TCustomInstanciateur;

  // Empty name, not temporary.
  TObject* Instancier() override { return InstancierParametre(std::string(), false); }
  TCustomParametre* InstancierParametre(const std::string& nom, bool temporaire) override {
    return TCustomParametre::CreerDeClasse(GetClasse(), nom, temporaire);
  }
};

// On a parameter class's meta-information: its value type (counted).
class TAvecMetaInfoTypeDonnee : public TObjetInterfacable, public virtual IAvecMetaInfoTypeDonnee {
 public:
  TQ_CLASSE(TAvecMetaInfoTypeDonnee, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IAvecMetaInfoTypeDonnee)

  // hote: the class's meta-information this object is attached to.
  TAvecMetaInfoTypeDonnee(Ref<IMetaInfo> type, IMetaInfoClasse* hote)
      : TObjetInterfacable(nullptr, true), type_(std::move(type)), hote_(hote) {}
  // Clears the value type's back link when it names the host.
  ~TAvecMetaInfoTypeDonnee() override;

  Ref<IMetaInfo> GetMetaInfoTypeDonnee() override { return type_; }
  void SetMetaInfoTypeDonnee(IMetaInfo* meta) override { type_ = meta; }

 private:
  Ref<IMetaInfo> type_;
  IMetaInfoClasse* hote_;
};

// On a value type's meta-information: its parameter class, not counted (the
// type must not keep the class's meta-information alive).
class TAvecClasseParametre : public TObjetInterfacable, public virtual IAvecClasseParametre {
 public:
  TQ_CLASSE(TAvecClasseParametre, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IAvecClasseParametre)

  explicit TAvecClasseParametre(IMetaInfoClasse* classe) : TObjetInterfacable(nullptr, true), classe_(classe) {}

  Ref<IMetaInfoClasse> GetClasseParametre() override { return classe_; }
  void SetClasseParametre(IMetaInfoClasse* meta) override { classe_ = meta; }
  void ProposerClasseParametre(TClasse) override {}
  // Without counting on it (safe while meta is being destroyed).
  bool Designe(const IMetaInfoClasse* meta) const { return classe_ == meta; }

 private:
  IMetaInfoClasse* classe_;
};

}  // namespace tq

// In the public section of each parameter class.
#define TQ_CLASSE_PARAMETRE(Nom, ParentClasse) \
  TQ_CLASSE_META(Nom, ParentClasse, ::tq::TMetaClasseParametreDe<Nom, Nom::MetaClasse>)
