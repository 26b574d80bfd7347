// What the TDOptions port sends, watched on recording fakes in place of the
// landed services (the case table compares only the answers of those): the
// arguments of the TD and option creations, a partition deletion's keys sent
// once, and the refusals made before any call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/resultats/resultat_base.h"
#include "services/interfaces/service_option.h"
#include "services/interfaces/service_partition.h"
#include "services/interfaces/service_td.h"
#include "soap/catalogue/ports_vrex.h"
#include "soap/tests/faute_vrex_essai.h"
#include "tools/essai_vrex/tests/planning_vrex_essai.h"

namespace tq {
namespace {

using essai::FauteVrex;

const std::string kServeurTDOptionsEssai = "\r\nLe serveur de planification a refusé la demande ou n'a pas pu la traiter.";

class TDOptionsVrex : public essai::EssaiPlanningVrex {
 protected:
  // The fake in place of the service, every call refused.
  essai::TFauxService& Refusant(const TInfoInterfaceService& info, const char* methode) {
    essai::TFauxService* f = essai::RemplacerParFauxService(base->ProxiesLocaux(), info);
    EXPECT_NE(f, nullptr);
    f->Repondre(methode, [](uint32_t&) { return Ref<IResultat>(Nouveau<TResultatBaseArticleInexistant>()); });
    return *f;
  }
  std::string Cle(const char* nom) { return std::to_string(articles[nom]); }
  TVrexTDOptions port;
};

TEST_F(TDOptionsVrex, CreationsSendTheirFurtherArgumentsAndTheUnnamedPartition) {
  essai::TFauxService& tds = Refusant(InfoInterface<IServiceTD>(), "Creer");
  essai::TFauxService& options = Refusant(InfoInterface<IServiceOption>(), "Creer");
  // An unnamed partition is refused before any call.
  EXPECT_EQ(FauteVrex([&] {
              port.CreerTD(static_cast<TTqVrexClePartition>(articles["ptd_sans_nom"]), "TD X", "TDX");
            }),
            "Clé de partition invalide : " + Cle("ptd_sans_nom") + ".");
  EXPECT_TRUE(tds.Appels().empty());
  EXPECT_EQ(FauteVrex([&] { port.CreerTD(static_cast<TTqVrexClePartition>(articles["part_b"]), "TD X", "TDX"); }),
            "Impossible de créer le TD « TD X » (code « TDX ») de la partition " + Cle("part_b") + "." +
                kServeurTDOptionsEssai);
  EXPECT_EQ(tds.Appels(), (std::vector<std::string>{"Creer('TDX', 'TD X', " + Cle("part_b") + ", 1, 0)"}));
  // An option goes to its class's unnamed partition, 0 when it has none.
  for (const char* classe : {"ptd", "l2"}) {
    EXPECT_EQ(FauteVrex([&] {
                port.CreerOptionDeLaPromotion(static_cast<TTqVrexClePromotion>(articles[classe]), "Opt", "O");
              }),
              "Impossible de créer l'option « Opt » (code « O ») de la promotion " + Cle(classe) + "." +
                  kServeurTDOptionsEssai);
  }
  EXPECT_EQ(options.Appels(), (std::vector<std::string>{"Creer('O', 'Opt', " + Cle("ptd_sans_nom") + ", 0)",
                                                        "Creer('O', 'Opt', 0, 0)"}));
}

TEST_F(TDOptionsVrex, PartitionChangesSendEachKeyOnceAndNothingForNoChange) {
  essai::TFauxService& partitions = Refusant(InfoInterface<IServicePartition>(), "ModifierNom");
  const auto a = static_cast<TTqVrexClePartition>(articles["part_a"]);
  const auto sansNom = static_cast<TTqVrexClePartition>(articles["ptd_sans_nom"]);
  port.ModifierNomPartition(a, "Essai A");
  EXPECT_EQ(FauteVrex([&] { port.SupprimerTableauDePartitions({a, sansNom}); }),
            "Clé de partition invalide : " + Cle("ptd_sans_nom") + ".");
  EXPECT_TRUE(partitions.Appels().empty());
  // The fake deletes nothing: the partition is reported, sent once.
  EXPECT_EQ(FauteVrex([&] { port.SupprimerTableauDePartitions({a, a}); }),
            "Impossible de supprimer la partition de clé " + Cle("part_a") + ".");
  ASSERT_EQ(partitions.Appels().size(), 1u);
  EXPECT_EQ(partitions.Appels()[0], "SupprimerTableau([" + std::to_string(static_cast<uint32_t>(a)) + "], 1)");
}

}  // namespace
}  // namespace tq
