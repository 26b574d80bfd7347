// The Regroupements port's cases: every operation over HTTP in the three
// modes, on the fixture's grouping reg (Essai regroupement, ERG, REG-01, 40
// students, holding the class classe, in the course fils on weeks 3 and 5)
// and the unnamed groupe_vide, beside the generated groupings. The group
// service is still a recording fake; the resource and course services have
// landed, and the course service refuses without the hosted base's rights.
#include <string>
#include <vector>

#include "model/base/sup_net_base.h"
#include "model/entities/ressource.h"
#include "replica/parameters/parametres_temps.h"
#include "tools/essai_vrex/tests/cas_vrex.h"

namespace tq {

namespace {

// Builds the ordered list of calls the grouping port must answer, with the value or the fault
// expected from each. The order is part of the data: a case may read what an earlier one wrote, or
// use a key that an earlier creation bound with "=@", as "=@neuf" does for the later "@neuf". A
// literal table covers reads, courses, extraction, creation, sorts and deletions. A smaller table
// of text writes is then expanded by a loop and appended, on a grouping the deletions have spared.
const std::string kServeurRegroupementsCas =
    "\r\nLe serveur de planification a refusé la demande ou n'a pas pu la "
    "traiter.";

// The key is passed as text, so it can be a symbolic name such as "@reg" as well as a bare number
// such as "0".
TArgumentCasVrex RegroupementCas(const char* v) { return {"ARegroupement", "unsignedInt", v}; }
// Items are separated by "|", and duplicates are sent as they stand: "@reg|@reg" asks for the same
// grouping twice and expects two answers.
TArgumentCasVrex TableauRegroupementsCas(const char* v) { return {"ATableau", "unsignedInt[]", v}; }
// The parameter name is left to the caller because the operations name their text differently:
// ANom, ACode, AIdentifiant, ASeparateur or AProprietaire. The name must match the operation's
// own.
TArgumentCasVrex TexteRegroupementCas(const char* nom, std::string v) { return {nom, "string", std::move(v)}; }
// Only for the operations that take a course; where a grouping is needed as well, its argument
// comes first.
TArgumentCasVrex CoursRegroupementCas(const char* v) { return {"ACours", "unsignedInt", v}; }

// The key keeps its symbolic form, so "@classe" gives "Clé de regroupement invalide : @classe.".
// Cases on key arrays use it too when a single wrong key stops the whole call.
std::string InvalideRegroupementCas(const std::string& cle) { return "Clé de regroupement invalide : " + cle + "."; }

}  // namespace

// Needs a current base, since the first date and the lists of groupings are read while the table
// is being built. The expected count and list are therefore those from before any case runs, and
// their two cases must stay ahead of the creations. The sorts depend on order too: by identifier
// "@neuf" comes before "@reg" because its identifier is still empty, and the writes appended below
// give it "REG-04", which would sort after "REG-01".
TQ_TABLE_CAS_VREX(Regroupements) {
  // The server's line is appended where a service or an authorisation refuses the change. Faults
  // found by checking the arguments, such as an empty name or a week 53, are expected without it.
  const std::string p = "Regroupements", s = kServeurRegroupementsCas;
  // Anchors the date cases to the planning instead of a fixed calendar: from 10 days before it to
  // 400 days after it, the interval holds the 52 weeks and so the weeks 3 and 5 of "@fils".
  const TDateTime premiere = GetBaseCourante()->ParametresTemps()->PremiereDate();
  // Given to two cases on the domain. With "@simple" and an empty domain no fault is expected,
  // because there is no relation to change; with "@fils" and week 3 the refusal must be reported.
  // The same call is then repeated without it, succeeds, and the domain reads "3" instead of
  // "3|5".
  const std::string sansDroits = "IServiceCours.ModifierRelationCours";
  // A case gives the port, the operation, the typed arguments, the expected answer and the
  // expected fault. Some add what the group service should record, then the service method run
  // without rights. The recorded creation has the code before the name, the reverse of the port's
  // arguments: ANom "Refus" and ACode "RF" become Creer('RF', 'Refus', 0). Cases whose arguments
  // are refused name the service alone, without a call.
  std::vector<TCasVrex> cas = {
      // Keys: a class, the unnamed grouping and 0 are none.
      {p, "CleRegroupementEstValide", {RegroupementCas("@reg")}, "true", ""},
      {p, "CleRegroupementEstValide", {RegroupementCas("@classe")}, "false", ""},
      {p, "CleRegroupementEstValide", {RegroupementCas("@groupe_vide")}, "false", ""},
      {p, "CleRegroupementEstValide", {RegroupementCas("0")}, "false", ""},
      {p,
       "ClesRegroupementsValidesTableauDeRegroupements",
       {TableauRegroupementsCas("@reg|@classe|@reg")},
       "@reg|@reg",
       ""},
      {p,
       "ClesRegroupementsInvalidesTableauDeRegroupements",
       {TableauRegroupementsCas("@groupe_vide|@reg|@classe")},
       "@groupe_vide|@classe",
       ""},
      {p, "NombreRegroupements", {}, std::to_string(RessourcesGenreCasVrex(GenreGroupe).size()), ""},
      {p, "TousLesRegroupements", {}, TexteRessourcesGenreCasVrex(GenreGroupe), ""},
      // Reads.
      {p, "NomRegroupement", {RegroupementCas("@reg")}, "Essai regroupement", ""},
      {p,
       "NomsTableauDeRegroupements",
       {TableauRegroupementsCas("@reg|@reg")},
       "Essai regroupement|Essai regroupement",
       ""},
      {p,
       "NomsTableauDeRegroupements",
       {TableauRegroupementsCas("@reg|@classe|@groupe_vide")},
       "",
       "Clés de regroupements invalides : @classe et @groupe_vide."},
      {p, "CodeRegroupement", {RegroupementCas("@reg")}, "ERG", ""},
      {p, "CodesTableauDeRegroupements", {TableauRegroupementsCas("@reg")}, "ERG", ""},
      {p, "IdentifiantRegroupement", {RegroupementCas("@reg")}, "REG-01", ""},
      {p, "IdentifiantsTableauDeRegroupements", {TableauRegroupementsCas("@reg")}, "REG-01", ""},
      {p, "EffectifSaisiRegroupement", {RegroupementCas("@reg")}, "40", ""},
      {p, "EffectifsSaisisTableauDeRegroupements", {TableauRegroupementsCas("@reg|@reg")}, "40|40", ""},
      {p, "ProprietaireRegroupement", {RegroupementCas("@reg")}, "", ""},
      {p, "ProprietairesTableauDeRegroupements", {TableauRegroupementsCas("@reg")}, "", ""},
      // The course fils unplaced: 3 places on 2 weeks.
      {p,
       "OccupationAnnuelleRegroupement",
       {RegroupementCas("@reg"), TexteRegroupementCas("ASeparateur", "")},
       "3.00",
       ""},
      {p,
       "OccupationsAnnuellesTableauDeRegroupements",
       {TableauRegroupementsCas("@reg"), TexteRegroupementCas("ASeparateur", "h")},
       "3h00",
       ""},
      {p, "TauxOccupationAnnuelleRegroupement", {RegroupementCas("@reg")}, "  0 %", ""},
      {p, "TauxOccupationAnnuelleTableauDeRegroupements", {TableauRegroupementsCas("@reg")}, "  0 %", ""},
      {p,
       "VolumeHoraireAnnuelRegroupement",
       {RegroupementCas("@reg"), TexteRegroupementCas("ASeparateur", "")},
       "3.00/2629.00",
       ""},
      {p,
       "VolumesHorairesAnnuelsTableauDeRegroupements",
       {TableauRegroupementsCas("@reg"), TexteRegroupementCas("ASeparateur", ":")},
       "3:00/2629:00",
       ""},
      // Courses.
      {p, "CoursRegroupement", {RegroupementCas("@reg")}, "@fils", ""},
      {p,
       "CoursRegroupementEntre2Dates",
       {RegroupementCas("@reg"),
        {"ADate1", "date", DateXsdCasVrex(premiere - 10)},
        {"ADate2", "date", DateXsdCasVrex(premiere + 400)}},
       "@fils",
       ""},
      {p,
       "CoursRegroupementEntre2Dates",
       {RegroupementCas("@classe"),
        {"ADate1", "date", DateXsdCasVrex(premiere)},
        {"ADate2", "date", DateXsdCasVrex(premiere)}},
       "",
       InvalideRegroupementCas("@classe")},
      {p, "RegroupementsCours", {CoursRegroupementCas("@fils")}, "@reg", ""},
      {p, "RegroupementsCours", {CoursRegroupementCas("@simple")}, "", ""},
      {p, "RegroupementsCours", {CoursRegroupementCas("0")}, "", "Clé de cours invalide : 0."},
      {p, "DomaineRegroupementDansLeCours", {RegroupementCas("@reg"), CoursRegroupementCas("@fils")}, "3|5", ""},
      {p, "DomaineRegroupementDansLeCours", {RegroupementCas("@reg"), CoursRegroupementCas("@simple")}, "", ""},
      // An empty domain without relation does nothing; a refusal is reported.
      {p,
       "ModifierDomaineRegroupementDansLeCours",
       {RegroupementCas("@reg"), CoursRegroupementCas("@simple"), {"ADomaine", "unsignedShort[]", ""}},
       "",
       "",
       {},
       sansDroits},
      {p,
       "ModifierDomaineRegroupementDansLeCours",
       {RegroupementCas("@reg"), CoursRegroupementCas("@fils"), {"ADomaine", "unsignedShort[]", "3"}},
       "",
       "Échec de la modification du domaine du regroupement @reg dans le cours "
       "@fils." +
           s,
       {},
       sansDroits},
      {p,
       "ModifierDomaineRegroupementDansLeCours",
       {RegroupementCas("@reg"), CoursRegroupementCas("@fils"), {"ADomaine", "unsignedShort[]", "3"}},
       "",
       ""},
      {p, "DomaineRegroupementDansLeCours", {RegroupementCas("@reg"), CoursRegroupementCas("@fils")}, "3", ""},
      {p,
       "ModifierDomaineRegroupementDansLeCours",
       {RegroupementCas("@reg"), CoursRegroupementCas("@fils"), {"ADomaine", "unsignedShort[]", "53"}},
       "",
       "Une semaine est comprise entre 1 et 52."},
      // Extraction, local only.
      {p, "RegroupementEstExtrait", {RegroupementCas("@reg")}, "false", ""},
      {p,
       "ExtraireTableauDeRegroupements",
       {TableauRegroupementsCas("@reg|@classe"), {"ASontExtraits", "boolean", "true"}},
       "",
       InvalideRegroupementCas("@classe")},
      {p, "RegroupementEstExtrait", {RegroupementCas("@reg")}, "true", ""},
      {p,
       "RestreindreTableauDeRegroupementsAuxRegroupementsExtraits",
       {TableauRegroupementsCas("@reg|@reg")},
       "@reg|@reg",
       ""},
      {p, "ExtraireRegroupement", {RegroupementCas("@reg"), {"AEstExtrait", "boolean", "false"}}, "", ""},
      {p, "RestreindreTableauDeRegroupementsAuxRegroupementsExtraits", {TableauRegroupementsCas("@reg")}, "", ""},
      // Lookups.
      {p,
       "AccederRegroupementParNomEtCode",
       {TexteRegroupementCas("ANom", "Essai regroupement"), TexteRegroupementCas("ACode", "ERG")},
       "@reg",
       ""},
      {p,
       "AccederRegroupementParNomEtCode",
       {TexteRegroupementCas("ANom", "Essai regroupement"), TexteRegroupementCas("ACode", "X")},
       "",
       "Aucun regroupement ne porte le nom « Essai regroupement » et le code « "
       "X »."},
      {p, "AccederRegroupementParIdentifiant", {TexteRegroupementCas("AIdentifiant", "REG-01")}, "@reg", ""},
      {p,
       "AccederRegroupementParIdentifiant",
       {TexteRegroupementCas("AIdentifiant", "REG-99")},
       "",
       "Aucun regroupement n'a l'identifiant « REG-99 »."},
      // Creation through the group service with a headcount of 0.
      {p,
       "CreerRegroupement",
       {TexteRegroupementCas("ANom", ""), TexteRegroupementCas("ACode", "")},
       "",
       "Le nom ne doit pas être vide.",
       {"IServiceGroupe"}},
      {p,
       "CreerRegroupement",
       {TexteRegroupementCas("ANom", "Neuf"), TexteRegroupementCas("ACode", " N")},
       "",
       "Le code ne doit ni commencer ni finir par un espace.",
       {"IServiceGroupe"}},
      {p,
       "CreerRegroupement",
       {TexteRegroupementCas("ANom", "Neuf"), TexteRegroupementCas("ACode", "")},
       "=@neuf",
       "",
       {"IServiceGroupe.Creer('', 'Neuf', 0)"}},
      {p, "EffectifSaisiRegroupement", {RegroupementCas("@neuf")}, "0", ""},
      // Groups have no right of their own: the service creates it even
      // without the hosted base's rights, and the next case takes it back.
      {p,
       "CreerRegroupement",
       {TexteRegroupementCas("ANom", "Refus"), TexteRegroupementCas("ACode", "RF")},
       "=@refus_reg",
       "",
       {"IServiceGroupe.Creer('RF', 'Refus', 0)"},
       "IServiceGroupe.Creer"},
      {p, "SupprimerRegroupement", {RegroupementCas("@refus_reg")}, "", ""},
      {p,
       "CreerRegroupementAvecIdentifiant",
       {TexteRegroupementCas("ANom", "Ident"), TexteRegroupementCas("ACode", "ID"),
        TexteRegroupementCas("AIdentifiant", std::string(81, 'i'))},
       "",
       "L'identifiant ne doit pas dépasser 80 caractères.",
       {"IServiceGroupe"}},
      {p,
       "CreerRegroupementAvecIdentifiant",
       {TexteRegroupementCas("ANom", "Ident"), TexteRegroupementCas("ACode", "ID"),
        TexteRegroupementCas("AIdentifiant", "REG-02")},
       "=@ident_reg",
       "",
       {"IServiceGroupe.Creer('ID', 'Ident', 0)"}},
      {p, "IdentifiantRegroupement", {RegroupementCas("@ident_reg")}, "REG-02", ""},
      // The identifier refused: the grouping stays.
      {p,
       "CreerRegroupementAvecIdentifiant",
       {TexteRegroupementCas("ANom", "Reste"), TexteRegroupementCas("ACode", "RS"),
        TexteRegroupementCas("AIdentifiant", "REG-01")},
       "",
       "Le regroupement « Reste » (code « RS ») est créé, mais l'identifiant « "
       "REG-01 » n'a pas pu lui être donné." +
           s,
       {"IServiceGroupe.Creer('RS', 'Reste', 0)"},
       "=IServiceRessource.ModifierIdentifiant"},
      {p,
       "AccederRegroupementParNomEtCode",
       {TexteRegroupementCas("ANom", "Reste"), TexteRegroupementCas("ACode", "RS")},
       "=@reste_reg",
       ""},
      // Headcount: at most 999, nothing sent when unchanged.
      {p,
       "ModifierEffectifSaisiRegroupement",
       {RegroupementCas("@reg"), {"AEffectif", "unsignedInt", "1000"}},
       "",
       "L'effectif ne doit pas dépasser 999."},
      {p, "ModifierEffectifSaisiRegroupement", {RegroupementCas("@reg"), {"AEffectif", "unsignedInt", "40"}}, "", ""},
      {p, "ModifierEffectifSaisiRegroupement", {RegroupementCas("@reg"), {"AEffectif", "unsignedInt", "999"}}, "", ""},
      {p, "EffectifSaisiRegroupement", {RegroupementCas("@reg")}, "999", ""},
      {p,
       "ModifierEffectifSaisiRegroupement",
       {RegroupementCas("@groupe_vide"), {"AEffectif", "unsignedInt", "1"}},
       "",
       InvalideRegroupementCas("@groupe_vide")},
      // Owner: the service's own account is not authorised here.
      {p,
       "ModifierProprietaireRegroupement",
       {RegroupementCas("@reg"), TexteRegroupementCas("AProprietaire", "X")},
       "",
       "Seul un administrateur peut modifier le propriétaire du regroupement." + s},
      // Sorts.
      {p, "TrierTableauDeRegroupementsParCle", {TableauRegroupementsCas("@neuf|@reg|@neuf")}, "@reg|@neuf|@neuf", ""},
      {p, "TrierTableauDeRegroupementsParNomEtCode", {TableauRegroupementsCas("@reg|@neuf")}, "@reg|@neuf", ""},
      {p, "TrierTableauDeRegroupementsParIdentifiant", {TableauRegroupementsCas("@reg|@neuf")}, "@neuf|@reg", ""},
      {p,
       "TrierTableauDeRegroupementsParCle",
       {TableauRegroupementsCas("@reg|@classe")},
       "",
       InvalideRegroupementCas("@classe")},
      // Deletion: invalid keys first, nothing deleted then.
      {p,
       "SupprimerTableauDeRegroupements",
       {TableauRegroupementsCas("@reste_reg|@classe")},
       "",
       InvalideRegroupementCas("@classe")},
      {p, "SupprimerRegroupement", {RegroupementCas("@reste_reg")}, "", ""},
      {p,
       "SupprimerTableauDeRegroupements",
       {TableauRegroupementsCas("@ident_reg|@reste_reg")},
       "",
       InvalideRegroupementCas("@reste_reg")},
      {p, "SupprimerTableauDeRegroupements", {TableauRegroupementsCas("@ident_reg|@ident_reg")}, "", ""},
      {p, "CleRegroupementEstValide", {RegroupementCas("@ident_reg")}, "false", ""},
  };
  // The text writes on the resource service: an equal value sends nothing
  // (the stored one reads back), a new one is written, a bad one refused.
  struct TEcritureRegroupementCas {
    // The operation that writes the text, called four times per row by the loop below.
    const char* Operation;
    // The name of the text parameter that this write expects.
    const char* Partie;
    // The operation that reads the same text back, which shows whether a write took effect.
    const char* Lecture;
    // Stocke is what must read back after Egal is sent, so the two may differ in case. Nouveau
    // must differ from Stocke beyond what the comparison ignores, and Erreur is the sentence
    // expected for Mauvais.
    std::string Stocke, Egal, Nouveau, Erreur, Mauvais;
  };
  // Rows run in order and share "@neuf", which was created with the name "Neuf", no code and no
  // identifier. The second code row starts from the "nf" that the first one wrote, so they cannot
  // be swapped. The overlong values exceed their limit by one: 31 letters for a name of 30, 17 for
  // a code of 16.
  const TEcritureRegroupementCas ecritures[] = {
      {"ModifierNomRegroupement", "ANom", "NomRegroupement", "Neuf", "Neuf", "Neuf bis",
       "Le nom ne doit pas dépasser 30 caractères.", std::string(31, 'n')},
      // The code compares ignoring case.
      {"ModifierCodeRegroupement", "ACode", "CodeRegroupement", "", "", "nf",
       "Le code ne doit pas dépasser 16 caractères.", std::string(17, 'c')},
      {"ModifierCodeRegroupement", "ACode", "CodeRegroupement", "nf", "NF", "NF2",
       "Le code ne doit ni commencer ni finir par un espace.", "NF "},
      {"ModifierIdentifiantRegroupement", "AIdentifiant", "IdentifiantRegroupement", "", "", "REG-04",
       "L'identifiant ne doit ni commencer ni finir par un espace.", " REG"},
  };
  // Six cases per row, 24 in all for the four rows.
  for (const TEcritureRegroupementCas& e : ecritures) {
    // Sends the equal value, which must be accepted without a fault.
    cas.push_back({p, e.Operation, {RegroupementCas("@neuf"), TexteRegroupementCas(e.Partie, e.Egal)}, "", ""});
    // Tells an unsent write from a sent one where the case differs: after "NF" is sent, the code
    // must still read "nf".
    cas.push_back({p, e.Lecture, {RegroupementCas("@neuf")}, e.Stocke, ""});
    // Sends a value that does differ, so this one has to reach the stored record.
    cas.push_back({p, e.Operation, {RegroupementCas("@neuf"), TexteRegroupementCas(e.Partie, e.Nouveau)}, "", ""});
    // Reads it back exactly as sent, for example "Neuf bis"; this is also the value the next row
    // on the same text starts from.
    cas.push_back({p, e.Lecture, {RegroupementCas("@neuf")}, e.Nouveau, ""});
    // No read follows the refused value directly. For the code, the next row does that work: it
    // still finds "nf" after the 17 letters were refused.
    cas.push_back(
        {p, e.Operation, {RegroupementCas("@neuf"), TexteRegroupementCas(e.Partie, e.Mauvais)}, "", e.Erreur});
    // The text sent here is one the operation accepts, so the class's key is the only reason left
    // for the fault.
    cas.push_back({p,
                   e.Operation,
                   {RegroupementCas("@classe"), TexteRegroupementCas(e.Partie, e.Stocke)},
                   "",
                   InvalideRegroupementCas("@classe")});
  }
  // The appended cases come last, after the deletions, which remove "@refus_reg", "@reste_reg" and
  // "@ident_reg" but leave "@neuf" for them.
  return cas;
}

}  // namespace tq
