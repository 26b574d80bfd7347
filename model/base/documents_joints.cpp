/*
 * Derives the documents folder from a base file name, and replaces one such folder by a copy of
 * another. The copy is built in a sibling folder and its files are counted against the source
 * before the target is touched. Two renames then make the exchange, the old target staying under a
 * second sibling name until the new one is in place. Failures come back as a formatted text.
 */
#include "model/base/documents_joints.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/fichiers/dossier.h"
#include "base/text/nom_systeme.h"
#include "platform/fichiers/chemins.h"

namespace tq {

TQ_RESSOURCE(DocumentsJoints, RS_CopieIncomplete, "Copie incomplète des documents joints de %s vers %s (%d fichiers sur %d)");
TQ_RESSOURCE(DocumentsJoints, RS_RemplacementImpossible, "Impossible de remplacer le dossier des documents joints %s");

namespace {

// A hidden sibling of dossier (out of the "name.*" masks of its base).
std::string DossierVoisin(const std::string& dossier, const char* role) {
  // The process id keeps two processes working on the same folder apart: for "Ecole", role "copie"
  // and process 412, the name is ".Ecole.copie412".
  return PrefixeDossier(dossier) + "." + NomDe(dossier) + "." + role + std::to_string(::getpid());
}

bool RenommerDossier(const std::string& de, const std::string& vers) {
  return std::rename(NomSysteme(de).c_str(), NomSysteme(vers).c_str()) == 0;
}

}  // namespace

std::string DossierDocumentsJoints(const std::string& nomFichierBase) {
  const std::string nom = NomDe(nomFichierBase);
  // Searched in the bare name, so a dot in a parent folder is not cut. Only the last one counts:
  // "a.b.tvq" gives "a.b".
  const size_t point = nom.rfind('.');
  return PrefixeDossier(nomFichierBase) + (point == std::string::npos ? nom : nom.substr(0, point));
}

std::string RemplacerDossierParCopie(const std::string& dossierSource, const std::string& dossierCible,
                                     const std::function<void()>& progression) {
  const std::string copie = DossierVoisin(dossierCible, "copie");
  const std::string ancien = DossierVoisin(dossierCible, "ancien");
  // Leftovers under these names would distort the count below or make the renames fail.
  TDirectory::Supprimer(copie, true);
  TDirectory::Supprimer(ancien, true);

  const bool avecSource = TDirectory::Existe(dossierSource);
  if (avecSource) {
    TDirectory::Creer(copie);
    TDirectory::CopierFichiers(dossierSource, copie, progression, true);
    const int attendus = TDirectory::NombreFichiersRecursif(dossierSource);
    const int copies = TDirectory::NombreFichiersRecursif(copie);
    // The counts alone decide: with 9 files out of 10, the partial copy is removed and the target
    // has not been touched yet.
    if (copies != attendus) {
      TDirectory::Supprimer(copie, true);
      return Formater(ChargerRessource(DocumentsJoints_RS_CopieIncomplete),
                      {dossierSource, dossierCible, copies, attendus});
    }
  }
  const bool avecCible = TDirectory::Existe(dossierCible);
  // Moved aside rather than deleted, so that it can be renamed back if the second rename fails.
  if (avecCible && !RenommerDossier(dossierCible, ancien)) {
    TDirectory::Supprimer(copie, true);
    return Formater(ChargerRessource(DocumentsJoints_RS_RemplacementImpossible), {dossierCible});
  }
  if (avecSource && !RenommerDossier(copie, dossierCible)) {
    if (avecCible) RenommerDossier(ancien, dossierCible);
    TDirectory::Supprimer(copie, true);
    return Formater(ChargerRessource(DocumentsJoints_RS_RemplacementImpossible), {dossierCible});
  }
  // Without a source this ends the removal: the target was set aside and nothing took its place.
  if (avecCible) TDirectory::Supprimer(ancien, true);
  return {};
}

}  // namespace tq
