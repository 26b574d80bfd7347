/*
 * Holds the decisions taken around opening a base and saving it under a new name, as free
 * functions that TSupNetBase calls from its overrides. They keep no state: answers come back
 * through the return value, the output parameters or an exception. A refused version comes with an
 * error object, a refused incomplete base with an exception, and a refused file name with false.
 */
#include "model/base/ouverture_base.h"

#include <cstring>

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/dialogue/message.h"
#include "base/fichiers/chemin.h"
#include "base/fichiers/fichier.h"
#include "base/resultats/resultat.h"
#include "model/base/crochets_modele.h"
#include "net/ordres/exceptions_reseau.h"
#include "platform/fichiers/chemins.h"
#include "replica/files/net_fichier.h"

namespace tq {

namespace {

// Climbs the Parent chain, so a class derived from the named formatter matches too; a null class
// matches nothing.
bool EstClasseNommee(TClasse classe, const char* nom) {
  for (TClasse c = classe; c; c = c->Parent)
    if (std::strcmp(c->Nom, nom) == 0) return true;
  return false;
}

std::string TitreVersion(const TypeVersion& version, bool avecProduit) {
  return VersionVersChaine(version, avecProduit, 2, "");
}

}  // namespace

std::string TexteVersionNonRelue(const TypeVersion& programme, const TypeVersion& stockee) {
  TypeVersion precedente = programme;
  // Program 7.2 names 7.0 in the message as its own version and 6.0 as the previous one; a major
  // number of 0 stays 0 instead of wrapping or going negative.
  precedente.Majeur = programme.Majeur > 0 ? programme.Majeur - 1 : 0;
  precedente.Mineur = 0;
  return Formater(TraduireDefaut("SupNetBasesVersionNonRelue"),
                  {TitreVersion(programme, true), TitreVersion(stockee, false), TitreVersion(precedente, true)});
}

int32_t VerifierVersionLectureTQ(TClasse classeFormatter, const TypeVersion& stockee, const TypeVersion& programme,
                                 TErreur*& erreur) {
  if (EstClasseNommee(classeFormatter, kFormatterSMPMultiFichier)) {
    if (VersionInferieureAuxNumeros(stockee, 4, 0, 0, 0, 4)) {
      erreur = TErreur::Create(TexteVersionNonRelue(programme, stockee));
      return -1;
    }
    return 1;
  }
  if (EstClasseNommee(classeFormatter, kFormatterSMPMonoFichier)) return 1;
  return 0;
}

void ConfirmerFichiersManquants(int32_t nombre) {
  if (nombre < 1) return;
  const std::string texte = Formater(TraduireDefaut("SupPreferenceFichiersmanquants"), {std::to_string(nombre)});
  if (AfficherMessage(true, texte, TraduireDefaut("SupPreferenceBaseTQIncomplete"), TGenreMessage::Confirmation,
                      kBoutonsOuiNon) != kResultatOui)
    throw EExceptionAbandonLecture(6, Ref<IResultat>());
}

bool ChoisirNomFichierTQ(const std::string& dossier, const std::string& nomFichierBase,
                         const std::string& repertoireParDefaut, std::string& nom, bool& ecraser) {
  // Both outputs are reset first, so a cancelled dialogue leaves an empty name; a refused
  // overwrite still leaves the chosen name in nom, and only the return value tells it apart.
  nom.clear();
  ecraser = false;
  TDialogueEnregistrement dialogue;
  dialogue.Titre = TraduireDefaut("SupFichiEnregistrerSous");
  dialogue.NomFichier = ChangerExtension(NomDe(nomFichierBase), kExtensionBase);
  dialogue.Dossier = dossier.empty() ? repertoireParDefaut : dossier;
  const auto& afficher = CrochetsModele().DialogueEnregistrement;
  if (!afficher || !afficher(dialogue)) return false;
  nom = TPath::Combiner(dialogue.Dossier, dialogue.NomFichier);
  // Completed before the existence test, so that the test looks at the file that will really be
  // written.
  if (ExtensionDe(nom).empty()) nom += kExtensionBase;
  if (!TFile::Existe(nom)) return true;
  if (AfficherMessage(true, TraduireDefaut("SupFichiFichierExisteDeja"), "", TGenreMessage::Confirmation,
                      kBoutonsOuiNon) != kResultatOui)
    return false;
  ecraser = true;
  return true;
}

}  // namespace tq
