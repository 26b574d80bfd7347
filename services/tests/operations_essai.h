// What the business-service tests share: the class of the result an
// operation raises, and a resource made straight in the current base's
// table. Test support only.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/resultats/resultat.h"
#include "model/base/sup_net_base.h"
#include "model/entities/ressource.h"
#include "services/framework/operation_service.h"

namespace tq::essai {

// The class of the result raised by f as an EResultat, "" when none.
template <class F>
std::string ClasseResultatLeve(F&& f) {
  try {
    f();
  } catch (EResultat& e) {
    auto* o = dynamic_cast<TObject*>(e.GetResultat().get());
    return o ? o->ClassName() : "EResultat";
  }
  return "";
}

// A resource of that genre, code and name in base's table, its record
// completed by completer; its article.
inline uint32_t RessourceEssai(TNetBase* base, uint8_t genre, const std::string& code,
                               const std::function<void(TypeRessourceMemoire&)>& completer = {}) {
  TypeRessourceMemoire r;
  TRessource::InitialiserEnregistrement(r, genre, 0);
  r.Code = Type_ChaineCourte16::DepuisTexte(code);
  r.Nom = Type_ChaineCourte30::DepuisTexte(code);
  if (completer) completer(r);
  uint32_t article = 0;
  Ref<IResultat> echec(TableEntiteDe<TNetRessource>(base)->CreerArticle(&r, article));
  EXPECT_FALSE(echec);
  return article;
}

// The articles of an array, in order; none for none.
inline std::vector<uint32_t> ArticlesDe(const TArrayOfNumero* tableau) { return ArticlesDuTableau(tableau); }

}  // namespace tq::essai
