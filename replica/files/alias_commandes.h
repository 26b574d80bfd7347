// Short aliases of the modification command classes ("MA", "MP"). The alias
// is a meta-information of its own, linked both ways with the class's: the
// class's side answers IMetaInfoAvecAlias, the alias's side IMetaInfoAliasDe,
// each reaching the other through a mutual link (neither counts the other).
// The alias also answers IMetaInfoClasse and IInstanciateur for the class,
// so that any reader creates the command from the alias's name.
//
// A formatter that writes aliases substitutes with MetaInfoAEcrire and
// MetaInfoLue.
#pragma once

#include "base/meta/meta_info.h"

namespace tq {

struct IMetaInfoAvecAlias : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{0C8E5B52-6B0D-4A39-9C3A-5D0F7E2A41B6}");
  virtual Ref<IMetaInfo> GetAlias() = 0;
};

struct IMetaInfoAliasDe : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{7A1F2C94-3E58-4D6B-8B27-C4E90D51F3A8}");
  virtual Ref<IMetaInfoClasse> GetMetaInfoDesignee() = 0;
};

// Links classe's meta-information with alias; nothing when classe's already
// has an alias. Takes the registry lock.
void LierAlias(const Ref<IMetaInfoClasse>& classe, const Ref<IMetaInfo>& alias);

// The meta-information a formatter writes for meta: its alias when it has one.
Ref<IMetaInfo> MetaInfoAEcrire(IMetaInfo* meta);
// The meta-information an alias read stands for; meta itself otherwise.
Ref<IMetaInfo> MetaInfoLue(IMetaInfo* meta);

}  // namespace tq
