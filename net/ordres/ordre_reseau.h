// Network orders: serialisable objects that one side of the client/server
// protocol builds and hands to a behaviour and an interlocutor
// (interlocuteurs.h), and that either run on the spot or travel to the peer,
// where they are recreated from their class name, executed and, when an
// answer is awaited, sent back with their result.
//
// An order's state is its parameter list; parameter 0 is always its result
// ("ResultatTraiter"), subclasses publish theirs from index 1. Two formats
// select what travels: TFSModeRequete the request part (the Synchrone flag
// and the parameters EstParametreRequete accepts), TFSModeReponse the answer
// part (those EstParametreReponse accepts). Both are passed down to the
// parameters, so a nested order travels in the same mode.
//
// Results: nil means success. An order that is not sent (no behaviour and no
// interlocutor, not connected...) answers an error result, never nil.
//
// Objects read into an order's parameters belong to the order. Orders are
// built, sent and executed on the main thread.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "base/core/format.h"
#include "base/publication/proprietes_publiees.h"
#include "base/publication/serializable.h"
#include "base/resultats/resultat.h"
#include "net/ordres/base_de_donnees.h"

// In the public section of each order class (instead of TQ_CLASSE_SERIALISABLE).
#define TQ_CLASSE_ORDRE(Nom, ParentClasse) \
  TQ_CLASSE_META(Nom, ParentClasse, ::tq::TMetaClasseOrdreReseauDe<Nom, Nom::MetaClasse>)

namespace tq {

class TInterlocuteur;
class TOrdreReseau;

struct IOrdreReseauExecutable : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{388BA9D1-8568-4F44-BC4B-4B18DEDAA09C}");
  virtual Ref<IResultat> ExecuterLocalement() = 0;
};

struct IOrdreReseauReponse : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{6B787D55-DE66-44C9-B1AD-CD53F57D8B4D}");
  virtual void EcrireResultat(IFormatter* formatter, TClasseFormat format) = 0;
  virtual void LireResultat(IFormatter* formatter, TClasseFormat format) = 0;
};

struct IOrdreReseauRequete : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{3F828176-B7DA-4D94-90E9-EB1D10C367B5}");
  virtual void EcrireParametres(IFormatter* formatter, TClasseFormat format) = 0;
  virtual void LireParametres(IFormatter* formatter, TClasseFormat format) = 0;
};

// Tags the orders that are notifications; no operation of its own.
struct INotificationReseau : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{95EC139C-9C47-4EE7-B5EA-D108B419A72D}");
};

// Class-level operations of orders: the virtual constructor with an
// interlocutor, and a factory that uses it (an order read from a stream is
// addressed to the default interlocutor).
class TMetaClasseOrdreReseau : public TMetaClasseSerializable {
 public:
  // None for an abstract class.
  virtual TOrdreReseau* CreateOrdre(TInterlocuteur* interlocuteur) const = 0;
  // A TInstanciateurOrdreReseau as IInstanciateur.
  void DeclarerInstanciateurs(IMetaInfo* meta) const override;

 protected:
  ~TMetaClasseOrdreReseau() = default;
};

template <class T, class Base>
class TMetaClasseOrdreReseauDe : public TMetaClasseDe<T, Base> {
 public:
  TOrdreReseau* CreateOrdre(TInterlocuteur* interlocuteur) const override {
    if constexpr (std::is_abstract_v<T>) return nullptr;
    else return Nouveau<T>(interlocuteur);
  }
  TObjetSerialisable* Create(bool temporaire, IInterface* conteneur, bool libererAZero) const override {
    if constexpr (std::is_abstract_v<T> || !std::is_constructible_v<T, bool, IInterface*, bool>) return nullptr;
    else return Nouveau<T>(temporaire, conteneur, libererAZero);
  }
};

class TInstanciateurOrdreReseau : public TCustomInstanciateur {
 public:
  TQ_CLASSE(TInstanciateurOrdreReseau, TCustomInstanciateur)
  using TCustomInstanciateur::TCustomInstanciateur;
  // An order of the class with no interlocutor (so the default one).
  TObject* Instancier() override;
};

class TOrdreReseau : public TSerializable,
                     public virtual IOrdreReseauExecutable,
                     public virtual IOrdreReseauReponse,
                     public virtual IOrdreReseauRequete {
 public:
  using MetaClasse = TMetaClasseOrdreReseau;
  TQ_CLASSE_META(TOrdreReseau, TSerializable, ::tq::TMetaClasseOrdreReseauDe<TOrdreReseau, TMetaClasseOrdreReseau>)
  TQ_INTERFACES(TSerializable, IOrdreReseauExecutable, IOrdreReseauReponse, IOrdreReseauRequete)
  TQ_PROPRIETES_PUBLIEES(TSerializable, Publier<TResultat*>("ResultatTraiter", 0))

  // The virtual constructor: temporary (in the thread's collector until
  // someone takes it out), free-at-zero clear, no container; addressed to
  // interlocuteur, or to the default interlocutor for none.
  explicit TOrdreReseau(TInterlocuteur* interlocuteur);
  // The serialisable constructor: nothing else is set (no interlocutor,
  // AttendReponse false).
  TOrdreReseau(bool temporaire, IInterface* conteneur, bool libererAZero)
      : TSerializable(temporaire, conteneur, libererAZero) {}
  ~TOrdreReseau() override;

  TInterlocuteur* Interlocuteur() const { return interlocuteur_; }
  void SetInterlocuteur(TInterlocuteur* i) { interlocuteur_ = i; }
  uint32_t IdentConnexionOrigine() const { return identConnexionOrigine_; }
  void SetIdentConnexionOrigine(uint32_t v) { identConnexionOrigine_ = v; }
  bool AttendReponse() const { return attendReponse_; }
  bool Synchrone() const { return synchrone_; }

  // Parameter 0.
  Ref<IResultat> ResultatTraiter() const;
  void SetResultatTraiter(IResultat* resultat);

  // The order's work; its result (nil: success).
  virtual Ref<IResultat> Executer() = 0;
  // Index 0 is the answer; the others travel with the request. The format
  // is the one in use; an override may replace it for that parameter.
  virtual bool EstParametreRequete(int32_t index, TClasseFormat& format) { return index != 0; }
  virtual bool EstParametreReponse(int32_t index, TClasseFormat& format) { return index == 0; }
  // Synchrone, then each request parameter whole, without a header.
  void EcrireParametres(IFormatter* formatter, TClasseFormat format) override;
  void LireParametres(IFormatter* formatter, TClasseFormat format) override;
  // Each answer parameter whole, without a header.
  void EcrireResultat(IFormatter* formatter, TClasseFormat format) override;
  void LireResultat(IFormatter* formatter, TClasseFormat format) override;
  void EcrireReponse(IFormatter* formatter, TClasseFormat format) { EcrireResultat(formatter, format); }
  void LireReponse(IFormatter* formatter, TClasseFormat format) { LireResultat(formatter, format); }
  virtual void AvantExecution() {}
  virtual void ApresExecution() {}

  // AvantExecution, Executer (its result becomes parameter 0), ApresExecution.
  Ref<IResultat> ExecuterLocalement() override;
  // The behaviour class given, else the interlocutor's, else none.
  TClasse GetComportement(TClasse comportement) const;
  // Runs or sends the order with the behaviour (none: the interlocutor's);
  // autorisations are the send flags, carried unchanged.
  virtual Ref<IResultat> Traiter(TClasse comportement, int32_t autorisations);
  Ref<IResultat> Envoyer(TClasse comportement, int32_t indicateursEnvoi) {
    return Traiter(comportement, indicateursEnvoi);
  }
  // The answer to an order sent without waiting; nothing here.
  virtual void TraiterReponse() {}

 protected:
  void SetAttendReponse(bool v) { attendReponse_ = v; }
  // Writes or reads each parameter that selectionner accepts.
  void EcrireSelection(IFormatter* formatter, TClasseFormat format,
                       bool (TOrdreReseau::*selectionner)(int32_t, TClasseFormat&));
  void LireSelection(IFormatter* formatter, TClasseFormat format,
                     bool (TOrdreReseau::*selectionner)(int32_t, TClasseFormat&));
  // The object just read into parameter index becomes the order's: counted
  // when interfaced, freed with the parameter otherwise.
  void AdopterObjetLu(int32_t index);
  // Keeps a counted reference on an interfaced object held by parameter index.
  void Retenir(int32_t index, IInterface* objet);

 private:
  TInterlocuteur* interlocuteur_ = nullptr;
  uint32_t identConnexionOrigine_ = 0;
  bool attendReponse_ = false;
  bool synchrone_ = false;
  std::vector<Ref<IInterface>> gardes_;
};

// A command: an order sent without waiting for anything.
class TCommandeReseau : public TOrdreReseau {
 public:
  TQ_CLASSE_ORDRE(TCommandeReseau, TOrdreReseau)
  using TOrdreReseau::TOrdreReseau;
  explicit TCommandeReseau(TInterlocuteur* interlocuteur) : TOrdreReseau(interlocuteur) { SetAttendReponse(false); }
};

// A command that notifies the peer of a change.
class TNotificationReseau : public TCommandeReseau, public virtual INotificationReseau {
 public:
  TQ_CLASSE_ORDRE(TNotificationReseau, TCommandeReseau)
  TQ_INTERFACES(TCommandeReseau, INotificationReseau)
  using TCommandeReseau::TCommandeReseau;
};

// A request: runs here when the base it acts on works locally.
class TRequeteReseau : public TOrdreReseau {
 public:
  TQ_CLASSE_ORDRE(TRequeteReseau, TOrdreReseau)
  using TOrdreReseau::TOrdreReseau;

  // The base the request acts on; none here.
  virtual Ref<IBaseDeDonnees> GetBaseDeDonnees() { return {}; }
  // Without a behaviour, a request on a local base runs locally.
  Ref<IResultat> Traiter(TClasse comportement, int32_t autorisations) override;
};

// The format of the request part of orders; other objects whole.
class TFSModeRequete : public TFSComplet {
 public:
  TQ_CLASSE(TFSModeRequete, TFSComplet)
  static TClasseFormat Format();
  void EcrireObjet(IInterface* objet, IFormatter* formatter) const override;
  void LireObjet(IInterface* objet, IFormatter* formatter) const override;
};

// The format of the answer part of orders; other objects whole.
class TFSModeReponse : public TFSComplet {
 public:
  TQ_CLASSE(TFSModeReponse, TFSComplet)
  static TClasseFormat Format();
  void EcrireObjet(IInterface* objet, IFormatter* formatter) const override;
  void LireObjet(IInterface* objet, IFormatter* formatter) const override;
};

// Reads an order received from the peer: its name is checked to be that of
// an order class before anything is built (EFluxEndommage otherwise), then
// the order is created and read with format. Never none: "NIL" is refused.
// The caller owns the order (a temporary one, in the thread's collector).
TOrdreReseau* LireOrdreReseau(IFormatter* formatter, TClasseFormat format);

// An error result of the resource text formatted with args.
Ref<IResultat> ErreurFormatee(const TChaineRessource& texte, std::initializer_list<TArgFormat> args);

}  // namespace tq
