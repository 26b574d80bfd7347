// What the services of stored files share (documents, letter templates,
// letters sent): the bound on a file a caller sends, the folder of the
// shipped templates, and the lists of article numbers their operations walk.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tq {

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

// The articles of table whose stored file (fichierDe(article)) is one of
// fichiers, ascending: the lists of obsolete files travel as articles of
// the service's own table, as they are declared.
void ArticlesDesFichiers(TNetXi* table, std::vector<uint32_t> fichiers,
                         const std::function<uint32_t(uint32_t article)>& fichierDe, std::vector<uint32_t>& articles);

// Sorted, each once.
void TrierSansDoublons(std::vector<uint32_t>& numeros);

}  // namespace tq
