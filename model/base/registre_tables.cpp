/*
 * Defines the fixed table that describes the entity tables of the base, and a lookup by table
 * name. The table is constant data, read in place and never copied. A row's position carries
 * meaning: TSupNetBase creates its tables by walking the same indices, and its list of entity
 * declarations refers to rows by number. A row must therefore keep its place unless those numbers
 * change with it.
 */
#include "model/base/registre_tables.h"

#include <cstring>

namespace tq {

#define TQ_V7 {7, 0, 0, 0}
#define TQ_V5 {5, 0, 0, 0}
#define TQ_V0 {0, 0, 0, 0}

// Rows count from 0: FICHIEREXTERNE is 0, SITE 17, TRAJETSITE 18 and ETABLISSEMENT 57. The array
// has kNombreTablesModele elements, so one row too many fails to compile, but a row too few would
// leave a zeroed last row whose null Nom the lookup would hand to strcmp. The four rows from
// LETTRETYPE to SMS have no file tag, so code that reads Fichier must allow for null. The last two
// numbers are the record size, then the offset of the IDENT: 102 and 4 for DEMRESERVATION.
const TLigneRegistreTables kRegistreTables[kNombreTablesModele] = {
    {"FICHIEREXTERNE", ".SFX", "TNetTableFichiersExternes", TQ_V7, 338, 0},
    {"CIVILITE", ".CIV", "TNetCivilite", TQ_V0, 10, 0},
    {"PONDERATION", ".PON", "TNetPonderation", TQ_V0, 8, 0},
    {"CALENDRIER", ".CAL", "TNetCalendrier", TQ_V0, 140, 0},
    {"JOURFERIE", ".JRF", "TNetJourFerie", TQ_V0, 20, 0},
    {"MODALITEADMISSION", ".MAD", "TNetModaliteAdmission", {4, 0, 6, 0}, 65, 0},
    {"PAYS", ".PAY", "TNetPays", TQ_V0, 70, 0},
    {"LIEU", ".LIE", "TNetLieu", TQ_V0, 39, 0},
    {"ELEVE", ".ELE", "TNetEleve", TQ_V0, 577, 0},
    {"FAMILLE", ".FMR", "TNetFamille", TQ_V0, 36, 0},
    {"SOUSFAMILLE", ".SFM", "TNetSousFamille", TQ_V0, 39, 0},
    {"TYPOLOGIECOURS", ".TYP", "TNetTypologieCours", TQ_V0, 27, 0},
    {"MATIERE", ".MAT", "TNetMatiere", TQ_V0, 253, 0},
    {"RELATIONMATIERE", ".RLM", "TNetRelationMatieres", TQ_V0, 12, 0},
    {"CURSUS", ".CUR", "TNetCursus", TQ_V0, 76, 0},
    {"MODULE", ".MDL", "TNetModule", TQ_V5, 77, 0},
    {"STATUTPROFESSEUR", ".STP", "TNetStatutProfesseur", TQ_V0, 72, 0},
    {"SITE", ".SIT", "TNetSite", TQ_V5, 39, 0},
    {"TRAJETSITE", ".TSI", "TNetTrajetSite", TQ_V5, 16, 0},
    {"RESSOURCE", ".RES", "TNetRessource", TQ_V0, 678, 0},
    {"PARTITION", ".PRT", "TNetPartition", TQ_V0, 43, 0},
    {"RELATIONFAMILLE", ".RFM", "TNetRelationFamille", TQ_V0, 17, 0},
    {"RELATIONRESSOURCES", ".RLR", "TNetRelationRessources", TQ_V0, 13, 0},
    {"LIENSPARTIE", ".LPP", "TNetLiensPartie", TQ_V5, 13, 0},
    {"LIBELLECLASSE", ".LCL", "TNetLibelleClasse", TQ_V0, 82, 0},
    {"REGROUPEMENTCOURS", ".RGC", "TNetRegroupementCours", TQ_V0, 13, 0},
    {"MEMOCOURS", ".MCR", "TNetMemoCours", TQ_V0, 260, 0},
    {"COURS", ".CRS", "TNetCours", TQ_V0, 166, 0},
    {"RELATIONCOURS", ".RLC", "TNetRelationCours", TQ_V0, 20, 0},
    {"RELATIONPARENTECOURS", ".RPC", "TNetRelationParenteCours", TQ_V0, 12, 0},
    {"DISPONIBILITERESSOURCE", ".IRS", "TNetDisponibiliteRessource", TQ_V0, 25, 0},
    {"DISPONIBILITECOURS", ".ICR", "TNetDisponibiliteCours", TQ_V0, 25, 0},
    {"APPORTMATIERE", ".PAM", "TNetApportMatiere", TQ_V0, 21, 0},
    {"PROTECTIONRESSOURCE", ".RRU", "TNetProtectionRessource", TQ_V0, 46, 0},
    {"PROTECTIONCOURS", ".PRC", "TNetProtectionCours", TQ_V0, 45, 0},
    {"QUOTITEPROF", ".APP", "TNetQuotitesProfesseur", TQ_V0, 216, 0},
    {"RelationRessourceEleve", ".RRE", "TNetRelationRessourceEleve", TQ_V0, 13, 0},
    {"LIBELLESALLE", ".LSL", "TNetLibelleSalle", TQ_V0, 82, 0},
    {"PUBLICATIONSURINTERNET", ".PSI", "TNetPublicationSurInternet", TQ_V0, 560, 0},
    {"RELATIONRESSOURCEMATIERE", ".RRM", "TNetRelationRessourceMatiere", TQ_V5, 17, 0},
    {"RELATIONCURSUSMODULE", ".RCM", "TNetRelationCursusModule", TQ_V5, 12, 0},
    {"RELATIONAPPORTPERIODE", ".RAP", "TNetRelationApportPeriode", TQ_V5, 21, 0},
    {"PRO", ".PRO", "TNetProgramme", TQ_V7, 60, 0},
    {"CTN", ".CTN", "TNetProgrammeContenu", TQ_V7, 120, 0},
    {"RELATIONPROGRAMMERESSOURCE", ".RPR", "TNetRelationProgrammeRessource", TQ_V7, 12, 0},
    {"DOJ", ".DOJ", "TNetDocumentJoint", TQ_V7, 268, 0},
    {"RDJ", ".RDJ", "TNetRelationDocumentJoint", TQ_V7, 12, 0},
    {"DEMRESERVATION", ".RSA", "TNetDemandeReservation", TQ_V7, 102, 4},
    {"DEMRESERVATIONRESSOURCE", ".RSR", "TNetDemandeReservationRessource", TQ_V7, 17, 4},
    {"DEMRESERVATIONDESTINATAIRE", ".RSD", "TNetDemandeReservationDestinataire", TQ_V7, 49, 4},
    {"DEMRESERVATIONFAMILLE", ".RSF", "TNetDemandeReservationFamille", TQ_V7, 16, 4},
    {"LETTRETYPE", nullptr, "TNetLettreType", TQ_V7, 67, 0},
    {"COURRIERENVOYE", nullptr, "TNetCourrierEnvoye", TQ_V7, 79, 0},
    {"SMSTYPE", nullptr, "TNetSMSType", TQ_V7, 195, 0},
    {"SMS", nullptr, "TNetSMS", TQ_V7, 335, 0},
    {"RELPROFDIPLOME", ".RPD", "TNetRelationProfesseurDiplome", TQ_V7, 16, 4},
    {"GENREETABLISSEMENT", "GENREETABLISSEMENT", "TNetGenreEtablissement", TQ_V7, 30, 0},
    {"ETABLISSEMENT", "ETABLISSEMENT", "TNetEtablissement", TQ_V7, 870, 0},
};

#undef TQ_V7
#undef TQ_V5
#undef TQ_V0

// Compares row by row and returns the first match as a pointer into the static table, which stays
// valid for the whole process and must not be freed. nom must not be null. "SITE" gives the
// address of row 17.
const TLigneRegistreTables* ChercherLigneRegistre(const char* nom) {
  // The spelling must match exactly: the table holds "RelationRessourceEleve" in mixed case, so
  // the same name in capitals finds nothing.
  for (const TLigneRegistreTables& ligne : kRegistreTables)
    if (std::strcmp(ligne.Nom, nom) == 0) return &ligne;
  // An unknown name is an ordinary answer, not an error, so callers have to test the pointer.
  return nullptr;
}

}  // namespace tq
