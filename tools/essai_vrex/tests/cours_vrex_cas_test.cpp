// The Cours port's cases: its reads over HTTP in the three modes, on the
// fixture's courses pere, fils and simple of physique and the weightings
// demi and septieme, beside the generated planning's own courses (2 places
// an hour, the calendar from a Monday).
#include <cstdio>
#include <string>

#include "base/domaines/calendrier.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/ponderation.h"
#include "model/settings/parametres_utilisateur.h"
#include "platform/soap/valeurs_soap.h"
#include "soap/ports/cours_vrex.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/parametres_temps.h"
#include "tools/essai_vrex/tests/cas_vrex.h"
#include "tools/essai_vrex/tests/planning_vrex_essai.h"

namespace tq {

namespace {

// The cases count on "0" and "99999" naming no course: answers such as "Clé de cours invalide :
// 99999." depend on it, so a fixture that reached that number would break them. Other values are
// names of the fixture or keys bound by an earlier creation, such as "@cree".
TArgumentCasVrex CoursCas(const char* v) { return {"ACours", "unsignedInt", v}; }
// The fractions expected of a weighting follow from a value cut down to a whole number of 1/36000.
// 1/7 gives 5142/36000, read back as 857/6000; 2/4 gives 18000/36000, the same value as 1/2, so
// looking it up finds @demi. 200000/1 would need 7200000000, more than 32 bits hold, and is
// refused.
TArgumentCasVrex PonderationCas(const char* v) { return {"APonderation", "unsignedInt", v}; }
// Serves the weighting arrays as well as the course arrays, since both kinds of operation call
// their argument ATableau. Order, duplicates and invalid keys are left as written, because the
// cases check what the port does with them: "@fils|99999|@fils" must come back as "@fils|@fils"
// from the filter of valid keys. An empty text is the empty array.
TArgumentCasVrex TableauCoursCas(const char* v) { return {"ATableau", "unsignedInt[]", v}; }
// For unsignedInt arguments whose name changes with the operation: a subject key, the two terms of
// a weighting, the number of weeks of a mobile course. A zero denominator goes through untouched,
// as refusing it is what the case checks.
TArgumentCasVrex NombreCas(const char* nom, const char* v) { return {nom, "unsignedInt", v}; }
// The value is a std::string because several weeks are computed when the table is built, such as
// w0. The same type carries a planning week (ASemaine) and a calendar week (ASemaineCalendaire),
// so the argument's name alone tells which numbering the value belongs to.
TArgumentCasVrex SemaineCas(const char* nom, std::string v) { return {nom, "unsignedShort", std::move(v)}; }
// Weeks may be given in any order. Where they form a domain the service receives a set, so "5|3"
// is expected as {3 5} in the call and "3|5" when read back; where they are converted one by one
// the order stays, so "2|1" answers the calendar week of 2 first.
TArgumentCasVrex SemainesCas(const char* nom, std::string v) { return {nom, "unsignedShort[]", std::move(v)}; }
// The flag states the result wanted, it does not toggle: "false" on @simple leaves it not
// extracted, and the later "true" puts it back as the fixture had it.
TArgumentCasVrex BooleenCas(const char* nom, const char* v) { return {nom, "boolean", v}; }
// Takes a computed text, usually DateXsdCas of the first date plus a number of days, so that the
// cases follow the fixture's calendar instead of fixed dates.
TArgumentCasVrex DateCas(const char* nom, std::string v) { return {nom, "date", std::move(v)}; }

// A duration is a fraction of a day: at 2 places an hour, "0.0625" is 1 h 30 and reaches the
// service as 3 places, "0.125" as 6 and "0.25" as 12. "0.0083" is about 12 minutes, under the half
// hour required. The helper also carries APlace, where "0" means not placed, and so not the first
// slot of Monday.
TArgumentCasVrex DureeCoursCas(const char* nom, const char* v) { return {nom, "double", v}; }
// White space is kept as written, because the cases depend on it: "  TD essai\t" must find the
// same type as "TD essai", and " \t " must count as empty. "Quatorze carac" is 14 characters long,
// one more than the limit of 13, so changing its length would defeat its case.
TArgumentCasVrex TexteCoursCas(const char* nom, const char* v) { return {nom, "string", v}; }

// A week set as the fakes write it down, "{3 5}".
std::string SemainesEnvoyeesCas(uint64_t bits) {
  // The brace is written first, so a length above 1 means that a number is already there and a
  // space is due. With no bit set the result is "{}", the form the expected calls use for an empty
  // set.
  std::string r = "{";
  // Bit w stands for the number w itself, with no shift by one: 40, which is 8 + 32, gives 3 and
  // 5. All 64 bits are looked at, so a bit outside the planning's weeks would show in the text
  // instead of being dropped. The shift binds tighter than the mask, hence no parentheses.
  for (int w = 0; w < 64; ++w)
    if (bits >> w & 1) r += (r.size() > 1 ? " " : "") + std::to_string(w);
  return r + "}";
}

// The mode travels by name, while the service receives two numbers for it. In the expected
// ModifierProprietesPlacementTableau calls, mcPlaceFixe is 0, 0; mcPlaceVariable 1, 0;
// mcPlaceFixeSeancesMobiles 0, 1; mcPlaceVariableSeancesMobiles 1, 1; and
// mcPlaceVariableSeancesCumulables 1, 2. The first tells whether the place varies, the second how
// the sessions move.
TArgumentCasVrex PlacementCas(const char* v) { return {"APlacementSeances", "string", v}; }

// The seven arguments shared by the creation operations that take resources. Creation and
// CreationMobile each append their own week arguments to the vector returned, so what is added
// here comes before the weeks in both forms. CreerCours, which takes a subject and a duration
// only, does not go through it.
std::vector<TArgumentCasVrex> CreationCas(const char* matiere, const char* duree, const char* professeurs,
                                          const char* salles) {
  // Groups, promotions and TD options stay empty in each creation, so the teachers and the rooms
  // are the only resources a case can give. When both are "" the course has no resource at all,
  // which is what the case expecting "Un cours doit avoir au moins une ressource" relies on.
  return {NombreCas("AMatiere", matiere), DureeCoursCas("ADuree", duree),
          {"ATableauEnseignant", "unsignedInt[]", professeurs}, {"ATableauGroupe", "unsignedInt[]", ""},
          {"ATableauPromotion", "unsignedInt[]", ""}, {"ATableauTDOption", "unsignedInt[]", ""},
          {"ATableauSalle", "unsignedInt[]", salles}};
}
// The arguments of CreerCoursFixe and CreerCoursVariable, which differ only by the operation's
// name: the expected IServiceCours.Creer call shows it as the 0 or 1 that follows the resources'
// week sets.
std::vector<TArgumentCasVrex> Creation(const char* matiere, const char* duree, const char* professeurs,
                                       const char* salles, const char* semaines) {
  auto r = CreationCas(matiere, duree, professeurs, salles);
  // These are the weeks the course is held in, and the number of sessions follows from them: "4|3"
  // is expected in the Creer call as {3 4} for both week sets, followed by 2 sessions.
  r.push_back(SemainesCas("ADomaineCours", semaines));
  return r;
}
// The arguments of the three creations of courses with mobile or cumulable sessions. The caller
// chooses the weeks allowed and, separately, how many sessions are to be held in them.
std::vector<TArgumentCasVrex> CreationMobile(const char* matiere, const char* duree, const char* professeurs,
                                             const char* semaines, const char* nombre) {
  // No room is given, but ATableauSalle is still sent, empty. The expected Creer call then has one
  // resource and one week set, [@prof_libre] and [{3 5}], where a teacher with a room gives two of
  // each.
  auto r = CreationCas(matiere, duree, professeurs, "");
  // The weeks are only possible ones here: the expected Creer call has {} for the weeks held and
  // {3 5} for the potential weeks, while the forms built by Creation have the same set in both.
  r.push_back(SemainesCas("ADomainePotentiel", semaines));
  // Independent of how many weeks are allowed: "3|5" with "1" makes a course of one session, which
  // NombreSeancesCours reads back as 1, and the same weeks with "2" make one of two sessions.
  r.push_back(NombreCas("ANombreSemaine", nombre));
  return r;
}

// Writes a computed number in the XML Schema form the answers are compared with. std::to_string
// would not do, since it fixes six decimals: 0.0625 would become "0.062500" and match nothing, the
// comparison being made on texts.
std::string ReelCas(double v) {
  std::string r;
  // The call adds to the end of the text, so r has to start empty.
  AjouterReelXsd(r, v);
  return r;
}

// Lock states are a bit set too and appear in the calls in the same braces, so the week writer is
// reused: the byte is widened and each bit set gives its number, 5 giving "{0 2}".
std::string EtatsCas(uint8_t etats) { return SemainesEnvoyeesCas(etats); }

// The treatment weeks as they appear in the expected calls. Changes of subject and duration are
// expected with the set asked for with true, changes of place with the one asked for with false;
// swapping the two would make the texts differ whenever the sets do.
std::string TraitementCas(bool avecDomainePropre) {
  // The domain is handed back through d, which starts zeroed.
  TypeDomaine d{};
  // Read from the current base while the table is being built, so the expected calls follow the
  // settings of the fixture's planning and no week is written by hand.
  ParametresTraitementDe(GetBaseCourante()).GetDomaineTraitement(avecDomainePropre, d);
  return SemainesEnvoyeesCas(d.Bits);
}

// The Monday that starts planning week 1. A TDateTime counts in days, so week w starts at this
// date + 7 * (w - 1): + 14 for week 3, + 357 for week 52.
TDateTime PremiereDateCas() { return GetBaseCourante()->ParametresTemps()->PremiereDate(); }

// Goes through the fixture's own writer, so the dates sent as arguments and those expected from
// SemaineEnDate have one form.
std::string DateXsdCas(TDateTime d) { return essai::DateXsdEssai(d); }

// Every course in number order.
std::string TousLesCoursCas() {
  // The expected list is read straight from the course table, without the port, so the case
  // compares two separate readings of the same data.
  void* t = TableCoursCourante()->GetXi();
  std::string r;
  // Positions run from 1 to the count included, and each is turned into the article's number,
  // which is what the port answers. The separator is put before each number but the first, as in
  // an array answer; an empty table gives an empty text.
  for (uint32_t p = 1; p <= XiNombreArticles(t); ++p)
    r += (r.empty() ? "" : "|") + std::to_string(XiArticleALaPosition(t, p, 0));
  return r;
}

// What NombreCoursSaufPere must answer: sons and simple courses count, fathers do not. It is
// worked out from the records because the generated planning adds courses of its own to those of
// the fixture.
uint32_t CoursNonPeresCas() {
  void* t = TableCoursCourante()->GetXi();
  uint32_t n = 0;
  // One buffer serves all the reads. Its content means something only after a read that succeeded,
  // so the test on Parente has to stay to the right of XiLireDans in the condition.
  TypeCoursMemoire c;
  // An article that cannot be read is left out of the count, as the && stops before its fields are
  // looked at.
  for (uint32_t p = 1; p <= XiNombreArticles(t); ++p)
    if (XiLireDans(t, XiArticleALaPosition(t, p, 0), &c) && c.Parente != CoursPere) ++n;
  return n;
}

// The courses that are not fathers and meet the Monday of week 3: placed
// on a Monday (the first working day) in week 3, or unplaced and wished in it.
std::string CoursDuLundiSemaine3Cas() {
  // Rebuilds the answer of TousLesCoursEntre2Dates for a period of one day, the first date + 14,
  // from the records alone. The week and the day are fixed in the code below, so the dates of that
  // case and this function must change together.
  void* t = TableCoursCourante()->GetXi();
  // Places are numbered from 0 through the whole week, so the number of places in a week is the
  // first value that is no place; a course not placed carries it in Place.
  const uint32_t nonPlace = static_cast<uint32_t>(NombrePlacesParSemaine());
  std::string r;
  TypeCoursMemoire c;
  // Walks the table by position, which gives the courses in the order the answer lists them; the
  // case compares one joined text, so another order would fail even with the same courses.
  for (uint32_t p = 1; p <= XiNombreArticles(t); ++p) {
    const uint32_t a = XiArticleALaPosition(t, p, 0);
    // Fathers are skipped here and their sons are judged on their own records. An unreadable
    // article is skipped too, before its fields are used.
    if (!XiLireDans(t, a, &c) || c.Parente == CoursPere) continue;
    // This choice decides both which weeks are looked at and whether the day matters.
    const bool place = c.Place != nonPlace;
    // A placed course is judged by the weeks it is held in, an unplaced one by the weeks it could
    // be held in. Using one domain for both would lose the unplaced courses whose sessions have no
    // week yet.
    const uint64_t semaines = place ? c.DomaineCours.Bits : c.DomainePotentiel.Bits;
    // Bit 3 is week 3, as in the week sets above. For a placed course, dividing Place by the
    // places in a day gives the day counted from 0, so 0 is Monday. An unplaced course has no day
    // and must skip this test: its Place divided the same way would give the number of days, not
    // 0, and drop it.
    if ((semaines >> 3 & 1) && (!place || c.Place / NombrePlacesParJour() == 0))
      r += (r.empty() ? "" : "|") + std::to_string(a);
  }
  return r;
}

// The calendar's own week number, as opposed to the planning week that starts at 1 on the first
// date. For 31 August 2026 it is 36, while the planning week is 1.
int SemaineIsoCas(TDateTime d) { return TMethodesCalendrier::NumeroSemaine(true, TDateDebut{0}, d); }

}  // namespace

// The cases share one planning and one set of names, and run in the order written: each starts
// from what the earlier ones left, and a key such as @cree exists only after the case that binds
// it. The values computed first are fixed before the first case runs, so they must hold when their
// case is reached. The function may be called more than once, if only to list the operations, so
// it must only read the planning.
TQ_TABLE_CAS_VREX(Cours) {
  // Repeated in each case because the runner takes the port from the case itself, to find the
  // operation's row in the catalogue and to name the case in a failure. It must stay equal to the
  // name given to the macro.
  const std::string p = "Cours";
  // The ending of faults for a request that was refused or could not be carried out. Faults are
  // compared whole, so the line break at its start counts. Not every refusal has it: "Impossible
  // de supprimer la pondération de clé @demi." and the limit of 13 characters come without, so it
  // is added case by case.
  const std::string s = "\r\nLe serveur de planification a refusé la demande ou n'a pas pu la traiter.";
  // The origin of the dates in the table. The period accepted is 52 weeks, 364 days, so + 363 is
  // the last day that converts to a week, and - 1 and + 364 are the nearest days refused on either
  // side.
  const TDateTime premiere = PremiereDateCas();
  // Calendar week 36, expected for planning week 1 and converted back to 1.
  const std::string w0 = std::to_string(SemaineIsoCas(premiere));
  // Calendar week 35. The planning year has 364 days, so this week falls just before its start and
  // just after its end, and the conversion has to refuse it.
  const std::string w0moins1 = std::to_string(SemaineIsoCas(premiere - 7));
  // The first day of planning week 52, 51 weeks after the first date. Its calendar number is lower
  // than w0 because the year changes in between, so the conversion back cannot be a plain
  // subtraction.
  const std::string w52 = std::to_string(SemaineIsoCas(premiere + 357));
  // Written out in full, unlike the other dates: it does not follow premiere, so a fixture with
  // another first date needs this text changed as well. 31 August 2026 + 363 days is 29 August
  // 2027.
  const std::string horsCalendrier =
      "La date doit être comprise entre le lundi 31 août 2026 et le dimanche 29 août 2027.";
  // Expected both for a planning week outside the range, "0" or "53", and for a calendar week that
  // matches no planning week, such as w0moins1.
  const std::string horsLimites = "Une semaine est comprise entre 1 et 52.";
  // Closes the expected ModifierMatiere calls and stands before the last 0 of the
  // ModifierDureeTableau ones.
  const std::string traitement = TraitementCas(true);
  // A change of type is sent on all the valid weeks, not on the treatment weeks, so the
  // ModifierTypologieTableau calls are expected with this set.
  const std::string toutes = SemainesEnvoyeesCas(kSemainesValides);
  // Sent at the end of ModifierPlaceSurDomaine. It is kept apart from traitement because the flag
  // given to GetDomaineTraitement differs, even if both sets happen to be equal under some
  // settings.
  const std::string traitementSeul = TraitementCas(false);
  // The user settings of the current base, from which the port's lock states are expected to come.
  const TParametresUtilisateur& utilisateur = ParametresUtilisateurDe(GetBaseCourante());
  // For calls that bear on one course. It is also right for deleting "@cree|@cree": the duplicate
  // is dropped first, so a single course is left.
  const std::string etatsUn = EtatsCas(utilisateur.GetEtatsVerrouillageActif(true));
  // For a call on several courses; used by the last deletion, where six keys, one of them twice,
  // make five courses.
  const std::string etatsPlusieurs = EtatsCas(utilisateur.GetEtatsVerrouillageActif(false));
  // The place number that means not placed. The port's "0" becomes this number in
  // ModifierPlaceSurDomaine, and ModifierDomaineCours sends it to leave the place alone, while
  // ModifierDomainePotentielCours is expected with 0 in the same position.
  const std::string nonPlace = std::to_string(NombrePlacesParSemaine());
  // The valid weeks less the locked ones, which the deletions are expected to send. The locked
  // weeks are held in another form and converted first; with weeks 1 to 4 valid and 2 locked, the
  // mask would leave {1 3 4}. A course whose weeks are all locked, like @verrouille, has nothing
  // left to delete and is refused.
  const std::string deverrouillees = SemainesEnvoyeesCas(
      kSemainesValides & ~DomaineDepuisHebdomadaire(GetBaseCourante()->ParametresTemps()->DomaineVerrouillage()).Bits);
  // Monday's third slot and Tuesday's fifth.
  const std::string lundi = ReelCas(ConvertirPlaceEnDuree(2));
  // Slots count from 0, so with N places in a day Tuesday starts at N and its fifth slot is N + 4.
  // The number is kept because the expected service call names the place, while the request
  // carries the converted value.
  const uint32_t placeMardi = static_cast<uint32_t>(NombrePlacesParJour()) + 4;
  // Used both as the argument of ModifierPlaceCours and as the answer of PlaceCours, so the case
  // also checks that the conversion to a place and back loses nothing.
  const std::string mardi = ReelCas(ConvertirPlaceEnDuree(placeMardi));
  // Monday's last slot.
  const uint32_t placeFinLundi = static_cast<uint32_t>(NombrePlacesParJour()) - 1;
  // @simple lasts 0.125 day, 6 places, when this is used, so starting on the last slot it would
  // run 5 places past the end of Monday. The slot itself is valid, which is why the call reaches
  // the service and the refusal comes from there, not from the port.
  const std::string finLundi = ReelCas(ConvertirPlaceEnDuree(placeFinLundi));
  // The fixture makes the teacher before the room.
  const std::string professeurEtSalle = "[@prof_libre @salle_libre]";
  // A case without a list of calls checks its answer only; one that must send nothing has to name
  // "IServiceCours" alone. A refusal without calls to compare still needs the empty {} before it,
  // as the fields go by position. Changes of subject, duration and weeks are undone by later
  // cases, but the type is not: @simple keeps "Type neuf", so a case added at the end cannot
  // expect "Aucun". An answer that cannot be read stops the run, leaving the later cases unplayed.
  return {
      // Keys and filters: order and duplicates kept.
      {p, "CleCoursEstValide", {CoursCas("@pere")}, "true", ""},
      {p, "CleCoursEstValide", {CoursCas("0")}, "false", ""},
      {p, "ClesCoursValidesTableauDeCours", {TableauCoursCas("@fils|99999|@fils")}, "@fils|@fils", ""},
      {p, "ClesCoursValidesTableauDeCours", {TableauCoursCas("")}, "", ""},
      {p, "ClesCoursInvalidesTableauDeCours", {TableauCoursCas("@fils|99999|0")}, "99999|0", ""},
      {p, "ClePonderationEstValide", {PonderationCas("@septieme")}, "true", ""},
      {p, "ClePonderationEstValide", {PonderationCas("99999")}, "false", ""},
      {p, "ClesPonderationsValidesTableauDePonderations", {TableauCoursCas("@demi|0")}, "@demi", ""},
      {p, "ClesPonderationsInvalidesTableauDePonderations", {TableauCoursCas("@demi|0")}, "0", ""},
      // Natures and restrictions.
      {p, "CoursEstUnCoursPere", {CoursCas("@pere")}, "true", ""},
      {p, "CoursEstUnCoursPere", {CoursCas("@fils")}, "false", ""},
      {p, "CoursEstUnCoursFils", {CoursCas("@fils")}, "true", ""},
      {p, "CoursEstUnCoursSimple", {CoursCas("@simple")}, "true", ""},
      {p, "CoursEstUnCoursSimple", {CoursCas("99999")}, "", "Clé de cours invalide : 99999."},
      {p, "RestreindreTableauDeCoursAuxCoursPeres", {TableauCoursCas("@simple|@pere|@fils")}, "@pere", ""},
      {p, "RestreindreTableauDeCoursAuxCoursFils", {TableauCoursCas("@fils|@pere|@fils")}, "@fils|@fils", ""},
      {p, "RestreindreTableauDeCoursAuxCoursSimples", {TableauCoursCas("@simple|@pere")}, "@simple", ""},
      {p,
       "RestreindreTableauDeCoursAuxCoursSimples",
       {TableauCoursCas("@simple|99999|0")},
       "",
       "Clés de cours invalides : 99999 et 0."},
      // Extraction: a son stands for its father, a father carries its sons;
      // the valid keys are changed before the invalid one is reported.
      {p, "RestreindreTableauDeCoursAuxCoursExtraits", {TableauCoursCas("@simple|@fils|@pere")}, "@simple", ""},
      {p, "CoursEstExtrait", {CoursCas("@fils")}, "false", ""},
      {p, "ExtraireTableauDeCours", {TableauCoursCas("@fils|99999"), BooleenCas("ASontExtraits", "true")}, "",
       "Clé de cours invalide : 99999."},
      {p, "CoursEstExtrait", {CoursCas("@pere")}, "true", ""},
      {p,
       "RestreindreTableauDeCoursAuxCoursExtraits",
       {TableauCoursCas("@simple|@fils|@pere")},
       "@simple|@fils|@pere",
       ""},
      {p, "ExtraireCours", {CoursCas("@pere"), BooleenCas("AEstExtrait", "false")}, "", ""},
      {p, "RestreindreTableauDeCoursAuxCoursExtraits", {TableauCoursCas("@simple|@fils|@pere")}, "@simple", ""},
      {p, "ExtraireCours", {CoursCas("@simple"), BooleenCas("AEstExtrait", "false")}, "", ""},
      {p, "CoursEstExtrait", {CoursCas("@simple")}, "false", ""},
      {p, "ExtraireCours", {CoursCas("@simple"), BooleenCas("AEstExtrait", "true")}, "", ""},
      {p, "ExtraireCours", {CoursCas("0"), BooleenCas("AEstExtrait", "true")}, "", "Clé de cours invalide : 0."},
      // Counts and lists.
      {p, "NombreCours", {}, std::to_string(XiNombreArticles(TableCoursCourante()->GetXi())), ""},
      {p, "NombreCoursSaufPere", {}, std::to_string(CoursNonPeresCas()), ""},
      {p, "TousLesCours", {}, TousLesCoursCas(), ""},
      {p,
       "TousLesCoursEntre2Dates",
       {DateCas("ADate1", DateXsdCas(premiere + 14)), DateCas("ADate2", DateXsdCas(premiere + 14))},
       CoursDuLundiSemaine3Cas(),
       ""},
      // A Saturday is no working day; a reversed period holds no date.
      {p,
       "TousLesCoursEntre2Dates",
       {DateCas("ADate1", DateXsdCas(premiere + 19)), DateCas("ADate2", DateXsdCas(premiere + 19))},
       "",
       ""},
      {p,
       "TousLesCoursEntre2Dates",
       {DateCas("ADate1", DateXsdCas(premiere + 18)), DateCas("ADate2", DateXsdCas(premiere + 14))},
       "",
       ""},
      {p, "TrierTableauDeCoursParCle", {TableauCoursCas("@simple|@pere|@simple")}, "@pere|@simple|@simple", ""},
      {p, "TrierTableauDeCoursParCle", {TableauCoursCas("@simple|0")}, "", "Clé de cours invalide : 0."},
      {p, "CoursMatiere", {NombreCas("AMatiere", "@physique")}, "@pere|@fils|@simple|@verrouille", ""},
      {p, "CoursMatiere", {NombreCas("AMatiere", "@matiere_vide")}, "", "Clé de matière invalide : @matiere_vide."},
      // Subject, duration and type.
      {p, "MatiereCours", {CoursCas("@simple")}, "@physique", ""},
      {p, "MatieresTableauDeCours", {TableauCoursCas("@pere|@simple")}, "@physique|@physique", ""},
      {p, "DureeCours", {CoursCas("@pere")}, "0.0625", ""},
      {p, "DureesTableauDeCours", {TableauCoursCas("@simple|@fils")}, "0.125|0.0625", ""},
      {p, "TypeCours", {CoursCas("@pere")}, "TD essai", ""},
      {p, "TypesTableauDeCours", {TableauCoursCas("@pere|@simple")}, "TD essai|Aucun", ""},
      // Weightings: values read back reduced by 2, 3 and 5.
      {p, "PonderationCours", {CoursCas("@fils")}, "@demi", ""},
      {p, "PonderationsTableauDeCours", {TableauCoursCas("@pere|@simple")}, "@demi|@septieme", ""},
      {p, "NumerateurPonderation", {PonderationCas("@septieme")}, "857", ""},
      {p, "DenominateurPonderation", {PonderationCas("@septieme")}, "6000", ""},
      {p, "NumerateursTableauDePonderations", {TableauCoursCas("@demi|@septieme")}, "1|857", ""},
      {p, "DenominateursTableauDePonderations", {TableauCoursCas("@demi|@septieme")}, "2|6000", ""},
      {p,
       "DenominateursTableauDePonderations",
       {TableauCoursCas("@demi|99999")},
       "",
       "Clé de pondération invalide : 99999."},
      {p, "AccederPonderation", {NombreCas("ANumerateur", "2"), NombreCas("ADenominateur", "4")}, "@demi", ""},
      {p, "AccederPonderation", {NombreCas("ANumerateur", "1"), NombreCas("ADenominateur", "7")}, "@septieme", ""},
      {p,
       "AccederPonderation",
       {NombreCas("ANumerateur", "1"), NombreCas("ADenominateur", "11")},
       "",
       "Aucune pondération ne vaut 1 / 11." + s},
      {p,
       "AccederPonderation",
       {NombreCas("ANumerateur", "1"), NombreCas("ADenominateur", "0")},
       "",
       "La pondération 1/0 est incorrecte : le dénominateur doit être non nul et la valeur tenir sur 32 bits."},
      {p,
       "AccederPonderation",
       {NombreCas("ANumerateur", "200000"), NombreCas("ADenominateur", "1")},
       "",
       "La pondération 200000/1 est incorrecte : le dénominateur doit être non nul et la valeur tenir sur 32 bits."},
      // Weightings made, changed and deleted on the weighting service; 1/11
      // truncates to 3272, read back as 409/4500.
      {p, "CreerPonderation", {NombreCas("ANumerateur", "1"), NombreCas("ADenominateur", "9")}, "=@neuvieme", ""},
      {p, "NumerateurPonderation", {PonderationCas("@neuvieme")}, "1", ""},
      {p, "DenominateurPonderation", {PonderationCas("@neuvieme")}, "9", ""},
      {p, "AccederPonderation", {NombreCas("ANumerateur", "2"), NombreCas("ADenominateur", "18")}, "@neuvieme", ""},
      {p,
       "AccederOuCreerPonderation",
       {NombreCas("ANumerateur", "1"), NombreCas("ADenominateur", "9")},
       "@neuvieme",
       ""},
      {p,
       "AccederOuCreerPonderation",
       {NombreCas("ANumerateur", "1"), NombreCas("ADenominateur", "11")},
       "=@onzieme",
       ""},
      {p, "NumerateursTableauDePonderations", {TableauCoursCas("@onzieme")}, "409", ""},
      {p, "DenominateursTableauDePonderations", {TableauCoursCas("@onzieme")}, "4500", ""},
      {p,
       "CreerPonderation",
       {NombreCas("ANumerateur", "1"), NombreCas("ADenominateur", "9")},
       "",
       "Impossible de créer la pondération 1 / 9." + s,
       {},
       "=IServicePonderation.Creer"},
      {p,
       "CreerPonderation",
       {NombreCas("ANumerateur", "1"), NombreCas("ADenominateur", "0")},
       "",
       "La pondération 1/0 est incorrecte : le dénominateur doit être non nul et la valeur tenir sur 32 bits."},
      {p,
       "ModifierPonderation",
       {PonderationCas("@neuvieme"), NombreCas("ANumerateur", "2"), NombreCas("ADenominateur", "18")},
       "",
       ""},
      {p,
       "ModifierPonderation",
       {PonderationCas("@neuvieme"), NombreCas("ANumerateur", "1"), NombreCas("ADenominateur", "8")},
       "",
       ""},
      {p, "DenominateurPonderation", {PonderationCas("@neuvieme")}, "8", ""},
      {p,
       "ModifierPonderation",
       {PonderationCas("@neuvieme"), NombreCas("ANumerateur", "1"), NombreCas("ADenominateur", "2")},
       "",
       "Échec de la modification de la pondération du cours @neuvieme." + s,
       {},
       "=IServicePonderation.ModifierValeur"},
      {p,
       "ModifierPonderation",
       {PonderationCas("99999"), NombreCas("ANumerateur", "1"), NombreCas("ADenominateur", "2")},
       "",
       "Clé de pondération invalide : 99999."},
      // Nothing deleted while a key is invalid; a weighting in use stays.
      {p,
       "SupprimerTableauDePonderations",
       {TableauCoursCas("@neuvieme|99999")},
       "",
       "Clé de pondération invalide : 99999."},
      {p, "ClePonderationEstValide", {PonderationCas("@neuvieme")}, "true", ""},
      {p,
       "SupprimerTableauDePonderations",
       {TableauCoursCas("@demi|@neuvieme|@neuvieme")},
       "",
       "Impossible de supprimer la pondération de clé @demi."},
      {p, "ClePonderationEstValide", {PonderationCas("@neuvieme")}, "false", ""},
      {p, "SupprimerPonderation", {PonderationCas("@onzieme")}, "", ""},
      {p, "ClePonderationEstValide", {PonderationCas("@onzieme")}, "false", ""},
      {p, "SupprimerTableauDePonderations", {TableauCoursCas("")}, "", ""},
      // Sessions and the last modification.
      {p, "NombreSeancesCours", {CoursCas("@pere")}, "2", ""},
      {p, "NombreSeancesTableauDeCours", {TableauCoursCas("@simple|@fils")}, "2|2", ""},
      {p, "DerniereModificationCours", {CoursCas("@pere")}, "Creation", ""},
      {p, "DernieresModificationsTableauDeCours", {TableauCoursCas("@pere|@simple")}, "Creation|Creation", ""},
      {p, "DateDerniereModificationCours", {CoursCas("@fils")}, "2026-03-02T10:30:00+00:00", ""},
      {p,
       "DatesDernieresModificationsTableauDeCours",
       {TableauCoursCas("@fils|@simple")},
       "2026-03-02T10:30:00+00:00|2026-03-02T10:30:00+00:00",
       ""},
      // Weeks and dates: week 1 starts on the calendar's first date.
      {p, "SemaineEnDate", {SemaineCas("ASemaine", "1")}, DateXsdCas(premiere), ""},
      {p, "SemaineEnDate", {SemaineCas("ASemaine", "52")}, DateXsdCas(premiere + 357), ""},
      {p, "SemaineEnDate", {SemaineCas("ASemaine", "0")}, "", horsLimites},
      {p, "SemaineEnDate", {SemaineCas("ASemaine", "53")}, "", horsLimites},
      {p, "DateEnSemaine", {DateCas("ADate", DateXsdCas(premiere))}, "1", ""},
      {p, "DateEnSemaine", {DateCas("ADate", DateXsdCas(premiere + 9))}, "2", ""},
      {p, "DateEnSemaine", {DateCas("ADate", DateXsdCas(premiere + 363))}, "52", ""},
      {p, "DateEnSemaine", {DateCas("ADate", DateXsdCas(premiere + 364))}, "", horsCalendrier},
      {p, "DateEnSemaine", {DateCas("ADate", DateXsdCas(premiere - 1))}, "", horsCalendrier},
      {p, "SemaineEnSemaineCalendaire", {SemaineCas("ASemaine", "1")}, w0, ""},
      {p,
       "SemainesEnSemainesCalendaires",
       {SemainesCas("ASemaines", "2|1")},
       std::to_string(SemaineIsoCas(premiere + 7)) + "|" + w0,
       ""},
      {p, "SemainesEnSemainesCalendaires", {SemainesCas("ASemaines", "1|53")}, "", horsLimites},
      {p, "SemaineCalendaireEnSemaine", {SemaineCas("ASemaineCalendaire", w0)}, "1", ""},
      // 2026 has 53 ISO weeks: planning week 52 is ISO week 34 of 2027, and
      // ISO week 35 (the week before the first date) meets no planning week.
      {p, "SemainesCalendairesEnSemaines", {SemainesCas("ASemainesCalendaires", w0 + "|" + w52)}, "1|52", ""},
      {p, "SemaineCalendaireEnSemaine", {SemaineCas("ASemaineCalendaire", w0moins1)}, "", horsLimites},
      {p, "SemaineCalendaireEnSemaine", {SemaineCas("ASemaineCalendaire", "53")}, "", horsLimites},
      {p, "SemainesCalendairesEnSemaines", {SemainesCas("ASemainesCalendaires", "0")}, "", horsLimites},
      // Subject, duration and type changed: nothing sent for the value the
      // course has; each change restored by the next case.
      {p, "ModifierMatiereCours", {CoursCas("@simple"), NombreCas("AMatiere", "@physique")}, "", "", {"IServiceCours"}},
      {p,
       "ModifierMatiereCours",
       {CoursCas("@simple"), NombreCas("AMatiere", "@maths")},
       "",
       "",
       {"IServiceCours.ModifierMatiere(@simple, @maths, " + traitement + ")"}},
      {p, "MatiereCours", {CoursCas("@simple")}, "@maths", ""},
      {p,
       "ModifierMatiereCours",
       {CoursCas("@simple"), NombreCas("AMatiere", "@physique")},
       "",
       "",
       {"IServiceCours.ModifierMatiere(@simple, @physique, " + traitement + ")"}},
      // Refused by the service: the change leaves the locked weeks, all the
      // course has.
      {p,
       "ModifierMatiereCours",
       {CoursCas("@verrouille"), NombreCas("AMatiere", "@maths")},
       "",
       "Échec de la modification de la matière du cours @verrouille." + s,
       {"IServiceCours.ModifierMatiere(@verrouille, @maths, " + traitement + ")"},
       "=IServiceCours.ModifierMatiere"},
      {p, "MatiereCours", {CoursCas("@verrouille")}, "@physique", ""},
      {p, "MatiereCours", {CoursCas("@simple")}, "@physique", ""},
      {p,
       "ModifierMatiereCours",
       {CoursCas("99999"), NombreCas("AMatiere", "@maths")},
       "",
       "Clé de cours invalide : 99999.",
       {"IServiceCours"}},
      {p,
       "ModifierMatiereCours",
       {CoursCas("@simple"), NombreCas("AMatiere", "@matiere_vide")},
       "",
       "Clé de matière invalide : @matiere_vide.",
       {"IServiceCours"}},
      {p, "ModifierDureeCours", {CoursCas("@simple"), DureeCoursCas("ADuree", "0.125")}, "", "", {"IServiceCours"}},
      {p,
       "ModifierDureeCours",
       {CoursCas("@simple"), DureeCoursCas("ADuree", "0.0625")},
       "",
       "",
       {"IServiceCours.ModifierDureeTableau([@simple], 3, 1, 0, " + traitement + ", 0)"}},
      {p, "DureeCours", {CoursCas("@simple")}, "0.0625", ""},
      {p,
       "ModifierDureeCours",
       {CoursCas("@simple"), DureeCoursCas("ADuree", "0.125")},
       "",
       "",
       {"IServiceCours.ModifierDureeTableau([@simple], 6, 1, 0, " + traitement + ", 0)"}},
      {p,
       "ModifierDureeCours",
       {CoursCas("@simple"), DureeCoursCas("ADuree", "0.25")},
       "",
       "Échec de la modification de la durée du cours @simple." + s,
       {"IServiceCours.ModifierDureeTableau([@simple], 12, 1, 0, " + traitement + ", 0)"},
       "IServiceCours.ModifierDureeTableau"},
      {p,
       "ModifierDureeCours",
       {CoursCas("@simple"), DureeCoursCas("ADuree", "0.0083")},
       "",
       "La durée doit être comprise entre 00:30:00 et 11:00:00.",
       {"IServiceCours"}},
      {p, "ModifierDureeCours", {CoursCas("0"), DureeCoursCas("ADuree", "0.125")}, "", "Clé de cours invalide : 0.",
       {"IServiceCours"}},
      // A type is sent as found or made, the same as the course's or not; a
      // typology without structure serves a course.
      {p,
       "ModifierTypeCours",
       {CoursCas("@simple"), TexteCoursCas("AType", "  TD essai\t")},
       "",
       "",
       {"IServiceCours.ModifierTypologieTableau([@simple], @td, " + toutes + ", 0)"}},
      {p, "TypeCours", {CoursCas("@simple")}, "TD essai", ""},
      {p,
       "ModifierTypeCours",
       {CoursCas("@simple"), TexteCoursCas("AType", "TD essai")},
       "",
       "",
       {"IServiceCours.ModifierTypologieTableau([@simple], @td, " + toutes + ", 0)"}},
      {p,
       "ModifierTypeCours",
       {CoursCas("@simple"), TexteCoursCas("AType", "Réunion")},
       "",
       "",
       {"IServiceCours.ModifierTypologieTableau([@simple], @sans_structure, " + toutes + ", 0)"}},
      {p, "TypeCours", {CoursCas("@simple")}, "Réunion", ""},
      {p,
       "ModifierTypeCours",
       {CoursCas("@simple"), TexteCoursCas("AType", "Type neuf")},
       "",
       "",
       {"IServiceCours.ModifierTypologieTableau([@simple], @?, " + toutes + ", 0)"}},
      {p, "TypesTableauDeCours", {TableauCoursCas("@simple|@pere")}, "Type neuf|TD essai", ""},
      {p,
       "ModifierTypeCours",
       {CoursCas("@simple"), TexteCoursCas("AType", " \t ")},
       "",
       "Le type ne doit pas être vide." + s,
       {"IServiceCours"}},
      {p,
       "ModifierTypeCours",
       {CoursCas("@simple"), TexteCoursCas("AType", "Quatorze carac")},
       "",
       "Le type ne doit pas dépasser 13 caractères.",
       {"IServiceCours"}},
      {p,
       "ModifierTypeCours",
       {CoursCas("@simple"), TexteCoursCas("AType", "TD essai")},
       "",
       "Échec de la modification du type du cours @simple en « TD essai »." + s,
       {"IServiceCours.ModifierTypologieTableau([@simple], @td, " + toutes + ", 0)"},
       "IServiceCours.ModifierTypologieTableau"},
      {p,
       "ModifierTypeCours",
       {CoursCas("99999"), TexteCoursCas("AType", "TD essai")},
       "",
       "Clé de cours invalide : 99999.",
       {"IServiceCours"}},
      // The weighting of a course on its weeks, its key left to the service.
      {p,
       "ModifierPonderationCours",
       {CoursCas("@simple"), PonderationCas("@demi"), SemainesCas("ADomaine", "5|3")},
       "",
       "",
       {"IServiceCours.ModifierPonderationTableau([@simple], @demi, {3 5}, 1)"}},
      {p, "PonderationCours", {CoursCas("@simple")}, "@demi", ""},
      {p,
       "ModifierPonderationCours",
       {CoursCas("@simple"), PonderationCas("@septieme"), SemainesCas("ADomaine", "3|5")},
       "",
       "",
       {"IServiceCours.ModifierPonderationTableau([@simple], @septieme, {3 5}, 1)"}},
      {p,
       "ModifierPonderationCours",
       {CoursCas("@simple"), PonderationCas("99999"), SemainesCas("ADomaine", "3")},
       "",
       "Échec de la modification de la pondération du cours @simple." + s,
       {"IServiceCours.ModifierPonderationTableau([@simple], 99999, {3}, 1)"}},
      {p,
       "ModifierPonderationCours",
       {CoursCas("@simple"), PonderationCas("@demi"), SemainesCas("ADomaine", "3|53")},
       "",
       horsLimites,
       {"IServiceCours"}},
      {p,
       "ModifierPonderationCours",
       {CoursCas("0"), PonderationCas("@demi"), SemainesCas("ADomaine", "3")},
       "",
       "Clé de cours invalide : 0.",
       {"IServiceCours"}},
      {p, "PonderationCours", {CoursCas("@simple")}, "@septieme", ""},
      // Week domains: nothing sent for the same weeks; a course that is not
      // mobile keeps its weeks outside the treatment and its locked weeks.
      {p, "DomaineCours", {CoursCas("@simple")}, "3|5", ""},
      {p, "DomainePotentielCours", {CoursCas("@simple")}, "3|5", ""},
      {p, "DomaineCours", {CoursCas("99999")}, "", "Clé de cours invalide : 99999."},
      {p, "ModifierDomaineCours", {CoursCas("@simple"), SemainesCas("ADomaine", "5|3")}, "", "", {"IServiceCours"}},
      {p,
       "ModifierDomaineCours",
       {CoursCas("@simple"), SemainesCas("ADomaine", "3|4")},
       "",
       "",
       {"IServiceCours.ModifierDomainesTableau([@simple], {}, {}, {4}, {5}, 0, 0, 0, " + etatsUn + ", 0, " + nonPlace +
        ", 0, 0, {}, 2)"}},
      {p, "DomaineCours", {CoursCas("@simple")}, "3|4", ""},
      {p,
       "ModifierDomaineCours",
       {CoursCas("@simple"), SemainesCas("ADomaine", "3|5")},
       "",
       "",
       {"IServiceCours.ModifierDomainesTableau([@simple], {}, {}, {5}, {4}, 0, 0, 0, " + etatsUn + ", 0, " + nonPlace +
        ", 0, 0, {}, 2)"}},
      // Refused by the service: a course that is not mobile keeps a week.
      {p,
       "ModifierDomaineCours",
       {CoursCas("@simple"), SemainesCas("ADomaine", "")},
       "",
       "Échec de la modification du domaine du cours @simple." + s,
       {"IServiceCours.ModifierDomainesTableau([@simple], {}, {}, {}, {3 5}, 0, 0, 0, " + etatsUn + ", 0, " + nonPlace +
        ", 0, 0, {}, 2)"},
       "=IServiceCours.ModifierDomainesTableau"},
      {p, "DomaineCours", {CoursCas("@simple")}, "3|5", ""},
      {p, "ModifierDomaineCours", {CoursCas("@simple"), SemainesCas("ADomaine", "3|53")}, "", horsLimites,
       {"IServiceCours"}},
      {p,
       "ModifierDomainePotentielCours",
       {CoursCas("@simple"), SemainesCas("ADomaine", "3")},
       "",
       "Échec de la modification du domaine potentiel du cours @simple.\r\nLe cours n'est pas mobile." + s,
       {"IServiceCours"}},
      // Placement modes, sent without comparing; a mobile course not placed
      // changes only its number of weeks.
      {p, "PlacementSeancesCours", {CoursCas("@simple")}, "mcPlaceFixe", ""},
      {p,
       "ModifierPlacementSeancesCours",
       {CoursCas("@simple"), PlacementCas("mcPlaceVariableSeancesCumulables")},
       "",
       "",
       {"IServiceCours.ModifierProprietesPlacementTableau([@simple], 1, 2, 2)"}},
      {p,
       "PlacementsSeancesTableauDeCours",
       {TableauCoursCas("@simple|@pere")},
       "mcPlaceVariableSeancesCumulables|mcPlaceFixe",
       ""},
      {p,
       "ModifierPlacementSeancesCours",
       {CoursCas("@simple"), PlacementCas("mcPlaceVariable")},
       "",
       "",
       {"IServiceCours.ModifierProprietesPlacementTableau([@simple], 1, 0, 2)"}},
      {p, "PlacementSeancesCours", {CoursCas("@simple")}, "mcPlaceVariable", ""},
      {p,
       "ModifierPlacementSeancesCours",
       {CoursCas("@simple"), PlacementCas("mcPlaceVariableSeancesMobiles")},
       "",
       "",
       {"IServiceCours.ModifierProprietesPlacementTableau([@simple], 1, 1, 2)"}},
      {p, "PlacementSeancesCours", {CoursCas("@simple")}, "mcPlaceVariableSeancesMobiles", ""},
      {p,
       "ModifierPlacementSeancesCours",
       {CoursCas("@simple"), PlacementCas("mcPlaceFixeSeancesMobiles")},
       "",
       "",
       {"IServiceCours.ModifierProprietesPlacementTableau([@simple], 0, 1, 2)"}},
      {p, "PlacementSeancesCours", {CoursCas("@simple")}, "mcPlaceFixeSeancesMobiles", ""},
      {p,
       "ModifierDomaineCours",
       {CoursCas("@simple"), SemainesCas("ADomaine", "3|4|5")},
       "",
       "",
       {"IServiceCours.ModifierDomainesTableau([@simple], {}, {}, {}, {}, 0, 3, 0, " + etatsUn + ", 0, " + nonPlace +
        ", 0, 0, {}, 2)"}},
      {p, "NombreSeancesCours", {CoursCas("@simple")}, "3", ""},
      {p,
       "ModifierDomaineCours",
       {CoursCas("@simple"), SemainesCas("ADomaine", "3|4")},
       "",
       "",
       {"IServiceCours.ModifierDomainesTableau([@simple], {}, {}, {}, {}, 0, 2, 0, " + etatsUn + ", 0, " + nonPlace +
        ", 0, 0, {}, 2)"}},
      {p, "NombreSeancesCours", {CoursCas("@simple")}, "2", ""},
      {p,
       "ModifierDomaineCours",
       {CoursCas("@simple"), SemainesCas("ADomaine", "")},
       "",
       "Échec de la modification du domaine du cours @simple." + s,
       {"IServiceCours"}},
      {p,
       "ModifierDomainePotentielCours",
       {CoursCas("@simple"), SemainesCas("ADomaine", "3|5|7")},
       "",
       "",
       {"IServiceCours.ModifierDomainesTableau([@simple], {7}, {}, {}, {}, 0, 0, 0, " + etatsUn +
        ", 0, 0, 0, 0, {}, 2)"}},
      {p, "DomainePotentielCours", {CoursCas("@simple")}, "3|5|7", ""},
      {p, "ModifierDomainePotentielCours", {CoursCas("@simple"), SemainesCas("ADomaine", "7|5|3")}, "", "",
       {"IServiceCours"}},
      {p,
       "ModifierDomainePotentielCours",
       {CoursCas("@simple"), SemainesCas("ADomaine", "3|5")},
       "",
       "",
       {"IServiceCours.ModifierDomainesTableau([@simple], {}, {7}, {}, {}, 0, 0, 0, " + etatsUn +
        ", 0, 0, 0, 0, {}, 2)"}},
      {p,
       "ModifierDomainePotentielCours",
       {CoursCas("@simple"), SemainesCas("ADomaine", "5")},
       "",
       "Échec de la modification du domaine potentiel du cours @simple." + s,
       {"IServiceCours.ModifierDomainesTableau([@simple], {}, {3}, {}, {}, 0, 0, 0, " + etatsUn +
        ", 0, 0, 0, 0, {}, 2)"},
       "IServiceCours.ModifierDomainesTableau"},
      {p,
       "ModifierPlacementSeancesCours",
       {CoursCas("@simple"), PlacementCas("mcPlaceFixe")},
       "",
       "",
       {"IServiceCours.ModifierProprietesPlacementTableau([@simple], 0, 0, 2)"}},
      // Sent again without comparing: the service refuses a change of nothing.
      {p,
       "ModifierPlacementSeancesCours",
       {CoursCas("@simple"), PlacementCas("mcPlaceFixe")},
       "",
       "Échec de la modification du placement des séances du cours @simple." + s,
       {"IServiceCours.ModifierProprietesPlacementTableau([@simple], 0, 0, 2)"},
       "=IServiceCours.ModifierProprietesPlacementTableau"},
      {p, "PlacementSeancesCours", {CoursCas("@simple")}, "mcPlaceFixe", ""},
      {p, "ModifierPlacementSeancesCours", {CoursCas("0"), PlacementCas("mcPlaceFixe")}, "", "Clé de cours invalide : 0.",
       {"IServiceCours"}},
      // Places: the state goes with the place, the place read back; the
      // detail of a course not placed is refused.
      {p, "PlaceCours", {CoursCas("@simple")}, "0", ""},
      {p, "PlacesTableauDeCours", {TableauCoursCas("@simple|99999")}, "", "Clé de cours invalide : 99999."},
      {p, "ModifierPlaceCours", {CoursCas("@simple"), DureeCoursCas("APlace", "0")}, "", "", {"IServiceCours"}},
      {p,
       "DetailDesSeancesPlaceesDuCours",
       {CoursCas("@simple")},
       "",
       "Échec de la lecture des détails du cours @simple." + s},
      {p,
       "ModifierPlaceCours",
       {CoursCas("@simple"), DureeCoursCas("APlace", lundi.c_str())},
       "",
       "",
       {"IServiceCours.ModifierPlaceSurDomaine(@simple, 2, 2, {3 5}, 0, 0, 0, " + etatsUn + ", " + traitementSeul +
        ")"}},
      {p, "PlacesTableauDeCours", {TableauCoursCas("@simple|@pere")}, lundi + "|0", ""},
      {p, "ModifierPlaceCours", {CoursCas("@simple"), DureeCoursCas("APlace", lundi.c_str())}, "", "",
       {"IServiceCours"}},
      {p,
       "ModifierPlaceCours",
       {CoursCas("@simple"), DureeCoursCas("APlace", "0")},
       "",
       "",
       {"IServiceCours.ModifierPlaceSurDomaine(@simple, " + nonPlace + ", 3, {3 5}, 0, 0, 0, " + etatsUn + ", " +
        traitementSeul + ")"}},
      {p, "PlaceCours", {CoursCas("@simple")}, "0", ""},
      // Refused by the service: the course would run past the day's end.
      {p,
       "ModifierPlaceCours",
       {CoursCas("@simple"), DureeCoursCas("APlace", finLundi.c_str())},
       "",
       "Échec de la modification de la place du cours @simple." + s,
       {"IServiceCours.ModifierPlaceSurDomaine(@simple, " + std::to_string(placeFinLundi) + ", 2, {3 5}, 0, 0, 0, " +
        etatsUn + ", " + traitementSeul + ")"},
       "=IServiceCours.ModifierPlaceSurDomaine"},
      {p, "PlaceCours", {CoursCas("@simple")}, "0", ""},
      {p,
       "ModifierPlaceCours",
       {CoursCas("@simple"), DureeCoursCas("APlace", "7.5")},
       "",
       "La place ne correspond à aucun créneau d'un jour ouvré de la grille.",
       {"IServiceCours"}},
      {p, "ModifierPlaceCours", {CoursCas("0"), DureeCoursCas("APlace", "0")}, "", "Clé de cours invalide : 0.",
       {"IServiceCours"}},
      {p, "DetailDesSeancesPlaceesDuCours", {CoursCas("99999")}, "", ""},
      {p, "DetailDesSeancesPlaceesDuCours", {CoursCas("@pere")}, "", ""},
      // Creations: the subject first, then the resources, the weeks and the
      // duration; each made course deleted again.
      {p,
       "CreerCours",
       {NombreCas("AMatiere", "@physique"), DureeCoursCas("ADuree", "0.0625")},
       "",
       "Cette fonction n'est plus disponible.\r\nUtilisez les autres fonctions de création de cours." + s},
      {p, "CreerCoursFixe", Creation("@matiere_vide", "0.0625", "@prof_libre", "", "3"), "",
       "Clé de matière invalide : @matiere_vide.",
       {"IServiceCours"}},
      {p, "CreerCoursFixe", Creation("@physique", "0.0625", "", "", "53"), "",
       "Impossible de créer le cours de la matière @physique d'une durée de 01:30:00.\r\nUn cours doit avoir au moins "
       "une ressource." + s,
       {"IServiceCours"}},
      {p, "CreerCoursVariable", Creation("@physique", "0.0625", "@prof_libre", "@salle_libre", "3|53"), "", horsLimites,
       {"IServiceCours"}},
      {p, "CreerCoursVariable", Creation("@physique", "0.0083", "@prof_libre", "@salle_libre", "3"), "",
       "La durée doit être comprise entre 00:30:00 et 11:00:00.",
       {"IServiceCours"}},
      {p,
       "CreerCoursFixe",
       Creation("@physique", "0.0625", "@prof_libre|@prof_libre", "@salle_libre", "4|3"),
       "=@cree",
       "",
       {"IServiceCours.Creer(@physique, 3, " + professeurEtSalle + ", [{3 4} {3 4}], 0, {3 4}, {3 4}, 2, 0, 0)"}},
      {p, "MatieresTableauDeCours", {TableauCoursCas("@cree")}, "@physique", ""},
      {p, "DomaineCours", {CoursCas("@cree")}, "3|4", ""},
      {p, "DureeCours", {CoursCas("@cree")}, "0.0625", ""},
      {p, "PlacementSeancesCours", {CoursCas("@cree")}, "mcPlaceFixe", ""},
      // Placed, moved and taken off the grid on the course service.
      {p, "ModifierPlaceCours", {CoursCas("@cree"), DureeCoursCas("APlace", lundi.c_str())}, "", "",
       {"IServiceCours.ModifierPlaceSurDomaine(@cree, 2, 2, {3 4}, 0, 0, 0, " + etatsUn + ", " + traitementSeul + ")"}},
      {p, "PlaceCours", {CoursCas("@cree")}, lundi, ""},
      {p, "ModifierPlaceCours", {CoursCas("@cree"), DureeCoursCas("APlace", mardi.c_str())}, "", "",
       {"IServiceCours.ModifierPlaceSurDomaine(@cree, " + std::to_string(placeMardi) + ", 2, {3 4}, 0, 0, 0, " + etatsUn + ", " +
        traitementSeul + ")"}},
      {p, "PlaceCours", {CoursCas("@cree")}, mardi, ""},
      {p, "ModifierPlaceCours", {CoursCas("@cree"), DureeCoursCas("APlace", "0")}, "", "",
       {"IServiceCours.ModifierPlaceSurDomaine(@cree, " + nonPlace + ", 3, {3 4}, 0, 0, 0, " + etatsUn + ", " +
        traitementSeul + ")"}},
      {p, "PlaceCours", {CoursCas("@cree")}, "0", ""},
      // Deletions: nothing while a key is invalid; each course once.
      {p, "SupprimerTableauDeCours", {TableauCoursCas("@cree|99999")}, "", "Clé de cours invalide : 99999.",
       {"IServiceCours"}},
      // Refused by the service: the locked weeks are all the course has.
      {p,
       "SupprimerTableauDeCours",
       {TableauCoursCas("@verrouille")},
       "",
       "Impossible de supprimer le cours de clé @verrouille.",
       {"IServiceCours.SupprimerTableau([@verrouille], " + deverrouillees + ", " + etatsUn + ", 2)"},
       "=IServiceCours.SupprimerTableau"},
      {p, "CleCoursEstValide", {CoursCas("@verrouille")}, "true", ""},
      {p,
       "SupprimerTableauDeCours",
       {TableauCoursCas("@cree|@cree")},
       "",
       "",
       {"IServiceCours.SupprimerTableau([@cree], " + deverrouillees + ", " + etatsUn + ", 2)"}},
      {p, "CleCoursEstValide", {CoursCas("@cree")}, "false", ""},
      // The mobile creations, with the variable-place and cumulable flags of
      // each form.
      {p,
       "CreerCoursVariableCumulable",
       CreationMobile("@physique", "0.0625", "@prof_libre", "3|5", "2"),
       "=@cumulable",
       "",
       {"IServiceCours.Creer(@physique, 3, [@prof_libre], [{3 5}], 1, {}, {3 5}, 2, 1, 1)"}},
      {p, "PlacementSeancesCours", {CoursCas("@cumulable")}, "mcPlaceVariableSeancesCumulables", ""},
      {p,
       "CreerCoursFixeMobile",
       CreationMobile("@physique", "0.0625", "@prof_libre", "3|5", "1"),
       "=@mobile",
       "",
       {"IServiceCours.Creer(@physique, 3, [@prof_libre], [{3 5}], 0, {}, {3 5}, 1, 1, 0)"}},
      {p, "PlacementSeancesCours", {CoursCas("@mobile")}, "mcPlaceFixeSeancesMobiles", ""},
      {p, "NombreSeancesCours", {CoursCas("@mobile")}, "1", ""},
      {p,
       "CreerCoursVariableMobile",
       CreationMobile("@physique", "0.0625", "@prof_libre", "3", "1"),
       "=@variable_mobile",
       "",
       {"IServiceCours.Creer(@physique, 3, [@prof_libre], [{3}], 1, {}, {3}, 1, 1, 0)"}},
      {p, "PlacementSeancesCours", {CoursCas("@variable_mobile")}, "mcPlaceVariableSeancesMobiles", ""},
      // The resource keys are the service's to check: it refuses an unknown one.
      {p,
       "CreerCoursVariable",
       Creation("@physique", "0.0625", "99999", "", "3"),
       "",
       "Impossible de créer le cours de la matière @physique d'une durée de 01:30:00." + s,
       {"IServiceCours.Creer(@physique, 3, [99999], [{3}], 1, {3}, {3}, 1, 0, 0)"},
       "=IServiceCours.Creer"},
      {p,
       "CreerCoursVariable",
       Creation("@physique", "0.0625", "@prof_libre", "", "3"),
       "=@variable",
       "",
       {"IServiceCours.Creer(@physique, 3, [@prof_libre], [{3}], 1, {3}, {3}, 1, 0, 0)"}},
      {p, "PlacementSeancesCours", {CoursCas("@variable")}, "mcPlaceVariable", ""},
      {p, "CreerCoursFixe", Creation("@physique", "0.125", "", "@salle_libre", "5"), "=@fixe", "",
       {"IServiceCours.Creer(@physique, 6, [@salle_libre], [{5}], 0, {5}, {5}, 1, 0, 0)"}},
      {p,
       "SupprimerTableauDeCours",
       {TableauCoursCas("@variable|@fixe|@cumulable|@variable|@mobile|@variable_mobile")},
       "",
       "",
       {"IServiceCours.SupprimerTableau([@variable @fixe @cumulable @mobile @variable_mobile], " + deverrouillees +
        ", " + etatsPlusieurs + ", 2)"}},
      {p, "SupprimerCours", {CoursCas("@fixe")}, "", "Clé de cours invalide : @fixe."},
  };
}

}  // namespace tq
