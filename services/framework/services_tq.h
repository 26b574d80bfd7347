// TServicesTQ: the base of the timetable's services. Its accessors answer
// the tables and the parameter sets of the current base (the base of the
// current base index), whatever base the service was made for; without a
// current timetable base, or without the set asked for, they raise a
// result ("Aucune base courante..."), never answer none.
#pragma once

#include <string>

#include "services/framework/services_base.h"

// The tables every timetable base keeps and the services reach, each named
// after its class without the leading T (the availability tables have no
// accessor).
#define TQ_TABLES_SERVICES_TQ(X)                                                                                 \
  X(NetApportMatiere) X(NetCalendrier) X(NetCivilite) X(NetCours) X(NetCursus) X(NetDocumentJoint)               \
  X(NetRelationDocumentJoint) X(NetEleve) X(NetFamille) X(NetJourFerie) X(NetLibelleClasse) X(NetLibelleSalle)   \
  X(NetLiensPartie) X(NetLieu) X(NetMatiere) X(NetMemoCours) X(NetModaliteAdmission) X(NetModule)                \
  X(NetPartition) X(NetPays) X(NetPonderation) X(NetProgramme) X(NetProgrammeContenu) X(NetProtectionCours)      \
  X(NetProtectionRessource) X(NetPublicationSurInternet) X(NetQuotitesProfesseur) X(NetRegroupementCours)        \
  X(NetRelationApportPeriode) X(NetRelationCours) X(NetRelationCursusModule) X(NetRelationFamille)               \
  X(NetRelationMatieres) X(NetRelationParenteCours) X(NetRelationProgrammeRessource)                             \
  X(NetRelationRessourceEleve) X(NetRelationRessourceMatiere) X(NetRelationRessources) X(NetRessource)           \
  X(NetSite) X(NetSousFamille) X(NetStatutProfesseur) X(NetTrajetSite) X(NetTypologieCours)                      \
  X(NetDemandeReservation) X(NetDemandeReservationRessource) X(NetDemandeReservationDestinataire)                \
  X(NetDemandeReservationFamille) X(NetTableFichiersExternes) X(NetLettreType) X(NetCourrierEnvoye)              \
  X(NetSMSType) X(NetSMS) X(NetRelationProfesseurDiplome) X(NetGenreEtablissement) X(NetEtablissement)

namespace tq {

class TSupNetBase;
class TParametresDemiPension;
class TParametresLibelleHeure;
class TParametresParametresTaches;
class TParametresStatutProfesseur;
class TParametresConfiguration;
class TParametresTemps;
class TParametresEtablissementEntete;
#define TQ_CLASSE_TABLE_SERVICES_TQ(nom) class T##nom;
TQ_TABLES_SERVICES_TQ(TQ_CLASSE_TABLE_SERVICES_TQ)
#undef TQ_CLASSE_TABLE_SERVICES_TQ

class TServicesTQ : public TServicesBaseTransactionnel {
 public:
  TQ_CLASSE(TServicesTQ, TServicesBaseTransactionnel)
  using TServicesBaseTransactionnel::TServicesBaseTransactionnel;

#define TQ_ACCESSEUR_TABLE_SERVICES_TQ(nom) T##nom* Get##nom() const;
  TQ_TABLES_SERVICES_TQ(TQ_ACCESSEUR_TABLE_SERVICES_TQ)
#undef TQ_ACCESSEUR_TABLE_SERVICES_TQ

  TParametresDemiPension* GetParametresDemiPension() const;
  TParametresLibelleHeure* GetParametresLibelleHeure() const;
  TParametresParametresTaches* GetParametresParametresTaches() const;
  TParametresStatutProfesseur* GetParametresStatutProfesseur() const;
  TParametresConfiguration* GetParametresConfiguration() const;
  TParametresTemps* GetParametresTemps() const;
  TParametresEtablissementEntete* GetParametresEtablissementEntete() const;

 protected:
  // The current timetable base; raises without one.
  static TSupNetBase& BaseCouranteTQ();
};

// Raises a failure result of that text (EResultat), which the framework
// carries back to the service's caller.
[[noreturn]] void RefuserOperation(const std::string& message);

// Raises a new result of that class as its Declencher raises it.
template <class R>
[[noreturn]] void RefuserAvec() {
  Ref<IResultat> resultat(Nouveau<R>());
  resultat->Declencher();
  throw EResultat(resultat);  // Declencher always raises
}

}  // namespace tq
