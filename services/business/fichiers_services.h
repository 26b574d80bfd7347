// What the services of stored files share (documents, letter templates,
// letters sent): the bound on a file a caller sends, the folder of the
// shipped templates, and the lists of article numbers their operations walk.
#pragma once

#include <cstdint>
#include <cstddef>
#include <string>
#include <vector>

namespace tq {

class TMemoryStream;
class TNetFichierExterne;
class TNetXi;
class TStream;

// 64 MiB unless changed: a stream above it is refused before anything is
// stored (a peer's stream is read whole into memory).
int64_t TailleMaximaleFichierService();
void SetTailleMaximaleFichierService(int64_t taille);

// A missing stream raises TResultatBaseContexteIncorrect, one above the
// bound a failure result naming it.
void VerifierFluxFichierService(TStream* flux);

// The folder the shipped letter templates are restored from: the program's
// folder followed by "Courrier" unless set (empty: that default again).
std::string DossierModelesLettres();
void SetDossierModelesLettres(const std::string& dossier);

// The content of a stored file, for a caller that takes it.
TMemoryStream* ContenuFichierStocke(TNetFichierExterne* fichiers, uint32_t fichier);

// The articles of table whose stored file (the reference at that offset of
// their memory record) is an obsolete file of the kind, ascending: the lists
// of obsolete files travel as articles of the service's own table, as they
// are declared.
void ArticlesAuxFichiersObsoletes(TNetFichierExterne* fichiers, uint32_t genre, TNetXi* table, size_t decalage,
                                  std::vector<uint32_t>& articles);

// Sorted, each once.
void TrierSansDoublons(std::vector<uint32_t>& numeros);

}  // namespace tq
