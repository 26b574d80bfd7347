// The associations of the system, each a TEMPLATE_ASSOC with its key and
// value types, orders and options fixed:
//   keys and values by GUID order (ComparerGuid), unsigned order (cardinals),
//   exact byte order (strings: abc and ABC are two keys, ABC first), identity
//   (objects, classes and interfaces, by full address).
// Object values are owned on request (ProprietaireObjets): an owned object is
// deleted when the last pair holding it leaves.
#pragma once

#include <cstdint>
#include <string>

#include "base/containers/association.h"
#include "base/core/guid.h"
#include "base/core/interface.h"
#include "base/core/objet.h"
#include "base/core/comparaison.h"

namespace tq {

inline int ComparerInterfaces(const Ref<IInterface>& a, const Ref<IInterface>& b) {
  return ComparerPointeurs(a.get(), b.get());
}

// Object values, owned on request. A subclass that releases its values
// otherwise overrides LibererValeur and calls Vider() in its destructor.
template <class K, auto ComparerK>
class TAssociationValeursObjets : public TEMPLATE_ASSOC<K, TObject*, ComparerK, ComparerPointeurs> {
 public:
  using Modele = TEMPLATE_ASSOC<K, TObject*, ComparerK, ComparerPointeurs>;
  TQ_CLASSE(TAssociationValeursObjets, Modele)

  TAssociationValeursObjets(bool proprietaireObjets, bool avecIndexValeurs = false)
      : Modele(nullptr, true, proprietaireObjets, avecIndexValeurs) {}
  ~TAssociationValeursObjets() override { this->Vider(); }

 protected:
  void LibererValeur(TObject*& valeur) override {
    delete valeur;
    valeur = nullptr;
  }
};

// Default value given, no ownership.
#define TQ_ASSOCIATION_VALEURS(Nom, ClefsUniques, ...)                                  \
  class Nom : public TEMPLATE_ASSOC<__VA_ARGS__> {                                      \
   public:                                                                              \
    using Modele = TEMPLATE_ASSOC<__VA_ARGS__>;                                         \
    TQ_CLASSE(Nom, Modele)                                                              \
    Nom(Modele::TypeValeur defaut, bool avecIndexValeurs = false)                       \
        : Modele(std::move(defaut), ClefsUniques, false, avecIndexValeurs) {}           \
  };

#define TQ_ASSOCIATION_OBJETS(Nom, ...)                                           \
  class Nom : public TAssociationValeursObjets<__VA_ARGS__> {                     \
   public:                                                                        \
    using Modele = TAssociationValeursObjets<__VA_ARGS__>;                        \
    TQ_CLASSE(Nom, Modele)                                                        \
    Nom(bool proprietaireObjets, bool avecIndexValeurs = false)                   \
        : Modele(proprietaireObjets, avecIndexValeurs) {}                         \
  };

TQ_ASSOCIATION_VALEURS(TAssociationGuidInterface, true, TGUID, Ref<IInterface>, ComparerGuid,
                       ComparerInterfaces)
TQ_ASSOCIATION_VALEURS(TMultiAssociationStringInterface, false, std::string, Ref<IInterface>,
                       ComparerChainesExactes, ComparerInterfaces)
TQ_ASSOCIATION_VALEURS(TAssociationCardinalString, true, uint32_t, std::string, kComparerCardinal,
                       ComparerChainesExactes)
TQ_ASSOCIATION_VALEURS(TAssociationGuidCardinal, true, TGUID, uint32_t, ComparerGuid, kComparerCardinal)
TQ_ASSOCIATION_VALEURS(TAssociationCardinalCardinal, true, uint32_t, uint32_t, kComparerCardinal,
                       kComparerCardinal)
TQ_ASSOCIATION_VALEURS(TAssociationStringString, true, std::string, std::string, ComparerChainesExactes,
                       ComparerChainesExactes)

TQ_ASSOCIATION_OBJETS(TAssociationGuidObjet, TGUID, ComparerGuid)
TQ_ASSOCIATION_OBJETS(TAssociationStringObject, std::string, ComparerChainesExactes)
TQ_ASSOCIATION_OBJETS(TAssociationCardinalObjet, uint32_t, kComparerCardinal)
TQ_ASSOCIATION_OBJETS(TAssociationClasseObjet, TClasse, ComparerPointeurs)

#undef TQ_ASSOCIATION_VALEURS
#undef TQ_ASSOCIATION_OBJETS

// Class values; an absent key reads as the default, the root class unless told.
class TAssociationClasseClasse : public TEMPLATE_ASSOC<TClasse, TClasse, ComparerPointeurs, ComparerPointeurs> {
 public:
  using Modele = TEMPLATE_ASSOC<TClasse, TClasse, ComparerPointeurs, ComparerPointeurs>;
  TQ_CLASSE(TAssociationClasseClasse, Modele)
  explicit TAssociationClasseClasse(TClasse defaut = TObject::ClasseStatique())
      : Modele(defaut, true, false, false) {}
};

class TAssociationObjetClasse : public TEMPLATE_ASSOC<TObject*, TClasse, ComparerPointeurs, ComparerPointeurs> {
 public:
  using Modele = TEMPLATE_ASSOC<TObject*, TClasse, ComparerPointeurs, ComparerPointeurs>;
  TQ_CLASSE(TAssociationObjetClasse, Modele)
  explicit TAssociationObjetClasse(TClasse defaut = TObject::ClasseStatique())
      : Modele(defaut, true, false, false) {}
};

extern template class TEMPLATE_ASSOC<TGUID, Ref<IInterface>, ComparerGuid, ComparerInterfaces>;
extern template class TEMPLATE_ASSOC<std::string, Ref<IInterface>, ComparerChainesExactes, ComparerInterfaces>;
extern template class TEMPLATE_ASSOC<uint32_t, std::string, kComparerCardinal, ComparerChainesExactes>;
extern template class TEMPLATE_ASSOC<TGUID, uint32_t, ComparerGuid, kComparerCardinal>;
extern template class TEMPLATE_ASSOC<uint32_t, uint32_t, kComparerCardinal, kComparerCardinal>;
extern template class TEMPLATE_ASSOC<std::string, std::string, ComparerChainesExactes, ComparerChainesExactes>;
extern template class TEMPLATE_ASSOC<TGUID, TObject*, ComparerGuid, ComparerPointeurs>;
extern template class TEMPLATE_ASSOC<std::string, TObject*, ComparerChainesExactes, ComparerPointeurs>;
extern template class TEMPLATE_ASSOC<uint32_t, TObject*, kComparerCardinal, ComparerPointeurs>;
extern template class TEMPLATE_ASSOC<TClasse, TObject*, ComparerPointeurs, ComparerPointeurs>;
extern template class TEMPLATE_ASSOC<TClasse, TClasse, ComparerPointeurs, ComparerPointeurs>;
extern template class TEMPLATE_ASSOC<TObject*, TClasse, ComparerPointeurs, ComparerPointeurs>;

}  // namespace tq
