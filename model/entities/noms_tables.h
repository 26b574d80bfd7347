// The names in the base of the entity tables that several units reference
// (stored layouts' references, lookups with ChercherTable).
#pragma once

namespace tq {

inline constexpr const char* kTableCours = "COURS";
inline constexpr const char* kTableDemandes = "DEMRESERVATION";
inline constexpr const char* kTableEleves = "ELEVE";
inline constexpr const char* kTableFamilles = "FAMILLE";
inline constexpr const char* kTableFichiers = "FICHIEREXTERNE";
inline constexpr const char* kTableMatieres = "MATIERE";
inline constexpr const char* kTablePays = "PAYS";
inline constexpr const char* kTableRessources = "RESSOURCE";
inline constexpr const char* kTableSites = "SITE";
inline constexpr const char* kTableSousFamilles = "SOUSFAMILLE";
inline constexpr const char* kTableTypologies = "TYPOLOGIECOURS";

}  // namespace tq
