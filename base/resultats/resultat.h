// Results and errors: a result is a serialisable tree whose message and two
// flags (error, cancellation) come from its class, and whose data lives in
// the typed parameters of its published properties. It travels unchanged in
// orders and exceptions: EResultat carries one, and both can be written to a
// stream and read back (the exception with its whole tree).
//
// Ownership: a child added with AjouterResultat leaves its thread's collector
// and lives as long as its parent's reference. A TErreur is temporary: the
// collector frees it unless it was attached to a parent or taken out first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/publication/proprietes_publiees.h"
#include "base/publication/serializable.h"

namespace tq {

struct IResultat;
// The direct children of a result, in insertion order, each one counted.
using IResultats = std::vector<Ref<IResultat>>;

struct IResultat : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{AC15BF1D-9D54-4066-8558-52E28EF62EC8}");
  virtual std::string GetMessage() = 0;
  virtual bool EstErreur() = 0;
  virtual bool EstAnnulation() = 0;
  virtual int32_t NombreResultats() = 0;
  // The children themselves, not a copy.
  virtual const IResultats& GetResultats() = 0;
  // Every descendant, depth first in pre-order; the result itself is not in it.
  virtual IResultats GetTousLesResultats() = 0;
  // Nothing for none. Otherwise the child is appended, leaves its collector
  // and is from then on freed by its last reference.
  virtual void AjouterResultat(IResultat* enfant) = 0;
  // parent->AjouterResultat(this); nothing for no parent.
  virtual void AjouterAuResultat(IResultat* parent) = 0;
  // Raises the result as an exception (see TResultat::Declencher).
  virtual void Declencher() = 0;
};

class TResultat : public TSerializable, public virtual IResultat {
 public:
  TQ_CLASSE_SERIALISABLE(TResultat, TSerializable)
  TQ_INTERFACES(TSerializable, IResultat)

  explicit TResultat(bool temporaire = false, IInterface* conteneur = nullptr, bool libererAZero = true)
      : TSerializable(temporaire, conteneur, libererAZero) {}
  // Releases the children.
  ~TResultat() override;

  // Empty, false, false here.
  std::string GetMessage() override { return {}; }
  bool EstErreur() override { return false; }
  bool EstAnnulation() override { return false; }
  // Raises EResultatAnnulation for a cancellation, EResultat otherwise, in
  // every case: callers call it once they know the result is a failure.
  void Declencher() override;

  int32_t NombreResultats() override { return static_cast<int32_t>(enfants_.size()); }
  const IResultats& GetResultats() override { return enfants_; }
  IResultats GetTousLesResultats() override;
  void AjouterResultat(IResultat* enfant) override;
  void AjouterAuResultat(IResultat* parent) override;

  // The parameters, then the number of children and each child with its
  // meta-information name.
  void Serialiser(IFormatter* formatter, TClasseFormat format) override;
  // Appends the children read; an object that is not a result is dropped.
  // A count above what the stream still holds raises EFluxEndommage.
  void Deserialiser(IFormatter* formatter, TClasseFormat format) override;

 private:
  IResultats enfants_;
};

class TErreur : public TResultat {
 public:
  TQ_CLASSE_SERIALISABLE(TErreur, TResultat)
  TQ_PROPRIETES_PUBLIEES(TResultat, Publier<std::string>("LeMessage", 0))
  using TResultat::TResultat;

  // A temporary error (free-at-zero clear, no container) with that message.
  static TErreur* Create(const std::string& message) { return Creer<TErreur>(message); }

  std::string LeMessage() const { return GetChaine(0); }
  void SetLeMessage(std::string m) { SetChaine(0, std::move(m)); }

  std::string GetMessage() override { return LeMessage(); }
  bool EstErreur() override { return true; }

 protected:
  template <class T>
  static T* Creer(const std::string& message) {
    T* e = Nouveau<T>(true, nullptr, false);
    e->SetLeMessage(message);
    return e;
  }
};

class TErreurAnnulation : public TErreur {
 public:
  TQ_CLASSE_SERIALISABLE(TErreurAnnulation, TErreur)
  using TErreur::TErreur;
  static TErreurAnnulation* Create(const std::string& message) { return Creer<TErreurAnnulation>(message); }
  bool EstAnnulation() override { return true; }
};

struct IExceptionResultat : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{C275F90D-68F5-418E-82DF-A3280560C496}");
  virtual Ref<IResultat> GetResultat() = 0;
};

// The exception that carries a result (which may be none).
class EResultat : public EExceptionSerialisable, public virtual IExceptionResultat {
 public:
  TQ_EXCEPTION_SERIALISABLE(EResultat, EExceptionSerialisable)

  // No result.
  explicit EResultat(const std::string& message = {}) : EExceptionSerialisable(message) {}
  // Carries resultat; the message is its message (empty without one).
  explicit EResultat(Ref<IResultat> resultat);

  int32_t QueryInterface(const TGUID& iid, void** out) override;
  Ref<IResultat> GetResultat() override { return resultat_; }
  // nouveau (present) receives the result carried so far as its last child
  // and is carried instead; the message becomes its message.
  void SetResultat(IResultat* nouveau);

  // The message, then the carried result as an object (none: "NIL").
  void Serialiser(IFormatter* formatter, TClasseFormat format) override;
  // The message, then the result: none leaves none; an object that is not a
  // result is dropped.
  void Deserialiser(IFormatter* formatter, TClasseFormat format) override;

 private:
  Ref<IResultat> resultat_;
};

// A cancellation, told apart by its class only.
class EResultatAnnulation : public EResultat {
 public:
  TQ_EXCEPTION_SERIALISABLE(EResultatAnnulation, EResultat)
  using EResultat::EResultat;
};

// Frees an object read from a stream that its reader does not keep, and
// empties the reference (an object that counts no reference is deleted: no
// reference to it may remain).
void LibererObjetLu(Ref<IInterface>& objet);

}  // namespace tq
