/*
 * Gives services the tables and parameter sets of the current base, or raises a result when
 * something is missing. A getter first obtains the base from BaseCouranteTQ, then passes it to
 * TableCourante or EnsembleCourant. Failures go through RefuserOperation, so a pointer that is
 * returned is never null. The lookup is repeated at each call and nothing is kept here, so the
 * getters follow a change of current base.
 */
#include "services/framework/services_tq.h"

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/resultats/resultat.h"
#include "model/base/sup_net_base.h"
#include "model/entities/apport_matiere.h"
#include "model/entities/calendrier.h"
#include "model/entities/civilite.h"
#include "model/entities/cours.h"
#include "model/entities/courriers.h"
#include "model/entities/cursus_module.h"
#include "model/entities/demande_reservation.h"
#include "model/entities/demande_reservation_destinataire.h"
#include "model/entities/demande_reservation_famille.h"
#include "model/entities/demande_reservation_ressource.h"
#include "model/entities/document_joint.h"
#include "model/entities/eleve.h"
#include "model/entities/etablissements.h"
#include "model/entities/famille.h"
#include "model/entities/fichier_externe.h"
#include "model/entities/jour_ferie.h"
#include "model/entities/libelle_ressource.h"
#include "model/entities/liens_partie.h"
#include "model/entities/lieu.h"
#include "model/entities/matiere.h"
#include "model/entities/memo_cours.h"
#include "model/entities/modalite_admission.h"
#include "model/entities/partition.h"
#include "model/entities/pays.h"
#include "model/entities/ponderation.h"
#include "model/entities/programme.h"
#include "model/entities/protection_cours.h"
#include "model/entities/protection_ressource.h"
#include "model/entities/publication_internet.h"
#include "model/entities/quotites_professeur.h"
#include "model/entities/regroupement_cours.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relation_famille.h"
#include "model/entities/relation_matieres.h"
#include "model/entities/relation_parente_cours.h"
#include "model/entities/relation_professeur_diplome.h"
#include "model/entities/relation_ressource_eleve.h"
#include "model/entities/relation_ressource_matiere.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/entities/site.h"
#include "model/entities/sms.h"
#include "model/entities/sous_famille.h"
#include "model/entities/statut_professeur.h"
#include "model/entities/trajet_site.h"
#include "model/entities/typologie_cours.h"
#include "model/settings/parametres_configuration.h"
#include "model/settings/parametres_demi_pension.h"
#include "model/settings/parametres_libelle_heure.h"
#include "replica/parameters/parametres_etablissement_entete.h"
#include "replica/parameters/parametres_statut_professeur.h"
#include "replica/parameters/parametres_taches.h"
#include "replica/parameters/parametres_temps.h"

namespace tq {

TQ_RESSOURCE(ServicesTQ, RS_SansBaseCourante, "Aucune base courante pour le service.");
// The text takes one argument, the table's name, which TableCourante supplies from the entity's
// description.
TQ_RESSOURCE(ServicesTQ, RS_SansTable_S, "La table %s est absente de la base courante.");
TQ_RESSOURCE(ServicesTQ, RS_SansEnsemble_S, "Les paramètres %s sont absents de la base courante.");

namespace {

// The set of that class in the current base; raises when it has none.
template <class T>
T* EnsembleCourant(TSupNetBase& base) {
  // A set that is absent and one of another class both give null and raise the same message. kNom
  // is both the key of the search and the name shown, so it must be the name under which the base
  // knows the set.
  auto* ensemble = dynamic_cast<T*>(base.EnsembleParametres(T::kNom));
  if (!ensemble) RefuserOperation(Formater(ChargerRessource(ServicesTQ_RS_SansEnsemble_S), {T::kNom}));
  return ensemble;
}

// The table T of the current base; raises when it has none.
template <class T>
T* TableCourante(TSupNetBase& base) {
  // The entity type alone selects the table; no name is passed, and the description's name serves
  // only for the message.
  T* table = TableEntiteDe<T>(&base);
  if (!table) RefuserOperation(Formater(ChargerRessource(ServicesTQ_RS_SansTable_S), {T::Description().Nom}));
  return table;
}

}  // namespace

// The const getters call this function although it is not const itself, so it has to remain
// static. It returns a reference because the case of no base ends here.
TSupNetBase& TServicesTQ::BaseCouranteTQ() {
  TSupNetBase* base = GetBaseCourante();
  if (!base) RefuserOperation(ChargerRessource(ServicesTQ_RS_SansBaseCourante));
  return *base;
}

// This function must never return: its callers dereference or return their pointer straight after
// the call, without a second test. The Ref inside the exception holds the error while it travels.
void RefuserOperation(const std::string& message) { throw EResultat(Ref<IResultat>(TErreur::Create(message))); }

// An entry Matiere in the list would produce TMatiere* TServicesTQ::GetMatiere() const. The entity
// needs its full definition here, as TableCourante uses its Description(), which is why the entity
// headers are included above.
#define TQ_DEFINIR_TABLE_SERVICES_TQ(nom) \
  T##nom* TServicesTQ::Get##nom() const { return TableCourante<T##nom>(BaseCouranteTQ()); }
// The definitions come from the list macro, so a table added to that list gets its getter here
// once its entity header is included.
TQ_TABLES_SERVICES_TQ(TQ_DEFINIR_TABLE_SERVICES_TQ)
#undef TQ_DEFINIR_TABLE_SERVICES_TQ

TParametresDemiPension* TServicesTQ::GetParametresDemiPension() const {
  // The base is checked before the set is searched, so with no current base the message is about
  // the base and not about the set.
  return EnsembleCourant<TParametresDemiPension>(BaseCouranteTQ());
}
TParametresLibelleHeure* TServicesTQ::GetParametresLibelleHeure() const {
  return EnsembleCourant<TParametresLibelleHeure>(BaseCouranteTQ());
}
TParametresParametresTaches* TServicesTQ::GetParametresParametresTaches() const {
  return EnsembleCourant<TParametresParametresTaches>(BaseCouranteTQ());
}
TParametresStatutProfesseur* TServicesTQ::GetParametresStatutProfesseur() const {
  return EnsembleCourant<TParametresStatutProfesseur>(BaseCouranteTQ());
}
TParametresConfiguration* TServicesTQ::GetParametresConfiguration() const {
  return EnsembleCourant<TParametresConfiguration>(BaseCouranteTQ());
}
// The pointer belongs to the base that was current during the call; ask again rather than keep it
// across a change of base.
TParametresTemps* TServicesTQ::GetParametresTemps() const { return EnsembleCourant<TParametresTemps>(BaseCouranteTQ()); }
TParametresEtablissementEntete* TServicesTQ::GetParametresEtablissementEntete() const {
  return EnsembleCourant<TParametresEtablissementEntete>(BaseCouranteTQ());
}

}  // namespace tq
