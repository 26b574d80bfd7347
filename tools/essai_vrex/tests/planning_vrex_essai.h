// The fixture of the service's tests: a generated planning of a few hundred
// courses (fixed seed, teachers, rooms, classes, groupings, TD groups and
// students) on the current base, recounted as the host does after a load,
// with the edge-case articles made locally, each under a symbolic name. The
// service's texts are the shipped French module's. Test support only.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/core/objet.h"
#include "base/traduction/changement_langue.h"
#include "base/traduction/dictionnaire.h"
#include "model/entities/matiere.h"
#include "model/tests/application_modele_essai.h"
#include "model/walks/totaux_occupation.h"
#include "platform/tests/chemins_essai.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq::essai {

class EssaiPlanningVrex : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    TDictionnaire::Finaliser();
    TChangementDeLangue::Finaliser();
    TChangementDeLangue::DefinirRepertoireExecutable(CheminEssai("langues"));
    bilan = GenererPlanning(*base, {.NombreCours = 300, .Graine = 89, .NombreEleves = 60});
    RecompterToutesRessources();
    InitialiserPlacesExclues();
    TNetMatiere* matieres = TableMatiereCourante();
    articles["matiere_vide"] = NumeroMatiereVide();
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

  void TearDown() override {
    TDictionnaire::Finaliser();
    TChangementDeLangue::Finaliser();
    TChangementDeLangue::DefinirRepertoireExecutable("");
    EssaiBaseCouranteModele::TearDown();
  }

  TBilanPlanning bilan;
  std::map<std::string, uint32_t> articles;
};

}  // namespace tq::essai
