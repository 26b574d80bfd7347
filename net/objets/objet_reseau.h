// Network objects: serialisable objects that both ends of the client/server
// protocol can name by a GUID unique in the process. Every TObjetReseau is in
// one process-wide table from the end of its construction to the start of
// its destruction, so that an identifier received from the peer turns back
// into the object. Four formats choose what of such an object a formatter
// writes: its identifier alone, its identifier and content, or its
// description for traces.
//
// Main thread only: the table has no lock.
#pragma once

#include "base/publication/serializable.h"
#include "base/serialisation/formatter.h"

namespace tq {

struct IIdentificationReseau : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{ACD3522B-93E2-47D4-8BCB-BB7F0700DB82}");
  virtual TGUID GetIdentifiant() = 0;
  // The field only: the table is not updated.
  virtual void SetIdentifiant(const TGUID& guid) = 0;
};

struct IObjetParReference : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{EDEF1829-D118-44B3-9D10-F5B43F1970D9}");
  virtual void EcrireReference(IFormatter* formatter, TClasseFormat format) = 0;
  virtual void LireReference(IFormatter* formatter, TClasseFormat format) = 0;
};

struct IDeclarationObjet : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{70BE343D-8445-4E96-8D70-F5A4BD382C9D}");
  virtual void EcrireDeclaration(IFormatter* formatter, TClasseFormat format) = 0;
  virtual void LireDeclaration(IFormatter* formatter, TClasseFormat format) = 0;
};

struct IContenuObjet : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{2595DF3D-448F-478D-BF87-9A6E9583632C}");
  virtual void EcrireContenu(IFormatter* formatter, TClasseFormat format) = 0;
  virtual void LireContenu(IFormatter* formatter, TClasseFormat format) = 0;
};

// Objects that describe themselves in traces (written only, never read).
struct IDescriptible : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{D4A6F564-CD4E-408B-98B6-96CCB6025934}");
  virtual void Decrire(IFormatter* formatter, TClasseFormat format) = 0;
};

class TObjetReseau : public TSerializable,
                     public virtual IIdentificationReseau,
                     public virtual IObjetParReference,
                     public virtual IDeclarationObjet,
                     public virtual IContenuObjet {
 public:
  TQ_CLASSE_SERIALISABLE(TObjetReseau, TSerializable)
  TQ_INTERFACES(TSerializable, IIdentificationReseau, IObjetParReference, IDeclarationObjet, IContenuObjet)

  explicit TObjetReseau(bool temporaire = false, IInterface* conteneur = nullptr, bool libererAZero = true)
      : TSerializable(temporaire, conteneur, libererAZero) {}
  // Leaves the table.
  ~TObjetReseau() override;
  // Enters the table once the parameters exist.
  void ApresConstruction() override;

  TGUID GetIdentifiant() override { return identifiant_; }
  void SetIdentifiant(const TGUID& guid) override { identifiant_ = guid; }

  // The identifier, 16 bytes.
  void EcrireIdentifiant(IFormatter* formatter, TClasseFormat format);
  void LireIdentifiant(IFormatter* formatter, TClasseFormat format);
  void EcrireReference(IFormatter* f, TClasseFormat format) override { EcrireIdentifiant(f, format); }
  void LireReference(IFormatter* f, TClasseFormat format) override { LireIdentifiant(f, format); }
  void EcrireDeclaration(IFormatter* f, TClasseFormat format) override { EcrireIdentifiant(f, format); }
  void LireDeclaration(IFormatter* f, TClasseFormat format) override { LireIdentifiant(f, format); }
  // Every parameter in index order, each as the format writes an object's
  // content (no header); read in place.
  void EcrireContenu(IFormatter* formatter, TClasseFormat format) override;
  void LireContenu(IFormatter* formatter, TClasseFormat format) override;

 private:
  friend class TGestionnaireIdentificationReseau;
  TGUID identifiant_{};
  // The identifier the table holds the object under (the field may change).
  TGUID enregistre_{};
};

// The process-wide table from identifier to network object; it does not own
// the objects. Created on first registration, freed at the end of the program.
class TGestionnaireIdentificationReseau : public TClasseFinalisable<TGestionnaireIdentificationReseau> {
 public:
  // For an object implementing IIdentificationReseau: gives it a new GUID
  // when its identifier is null, then maps the identifier to it (replacing
  // an earlier entry); true. False, nothing registered, otherwise.
  static bool Enregistrer(TObject* objet);
  // When the table maps the object's identifier to this very object, the
  // entry goes and the answer is true; the identifier becomes null in every
  // case where the object has one. False and no change otherwise.
  static bool Retirer(TObject* objet);
  // None when nothing is registered under guid.
  static TObject* Chercher(const TGUID& guid);
  static TObject* ChercherObjet(const TGUID& guid) { return Chercher(guid); }
  static int32_t Nombre();
  static void Finaliser();
};

// For the formats that treat the objects of one interface apart: runs that
// interface's operation op on objet when it answers the interface.
template <class I>
bool AppliquerSiSupporte(void (I::*op)(IFormatter*, TClasseFormat), IInterface* objet, IFormatter* formatter,
                         TClasseFormat format) {
  Ref<I> i = Interroger<I>(objet);
  if (i) (i.get()->*op)(formatter, format);
  return bool(i);
}

// Writes IDeclarationObjet objects as their identifier alone, others whole.
class TFSDeclarationObjet : public TFSComplet {
 public:
  TQ_CLASSE(TFSDeclarationObjet, TFSComplet)
  static TClasseFormat Format();
  void EcrireObjet(IInterface* objet, IFormatter* formatter) const override;
  void LireObjet(IInterface* objet, IFormatter* formatter) const override;
};

// Writes IObjetParReference objects as their identifier alone, others whole.
class TFSObjetParReference : public TFSComplet {
 public:
  TQ_CLASSE(TFSObjetParReference, TFSComplet)
  static TClasseFormat Format();
  void EcrireObjet(IInterface* objet, IFormatter* formatter) const override;
  void LireObjet(IInterface* objet, IFormatter* formatter) const override;
};

// As TFSObjetParReference, then the content of IContenuObjet objects.
class TFSContenuObjet : public TFSObjetParReference {
 public:
  TQ_CLASSE(TFSContenuObjet, TFSObjetParReference)
  static TClasseFormat Format();
  void EcrireObjet(IInterface* objet, IFormatter* formatter) const override;
  void LireObjet(IInterface* objet, IFormatter* formatter) const override;
};

// Descriptions for traces: IDescriptible objects by Decrire, others whole.
// Reads nothing.
class TFSTraceInfoInvocation : public TFSComplet {
 public:
  TQ_CLASSE(TFSTraceInfoInvocation, TFSComplet)
  static TClasseFormat Format();
  void EcrireObjet(IInterface* objet, IFormatter* formatter) const override;
  void LireObjet(IInterface*, IFormatter*) const override {}
};

}  // namespace tq
