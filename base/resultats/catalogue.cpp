/*
 * Requests the meta-information of the exchanged result and exception classes, one call per class.
 * For a class built on TSerializable the first request also declares its published parameters, and
 * later requests reuse that declaration. The answers are dropped: only the effect of each request
 * matters.
 */
#include "base/resultats/catalogue.h"

#include "base/resultats/exceptions_net.h"
#include "base/resultats/resultat_par_code.h"
#include "base/temps/erreur_chaine_en_duree.h"

namespace tq {

// Nothing here enumerates the classes, so one added to catalogue.h is not picked up by itself and
// needs its own line. Calling this again declares no parameters twice, since a class's declaration
// is made on first use.
void DeclarerCatalogueResultats() {
  ObtenirMetaInfo(TErreurChaineEnDuree::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseArticleInexistant::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseSuppressionImpossible::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseCreationImpossible::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseModificationImpossible::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseArticleParDefaut::ClasseStatique());
  ObtenirMetaInfo(TResultatOperationTableau::ClasseStatique());
  // For a class with published properties the request has more to do: each property type needs a
  // parameter class. A type without one raises from this call, and the classes listed below it are
  // then not requested.
  ObtenirMetaInfo(TResultatParCode::ClasseStatique());
  ObtenirMetaInfo(TExceptionResultatParCode::ClasseStatique());
  ObtenirMetaInfo(EExceptionNet::ClasseStatique());
  ObtenirMetaInfo(EExceptionLectureFichier::ClasseStatique());
  // From here to the end the lines follow the order of the classes in catalogue.h, one for one.
  // Keeping that order makes a class left out easy to spot when the two lists are compared.
  ObtenirMetaInfo(TResultatBaseAnnulationTraitementAvecErreur::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseAnnulationTraitementSansErreur::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseSuppressionTableauPartielle::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseModificationTableauPartielle::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseCreationTableauPartielle::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseDroitsInsuffisants::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseSuppressionElementImpossible::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseModificationElementImpossible::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseModificationElementParDefautImpossible::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseContexteIncorrect::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseArticleProtege::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseIdentifiantDejaAffecte::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseCreationTDOuOptionSansPartition::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseRessourceDansGroupe::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseRessourceErronnee::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseNombreSallesTropFaible::ClasseStatique());
  ObtenirMetaInfo(TResultatBasePlusDUneSalleUtilisee::ClasseStatique());
  ObtenirMetaInfo(TResultatBasePlusDUneSalleSimultanee::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseGroupeDeSalleNonVide::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseCoupleMatiereTypeExistant::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseLiensPartieEntreClasseEtTDOption::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseIncompatibiliteAffiliationLiensPartie::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseIncompatibiliteKrwLiensPartie::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseElementAffecteAAutreElement::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseAnnulationElementAffecteAAutreElement::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseModificationHorsDomaine::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseCompactageImpossible::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseFractionnementImpossible::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseDepassementNbMaxProfesseurs::ClasseStatique());
  ObtenirMetaInfo(TResultatBaseModifArticleParDefautFamilles::ClasseStatique());
}

}  // namespace tq
