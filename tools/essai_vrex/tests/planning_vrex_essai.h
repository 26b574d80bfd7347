// The fixture of the service's tests: a generated planning of a few hundred
// courses (fixed seed, teachers, rooms, classes, groupings, TD groups and
// students) on a hosted base made current, recounted as the host does after a
// load, with the edge-case articles made locally, each under a symbolic name.
// The hosted base calls its own business services (its local list, every
// right), so the ports' changes come back into it. The service's texts are
// the shipped French module's. Test support only.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "base/core/objet.h"
#include "base/traduction/changement_langue.h"
#include "base/traduction/dictionnaire.h"
#include "model/entities/matiere.h"
#include "model/tests/application_modele_essai.h"
#include "model/walks/totaux_occupation.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "platform/tests/chemins_essai.h"
#include "tools/essai_vrex/tests/services_vrex_essai.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq::essai {

class EssaiPlanningVrex : public EssaiBaseCouranteModele {
 protected:
  static bool PlanningVrexLocal() { return true; }

  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    base = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(1));
    ASSERT_NE(base, nullptr);
    ASSERT_EQ(base->GetListeProxiesServices(), base->ProxiesLocaux());
    SetIndexBaseCourante(1);
    InstallerBaseCouranteLocale(&PlanningVrexLocal);
    services.Installer(base->ProxiesLocaux());
    TDictionnaire::Finaliser();
    TChangementDeLangue::Finaliser();
    TChangementDeLangue::DefinirRepertoireExecutable(CheminEssai("langues"));
    bilan = GenererPlanning(*base, {.NombreCours = 300, .Graine = 89, .NombreEleves = 60});
    RecompterToutesRessources();
    InitialiserPlacesExclues();
    TNetMatiere* matieres = TableMatiereCourante();
    articles["matiere_vide"] = NumeroMatiereVide();
    // Two subjects of known fields.
    articles["maths"] = CreerMatiereEssai("Essai mathématiques", "EMATHS", [](TypeMatiereMemoire& m) {
      std::memcpy(m.Identifiant, "\x06MAT-01", 7);
      std::memcpy(m.NomComplet, "\x0dMaths du soir", 14);
      m.Coefficient = 150;
      m.MaxHeuresJour = 5;
      m.MaxHeuresHebdo = 20;
    });
    articles["physique"] = CreerMatiereEssai("Essai physique", "APHYS", [](TypeMatiereMemoire& m) {
      m.Coefficient = 100;
    });
    // A subject made, then deleted: its number is free.
    TypeMatiereMemoire m;
    InitialiserMatiere(m);
    SetLibelleMatiere(m, "Matière supprimée");
    uint32_t supprimee = 0;
    ASSERT_EQ(Ref<IResultat>(matieres->CreerArticle(&m, supprimee)).get(), nullptr);
    ASSERT_EQ(Ref<IResultat>(matieres->SupprimerArticle(supprimee)).get(), nullptr);
    articles["matiere_supprimee"] = supprimee;
    // Subjects by their label order's rank, the empty one left out.
    uint32_t rang = 0;
    for (uint32_t p = 1; p <= XiNombreArticles(matieres->GetXi()); ++p) {
      const uint32_t a = XiArticleALaPosition(matieres->GetXi(), p, TNetMatiere::kIndexLibelleCode);
      if (a != articles["matiere_vide"]) articles["matiere" + std::to_string(++rang)] = a;
    }
  }

  template <class F>
  uint32_t CreerMatiereEssai(const std::string& libelle, const std::string& code, F&& completer) {
    TypeMatiereMemoire m;
    InitialiserMatiere(m);
    SetLibelleMatiere(m, libelle);
    SetCodeMatiere(m, code);
    completer(m);
    uint32_t article = 0;
    EXPECT_EQ(Ref<IResultat>(TableMatiereCourante()->CreerArticle(&m, article)).get(), nullptr);
    return article;
  }

  void TearDown() override {
    InstallerBaseCouranteLocale(nullptr);
    TDictionnaire::Finaliser();
    TChangementDeLangue::Finaliser();
    TChangementDeLangue::DefinirRepertoireExecutable("");
    EssaiBaseCouranteModele::TearDown();
  }

  TFauxServicesVrex services;
  TBilanPlanning bilan;
  std::map<std::string, uint32_t> articles;
};

}  // namespace tq::essai
