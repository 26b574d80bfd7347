// The declaration of every business service, in creation order. Test and
// benchmark support only.
#pragma once

#include <vector>

#include "services/framework/info_type.h"
#include "services/interfaces/service_apport_matiere.h"
#include "services/interfaces/service_calendrier.h"
#include "services/interfaces/service_civilite.h"
#include "services/interfaces/service_classe.h"
#include "services/interfaces/service_courrier_envoye.h"
#include "services/interfaces/service_cours.h"
#include "services/interfaces/service_cursus.h"
#include "services/interfaces/service_demande_reservation.h"
#include "services/interfaces/service_demi_pension.h"
#include "services/interfaces/service_document_joint.h"
#include "services/interfaces/service_eleve.h"
#include "services/interfaces/service_etablissement.h"
#include "services/interfaces/service_famille.h"
#include "services/interfaces/service_filaro.h"
#include "services/interfaces/service_genre_etablissement.h"
#include "services/interfaces/service_gestion_proxies.h"
#include "services/interfaces/service_groupe.h"
#include "services/interfaces/service_incompatibilite_matieres.h"
#include "services/interfaces/service_jour_ferie.h"
#include "services/interfaces/service_lettre_type.h"
#include "services/interfaces/service_libelle_heure.h"
#include "services/interfaces/service_lieu.h"
#include "services/interfaces/service_matiere.h"
#include "services/interfaces/service_modalite_admission.h"
#include "services/interfaces/service_module.h"
#include "services/interfaces/service_option.h"
#include "services/interfaces/service_parametres_configuration.h"
#include "services/interfaces/service_parametres_etablissement_entete.h"
#include "services/interfaces/service_parametres_statut_professeur.h"
#include "services/interfaces/service_parametres_taches.h"
#include "services/interfaces/service_parametres_temps.h"
#include "services/interfaces/service_partition.h"
#include "services/interfaces/service_pays.h"
#include "services/interfaces/service_personnalisation_cursus.h"
#include "services/interfaces/service_ponderation.h"
#include "services/interfaces/service_professeur.h"
#include "services/interfaces/service_programme.h"
#include "services/interfaces/service_programme_contenu.h"
#include "services/interfaces/service_publication_sur_internet.h"
#include "services/interfaces/service_regroupement_cours.h"
#include "services/interfaces/service_relation_ressources.h"
#include "services/interfaces/service_ressource.h"
#include "services/interfaces/service_salle.h"
#include "services/interfaces/service_site.h"
#include "services/interfaces/service_sms.h"
#include "services/interfaces/service_sms_type.h"
#include "services/interfaces/service_sous_famille.h"
#include "services/interfaces/service_statut_professeur.h"
#include "services/interfaces/service_td.h"
#include "services/interfaces/service_tests.h"
#include "services/interfaces/service_typologie_cours.h"

namespace tq::essai {

// Gathers the descriptions of the business services in one fixed table, so that a test or
// benchmark can walk all of them without naming each interface itself. Every entry is the address
// of the object InfoInterface returns for one interface, and the table is built once, on the first
// call, then handed out by reference. The position in the list carries meaning, since it stands
// for the creation order: IServiceGestionProxies is at index 0, IServiceCours at 12 and
// IServiceFilaro at 50. A new service therefore needs both its include and an entry at its place
// in that order, not simply at the end.
inline const std::vector<const TInfoInterfaceService*>& InterfacesDeclarees() {
  // A local static is initialised once, even when several threads make the first call together,
  // and because the function is inline every source file that includes this header shares the same
  // table. The vector holds plain pointers and owns nothing, so no reader may delete an entry. The
  // order does not follow the includes, which are alphabetical: eight entries come first, from
  // IServiceGestionProxies to IServiceParametresEtablissementEntete, then 35 run alphabetically
  // from IServiceApportMatiere to IServiceTypologieCours, and eight more close the list, 51 in
  // all. Sorting the entries would lose the creation order.
  static const std::vector<const TInfoInterfaceService*> toutes{
      &InfoInterface<IServiceGestionProxies>(),
      &InfoInterface<IServiceDemiPension>(),
      &InfoInterface<IServiceLibelleHeure>(),
      &InfoInterface<IServiceParametresTaches>(),
      &InfoInterface<IServiceParametresStatutProfesseur>(),
      &InfoInterface<IServiceParametresConfiguration>(),
      &InfoInterface<IServiceParametresTemps>(),
      &InfoInterface<IServiceParametresEtablissementEntete>(),
      &InfoInterface<IServiceApportMatiere>(),
      &InfoInterface<IServiceCalendrier>(),
      &InfoInterface<IServiceCivilite>(),
      &InfoInterface<IServiceClasse>(),
      &InfoInterface<IServiceCours>(),
      &InfoInterface<IServiceCursus>(),
      &InfoInterface<IServiceDocumentJoint>(),
      &InfoInterface<IServiceEleve>(),
      &InfoInterface<IServiceFamille>(),
      &InfoInterface<IServiceGroupe>(),
      &InfoInterface<IServiceIncompatibiliteMatieres>(),
      &InfoInterface<IServiceJourFerie>(),
      &InfoInterface<IServiceLieu>(),
      &InfoInterface<IServiceMatiere>(),
      &InfoInterface<IServiceModaliteAdmission>(),
      &InfoInterface<IServiceModule>(),
      &InfoInterface<IServiceOption>(),
      &InfoInterface<IServicePartition>(),
      &InfoInterface<IServicePays>(),
      &InfoInterface<IServicePersonnalisationCursus>(),
      &InfoInterface<IServicePonderation>(),
      &InfoInterface<IServiceProfesseur>(),
      &InfoInterface<IServiceProgramme>(),
      &InfoInterface<IServiceProgrammeContenu>(),
      &InfoInterface<IServicePublicationSurInternet>(),
      &InfoInterface<IServiceRegroupementCours>(),
      &InfoInterface<IServiceRelationRessources>(),
      &InfoInterface<IServiceRessource>(),
      &InfoInterface<IServiceSalle>(),
      &InfoInterface<IServiceSite>(),
      &InfoInterface<IServiceSousFamille>(),
      &InfoInterface<IServiceStatutProfesseur>(),
      &InfoInterface<IServiceTD>(),
      &InfoInterface<IServiceTests>(),
      &InfoInterface<IServiceTypologieCours>(),
      &InfoInterface<IServiceDemandeReservation>(),
      &InfoInterface<IServiceLettreType>(),
      &InfoInterface<IServiceCourrierEnvoye>(),
      &InfoInterface<IServiceSMSType>(),
      &InfoInterface<IServiceSMS>(),
      &InfoInterface<IServiceGenreEtablissement>(),
      &InfoInterface<IServiceEtablissement>(),
      &InfoInterface<IServiceFilaro>(),
  };
  // Handing back a reference is sound because the table has static storage: it outlives the call,
  // and each call gives the same object. Both the vector and the descriptions it points to are
  // const, so one test cannot alter what the next one sees.
  return toutes;
}

}  // namespace tq::essai
