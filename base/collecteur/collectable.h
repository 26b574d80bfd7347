// Collectables: a tree of objects that take part in a periodic collection
// with options. Each is an object list (its children, owned on request) that
// answers ICollectable and ITracable. A collection runs only on an object
// whose collection is on and whose own options meet the asked ones, and goes
// down to the children with the options both share; the children's errors
// are chained under one heading.
//
// A collectable counts no references: it is freed by its owner (or, once
// handed to the collector of temporary objects, by the collector).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/core/ensemble.h"
#include "base/core/liste_objets.h"
#include "base/meta/classes_finalisables.h"
#include "base/trace/tracable.h"

namespace tq {

class TErreur;

enum class TypeOptionCollecte : uint8_t { OC_Globale, OC_AvecDestruction, OC_AvecTrace, OC_AvecMessage };
using enum TypeOptionCollecte;
using TypeOptionsCollecte = TEnsemble<TypeOptionCollecte>;

struct ICollectable : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{1EE055C0-D5B4-48C8-897A-B737F2B99A5B}");
  virtual TypeOptionsCollecte GetOptions() = 0;
  virtual void SetOptions(TypeOptionsCollecte o) = 0;
  virtual bool GetCollecteActive() = 0;
  virtual void SetCollecteActive(bool b) = 0;
  virtual void AjouterOptions(TypeOptionsCollecte o) = 0;
  virtual void RetirerOptions(TypeOptionsCollecte o) = 0;
  // chaine: the heading of the errors found, created on the first one.
  virtual void Collecter(TypeOptionsCollecte o, TErreur*& chaine) = 0;
};

class TCustomCollectable : public TListeObjetsInterfacable, public virtual ICollectable, public virtual ITracable {
 public:
  TQ_CLASSE(TCustomCollectable, TListeObjetsInterfacable)

  using TEvenementChangement = std::function<void(ICollectable* sender)>;
  using TEvenementErreur = std::function<void(ICollectable* sender, TErreur* chaine)>;

  // The children (TCustomCollectable) are owned when possedeEnfants is set.
  explicit TCustomCollectable(bool possedeEnfants, IInterface* conteneur = nullptr)
      : TListeObjetsInterfacable(possedeEnfants, conteneur), delegue_(conteneur != nullptr) {}

  int32_t QueryInterface(const TGUID& iid, void** out) override;

  // Own options only.
  TypeOptionsCollecte GetOptions() override { return options_; }
  void SetOptions(TypeOptionsCollecte o) override { options_ = o; }
  bool GetCollecteActive() override { return collecteActive_; }
  // Calls the change event when the value changes.
  void SetCollecteActive(bool b) override;
  // On this object, then on every child.
  void AjouterOptions(TypeOptionsCollecte o) override;
  void RetirerOptions(TypeOptionsCollecte o) override;
  void Collecter(TypeOptionsCollecte o, TErreur*& chaine) override;

  // Handed to the collector of temporaries: its own collection goes off.
  void EntreeCollecteur(bool entre) override {
    if (entre) SetCollecteActive(false);
  }

  void SetOnChangement(TEvenementChangement e) { onChangement_ = std::move(e); }
  void SetOnErreur(TEvenementErreur e) { onErreur_ = std::move(e); }

  bool GetTracable() override { return tracable_; }
  void SetTracable(bool b) override { tracable_ = b; }
  // The lines "Options" and "CollecteActive".
  std::string TracerDonnees(TCustomTraceur* traceur) override;
  // The children's traces.
  std::string TracerElements(uint8_t option, TCustomTraceur* traceur) override;
  std::string Tracer(uint8_t option, TCustomTraceur* traceur) override;
  std::string GetTrace() override { return Tracer(0, nullptr); }

 private:
  TCustomCollectable* Enfant(int i) const { return dynamic_cast<TCustomCollectable*>(Item(i)); }

  bool delegue_;  // queries go to the controller
  bool collecteActive_ = true;
  bool tracable_ = true;
  TypeOptionsCollecte options_{OC_Globale, OC_AvecTrace, OC_AvecMessage};
  TEvenementChangement onChangement_;
  TEvenementErreur onErreur_;
};

class TChaineCollectable : public TClasseNonInstanciable {
 public:
  // "OC_Globale"...; "Inconnu" for another value.
  static std::string NomOption(TypeOptionCollecte o);
  // "[OC_Globale,OC_AvecTrace..OC_AvecMessage]": runs of two or more as first..last.
  static std::string OptionsVersChaine(TypeOptionsCollecte o);
};

}  // namespace tq
