// TSerializable: a serialisable object whose state is one typed parameter per
// published property (proprietes_publiees.h), kept in declaration order,
// written, read and traced in that order without code of the subclass:
//
//   class TResultatParCode : public TResultat {
//    public:
//     TQ_CLASSE_SERIALISABLE(TResultatParCode, TResultat)
//     TQ_PROPRIETES_PUBLIEES(TResultat, Publier<uint32_t>("Code", 0))
//     using TResultat::TResultat;
//     uint32_t Code() const { return GetCardinal(0); }
//     void SetCode(uint32_t v) { SetCardinal(0, v); }
//   };
//
// The parameter kinds of a class are declared once, from its first
// meta-information request; each instance creates its own parameters when
// its construction completes (Nouveau), so a constructor cannot use them yet.
// A property whose type has no parameter class makes the declaration, and so
// every construction of the class, raise.
#pragma once

#include <string>
#include <vector>

#include "base/valeurs/parametres.h"
#include "base/serialisation/objet_serialisable.h"
#include "base/trace/tracable.h"

namespace tq {

using TCustomParametres = std::vector<TCustomParametre*>;

struct IInstanciateurParametres : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{AD956616-1388-44EB-856F-2999D8559100}");
  // One new parameter per declaration, in order (the caller owns them).
  virtual void CreerParametres(TCustomParametres& parametres) = 0;
  virtual void AjouterParametre(const std::string& nom, IInstanciateurParametre* instanciateur) = 0;
};

// The declaration of a class's parameters, attached to its meta-information.
class TInstanciateurParametres : public TObjetInterfacable, public virtual IInstanciateurParametres {
 public:
  TQ_CLASSE(TInstanciateurParametres, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IInstanciateurParametres)

  TInstanciateurParametres() : TObjetInterfacable(nullptr, true) {}

  void CreerParametres(TCustomParametres& parametres) override;
  void AjouterParametre(const std::string& nom, IInstanciateurParametre* instanciateur) override;
  int32_t NombreParametres() const { return static_cast<int32_t>(noms_.size()); }

 private:
  std::vector<std::string> noms_;
  std::vector<Ref<IInstanciateurParametre>> instanciateurs_;
};

// Class-level operations of TSerializable classes.
class TMetaClasseSerializable : public TMetaClasseSerialisable {
 public:
  // With the class's parameter declaration, made on first use (under the lock).
  Ref<IMetaInfoClasse> GetMetaInfo() const override;
  // Registers the standard parameter classes against their value types.
  virtual void DeclarerTypesParametres() const;
  // One declaration per published property, in order. Raises "Les
  // méta-informations de nom "X" sont incomplètes ou manquantes." for a
  // property whose type X has no parameter class.
  virtual void DeclarerParametres(IInstanciateurParametres* instanciateurs) const;

 protected:
  ~TMetaClasseSerializable() = default;
};

class TSerializable : public TObjetSerialisable, public virtual ITracable {
 public:
  using MetaClasse = TMetaClasseSerializable;
  TQ_CLASSE_META(TSerializable, TObjetSerialisable,
                 ::tq::TMetaClasseSerialisableDe<TSerializable, TMetaClasseSerializable>)
  TQ_INTERFACES(TObjetSerialisable, ITracable)

  explicit TSerializable(bool temporaire = false, IInterface* conteneur = nullptr, bool libererAZero = true)
      : TObjetSerialisable(temporaire, conteneur, libererAZero) {}
  ~TSerializable() override;

  // Creates the parameters of the object's class. When its declaration
  // fails the object is freed and the error passed on.
  void ApresConstruction() override;

  int32_t NombreParametres() const { return static_cast<int32_t>(parametres_.size()); }
  // ERangeError when n is not a parameter number.
  TCustomParametre* Parametre(int32_t n) const;

  // Parameter n as its value: ERangeError for a number out of range,
  // EInvalidCast when the parameter is of another class.
  bool GetBooleen(int32_t n) const { return Typer<TParametreBooleen>(n)->GetValeur(); }
  void SetBooleen(int32_t n, bool v) { Typer<TParametreBooleen>(n)->SetValeur(v); }
  std::string GetChaine(int32_t n) const { return Typer<TParametreString>(n)->GetValeur(); }
  void SetChaine(int32_t n, std::string v) { Typer<TParametreString>(n)->SetValeur(std::move(v)); }
  uint32_t GetCardinal(int32_t n) const { return Typer<TParametreCardinal>(n)->GetValeur(); }
  void SetCardinal(int32_t n, uint32_t v) { Typer<TParametreCardinal>(n)->SetValeur(v); }
  int32_t GetInteger(int32_t n) const { return Typer<TParametreInteger>(n)->GetValeur(); }
  void SetInteger(int32_t n, int32_t v) { Typer<TParametreInteger>(n)->SetValeur(v); }
  TDateTime GetDateTime(int32_t n) const { return Typer<TParametreDateTime>(n)->GetValeur(); }
  void SetDateTime(int32_t n, TDateTime v) { Typer<TParametreDateTime>(n)->SetValeur(v); }
  TObject* GetObjet(int32_t n) const { return Typer<TParametreObject>(n)->GetValeur(); }
  void SetObjet(int32_t n, TObject* v) { Typer<TParametreObject>(n)->SetValeur(v); }

  // The inherited fields, then each parameter in order as the format writes
  // an object's content.
  void Serialiser(IFormatter* formatter, TClasseFormat format) override;
  // Reads into the existing parameters.
  void Deserialiser(IFormatter* formatter, TClasseFormat format) override;

  bool GetTracable() override { return tracable_; }
  void SetTracable(bool b) override { tracable_ = b; }
  std::string TracerDonnees(TCustomTraceur*) override { return {}; }
  // Each parameter's trace.
  std::string TracerElements(uint8_t option, TCustomTraceur* traceur) override;
  // The section "classe" with the class name.
  std::string Tracer(uint8_t option, TCustomTraceur* traceur) override;
  std::string GetTrace() override { return Tracer(0, nullptr); }

 private:
  template <class P>
  P* Typer(int32_t n) const {
    auto* p = dynamic_cast<P*>(Parametre(n));
    if (!p) ErreurTranstypage();
    return p;
  }
  [[noreturn]] static void ErreurTranstypage();

  TCustomParametres parametres_;
  bool tracable_ = true;
};

}  // namespace tq
