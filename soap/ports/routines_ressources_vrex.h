// The routines the resource ports call about the server beside their key
// checks: the teacher and grouping key checks, the creation of a place by
// its name, a resource's subjects, and the resource relations. None of the
// service routines raises: an exception or a refusal answers false, and the
// caller chooses its message. Nothing of the replica changes here: the
// server's orders bring the changes back.
#pragma once

#include <cstdint>
#include <vector>

#include "base/chaines/chaine_courte.h"
#include "soap/messages/chaine_composee.h"

namespace tq {

struct TRoutinesServeur;

bool EstCleEnseignantValide(uint32_t enseignant);

// On true the new place is the current article of the place table.
bool CreerLieuParNom(const TChaineCourte<30>& nom);
// With no personalised subject; on true the new relation is the current
// article of the resource-subject relation table.
bool AjouterMatiereRessourceParService(uint32_t ressource, uint32_t matiere, uint8_t genre);
bool EnleverMatiereRessourceParService(uint32_t ressource, uint8_t genre, uint32_t matiere);
// The whole array given up when one item fails; an empty array is true
// without a call.
bool ModifierPersonnalisationMatiereParService(const std::vector<uint32_t>& ressources, uint32_t matiere,
                                               uint32_t matierePerso, bool uniquement);

bool EstCleRegroupementValide(uint32_t regroupement);
void InitialiserRegroupementsInvalides(TypeChaineComposee& chaine);
// Raises the one-key sentence; else the grouping is current.
void VerifierCleRegroupement(uint32_t regroupement);

// A relation from r1 to r2; true when the service gave no result, or one
// without failure whose relation the replica holds.
bool TraiterRegroupementRessourcesServeur(uint32_t ressource1, uint32_t ressource2, bool obligatoire);
// The relation deleted by the resource-relation service.
bool TraiterRegroupementServeur(uint32_t relation);
// The same on the current relation of the local table (its callers make it
// current); the model's hook of the same name calls it.
bool TraiterRegroupementCourantServeurVrex();
// Every relation between the two resources deleted.
bool TraiterRessourceRegroupementServeurVrex(uint32_t ressource1, uint32_t ressource2);

// The base tests' repairs through the routines above and the partition
// creation of the Promotions port; the relation they create is not mandatory.
void InstallerRoutinesServeurVrex(TRoutinesServeur& routines);

}  // namespace tq
