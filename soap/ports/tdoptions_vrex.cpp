#include "soap/ports/tdoptions_vrex.h"

#include "soap/catalogue/messages_vrex.h"
#include "soap/catalogue/ports_vrex.h"

namespace tq {

const TFormesVrex TClePartitionVrex::Invalides{SupVrexTDOptionsUnePartitionInvalide,
                                               SupVrexTDOptionsDeuxPartitionsInvalides,
                                               SupVrexTDOptionsTroisPartitionsInvalides};
const TFormesVrex TClePartitionVrex::NonSupprimables{SupVrexTDOptionsUnePartitionNonSupprimable,
                                                     SupVrexTDOptionsDeuxPartitionsNonSupprimables,
                                                     SupVrexTDOptionsTroisPartitionsNonSupprimables};
const TFormesVrex TCleTDVrex::Invalides{SupVrexTDOptionsUnTDInvalide, SupVrexTDOptionsDeuxTDInvalides,
                                        SupVrexTDOptionsTroisTDInvalides};
const TFormesVrex TCleTDVrex::NonSupprimables{SupVrexTDOptionsUnTDOptionNonSupprimable,
                                              SupVrexTDOptionsDeuxTDOptionsNonSupprimables,
                                              SupVrexTDOptionsTroisTDOptionsNonSupprimables};

namespace {

struct TCleOptionTDOptions : TCleRessourceVrex<GenreOption> {};

}  // namespace

bool EstClePartitionValide(uint32_t partition) { return EstCleValideVrex<TClePartitionVrex>(partition); }
void InitialiserPartitionsInvalides(TypeChaineComposee& chaine) {
  InitialiserFormesVrex(TClePartitionVrex::Invalides, chaine);
}
void VerifierClePartition(uint32_t partition) { VerifierCleVrex<TClePartitionVrex>(partition); }

bool EstCleTDValide(uint32_t td) { return EstCleValideVrex<TCleTDVrex>(td); }
bool EstCleOptionValide(uint32_t option) { return EstCleValideVrex<TCleOptionTDOptions>(option); }
// The kit's kind: either genre, neither genre's unnamed resource.
bool EstCleTDOptionValide(uint32_t ressource) { return EstCleValideVrex<TCleTDOptionVrex>(ressource); }
void InitialiserTDInvalides(TypeChaineComposee& chaine) { InitialiserFormesVrex(TCleTDVrex::Invalides, chaine); }
void InitialiserTDOptionsInvalides(TypeChaineComposee& chaine) {
  InitialiserFormesVrex(TCleTDOptionVrex::Invalides, chaine);
}
void VerifierCleTDOption(uint32_t ressource) { VerifierCleVrex<TCleTDOptionVrex>(ressource); }

}  // namespace tq
