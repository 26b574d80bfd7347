// TFluxSerialisable: a memory stream that is itself a serialisable object,
// written through the binary formatter as its size then its bytes, and
// recreated from its meta-information name. It counts no reference: queries
// never change its lifetime, its owner frees it.
#pragma once

#include "base/flux/flux.h"
#include "base/serialisation/objet_serialisable.h"

namespace tq {

class TFluxSerialisable;

class TMetaClasseFluxSerialisable : public TMetaClasse {
 public:
  // The virtual constructor: an empty stream of the class.
  virtual TFluxSerialisable* Create() const = 0;
  // One TInstanciateurFluxSerialisable as IInstanciateur.
  void DeclarerInstanciateurs(IMetaInfo* meta) const override;

 protected:
  ~TMetaClasseFluxSerialisable() = default;
};

template <class T, class Base>
class TMetaClasseFluxSerialisableDe : public TMetaClasseDe<T, Base> {
 public:
  TFluxSerialisable* Create() const override { return new T(); }
};

class TFluxSerialisable : public TMemoryStream, public virtual IObjetSerialisable, public virtual IAvecMetaInfo {
 public:
  using MetaClasse = TMetaClasseFluxSerialisable;
  TQ_CLASSE_META(TFluxSerialisable, TMemoryStream,
                 ::tq::TMetaClasseFluxSerialisableDe<TFluxSerialisable, TMetaClasseFluxSerialisable>)

  int32_t QueryInterface(const TGUID& iid, void** out) override;
  int32_t _AddRef() override { return 1; }
  int32_t _Release() override { return 1; }

  // The whole content, through the formatter's IBinaryFormatter (else
  // EIntfCastError, nothing written).
  void Serialiser(IFormatter* formatter, TClasseFormat format) override;
  // Appends the stored bytes at the current position; EIntfCastError as above.
  void Deserialiser(IFormatter* formatter, TClasseFormat format) override;
  Ref<IMetaInfoClasse> GetMetaInfo() override { return ObtenirMetaInfo(ClassType()); }
};

class TInstanciateurFluxSerialisable : public TCustomInstanciateur {
 public:
  TQ_CLASSE(TInstanciateurFluxSerialisable, TCustomInstanciateur)
  using TCustomInstanciateur::TCustomInstanciateur;

  // A new stream through the class's virtual constructor; the caller owns it.
  TObject* Instancier() override;
};

}  // namespace tq
