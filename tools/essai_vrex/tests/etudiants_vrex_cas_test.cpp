// The Etudiants port's cases: every written operation over HTTP in the
// three modes, on the fixture's students claire (Petit Claire, born 9 April
// 2002 in paris, every field known, repeating, extracted) and paul (Essai
// Paul, born 2 January 2003, nothing else), beside the generated students.
#include <cstdio>
#include <string>
#include <vector>

#include "base/temps/date_heure.h"
#include "model/base/sup_net_base.h"
#include "model/entities/eleve.h"
#include "replica/parameters/designation_utilisateur.h"
#include "replica/parameters/parametres_temps.h"
#include "tools/essai_vrex/tests/cas_vrex.h"

namespace tq {

namespace {

// The sentence the rows expect after an operation's own message when the planning server refuses
// or fails. It begins with its own line break, so a message is joined to it with a plain +.
// Refusals made by a check on the arguments, such as an invalid key or a text that is too long,
// are expected without it, and so is the failed deletion of a single student.
const std::string kServeurEtudiantsCas =
    "\r\nLe serveur de planification a refusé la demande ou n'a pas pu la traiter.";

// The student argument, under the one name that the operations on a single student share. The
// value stays text: either a decimal key such as 0, or an @ name such as @claire that stands for a
// fixture student's key, which is not known when the row is written.
TArgumentCasVrex EtudiantCas(const char* v) { return {"AEtudiant", "unsignedInt", v}; }
// Several keys in one text, separated by bars. Order and duplicates count:
// @paul|2000000000|@claire|@paul asks about four keys, and the row that filters the valid ones
// expects @paul|@claire|@paul, with paul still there twice.
TArgumentCasVrex TableauEtudiantsCas(const char* v) { return {"ATableau", "unsignedInt[]", v}; }
// The argument's name is a parameter because each operation calls its text differently, ANom,
// AVille or AModalite for instance. The value is taken as a string and moved, so that a row can
// build one of an exact length, like 81 letters against a limit of 80.
TArgumentCasVrex TexteEtudiantCas(const char* nom, std::string v) { return {nom, "string", std::move(v)}; }
// The date has to be given as year-month-day, as in 2002-04-09. Rows write it out when the date is
// fixed, and go through DateEtudiantXsdCas when it depends on the base's first date.
TArgumentCasVrex DateEtudiantCas(const char* nom, std::string v) { return {nom, "date", std::move(v)}; }
// The value is the word true or false as text, since the arguments are carried as text whatever
// their declared type.
TArgumentCasVrex BooleenEtudiantCas(const char* nom, const char* v) { return {nom, "boolean", v}; }

// The message for exactly one invalid key, including a list in which only one key is wrong:
// @nouveau|2000000000 gives this form with 2000000000. Two invalid keys take a plural sentence,
// which the row for 0|@paul|2000000000 writes out itself.
std::string InvalideEtudiantCas(const std::string& cle) { return "Clé d'étudiant invalide : " + cle + "."; }

// Builds the expected answer of TousLesEtudiants from the student table itself, in the table's
// order, so that the generated students need not be listed by hand. The text has the same
// bar-separated form as the other expected lists.
std::string TousLesEtudiantsCas() {
  void* t = TableElevesCourante()->GetXi();
  std::string r;
  // Positions start at 1 and the last one equals the count, hence the <= in the test. With an
  // empty table the count is 0 and the loop is never entered. The bar goes before each key but the
  // first, as r is empty only on the first pass.
  for (uint32_t p = 1; p <= XiNombreArticles(t); ++p)
    r += (r.empty() ? "" : "|") + std::to_string(XiArticleALaPosition(t, p, 0));
  // Keys 5 and 9 would give 5|9, with no bar at either end; an empty table gives an empty text.
  return r;
}

// The owner's name as the student table holds it, for comparison with what the port answers. A key
// that cannot be read gives an empty text instead of a failure, so a wrong key here shows up only
// as a different expected value.
std::string ProprietaireEtudiantCas(uint32_t etudiant) {
  // The record gets no explicit value here: it is meaningful only once XiLireDans has filled it.
  TypeEleveMemoire e;
  // The read is the condition itself, so the owner field is looked at only after a successful
  // read. Taking the read out of the condition would let the conversion work on a record that was
  // never filled.
  return XiLireDans(TableElevesCourante()->GetXi(), etudiant, &e) ? ConvertirReferenceUtilisateurEnTexte(e.Proprietaire)
                                                                  : std::string();
}

// Turns a computed date into the text form that the date arguments take. The enrolment rows need
// it because their dates are counted from the base's first date, which is not known as a literal.
std::string DateEtudiantXsdCas(TDateTime d) {
  int a = 0, m = 0, j = 0;
  // The three results come back in the order year, month, day, the same order in which the text is
  // written below.
  DecoderDate(d, a, m, j);
  // The usual result takes 10 characters and the closing zero, 11 in all, so 16 leaves some room.
  // Since snprintf is given the size, a longer result would be cut and not written past the end.
  char texte[16];
  // The zero padding matters: year 2002, month 4 and day 9 must give 2002-04-09, not 2002-4-9,
  // because the rows write their dates with two-digit months and days.
  std::snprintf(texte, sizeof texte, "%04d-%02d-%02d", a, m, j);
  // The return type makes a string out of the local buffer before it goes away, so the caller
  // never holds a pointer to it.
  return texte;
}

// A key argument like the student's, but with the name left open, for the resource or course side
// of an operation: APromotion, ADiplome, ATDOption or ACours. The same resource can appear under
// two names, as @promo does for the promotion and the diploma operations.
TArgumentCasVrex CleEtudiantCas(const char* nom, const char* v) { return {nom, "unsignedInt", v}; }

// A key that no student has.
constexpr const char* kSansEtudiantCas = "2000000000";

}  // namespace

// Builds the whole list of rows and returns it, and only then can rows run. Expected values taken
// from the tables, such as the number of students, are therefore those from before any creation,
// and their rows must stay ahead of the CreerEtudiant ones. Rows also depend on one another: many
// read back what an earlier one wrote, and paul is renamed Essai after the 25-letter name so that
// the sort by name can still place paul before claire. Moving, adding or removing a row means
// checking the ones after it.
TQ_TABLE_CAS_VREX(Etudiants) {
  // The key without a student is kept as a string here so that it can be joined to other text, as
  // in the expected list 2000000000|0; two character pointers could not be added together.
  const std::string p = "Etudiants", s = kServeurEtudiantsCas, aucun = kSansEtudiantCas;
  // The expected answer of the lookups by name and by identifier, written as the fixture's @ name
  // because the real key is not known here.
  const std::string claire = "@claire";
  // A row gives the port, the operation, its arguments, the expected result and the expected
  // error, one of these two usually being empty. Longer rows end with a service method whose
  // refusal is being tested. If such a row expects an error, the method was reached; if it expects
  // none, the operation must have finished without it. A result written =@nouveau names the
  // created key for the rows that follow. In the extraction rows, paul is extracted although the
  // list @paul|0 is refused for its second key, so an error does not always mean that nothing
  // changed.
  std::vector<TCasVrex> cas = {
      // Keys: every readable student, nothing else.
      {p, "CleEtudiantEstValide", {EtudiantCas("@claire")}, "true", ""},
      {p, "CleEtudiantEstValide", {EtudiantCas("0")}, "false", ""},
      {p, "CleEtudiantEstValide", {EtudiantCas(kSansEtudiantCas)}, "false", ""},
      {p,
       "ClesEtudiantsValidesTableauDEtudiants",
       {TableauEtudiantsCas("@paul|2000000000|@claire|@paul")},
       "@paul|@claire|@paul",
       ""},
      {p, "ClesEtudiantsInvalidesTableauDEtudiants", {TableauEtudiantsCas("@paul|2000000000|0")}, aucun + "|0", ""},
      {p, "NombreEtudiants", {}, std::to_string(XiNombreArticles(TableElevesCourante()->GetXi())), ""},
      {p, "TousLesEtudiants", {}, TousLesEtudiantsCas(), ""},
      // Reads.
      {p, "NomEtudiant", {EtudiantCas("@claire")}, "Petit", ""},
      {p, "NomEtudiant", {EtudiantCas(kSansEtudiantCas)}, "", InvalideEtudiantCas(aucun)},
      {p, "NomsTableauDEtudiants", {TableauEtudiantsCas("@claire|@paul")}, "Petit|Essai", ""},
      {p,
       "NomsTableauDEtudiants",
       {TableauEtudiantsCas("0|@paul|2000000000")},
       "",
       "Clés d'étudiants invalides : 0 et " + aucun + "."},
      {p, "PrenomEtudiant", {EtudiantCas("@claire")}, "Claire", ""},
      {p, "PrenomsTableauDEtudiants", {TableauEtudiantsCas("@paul|@claire")}, "Paul|Claire", ""},
      {p, "DateDeNaissanceEtudiant", {EtudiantCas("@claire")}, "2002-04-09", ""},
      {p,
       "DatesDeNaissancesTableauDEtudiants",
       {TableauEtudiantsCas("@claire|@paul|@claire")},
       "2002-04-09|2003-01-02|2002-04-09",
       ""},
      {p, "CiviliteEtudiant", {EtudiantCas("@claire")}, "M.", ""},
      {p, "CivilitesTableauDEtudiants", {TableauEtudiantsCas("@claire|@paul")}, "M.|", ""},
      {p, "IdentifiantEtudiant", {EtudiantCas("@claire")}, "ETU-01", ""},
      {p, "IdentifiantsTableauDEtudiants", {TableauEtudiantsCas("@claire|@paul")}, "ETU-01|", ""},
      {p, "EMailEtudiant", {EtudiantCas("@claire")}, "claire_essai.fr", ""},
      {p, "EMailsTableauDEtudiants", {TableauEtudiantsCas("@paul|@claire")}, "|claire_essai.fr", ""},
      {p, "SexeEtudiant", {EtudiantCas("@claire")}, "F", ""},
      {p, "SexesTableauDEtudiants", {TableauEtudiantsCas("@claire|@paul")}, "F|M", ""},
      {p, "NumeroNationalEtudiant", {EtudiantCas("@claire")}, "NAT-01", ""},
      {p, "NumerosNationauxTableauDEtudiants", {TableauEtudiantsCas("@claire|@paul")}, "NAT-01|", ""},
      {p, "NomJeuneFilleEtudiant", {EtudiantCas("@claire")}, "Blanc", ""},
      {p, "NomsJeuneFilleTableauDEtudiants", {TableauEtudiantsCas("@claire|@paul")}, "Blanc|", ""},
      {p, "LieuDeNaissanceEtudiant", {EtudiantCas("@claire")}, "Paris essai", ""},
      {p, "LieuxDeNaissanceTableauDEtudiants", {TableauEtudiantsCas("@claire|@paul")}, "Paris essai|", ""},
      {p, "NationaliteEtudiant", {EtudiantCas("@claire")}, "", ""},
      {p, "NationalitesTableauDEtudiants", {TableauEtudiantsCas("@claire|@paul")}, "|", ""},
      {p, "Adresse1Etudiant", {EtudiantCas("@claire")}, "2 rue de l'Essai", ""},
      {p, "Adresses1TableauDEtudiants", {TableauEtudiantsCas("@claire|@paul")}, "2 rue de l'Essai|", ""},
      {p, "Adresse2Etudiant", {EtudiantCas("@claire")}, "Escalier C", ""},
      {p, "Adresses2TableauDEtudiants", {TableauEtudiantsCas("@claire")}, "Escalier C", ""},
      {p, "CodePostalEtudiant", {EtudiantCas("@claire")}, "75002", ""},
      {p, "CodesPostauxTableauDEtudiants", {TableauEtudiantsCas("@claire")}, "75002", ""},
      {p, "VilleEtudiant", {EtudiantCas("@claire")}, "Paris essai", ""},
      {p, "VillesTableauDEtudiants", {TableauEtudiantsCas("@paul|@claire")}, "|Paris essai", ""},
      {p, "TelephoneFixeEtudiant", {EtudiantCas("@claire")}, "0111111111", ""},
      {p, "TelephonesFixesTableauDEtudiants", {TableauEtudiantsCas("@claire")}, "0111111111", ""},
      {p, "TelephonePortableEtudiant", {EtudiantCas("@claire")}, "0622222222", ""},
      {p, "TelephonesPortablesTableauDEtudiants", {TableauEtudiantsCas("@claire")}, "0622222222", ""},
      {p, "LEtudiantEstRedoublant", {EtudiantCas("@claire")}, "true", ""},
      {p, "LeTableauDEtudiantsSontRedoublants", {TableauEtudiantsCas("@claire|@paul|@claire")}, "true|false|true", ""},
      {p, "ModaliteDAdmissionEtudiant", {EtudiantCas("@claire")}, "", ""},
      {p, "ModalitesDAdmissionTableauDEtudiants", {TableauEtudiantsCas("@claire")}, "", ""},
      {p, "CursusAnterieurEtudiant", {EtudiantCas("@claire")}, "Licence 1", ""},
      {p, "CursusAnterieurTableauDEtudiants", {TableauEtudiantsCas("@claire|@paul")}, "Licence 1|", ""},
      {p, "ProprietaireEtudiant", {EtudiantCas("@claire")}, ProprietaireEtudiantCas(0), ""},
      {p, "ProprietairesTableauDEtudiants", {TableauEtudiantsCas("@paul")}, ProprietaireEtudiantCas(0), ""},
      // Lookups; the failure writes the date as the long date.
      {p,
       "AccederEtudiantParNomPrenomEtDateDeNaissance",
       {TexteEtudiantCas("ANom", "Petit"), TexteEtudiantCas("APrenom", "Claire"),
        DateEtudiantCas("ADateDeNaissance", "2002-04-09")},
       claire,
       ""},
      {p,
       "AccederEtudiantParNomPrenomEtDateDeNaissance",
       {TexteEtudiantCas("ANom", "Petit"), TexteEtudiantCas("APrenom", "Claire"),
        DateEtudiantCas("ADateDeNaissance", "2002-04-10")},
       "",
       "Aucun étudiant ne se nomme Petit Claire né le mercredi 10 avril 2002."},
      {p,
       "AccederEtudiantParNomPrenomEtDateDeNaissance",
       {TexteEtudiantCas("ANom", "Petit "), TexteEtudiantCas("APrenom", "Claire"),
        DateEtudiantCas("ADateDeNaissance", "2002-04-09")},
       "",
       "Le nom ne doit ni commencer ni finir par un espace."},
      {p, "AccederEtudiantParIdentifiant", {TexteEtudiantCas("AIdentifiant", "ETU-01")}, claire, ""},
      {p,
       "AccederEtudiantParIdentifiant",
       {TexteEtudiantCas("AIdentifiant", "ETU-99")},
       "",
       "Aucun étudiant n'a l'identifiant « ETU-99 »."},
      {p,
       "AccederEtudiantParIdentifiant",
       {TexteEtudiantCas("AIdentifiant", std::string(81, 'i'))},
       "",
       "L'identifiant ne doit pas dépasser 80 caractères."},
      // Creation: an empty first name passes, an empty name does not; the
      // date is not checked.
      {p,
       "CreerEtudiant",
       {TexteEtudiantCas("ANom", "Nouveau"), TexteEtudiantCas("APrenom", ""),
        DateEtudiantCas("ADateDeNaissance", "2004-05-06")},
       "=@nouveau",
       ""},
      {p, "PrenomEtudiant", {EtudiantCas("@nouveau")}, "", ""},
      {p, "DateDeNaissanceEtudiant", {EtudiantCas("@nouveau")}, "2004-05-06", ""},
      {p,
       "CreerEtudiant",
       {TexteEtudiantCas("ANom", ""), TexteEtudiantCas("APrenom", "Jean"),
        DateEtudiantCas("ADateDeNaissance", "2004-05-06")},
       "",
       "Le nom ne doit pas être vide."},
      {p,
       "CreerEtudiant",
       {TexteEtudiantCas("ANom", std::string(26, 'n')), TexteEtudiantCas("APrenom", "Jean"),
        DateEtudiantCas("ADateDeNaissance", "2004-05-06")},
       "",
       "Le nom ne doit pas dépasser 25 caractères."},
      {p,
       "CreerEtudiant",
       {TexteEtudiantCas("ANom", "Refus"), TexteEtudiantCas("APrenom", "Jean"),
        DateEtudiantCas("ADateDeNaissance", "2004-01-01")},
       "",
       "Impossible de créer l'étudiant Refus Jean né le jeudi 1 janvier 2004." + s,
       {},
       "IServiceEleve.Creer"},
      {p,
       "CreerEtudiantAvecIdentifiant",
       {TexteEtudiantCas("ANom", "Autre"), TexteEtudiantCas("APrenom", "Anne"),
        DateEtudiantCas("ADateDeNaissance", "2004-01-01"), TexteEtudiantCas("AIdentifiant", "ETU-77")},
       "=@autre",
       ""},
      {p, "IdentifiantEtudiant", {EtudiantCas("@autre")}, "ETU-77", ""},
      {p, "AccederEtudiantParIdentifiant", {TexteEtudiantCas("AIdentifiant", "ETU-77")}, "@autre", ""},
      {p,
       "CreerEtudiantAvecIdentifiant",
       {TexteEtudiantCas("ANom", "Autre"), TexteEtudiantCas("APrenom", "Anne"),
        DateEtudiantCas("ADateDeNaissance", "2004-01-01"), TexteEtudiantCas("AIdentifiant", " ETU")},
       "",
       "L'identifiant ne doit ni commencer ni finir par un espace."},
      // Deletion: nothing while a key is invalid; then the students left.
      {p, "SupprimerTableauDEtudiants", {TableauEtudiantsCas("@nouveau|2000000000")}, "", InvalideEtudiantCas(aucun)},
      {p, "CleEtudiantEstValide", {EtudiantCas("@nouveau")}, "true", ""},
      {p,
       "SupprimerEtudiant",
       {EtudiantCas("@nouveau")},
       "",
       "Impossible de supprimer l'étudiant de clé @nouveau.",
       {},
       "IServiceEleve.SupprimerTableau"},
      {p, "SupprimerTableauDEtudiants", {TableauEtudiantsCas("@autre|@nouveau|@autre")}, "", ""},
      {p, "ClesEtudiantsValidesTableauDEtudiants", {TableauEtudiantsCas("@autre|@nouveau|@paul")}, "@paul", ""},
      {p, "SupprimerTableauDEtudiants", {TableauEtudiantsCas("")}, "", ""},
      // The sex: the four letters alone, sent even when unchanged.
      {p, "ModifierSexeEtudiant", {EtudiantCas("@claire"), TexteEtudiantCas("ASexe", "F")}, "", ""},
      {p, "ModifierSexeEtudiant", {EtudiantCas("@paul"), TexteEtudiantCas("ASexe", "f")}, "", ""},
      {p, "SexeEtudiant", {EtudiantCas("@paul")}, "F", ""},
      {p, "ModifierSexeEtudiant", {EtudiantCas("@paul"), TexteEtudiantCas("ASexe", "m")}, "", ""},
      {p, "SexeEtudiant", {EtudiantCas("@paul")}, "M", ""},
      {p,
       "ModifierSexeEtudiant",
       {EtudiantCas("@paul"), TexteEtudiantCas("ASexe", "")},
       "",
       "Le sexe doit être « F » ou « M »."},
      {p,
       "ModifierSexeEtudiant",
       {EtudiantCas("@paul"), TexteEtudiantCas("ASexe", "x")},
       "",
       "Le sexe doit être « F » ou « M »."},
      {p,
       "ModifierSexeEtudiant",
       {EtudiantCas("@paul"), TexteEtudiantCas("ASexe", "Femme")},
       "",
       "Le sexe doit être « F » ou « M »."},
      {p,
       "ModifierSexeEtudiant",
       {EtudiantCas("@paul"), TexteEtudiantCas("ASexe", "M")},
       "",
       "Échec de la modification du sexe de l'étudiant @paul." + s,
       {},
       "IServiceEleve.ModifierSexe"},
      // The national number: another student's refused, its own sends
      // nothing, and any number of students may have none.
      {p,
       "ModifierNumeroNationalEtudiant",
       {EtudiantCas("@paul"), TexteEtudiantCas("ANumeroNational", "NAT-01")},
       "",
       "Ce numéro national est déjà celui d'un autre étudiant."},
      {p, "NomEtudiant", {EtudiantCas("@paul")}, "Essai", ""},
      {p,
       "ModifierNumeroNationalEtudiant",
       {EtudiantCas("@claire"), TexteEtudiantCas("ANumeroNational", "NAT-01")},
       "",
       ""},
      {p, "ModifierNumeroNationalEtudiant", {EtudiantCas("@paul"), TexteEtudiantCas("ANumeroNational", "")}, "", ""},
      {p,
       "ModifierNumeroNationalEtudiant",
       {EtudiantCas("@paul"), TexteEtudiantCas("ANumeroNational", " NAT-02 ")},
       "",
       ""},
      {p, "NumeroNationalEtudiant", {EtudiantCas("@paul")}, " NAT-02 ", ""},
      {p, "ModifierNumeroNationalEtudiant", {EtudiantCas("@paul"), TexteEtudiantCas("ANumeroNational", "")}, "", ""},
      {p,
       "ModifierNumeroNationalEtudiant",
       {EtudiantCas("@paul"), TexteEtudiantCas("ANumeroNational", std::string(17, '1'))},
       "",
       "Le numéro national ne doit pas dépasser 16 caractères."},
      {p,
       "ModifierNumeroNationalEtudiant",
       {EtudiantCas("@paul"), TexteEtudiantCas("ANumeroNational", std::string(16, '1'))},
       "",
       ""},
      // Names: 26 characters refused with 25; the maiden name has the name's keys.
      {p,
       "ModifierNomEtudiant",
       {EtudiantCas("@paul"), TexteEtudiantCas("ANom", "")},
       "",
       "Le nom ne doit pas être vide."},
      {p,
       "ModifierNomEtudiant",
       {EtudiantCas("@paul"), TexteEtudiantCas("ANom", std::string(26, 'n'))},
       "",
       "Le nom ne doit pas dépasser 25 caractères."},
      {p, "ModifierNomEtudiant", {EtudiantCas("@paul"), TexteEtudiantCas("ANom", std::string(25, 'n'))}, "", ""},
      {p, "NomEtudiant", {EtudiantCas("@paul")}, std::string(25, 'n'), ""},
      {p, "ModifierNomEtudiant", {EtudiantCas("@paul"), TexteEtudiantCas("ANom", "Essai")}, "", ""},
      {p,
       "ModifierNomEtudiant",
       {EtudiantCas("@paul"), TexteEtudiantCas("ANom", "Autre")},
       "",
       "Échec de la modification du nom de l'étudiant @paul." + s,
       {},
       "IServiceEleve.ModifierNom"},
      {p,
       "ModifierNomJeuneFilleEtudiant",
       {EtudiantCas("@claire"), TexteEtudiantCas("ANomJeuneFille", std::string(26, 'n'))},
       "",
       "Le nom ne doit pas dépasser 25 caractères."},
      {p, "ModifierPrenomEtudiant", {EtudiantCas("@paul"), TexteEtudiantCas("APrenom", "")}, "", ""},
      {p, "PrenomEtudiant", {EtudiantCas("@paul")}, "", ""},
      {p, "ModifierPrenomEtudiant", {EtudiantCas("@paul"), TexteEtudiantCas("APrenom", "Paul")}, "", ""},
      // Date of birth and repeating.
      {p,
       "ModifierDateDeNaissanceEtudiant",
       {EtudiantCas("@paul"), DateEtudiantCas("ADateDeNaissance", "2003-01-02")},
       "",
       ""},
      {p,
       "ModifierDateDeNaissanceEtudiant",
       {EtudiantCas("@paul"), DateEtudiantCas("ADateDeNaissance", "2003-02-01")},
       "",
       ""},
      {p, "DateDeNaissanceEtudiant", {EtudiantCas("@paul")}, "2003-02-01", ""},
      {p,
       "ModifierDateDeNaissanceEtudiant",
       {EtudiantCas("@paul"), DateEtudiantCas("ADateDeNaissance", "2003-01-02")},
       "",
       "Échec de la modification de la date de naissance de l'étudiant @paul." + s,
       {},
       "IServiceEleve.ModifierDate"},
      {p, "ModifierRedoublantEtudiant", {EtudiantCas("@paul"), BooleenEtudiantCas("ARedoublant", "true")}, "", ""},
      {p, "LEtudiantEstRedoublant", {EtudiantCas("@paul")}, "true", ""},
      {p, "ModifierRedoublantEtudiant", {EtudiantCas("@paul"), BooleenEtudiantCas("ARedoublant", "true")}, "", ""},
      {p,
       "ModifierRedoublantEtudiant",
       {EtudiantCas("@paul"), BooleenEtudiantCas("ARedoublant", "false")},
       "",
       "Échec de la modification du redoublement de l'étudiant @paul." + s,
       {},
       "IServiceEleve.ModifierRedoublant"},
      // Civility: found by its text, the empty text included, or created.
      {p, "ModifierCiviliteEtudiant", {EtudiantCas("@claire"), TexteEtudiantCas("ACivilite", "")}, "", ""},
      {p, "CiviliteEtudiant", {EtudiantCas("@claire")}, "", ""},
      {p, "ModifierCiviliteEtudiant", {EtudiantCas("@claire"), TexteEtudiantCas("ACivilite", "Dr")}, "", ""},
      {p, "CiviliteEtudiant", {EtudiantCas("@claire")}, "Dr", ""},
      {p, "ModifierCiviliteEtudiant", {EtudiantCas("@claire"), TexteEtudiantCas("ACivilite", "M.")}, "", ""},
      {p,
       "ModifierCiviliteEtudiant",
       {EtudiantCas("@claire"), TexteEtudiantCas("ACivilite", "Mme ")},
       "",
       "La civilité ne doit ni commencer ni finir par un espace."},
      {p,
       "ModifierCiviliteEtudiant",
       {EtudiantCas("@claire"), TexteEtudiantCas("ACivilite", "Madame")},
       "",
       "La civilité ne doit pas dépasser 5 caractères."},
      {p,
       "ModifierCiviliteEtudiant",
       {EtudiantCas("@claire"), TexteEtudiantCas("ACivilite", "Dr")},
       "",
       "Échec de la modification de la civilité de l'étudiant @claire." + s,
       {},
       "IServiceEleve.ModifierCivilite"},
      // Places: an unknown town made, then set; the empty text clears it.
      {p, "ModifierVilleEtudiant", {EtudiantCas("@paul"), TexteEtudiantCas("AVille", "Lyon essai")}, "", ""},
      {p, "VilleEtudiant", {EtudiantCas("@paul")}, "Lyon essai", ""},
      {p, "ModifierVilleEtudiant", {EtudiantCas("@paul"), TexteEtudiantCas("AVille", "")}, "", ""},
      {p, "VilleEtudiant", {EtudiantCas("@paul")}, "", ""},
      {p,
       "ModifierVilleEtudiant",
       {EtudiantCas("@paul"), TexteEtudiantCas("AVille", std::string(31, 'v'))},
       "",
       "La ville ne doit pas dépasser 30 caractères."},
      {p,
       "ModifierVilleEtudiant",
       {EtudiantCas("@paul"), TexteEtudiantCas("AVille", "Paris essai")},
       "",
       "Échec de la modification de la ville de l'étudiant @paul." + s,
       {},
       "IServiceEleve.ModifierVille"},
      {p, "ModifierLieuDeNaissanceEtudiant", {EtudiantCas("@paul"), TexteEtudiantCas("AVille", "Lille essai")}, "", ""},
      {p, "LieuDeNaissanceEtudiant", {EtudiantCas("@paul")}, "Lille essai", ""},
      {p, "ModifierLieuDeNaissanceEtudiant", {EtudiantCas("@claire"), TexteEtudiantCas("AVille", "")}, "", ""},
      {p, "LieuDeNaissanceEtudiant", {EtudiantCas("@claire")}, "", ""},
      {p,
       "ModifierLieuDeNaissanceEtudiant",
       {EtudiantCas("@claire"), TexteEtudiantCas("AVille", "Paris essai")},
       "",
       "Échec de la modification du lieu de naissance de l'étudiant @claire." + s,
       {},
       "IServiceEleve.ModifierLieu"},
      // A country made with the text as name and nationality.
      {p, "ModifierNationaliteEtudiant", {EtudiantCas("@paul"), TexteEtudiantCas("ANationalite", "Essaienne")}, "", ""},
      {p, "NationaliteEtudiant", {EtudiantCas("@paul")}, "Essaienne", ""},
      {p,
       "ModifierNationaliteEtudiant",
       {EtudiantCas("@claire"), TexteEtudiantCas("ANationalite", "Essaienne")},
       "",
       ""},
      {p, "NationalitesTableauDEtudiants", {TableauEtudiantsCas("@claire|@paul")}, "Essaienne|Essaienne", ""},
      {p, "ModifierNationaliteEtudiant", {EtudiantCas("@paul"), TexteEtudiantCas("ANationalite", "")}, "", ""},
      {p, "NationaliteEtudiant", {EtudiantCas("@paul")}, "", ""},
      {p,
       "ModifierNationaliteEtudiant",
       {EtudiantCas("@paul"), TexteEtudiantCas("ANationalite", std::string(31, 'n'))},
       "",
       "La nationalité ne doit pas dépasser 30 caractères."},
      {p,
       "ModifierNationaliteEtudiant",
       {EtudiantCas("@paul"), TexteEtudiantCas("ANationalite", "Essaienne")},
       "",
       "Échec de la modification de la nationalité de l'étudiant @paul." + s,
       {},
       "IServiceEleve.ModifierPays"},
      // Admission modality.
      {p,
       "ModifierModaliteDAdmissionEtudiant",
       {EtudiantCas("@paul"), TexteEtudiantCas("AModalite", "Sur dossier")},
       "",
       ""},
      {p, "ModaliteDAdmissionEtudiant", {EtudiantCas("@paul")}, "Sur dossier", ""},
      {p, "ModifierModaliteDAdmissionEtudiant", {EtudiantCas("@paul"), TexteEtudiantCas("AModalite", "")}, "", ""},
      {p, "ModalitesDAdmissionTableauDEtudiants", {TableauEtudiantsCas("@paul")}, "", ""},
      {p,
       "ModifierModaliteDAdmissionEtudiant",
       {EtudiantCas("@paul"), TexteEtudiantCas("AModalite", std::string(61, 'm'))},
       "",
       "La modalité d'admission ne doit pas dépasser 60 caractères."},
      {p,
       "ModifierModaliteDAdmissionEtudiant",
       {EtudiantCas("@paul"), TexteEtudiantCas("AModalite", "Sur dossier")},
       "",
       "Échec de la modification de la modalité d'admission de l'étudiant @paul." + s,
       {},
       "IServiceEleve.ModifierModaliteAdmission"},
      // The owner: the service's own account is not authorised here.
      {p,
       "ModifierProprietaireEtudiant",
       {EtudiantCas("@paul"), TexteEtudiantCas("AProprietaire", "DUPONT")},
       "",
       "Seul un administrateur peut modifier le propriétaire de l'étudiant." + s},
      {p,
       "ModifierProprietaireEtudiant",
       {EtudiantCas(kSansEtudiantCas), TexteEtudiantCas("AProprietaire", "X")},
       "",
       InvalideEtudiantCas(aucun)},
      // Extraction: the student's own flag.
      {p, "EtudiantEstExtrait", {EtudiantCas("@claire")}, "true", ""},
      {p, "EtudiantEstExtrait", {EtudiantCas("@paul")}, "false", ""},
      {p,
       "RestreindreTableauDEtudiantsAuxEtudiantsExtraits",
       {TableauEtudiantsCas("@claire|@paul|@claire")},
       "@claire|@claire",
       ""},
      {p,
       "ExtraireTableauDEtudiants",
       {TableauEtudiantsCas("@paul|0"), BooleenEtudiantCas("ASontExtraits", "true")},
       "",
       InvalideEtudiantCas("0")},
      {p, "EtudiantEstExtrait", {EtudiantCas("@paul")}, "true", ""},
      {p, "ExtraireEtudiant", {EtudiantCas("@paul"), BooleenEtudiantCas("AEstExtrait", "false")}, "", ""},
      {p, "EtudiantEstExtrait", {EtudiantCas("@paul")}, "false", ""},
      // Sorts: by key, by name, first name and date, by identifier; duplicates stay.
      {p, "TrierTableauDEtudiantsParCle", {TableauEtudiantsCas("@paul|@claire|@paul")}, "@claire|@paul|@paul", ""},
      {p,
       "TrierTableauDEtudiantsParNomPrenomEtDateDeNaissance",
       {TableauEtudiantsCas("@claire|@paul")},
       "@paul|@claire",
       ""},
      {p, "TrierTableauDEtudiantsParIdentifiant", {TableauEtudiantsCas("@claire|@paul")}, "@paul|@claire", ""},
      {p, "TrierTableauDEtudiantsParCle", {TableauEtudiantsCas("@claire|0")}, "", InvalideEtudiantCas("0")},
  };
  // Enrolments: claire in promo and groupe_td, paul nowhere.
  const TDateTime premiere = GetBaseCourante()->ParametresTemps()->PremiereDate();
  // The arguments for an operation that links a student to a resource: the student first, then the
  // resource under the name the operation expects. Without it each enrolment row would repeat both
  // calls.
  const auto deux = [](const char* etudiant, const char* partie, const char* ressource) {
    // The vector type has to be spelled out, because a lambda cannot deduce its return type from a
    // bare braced list.
    return std::vector<TArgumentCasVrex>{EtudiantCas(etudiant), CleEtudiantCas(partie, ressource)};
  };
  // These rows follow paul through a series of states. Paul joins promo2, then promo; with two
  // promotions, both reading and changing the single one fail. Leaving promo makes promo2 the only
  // one again, the change to promo moves paul there, and after leaving it paul is put back in
  // promo2 from no promotion at all. The two date rows use seven-day spans counted from the base's
  // first date: days 14 to 20 contain the course simple, days 21 to 27 do not.
  const std::vector<TCasVrex> inscriptions = {
      {p, "PromotionsEtudiant", {EtudiantCas("@claire")}, "@promo", ""},
      {p, "PromotionsEtudiant", {EtudiantCas("@paul")}, "", ""},
      {p, "PromotionsEtudiant", {EtudiantCas(kSansEtudiantCas)}, "", InvalideEtudiantCas(aucun)},
      {p, "DiplomesEtudiant", {EtudiantCas("@claire")}, "@promo", ""},
      {p, "PromotionEtudiant", {EtudiantCas("@claire")}, "@promo", ""},
      {p, "PromotionEtudiant", {EtudiantCas("@paul")}, "0", ""},
      {p, "DiplomeEtudiant", {EtudiantCas("@claire")}, "@promo", ""},
      {p, "TDOptionsEtudiant", {EtudiantCas("@claire")}, "@groupe_td", ""},
      {p, "EtudiantsPromotion", {CleEtudiantCas("APromotion", "@promo")}, "@claire", ""},
      {p, "EtudiantsDiplome", {CleEtudiantCas("ADiplome", "@promo2")}, "", ""},
      {p, "EtudiantsTDOption", {CleEtudiantCas("ATDOption", "@groupe_td")}, "@claire", ""},
      {p, "RegroupementsEtudiant", {EtudiantCas("@claire")}, "", ""},
      // Courses: those of the promotions only, not of the TD group.
      {p, "CoursEtudiant", {EtudiantCas("@claire")}, "@simple", ""},
      {p, "CoursEtudiant", {EtudiantCas("@paul")}, "", ""},
      {p,
       "CoursEtudiantEntre2Dates",
       {EtudiantCas("@claire"), DateEtudiantCas("ADate1", DateEtudiantXsdCas(premiere + 14)),
        DateEtudiantCas("ADate2", DateEtudiantXsdCas(premiere + 20))},
       "@simple",
       ""},
      {p,
       "CoursEtudiantEntre2Dates",
       {EtudiantCas("@claire"), DateEtudiantCas("ADate1", DateEtudiantXsdCas(premiere + 21)),
        DateEtudiantCas("ADate2", DateEtudiantXsdCas(premiere + 27))},
       "",
       ""},
      {p, "EtudiantsCours", {CleEtudiantCas("ACours", "@fils")}, "@claire", ""},
      {p, "EtudiantsCours", {CleEtudiantCas("ACours", "@simple")}, "@claire", ""},
      {p, "EtudiantsCours", {CleEtudiantCas("ACours", "@pere")}, "", ""},
      // Additions: nothing sent when the enrolment exists.
      {p, "AjouterEtudiantALaPromotion", deux("@paul", "APromotion", "@promo2"), "", ""},
      {p, "PromotionsEtudiant", {EtudiantCas("@paul")}, "@promo2", ""},
      {p,
       "AjouterEtudiantALaPromotion",
       deux("@paul", "APromotion", "@promo2"),
       "",
       "",
       {},
       "IServiceEleve.InsererTableauDansLaRessource"},
      {p, "AjouterEtudiantAuDiplome", deux("@paul", "ADiplome", "@promo"), "", ""},
      {p, "EtudiantsPromotion", {CleEtudiantCas("APromotion", "@promo")}, "@claire|@paul", ""},
      // Two promotions: no single one, no change.
      {p, "PromotionEtudiant", {EtudiantCas("@paul")}, "", "Échec de la lecture du diplôme de l'étudiant @paul." + s},
      {p, "ModifierPromotionEtudiant", deux("@paul", "APromotion", "@promo"), "",
       "Échec de la modification du diplôme de l'étudiant @paul." + s},
      {p, "EnleverEtudiantDuDiplome", deux("@paul", "ADiplome", "@promo"), "", ""},
      {p,
       "EnleverEtudiantDeLaPromotion",
       deux("@paul", "APromotion", "@promo2"),
       "",
       "Échec du retrait de l'étudiant @paul du diplôme @promo2." + s,
       {},
       "IServiceEleve.RetirerDeLaRessource"},
      // A change to its own promotion sends nothing; to another moves it.
      {p,
       "ModifierPromotionEtudiant",
       deux("@paul", "APromotion", "@promo2"),
       "",
       "",
       {},
       "IServiceEleve.RetirerDeLaRessource"},
      {p, "ModifierDiplomeEtudiant", deux("@paul", "ADiplome", "@promo"), "", ""},
      {p, "PromotionsEtudiant", {EtudiantCas("@paul")}, "@promo", ""},
      {p, "EnleverEtudiantDeLaPromotion", deux("@paul", "APromotion", "@promo"), "", ""},
      {p, "ModifierPromotionEtudiant", deux("@paul", "APromotion", "@promo2"), "", ""},
      {p, "PromotionEtudiant", {EtudiantCas("@paul")}, "@promo2", ""},
      {p,
       "AjouterEtudiantALaPromotion",
       deux("@paul", "APromotion", "@promo"),
       "",
       "Échec de la modification du diplôme de l'étudiant @paul." + s,
       {},
       "IServiceEleve.InsererTableauDansLaRessource"},
      // TD groups and options.
      {p, "AjouterEtudiantATDOption", deux("@paul", "ATDOption", "@groupe_td"), "", ""},
      {p, "TDOptionsEtudiant", {EtudiantCas("@paul")}, "@groupe_td", ""},
      {p,
       "AjouterEtudiantATDOption",
       deux("@paul", "ATDOption", "@groupe_td"),
       "",
       "",
       {},
       "IServiceEleve.InsererDansLaRessource"},
      {p,
       "EnleverEtudiantDeTDOption",
       deux("@paul", "ATDOption", "@groupe_td"),
       "",
       "Échec du retrait de l'étudiant @paul du TD ou de l'option @groupe_td." + s,
       {},
       "IServiceEleve.RetirerDeLaRessource"},
      {p, "EnleverEtudiantDeTDOption", deux("@paul", "ATDOption", "@groupe_td"), "", ""},
      {p, "TDOptionsEtudiant", {EtudiantCas("@paul")}, "", ""},
      {p,
       "AjouterEtudiantATDOption",
       deux("@paul", "ATDOption", "@groupe_td"),
       "",
       "Échec de l'ajout de l'étudiant @paul au TD ou à l'option @groupe_td." + s,
       {},
       "IServiceEleve.InsererDansLaRessource"},
      {p, "AjouterEtudiantATDOption", deux("@paul", "ATDOption", "@groupe_td"), "", "", {}, ""},
      {p, "EtudiantsTDOption", {CleEtudiantCas("ATDOption", "@groupe_td")}, "@claire|@paul", ""},
      // An option beside the TD group.
      {p, "AjouterEtudiantATDOption", deux("@paul", "ATDOption", "@opt"), "", ""},
      {p, "TDOptionsEtudiant", {EtudiantCas("@paul")}, "@groupe_td|@opt", ""},
      {p, "EtudiantsTDOption", {CleEtudiantCas("ATDOption", "@opt")}, "@paul", ""},
      {p, "EnleverEtudiantDeTDOption", deux("@paul", "ATDOption", "@opt"), "", ""},
      {p, "TDOptionsEtudiant", {EtudiantCas("@paul")}, "@groupe_td", ""},
      // The student is checked first.
      {p, "AjouterEtudiantATDOption", deux(kSansEtudiantCas, "ATDOption", "@td_vide"), "", InvalideEtudiantCas(aucun)},
  };
  // The rows are copied behind the first table, so they meet claire and paul as its rows leave
  // them, and their own order is kept, which the series of enrolments needs. Only cas is returned:
  // a row left in the other list would not be part of the table.
  cas.insert(cas.end(), inscriptions.begin(), inscriptions.end());
  // What the TDOptions port refuses as a TD or option key: the genres'
  // unnamed resources, a class, no resource.
  for (const char* cle : {"@td_vide", "@opt_vide", "@promo", "0"}) {
    // The key goes into the message as it is written in the row, @ name included, in the same way
    // as @paul in the failure messages. For the last key the text is: Clé de TD ou option invalide
    // : 0.
    const std::string refus = std::string("Clé de TD ou option invalide : ") + cle + ".";
    // An invalid key must be an error even for a mere listing. This differs from a valid resource
    // without students: the diploma @promo2 is listed as empty, with no error.
    cas.push_back({p, "EtudiantsTDOption", {CleEtudiantCas("ATDOption", cle)}, "", refus});
    // Paul is a valid student, so the error can come only from the resource. The other order of
    // checks is covered by the last enrolment row, where an unknown student and @td_vide together
    // give the student's message.
    cas.push_back({p, "AjouterEtudiantATDOption", deux("@paul", "ATDOption", cle), "", refus});
    // At this point paul is enrolled in groupe_td and promo2 only, so there is nothing to remove
    // for these keys. The expected answer is still the invalid key and not a silent success.
    cas.push_back({p, "EnleverEtudiantDeTDOption", deux("@paul", "ATDOption", cle), "", refus});
  }
  // The text writes: unchanged, changed and read back, refused by the
  // service, refused by their check.
  struct TEcritureCas {
    // The port's write operation, used by six of the seven rows made from an entry. This pointer
    // and the three after it are set from string literals, which stay valid for the whole run.
    const char* Operation;
    // The read operation for the same field, used once, to check that the changed text was really
    // stored.
    const char* Lecture;
    // The name of the text argument. It cannot be derived from the operation:
    // ModifierEMailEtudiant takes AEMail, while ModifierAdresse1Etudiant takes AAdresse1, with the
    // A doubled.
    const char* Partie;
    // The student service's method without its interface name, which the loop adds. It does not
    // always follow the port's wording: the maiden name goes to ModifierNomJF and the previous
    // studies to ModifierCursus.
    const char* Methode;
    // Stocke must be the text claire holds when the loop's rows begin, so earlier rows must not
    // leave these fields changed. Nouveau must differ from it and pass the check. Echec is the
    // failure message without the server's sentence, Erreur the complete message of the check, and
    // Mauvais a text which that check refuses. They are strings so that an entry can build a text
    // of a given length.
    std::string Stocke, Nouveau, Echec, Erreur, Mauvais;
  };
  // Most of the bad texts are one character over the limit: 26 for 25, 61 for 60, 21 for 20, and
  // 750021 for a postal code of 5. The identifier and the maiden name are given a blank at one end
  // instead. For the address and the previous studies such blanks are allowed, and the new texts
  // of two entries contain them on purpose. The new maiden name and second address line are empty,
  // which checks that these fields can be cleared.
  const TEcritureCas ecritures[] = {
      {"ModifierPrenomEtudiant", "PrenomEtudiant", "APrenom", "ModifierPrenom", "Claire", "Claire-Marie",
       "Échec de la modification du prénom de l'étudiant @claire.", "Le prénom ne doit pas dépasser 25 caractères.",
       std::string(26, 'p')},
      {"ModifierIdentifiantEtudiant", "IdentifiantEtudiant", "AIdentifiant", "ModifierIdentifiant", "ETU-01", "ETU-02",
       "Échec de la modification de l'identifiant de l'étudiant @claire.",
       "L'identifiant ne doit ni commencer ni finir par un espace.", "ETU "},
      {"ModifierEMailEtudiant", "EMailEtudiant", "AEMail", "ModifierEmail", "claire_essai.fr", "c_essai.fr",
       "Échec de la modification de l'adresse électronique de l'étudiant @claire.",
       "L'adresse électronique ne doit pas dépasser 60 caractères.", std::string(61, 'e')},
      {"ModifierNomJeuneFilleEtudiant", "NomJeuneFilleEtudiant", "ANomJeuneFille", "ModifierNomJF", "Blanc", "",
       "Échec de la modification du nom de jeune fille de l'étudiant @claire.",
       "Le nom ne doit ni commencer ni finir par un espace.", " Blanc"},
      {"ModifierAdresse1Etudiant", "Adresse1Etudiant", "AAdresse1", "ModifierAdresse1", "2 rue de l'Essai", " 3 rue ",
       "Échec de la modification de la première ligne d'adresse de l'étudiant @claire.",
       "L'adresse ne doit pas dépasser 60 caractères.", std::string(61, 'a')},
      {"ModifierAdresse2Etudiant", "Adresse2Etudiant", "AAdresse2", "ModifierAdresse2", "Escalier C", "",
       "Échec de la modification de la deuxième ligne d'adresse de l'étudiant @claire.",
       "L'adresse ne doit pas dépasser 60 caractères.", std::string(61, 'a')},
      {"ModifierCodePostalEtudiant", "CodePostalEtudiant", "ACodePostal", "ModifierCodePostal", "75002", "13001",
       "Échec de la modification du code postal de l'étudiant @claire.",
       "Le code postal ne doit pas dépasser 5 caractères.", "750021"},
      {"ModifierTelephoneFixeEtudiant", "TelephoneFixeEtudiant", "ATelephoneFixe", "ModifierTelephoneFixe",
       "0111111111", "0499", "Échec de la modification du téléphone fixe de l'étudiant @claire.",
       "Le numéro de téléphone ne doit pas dépasser 20 caractères.", std::string(21, '0')},
      {"ModifierTelephonePortableEtudiant", "TelephonePortableEtudiant", "ATelephonePortable",
       "ModifierTelephonePortable", "0622222222", "07",
       "Échec de la modification du téléphone portable de l'étudiant @claire.",
       "Le numéro de téléphone ne doit pas dépasser 20 caractères.", std::string(21, '0')},
      {"ModifierCursusAnterieurEtudiant", "CursusAnterieurEtudiant", "ACursusAnterieur", "ModifierCursus", "Licence 1",
       " Licence 2 ", "Échec de la modification du cursus antérieur de l'étudiant @claire.",
       "Le cursus ne doit pas dépasser 60 caractères.", std::string(61, 'c')},
  };
  // Each of the ten entries gives seven rows, 70 in all, and their order matters: the first four
  // write the stored text, change it, read it back and restore it, and the last three must be
  // refused. Each entry works on a field of its own, so the entries themselves could be reordered.
  for (const TEcritureCas& e : ecritures) {
    // The capture by reference is enough because the lambda is called only within the same turn of
    // the loop, while e still refers to its entry.
    const auto ecrire = [&](const std::string& v) {
      // The student is fixed to claire because the stored texts in the entries are claire's;
      // another student would need other starting values.
      return std::vector<TArgumentCasVrex>{EtudiantCas("@claire"), TexteEtudiantCas(e.Partie, v)};
    };
    // Writing the text that is already there must succeed. This row has to come first, while the
    // field still holds its original value.
    cas.push_back({p, e.Operation, ecrire(e.Stocke), "", ""});
    // The real change, with no result expected and no error. For the entries whose new text is
    // empty, this is the row that clears the field.
    cas.push_back({p, e.Operation, ecrire(e.Nouveau), "", ""});
    // The text must come back exactly as it was sent: the first address line is expected with the
    // blanks around 3 rue, so trimming it anywhere on the way would fail here.
    cas.push_back({p, e.Lecture, {EtudiantCas("@claire")}, e.Nouveau, ""});
    // Puts the original back, and also prepares the next row: if the new text were still stored,
    // writing it again would be no change, and the row would no longer test the refusal of a real
    // one.
    cas.push_back({p, e.Operation, ecrire(e.Stocke), "", ""});
    // The service method is refused, so the operation's own message is followed by the server's
    // sentence. The explicit string is needed because two character pointers cannot be added; for
    // the first name the result is IServiceEleve.ModifierPrenom.
    cas.push_back({p, e.Operation, ecrire(e.Nouveau), "", e.Echec + s, {}, std::string("IServiceEleve.") + e.Methode});
    // The server's sentence is not expected here, since the check on the text makes the refusal.
    // For the first name, 26 letters give the message about the limit of 25.
    cas.push_back({p, e.Operation, ecrire(e.Mauvais), "", e.Erreur});
    // The text is one that the earlier rows wrote without error, so the unknown key is the only
    // possible cause of the refusal. The arguments are written out because ecrire always uses
    // claire.
    cas.push_back({p,
                   e.Operation,
                   {EtudiantCas(kSansEtudiantCas), TexteEtudiantCas(e.Partie, e.Stocke)},
                   "",
                   InvalideEtudiantCas(aucun)});
  }
  // The rows leave in the order in which they were added: the general ones, the enrolments, the
  // refused TD or option keys, then the text writes. The text writes restore claire's fields, so
  // rows added at the end would find those ten texts as the fixture gave them.
  return cas;
}

}  // namespace tq
