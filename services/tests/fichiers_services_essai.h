// The services of stored files on the current base, whose file lies in a
// temporary folder so that the stored files have their kinds' folders.
// Test support only.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/flux/flux.h"
#include "model/entities/fichier_externe.h"
#include "model/tests/application_modele_essai.h"
#include "platform/tests/dossier_temporaire.h"
#include "replica/base/net_xi.h"
#include "services/business/fichiers_services.h"

namespace tq::essai {

class EssaiServicesFichiers : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    ASSERT_FALSE(dossier.Chemin().empty());
    ASSERT_TRUE(base->SetNomFichier(dossier.Chemin() + "/Plan.tvq"));
    fichiers = TableFichiersExternesDe(base);
    ASSERT_NE(fichiers, nullptr);
  }
  void TearDown() override {
    SetTailleMaximaleFichierService(int64_t{64} << 20);
    SetDossierModelesLettres("");
    EssaiBaseCouranteModele::TearDown();
  }
  static std::unique_ptr<TMemoryStream> Flux(const std::string& octets) {
    auto f = std::make_unique<TMemoryStream>();
    if (!octets.empty()) f->Write(octets.data(), static_cast<int32_t>(octets.size()));
    f->SetPosition(0);
    return f;
  }
  // Takes the stream a service handed back.
  static std::string Texte(TMemoryStream* flux) {
    std::unique_ptr<TMemoryStream> f(flux);
    return f ? std::string(f->Contenu()) : std::string("(none)");
  }
  // The file of the article on disk.
  std::string CheminDisque(uint32_t fichier) {
    TypeFichierExterneMemoire r{};
    EXPECT_TRUE(fichiers->LireArticle(fichier, r));
    return fichiers->CheminSurDisque(r.Genre, r.CheminRelatif.Texte());
  }
  uint32_t NombreFichiers() { return fichiers->NombreArticles(); }

  TDossierTemporaire dossier{"services_fichiers"};
  TNetFichierExterne* fichiers = nullptr;
};

}  // namespace tq::essai
