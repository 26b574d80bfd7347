// Behaviours and interlocutors. An order does not know how it reaches its
// destination: it names an interlocutor (where it goes) and is processed
// with a behaviour (how it goes there): executed here, sent and awaited, or
// sent without waiting.
//
// A behaviour is a class used through its class operation only, passed as
// a class reference (TClasse; none allowed); no instance is ever made.
// Interlocutors are made with free-at-zero clear: their owner (the registry
// of interlocuteurs.h) frees them.
#pragma once

#include <cstdint>

#include "base/core/objet_interfacable.h"
#include "base/resultats/resultat.h"

namespace tq {

class TOrdreReseau;
class TInterlocuteur;

struct ITraitementSynchrone : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{0AE82C36-8AF5-41E1-84AA-1FBB65383F4D}");
  virtual Ref<IResultat> TraiterSynchrone(TOrdreReseau* ordre, int32_t autorisations) = 0;
};

struct ITraitementAsynchrone : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{1D9F4BD9-D2A7-47D6-AA38-51750D1E6469}");
  virtual Ref<IResultat> TraiterAsynchrone(TOrdreReseau* ordre, int32_t autorisations) = 0;
};

// The class operation of behaviours.
class TMetaClasseComportement : public TMetaClasse {
 public:
  virtual Ref<IResultat> Traiter(TObject* ordre, TInterlocuteur* interlocuteur, int32_t autorisations) const = 0;

 protected:
  ~TMetaClasseComportement() = default;
};

template <class T, class Base = TMetaClasseComportement>
class TMetaClasseComportementDe : public TMetaClasseDe<T, Base> {
 public:
  Ref<IResultat> Traiter(TObject* ordre, TInterlocuteur* interlocuteur, int32_t autorisations) const override {
    return T::Traiter(ordre, interlocuteur, autorisations);
  }
};

#define TQ_CLASSE_COMPORTEMENT(Nom, ParentClasse) \
  TQ_CLASSE_META(Nom, ParentClasse, ::tq::TMetaClasseComportementDe<Nom>)

class TComportementCS : public TObjetInterfacable {
 public:
  TQ_CLASSE_COMPORTEMENT(TComportementCS, TObjetInterfacable)
  TComportementCS() = delete;
  // Abstract: raises.
  static Ref<IResultat> Traiter(TObject* ordre, TInterlocuteur* interlocuteur, int32_t autorisations);
};

// Sent and awaited, through the interlocutor's ITraitementSynchrone.
class TComportementSynchrone : public TComportementCS {
 public:
  TQ_CLASSE_COMPORTEMENT(TComportementSynchrone, TComportementCS)
  static Ref<IResultat> Traiter(TObject* ordre, TInterlocuteur* interlocuteur, int32_t autorisations);
};

// Sent without waiting, through the interlocutor's ITraitementAsynchrone.
class TComportementAsynchrone : public TComportementCS {
 public:
  TQ_CLASSE_COMPORTEMENT(TComportementAsynchrone, TComportementCS)
  static Ref<IResultat> Traiter(TObject* ordre, TInterlocuteur* interlocuteur, int32_t autorisations);
};

// Executed in this process.
class TComportementLocal : public TComportementCS {
 public:
  TQ_CLASSE_COMPORTEMENT(TComportementLocal, TComportementCS)
  static Ref<IResultat> Traiter(TObject* ordre, TInterlocuteur* interlocuteur, int32_t autorisations);
};

// The class operation of the behaviour class comportement; an error result
// when it is not a behaviour class.
Ref<IResultat> TraiterComportement(TClasse comportement, TObject* ordre, TInterlocuteur* interlocuteur,
                                   int32_t autorisations);

// Where an order goes, with the behaviour used when the order names none.
class TInterlocuteur : public TObjetInterfacable {
 public:
  TQ_CLASSE(TInterlocuteur, TObjetInterfacable)
  // Without container, free-at-zero clear.
  explicit TInterlocuteur(TClasse comportement) : TObjetInterfacable(nullptr, false), comportement_(comportement) {}

  TClasse Comportement() const { return comportement_; }
  void SetComportement(TClasse c) { comportement_ = c; }

 private:
  TClasse comportement_;
};

// This process itself.
class TInterlocuteurLocal : public TInterlocuteur, public virtual ITraitementSynchrone {
 public:
  TQ_CLASSE(TInterlocuteurLocal, TInterlocuteur)
  TQ_INTERFACES(TInterlocuteur, ITraitementSynchrone)
  TInterlocuteurLocal() : TInterlocuteur(TComportementLocal::ClasseStatique()) {}
  // The order's local execution.
  Ref<IResultat> TraiterSynchrone(TOrdreReseau* ordre, int32_t autorisations) override;
};

}  // namespace tq
