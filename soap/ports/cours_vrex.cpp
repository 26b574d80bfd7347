/*
 * Answers the course and weighting calls of a SOAP port by translating weeks, dates, durations,
 * slots and fractions into the planning's own units, reading the replica's tables and sending
 * changes through the service routines. A typical change checks the key, compares the record that
 * check made current with the wanted value, calls the service, then judges the outcome. Planning
 * weeks run from 1 to 52, counted from the first date in the current base's time parameters. The
 * current base and the table cursors are shared state, so code that reads the current record
 * depends on the check or move just before it. Refused input and failed changes are raised through
 * the Lever functions, not returned as codes.
 */
#include "soap/ports/cours_vrex.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include "base/containers/arrays.h"
#include "base/core/ressources.h"
#include "base/domaines/calendrier.h"
#include "base/temps/date_heure.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/entities/operations_utilisateur.h"
#include "model/entities/placement_cours.h"
#include "model/entities/typologie_cours.h"
#include "model/settings/parametres_libelle_heure.h"
#include "model/settings/parametres_utilisateur.h"
#include "replica/parameters/jours_ouvres.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/parametres_temps.h"
#include "services/client/routine_client.h"
#include "services/client/routines_autres.h"
#include "services/client/routines_cours.h"
#include "services/interfaces/service_cours.h"
#include "soap/catalogue/messages_vrex.h"
#include "soap/catalogue/ports_vrex.h"
#include "soap/ports/modules_cursus_vrex.h"

namespace tq {

// Entries are ordered by the number of keys a message names: one, two, then three. The other sets
// of forms below keep the same order.
const TFormesVrex TCleCoursVrex::Invalides{SupVrexCoursUnCoursInvalide, SupVrexCoursDeuxCoursInvalides,
                                           SupVrexCoursTroisCoursInvalides};
const TFormesVrex TCleCoursVrex::NonSupprimables{SupVrexCoursUnCoursNonSupprimable, SupVrexCoursDeuxCoursNonSupprimables,
                                                 SupVrexCoursTroisCoursNonSupprimables};
const TFormesVrex TClePonderationVrex::Invalides{SupVrexCoursUnePonderationInvalide,
                                                 SupVrexCoursDeuxPonderationsInvalides,
                                                 SupVrexCoursTroisPonderationsInvalides};
const TFormesVrex TClePonderationVrex::NonSupprimables{SupVrexCoursUnePonderationNonSupprimable,
                                                       SupVrexCoursDeuxPonderationsNonSupprimables,
                                                       SupVrexCoursTroisPonderationsNonSupprimables};

// Callers count on more than the check: they read CourantVrex<TCleCoursVrex>() straight
// afterwards, so this call must come before any such read.
void VerifierCleCours(uint32_t cours) { VerifierCleVrex<TCleCoursVrex>(cours); }

namespace {

// Upper bound of every week number accepted here, and the figure quoted in the out-of-range
// message. It also keeps each week within one bit of the 64-bit domain mask.
constexpr uint16_t kDerniereSemaineCours = 52;

}  // namespace

// Formats only the time of day and drops whole days. For 8.5 / 24 the fraction rounds to 30600
// seconds, giving 08:30:00. The final modulo matters when rounding reaches 86400: a fraction half
// a second or less short of midnight prints 00:00:00, not 24:00:00.
std::string HeureLongueVrex(double jours) {
  const long long secondes = std::llround((jours - std::floor(jours)) * 86400.0) % 86400;
  char texte[16];
  std::snprintf(texte, sizeof texte, "%02lld:%02lld:%02lld", secondes / 3600, secondes / 60 % 60, secondes % 60);
  return texte;
}

namespace {

// Origin of all week arithmetic, floored so that a time of day in the parameter cannot shift week
// boundaries. Without a base or its time parameters it answers 0, and the conversions then count
// from TDateTime 0 rather than failing.
TDateTime PremiereDateCours() {
  TSupNetBase* base = GetBaseCourante();
  const TParametresTemps* temps = base ? base->ParametresTemps() : nullptr;
  return temps ? std::floor(temps->PremiereDate()) : 0;
}

[[noreturn]] void LeverSemaineHorsLimitesCours() {
  LeverEchecVrex(SupVrexCoursSemaineHorsLimites_D, kDerniereSemaineCours);
}

// Gate for week numbers coming from a caller: 0 and anything above 52 raise. It has to run before
// a week is used as a shift count or as an offset from the first date.
uint16_t VerifierSemaineCours(TTqVrexSemaine semaine) {
  const uint16_t w = static_cast<uint16_t>(semaine);
  if (w < 1 || w > kDerniereSemaineCours) LeverSemaineHorsLimitesCours();
  return w;
}

// Week 1 starts on the first date itself, so week 3 starts 14 days later. The week is not checked
// here; callers pass it through VerifierSemaineCours first.
TDateTime DateDeSemaineCours(uint16_t semaine) { return PremiereDateCours() + 7.0 * (semaine - 1); }

int SemaineIsoCours(TDateTime date) { return TMethodesCalendrier::NumeroSemaine(true, TDateDebut{0}, date); }

// Each planning week takes the calendar number of its first day, whatever weekday that is. The
// result keeps the order and the duplicates of the input, and one week out of range raises for the
// whole list.
ArrayOfTTqVrexSemaine SemainesCalendairesCours(const ArrayOfTTqVrexSemaine& semaines) {
  ArrayOfTTqVrexSemaine r;
  r.reserve(semaines.size());
  for (TTqVrexSemaine s : semaines)
    r.push_back(static_cast<TTqVrexSemaine>(SemaineIsoCours(DateDeSemaineCours(VerifierSemaineCours(s)))));
  return r;
}

// Calendar week c is the planning week that holds the Monday of ISO week c
// in the year where the calendar meets it: a count modulo 52 would land one
// week low after week 53 of a long year.
ArrayOfTTqVrexSemaine SemainesDuCalendrierCours(const ArrayOfTTqVrexSemaine& calendaires) {
  // Read once, so that every week of the list is searched from the same origin.
  const TDateTime premiere = PremiereDateCours();
  ArrayOfTTqVrexSemaine r;
  r.reserve(calendaires.size());
  for (TTqVrexSemaine c : calendaires) {
    // The calendar number is held to 1..52 as well, so asking for week 53 raises.
    const uint16_t iso = VerifierSemaineCours(c);
    uint16_t trouvee = 0;
    // The search stops at the first match, so if two planning weeks meet the same calendar number
    // the earlier one is answered.
    for (uint16_t w = 1; w <= kDerniereSemaineCours && trouvee == 0; ++w) {
      // The week's seven days: the one that is a Monday.
      const TDateTime debut = premiere + 7.0 * (w - 1);
      // Days to add to reach the Monday: a week starting on Monday (1) gives 7 % 7 = 0, on Tuesday
      // (2) gives 6, on Sunday (7) gives 1. The offset stays within 0..6, so the Monday belongs to
      // this planning week.
      const TDateTime lundi = debut + (8 - JourDeLaSemaineIso(debut)) % 7;
      if (SemaineIsoCours(lundi) == iso) trouvee = w;
    }
    // No Monday of the 52 planning weeks carries that calendar number; a list with one such entry
    // yields no partial result.
    if (trouvee == 0) LeverSemaineHorsLimitesCours();
    r.push_back(static_cast<TTqVrexSemaine>(trouvee));
  }
  return r;
}

// The article of that value, 0 when none.
uint32_t PonderationDeValeurCours(uint32_t valeur) {
  const TNetPonderation* ponderations = TablePonderationCourante();
  return ponderations ? ponderations->ArticleDeValeur(valeur) : 0;
}

// The label settings are looked up by name and then checked by dynamic_cast. With no base, no
// settings, or an object of another type, the answer is an empty string, which callers have to
// cope with.
std::string LibelleCreneauCours(int32_t genre, int32_t creneau) {
  TSupNetBase* base = GetBaseCourante();
  const auto* libelles = base && base->Parametres() ? dynamic_cast<const TParametresLibelleHeure*>(
                                                          base->Parametres()->Chercher(TParametresLibelleHeure::kNom))
                                                    : nullptr;
  return libelles ? libelles->GetLibelle(genre, creneau) : std::string();
}

// The trimmed text as a whole number; anything else counts as 0.
int NombreDeLibelleCours(std::string_view texte) {
  while (!texte.empty() && texte.front() == ' ') texte.remove_prefix(1);
  while (!texte.empty() && texte.back() == ' ') texte.remove_suffix(1);
  int n = 0;
  const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), n);
  // Both tests are needed: from_chars succeeds on "30x" after reading 30, and only the end pointer
  // shows that text was left over. "08" gives 8, while "30x" and an empty text give 0.
  return erreur == std::errc() && fin == texte.data() + texte.size() ? n : 0;
}

std::string DeuxChiffresCours(long long n) { return (n < 10 ? "0" : "") + std::to_string(n); }


// The routines answer a course whether or not they changed it: the change
// is judged from the replica, on the course they answer.
template <class F>
bool CoursChangeVrex(uint32_t cours, F&& estChange) {
  // The record is read again after the service call, so the predicate sees the stored state. An
  // answer of 0 or a course that cannot be read counts as unchanged, which makes the callers
  // raise.
  TypeCoursMemoire c;
  return cours != 0 && TCours::Lire(cours, c) && estChange(c);
}

}  // namespace

// Only the type is converted here; the range check happens in ConvertirTableauSemainesEnDomaine,
// so a week outside 1..52 raises.
TypeDomaine DomaineDeSemainesVrex(const ArrayOfTTqVrexSemaine& semaines) {
  std::vector<uint16_t> w;
  w.reserve(semaines.size());
  for (TTqVrexSemaine s : semaines) w.push_back(static_cast<uint16_t>(s));
  return ConvertirTableauSemainesEnDomaine(w);
}

ArrayOfTTqVrexSemaine SemainesDeDomaineVrex(const TypeDomaine& domaine) {
  ArrayOfTTqVrexSemaine r;
  PourChaqueSemaineValide(domaine, [&](int w) { r.push_back(static_cast<TTqVrexSemaine>(w)); });
  return r;
}

// With no current base the domain stays empty; nothing is raised.
TypeDomaine DomaineTraitementVrex(bool avecDomainePropre) {
  TypeDomaine d{};
  if (TSupNetBase* base = GetBaseCourante()) ParametresTraitementDe(base).GetDomaineTraitement(avecDomainePropre, d);
  return d;
}

// The French profile's long date ("dddddd"): lundi 1 septembre 2025.
std::string DateLongueCours(TDateTime date) {
  static const char* const kJours[] = {"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"};
  static const char* const kMois[] = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                      "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
  int annee = 0, mois = 0, jour = 0;
  DecoderDate(date, annee, mois, jour);
  // Weekdays and months are numbered from 1 while the name tables start at 0, hence the two
  // subtractions.
  return std::string(kJours[JourDeLaSemaineIso(date) - 1]) + " " + std::to_string(jour) + " " + kMois[mois - 1] +
         " " + std::to_string(annee);
}

// Rounds a duration, a fraction of a day, to whole slots. With 4 slots an hour a slot is 1/96 of a
// day, so 1h30 (0.0625) gives 6. The result always lies between 1 and the number of slots in a
// day.
int32_t ConvertirDureeEnNombrePlaces(double duree) {
  const double place = 1.0 / (24.0 * NombrePlacesParHeure());
  const int32_t parJour = NombrePlacesParJour();
  // The default rounding mode sends halves to the even neighbour; half a
  // place would round to none, which no course can last.
  const double places = std::nearbyint(duree / place);
  // Written as a negated range so that NaN, which fails every comparison, is refused too. The
  // upper bound is open: with 40 slots a day, 40.4 still rounds to 40 but 40.5 raises. The
  // separate test on places catches exactly half a slot, which passes the lower bound yet rounds
  // to 0.
  if (!(duree >= place / 2 && duree < (parJour + 0.5) * place) || places < 1)
    LeverEchecVrex(SupVrexCoursDureeIncorrecte_SS, HeureLongueVrex(place), HeureLongueVrex(parJour * place));
  return static_cast<int32_t>(places);
}

// Inverse of ConvertirDureeEnNombrePlaces for whole slots: with 4 slots an hour, 6 slots give 6 /
// 96 = 0.0625, or 1h30. No bound is applied.
double ConvertirNombrePlacesEnDuree(uint32_t places) { return places / (24.0 * NombrePlacesParHeure()); }

// Turns a slot of the week into days since the start of day 1. The time comes from the slot's
// start label, not from slot arithmetic. With 40 slots a day, place 85 is slot 5 of the open day
// of index 2; if that is day 3 and the label reads 09h15, the result is 2 + 9.25 / 24.
double ConvertirPlaceEnDuree(uint32_t place) {
  const int32_t parJour = NombrePlacesParJour();
  // A place at or past the end of the week means no place and gives 0.0, which
  // ConvertirDureeEnPlace maps back to the number of places in a week. Testing parJour here also
  // protects the modulo and the division below from zero.
  if (parJour <= 0 || place >= static_cast<uint32_t>(NombrePlacesParSemaine())) return 0.0;
  const std::string libelle = LibelleCreneauCours(TParametresLibelleHeure::kDebut, static_cast<int32_t>(place) % parJour);
  const std::string h = TraduireDefaut("SupConstH");
  // The separator is translated text and may be longer than one character, hence h.size() when
  // skipping it. If it is empty or absent from the label, the whole label is read as hours and the
  // minutes are 0.
  const size_t coupure = h.empty() ? std::string::npos : libelle.find(h);
  const int heures = NombreDeLibelleCours(std::string_view(libelle).substr(0, coupure));
  const int minutes =
      coupure == std::string::npos ? 0 : NombreDeLibelleCours(std::string_view(libelle).substr(coupure + h.size()));
  const int jour = JoursOuvresCourants().GetJourOuvreDIndice(static_cast<int32_t>(place) / parJour);
  return (jour - 1) + (heures + minutes / 60.0) / 24.0;
}

// Answers -1 before the slot, 0 inside it and 1 from its end onwards, the end being excluded. The
// comparison is textual, so it follows the clock only while labels and time share one zero-padded
// layout: "09h00" sorts before "10h00", "9h00" would not. A slot whose labels are missing answers
// 1.
int ComparerHeureAuxLibellesPlace(const std::string& heure, int32_t creneau) {
  if (heure < LibelleCreneauCours(TParametresLibelleHeure::kDebut, creneau)) return -1;
  return heure >= LibelleCreneauCours(TParametresLibelleHeure::kFin, creneau) ? 1 : 0;
}

// Finds the slot of the week containing a moment given in days since the start of day 1. Take 2 +
// 8.5 / 24: day 3, 3390 minutes, so "08h30" if the separator is h. With 40 slots a day, days 1 and
// 2 open and slot 2 holding that time, the place is 2 + 2 * 40 = 82.
uint32_t ConvertirDureeEnPlace(double duree) {
  // Zero and NaN stand for no place and give the value just past the last place; they must be
  // caught before the range test, which would raise on them.
  if (duree == 0.0 || std::isnan(duree)) return static_cast<uint32_t>(NombrePlacesParSemaine());
  if (!(duree > 0.0 && duree < 7.0)) LeverEchecVrex(SupVrexCoursMauvaisePlace);
  const int jour = static_cast<int>(duree) + 1;
  const TJoursOuvres& jours = JoursOuvresCourants();
  if (!jours.EstJourOuvre(jour)) LeverEchecVrex(SupVrexCoursMauvaisePlace);
  // Whole minutes, a trace below the second forgiven: 8h30 is not 08h29
  // because 8.5 / 24 has no exact binary form.
  const long long minutes = static_cast<long long>(std::floor(duree * 1440.0 + 1e-6));
  // The hour is taken modulo 24 because the minutes still include the whole days. Padding to two
  // digits and using the translated separator gives the text the form that the label comparison
  // needs.
  const std::string heure = DeuxChiffresCours(minutes / 60 % 24) + TraduireDefaut("SupConstH") +
                            DeuxChiffresCours(minutes % 60);
  // Places number open days only, so closed days before this one add nothing to the offset.
  int32_t avant = 0;
  for (int j = 1; j < jour; ++j) avant += jours.EstJourOuvre(j) ? 1 : 0;
  const int32_t parJour = NombrePlacesParJour();
  for (int32_t creneau = 0; creneau < parJour; ++creneau) {
    const int c = ComparerHeureAuxLibellesPlace(heure, creneau);
    // Labels are taken to rise with the slot number: once the time falls before a slot's start, no
    // later slot can hold it. A time in a gap between slots therefore raises below.
    if (c < 0) break;
    if (c == 0) return static_cast<uint32_t>(creneau + avant * parJour);
  }
  LeverEchecVrex(SupVrexCoursMauvaisePlace);
}

TypeDomaine ConvertirTableauSemainesEnDomaine(const std::vector<uint16_t>& semaines) {
  TypeDomaine d{};
  // Week w sets bit w and bit 0 stays clear: weeks 1 and 3 give 2 + 8 = 10. Duplicates merge, and
  // the check runs before the shift because an unchecked week could shift past the width of the
  // mask.
  for (uint16_t w : semaines) d.Bits |= uint64_t{1} << VerifierSemaineCours(static_cast<TTqVrexSemaine>(w));
  return d;
}

std::vector<uint16_t> ConvertirDomaineEnTableauSemaines(const TypeDomaine& domaine) {
  std::vector<uint16_t> r;
  PourChaqueSemaineValide(domaine, [&](int w) { r.push_back(static_cast<uint16_t>(w)); });
  return r;
}

// Stores a fraction as a whole number of kPonderationUnite parts, dropping any remainder. Equal
// fractions such as 1/2 and 2/4 get the same value, which is what lets weightings be looked up by
// value.
uint32_t ValeurPonderationVrex(uint32_t numerateur, uint32_t denominateur) {
  // The product is formed in 64 bits so that a result too large for 32 bits can be detected and
  // refused. The zero denominator is replaced by 0 only to avoid dividing; the next test raises on
  // it.
  const uint64_t valeur = denominateur == 0 ? 0 : uint64_t{numerateur} * kPonderationUnite / denominateur;
  if (denominateur == 0 || valeur > UINT32_MAX)
    LeverEchecVrex(SupVrexCoursPonderationIncorrecte_DD, numerateur,
                   denominateur);
  return static_cast<uint32_t>(valeur);
}

// Only the factors 2, 3 and 5 are cancelled. If the unit were 100, a value of 150 would go
// 150/100, 75/50, 15/10, 3/2. A value of 0 is divisible by every factor, so the loop ends only
// when the denominator has none of them left.
void ReduirePonderationVrex(uint32_t valeur, uint32_t& numerateur, uint32_t& denominateur) {
  numerateur = valeur;
  denominateur = kPonderationUnite;
  for (uint32_t facteur : {2u, 3u, 5u})
    while (numerateur % facteur == 0 && denominateur % facteur == 0) {
      numerateur /= facteur;
      denominateur /= facteur;
    }
}

bool EstCoursPereVrex(const TypeCoursMemoire& c) { return c.Parente == CoursPere; }
bool EstCoursFilsVrex(const TypeCoursMemoire& c) { return c.Parente == CoursFils; }
bool EstCoursSimpleVrex(const TypeCoursMemoire& c) { return c.Parente == CoursSimple; }
bool EstCoursExtraitVrex(const TypeCoursMemoire& c) { return c.Extrait != 0; }
uint32_t MatiereDeCoursVrex(const TypeCoursMemoire& c) { return c.Matiere; }
// The stored duration is a count of slots, turned here into a fraction of a day.
double DureeDeCoursVrex(const TypeCoursMemoire& c) { return ConvertirNombrePlacesEnDuree(c.Duree); }
// A built-in typology whose translation is missing answers its stored label.
std::string TypeDeCoursVrex(const TypeCoursMemoire& c) {
  std::string libelle = GetLibelleTypologie(c.Typologie, false);
  if (libelle.empty()) LibelleTypologieCours(GetBaseCourante(), c.Typologie, libelle);
  return libelle;
}
uint32_t PonderationDeCoursVrex(const TypeCoursMemoire& c) { return c.Ponderation; }
uint32_t NombreSeancesDeCoursVrex(const TypeCoursMemoire& c) { return c.NombreSemaines; }
// Without a translation, the operation's key less its prefix ("Creation").
std::string DerniereModificationDeCoursVrex(const TypeCoursMemoire& c) {
  std::string nom = TOperationUtilisateur::NomOperation(c.DerniereModif);
  if (!nom.empty()) return nom;
  const std::string_view cle = TOperationUtilisateur::CleOperation(c.DerniereModif);
  constexpr std::string_view kPrefixe = "SupTraitement";
  // A key without the prefix is answered whole.
  return std::string(cle.starts_with(kPrefixe) ? cle.substr(kPrefixe.size()) : cle);
}
TDateHeureXsd DateDerniereModificationDeCoursVrex(const TypeCoursMemoire& c) { return TDateHeureXsd(c.DateModif); }
uint32_t NumerateurPonderationVrex(const TypePonderationMemoire& p) {
  uint32_t n = 0, d = 0;
  ReduirePonderationVrex(p.Valeur, n, d);
  return n;
}
uint32_t DenominateurPonderationVrex(const TypePonderationMemoire& p) {
  uint32_t n = 0, d = 0;
  ReduirePonderationVrex(p.Valeur, n, d);
  return d;
}

// Scans the whole course table by position, counting from 1. Matches are appended, so whatever the
// caller's vector already holds is kept.
void CoursDeMatiereVrex(uint32_t matiere, std::vector<uint32_t>& cours) {
  void* t = TCleCoursVrex::Tampon();
  TypeCoursMemoire c;
  for (uint32_t p = 1; p <= XiNombreArticles(t); ++p) {
    const uint32_t a = XiArticleALaPosition(t, p, 0);
    if (XiLireDans(t, a, &c) && c.Matiere == matiere) cours.push_back(a);
  }
}

uint32_t TVrexCours::NombreCoursSaufPere() { return CompterCoursSaufPere().Tous; }

ArrayOfTTqVrexCleCours TVrexCours::TousLesCoursEntre2Dates(TDateXsd ADate1, TDateXsd ADate2) {
  void* t = TCleCoursVrex::Tampon();
  std::vector<uint32_t> r;
  for (uint32_t p = 1; p <= XiNombreArticles(t); ++p)
    if (XiAllerAPosition(t, 0, p) && EstCoursEntreDates(ADate1, ADate2)) r.push_back(XiArticleCourant(t));
  return ClesDeNumerosVrex<TTqVrexCleCours>(r);
}

void TVrexCours::ModifierMatiereCours(TTqVrexCleCours ACours, TTqVrexCleMatiere AMatiere) {
  const uint32_t cours = static_cast<uint32_t>(ACours), matiere = static_cast<uint32_t>(AMatiere);
  VerifierCleCours(cours);
  VerifierCleMatiere(matiere);
  // Relies on the course check above having made this course current. When the subject is already
  // the wanted one, nothing is sent.
  if (CourantVrex<TCleCoursVrex>().Matiere == matiere) return;
  // The routine may answer a course number other than the one given, so the result is tested on
  // dest while the error still names the course requested.
  const uint32_t dest =
      ModifierMatiereCoursParService(cours, matiere, DomaineVersHebdomadaire(DomaineTraitementVrex(true)));
  if (!CoursChangeVrex(dest, [&](const TypeCoursMemoire& c) { return c.Matiere == matiere; }))
    LeverEchecServiceVrex(SupVrexCoursEchecModificationMatiere_D, cours);
}

void TVrexCours::ModifierDureeCours(TTqVrexCleCours ACours, TTqVrexDuree ADuree) {
  const uint32_t cours = static_cast<uint32_t>(ACours);
  VerifierCleCours(cours);
  // An impossible duration raises here, before anything is sent.
  const uint32_t places = static_cast<uint32_t>(ConvertirDureeEnNombrePlaces(ADuree));
  // Compared in slots, after rounding: with 4 slots an hour, 1h28 is 5.87 slots and becomes 6, so
  // a course already lasting 1h30 is left alone.
  if (CourantVrex<TCleCoursVrex>().Duree == places) return;
  const uint32_t dest =
      ModifierDureeCoursParService(cours, places, true, false, DomaineVersHebdomadaire(DomaineTraitementVrex(true)));
  if (!CoursChangeVrex(dest, [&](const TypeCoursMemoire& c) { return c.Duree == places; }))
    LeverEchecServiceVrex(SupVrexCoursEchecModificationDuree_D, cours);
}

// Sent even when the course has that type already.
void TVrexCours::ModifierTypeCours(TTqVrexCleCours ACours, const std::string& AType) {
  const uint32_t cours = static_cast<uint32_t>(ACours);
  VerifierCleCours(cours);
  const uint32_t typologie = AccederOuCreerTypologie(AType, false);
  TypeDomaine semaines{};
  // Takes the full mask of valid weeks, where the subject and duration changes pass the processing
  // domain.
  semaines.Bits = kSemainesValides;
  const uint32_t dest = ModifierTypologieCoursParService(cours, typologie, semaines);
  if (!CoursChangeVrex(dest, [&](const TypeCoursMemoire& c) { return c.Typologie == typologie; }))
    LeverEchecServiceVrex(SupVrexCoursEchecAModifTypeCours_DS, cours, AType);
}

// The weighting key goes as given: the service refuses an unknown one.
void TVrexCours::ModifierPonderationCours(TTqVrexCleCours ACours, TTqVrexClePonderation APonderation,
                                          const ArrayOfTTqVrexSemaine& ADomaine) {
  const uint32_t cours = static_cast<uint32_t>(ACours);
  VerifierCleCours(cours);
  // Weeks outside 1..52 raise here, before the service is called. An empty list gives an empty
  // domain, which is sent as it is.
  const TypeDomaineHebdomadaire semaines = DomaineVersHebdomadaire(DomaineDeSemainesVrex(ADomaine));
  const bool fait = RoutineClient<IServiceCours>([&](IServiceCours& s) {
    std::vector<uint32_t> dest;
    return s.ModifierPonderationTableau({cours}, static_cast<uint32_t>(APonderation), semaines, dest,
                                        OOT_ContinuerSiErreur);
  });
  // Success is judged by the service's own answer, not by rereading the course as the subject,
  // duration and type changes do.
  if (!fait) LeverEchecServiceVrex(SupVrexCoursEchecModificationPonderationCours_D, cours);
}

// Looks up by value, so 2/4 finds a weighting created as 1/2. It never creates one: a missing
// value raises.
TTqVrexClePonderation TVrexCours::AccederPonderation(uint32_t ANumerateur, uint32_t ADenominateur) {
  const uint32_t article = PonderationDeValeurCours(ValeurPonderationVrex(ANumerateur, ADenominateur));
  if (article == 0)
    LeverEchecServiceVrex(SupVrexCoursEchecAccesPonderation_DD, ANumerateur,
                          ADenominateur);
  return static_cast<TTqVrexClePonderation>(article);
}

TTqVrexClePonderation TVrexCours::CreerPonderation(uint32_t ANumerateur, uint32_t ADenominateur) {
  const uint32_t valeur = ValeurPonderationVrex(ANumerateur, ADenominateur);
  // Shared by both ways of failing, a refused creation and a value that cannot be found
  // afterwards, so each reports the caller's own fraction.
  const auto echec = [&] {
    LeverEchecServiceVrex(SupVrexCoursCreationPonderationImpossible_dd, ANumerateur,
                          ADenominateur);
  };
  if (!CreerPonderationParService(static_cast<int32_t>(valeur))) echec();
  // Found by its value: the answer does not hang on where the cursor was left.
  const uint32_t article = PonderationDeValeurCours(valeur);
  if (article == 0) echec();
  return static_cast<TTqVrexClePonderation>(article);
}

TTqVrexClePonderation TVrexCours::AccederOuCreerPonderation(uint32_t ANumerateur, uint32_t ADenominateur,
                                                            bool& APonderationCreee) {
  const uint32_t article = PonderationDeValeurCours(ValeurPonderationVrex(ANumerateur, ADenominateur));
  // Set before the creation is attempted, so the flag has meaning only if the call returns without
  // raising.
  APonderationCreee = article == 0;
  return article ? static_cast<TTqVrexClePonderation>(article) : CreerPonderation(ANumerateur, ADenominateur);
}

void TVrexCours::ModifierPonderation(TTqVrexClePonderation APonderation, uint32_t ANumerateur,
                                     uint32_t ADenominateur) {
  const uint32_t cle = static_cast<uint32_t>(APonderation);
  VerifierCleVrex<TClePonderationVrex>(cle);
  const uint32_t valeur = ValeurPonderationVrex(ANumerateur, ADenominateur);
  // The key check made this weighting current. Both this comparison and the service call below,
  // which is given no key, depend on that.
  if (CourantVrex<TClePonderationVrex>().Valeur == valeur) return;
  if (!ModifierValeurPonderationCouranteParService(valeur))
    LeverEchecServiceVrex(SupVrexCoursEchecModificationPonderation_D, cle);
}

// Nothing is deleted while a key is invalid; then every key, in order with
// its duplicates, and the weightings still there are reported.
void TVrexCours::SupprimerTableauDePonderations(const ArrayOfTTqVrexClePonderation& ATableau) {
  const std::vector<uint32_t> cles = NumerosVrex(ATableau);
  // The empty action makes this a pure validation pass over all the keys, completed before the
  // deletion is sent.
  PourChaqueCleValideVrex<TClePonderationVrex>(cles, [](size_t, uint32_t) {});
  if (cles.empty()) return;
  std::unique_ptr<TArrayOfNumero> tableau(TArrayOfNumero::CreateAvecOptions(true, false));
  tableau->SetTableau(cles);
  SupprimerTableauPonderationParService(tableau.get());
  TypeChaineComposee restes;
  InitialiserFormesVrex(TClePonderationVrex::NonSupprimables, restes);
  // Sorted and reduced to distinct keys, so a key given twice is reported once. A key that is
  // still valid at this point is one the service did not delete.
  for (uint32_t c : TriesUniquesVrex(cles))
    if (EstCleValideVrex<TClePonderationVrex>(c)) AjouterCleVrex(c, restes);
  LeverSiClesVrex(restes);
}

void TVrexCours::SupprimerPonderation(TTqVrexClePonderation APonderation) {
  SupprimerTableauDePonderations({APonderation});
}

// A son stands for its family's father, a father carries its sons; the flag
// is the replica's own and nothing is sent.
void TVrexCours::ExtraireTableauDeCours(const ArrayOfTTqVrexCleCours& ATableau, bool ASontExtraits) {
  // SetEtatCoursEtFils takes no key: it acts on the course that the iteration has just made
  // current, which is why the callback ignores its arguments.
  PourChaqueCleValideVrex<TCleCoursVrex>(NumerosVrex(ATableau),
                                         [&](size_t, uint32_t) { SetEtatCoursEtFils(ASontExtraits, false); });
}

void TVrexCours::ExtraireCours(TTqVrexCleCours ACours, bool AEstExtrait) { ExtraireTableauDeCours({ACours}, AEstExtrait); }

TDateXsd TVrexCours::SemaineEnDate(TTqVrexSemaine ASemaine) {
  return TDateXsd(DateDeSemaineCours(VerifierSemaineCours(ASemaine)));
}

TTqVrexSemaine TVrexCours::DateEnSemaine(TDateXsd ADate) {
  const TDateTime premiere = PremiereDateCours();
  const TDateTime jour = std::floor(static_cast<TDateTime>(ADate));
  // Accepts the 364 days from the first date, the end being excluded, and refuses NaN through the
  // negation. The message quotes the last accepted day, hence the - 1 in its second date.
  if (!(jour >= premiere && jour < premiere + 7 * kDerniereSemaineCours))
    LeverEchecVrex(SupVrexCoursDateHorsLimites_SS, DateLongueCours(premiere),
                   DateLongueCours(premiere + 7 * kDerniereSemaineCours - 1));
  // Whole weeks elapsed, plus one: 13 days after the first date gives 1 + 1 = week 2, and 14 days
  // gives week 3.
  return static_cast<TTqVrexSemaine>(static_cast<int>((jour - premiere) / 7) + 1);
}

TTqVrexSemaine TVrexCours::SemaineEnSemaineCalendaire(TTqVrexSemaine ASemaine) {
  // One week in gives exactly one week out, or the call raises, so element 0 exists.
  return SemainesCalendairesCours({ASemaine})[0];
}

ArrayOfTTqVrexSemaine TVrexCours::SemainesEnSemainesCalendaires(const ArrayOfTTqVrexSemaine& ASemaines) {
  return SemainesCalendairesCours(ASemaines);
}

TTqVrexSemaine TVrexCours::SemaineCalendaireEnSemaine(TTqVrexSemaine ASemaineCalendaire) {
  // Same one-for-one rule: a calendar week that cannot be matched raises instead of leaving the
  // result empty.
  return SemainesDuCalendrierCours({ASemaineCalendaire})[0];
}

ArrayOfTTqVrexSemaine TVrexCours::SemainesCalendairesEnSemaines(const ArrayOfTTqVrexSemaine& ASemainesCalendaires) {
  return SemainesDuCalendrierCours(ASemainesCalendaires);
}

}  // namespace tq
