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
#include "services/tests/essai/faux_service.h"
#include "services/tests/operations_essai.h"

namespace tq::essai {

inline bool RessourcesEnLocal() { return true; }

// Logs in a new user of those rights only (the entries of the rights
// table) on a new server profile; the base is no longer run locally. The
// users' base outlives the tests: each call takes new numbers.
inline void ConnecterAvecDroits(std::initializer_list<int> droits) {
  InstallerBaseCouranteLocale(nullptr);
  static uint32_t suivant = 901;
  const uint32_t numero = suivant++;
  const std::string identifiant = "RES" + std::to_string(numero);
  TBaseUtilisateurs& b = BaseUtilisateurs();
  TypeUtilisateur u;
  InitialiserEnregistrementUtilisateur(u);
  u.Numero = numero;
  u.Identifiant = CrypterIdentifiant(identifiant);
  ASSERT_TRUE(b.AjouterUtilisateur(u));
  TypeGroupeUtilisateurs g;
  InitialiserEnregistrementGroupe(g);
  g.Numero = numero;
  g.Genre = GG_Modification;
  g.Nom = Type_ChaineCourte32::DepuisTexte("Ressources " + std::to_string(numero));
  g.Droits = TypeEnsembleDroits{};
  g.Droits.Inclure(kBitsDroits[kDroitFormeCourante]);
  for (int d : droits) g.Droits.Inclure(kBitsDroits[d]);
  ASSERT_TRUE(b.AjouterGroupe(g));
  TypeAffectationUtilisateur a;
  InitialiserEnregistrementAffectation(a);
  a.Numero = numero;
  a.ProfilServeur = numero;
  a.GroupeUtilisateurs = numero;
  a.Utilisateur = numero;
  ASSERT_TRUE(b.AjouterAffectation(a));
  b.SetNumeroProfilServeurCourant(numero);
  b.DefinirUtilisateurCourant(CrypterIdentifiant(identifiant));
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
  // A partition of the class made straight in the current base's table.
  uint32_t Partition(uint32_t classe, const std::string& nom) {
    TypePartitionMemoire p;
    InitialiserPartition(p);
    p.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    p.Classe = classe;
    uint32_t article = 0;
    Ref<IResultat> echec(TablePartitionsCourante()->CreerArticle(&p, article));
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
