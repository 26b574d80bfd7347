// The Enseignants port's cases: every operation over HTTP in the three
// modes, on the fixture's teachers dupont (Dupont Jean JDU, identifier
// ENS-01, every field known, 9 and 40 places, a quota of 1250 hundredths,
// extracted, teaching maths, in the course simple on weeks 3 and 5) and
// martin (martin Alice abc, nothing else), beside the generated teachers,
// on a grid of 2 places an hour and 20 a day.
#include <cstdio>
#include <string>
#include <vector>

#include "base/domaines/calendrier.h"
#include "model/base/sup_net_base.h"
#include "model/entities/ressource.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/parametres_temps.h"
#include "tools/essai_vrex/tests/cas_vrex.h"

namespace tq {

namespace {

// Builds the table of calls that exercise the teacher operations, pairing the arguments of each
// call with the answer or message expected. Small builders shape the arguments, and a few helpers
// read the current database directly, so that counts, key lists and dates are computed beside the
// operations under test rather than through them. The rows form one sequence on shared data:
// teachers are created, used and deleted, and values are changed and often put back for later
// rows. Text fields sharing one behaviour are described in a second small table, which a loop
// unrolls into further rows at the end.
const std::string kServeurEnseignantsCas =
    "\r\nLe serveur de planification a refusé la demande ou n'a pas pu la traiter.";

// The value is a symbol such as @dupont or a plain number such as 0. Rows use symbols because the
// real key depends on the data loaded, and the same symbol can then stand in the expected answer
// or message.
TArgumentCasVrex EnseignantCas(const char* v) { return {"AEnseignant", "unsignedInt", v}; }
// Keys are joined by a bar, with no blanks, and the order and repeats are part of the case: of
// @martin|@salle|@dupont|@martin|@prof_vide the valid keys come back as @martin|@dupont|@martin.
// An empty text is the empty list, for which the names operation is expected to give an empty
// answer and no error.
TArgumentCasVrex TableauEnseignantsCas(const char* v) { return {"ATableau", "unsignedInt[]", v}; }
// Takes a std::string by value, so a row can pass a literal or a built text such as 31 times n for
// a limit of 30. Blanks at either end must reach the server untouched, since several rows test
// that they are refused. Durations and separators go through here as text too: 1250 hundredths are
// 12 hours and 50 hundredths of an hour, or 30 minutes, so the quota is expected as 12.30 with an
// empty separator and 12h30 with h.
TArgumentCasVrex TexteEnseignantCas(const char* nom, std::string v) { return {nom, "string", std::move(v)}; }
// For single keys whose part is not AEnseignant, such as AMatiere or ACours; the caller gives the
// part's name because it changes with the operation. Invalid keys are passed the same way, as with
// @matiere_vide or the course 0.
TArgumentCasVrex CleEnseignantCas(const char* nom, const char* v) { return {nom, "unsignedInt", v}; }
// Week numbers joined by a bar, counted from 1 to 52. The rows send 53 to get the range message,
// 5|3 to show that weeks out of order are accepted, and an empty list for martin, who has no week
// in the course.
TArgumentCasVrex SemainesEnseignantCas(std::string v) { return {"ADomaine", "unsignedShort[]", std::move(v)}; }
// Expects the year-month-day form with leading zeros, either as a literal such as 1980-05-17 or
// from DateEnseignantXsdCas when the date depends on the calendar of the loaded database.
TArgumentCasVrex DateEnseignantCas(const char* nom, std::string v) { return {nom, "date", std::move(v)}; }
// The value is the word true or false as text, the same spelling the rows expect back from the
// operations that answer a boolean.
TArgumentCasVrex BooleenEnseignantCas(const char* nom, const char* v) { return {nom, "boolean", v}; }

// Covers the message for a single bad key: @salle gives "Clé d'enseignant invalide : @salle." with
// the symbol kept as in the argument. It also serves list operations when just one key of the list
// is bad. With several bad keys the wording turns plural and joins them with commas and a final
// "et", so that row spells its message out.
std::string InvalideEnseignantCas(const std::string& cle) { return "Clé d'enseignant invalide : " + cle + "."; }

// The named teachers in number order.
std::vector<uint32_t> EnseignantsCas() {
  // Goes straight to the resource table instead of asking the port, so that the expected count and
  // list do not come from the operations being tested.
  void* t = TableRessourcesCourante()->GetXi();
  // The unnamed teacher sits in the same table with the same genre, so the genre test alone would
  // let it through. Its key is fetched once before the walk and compared with each article;
  // counting it would make the expected number one too high.
  const uint32_t sansNom = ChercherRessourceSansCurseur(GenreProfesseur);
  std::vector<uint32_t> r;
  // One record serves for the whole walk and is overwritten by each successful read, so its fields
  // have a meaning only right after XiLireDans has answered true.
  TypeRessourceMemoire e;
  // Positions start at 1 and the last one equals the number of articles, hence the inclusive
  // bound; starting at 0 or stopping one short would lose a teacher or ask for a position outside
  // the table.
  for (uint32_t p = 1; p <= XiNombreArticles(t); ++p) {
    // The last argument picks the order of the walk, here 0 for number order. The position p is a
    // rank and a is the article's key: with deleted articles in between, the two can differ, so a
    // is what gets stored and compared.
    const uint32_t a = XiArticleALaPosition(t, p, 0);
    // The order of the tests matters: the read comes first, because after a failed one the record
    // could still hold the previous article, perhaps a teacher, and the genre test would then
    // accept the wrong key. Rooms, classes and other resources share the table and drop out on the
    // genre.
    if (XiLireDans(t, a, &e) && e.Genre == GenreProfesseur && a != sansNom) r.push_back(a);
  }
  // The size of this list is the answer expected from NombreEnseignants, and its order the one
  // expected from TousLesEnseignants, so a change in the walk above alters both rows.
  return r;
}

// Gives real key numbers and not symbols, since the generated teachers have no symbol in the rows.
std::string TousLesEnseignantsCas() {
  std::string r;
  // The bar is put before a key when something is already there, so none is left at the start or
  // the end. Keys 4, 7 and 12 give "4", then "4|7", then "4|7|12". The parentheses keep the choice
  // of separator apart from the addition of the number.
  for (uint32_t a : EnseignantsCas()) r += (r.empty() ? "" : "|") + std::to_string(a);
  // With no named teacher the text stays empty, which is also how the rows write an empty list.
  return r;
}

// The first teacher of index 14 with an empty identifier, the unnamed one
// passed over.
std::string PremierSansIdentifiantCas() {
  // Same direct reading as in EnseignantsCas, but in the order of another index, because the row
  // needs the teacher that a lookup by identifier meets first, which need not be the one with the
  // lowest key.
  void* t = TableRessourcesCourante()->GetXi();
  // The unnamed teacher would also match an empty identifier, so its key is needed to pass over
  // it; without that the row would expect a key that the port treats as invalid.
  const uint32_t sansNom = ChercherRessourceSansCurseur(GenreProfesseur);
  TypeRessourceMemoire e;
  // Walks from the first position over all genres, as the index holds every resource, and leaves
  // at the first match. Teachers without an identifier can be several, martin among them, so the
  // direction of the walk decides the answer.
  for (uint32_t p = 1; p <= XiNombreArticles(t); ++p) {
    // Here p is a rank in the index by genre and identifier. Using index 0 as in EnseignantsCas
    // would return the lowest key instead, and the two can differ when several teachers have no
    // identifier.
    const uint32_t a = XiArticleALaPosition(t, p, kIndexRessourceGenreIdentifiant);
    // As in EnseignantsCas, the read has to succeed before the record is looked at. The identifier
    // is tested by its length, so one made of blanks would not count as empty.
    if (XiLireDans(t, a, &e) && e.Genre == GenreProfesseur && a != sansNom && e.Identifiant.Longueur() == 0)
      return std::to_string(a);
  }
  // Reached when every named teacher has an identifier. The row would then expect an empty answer
  // with no error; the fixture avoids this because martin has none when the table is built.
  return {};
}

// Turns a day of the calendar into the text that a date argument needs. The parts are padded, so
// 17 May 1980 gives 1980-05-17 and not 1980-5-17; a time of day would be dropped, as only year,
// month and day are written.
std::string DateEnseignantXsdCas(TDateTime d) {
  int a = 0, m = 0, j = 0;
  // Fills the three variables in the order year, month, day, the same order in which they are
  // printed below.
  DecoderDate(d, a, m, j);
  // Ten characters and the final zero need 11 bytes for a four-digit year, so 16 leaves some room;
  // snprintf is given the size and cuts the text rather than write past the end.
  char texte[16];
  std::snprintf(texte, sizeof texte, "%04d-%02d-%02d", a, m, j);
  // The return type is std::string, so the characters are copied out before the local array goes
  // away.
  return texte;
}
// Needs a current database with its time parameters loaded, so the table can be built only after
// the fixture has been opened.
TDateTime PremiereDateEnseignantCas() { return GetBaseCourante()->ParametresTemps()->PremiereDate(); }

}  // namespace

// Each row gives the port, the operation, the arguments, the expected answer and the expected
// message, then where needed the expected service calls and the service method made to refuse. A
// service name with no method stands where nothing should be sent to it, as for an unchanged value
// or one stopped by a validator. In a list of calls, @? stands for a key the row does not fix,
// such as that of a civility just created.
TQ_TABLE_CAS_VREX(Enseignants) {
  // The text in s begins with a line break, so it forms a second line under the sentence that
  // names what failed. It is added where a service refuses, and also where the account lacks the
  // right; validator messages and refused deletions are expected without it, so adding it to those
  // rows would break them.
  const std::string p = "Enseignants", s = kServeurEnseignantsCas;
  // Weeks are reached by adding days to this date: with week 1 on days 0 to 6, days 14 to 20 are
  // week 3, which dupont's course has, and days 21 to 27 are week 4, which it does not have. The
  // row with plus 400 and minus 100 also gives its two dates in reverse order and still expects
  // the course.
  const TDateTime premiere = PremiereDateEnseignantCas();
  // A day's places and half an hour more, a week's places and half an hour more.
  const std::string jour = std::to_string(NombrePlacesParJour() / 2) + "h30";
  // Halving turns places into hours and so relies on 2 places an hour and on an even total. With
  // 20 places a day, the text above is 10h30, or 21 places, one too many. This one is the largest
  // week accepted: it is written as is, read back with 00 added, and refused with 30 added. On
  // another grid step both texts would have to be worked out differently.
  const std::string semaine = std::to_string(NombrePlacesParSemaine() / 2) + "h";
  // Rows are meant to run in this order. Counts and keys taken from the database are fixed while
  // the table is built, so the rows using them must stay ahead of the creations. A result such as
  // =@neuf introduces the name that later rows use as @neuf. The occupation of 6 hours, 3 hours on
  // weeks 3 and 5, needs the domain still untouched. No later row puts back dupont's town, birth
  // date or quota, so the reads of the fixture's values must come before those writes.
  std::vector<TCasVrex> cas = {
      // Keys: the unnamed teacher, 0, a deleted one, a room and a class are none.
      {p, "CleEnseignantEstValide", {EnseignantCas("@dupont")}, "true", ""},
      {p, "CleEnseignantEstValide", {EnseignantCas("@prof_vide")}, "false", ""},
      {p, "CleEnseignantEstValide", {EnseignantCas("0")}, "false", ""},
      {p, "CleEnseignantEstValide", {EnseignantCas("@prof_supprime")}, "false", ""},
      {p, "CleEnseignantEstValide", {EnseignantCas("@salle")}, "false", ""},
      {p, "CleEnseignantEstValide", {EnseignantCas("@classe")}, "false", ""},
      {p,
       "ClesEnseignantsValidesTableauDEnseignants",
       {TableauEnseignantsCas("@martin|@salle|@dupont|@martin|@prof_vide")},
       "@martin|@dupont|@martin",
       ""},
      {p,
       "ClesEnseignantsInvalidesTableauDEnseignants",
       {TableauEnseignantsCas("@martin|@salle|@dupont|@prof_vide")},
       "@salle|@prof_vide",
       ""},
      {p, "NombreEnseignants", {}, std::to_string(EnseignantsCas().size()), ""},
      {p, "TousLesEnseignants", {}, TousLesEnseignantsCas(), ""},
      // Reads.
      {p, "NomEnseignant", {EnseignantCas("@dupont")}, "Dupont", ""},
      {p, "NomEnseignant", {EnseignantCas("@prof_vide")}, "", InvalideEnseignantCas("@prof_vide")},
      {p, "NomsTableauDEnseignants", {TableauEnseignantsCas("@dupont|@martin")}, "Dupont|martin", ""},
      {p, "NomsTableauDEnseignants", {TableauEnseignantsCas("")}, "", ""},
      {p,
       "NomsTableauDEnseignants",
       {TableauEnseignantsCas("@salle|@dupont|@classe|@prof_supprime")},
       "",
       "Clés d'enseignants invalides : @salle, @classe et @prof_supprime."},
      {p, "PrenomEnseignant", {EnseignantCas("@dupont")}, "Jean", ""},
      {p, "PrenomsTableauDEnseignants", {TableauEnseignantsCas("@martin|@dupont")}, "Alice|Jean", ""},
      {p, "CodeEnseignant", {EnseignantCas("@martin")}, "abc", ""},
      {p, "CodesTableauDEnseignants", {TableauEnseignantsCas("@dupont|@martin")}, "JDU|abc", ""},
      {p, "IdentifiantEnseignant", {EnseignantCas("@dupont")}, "ENS-01", ""},
      {p, "IdentifiantsTableauDEnseignants", {TableauEnseignantsCas("@dupont|@martin")}, "ENS-01|", ""},
      {p, "EMailEnseignant", {EnseignantCas("@dupont")}, "jean.dupont_essai.fr", ""},
      {p, "EMailsTableauDEnseignants", {TableauEnseignantsCas("@martin|@dupont")}, "|jean.dupont_essai.fr", ""},
      {p, "NomJeuneFilleEnseignant", {EnseignantCas("@dupont")}, "Durand", ""},
      {p, "NomsJeuneFilleTableauDEnseignants", {TableauEnseignantsCas("@dupont")}, "Durand", ""},
      {p, "Adresse1Enseignant", {EnseignantCas("@dupont")}, "1 rue de l'Essai", ""},
      {p, "Adresses1TableauDEnseignants", {TableauEnseignantsCas("@dupont|@martin")}, "1 rue de l'Essai|", ""},
      {p, "Adresse2Enseignant", {EnseignantCas("@dupont")}, "Batiment B", ""},
      {p, "Adresses2TableauDEnseignants", {TableauEnseignantsCas("@dupont")}, "Batiment B", ""},
      {p, "CodePostalEnseignant", {EnseignantCas("@dupont")}, "75001", ""},
      {p, "CodesPostauxTableauDEnseignants", {TableauEnseignantsCas("@dupont")}, "75001", ""},
      {p, "VilleEnseignant", {EnseignantCas("@dupont")}, "Paris essai", ""},
      {p, "VillesTableauDEnseignants", {TableauEnseignantsCas("@dupont|@martin")}, "Paris essai|", ""},
      {p, "TelephoneFixeEnseignant", {EnseignantCas("@dupont")}, "0102030405", ""},
      {p, "TelephonesFixesTableauDEnseignants", {TableauEnseignantsCas("@dupont")}, "0102030405", ""},
      {p, "TelephonePortableEnseignant", {EnseignantCas("@dupont")}, "0607080910", ""},
      {p, "TelephonesPortablesTableauDEnseignants", {TableauEnseignantsCas("@dupont")}, "0607080910", ""},
      {p, "CiviliteEnseignant", {EnseignantCas("@dupont")}, "M.", ""},
      {p, "CivilitesTableauDEnseignants", {TableauEnseignantsCas("@dupont|@martin")}, "M.|", ""},
      {p, "DateDeNaissanceEnseignant", {EnseignantCas("@dupont")}, "1980-05-17", ""},
      {p, "DatesDeNaissanceTableauDEnseignants", {TableauEnseignantsCas("@dupont|@dupont")}, "1980-05-17|1980-05-17",
       ""},
      {p,
       "DatesDeNaissanceTableauDEnseignants",
       {TableauEnseignantsCas("@dupont|@salle")},
       "",
       InvalideEnseignantCas("@salle")},
      {p, "ProprietaireEnseignant", {EnseignantCas("@dupont")}, "", ""},
      {p, "ProprietairesTableauDEnseignants", {TableauEnseignantsCas("@martin")}, "", ""},
      // Hours: 9 places read 4h30, an empty separator is "h".
      {p, "MHJEnseignant", {EnseignantCas("@dupont"), TexteEnseignantCas("ASeparateur", "h")}, "4h30", ""},
      {p, "MHJEnseignant", {EnseignantCas("@dupont"), TexteEnseignantCas("ASeparateur", "")}, "4h30", ""},
      {p,
       "MHJTableauDEnseignants",
       {TableauEnseignantsCas("@dupont|@martin"), TexteEnseignantCas("ASeparateur", ":")},
       "4:30|0:00",
       ""},
      {p, "MHHEnseignant", {EnseignantCas("@dupont"), TexteEnseignantCas("ASeparateur", "h")}, "20h00", ""},
      {p, "MHHTableauDEnseignants", {TableauEnseignantsCas("@martin"), TexteEnseignantCas("ASeparateur", "")}, "0h00",
       ""},
      {p, "ApportAnnuelEnseignant", {EnseignantCas("@dupont"), TexteEnseignantCas("ASeparateur", "")}, "12.30", ""},
      {p, "ApportAnnuelEnseignant", {EnseignantCas("@dupont"), TexteEnseignantCas("ASeparateur", "h")}, "12h30", ""},
      {p,
       "ApportsAnnuelsTableauDEnseignants",
       {TableauEnseignantsCas("@dupont|@martin"), TexteEnseignantCas("ASeparateur", ":")},
       "12:30|-",
       ""},
      // The occupation of dupont's unplaced course (3 hours on 2 weeks), recounted first.
      {p, "OccupationAnnuelleEnseignant", {EnseignantCas("@dupont"), TexteEnseignantCas("ASeparateur", "")}, "6.00",
       ""},
      {p,
       "OccupationsAnnuellesTableauDEnseignants",
       {TableauEnseignantsCas("@martin|@dupont"), TexteEnseignantCas("ASeparateur", "h")},
       "0h00|6h00",
       ""},
      {p, "TauxOccupationAnnuelleEnseignant", {EnseignantCas("@martin")}, "  0 %", ""},
      {p, "TauxOccupationAnnuelleTableauDEnseignants", {TableauEnseignantsCas("@martin")}, "  0 %", ""},
      {p, "VolumeHoraireAnnuelEnseignant", {EnseignantCas("@martin"), TexteEnseignantCas("ASeparateur", "")},
       "0.00/2390.00", ""},
      {p,
       "VolumesHorairesAnnuelsTableauDEnseignants",
       {TableauEnseignantsCas("@martin"), TexteEnseignantCas("ASeparateur", "h")},
       "0h00/2390h00",
       ""},
      {p, "PonderationEnseignant", {EnseignantCas("@martin")}, " 0.00", ""},
      {p, "PonderationsTableauDEnseignants", {TableauEnseignantsCas("@martin|@dupont")}, " 0.00| 0.51", ""},
      // Without the CFA counters in the configuration every counter is empty.
      {p, "T1Enseignant", {EnseignantCas("@dupont")}, "", ""},
      {p, "T1TableauDEnseignants", {TableauEnseignantsCas("@dupont|@martin")}, "|", ""},
      {p, "T2ConvEnseignant", {EnseignantCas("@dupont")}, "", ""},
      {p, "T2ConvTableauDEnseignants", {TableauEnseignantsCas("@dupont")}, "", ""},
      {p, "T2RealEnseignant", {EnseignantCas("@dupont")}, "", ""},
      {p, "T2RealTableauDEnseignants", {TableauEnseignantsCas("@dupont")}, "", ""},
      {p, "T3Enseignant", {EnseignantCas("@dupont")}, "", ""},
      {p, "T3TableauDEnseignants", {TableauEnseignantsCas("@salle")}, "", InvalideEnseignantCas("@salle")},
      // Lookups: index 3 and 14 ignore case.
      {p,
       "AccederEnseignantParNomPrenomEtCode",
       {TexteEnseignantCas("ANom", "DUPONT"), TexteEnseignantCas("APrenom", "jean"), TexteEnseignantCas("ACode", "jdu")},
       "@dupont",
       ""},
      {p,
       "AccederEnseignantParNomPrenomEtCode",
       {TexteEnseignantCas("ANom", "Dupont"), TexteEnseignantCas("APrenom", "Jean"), TexteEnseignantCas("ACode", "XX")},
       "",
       "Aucun enseignant ne se nomme Dupont Jean avec le code « XX »."},
      {p,
       "AccederEnseignantParNomPrenomEtCode",
       {TexteEnseignantCas("ANom", ""), TexteEnseignantCas("APrenom", "Jean"), TexteEnseignantCas("ACode", "JDU")},
       "",
       "Le nom ne doit pas être vide."},
      {p, "AccederEnseignantParIdentifiant", {TexteEnseignantCas("AIdentifiant", "ens-01")}, "@dupont", ""},
      // An empty identifier is looked up like any other; never the unnamed teacher.
      {p, "AccederEnseignantParIdentifiant", {TexteEnseignantCas("AIdentifiant", "")}, PremierSansIdentifiantCas(), ""},
      {p,
       "AccederEnseignantParIdentifiant",
       {TexteEnseignantCas("AIdentifiant", "ENS-99")},
       "",
       "Aucun enseignant n'a l'identifiant « ENS-99 »."},
      {p,
       "AccederEnseignantParIdentifiant",
       {TexteEnseignantCas("AIdentifiant", "ENS-01 ")},
       "",
       "L'identifiant ne doit ni commencer ni finir par un espace."},
      // Creation: validators in order, then the teacher service.
      {p,
       "CreerEnseignant",
       {TexteEnseignantCas("ANom", ""), TexteEnseignantCas("APrenom", "A "), TexteEnseignantCas("ACode", "")},
       "",
       "Le nom ne doit pas être vide.",
       {"IServiceProfesseur"}},
      {p,
       "CreerEnseignant",
       {TexteEnseignantCas("ANom", "Neuf"), TexteEnseignantCas("APrenom", "Anne "), TexteEnseignantCas("ACode", "")},
       "",
       "Le prénom ne doit ni commencer ni finir par un espace.",
       {"IServiceProfesseur"}},
      {p,
       "CreerEnseignant",
       {TexteEnseignantCas("ANom", "Neuf"), TexteEnseignantCas("APrenom", ""),
        TexteEnseignantCas("ACode", std::string(17, 'C'))},
       "",
       "Le code ne doit pas dépasser 16 caractères.",
       {"IServiceProfesseur"}},
      {p,
       "CreerEnseignant",
       {TexteEnseignantCas("ANom", std::string(30, 'N')), TexteEnseignantCas("APrenom", ""),
        TexteEnseignantCas("ACode", "")},
       "=@neuf",
       "",
       {"IServiceProfesseur.Creer('', '" + std::string(30, 'N') + "', '')"}},
      {p,
       "CreerEnseignant",
       {TexteEnseignantCas("ANom", "Refus"), TexteEnseignantCas("APrenom", "Paul"), TexteEnseignantCas("ACode", "RP")},
       "",
       "Impossible de créer l'enseignant Refus Paul (code « RP »)." + s,
       {"IServiceProfesseur.Creer('RP', 'Refus', 'Paul')"},
       "IServiceProfesseur.Creer"},
      {p,
       "CreerEnseignantAvecIdentifiant",
       {TexteEnseignantCas("ANom", "Ident"), TexteEnseignantCas("APrenom", "Anne"), TexteEnseignantCas("ACode", "IA"),
        TexteEnseignantCas("AIdentifiant", std::string(81, 'I'))},
       "",
       "L'identifiant ne doit pas dépasser 80 caractères.",
       {"IServiceProfesseur"}},
      {p,
       "CreerEnseignantAvecIdentifiant",
       {TexteEnseignantCas("ANom", "Ident"), TexteEnseignantCas("APrenom", "Anne"), TexteEnseignantCas("ACode", "IA"),
        TexteEnseignantCas("AIdentifiant", "ENS-03")},
       "=@ident",
       "",
       {"IServiceProfesseur.Creer('IA', 'Ident', 'Anne')"}},
      {p, "AccederEnseignantParIdentifiant", {TexteEnseignantCas("AIdentifiant", "ENS-03")}, "@ident", ""},
      // The identifier refused, dupont's already: the teacher stays, without it.
      {p,
       "CreerEnseignantAvecIdentifiant",
       {TexteEnseignantCas("ANom", "Ident2"), TexteEnseignantCas("APrenom", "Anne"), TexteEnseignantCas("ACode", "I2"),
        TexteEnseignantCas("AIdentifiant", "ENS-01")},
       "",
       "L'enseignant Ident2 Anne (code « I2 ») est créé, mais l'identifiant « ENS-01 » n'a pas pu lui être donné." + s,
       {"IServiceProfesseur.Creer('I2', 'Ident2', 'Anne')"},
       "=IServiceRessource.ModifierIdentifiant"},
      {p,
       "AccederEnseignantParNomPrenomEtCode",
       {TexteEnseignantCas("ANom", "Ident2"), TexteEnseignantCas("APrenom", "Anne"), TexteEnseignantCas("ACode", "I2")},
       "=@ident2",
       ""},
      {p, "IdentifiantEnseignant", {EnseignantCas("@ident2")}, "", ""},
      // Deletion: nothing while a key is invalid; a refusal names the teachers left.
      {p,
       "SupprimerTableauDEnseignants",
       {TableauEnseignantsCas("@ident|@salle")},
       "",
       InvalideEnseignantCas("@salle"),
       {"IServiceClasse"}},
      {p, "CleEnseignantEstValide", {EnseignantCas("@ident")}, "true", ""},
      {p,
       "SupprimerEnseignant",
       {EnseignantCas("@ident")},
       "",
       "Impossible de supprimer l'enseignant de clé @ident.",
       {},
       "IServiceRessource.SupprimerTableau"},
      {p,
       "SupprimerTableauDEnseignants",
       {TableauEnseignantsCas("@ident2|@ident|@ident2")},
       "",
       "Impossible de supprimer les enseignants de clés @ident et @ident2.",
       {},
       "IServiceRessource.SupprimerTableau"},
      // Then the resource service deletes them, each key once; its cascade
      // takes each off the classes' preferred diplomas.
      {p,
       "SupprimerEnseignant",
       {EnseignantCas("@neuf")},
       "",
       "",
       {"IServiceClasse.SupprimerDiplomePreferentiel(@?)"}},
      {p, "CleEnseignantEstValide", {EnseignantCas("@neuf")}, "false", ""},
      {p,
       "SupprimerTableauDEnseignants",
       {TableauEnseignantsCas("@ident2|@ident|@ident2")},
       "",
       "",
       {"IServiceClasse.SupprimerDiplomePreferentiel(@?)", "IServiceClasse.SupprimerDiplomePreferentiel(@?)"}},
      {p, "ClesEnseignantsValidesTableauDEnseignants", {TableauEnseignantsCas("@ident|@ident2|@martin")}, "@martin",
       ""},
      // Writes on the resource service: the name, the code (case alone sends
      // nothing), the identifier.
      {p, "ModifierNomEnseignant", {EnseignantCas("@dupont"), TexteEnseignantCas("ANom", "Dupont")}, "", ""},
      {p, "ModifierNomEnseignant", {EnseignantCas("@dupont"), TexteEnseignantCas("ANom", "")}, "",
       "Le nom ne doit pas être vide."},
      {p, "ModifierNomEnseignant", {EnseignantCas("@dupont"), TexteEnseignantCas("ANom", std::string(31, 'n'))}, "",
       "Le nom ne doit pas dépasser 30 caractères."},
      {p, "ModifierNomEnseignant", {EnseignantCas("@salle"), TexteEnseignantCas("ANom", "X")}, "",
       InvalideEnseignantCas("@salle")},
      {p, "ModifierNomEnseignant", {EnseignantCas("@dupont"), TexteEnseignantCas("ANom", "Durand")}, "",
       "Échec de la modification du nom de l'enseignant @dupont." + s, {}, "IServiceRessource.ModifierNom"},
      {p, "ModifierNomEnseignant", {EnseignantCas("@martin"), TexteEnseignantCas("ANom", "Martin")}, "", ""},
      {p, "NomEnseignant", {EnseignantCas("@martin")}, "Martin", ""},
      {p, "ModifierNomEnseignant", {EnseignantCas("@martin"), TexteEnseignantCas("ANom", "martin")}, "", ""},
      {p, "ModifierCodeEnseignant", {EnseignantCas("@martin"), TexteEnseignantCas("ACode", "ABC")}, "", ""},
      {p, "CodeEnseignant", {EnseignantCas("@martin")}, "abc", ""},
      {p, "ModifierCodeEnseignant", {EnseignantCas("@martin"), TexteEnseignantCas("ACode", std::string(17, 'c'))}, "",
       "Le code ne doit pas dépasser 16 caractères."},
      {p, "ModifierCodeEnseignant", {EnseignantCas("@martin"), TexteEnseignantCas("ACode", "XYZ")}, "",
       "Échec de la modification du code de l'enseignant @martin." + s, {}, "IServiceRessource.ModifierCode"},
      {p, "ModifierIdentifiantEnseignant", {EnseignantCas("@martin"), TexteEnseignantCas("AIdentifiant", "ENS-02")},
       "", ""},
      {p, "IdentifiantEnseignant", {EnseignantCas("@martin")}, "ENS-02", ""},
      {p, "ModifierIdentifiantEnseignant", {EnseignantCas("@martin"), TexteEnseignantCas("AIdentifiant", "")}, "", ""},
      {p, "ModifierIdentifiantEnseignant", {EnseignantCas("@martin"), TexteEnseignantCas("AIdentifiant", " E")}, "",
       "L'identifiant ne doit ni commencer ni finir par un espace."},
      // dupont's: the service refuses an identifier another teacher holds.
      {p, "ModifierIdentifiantEnseignant", {EnseignantCas("@martin"), TexteEnseignantCas("AIdentifiant", "ENS-01")},
       "", "Échec de la modification de l'identifiant de l'enseignant @martin." + s, {},
       "=IServiceRessource.ModifierIdentifiant"},
      // The password: its length first, then the service's own account, which
      // is not authorised here; never answered.
      {p,
       "ModifierMotDePasseEnseignant",
       {EnseignantCas("@dupont"), TexteEnseignantCas("AMotDePasse", std::string(31, 'm'))},
       "",
       "Le mot de passe ne doit pas dépasser 30 caractères."},
      {p,
       "ModifierMotDePasseEnseignant",
       {EnseignantCas("@dupont"), TexteEnseignantCas("AMotDePasse", " avec blancs ")},
       "",
       "Seul un administrateur peut modifier le mot de passe de l'enseignant @dupont." + s},
      // Civility: found by its text, or created.
      {p, "ModifierCiviliteEnseignant", {EnseignantCas("@dupont"), TexteEnseignantCas("ACivilite", "M.")}, "", "",
       {"IServiceProfesseur"}},
      {p,
       "ModifierCiviliteEnseignant",
       {EnseignantCas("@dupont"), TexteEnseignantCas("ACivilite", "Dr")},
       "",
       "",
       {"IServiceProfesseur.ModifierCivilite(@dupont, @?)"}},
      {p, "ModifierCiviliteEnseignant", {EnseignantCas("@dupont"), TexteEnseignantCas("ACivilite", "M.")}, "", ""},
      {p,
       "ModifierCiviliteEnseignant",
       {EnseignantCas("@martin"), TexteEnseignantCas("ACivilite", "Mme")},
       "",
       "Échec de la modification de la civilité de l'enseignant @martin." + s,
       {"IServiceProfesseur.ModifierCivilite(@martin, @?)"},
       "IServiceProfesseur.ModifierCivilite"},
      {p, "ModifierCiviliteEnseignant", {EnseignantCas("@dupont"), TexteEnseignantCas("ACivilite", "Mme ")}, "",
       "La civilité ne doit ni commencer ni finir par un espace.",
       {"IServiceProfesseur"}},
      {p, "ModifierCiviliteEnseignant", {EnseignantCas("@dupont"), TexteEnseignantCas("ACivilite", "Madame")}, "",
       "La civilité ne doit pas dépasser 5 caractères.",
       {"IServiceProfesseur"}},
      // Town: the empty text clears it; an unknown one is created, then set.
      {p, "ModifierVilleEnseignant", {EnseignantCas("@dupont"), TexteEnseignantCas("AVille", "PARIS ESSAI")}, "", "",
       {"IServiceProfesseur"}},
      {p,
       "ModifierVilleEnseignant",
       {EnseignantCas("@dupont"), TexteEnseignantCas("AVille", "")},
       "",
       "",
       {"IServiceProfesseur.ModifierVille(@dupont, 0)"}},
      {p,
       "ModifierVilleEnseignant",
       {EnseignantCas("@martin"), TexteEnseignantCas("AVille", "Lyon essai")},
       "",
       "",
       {"IServiceProfesseur.ModifierVille(@martin, @?)"}},
      {p, "ModifierVilleEnseignant", {EnseignantCas("@martin"), TexteEnseignantCas("AVille", "")}, "", ""},
      {p,
       "ModifierVilleEnseignant",
       {EnseignantCas("@martin"), TexteEnseignantCas("AVille", "Paris essai")},
       "",
       "Échec de la modification de la ville de l'enseignant @martin." + s,
       {"IServiceProfesseur.ModifierVille(@martin, @paris)"},
       "IServiceProfesseur.ModifierVille"},
      {p, "ModifierVilleEnseignant", {EnseignantCas("@martin"), TexteEnseignantCas("AVille", std::string(31, 'v'))},
       "", "La ville ne doit pas dépasser 30 caractères.",
       {"IServiceProfesseur"}},
      // Date of birth.
      {p,
       "ModifierDateDeNaissanceEnseignant",
       {EnseignantCas("@dupont"), DateEnseignantCas("ADateDeNaissance", "1980-05-17")},
       "",
       "",
       {"IServiceProfesseur"}},
      {p,
       "ModifierDateDeNaissanceEnseignant",
       {EnseignantCas("@dupont"), DateEnseignantCas("ADateDeNaissance", "1981-01-02")},
       "",
       "",
       {"IServiceProfesseur.ModifierDate(@dupont, 29588.000000)"}},
      {p,
       "ModifierDateDeNaissanceEnseignant",
       {EnseignantCas("@martin"), DateEnseignantCas("ADateDeNaissance", "1981-01-02")},
       "",
       "Échec de la modification de la date de naissance de l'enseignant @martin." + s,
       {"IServiceProfesseur.ModifierDate(@martin, 29588.000000)"},
       "IServiceProfesseur.ModifierDate"},
      // Hours as places: 4h30 and 4,5 are the 9 stored, 4h15 is no whole place,
      // 11 hours pass the day; -2 is 0 places.
      {p, "ModifierMHJEnseignant", {EnseignantCas("@dupont"), TexteEnseignantCas("AMHJ", "4h30")}, "", ""},
      {p, "ModifierMHJEnseignant", {EnseignantCas("@dupont"), TexteEnseignantCas("AMHJ", "4,5")}, "", ""},
      {p, "ModifierMHJEnseignant", {EnseignantCas("@dupont"), TexteEnseignantCas("AMHJ", "4h15")}, "",
       "La durée n'est pas un nombre entier de pas horaires de la grille."},
      {p, "ModifierMHJEnseignant", {EnseignantCas("@dupont"), TexteEnseignantCas("AMHJ", jour)}, "",
       "La durée dépasse le maximum permis."},
      {p, "ModifierMHJEnseignant", {EnseignantCas("@dupont"), TexteEnseignantCas("AMHJ", " 4h30")}, "",
       "Le maximum d'heures ne doit ni commencer ni finir par un espace."},
      {p, "ModifierMHJEnseignant", {EnseignantCas("@dupont"), TexteEnseignantCas("AMHJ", "4h3x")}, "",
       "La durée est mal formée (par exemple 1h30 ou 1,5)."},
      {p, "ModifierMHJEnseignant", {EnseignantCas("@dupont"), TexteEnseignantCas("AMHJ", "-2")}, "", ""},
      {p, "MHJEnseignant", {EnseignantCas("@dupont"), TexteEnseignantCas("ASeparateur", "h")}, "0h00", ""},
      {p, "ModifierMHJEnseignant", {EnseignantCas("@dupont"), TexteEnseignantCas("AMHJ", "4h30")}, "", ""},
      {p, "ModifierMHJEnseignant", {EnseignantCas("@dupont"), TexteEnseignantCas("AMHJ", "5h")}, "",
       "Échec de la modification du maximum d'heures par jour de l'enseignant @dupont." + s, {},
       "IServiceRessource.ModifierMaxHeuresJour"},
      {p, "ModifierMHHEnseignant", {EnseignantCas("@martin"), TexteEnseignantCas("AMHH", semaine)}, "", ""},
      {p, "MHHEnseignant", {EnseignantCas("@martin"), TexteEnseignantCas("ASeparateur", "h")}, semaine + "00", ""},
      {p, "ModifierMHHEnseignant", {EnseignantCas("@martin"), TexteEnseignantCas("AMHH", semaine + "30")}, "",
       "La durée dépasse le maximum permis."},
      {p, "ModifierMHHEnseignant", {EnseignantCas("@martin"), TexteEnseignantCas("AMHH", "")}, "", ""},
      {p, "ModifierMHHEnseignant", {EnseignantCas("@martin"), TexteEnseignantCas("AMHH", "1h")}, "",
       "Échec de la modification du maximum d'heures par semaine de l'enseignant @martin." + s, {},
       "IServiceRessource.ModifierMaxHeuresHebdo"},
      // The quota: minutes typed, hundredths stored (1:30 is 150, 0:20 is 33).
      {p, "ModifierApportAnnuelEnseignant", {EnseignantCas("@dupont"), TexteEnseignantCas("AApportAnnuel", "12:30")},
       "", "",
       {"IServiceProfesseur"}},
      {p, "ModifierApportAnnuelEnseignant", {EnseignantCas("@dupont"), TexteEnseignantCas("AApportAnnuel", "12:75")},
       "", "La durée est mal formée (par exemple 1h30 ou 1,5).",
       {"IServiceProfesseur"}},
      {p, "ModifierApportAnnuelEnseignant", {EnseignantCas("@dupont"), TexteEnseignantCas("AApportAnnuel", " 12:30")},
       "", "L'apport annuel ne doit pas commencer ni finir par un espace.",
       {"IServiceProfesseur"}},
      {p,
       "ModifierApportAnnuelEnseignant",
       {EnseignantCas("@dupont"), TexteEnseignantCas("AApportAnnuel", "1:30")},
       "",
       "",
       {"IServiceProfesseur.ModifierQuotiteService(@dupont, 150)"}},
      {p,
       "ModifierApportAnnuelEnseignant",
       {EnseignantCas("@martin"), TexteEnseignantCas("AApportAnnuel", "0:20")},
       "",
       "Échec de la modification de l'apport annuel de l'enseignant @martin." + s,
       {"IServiceProfesseur.ModifierQuotiteService(@martin, 33)"},
       "IServiceProfesseur.ModifierQuotiteService"},
      {p, "ModifierApportAnnuelEnseignant", {EnseignantCas("@martin"), TexteEnseignantCas("AApportAnnuel", "")}, "",
       "",
       {"IServiceProfesseur"}},
      // The owner: the service's account is refused before the name is read.
      {p,
       "ModifierProprietaireEnseignant",
       {EnseignantCas("@dupont"), TexteEnseignantCas("AProprietaire", "PERSONNE")},
       "",
       "Seul un administrateur peut modifier le propriétaire de l'enseignant." + s},
      {p,
       "ModifierProprietaireEnseignant",
       {EnseignantCas("@prof_vide"), TexteEnseignantCas("AProprietaire", "PERSONNE")},
       "",
       InvalideEnseignantCas("@prof_vide")},
      // Subjects: added with no lookup first, removed.
      {p, "MatieresEnseignant", {EnseignantCas("@dupont")}, "@maths", ""},
      {p, "MatieresEnseignant", {EnseignantCas("@martin")}, "", ""},
      {p, "AjouterMatiereEnseignant", {EnseignantCas("@martin"), CleEnseignantCas("AMatiere", "@physique")}, "", ""},
      {p, "MatieresEnseignant", {EnseignantCas("@martin")}, "@physique", ""},
      {p, "EnleverMatiereEnseignant", {EnseignantCas("@martin"), CleEnseignantCas("AMatiere", "@physique")}, "", ""},
      {p, "MatieresEnseignant", {EnseignantCas("@martin")}, "", ""},
      {p,
       "AjouterMatiereEnseignant",
       {EnseignantCas("@martin"), CleEnseignantCas("AMatiere", "@matiere_vide")},
       "",
       "Clé de matière invalide : @matiere_vide."},
      {p,
       "AjouterMatiereEnseignant",
       {EnseignantCas("@martin"), CleEnseignantCas("AMatiere", "@physique")},
       "",
       "Échec de l'ajout d'une matière à un enseignant (clés @martin et @physique)." + s,
       {},
       "IServiceRessource.AjouterMatiere"},
      {p,
       "EnleverMatiereEnseignant",
       {EnseignantCas("@dupont"), CleEnseignantCas("AMatiere", "@maths")},
       "",
       "Échec du retrait d'une matière d'un enseignant (clés @dupont et @maths)." + s,
       {},
       "IServiceRessource.EnleverMatiere"},
      {p,
       "EnleverMatiereEnseignant",
       {EnseignantCas("@salle"), CleEnseignantCas("AMatiere", "@maths")},
       "",
       InvalideEnseignantCas("@salle")},
      // Courses and domains.
      {p, "CoursEnseignant", {EnseignantCas("@dupont")}, "@simple", ""},
      {p, "CoursEnseignant", {EnseignantCas("@martin")}, "", ""},
      {p,
       "CoursEnseignantEntre2Dates",
       {EnseignantCas("@dupont"), DateEnseignantCas("ADate1", DateEnseignantXsdCas(premiere + 14)),
        DateEnseignantCas("ADate2", DateEnseignantXsdCas(premiere + 20))},
       "@simple",
       ""},
      // Weeks 4 alone: the relation's weeks 3 and 5 are not met.
      {p,
       "CoursEnseignantEntre2Dates",
       {EnseignantCas("@dupont"), DateEnseignantCas("ADate1", DateEnseignantXsdCas(premiere + 21)),
        DateEnseignantCas("ADate2", DateEnseignantXsdCas(premiere + 27))},
       "",
       ""},
      // Dates beyond the calendar are clipped to it, not a reason for nothing.
      {p,
       "CoursEnseignantEntre2Dates",
       {EnseignantCas("@dupont"), DateEnseignantCas("ADate1", DateEnseignantXsdCas(premiere + 400)),
        DateEnseignantCas("ADate2", DateEnseignantXsdCas(premiere - 100))},
       "@simple",
       ""},
      {p, "EnseignantsCours", {CleEnseignantCas("ACours", "@simple")}, "@dupont", ""},
      {p, "EnseignantsCours", {CleEnseignantCas("ACours", "0")}, "", "Clé de cours invalide : 0."},
      {p,
       "DomaineEnseignantDansLeCours",
       {EnseignantCas("@dupont"), CleEnseignantCas("ACours", "@simple")},
       "3|5",
       ""},
      {p, "DomaineEnseignantDansLeCours", {EnseignantCas("@martin"), CleEnseignantCas("ACours", "@simple")}, "", ""},
      {p,
       "ModifierDomaineEnseignantDansLeCours",
       {EnseignantCas("@martin"), CleEnseignantCas("ACours", "@simple"), SemainesEnseignantCas("")},
       "",
       ""},
      {p,
       "ModifierDomaineEnseignantDansLeCours",
       {EnseignantCas("@dupont"), CleEnseignantCas("ACours", "@simple"), SemainesEnseignantCas("3|53")},
       "",
       "Une semaine est comprise entre 1 et 52."},
      {p,
       "ModifierDomaineEnseignantDansLeCours",
       {EnseignantCas("@dupont"), CleEnseignantCas("ACours", "@simple"), SemainesEnseignantCas("3")},
       "",
       ""},
      {p,
       "DomaineEnseignantDansLeCours",
       {EnseignantCas("@dupont"), CleEnseignantCas("ACours", "@simple")},
       "3",
       ""},
      {p,
       "ModifierDomaineEnseignantDansLeCours",
       {EnseignantCas("@dupont"), CleEnseignantCas("ACours", "@simple"), SemainesEnseignantCas("5|3")},
       "",
       ""},
      {p,
       "ModifierDomaineEnseignantDansLeCours",
       {EnseignantCas("@dupont"), CleEnseignantCas("ACours", "@simple"), SemainesEnseignantCas("3|5")},
       "",
       ""},
      {p,
       "ModifierDomaineEnseignantDansLeCours",
       {EnseignantCas("@dupont"), CleEnseignantCas("ACours", "@simple"), SemainesEnseignantCas("4")},
       "",
       "Échec de la modification du domaine de l'enseignant @dupont dans le cours @simple." + s,
       {},
       "IServiceCours.ModifierRelation"},
      {p,
       "DomaineEnseignantDansLeCours",
       {EnseignantCas("@dupont"), CleEnseignantCas("ACours", "@simple")},
       "3|5",
       ""},
      // Extraction: the local flag of the relation to itself.
      {p, "EnseignantEstExtrait", {EnseignantCas("@dupont")}, "true", ""},
      {p, "EnseignantEstExtrait", {EnseignantCas("@martin")}, "false", ""},
      {p,
       "RestreindreTableauDEnseignantsAuxEnseignantsExtraits",
       {TableauEnseignantsCas("@dupont|@martin|@dupont")},
       "@dupont|@dupont",
       ""},
      {p,
       "ExtraireTableauDEnseignants",
       {TableauEnseignantsCas("@martin|@salle"), BooleenEnseignantCas("ASontExtraits", "true")},
       "",
       InvalideEnseignantCas("@salle")},
      {p, "EnseignantEstExtrait", {EnseignantCas("@martin")}, "true", ""},
      {p, "ExtraireEnseignant", {EnseignantCas("@martin"), BooleenEnseignantCas("AEstExtrait", "false")}, "", ""},
      {p, "EnseignantEstExtrait", {EnseignantCas("@martin")}, "false", ""},
      // Sorts: by key, by name, first name and code, by first name and name, by
      // identifier; duplicates stay.
      {p, "TrierTableauDEnseignantsParCle", {TableauEnseignantsCas("@martin|@dupont|@martin")},
       "@dupont|@martin|@martin", ""},
      {p, "TrierTableauDEnseignantsParNomPrenomEtCode", {TableauEnseignantsCas("@martin|@dupont")}, "@dupont|@martin",
       ""},
      {p, "TrierTableauDEnseignantsParPrenomEtNom", {TableauEnseignantsCas("@dupont|@martin")}, "@martin|@dupont", ""},
      {p, "TrierTableauDEnseignantsParIdentifiant", {TableauEnseignantsCas("@dupont|@martin")}, "@martin|@dupont", ""},
      {p, "TrierTableauDEnseignantsParCle", {TableauEnseignantsCas("@dupont|@classe")}, "",
       InvalideEnseignantCas("@classe")},
  };
  // The teacher service's text writes: unchanged, refused by its fake,
  // too long or with blanks.
  struct TEcritureCas {
    // The port's operation, which is the same in the six rows made from an entry.
    const char* Operation;
    // Name of the text argument that carries the value; it differs from one operation to the next,
    // while the teacher's key is AEnseignant for all of them.
    const char* Partie;
    // Name of the method on IServiceProfesseur, without the service. It does not always follow the
    // operation's name: ModifierEMailEnseignant sends ModifierEmail, and
    // ModifierNomJeuneFilleEnseignant sends ModifierNomJF. The loop uses it both for the expected
    // call and for the refusal.
    const char* Methode;
    // Stocke has to equal what the fixture holds for dupont, or the row for an unchanged value
    // would send a call. Nouveau has to differ from it and pass the validators. Echec is the first
    // line of the refusal, without the server's sentence, which the loop adds; Erreur is the
    // complete validator message.
    std::string Stocke, Nouveau, Echec, Erreur;
    // A value the validators must stop, matched to Erreur: either one character past the limit,
    // such as 750011 for a postal code of 5, or a blank at one end. Changing one of the two fields
    // means changing the other.
    std::string Mauvais;
  };
  // The entries also show where the fields differ: the first address line accepts " 2 rue " with
  // its blanks and is bounded by length alone, while the e-mail refuses a leading blank and the
  // maiden name a trailing one. The second address line uses an empty Nouveau, so clearing a field
  // counts as a normal write.
  const TEcritureCas ecritures[] = {
      {"ModifierPrenomEnseignant", "APrenom", "ModifierPrenom", "Jean", "Jacques",
       "Échec de la modification du prénom de l'enseignant @dupont.", "Le prénom ne doit pas dépasser 30 caractères.",
       std::string(31, 'p')},
      {"ModifierEMailEnseignant", "AEMail", "ModifierEmail", "jean.dupont_essai.fr", "j_essai.fr",
       "Échec de la modification de l'adresse électronique de l'enseignant @dupont.",
       "L'adresse électronique ne doit ni commencer ni finir par un espace.", " j_essai.fr"},
      {"ModifierNomJeuneFilleEnseignant", "ANomJeuneFille", "ModifierNomJF", "Durand", "Petit",
       "Échec de la modification du nom de jeune fille de l'enseignant @dupont.",
       "Le nom ne doit ni commencer ni finir par un espace.", "Petit "},
      {"ModifierAdresse1Enseignant", "AAdresse1", "ModifierAdresse1", "1 rue de l'Essai", " 2 rue ",
       "Échec de la modification de la première ligne d'adresse de l'enseignant @dupont.",
       "L'adresse ne doit pas dépasser 60 caractères.", std::string(61, 'a')},
      {"ModifierAdresse2Enseignant", "AAdresse2", "ModifierAdresse2", "Batiment B", "",
       "Échec de la modification de la deuxième ligne d'adresse de l'enseignant @dupont.",
       "L'adresse ne doit pas dépasser 60 caractères.", std::string(61, 'a')},
      {"ModifierCodePostalEnseignant", "ACodePostal", "ModifierCodePostal", "75001", "13001",
       "Échec de la modification du code postal de l'enseignant @dupont.",
       "Le code postal ne doit pas dépasser 5 caractères.", "750011"},
      {"ModifierTelephoneFixeEnseignant", "ATelephoneFixe", "ModifierTelephoneFixe", "0102030405", "0499",
       "Échec de la modification du téléphone fixe de l'enseignant @dupont.",
       "Le numéro de téléphone ne doit pas dépasser 20 caractères.", std::string(21, '0')},
      {"ModifierTelephonePortableEnseignant", "ATelephonePortable", "ModifierTelephonePortable", "0607080910", "07",
       "Échec de la modification du téléphone portable de l'enseignant @dupont.",
       "Le numéro de téléphone ne doit pas dépasser 20 caractères.", std::string(21, '0')},
  };
  // Eight entries give 48 rows, six for each. Inside an entry the order counts, since every write
  // starts from the value left by the row before; between entries it does not, as each one works
  // on its own field of dupont.
  for (const TEcritureCas& e : ecritures) {
    // The call as the rows expect it, for instance IServiceProfesseur.ModifierPrenom(@dupont,
    // 'Jacques'); an empty Nouveau leaves two quotes side by side. The text goes in unescaped,
    // which is enough because no Nouveau here contains a quote.
    const std::string envoi = std::string("IServiceProfesseur.") + e.Methode + "(@dupont, '" + e.Nouveau + "')";
    // Writes the value already held: the operation succeeds, yet the service is named without a
    // method because nothing has to be sent. This must come first, while the field still has the
    // fixture's value.
    cas.push_back({p, e.Operation, {EnseignantCas("@dupont"), TexteEnseignantCas(e.Partie, e.Stocke)}, "", "",
                   {"IServiceProfesseur"}});
    // The first real change: no message, and exactly the call built above with the new text
    // between quotes.
    cas.push_back({p, e.Operation, {EnseignantCas("@dupont"), TexteEnseignantCas(e.Partie, e.Nouveau)}, "", "",
                   {envoi}});
    // Puts the old value back, so that the next row is again a change. Without it Nouveau would
    // already be stored, the operation would take it for unchanged, and the refusal would not be
    // reached. The row gives no expected calls, since the write itself was covered just before.
    cas.push_back({p, e.Operation, {EnseignantCas("@dupont"), TexteEnseignantCas(e.Partie, e.Stocke)}, "", ""});
    // The same change with the service method made to refuse. The call is still expected, because
    // the refusal comes from the service after it has been sent, and the message is Echec followed
    // by the server's sentence. The field should keep Stocke.
    cas.push_back({p, e.Operation, {EnseignantCas("@dupont"), TexteEnseignantCas(e.Partie, e.Nouveau)}, "",
                   e.Echec + s, {envoi}, std::string("IServiceProfesseur.") + e.Methode});
    // The validator stops the value before the service: the message is Erreur alone, without the
    // server's sentence, and no method is expected.
    cas.push_back({p, e.Operation, {EnseignantCas("@dupont"), TexteEnseignantCas(e.Partie, e.Mauvais)}, "", e.Erreur,
                   {"IServiceProfesseur"}});
    // The unnamed teacher is refused as a key. The text sent is a valid one, so the message can
    // come from the key alone, and again nothing should go to the service.
    cas.push_back({p, e.Operation, {EnseignantCas("@prof_vide"), TexteEnseignantCas(e.Partie, e.Stocke)}, "",
                   InvalideEnseignantCas("@prof_vide"), {"IServiceProfesseur"}});
  }
  // The unrolled rows follow the fixed ones, after the sorts and extractions. They still find the
  // stored texts they start from, because the fixed rows read these fields of dupont but do not
  // change them.
  return cas;
}

}  // namespace tq
