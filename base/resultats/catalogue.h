// The catalogue of fixed-message results that the business services, the
// replica and the timetable server exchange. A class's name is its identity
// on the wire; its message (a resource string, translated when a language
// module has a text), its error flag and its cancellation flag come from the
// class alone.
#pragma once

#include "base/resultats/resultat_operation_tableau.h"

namespace tq {

// The first two arguments, joined by an underscore, form the name given to ChargerRessource, here
// ResultatBase_RS_AnnulationTraitementAvecErreur. The class that uses this text is a cancellation
// and takes its error flag from TResultatBase.
TQ_RESSOURCE(ResultatBase, RS_AnnulationTraitementAvecErreur, "Erreur sur traitement comptabilisée dans les Echecs");
// Its class answers false to EstErreur and true to EstAnnulation, so AfficherResultat shows it in
// a box of the information kind, or not at all when ignorerAnnulation is set.
TQ_RESSOURCE(ResultatBase, RS_AnnulationTraitementSansErreur, "Erreur sur traitement comptabilisée dans les Succes");
// This text and the next two belong to classes derived from TResultatOperationTableau instead of
// TResultatBase. They say only which operation failed; when the result has children,
// TexteResultatDetaille puts their messages below, one per line.
TQ_RESSOURCE(ResultatBase, RS_ErreurSuppressionPartielle, "Erreur(s) lors de la suppression d'un tableau d'articles");
TQ_RESSOURCE(ResultatBase, RS_ErreurModificationPartielle, "Erreur(s) lors de la modification d'un tableau d'articles");
TQ_RESSOURCE(ResultatBase, RS_ErreurCreationPartielle, "Erreur(s) lors de la création d'un tableau d'articles");
// Its class derives from TResultatBaseAnnulationTraitementAvecErreur and sets no flag, so it
// inherits the cancellation: a caller of AfficherResultat that ignores cancellations shows nothing
// for insufficient rights.
TQ_RESSOURCE(ResultatBase, RS_ErreurDroitsInsuffisants, "Droits insuffisants");
// For a single element, where RS_ErreurSuppressionPartielle is for an array. Its class derives
// from TResultatBase and leaves both flags to it.
TQ_RESSOURCE(ResultatBase, RS_ErreurSuppressionElementImpossible, "Erreur(s) lors de la suppression d'un article");
TQ_RESSOURCE(ResultatBase, RS_ErreurModificationElementImpossible, "Modification impossible");
TQ_RESSOURCE(ResultatBase, RS_ErreurModificationElementParDefautImpossible, "C'est un article par défaut !!");
// The group differs, so the name starts with ResultatDebug_. Its class derives straight from
// TResultat and sets the error flag itself instead of taking the one of TResultatBase.
TQ_RESSOURCE(ResultatDebug, RS_ContexteIncorrect, "Contexte d'appel incorrect");
// From here the group is ResultatBaseTQ, and the class must use that prefix:
// ResultatBase_RS_ArticleProtege is not a name declared here.
TQ_RESSOURCE(ResultatBaseTQ, RS_ArticleProtege, "Article protégé");
TQ_RESSOURCE(ResultatBaseTQ, RS_IdentifiantDejaAffecte, "Cet identifiant est deja affecté à un autre élément");
// GetMessage returns the loaded text as it stands, without Formater, so a placeholder such as %d
// in one of these texts would be shown unfilled.
TQ_RESSOURCE(ResultatBaseTQ, RS_CreationTDOuOptionSansPartition, "Impossible de créer un TD ou une option sans partition");
TQ_RESSOURCE(ResultatBaseTQ, RS_RessourceDansGroupe, "La ressource est déjà dans un groupe");
TQ_RESSOURCE(ResultatBaseTQ, RS_RessourceErronnee, "La ressource est érronée");
// This text and the next two each have a class of their own, so a receiver can tell the cases
// apart by class name, without comparing texts that may be translated.
TQ_RESSOURCE(ResultatBaseTQ, RS_NombreSallesTropFaible, "Le nombre de salles est trop faible");
TQ_RESSOURCE(ResultatBaseTQ, RS_PlusDUneSalleUtilisee, "Plus d'une salle est utilisée");
TQ_RESSOURCE(ResultatBaseTQ, RS_PlusDUneSalleSimultanee, "Plus d'une salle simultanée");
TQ_RESSOURCE(ResultatBaseTQ, RS_GroupeDeSalleNonVide, "Le groupe de salles est non vide");
TQ_RESSOURCE(ResultatBaseTQ, RS_CoupleMatiereTypeExistant, "Il existe déjà un couple matière type dans ce cursus");
TQ_RESSOURCE(ResultatBaseTQ, RS_LiensPartieEntreClasseEtTDOption, "On ne peut pas créer de PointeurLiensPartie entre une classe et un de ses TD/options");
TQ_RESSOURCE(ResultatBaseTQ, RS_IncompatibiliteAffiliationLiensPartie, "Incompatibilité d'affiliation");
TQ_RESSOURCE(ResultatBaseTQ, RS_IncompatibiliteKrwLiensPartie, "Les ressources ont un emploi du temps incompatible");
// Same wording as the next text, but for a class that leaves the cancellation flag to
// TResultatBase.
TQ_RESSOURCE(ResultatBaseTQ, RS_ElementAffecteAAutreElement, "L'élement est déjà affecté");
// Kept as a separate resource because its class answers true to EstAnnulation. The shown text
// cannot tell the two apart; the class and its flag can.
TQ_RESSOURCE(ResultatBaseTQ, RS_AnnulationElementAffecteAAutreElement, "L'élement est déjà affecté");
TQ_RESSOURCE(ResultatBaseTQ, RS_ModificationHorsDomaine, "La modification demandée est inefficace sur le domaine");
TQ_RESSOURCE(ResultatBaseTQ, RS_CompactageImpossible, "Les cours fils ne sont pas compactables");
TQ_RESSOURCE(ResultatBaseTQ, RS_FractionnementImpossible, "Le cours n'est pas fractionnable avec les paramètres passés");
// Its class is a cancellation as well, so reaching the limit is not shown by AfficherResultat when
// ignorerAnnulation is set. The last class of the catalogue has no resource here, since it gets
// its text from TraduireDefaut.
TQ_RESSOURCE(ResultatBaseTQ, RS_DepassementNbMaxProfesseurs, "Le nombre maximal d'enseignants est déjà atteint.");

// A class of the catalogue: its message, and its flags where it sets them.
#define TQ_RESULTAT_CATALOGUE(Nom, Parent, Message, ...)      \
  class Nom : public Parent {                                 \
   public:                                                    \
    TQ_CLASSE_SERIALISABLE(Nom, Parent)                       \
    using Parent::Parent;                                     \
    std::string GetMessage() override { return Message; }     \
    __VA_ARGS__                                               \
  };
// Goes after the message in TQ_RESULTAT_CATALOGUE, whose variable arguments are pasted into the
// class body. Two flags are written with a blank between them, not a comma: a comma would be
// pasted too and would not compile there. A class given no flag inherits both answers from its
// parent.
#define TQ_ERREUR(b) bool EstErreur() override { return b; }
// TResultat::Declencher reads this answer to choose the exception: true raises
// EResultatAnnulation, false EResultat. It is independent of the error flag, so a class may set
// either one, both or neither.
#define TQ_ANNULATION(b) bool EstAnnulation() override { return b; }

// Expands to a class with the parent's constructors, a GetMessage that loads the text at each
// call, and EstAnnulation answering true. Because the text is loaded and not stored, it follows
// the resource at the time of the call. This class must stay above
// TResultatBaseDroitsInsuffisants, which uses it as its parent.
TQ_RESULTAT_CATALOGUE(TResultatBaseAnnulationTraitementAvecErreur, TResultatBase, ChargerRessource(ResultatBase_RS_AnnulationTraitementAvecErreur), TQ_ANNULATION(true))
TQ_RESULTAT_CATALOGUE(TResultatBaseAnnulationTraitementSansErreur, TResultatBase, ChargerRessource(ResultatBase_RS_AnnulationTraitementSansErreur), TQ_ERREUR(false) TQ_ANNULATION(true))
TQ_RESULTAT_CATALOGUE(TResultatBaseSuppressionTableauPartielle, TResultatOperationTableau, ChargerRessource(ResultatBase_RS_ErreurSuppressionPartielle))
TQ_RESULTAT_CATALOGUE(TResultatBaseModificationTableauPartielle, TResultatOperationTableau, ChargerRessource(ResultatBase_RS_ErreurModificationPartielle))
TQ_RESULTAT_CATALOGUE(TResultatBaseCreationTableauPartielle, TResultatOperationTableau, ChargerRessource(ResultatBase_RS_ErreurCreationPartielle))
TQ_RESULTAT_CATALOGUE(TResultatBaseDroitsInsuffisants, TResultatBaseAnnulationTraitementAvecErreur, ChargerRessource(ResultatBase_RS_ErreurDroitsInsuffisants))
TQ_RESULTAT_CATALOGUE(TResultatBaseSuppressionElementImpossible, TResultatBase, ChargerRessource(ResultatBase_RS_ErreurSuppressionElementImpossible))
TQ_RESULTAT_CATALOGUE(TResultatBaseModificationElementImpossible, TResultatBase, ChargerRessource(ResultatBase_RS_ErreurModificationElementImpossible))
TQ_RESULTAT_CATALOGUE(TResultatBaseModificationElementParDefautImpossible, TResultatBase, ChargerRessource(ResultatBase_RS_ErreurModificationElementParDefautImpossible))
// Raises EResultat like any result.
TQ_RESULTAT_CATALOGUE(TResultatBaseContexteIncorrect, TResultat, ChargerRessource(ResultatDebug_RS_ContexteIncorrect), TQ_ERREUR(true))
TQ_RESULTAT_CATALOGUE(TResultatBaseArticleProtege, TResultatBase, ChargerRessource(ResultatBaseTQ_RS_ArticleProtege))
TQ_RESULTAT_CATALOGUE(TResultatBaseIdentifiantDejaAffecte, TResultatBase, ChargerRessource(ResultatBaseTQ_RS_IdentifiantDejaAffecte))
TQ_RESULTAT_CATALOGUE(TResultatBaseCreationTDOuOptionSansPartition, TResultatBase, ChargerRessource(ResultatBaseTQ_RS_CreationTDOuOptionSansPartition))
TQ_RESULTAT_CATALOGUE(TResultatBaseRessourceDansGroupe, TResultatBase, ChargerRessource(ResultatBaseTQ_RS_RessourceDansGroupe))
TQ_RESULTAT_CATALOGUE(TResultatBaseRessourceErronnee, TResultatBase, ChargerRessource(ResultatBaseTQ_RS_RessourceErronnee))
TQ_RESULTAT_CATALOGUE(TResultatBaseNombreSallesTropFaible, TResultatBase, ChargerRessource(ResultatBaseTQ_RS_NombreSallesTropFaible))
TQ_RESULTAT_CATALOGUE(TResultatBasePlusDUneSalleUtilisee, TResultatBase, ChargerRessource(ResultatBaseTQ_RS_PlusDUneSalleUtilisee))
TQ_RESULTAT_CATALOGUE(TResultatBasePlusDUneSalleSimultanee, TResultatBase, ChargerRessource(ResultatBaseTQ_RS_PlusDUneSalleSimultanee))
TQ_RESULTAT_CATALOGUE(TResultatBaseGroupeDeSalleNonVide, TResultatBase, ChargerRessource(ResultatBaseTQ_RS_GroupeDeSalleNonVide))
TQ_RESULTAT_CATALOGUE(TResultatBaseCoupleMatiereTypeExistant, TResultatBase, ChargerRessource(ResultatBaseTQ_RS_CoupleMatiereTypeExistant))
TQ_RESULTAT_CATALOGUE(TResultatBaseLiensPartieEntreClasseEtTDOption, TResultatBase, ChargerRessource(ResultatBaseTQ_RS_LiensPartieEntreClasseEtTDOption))
TQ_RESULTAT_CATALOGUE(TResultatBaseIncompatibiliteAffiliationLiensPartie, TResultatBase, ChargerRessource(ResultatBaseTQ_RS_IncompatibiliteAffiliationLiensPartie))
TQ_RESULTAT_CATALOGUE(TResultatBaseIncompatibiliteKrwLiensPartie, TResultatBase, ChargerRessource(ResultatBaseTQ_RS_IncompatibiliteKrwLiensPartie))
TQ_RESULTAT_CATALOGUE(TResultatBaseElementAffecteAAutreElement, TResultatBase, ChargerRessource(ResultatBaseTQ_RS_ElementAffecteAAutreElement))
TQ_RESULTAT_CATALOGUE(TResultatBaseAnnulationElementAffecteAAutreElement, TResultatBase, ChargerRessource(ResultatBaseTQ_RS_AnnulationElementAffecteAAutreElement), TQ_ANNULATION(true))
TQ_RESULTAT_CATALOGUE(TResultatBaseModificationHorsDomaine, TResultatBase, ChargerRessource(ResultatBaseTQ_RS_ModificationHorsDomaine))
TQ_RESULTAT_CATALOGUE(TResultatBaseCompactageImpossible, TResultatBase, ChargerRessource(ResultatBaseTQ_RS_CompactageImpossible))
TQ_RESULTAT_CATALOGUE(TResultatBaseFractionnementImpossible, TResultatBase, ChargerRessource(ResultatBaseTQ_RS_FractionnementImpossible))
TQ_RESULTAT_CATALOGUE(TResultatBaseDepassementNbMaxProfesseurs, TResultatBase, ChargerRessource(ResultatBaseTQ_RS_DepassementNbMaxProfesseurs), TQ_ANNULATION(true))
// The text is a keyed text of the language modules.
TQ_RESULTAT_CATALOGUE(TResultatBaseModifArticleParDefautFamilles, TResultatBaseArticleParDefaut, TraduireDefaut("ModificationGenreFamilleArticleParDefautInterdit"))

#undef TQ_ERREUR
#undef TQ_ANNULATION
#undef TQ_RESULTAT_CATALOGUE

}  // namespace tq
