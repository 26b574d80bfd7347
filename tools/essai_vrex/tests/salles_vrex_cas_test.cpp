// The Salles port's cases: every operation over HTTP in the three modes, on
// the fixture's group of rooms groupe_a (Essai groupe A, EGA, 2 rooms, 50
// places, extracted, twice in the course pere) holding salle_a1 (Essai salle
// A1, ESA1, SAL-01, 20 places, "Amphi nord") and salle_a2 (Essai salle A2,
// esa2, 25 places), the simple room salle_simple (Essai salle simple, ESS, 30
// places, in the course simple on weeks 3 and 5) and the nameless salle_vide,
// beside the generated rooms and groups. Every service they call has landed:
// a case that must send nothing runs without the hosted base's rights.
#include <string>
#include <vector>

#include "model/base/sup_net_base.h"
#include "model/entities/ressource.h"
#include "replica/parameters/parametres_temps.h"
#include "tools/essai_vrex/tests/cas_vrex.h"

namespace tq {

namespace {

// It opens with a line break because it follows the port's own sentence in the same fault, as in
// "Échec de la modification de la capacité de la salle @salle_simple." + s. A fault raised by the
// port's own checks is expected without it, so its presence tells a refusal by the service from an
// invalid argument.
const std::string kServeurSallesCas = "\r\nLe serveur de planification a refusé la demande ou n'a pas pu la traiter.";

// An argument is its parameter name, its XSD type and its value as text. The value is either a
// number, such as "0" for a key no room has, or a fixture name after "@", such as "@groupe_a",
// that stands for the key of that article.
TArgumentCasVrex SalleCas(const char* v) { return {"ASalle", "unsignedInt", v}; }
// The elements are separated by "|", and order and repeats count:
// "@salle_simple|@dupont|@groupe_a|@salle_simple" sends four keys, and its valid ones come back as
// three, the repeat kept. An empty text is an empty array, which the sort by group answers with an
// empty array.
TArgumentCasVrex TableauSallesCas(const char* v) { return {"ATableau", "unsignedInt[]", v}; }
// The value is a std::string rather than a literal so that rows can build texts of an exact
// length, such as std::string(31, 'N') to go one past the 30 characters a name may have.
TArgumentCasVrex TexteSalleCas(const char* nom, std::string v) { return {nom, "string", std::move(v)}; }
// Serves for ranks, capacities and maximum numbers of rooms. Ranks are counted from 1, and rows
// also send 0 and ranks past the last one to fix what the port answers there.
TArgumentCasVrex NombreSalleCas(const char* nom, const char* v) { return {nom, "unsignedInt", v}; }
TArgumentCasVrex CoursSalleCas(const char* v) { return {"ACours", "unsignedInt", v}; }
// Weeks are numbers separated by "|", with 1 to 52 accepted: "3|53" is refused as a whole. An
// empty text is a domain with no week, which at rank k + 1 asks for nothing to be added.
TArgumentCasVrex SemainesSalleCas(std::string v) { return {"ADomaine", "unsignedShort[]", std::move(v)}; }
// The text must already be an XSD date, so callers pass the result of DateXsdCasVrex and not a
// TDateTime.
TArgumentCasVrex DateSalleCas(const char* nom, std::string v) { return {nom, "date", std::move(v)}; }
TArgumentCasVrex BooleenSalleCas(const char* nom, const char* v) { return {nom, "boolean", v}; }

// This is the wording for one bad key. With several, the port uses a plural sentence that joins
// them with "et", which the table writes out in full for 2147483648 and 4294967294. An "@" name
// may be given here as in the arguments, so the message names the same key as the call.
std::string InvalideSalleCas(const std::string& cle) { return "Clé de salle invalide : " + cle + "."; }

// The simple rooms, those of groups included.
size_t NombreSallesSimplesCas() {
  // One record serves as the buffer for every read, so its fields mean something only after a read
  // that succeeded.
  TypeRessourceMemoire e;
  size_t n = 0;
  // Each room adds 0 or 1, the value of the condition. The && stops at a failed read, so the
  // fields left by the previous room are not tested again. With a maximum of 1 room, salle_a1
  // counts although it belongs to a group; groupe_a, with 2, does not.
  for (uint32_t a : RessourcesGenreCasVrex(GenreSalle))
    n += XiLireDans(TableRessourcesCourante()->GetXi(), a, &e) && e.Salle.NombreSalles == 1;
  // The table calls this while it is being built, so the number is the one before any row has run.
  // The NombreSalles row has to stay ahead of the rows that create or delete rooms or turn one
  // into a group; the ToutesLesSalles row, computed at the same moment, is bound in the same way
  // for creations and deletions.
  return n;
}

}  // namespace

// The rows form one scenario, and many rely on what an earlier one wrote, so moving or removing
// one can break others. For example salle_a2 is taken out of groupe_a, the group then reads
// "@salle_a1" alone, a refused addition changes nothing, and the next row puts the room back for
// the cases that follow. In the same way ExtraireTableauDeSalles ends in a fault on @dupont, yet
// salle_simple reads as extracted just after, and a later row sets it back to false.
TQ_TABLE_CAS_VREX(Salles) {
  // A row gives the port, the operation, the arguments, the expected answer and the expected
  // fault; when a fault is expected the answer stays empty. Answers with several values are joined
  // by "|", so "Amphi nord|" means two labels, the second one empty. An answer such as "=@neuve"
  // gives a name to the key received, and the rows after it use @neuve like a fixture name. The
  // room "Reste" gets its name from a lookup instead, because the call that created it ended in a
  // fault and returned no key.
  const std::string p = "Salles", s = kServeurSallesCas;
  // Gives CoursSalleEntre2Dates a window around the weeks of the course simple. The first date
  // sent is 49 days after the calendar's start and the second 30 days before it, so the bounds
  // arrive in reverse order and the course must still be found: its weeks 3 and 5 begin 14 and 28
  // days after the start.
  const TDateTime premiere = GetBaseCourante()->ParametresTemps()->PremiereDate();
  // Runs without rights: anything sent would be refused.
  const std::string sansDroits = "IServiceSalle.Creer";
  // Many writes come as a pair: first with sansDroits, expecting the failure text, then the same
  // call with the rights, expecting success. The refused call must come first. Once capacity 35 is
  // stored, sending 35 again is an unchanged value, nothing is sent and no refusal can appear. For
  // the same reason a success under sansDroits, such as capacity 30 on a room that holds 30, shows
  // that no service was called. The row for "Reste" names ModifierIdentifiant instead, so that the
  // creation goes through and the identifier alone is refused.
  std::vector<TCasVrex> cas = {
      // Keys: a group and its rooms are rooms; the nameless room, 0 and a teacher are none.
      {p, "CleSalleEstValide", {SalleCas("@groupe_a")}, "true", ""},
      {p, "CleSalleEstValide", {SalleCas("@salle_a1")}, "true", ""},
      {p, "CleSalleEstValide", {SalleCas("@salle_vide")}, "false", ""},
      {p, "CleSalleEstValide", {SalleCas("0")}, "false", ""},
      {p, "CleSalleEstValide", {SalleCas("@dupont")}, "false", ""},
      {p, "ClesSallesValidesTableauDeSalles", {TableauSallesCas("@salle_simple|@dupont|@groupe_a|@salle_simple")},
       "@salle_simple|@groupe_a|@salle_simple", ""},
      {p, "ClesSallesInvalidesTableauDeSalles", {TableauSallesCas("@salle_vide|@groupe_a|@classe")},
       "@salle_vide|@classe", ""},
      // The three kinds.
      {p, "SalleEstUnGroupeDeSalles", {SalleCas("@groupe_a")}, "true", ""},
      {p, "SalleEstUnGroupeDeSalles", {SalleCas("@salle_a1")}, "false", ""},
      {p, "SalleEstDansUnGroupeDeSalles", {SalleCas("@salle_a1")}, "true", ""},
      {p, "SalleEstDansUnGroupeDeSalles", {SalleCas("@groupe_a")}, "false", ""},
      {p, "SalleEstDansUnGroupeDeSalles", {SalleCas("@salle_simple")}, "false", ""},
      {p, "SalleEstUneSalleSimple", {SalleCas("@salle_simple")}, "true", ""},
      {p, "SalleEstUneSalleSimple", {SalleCas("@salle_a2")}, "false", ""},
      {p, "SalleEstUneSalleSimple", {SalleCas("@groupe_a")}, "false", ""},
      {p, "SalleEstUneSalleSimple", {SalleCas("@salle_vide")}, "", InvalideSalleCas("@salle_vide")},
      {p, "RestreindreTableauDeSallesAuxGroupesDeSalles", {TableauSallesCas("@salle_simple|@groupe_a|@salle_a1")},
       "@groupe_a", ""},
      {p, "RestreindreTableauDeSallesAuxSallesDansUnGroupeDeSalles",
       {TableauSallesCas("@salle_simple|@groupe_a|@salle_a2|@salle_a1")}, "@salle_a2|@salle_a1", ""},
      {p, "RestreindreTableauDeSallesAuxSallesSimples", {TableauSallesCas("@salle_simple|@groupe_a|@salle_a1")},
       "@salle_simple", ""},
      {p, "RestreindreTableauDeSallesAuxSallesSimples", {TableauSallesCas("@salle_simple|@dupont")}, "",
       InvalideSalleCas("@dupont")},
      // The count is of simple rooms (those of groups included); the list has the groups too.
      {p, "NombreSalles", {}, std::to_string(NombreSallesSimplesCas()), ""},
      {p, "ToutesLesSalles", {}, TexteRessourcesGenreCasVrex(GenreSalle), ""},
      // Reads.
      {p, "NomSalle", {SalleCas("@groupe_a")}, "Essai groupe A", ""},
      {p, "NomsTableauDeSalles", {TableauSallesCas("@salle_a1|@salle_simple")}, "Essai salle A1|Essai salle simple",
       ""},
      {p, "LibelleLongSalle", {SalleCas("@salle_a1")}, "Amphi nord", ""},
      {p, "LibellesLongsTableauDeSalles", {TableauSallesCas("@salle_a1|@salle_simple")}, "Amphi nord|", ""},
      {p, "CodeSalle", {SalleCas("@salle_a2")}, "esa2", ""},
      {p, "CodesTableauDeSalles", {TableauSallesCas("@groupe_a|@salle_a2")}, "EGA|esa2", ""},
      {p, "IdentifiantSalle", {SalleCas("@salle_a1")}, "SAL-01", ""},
      {p, "IdentifiantsTableauDeSalles", {TableauSallesCas("@salle_a1|@salle_a2")}, "SAL-01|", ""},
      {p, "CapaciteSalle", {SalleCas("@salle_a1")}, "20", ""},
      {p, "CapacitesTableauDeSalles", {TableauSallesCas("@groupe_a|@salle_simple")}, "50|30", ""},
      {p, "NombreSallesMaxSalle", {SalleCas("@groupe_a")}, "2", ""},
      {p, "NombreSallesMaxTableauDeSalles", {TableauSallesCas("@salle_a1|@groupe_a")}, "1|2", ""},
      {p, "ProprietaireSalle", {SalleCas("@salle_simple")}, "", ""},
      {p, "ProprietairesTableauDeSalles", {TableauSallesCas("@salle_simple|@dupont")}, "",
       InvalideSalleCas("@dupont")},
      // Occupation: the simple room's unplaced course (6 places on 2 weeks);
      // a group answers its value alone, "%2d", whatever the form.
      {p, "OccupationAnnuelleSalle", {SalleCas("@salle_simple"), TexteSalleCas("ASeparateur", "")}, "6.00", ""},
      {p, "OccupationsAnnuellesTableauDeSalles",
       {TableauSallesCas("@salle_a2|@salle_simple"), TexteSalleCas("ASeparateur", "h")}, "0h00|6h00", ""},
      {p, "TauxOccupationAnnuelleSalle", {SalleCas("@salle_a2")}, "  0 %", ""},
      {p, "VolumeHoraireAnnuelSalle", {SalleCas("@salle_a2"), TexteSalleCas("ASeparateur", "")}, "0.00/2629.00",
       ""},
      {p, "OccupationAnnuelleSalle", {SalleCas("@groupe_a"), TexteSalleCas("ASeparateur", "h")}, " 0", ""},
      {p, "TauxOccupationAnnuelleTableauDeSalles", {TableauSallesCas("@groupe_a")}, " 0", ""},
      {p, "VolumesHorairesAnnuelsTableauDeSalles",
       {TableauSallesCas("@groupe_a"), TexteSalleCas("ASeparateur", ":")}, " 0", ""},
      // Groups.
      {p, "GroupeDeSallesSalle", {SalleCas("@salle_a1")}, "@groupe_a", ""},
      {p, "GroupeDeSallesSalle", {SalleCas("@salle_simple")}, "",
       "La salle @salle_simple n'appartient à aucun groupe de salles."},
      {p, "GroupesDeSallesTableauDeSalles", {TableauSallesCas("@salle_a2|@salle_a1")}, "@groupe_a|@groupe_a", ""},
      {p, "GroupesDeSallesTableauDeSalles", {TableauSallesCas("@groupe_a|@salle_simple|@salle_a1")}, "",
       "Les salles @groupe_a et @salle_simple n'appartiennent à aucun groupe de salles."},
      // The invalid keys first.
      {p, "GroupesDeSallesTableauDeSalles", {TableauSallesCas("@salle_simple|@dupont")}, "",
       InvalideSalleCas("@dupont")},
      {p, "SallesGroupeDeSalles", {{"AGroupeDeSalles", "unsignedInt", "@groupe_a"}}, "@salle_a1|@salle_a2", ""},
      {p, "SallesGroupeDeSalles", {{"AGroupeDeSalles", "unsignedInt", "@salle_simple"}}, "",
       "La salle @salle_simple n'est pas un groupe de salles."},
      // The room's group already: nothing sent.
      {p, "AjouterSalleAuGroupeDeSalles", {SalleCas("@salle_a1"), {"AGroupeDeSalles", "unsignedInt", "@groupe_a"}},
       "", "", {}, sansDroits},
      {p, "AjouterSalleAuGroupeDeSalles",
       {SalleCas("@salle_simple"), {"AGroupeDeSalles", "unsignedInt", "@salle_a1"}}, "",
       "La salle @salle_a1 n'est pas un groupe de salles."},
      {p, "AjouterSalleAuGroupeDeSalles", {SalleCas("@salle_vide"), {"AGroupeDeSalles", "unsignedInt", "@groupe_a"}},
       "", InvalideSalleCas("@salle_vide")},
      // Not in the group: nothing sent.
      {p, "EnleverSalleDuGroupeDeSalles",
       {SalleCas("@salle_simple"), {"AGroupeDeSalles", "unsignedInt", "@groupe_a"}}, "", "", {}, sansDroits},
      {p, "EnleverSalleDuGroupeDeSalles", {SalleCas("@salle_a2"), {"AGroupeDeSalles", "unsignedInt", "@groupe_a"}},
       "", ""},
      {p, "SallesGroupeDeSalles", {{"AGroupeDeSalles", "unsignedInt", "@groupe_a"}}, "@salle_a1", ""},
      {p, "SalleEstUneSalleSimple", {SalleCas("@salle_a2")}, "true", ""},
      {p, "AjouterSalleAuGroupeDeSalles", {SalleCas("@salle_a2"), {"AGroupeDeSalles", "unsignedInt", "@groupe_a"}},
       "", "Échec de l'ajout de la salle @salle_a2 au groupe de salles @groupe_a." + s, {}, sansDroits},
      {p, "AjouterSalleAuGroupeDeSalles", {SalleCas("@salle_a2"), {"AGroupeDeSalles", "unsignedInt", "@groupe_a"}},
       "", ""},
      {p, "SallesGroupeDeSalles", {{"AGroupeDeSalles", "unsignedInt", "@groupe_a"}}, "@salle_a1|@salle_a2", ""},
      // Courses: a group twice in a course is listed once.
      {p, "CoursSalle", {SalleCas("@salle_simple")}, "@simple", ""},
      {p, "CoursSalle", {SalleCas("@groupe_a")}, "@pere", ""},
      {p, "CoursSalleEntre2Dates",
       {SalleCas("@salle_simple"), DateSalleCas("ADate1", DateXsdCasVrex(premiere + 7 * 60)),
        DateSalleCas("ADate2", DateXsdCasVrex(premiere - 30))},
       "@simple", ""},
      {p, "SallesCours", {CoursSalleCas("@pere")}, "@groupe_a", ""},
      {p, "SallesCours", {CoursSalleCas("@simple")}, "@salle_simple", ""},
      {p, "SallesCours", {CoursSalleCas("0")}, "", "Clé de cours invalide : 0."},
      {p, "NombreOccurencesSalleDansLeCours", {SalleCas("@groupe_a"), CoursSalleCas("@pere")}, "2", ""},
      {p, "NombresOccurencesTableauDeSallesDansLeCours",
       {TableauSallesCas("@groupe_a|@salle_simple|@groupe_a"), CoursSalleCas("@pere")}, "2|0|2", ""},
      // The course is checked first.
      {p, "NombresOccurencesTableauDeSallesDansLeCours", {TableauSallesCas("@dupont"), CoursSalleCas("0")}, "",
       "Clé de cours invalide : 0."},
      // Domains by rank: a simple room has rank 1 whatever is asked.
      {p, "DomaineSalleDansLeCours", {SalleCas("@salle_simple"), NombreSalleCas("ARang", "7"), CoursSalleCas("@simple")},
       "3|5", ""},
      {p, "DomaineSalleDansLeCours", {SalleCas("@groupe_a"), NombreSalleCas("ARang", "2"), CoursSalleCas("@pere")},
       "3|5", ""},
      {p, "DomaineSalleDansLeCours", {SalleCas("@groupe_a"), NombreSalleCas("ARang", "3"), CoursSalleCas("@pere")},
       "", ""},
      {p, "DomaineSalleDansLeCours", {SalleCas("@groupe_a"), NombreSalleCas("ARang", "0"), CoursSalleCas("@pere")},
       "", ""},
      {p, "ModifierDomaineSalleDansLeCours",
       {SalleCas("@groupe_a"), NombreSalleCas("ARang", "2"), CoursSalleCas("@simple"), SemainesSalleCas("4")}, "",
       "La salle @groupe_a n'est pas encore dans le cours @simple : son rang doit être 1."},
      {p, "ModifierDomaineSalleDansLeCours",
       {SalleCas("@groupe_a"), NombreSalleCas("ARang", "5"), CoursSalleCas("@pere"), SemainesSalleCas("4")}, "",
       "Rang incorrect pour la salle @groupe_a dans le cours @pere : il doit être 3."},
      // Week 53 is refused with the weeks' bound, before any call.
      {p, "ModifierDomaineSalleDansLeCours",
       {SalleCas("@salle_a1"), NombreSalleCas("ARang", "2"), CoursSalleCas("@simple"), SemainesSalleCas("3|53")}, "",
       "Une semaine est comprise entre 1 et 52.", {"IServiceCours", "IServiceRessource"}},
      // Keys of 2^31 and more are written unsigned.
      {p, "CapaciteSalle", {SalleCas("4294967295")}, "", InvalideSalleCas("4294967295")},
      {p, "CapacitesTableauDeSalles", {TableauSallesCas("2147483648|@salle_a1|4294967294")}, "",
       "Clés de salles invalides : 2147483648 et 4294967294."},
      // Rank k + 1 with no weeks changes nothing.
      {p, "ModifierDomaineSalleDansLeCours",
       {SalleCas("@groupe_a"), NombreSalleCas("ARang", "3"), CoursSalleCas("@pere"), SemainesSalleCas("")}, "", "",
       {}, sansDroits},
      {p, "ModifierDomaineSalleDansLeCours",
       {SalleCas("@salle_a1"), NombreSalleCas("ARang", "2"), CoursSalleCas("@simple"), SemainesSalleCas("3")}, "",
       "Échec de la modification du domaine de la salle @salle_a1 dans le cours @simple." + s, {}, sansDroits},
      {p, "ModifierDomaineSalleDansLeCours",
       {SalleCas("@salle_a1"), NombreSalleCas("ARang", "2"), CoursSalleCas("@simple"), SemainesSalleCas("3")}, "",
       ""},
      {p, "DomaineSalleDansLeCours", {SalleCas("@salle_a1"), NombreSalleCas("ARang", "1"), CoursSalleCas("@simple")},
       "3", ""},
      {p, "ModifierDomaineSalleDansLeCours",
       {SalleCas("@groupe_a"), NombreSalleCas("ARang", "2"), CoursSalleCas("@pere"), SemainesSalleCas("5")}, "",
       ""},
      {p, "DomaineSalleDansLeCours", {SalleCas("@groupe_a"), NombreSalleCas("ARang", "2"), CoursSalleCas("@pere")},
       "5", ""},
      // Extraction: a room of a group reads its group's flag and is refused
      // after the invalid keys; the others are written as met.
      {p, "SalleEstExtraite", {SalleCas("@groupe_a")}, "true", ""},
      {p, "SalleEstExtraite", {SalleCas("@salle_a1")}, "true", ""},
      {p, "SalleEstExtraite", {SalleCas("@salle_simple")}, "false", ""},
      {p, "RestreindreTableauDeSallesAuxSallesExtraites", {TableauSallesCas("@salle_simple|@salle_a2|@groupe_a")},
       "@salle_a2|@groupe_a", ""},
      {p, "ExtraireTableauDeSalles",
       {TableauSallesCas("@salle_a1|@salle_simple|@dupont"), BooleenSalleCas("ASontExtraites", "true")}, "",
       InvalideSalleCas("@dupont")},
      {p, "SalleEstExtraite", {SalleCas("@salle_simple")}, "true", ""},
      {p, "ExtraireSalle", {SalleCas("@salle_a1"), BooleenSalleCas("AEstExtraite", "false")}, "",
       "La salle @salle_a1 appartient à un groupe de salles : elle ne peut pas être extraite seule."},
      {p, "ExtraireTableauDeSalles",
       {TableauSallesCas("@salle_a1|@salle_a2"), BooleenSalleCas("ASontExtraites", "false")}, "",
       "Les salles @salle_a1 et @salle_a2 appartiennent à des groupes de salles : elles ne peuvent pas être extraites "
       "seules."},
      {p, "ExtraireSalle", {SalleCas("@groupe_a"), BooleenSalleCas("AEstExtraite", "false")}, "", ""},
      {p, "SalleEstExtraite", {SalleCas("@salle_a2")}, "false", ""},
      {p, "ExtraireSalle", {SalleCas("@salle_simple"), BooleenSalleCas("AEstExtraite", "false")}, "", ""},
      // Sorts.
      {p, "TrierTableauDeSallesParCle", {TableauSallesCas("@salle_simple|@groupe_a|@salle_simple")},
       "@groupe_a|@salle_simple|@salle_simple", ""},
      {p, "TrierTableauDeSallesParNomEtCode", {TableauSallesCas("@salle_simple|@salle_a1|@groupe_a")},
       "@groupe_a|@salle_a1|@salle_simple", ""},
      {p, "TrierTableauDeSallesParIdentifiant", {TableauSallesCas("@salle_a1|@salle_a2")}, "@salle_a2|@salle_a1", ""},
      {p, "TrierTableauDeSallesParGroupeDeSalles", {TableauSallesCas("@salle_simple|@groupe_a|@salle_a1")},
       "@groupe_a|@salle_a1|@salle_simple", ""},
      // A room whose group is not in the array comes where the group would.
      {p, "TrierTableauDeSallesParGroupeDeSalles", {TableauSallesCas("@salle_simple|@salle_a2|@salle_a1")},
       "@salle_a1|@salle_a2|@salle_simple", ""},
      {p, "TrierTableauDeSallesParGroupeDeSalles", {TableauSallesCas("")}, "", ""},
      {p, "TrierTableauDeSallesParGroupeDeSalles", {TableauSallesCas("@salle_a1|@salle_vide")}, "",
       InvalideSalleCas("@salle_vide")},
      // Lookups: index 3 and 14.
      {p, "AccederSalleParNomEtCode", {TexteSalleCas("ANom", "Essai salle A1"), TexteSalleCas("ACode", "ESA1")},
       "@salle_a1", ""},
      {p, "AccederSalleParNomEtCode", {TexteSalleCas("ANom", "Essai salle A1"), TexteSalleCas("ACode", "XX")}, "",
       "Aucune salle ne porte le nom « Essai salle A1 » et le code « XX »."},
      {p, "AccederSalleParNomEtCode", {TexteSalleCas("ANom", ""), TexteSalleCas("ACode", "ESA1")}, "",
       "Le nom ne doit pas être vide."},
      {p, "AccederSalleParIdentifiant", {TexteSalleCas("AIdentifiant", "SAL-01")}, "@salle_a1", ""},
      {p, "AccederSalleParIdentifiant", {TexteSalleCas("AIdentifiant", "SAL-99")}, "",
       "Aucune salle n'a l'identifiant « SAL-99 »."},
      // Creation: validators in order, then the room service.
      {p, "CreerSalle", {TexteSalleCas("ANom", std::string(31, 'N')), TexteSalleCas("ACode", "")}, "",
       "Le nom ne doit pas dépasser 30 caractères."},
      {p, "CreerSalle", {TexteSalleCas("ANom", " A"), TexteSalleCas("ACode", "")}, "",
       "Le nom ne doit ni commencer ni finir par un espace."},
      {p, "CreerSalle", {TexteSalleCas("ANom", "Neuve"), TexteSalleCas("ACode", std::string(17, 'C'))}, "",
       "Le code ne doit pas dépasser 16 caractères."},
      {p, "CreerSalle", {TexteSalleCas("ANom", "Salle neuve"), TexteSalleCas("ACode", "")}, "=@neuve", ""},
      {p, "SalleEstUneSalleSimple", {SalleCas("@neuve")}, "true", ""},
      {p, "CreerSalle", {TexteSalleCas("ANom", "Refus"), TexteSalleCas("ACode", "RF")}, "",
       "Impossible de créer la salle « Refus » (code « RF »)." + s, {}, sansDroits},
      {p, "CreerSalleAvecIdentifiant",
       {TexteSalleCas("ANom", "Ident"), TexteSalleCas("ACode", "ID"), TexteSalleCas("AIdentifiant", " X")}, "",
       "L'identifiant ne doit ni commencer ni finir par un espace."},
      {p, "CreerSalleAvecIdentifiant",
       {TexteSalleCas("ANom", "Ident"), TexteSalleCas("ACode", "ID"), TexteSalleCas("AIdentifiant", "SAL-02")},
       "=@ident", ""},
      {p, "IdentifiantSalle", {SalleCas("@ident")}, "SAL-02", ""},
      // The identifier refused (another room's): the room stays.
      {p, "CreerSalleAvecIdentifiant",
       {TexteSalleCas("ANom", "Reste"), TexteSalleCas("ACode", "RS"), TexteSalleCas("AIdentifiant", "SAL-01")}, "",
       "La salle « Reste » (code « RS ») est créée, mais l'identifiant « SAL-01 » n'a pas pu lui être donné." + s,
       {}, "=IServiceRessource.ModifierIdentifiant"},
      {p, "AccederSalleParNomEtCode", {TexteSalleCas("ANom", "Reste"), TexteSalleCas("ACode", "RS")}, "=@reste", ""},
      // Deletion.
      {p, "SupprimerSalle", {SalleCas("@salle_vide")}, "", InvalideSalleCas("@salle_vide")},
      {p, "SupprimerTableauDeSalles", {TableauSallesCas("@reste|@dupont")}, "", InvalideSalleCas("@dupont")},
      // A refused deletion reports the rooms still there, in key order, once each.
      {p, "SupprimerTableauDeSalles", {TableauSallesCas("@reste|@ident|@reste")}, "",
       "Impossible de supprimer les salles de clés @ident et @reste.", {}, sansDroits},
      {p, "SupprimerSalle", {SalleCas("@reste")}, "", ""},
      {p, "CleSalleEstValide", {SalleCas("@reste")}, "false", ""},
      {p, "CleSalleEstValide", {SalleCas("@ident")}, "true", ""},
      // Owner: the service's own account is not authorised here.
      {p, "ModifierProprietaireSalle", {SalleCas("@salle_simple"), TexteSalleCas("AProprietaire", "DUPONT")}, "",
       "Seul un administrateur peut modifier le propriétaire de la salle." + s},
      {p, "ModifierProprietaireSalle", {SalleCas("@salle_vide"), TexteSalleCas("AProprietaire", "DUPONT")}, "",
       InvalideSalleCas("@salle_vide")},
      // Numbers: no validator, nothing sent when unchanged.
      {p, "ModifierCapaciteSalle", {SalleCas("@salle_simple"), NombreSalleCas("ACapacite", "30")}, "", "", {},
       sansDroits},
      {p, "ModifierCapaciteSalle", {SalleCas("@salle_simple"), NombreSalleCas("ACapacite", "35")}, "",
       "Échec de la modification de la capacité de la salle @salle_simple." + s, {}, sansDroits},
      {p, "ModifierCapaciteSalle", {SalleCas("@salle_simple"), NombreSalleCas("ACapacite", "35")}, "", ""},
      {p, "CapaciteSalle", {SalleCas("@salle_simple")}, "35", ""},
      {p, "ModifierNombreSallesMaxSalle", {SalleCas("@groupe_a"), NombreSalleCas("ANombreMaxSalles", "2")}, "", "",
       {}, sansDroits},
      {p, "ModifierNombreSallesMaxSalle", {SalleCas("@groupe_a"), NombreSalleCas("ANombreMaxSalles", "3")}, "",
       "Échec de la modification du nombre maximal de salles de la salle @groupe_a." + s, {}, sansDroits},
      {p, "ModifierNombreSallesMaxSalle", {SalleCas("@neuve"), NombreSalleCas("ANombreMaxSalles", "3")}, "", ""},
      {p, "SalleEstUnGroupeDeSalles", {SalleCas("@neuve")}, "true", ""},
  };
  // The text writes: unchanged (nothing sent), refused, changed, too long
  // or with blanks.
  struct TEcritureSalleCas {
    // The write to call, the name of its text parameter, and the read that shows what is stored.
    // The three must concern the same property, since the loop checks each write through its read.
    const char* Operation;
    const char* Partie;
    const char* Lecture;
    // Stocke is what the read answers before any change, and Egal a value the port must take as
    // the same; they differ for the code alone, where "ESA2" is sent against a stored "esa2".
    // Nouveau must differ from both, or the refused write would send nothing and would not fail.
    // Echec is the port's sentence without the server's text, which the loop adds. Erreur is the
    // validator's whole message for Mauvais.
    std::string Stocke, Egal, Nouveau, Echec, Erreur, Mauvais;
  };
  // Stocke has to match what the table above leaves in the rooms, so a row added there that
  // renames salle_a2 would break these. Each text that is too long is one character past its
  // limit: 31 for 30, 74 for 73, 81 for 80. The code is tested with a trailing blank instead, its
  // length being checked by the CreerSalle rows. The new identifier SAL-04 avoids SAL-01, held by
  // salle_a1, and SAL-02, given to @ident.
  const TEcritureSalleCas ecritures[] = {
      {"ModifierNomSalle", "ANom", "NomSalle", "Essai salle A2", "Essai salle A2", "Essai salle A3",
       "Échec de la modification du nom de la salle @salle_a2.", "Le nom ne doit pas dépasser 30 caractères.",
       std::string(31, 'n')},
      {"ModifierLibelleLongSalle", "ALibelleLong", "LibelleLongSalle", "Amphi nord", "Amphi nord", "Amphi sud",
       "Échec de la modification du libellé long de la salle @salle_a2.",
       "Le libellé long ne doit pas dépasser 73 caractères.", std::string(74, 'l')},
      // The code compares ignoring case.
      {"ModifierCodeSalle", "ACode", "CodeSalle", "esa2", "ESA2", "ESA3",
       "Échec de la modification du code de la salle @salle_a2.", "Le code ne doit ni commencer ni finir par un espace.",
       "ESA3 "},
      {"ModifierIdentifiantSalle", "AIdentifiant", "IdentifiantSalle", "", "", "SAL-04",
       "Échec de la modification de l'identifiant de la salle @salle_a2.",
       "L'identifiant ne doit pas dépasser 80 caractères.", std::string(81, 'i')},
  };
  // Adds seven rows per operation, 28 in all, in an order that matters: the unchanged and the
  // refused writes come while the old value is still stored, a read confirms it, then the accepted
  // write and a second read follow. The two invalid calls come last and must leave nothing behind.
  for (const TEcritureSalleCas& e : ecritures) {
    // The long label is tested on salle_a1, the room that has "Amphi nord"; the other three
    // properties are tested on salle_a2. The comparison goes through std::string because Operation
    // is a plain pointer, and == on pointers would compare addresses.
    const bool libelle = std::string(e.Operation) == "ModifierLibelleLongSalle";
    const char* salle = libelle ? "@salle_a1" : "@salle_a2";
    // A copy, since the rows of ecritures are constant and the message may have to name the other
    // room.
    std::string echec = e.Echec;
    // The 9 is the length of "@salle_a2". The failure text of the long label must therefore
    // contain that exact name: if it did not, find would return npos and replace would throw
    // out_of_range.
    if (libelle) echec.replace(echec.find("@salle_a2"), 9, "@salle_a1");
    // Succeeds without rights only if the port compares before it writes. For the code this covers
    // the comparison that ignores case; for the identifier, an empty text sent to a room that has
    // none.
    cas.push_back({p, e.Operation, {SalleCas(salle), TexteSalleCas(e.Partie, e.Egal)}, "", "", {}, sansDroits});
    // The value is valid and different, so the port does call the service, and the refusal comes
    // back as its own sentence followed by the server's.
    cas.push_back({p, e.Operation, {SalleCas(salle), TexteSalleCas(e.Partie, e.Nouveau)}, "", echec + s, {},
                   sansDroits});
    // Neither of the two writes above may have left a trace. For the code, the answer must still
    // be "esa2": a value taken as equal is not stored in its new spelling.
    cas.push_back({p, e.Lecture, {SalleCas(salle)}, e.Stocke, ""});
    // The same call as the refused one, now with the rights. Only the rights differ between the
    // two, so they alone explain the earlier failure.
    cas.push_back({p, e.Operation, {SalleCas(salle), TexteSalleCas(e.Partie, e.Nouveau)}, "", ""});
    cas.push_back({p, e.Lecture, {SalleCas(salle)}, e.Nouveau, ""});
    // Runs with the rights, so the fault can come only from the text itself, and it is expected
    // without the server's sentence.
    cas.push_back({p, e.Operation, {SalleCas(salle), TexteSalleCas(e.Partie, e.Mauvais)}, "", e.Erreur});
    // The nameless room is not a valid key, and the text sent would be acceptable for a real room,
    // so the message has to be about the key.
    cas.push_back({p, e.Operation, {SalleCas("@salle_vide"), TexteSalleCas(e.Partie, e.Stocke)}, "",
                   InvalideSalleCas("@salle_vide")});
  }
  // The added rows come after the whole table. They must, because the lookups, sorts and reads
  // above expect the original texts: CodeSalle expects "esa2" for salle_a2, which holds "ESA3"
  // once these rows have run.
  return cas;
}

}  // namespace tq
