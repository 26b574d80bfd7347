// The Salles port: the room key kind's check, and the readers, conditions
// and properties its catalogue rows name. A group of rooms and a simple room
// share the key kind; a simple room belongs to at most one group. The
// operations that differ from their family are in salles_vrex.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "soap/ports/ressources_vrex.h"

namespace tq {

// Raises the one-key sentence; else the room is current.
void VerifierCleSalle(uint32_t salle);

// The room's group, 0 for a group or a room without one.
uint32_t GroupeDeSalleVrex(uint32_t salle);

// The three kinds of room, of the current record.
bool EstGroupeDeSallesVrex(const TypeRessourceMemoire& r);
bool EstSalleDansGroupeVrex(const TypeRessourceMemoire& r);
bool EstSalleSimpleVrex(const TypeRessourceMemoire& r);
// A room in a group reads its group's flag.
bool EstSalleExtraiteVrex(const TypeRessourceMemoire& r);

std::string LireLibelleLongSalleVrex(const TypeRessourceMemoire& r);
uint32_t LireCapaciteSalleVrex(const TypeRessourceMemoire& r);
uint32_t LireNombreSallesSalleVrex(const TypeRessourceMemoire& r);

extern const TProprieteVrex<TCleSalleVrex, std::string> kNomSalleVrex;
extern const TProprieteVrex<TCleSalleVrex, std::string> kLibelleLongSalleVrex;
extern const TProprieteVrex<TCleSalleVrex, std::string> kCodeSalleVrex;
extern const TProprieteVrex<TCleSalleVrex, std::string> kIdentifiantSalleVrex;

// The rooms of a group, ascending.
void SallesDuGroupeVrex(uint32_t groupe, std::vector<uint32_t>& salles);

// The pairs' order of the sort by group: each group by name and code,
// followed by its rooms, then the rooms without group; the keys valid.
std::vector<uint32_t> OrdreParGroupeDeSallesVrex(const std::vector<uint32_t>& salles);

}  // namespace tq
