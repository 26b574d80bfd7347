#include "services/business/service_matiere.h"

#include "base/resultats/catalogue.h"
#include "model/entities/apport_matiere.h"
#include "model/entities/famille.h"
#include "model/entities/matiere.h"
#include "model/entities/programme.h"
#include "model/entities/relation_matieres.h"
#include "model/entities/relation_ressource_matiere.h"
#include "model/entities/ressource.h"
#include "replica/base/net_xi.h"
#include "replica/base/octets_stockes.h"
#include "replica/parameters/designation_utilisateur.h"
#include "services/business/cascades.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"
#include "services/interfaces/service_apport_matiere.h"
#include "services/interfaces/service_programme.h"
#include "services/interfaces/service_ressource.h"

namespace tq {

namespace {

constexpr int kDroitCreationMatieres = 12;
constexpr int kDroitSuppressionMatieres = 13;
constexpr int kDroitModificationMatieres = 14;

// The stored short string against the new text cut to its width, byte by
// byte.
bool ChampInchange(const uint8_t* stocke, size_t largeur, const std::string& texte) {
  return ChaineStockee(stocke, largeur) == std::string_view(texte).substr(0, largeur);
}

// The two reserved labels make no incompatibility of a subject with itself.
bool EstLibelleReserve(const TypeMatiereMemoire& m) {
  return ChampInchange(m.Libelle, 30, GetLibelleReservationSalles()) ||
         ChampInchange(m.Libelle, 30, GetLibelleMatiereAPreciser());
}

}  // namespace

// ------------------------------------------------------------- the subjects

Ref<IResultat> TServiceMatiere::Creer(const std::string& ACode, const std::string& ALibelle, uint32_t& ANumeroCree) {
  TOperationService operation;
  TOperationService::VerifierDroit(kDroitCreationMatieres);
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TypeMatiereMemoire m;
  InitialiserMatiere(m);
  SetCodeMatiere(m, ACode);
  SetLibelleMatiere(m, ALibelle);
  CreerArticle(GetNetMatiere(), &m, ANumeroCree);
  if (!EstLibelleReserve(m)) {
    Ref<IServiceIncompatibiliteMatieres> incompatibilites;
    GetServiceIncompatibiliteMatieresDeListe(ListeProxies(), incompatibilites);
    uint32_t relation = 0;
    incompatibilites->Creer(ANumeroCree, ANumeroCree, relation);
  }
  return resultat;
}

Ref<IResultat> TServiceMatiere::ModifierChamp(uint32_t matiere,
                                              const std::function<bool(TypeMatiereMemoire&)>& changer) {
  TOperationService operation;
  TOperationService::VerifierDroit(kDroitModificationMatieres);
  TNetMatiere* matieres = GetNetMatiere();
  TypeMatiereMemoire m;
  LireArticle(matieres, matiere, kRefuserArticleParDefaut, &m);
  if (changer(m)) ModifierArticle(matieres, matiere, &m);
  return nullptr;
}

Ref<IResultat> TServiceMatiere::ModifierTableau(const std::vector<uint32_t>& matieres,
                                                TypeOptionOperationTableau option,
                                                const std::function<Ref<IResultat>(uint32_t)>& operation) {
  return ExecuterTableau(GetNetMatiere(), matieres, option,
                         [&operation](uint32_t m, uint32_t&) { return operation(m); });
}

Ref<IResultat> TServiceMatiere::ModifierChampsImportation(uint32_t ANumeroMatiere, const std::string& ACode,
                                                          const std::string& ALibelle, const std::string& ALibelleLong,
                                                          uint32_t AMaxHeuresJour, uint32_t AMaxHeuresHebdo,
                                                          const std::string& AIdentifiant) {
  return ModifierChamp(ANumeroMatiere, [&](TypeMatiereMemoire& m) {
    SetCodeMatiere(m, ACode);
    SetLibelleMatiere(m, ALibelle);
    SetNomCompletMatiere(m, ALibelleLong);
    m.MaxHeuresJour = AMaxHeuresJour;
    m.MaxHeuresHebdo = AMaxHeuresHebdo;
    SetIdentifiantMatiere(m, AIdentifiant);
    return true;
  });
}

Ref<IResultat> TServiceMatiere::ModifierCode(uint32_t ANumeroMatiere, const std::string& ACode) {
  return ModifierChamp(ANumeroMatiere, [&](TypeMatiereMemoire& m) {
    if (ChampInchange(m.Code, 16, ACode)) return false;
    SetCodeMatiere(m, ACode);
    return true;
  });
}

Ref<IResultat> TServiceMatiere::ModifierLibelle(uint32_t ANumeroMatiere, const std::string& ALibelle) {
  return ModifierChamp(ANumeroMatiere, [&](TypeMatiereMemoire& m) {
    if (ChampInchange(m.Libelle, 30, ALibelle)) return false;
    SetLibelleMatiere(m, ALibelle);
    return true;
  });
}

Ref<IResultat> TServiceMatiere::ModifierNomComplet(uint32_t ANumeroMatiere, const std::string& ANomComplet) {
  return ModifierChamp(ANumeroMatiere, [&](TypeMatiereMemoire& m) {
    if (ChampInchange(m.NomComplet, 65, ANomComplet)) return false;
    SetNomCompletMatiere(m, ANomComplet);
    return true;
  });
}

Ref<IResultat> TServiceMatiere::ModifierIdentifiant(uint32_t ANumeroMatiere, const std::string& AIdentifiant) {
  return ModifierChamp(ANumeroMatiere, [&](TypeMatiereMemoire& m) {
    // The subject's own identifier is refused too.
    if (ChercherMatiereParIdentifiant(AIdentifiant))
      Ref<IResultat>(Nouveau<TResultatBaseIdentifiantDejaAffecte>())->Declencher();
    SetIdentifiantMatiere(m, AIdentifiant);
    return true;
  });
}

Ref<IResultat> TServiceMatiere::ModifierCoeff(uint32_t ANumeroMatiere, uint32_t ACoeff) {
  return ModifierChamp(ANumeroMatiere, [&](TypeMatiereMemoire& m) {
    m.Coefficient = ACoeff;
    return true;
  });
}

Ref<IResultat> TServiceMatiere::ModifierMaxHeuresJour(uint32_t ANumeroMatiere, uint32_t AMaxHeuresJour) {
  return ModifierChamp(ANumeroMatiere, [&](TypeMatiereMemoire& m) {
    m.MaxHeuresJour = AMaxHeuresJour;
    return true;
  });
}

Ref<IResultat> TServiceMatiere::ModifierMaxHeuresHebdo(uint32_t ANumeroMatiere, uint32_t AMaxHeuresHebdo) {
  return ModifierChamp(ANumeroMatiere, [&](TypeMatiereMemoire& m) {
    m.MaxHeuresHebdo = AMaxHeuresHebdo;
    return true;
  });
}

Ref<IResultat> TServiceMatiere::ModifierCouleur(uint32_t ANumeroMatiere, int32_t ACouleur) {
  return ModifierChamp(ANumeroMatiere, [&](TypeMatiereMemoire& m) {
    m.Couleur = ACouleur;
    return true;
  });
}

Ref<IResultat> TServiceMatiere::ModifierPublication(uint32_t ANumeroMatiere, bool AEstPublie) {
  return ModifierChamp(ANumeroMatiere, [&](TypeMatiereMemoire& m) {
    m.EstPublie = AEstPublie ? 1 : 0;
    return true;
  });
}

Ref<IResultat> TServiceMatiere::ModifierNonImprimable(uint32_t ANumeroMatiere, bool ANonImprimable) {
  return ModifierChamp(ANumeroMatiere, [&](TypeMatiereMemoire& m) {
    m.NonImprimable = ANonImprimable ? 1 : 0;
    return true;
  });
}

Ref<IResultat> TServiceMatiere::ModifierProprio(uint32_t ANumeroMatiere, const std::string& AProprietaire) {
  return ModifierChamp(ANumeroMatiere, [&](TypeMatiereMemoire& m) {
    AffecterReferenceUtilisateurParNom(m.Proprietaire, AProprietaire);
    return true;
  });
}

Ref<IResultat> TServiceMatiere::ModifierMHJDuTableau(const std::vector<uint32_t>& ATableauMatieres,
                                                     uint32_t AMaxHeuresJour, TypeOptionOperationTableau AOption) {
  return ModifierTableau(ATableauMatieres, AOption,
                         [&](uint32_t m) { return ModifierMaxHeuresJour(m, AMaxHeuresJour); });
}

Ref<IResultat> TServiceMatiere::ModifierMHHDuTableau(const std::vector<uint32_t>& ATableauMatieres,
                                                     uint32_t AMaxHeuresHebdo, TypeOptionOperationTableau AOption) {
  return ModifierTableau(ATableauMatieres, AOption,
                         [&](uint32_t m) { return ModifierMaxHeuresHebdo(m, AMaxHeuresHebdo); });
}

Ref<IResultat> TServiceMatiere::ModifierCouleurTableau(const std::vector<uint32_t>& ATableauMatieres, int32_t ACouleur,
                                                       TypeOptionOperationTableau AOption) {
  return ModifierTableau(ATableauMatieres, AOption, [&](uint32_t m) { return ModifierCouleur(m, ACouleur); });
}

Ref<IResultat> TServiceMatiere::ModifierPublicationTableau(const std::vector<uint32_t>& ATableauMatieres,
                                                           bool AEstPublie, TypeOptionOperationTableau AOption) {
  return ModifierTableau(ATableauMatieres, AOption, [&](uint32_t m) { return ModifierPublication(m, AEstPublie); });
}

Ref<IResultat> TServiceMatiere::ModifierProprioTableau(const std::vector<uint32_t>& ATableauMatieres,
                                                       const std::string& ACodeUtilisateur,
                                                       TypeOptionOperationTableau AOption) {
  return ModifierTableau(ATableauMatieres, AOption, [&](uint32_t m) { return ModifierProprio(m, ACodeUtilisateur); });
}

Ref<IResultat> TServiceMatiere::EffacerIdentifiantTableau(const std::vector<uint32_t>& ATableauMatieres,
                                                          TypeOptionOperationTableau AOption) {
  return ModifierTableau(ATableauMatieres, AOption, [&](uint32_t m) { return ModifierIdentifiant(m, ""); });
}

Ref<IResultat> TServiceMatiere::Supprimer(uint32_t ANumeroMatiere) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TOperationService::VerifierDroit(kDroitSuppressionMatieres);
  if (EstMatiereNonSupprimable(ANumeroMatiere))
    Ref<IResultat>(Nouveau<TResultatBaseSuppressionElementImpossible>())->Declencher();
  TNetMatiere* matieres = GetNetMatiere();
  TypeMatiereMemoire m;
  LireArticle(matieres, ANumeroMatiere, kRefuserArticleParDefaut, &m);
  if (std::vector<uint32_t> programmes; GetNetProgramme()->GetProgrammesMatiere(ANumeroMatiere, programmes) > 0) {
    // A programme that keeps its service does not stop the deletion.
    try {
      Ref<IServiceProgramme> service;
      GetServiceProgrammeDeListe(ListeProxies(), service);
      for (const uint32_t p : programmes) {
        try {
          service->EnleverLeServiceAssocie(p);
        } catch (...) {
        }
      }
    } catch (...) {
    }
  }
  if (std::vector<uint32_t> relations; ListerRelationsMatieresDeMatiere(ANumeroMatiere, relations) > 0) {
    Ref<IServiceIncompatibiliteMatieres> service;
    GetServiceIncompatibiliteMatieresDeListe(ListeProxies(), service);
    resultat = service->SupprimerTableau(relations, OOT_AnnulerSiErreur);
  }
  if (std::vector<uint32_t> apports; ListerApportsDeMatiere(ANumeroMatiere, apports) > 0) {
    Ref<IServiceApportMatiere> service;
    GetServiceApportMatiereDeListe(ListeProxies(), service);
    resultat = service->SupprimerTableau(apports, OOT_AnnulerSiErreur);
  }
  EnleverSousFamillesDeLElement(ListeProxies(), ANumeroMatiere, GF_Matieres);
  if (std::vector<uint32_t> liens; (GetRelationsDeMatiere(ANumeroMatiere, liens), !liens.empty())) {
    Ref<IServiceRessource> ressources;
    GetServiceRessourceDeListe(ListeProxies(), ressources);
    TNetRelationRessourceMatiere* table = GetNetRelationRessourceMatiere();
    for (const uint32_t l : liens) {
      TypeRelationRessourceMatiereMemoire lien;
      if (!table->GetArticle(l, &lien)) continue;
      ressources->EnleverMatiere(lien.Ressource, static_cast<TypeGenreRessource>(lien.Genre), lien.Matiere);
    }
  }
  SupprimerArticle(matieres, ANumeroMatiere);
  return resultat;
}

Ref<IResultat> TServiceMatiere::SupprimerTableau(const std::vector<uint32_t>& ATableauMatieres,
                                                 TypeOptionOperationTableau AOption) {
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Suppression;
  return ExecuterTableau(
      GetNetMatiere(), ATableauMatieres, AOption, [this](uint32_t m, uint32_t&) { return Supprimer(m); }, options);
}

void TServiceMatiere::DeclarerProxies() {
  DeclarerProxy(IServiceMatiere::IID, NouveauProxyArticles(InfoInterface<IServiceMatiere>()));
}

// ----------------------------------------------------- the incompatibilities

Ref<IResultat> TServiceIncompatibiliteMatieres::Creer(uint32_t ANumeroMatiere1, uint32_t ANumeroMatiere2,
                                                      uint32_t& ANumeroCree) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TNetMatiere* matieres = GetNetMatiere();
  VerifierArticle(matieres, ANumeroMatiere1, 0);
  VerifierArticle(matieres, ANumeroMatiere2, 0);
  TNetRelationMatieres* relations = GetNetRelationMatieres();
  TypeRelationMatieresMemoire r;
  InitialiserRelationMatieres(r);
  r.Matiere1 = ANumeroMatiere1;
  r.Matiere2 = ANumeroMatiere2;
  CreerArticle(relations, &r, ANumeroCree);
  if (ANumeroMatiere1 != ANumeroMatiere2) {
    InitialiserRelationMatieres(r);
    r.Matiere1 = ANumeroMatiere2;
    r.Matiere2 = ANumeroMatiere1;
    uint32_t inverse = 0;
    CreerArticle(relations, &r, inverse);
  }
  return resultat;
}

Ref<IResultat> TServiceIncompatibiliteMatieres::RendreCompatible(uint32_t ANumeroMatiere1, uint32_t ANumeroMatiere2) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TNetMatiere* matieres = GetNetMatiere();
  VerifierArticle(matieres, ANumeroMatiere1, 0);
  VerifierArticle(matieres, ANumeroMatiere2, 0);
  TNetRelationMatieres* relations = GetNetRelationMatieres();
  uint32_t directe = 0;
  if (!ChercherRelationMatieres(ANumeroMatiere1, ANumeroMatiere2, directe))
    Ref<IResultat>(Nouveau<TResultatBaseSuppressionImpossible>())->Declencher();
  if (ANumeroMatiere1 != ANumeroMatiere2) {
    uint32_t inverse = 0;
    if (!ChercherRelationMatieres(ANumeroMatiere2, ANumeroMatiere1, inverse))
      Ref<IResultat>(Nouveau<TResultatBaseSuppressionImpossible>())->Declencher();
    SupprimerArticle(relations, inverse);
  }
  SupprimerArticle(relations, directe);
  return resultat;
}

Ref<IResultat> TServiceIncompatibiliteMatieres::Supprimer(uint32_t ANumeroIncompatibiliteMatieres) {
  TOperationService operation;
  TypeRelationMatieresMemoire r;
  LireArticle(GetNetRelationMatieres(), ANumeroIncompatibiliteMatieres, 0, &r);
  return RendreCompatible(r.Matiere1, r.Matiere2);
}

Ref<IResultat> TServiceIncompatibiliteMatieres::SupprimerTableau(
    const std::vector<uint32_t>& ATableauIncompatibiliteMatieres, TypeOptionOperationTableau AOption) {
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Suppression;
  return ExecuterTableau(
      GetNetRelationMatieres(), ATableauIncompatibiliteMatieres, AOption,
      [this](uint32_t r, uint32_t&) { return Supprimer(r); }, options);
}

void TServiceIncompatibiliteMatieres::DeclarerProxies() {
  DeclarerProxy(IServiceIncompatibiliteMatieres::IID,
                NouveauProxyArticles(InfoInterface<IServiceIncompatibiliteMatieres>()));
}

TQ_DECLARER_CLASSE(TServiceMatiere);
TQ_DECLARER_CLASSE(TServiceIncompatibiliteMatieres);

namespace {
const bool gMatiereRecense = RecenserService(21, &FabriquerService<TServiceMatiere>);
const bool gIncompatibiliteMatieresRecense = RecenserService(18, &FabriquerService<TServiceIncompatibiliteMatieres>);
}  // namespace

}  // namespace tq
