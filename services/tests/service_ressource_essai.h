// The fixture of the resource-service tests: the current base run locally
// with its own resource and relation services, fakes in the place of the
// teacher, room, partition and curriculum-personalisation services, and a
// user of chosen rights. Test support only.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "model/entities/liens_partie.h"
#include "model/entities/partition.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/tests/application_modele_essai.h"
#include "net/cryptage/cryptage.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "services/client/acces_services.h"
#include "services/interfaces/service_partition.h"
#include "services/interfaces/service_personnalisation_cursus.h"
#include "services/interfaces/service_professeur.h"
#include "services/interfaces/service_ressource.h"
#include "services/interfaces/service_salle.h"
#include "services/tests/faux_service.h"
#include "services/tests/operations_essai.h"

namespace tq::essai {

inline bool RessourcesEnLocal() { return true; }

// Logs in a user of those rights only (the entries of the rights table) on
// the current server profile; the base is no longer run locally.
inline void ConnecterAvecDroits(std::initializer_list<int> droits) {
  InstallerBaseCouranteLocale(nullptr);
  TBaseUtilisateurs& b = BaseUtilisateurs();
  TypeUtilisateur u;
  InitialiserEnregistrementUtilisateur(u);
  u.Numero = 901;
  u.Identifiant = CrypterIdentifiant("RES");
  ASSERT_TRUE(b.AjouterUtilisateur(u));
  TypeGroupeUtilisateurs g;
  InitialiserEnregistrementGroupe(g);
  g.Numero = 901;
  g.Genre = GG_Modification;
  g.Nom = Type_ChaineCourte32::DepuisTexte("Ressources");
  g.Droits = TypeEnsembleDroits{};
  g.Droits.Inclure(kBitsDroits[kDroitFormeCourante]);
  for (int d : droits) g.Droits.Inclure(kBitsDroits[d]);
  ASSERT_TRUE(b.AjouterGroupe(g));
  TypeAffectationUtilisateur a;
  InitialiserEnregistrementAffectation(a);
  a.Numero = 901;
  a.ProfilServeur = 901;
  a.GroupeUtilisateurs = 901;
  a.Utilisateur = 901;
  ASSERT_TRUE(b.AjouterAffectation(a));
  b.SetNumeroProfilServeurCourant(901);
  b.DefinirUtilisateurCourant(CrypterIdentifiant("RES"));
}

class EssaiServiceRessource : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    InstallerBaseCouranteLocale(&RessourcesEnLocal);
    service = ServiceDeListe<IServiceRessource>(base->ProxiesLocaux());
    ASSERT_TRUE(service);
    ressources = TableEntiteDe<TNetRessource>(base);
    relations = TableEntiteDe<TNetRelationRessources>(base);
    liens = TableEntiteDe<TNetLiensPartie>(base);
    professeurs = RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServiceProfesseur>());
    salles = RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServiceSalle>());
    partitions = RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServicePartition>());
    personnalisations =
        RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServicePersonnalisationCursus>());
    ASSERT_TRUE(professeurs && salles && partitions && personnalisations);
  }
  void TearDown() override {
    InstallerBaseCouranteLocale(nullptr);
    BaseUtilisateurs().EffacerUtilisateurCourant();
    EssaiBaseCouranteModele::TearDown();
  }

  TypeRessourceMemoire Lue(uint32_t r) {
    TypeRessourceMemoire e{};
    EXPECT_TRUE(ressources->GetArticle(r, &e)) << r;
    return e;
  }
  uint32_t Creer(TypeGenreRessource genre, const std::string& nom, uint32_t partition = 0) {
    uint32_t cree = 0;
    Ref<IResultat> r = service->CreerRessource(genre, nom, nom, "", partition, true, 0, cree);
    EXPECT_EQ(r.get(), nullptr);
    return cree;
  }
  // A partition of the class made straight in the table.
  uint32_t Partition(uint32_t classe, const std::string& nom) {
    TypePartitionMemoire p;
    InitialiserPartition(p);
    p.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    p.Classe = classe;
    uint32_t article = 0;
    Ref<IResultat> echec(TableEntiteDe<TNetPartition>(base)->CreerArticle(&p, article));
    EXPECT_EQ(echec.get(), nullptr);
    return article;
  }
  std::vector<uint32_t> Liees(uint32_t r) {
    std::vector<uint32_t> l;
    ListerRessourcesLieesParLiensPartie(r, false, false, l);
    return l;
  }

  Ref<IServiceRessource> service;
  TNetRessource* ressources = nullptr;
  TNetRelationRessources* relations = nullptr;
  TNetLiensPartie* liens = nullptr;
  TFauxService* professeurs = nullptr;
  TFauxService* salles = nullptr;
  TFauxService* partitions = nullptr;
  TFauxService* personnalisations = nullptr;
};

}  // namespace tq::essai
