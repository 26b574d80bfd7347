/*
 * Client routines for families, sub-families, weightings, programme contents, internet
 * publications, templates and a few other small tables. Each one wraps a single service call in a
 * frame of routine_client.h, which finds the service and reduces the outcome to a Boolean.
 * Creations name the table in which the new article is then read, array routines skip the service
 * for an empty array, and forms on the current article read its number from the table first.
 * InstallerRoutinesAutres stores the forms that the model calls, converting its plain strings and
 * integers to the services' types.
 */
#include "services/client/routines_autres.h"

#include <memory>

#include "base/containers/arrays.h"
#include "base/flux/flux.h"
#include "model/base/crochets_modele.h"
#include "model/entities/civilite.h"
#include "model/entities/courriers.h"
#include "model/entities/numero_genre_famille.h"
#include "model/entities/ponderation.h"
#include "model/entities/programme.h"
#include "model/entities/publication_internet.h"
#include "model/entities/relation_famille.h"
#include "model/entities/sms.h"
#include "model/entities/sous_famille.h"
#include "model/entities/statut_professeur.h"
#include "model/entities/typologie_cours.h"
#include "services/client/routine_client.h"
#include "services/framework/objet_net_article.h"
#include "services/interfaces/service_civilite.h"
#include "services/interfaces/service_famille.h"
#include "services/interfaces/service_lettre_type.h"
#include "services/interfaces/service_ponderation.h"
#include "services/interfaces/service_programme_contenu.h"
#include "services/interfaces/service_publication_sur_internet.h"
#include "services/interfaces/service_sms_type.h"
#include "services/interfaces/service_sous_famille.h"
#include "services/interfaces/service_statut_professeur.h"
#include "services/interfaces/service_typologie_cours.h"

namespace tq {

namespace {

// A null array counts as empty, so the routines that test it here never pass a null pointer to the
// service.
bool TableauVideClient(const TArrayOfNumero* tableau) { return !tableau || tableau->GetNombreElements() == 0; }

// The number is read at the moment of the call, so the publication hooks act on whatever entry is
// current then, or on 0 when there is none.
uint32_t PublicationCouranteClient() { return ArticleCourantTable(TablePublicationSurInternetCourante()); }

// The element pair the family service takes, held by the routine alone:
// freed on every path.
Ref<TNumeroEtGenreFamille> ElementFamilleClient(uint32_t numero, TypeGenreFamilles genre) {
  // The Ref takes the object as soon as it is created, and the callers keep it in a local until
  // the service has returned.
  Ref<TNumeroEtGenreFamille> element(Nouveau<TNumeroEtGenreFamille>());
  element->Numero = numero;
  element->Genre = genre;
  return element;
}

bool ModifierDefautStatutProfesseurClient(uint32_t statut, bool defaut) {
  return RoutineClient<IServiceStatutProfesseur>(
      [&](IServiceStatutProfesseur& s) { return s.ModifierDefaut(statut, defaut); });
}

bool CreerLettreTypeClient(const std::string& nomFichier, TStream& contenu, const std::string& libelle,
                           int32_t categorie, int32_t destinataire, double dateCreation, bool modifiable, bool defaut,
                           uint32_t& article) {
  // Cleared before anything can fail, so 0 tells the caller that no letter template was created.
  article = 0;
  // The frame asks the list the base chooses: GetServiceLettreType's without
  // the server's list.
  return RoutineCreationClient<IServiceLettreType>(
      TableLettresTypesCourante(), [&](IServiceLettreType& s, uint32_t& cree) {
        Ref<IResultat> resultat =
            s.Creer(nomFichier, &contenu, libelle, categorie, destinataire, dateCreation, modifiable, defaut, cree);
        // The number is copied before the frame looks the article up in the table. If the creation
        // succeeds but the table does not show the article yet, the routine returns false while
        // article holds the new number.
        if (ResultatSucces(resultat)) article = cree;
        return resultat;
      });
}

// The template travels as its record, held by the routine alone: freed on
// every path.
bool CreerSMSTypeSurModeleClient(const TypeSMSTypeMemoire& modele) {
  return RoutineCreationClient<IServiceSMSType>(TableSMSTypesCourante(), [&](IServiceSMSType& s, uint32_t& cree) {
    // The record is wrapped inside the call, so an exception raised while building it also becomes
    // false.
    Ref<TObjetNetArticle> article(TObjetNetArticle::Creer("SMSTYPE", &modele));
    return s.CreerSurModele(article.get(), cree);
  });
}

}  // namespace

// The template to copy is read from the client's own table and its content is sent, not its
// number. Without a table or without that article, the routine returns false and no service is
// asked.
bool CreerSMSTypeSurModeleParService(uint32_t ANumeroModele) {
  TNetSMSType* table = TableSMSTypesCourante();
  TypeSMSTypeMemoire modele{};
  if (!table || !table->GetArticle(ANumeroModele, &modele)) return false;
  return CreerSMSTypeSurModeleClient(modele);
}

// Adding the link creates a relation, so this uses the creation frame: true also requires that the
// new relation is found in the relations table.
bool AjouterSousFamilleAElementParService(uint32_t ANumeroSousFamille, uint32_t ANumeroElement,
                                          TypeGenreFamilles AGenre) {
  return RoutineCreationClient<IServiceFamille>(
      TableRelationsFamilleCourante(), [&](IServiceFamille& s, uint32_t& cree) {
        Ref<TNumeroEtGenreFamille> element = ElementFamilleClient(ANumeroElement, AGenre);
        return s.AjouterSousFamilleAElement(ANumeroSousFamille, element.get(), cree);
      });
}

// Removal produces no number to read back, so the plain Boolean frame is enough, and the success
// of the result alone decides.
bool EnleverSousFamilleAElementParService(uint32_t ANumeroSousFamille, uint32_t ANumeroElement,
                                          TypeGenreFamilles AGenre) {
  return RoutineClient<IServiceFamille>([&](IServiceFamille& s) {
    Ref<TNumeroEtGenreFamille> element = ElementFamilleClient(ANumeroElement, AGenre);
    return s.EnleverSousFamilleAElement(ANumeroSousFamille, element.get());
  });
}

bool SupprimerTableauRelationsFamilleParService(TArrayOfNumero* ATableauRelationsFamilles) {
  // The emptiness test is evaluated before the frame starts, so an empty array gives true even
  // when the service is unavailable.
  return RoutineTableauClient<IServiceFamille>(TableauVideClient(ATableauRelationsFamilles), [&](IServiceFamille& s) {
    return s.SupprimerTableauRelationsFamille(ATableauRelationsFamilles, OOT_ContinuerSiErreur);
  });
}

bool CreerSousFamilleParService(const TChaineCourte<30>& ANom, uint32_t ANumeroFamille) {
  // The parent family's number goes to the service, while the new number is looked up in the
  // sub-families table.
  return RoutineCreationClient<IServiceSousFamille>(
      TableSousFamillesCourante(),
      [&](IServiceSousFamille& s, uint32_t& cree) { return s.Creer(ANom.Texte(), ANumeroFamille, cree); });
}

bool ModifierNomSousFamilleParService(uint32_t ANumeroSousFamille, const TChaineCourte<30>& ANom) {
  return RoutineClient<IServiceSousFamille>(
      [&](IServiceSousFamille& s) { return s.ModifierNom(ANumeroSousFamille, ANom.Texte()); });
}
bool ModifierNomSousFamilleCouranteParService(const TChaineCourte<30>& ANom) {
  // Without a current sub-family this passes 0, and the answer is then left to the service.
  return ModifierNomSousFamilleParService(ArticleCourantTable(TableSousFamillesCourante()), ANom);
}

// AArticlesEnErreur may be null when the caller does not want the details. It is filled on failure
// alone, so after a success or an empty array it still has its earlier content.
bool SupprimerTableauSousFamilleParService(TArrayOfNumero* ATableauSousFamilles, TArrayOfNumero* AArticlesEnErreur) {
  return RoutineTableauClient<IServiceSousFamille>(
      TableauVideClient(ATableauSousFamilles), [&](IServiceSousFamille& s) {
        // The copy has to happen inside the lambda: once the frame has turned the result into a
        // Boolean, the list of articles in error is gone.
        return CopierArticlesEnErreur(s.SupprimerTableau(ATableauSousFamilles, OOT_ContinuerSiErreur),
                                      AArticlesEnErreur);
      });
}

bool ModifierValeurPonderationParService(uint32_t ANumeroPonderation, uint32_t AValeur) {
  return RoutineClient<IServicePonderation>(
      [&](IServicePonderation& s) { return s.ModifierValeur(ANumeroPonderation, AValeur); });
}
bool ModifierValeurPonderationCouranteParService(uint32_t AValeur) {
  // Goes through the numbered form, so both forms share the same call and the same failure value.
  return ModifierValeurPonderationParService(ArticleCourantTable(TablePonderationCourante()), AValeur);
}

bool SupprimerTableauPonderationParService(TArrayOfNumero* ATableauPonderation) {
  // The service is told to continue after an error, so false does not mean that nothing was
  // deleted.
  return RoutineTableauClient<IServicePonderation>(TableauVideClient(ATableauPonderation), [&](IServicePonderation& s) {
    return s.SupprimerTableau(ATableauPonderation, OOT_ContinuerSiErreur);
  });
}

bool ModifierNoOrdreProgrammeContenuParService(uint32_t ANumeroProgrammeContenu, int32_t ANoOrdreProgrammeContenu,
                                               bool AAvecInversion) {
  return RoutineClient<IServiceProgrammeContenu>([&](IServiceProgrammeContenu& s) {
    // The position and the inversion flag are forwarded unchanged; no range is checked on this
    // side.
    return s.ModifierNoOrdre(ANumeroProgrammeContenu, ANoOrdreProgrammeContenu, AAvecInversion);
  });
}

bool ModifierValeurPublicationSurInternetParService(uint32_t ANumeroPublicationSurInternet,
                                                    const TChaineCourte<255>& AValeur, bool AModifie) {
  return RoutineClient<IServicePublicationSurInternet>([&](IServicePublicationSurInternet& s) {
    return s.ModifierValeur(ANumeroPublicationSurInternet, AValeur.Texte(), AModifie);
  });
}

bool ModifierPubliePublicationSurInternetParService(uint32_t ANumeroPublicationSurInternet, bool APublie,
                                                    bool AModifie) {
  return RoutineClient<IServicePublicationSurInternet>([&](IServicePublicationSurInternet& s) {
    return s.ModifierPublie(ANumeroPublicationSurInternet, APublie, AModifie);
  });
}

bool SupprimerPublicationSurInternetParService(uint32_t ANumeroPublicationSurInternet) {
  return RoutineClient<IServicePublicationSurInternet>(
      [&](IServicePublicationSurInternet& s) { return s.Supprimer(ANumeroPublicationSurInternet); });
}

// Fills part of a table shared with the other installers. The stored functions capture nothing, so
// they stay valid for as long as the table does.
void InstallerRoutinesAutres(TRoutinesParService& r) {
  // The model's texts are cut to their fields' widths.
  r.CreerCivilite = [](const std::string& nom) {
    return RoutineCreationClient<IServiceCivilite>(TableCiviliteCourante(), [&](IServiceCivilite& s, uint32_t& cree) {
      // The passage through the short string applies the width limit, here 5, before the service
      // sees the name; Texte then gives back the ordinary string that the service expects.
      return s.Creer(TChaineCourte<5>::DepuisTexte(nom).Texte(), cree);
    });
  };
  r.CreerStatutProfesseur = [](const std::string& nom, int32_t quotite, int32_t t1, int32_t t3) {
    return RoutineCreationClient<IServiceStatutProfesseur>(
        TableStatutProfesseurCourante(), [&](IServiceStatutProfesseur& s, uint32_t& cree) {
          return s.Creer(TChaineCourte<30>::DepuisTexte(nom).Texte(), quotite, t1, t3, cree);
        });
  };
  // The signature already matches the hook, so the function is stored directly, and the
  // current-article form below reuses it.
  r.ModifierDefautStatutProfesseur = &ModifierDefautStatutProfesseurClient;
  r.ModifierDefautStatutProfesseurCourant = [](bool defaut) {
    return ModifierDefautStatutProfesseurClient(ArticleCourantTable(TableStatutProfesseurCourante()), defaut);
  };
  r.CreerPonderation = [](int32_t valeur) {
    return RoutineCreationClient<IServicePonderation>(
        TablePonderationCourante(),
        [&](IServicePonderation& s, uint32_t& cree) { return s.Creer(static_cast<uint32_t>(valeur), cree); });
  };
  r.ModifierNoOrdreProgrammeContenuCourant = [](int32_t position, bool avecInversion) {
    // The current programme content is resolved here, then the numbered routine does the work.
    return ModifierNoOrdreProgrammeContenuParService(ArticleCourantTable(TableProgrammesContenusCourante()), position,
                                                     avecInversion);
  };
  r.CreerTypologieCours = [](const std::string& nom, int32_t structure) {
    return RoutineCreationClient<IServiceTypologieCours>(TableTypologieCoursCourante(), [&](IServiceTypologieCours& s,
                                                                                            uint32_t& cree) {
      // The structure comes as a plain integer and is cast without a range check, so the caller
      // must pass a value of TypeStructureTypologie.
      return s.Creer(TChaineCourte<13>::DepuisTexte(nom).Texte(), static_cast<TypeStructureTypologie>(structure), cree);
    });
  };
  r.CreerLettreType = &CreerLettreTypeClient;
  r.CreerPublicationSurInternet = [](uint32_t identPere, const std::string& nom, uint32_t indice,
                                     const std::string& valeur, uint8_t type, bool publie, bool modifie) {
    return RoutineCreationClient<IServicePublicationSurInternet>(
        TablePublicationSurInternetCourante(), [&](IServicePublicationSurInternet& s, uint32_t& cree) {
          // The output number sits between the type and the two flags in this call, unlike the
          // other creations here, where it comes last.
          return s.Creer(identPere, TChaineCourte<30>::DepuisTexte(nom).Texte(), indice,
                         TChaineCourte<255>::DepuisTexte(valeur).Texte(), static_cast<TypeHttpVariable>(type), cree,
                         publie, modifie);
        });
  };
  r.ModifierValeurPublicationSurInternetCourante = [](const std::string& valeur, bool modifie) {
    // The value is cut to 255 before the numbered routine is called, because that routine takes
    // the short string type itself.
    return ModifierValeurPublicationSurInternetParService(PublicationCouranteClient(),
                                                          TChaineCourte<255>::DepuisTexte(valeur), modifie);
  };
  r.ModifierPubliePublicationSurInternetCourante = [](bool publie, bool modifie) {
    return ModifierPubliePublicationSurInternetParService(PublicationCouranteClient(), publie, modifie);
  };
  r.SupprimerPublicationSurInternetCourante = [] {
    return SupprimerPublicationSurInternetParService(PublicationCouranteClient());
  };
  // Takes the record rather than a number, unlike CreerSMSTypeSurModeleParService, which reads the
  // record and then joins the same path.
  r.CreerSMSTypeSurModele = &CreerSMSTypeSurModeleClient;
  r.SupprimerTableauRelationsFamille = [](const std::vector<uint32_t>& relations) {
    // Nothing to delete is a success, and returning here avoids building an array for it.
    if (relations.empty()) return true;
    // The array lives until the routine returns, which is long enough because the service is
    // called before then; it is freed on leaving the lambda.
    std::unique_ptr<TArrayOfNumero> tableau(TArrayOfNumero::CreateAvecOptions(true, false));
    tableau->SetTableau(relations);
    return SupprimerTableauRelationsFamilleParService(tableau.get());
  };
}

}  // namespace tq
