// The families on the subjects of the generated planning: the empty subject
// and a deleted one are never valid, and reads, sorts, extraction and writes
// act on the article each key check leaves current.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/chaines/chaine_courte.h"
#include "soap/tests/faute_vrex_essai.h"
#include "soap/catalogue/messages_vrex.h"
#include "soap/familles/familles_vrex.h"
#include "tools/essai_vrex/tests/planning_vrex_essai.h"

namespace tq {
namespace {

struct TCleMatiereEssaiVrex {
  using Enregistrement = TypeMatiereMemoire;
  static void* Tampon() { return TableMatiereCourante()->GetXi(); }
  static uint32_t ArticleExclu() { return NumeroMatiereVide(); }
  static inline const TFormesVrex Invalides{SupVrexMatieresUneMatiereInvalide, SupVrexMatieresDeuxMatieresInvalides,
                                            SupVrexMatieresTroisMatieresInvalides};
  static inline const TFormesVrex NonSupprimables{SupVrexMatieresUneMatiereNonSupprimable,
                                                  SupVrexMatieresDeuxMatieresNonSupprimables,
                                                  SupVrexMatieresTroisMatieresNonSupprimables};
  static bool EstArticleVide(const TypeMatiereMemoire& m) {
    return CodeMatiere(m).empty() && LibelleMatiere(m).empty();
  }
  static uint8_t& Extrait(TypeMatiereMemoire& m) { return m.Extrait; }
};
using M = TCleMatiereEssaiVrex;

class FamillesMatieresVrex : public essai::EssaiPlanningVrex {
 protected:
  uint32_t A(const std::string& nom) { return articles.at(nom); }
};

using essai::FauteVrex;

std::string LibelleCourant(const TypeMatiereMemoire& m) { return LibelleMatiere(m); }

TEST_F(FamillesMatieresVrex, KeyChecksCountsAndLists) {
  ASSERT_GT(bilan.Matieres, 3u);
  for (const char* nom : {"matiere_vide", "matiere_supprimee"}) EXPECT_FALSE(EstCleValideVrex<M>(A(nom))) << nom;
  EXPECT_FALSE(EstCleValideVrex<M>(0));
  const uint32_t m1 = A("matiere1"), m2 = A("matiere2");
  EXPECT_TRUE(EstCleValideVrex<M>(m1));
  EXPECT_EQ(FiltrerClesVrex<M>({m1, m1, A("matiere_supprimee")}, true), (std::vector<uint32_t>{m1, m1}));
  EXPECT_EQ(FiltrerClesVrex<M>({m1, m1, A("matiere_supprimee")}, false),
            (std::vector<uint32_t>{A("matiere_supprimee")}));
  // The empty subject is neither counted nor listed.
  const uint32_t nombre = NombreVrex<M>(true);
  EXPECT_EQ(nombre, TableMatiereCourante()->NombreArticles() - 1);
  const std::vector<uint32_t> toutes = TousLesVrex<M>(nombre);
  EXPECT_EQ(toutes.size(), nombre);
  EXPECT_TRUE(std::is_sorted(toutes.begin(), toutes.end()));
  EXPECT_EQ(std::count(toutes.begin(), toutes.end(), A("matiere_vide")), 0);
  // One valid and two invalid keys: the two-key sentence, nothing answered.
  EXPECT_EQ(FauteVrex([&] { LireTableauVrex<M>({m2, A("matiere_vide"), 0}, LibelleCourant); }),
            "Clés de matières invalides : " + std::to_string(A("matiere_vide")) + " et 0.");
}

TEST_F(FamillesMatieresVrex, SortsExtractionAndWritesOnTheCurrentSubject) {
  const uint32_t m1 = A("matiere1"), m2 = A("matiere2"), m3 = A("matiere3");
  // By key, and by label and code (the rank of the names).
  const uint32_t grand = std::max({m1, m2, m3}), petit = std::min({m1, m2, m3});
  EXPECT_EQ(TrierVrex<M>({grand, petit, grand}, 0), (std::vector<uint32_t>{petit, grand, grand}));
  EXPECT_EQ(TrierVrex<M>({m3, m1, m2}, TNetMatiere::kIndexLibelleCode), (std::vector<uint32_t>{m1, m2, m3}));
  // The valid subject's flag is written, then the invalid key reported.
  ExtraireTableauVrex<M>({m1}, false);
  EXPECT_EQ(FauteVrex([&] { ExtraireTableauVrex<M>({m1, A("matiere_supprimee")}, true); }),
            "Clé de matière invalide : " + std::to_string(A("matiere_supprimee")) + ".");
  EXPECT_TRUE(EstExtraitVrex<M>(m1));
  EXPECT_EQ(RestreindreVrex<M>({m2, m1, m1}, [](const TypeMatiereMemoire& m) { return m.Extrait != 0; }).size(),
            EstExtraitVrex<M>(m2) ? 3u : 2u);
  // A write of the stored label sends nothing; another one reaches the routine
  // with the tested subject current.
  static std::vector<uint32_t> envoyes;
  envoyes.clear();
  const TProprieteVrex<M, std::string> libelle{
      [](const TypeMatiereMemoire& m) { return LibelleMatiere(m); }, [](std::string_view) {},
      [](std::string_view v) { return std::string(v); },
      [](const std::string& a, const std::string& b) { return a == b; },
      [](const std::string&) {
        envoyes.push_back(XiArticleCourant(M::Tampon()));
        return true;
      },
      SupVrexMatieresEchecModificationLibelle_D};
  EcrireValeurVrex(libelle, m2, LireValeurVrex<M>(m2, LibelleCourant));
  EXPECT_TRUE(envoyes.empty());
  EcrireValeurVrex(libelle, m2, "Autre libellé");
  EXPECT_EQ(envoyes, std::vector<uint32_t>{m2});
}

}  // namespace
}  // namespace tq
