// The classes a library declares can be created by name in a program that
// uses nothing else of their files (a static library would drop them).
#include <gtest/gtest.h>

#include <memory>

#include "base/core/objet_interfacable.h"
#include "base/meta/meta_info.h"

namespace tq {
namespace {

TEST(ClassesDeclarees, ReadableByNameWithoutAnyOtherUse) {
  EXPECT_TRUE(TSingletonMetaInfo::MetaInfoDeNom("TFSElements"));
  for (const char* nom : {"TArrayOfDomaine", "TTableauIndices", "TFluxSerialisable", "TResultatBaseArticleProtege"}) {
    TObject* o = CreerObjetDeNom(nom);
    EXPECT_NE(o, nullptr) << nom;
    if (auto* i = dynamic_cast<TObjetInterfacable*>(o))
      i->Liberer();
    else
      delete o;
  }
}

}  // namespace
}  // namespace tq
