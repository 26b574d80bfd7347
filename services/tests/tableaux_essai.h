// The array forms of the business services, option by option, on three
// articles whose second fails. Test support only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/containers/arrays.h"
#include "base/resultats/resultat_operation_tableau.h"
#include "base/tests/banc_formatter.h"
#include "services/tests/operations_essai.h"

namespace tq::essai {

// For each option, three articles made by creer, the second replaced by
// manquant (an article the operation refuses), given to operer(articles,
// option). Option 0 raises the collector of that class, the first done and
// the third not; options 1 and 2 give it back with two successes and the
// second in error. fait(article) tells whether the operation reached it.
// Over a proxy a missing article has no IDENT to travel as: sansIdent
// expects the array of articles in error to come back without it.
template <class Creer, class Operer, class Fait>
void VerifierSecondDeTroisEnEchec(Creer creer, Operer operer, Fait fait, uint32_t manquant, const std::string& classe,
                                  bool sansIdent = false) {
  for (const TypeOptionOperationTableau option :
       {OOT_AnnulerSiErreur, OOT_ContinuerSiErreur, OOT_ContinuerSiErreurRetourSucces}) {
    const uint32_t a = creer(), c = creer();
    const std::vector<uint32_t> articles{a, manquant, c};
    Ref<IResultat> r;
    const std::string leve = ClasseResultatLeve([&] { r = operer(articles, option); });
    const int o = static_cast<int>(option);
    EXPECT_TRUE(fait(a)) << o;
    if (option == OOT_AnnulerSiErreur) {
      EXPECT_EQ(leve, classe);
      EXPECT_FALSE(fait(c));
      continue;
    }
    EXPECT_EQ(leve, "") << o;
    EXPECT_TRUE(fait(c)) << o;
    Ref<IResultatOperationTableau> t = Interroger<IResultatOperationTableau>(r);
    ASSERT_TRUE(t) << o;
    EXPECT_EQ(dynamic_cast<TObject*>(r.get())->ClassName(), classe);
    EXPECT_EQ(t->GetNombreSucces(), 2) << o;
    if (sansIdent) {
      EXPECT_EQ(t->GetArticlesEnErreur()->GetNombreElements(), 0) << o;
      continue;
    }
    ASSERT_EQ(t->GetArticlesEnErreur()->GetNombreElements(), 1) << o;
    EXPECT_EQ(t->GetArticlesEnErreur()->GetElements(0), manquant) << o;
  }
}

// The numbers as an article-number array.
inline Possede<TArrayOfNumero> TableauNumeros(const std::vector<uint32_t>& numeros) {
  Possede<TArrayOfNumero> t(TArrayOfNumero::CreateAvecTaille(0, 8));
  for (const uint32_t n : numeros) t->Ajouter(n);
  return t;
}

}  // namespace tq::essai
