// The cascades that several deletions share, each through the other
// service found in the deleting service's own list, so that it runs where
// the deletion runs. What the called service raises leaves.
#pragma once

#include <cstdint>

namespace tq {

class TListeProxiesServicesInvocables;

// Every sub-family of the element of that family genre, OOT_AnnulerSiErreur.
void EnleverSousFamillesDeLElement(TListeProxiesServicesInvocables* liste, uint32_t element, uint8_t genreFamille);
// Every subject contribution of the element of that contribution genre,
// OOT_AnnulerSiErreur.
void SupprimerApportsDeLElement(TListeProxiesServicesInvocables* liste, uint32_t element, uint8_t genreApport);
// Every curriculum personalisation of the contribution, OOT_AnnulerSiErreur.
void EnleverPersonnalisationsDApport(TListeProxiesServicesInvocables* liste, uint32_t apport);

}  // namespace tq
