// The Cours port's creations, deletions, places, placement modes, week
// domains and the detail of placed sessions. Every change goes to the course
// service through its client routine; the replica follows by the orders.
#include <bit>
#include <cmath>
#include <unordered_set>

#include "base/containers/association_domaine.h"
#include "model/base/sup_net_base.h"
#include "model/entities/placement_cours.h"
#include "model/entities/ressource.h"
#include "model/entities/typologie_cours.h"
#include "model/settings/parametres_utilisateur.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/jour_tq.h"
#include "replica/parameters/jours_ouvres.h"
#include "replica/parameters/parametres_temps.h"
#include "services/client/routines_cours.h"
#include "soap/catalogue/messages_vrex.h"
#include "soap/catalogue/ports_vrex.h"
#include "soap/ports/cours_vrex.h"

namespace tq {

namespace {

constexpr TypeEnsembleEtatCours kEtatsPlaces = EnsembleEtatCours(Impose) | EnsembleEtatCours(Pose);

// The shift binds tighter than &, so this tests the bit numbered etat in the mask. It accepts the
// raw byte stored in a course record.
bool EstEtatPlaceVrex(uint8_t etat) { return kEtatsPlaces >> etat & 1; }

// Null when there is no current base, so callers test the pointer before using it.
TParametresUtilisateur* UtilisateurCoursVrex() {
  TSupNetBase* base = GetBaseCourante();
  return base ? &ParametresUtilisateurDe(base) : nullptr;
}

// The user's lock states, for one course or for several.
TypeEnsembleEtatCours EtatsVerrouillageVrex(bool unCours) {
  const TParametresUtilisateur* u = UtilisateurCoursVrex();
  // Without a user the set of states is empty.
  return u ? u->GetEtatsVerrouillageActif(unCours) : 0;
}

TypeDomaine SemainesVerrouilleesVrex() {
  TSupNetBase* base = GetBaseCourante();
  const TParametresTemps* temps = base ? base->ParametresTemps() : nullptr;
  // Without a base or its time parameters no week counts as locked, and callers that mask with the
  // complement then keep every week.
  return temps ? DomaineDepuisHebdomadaire(temps->DomaineVerrouillage()) : TypeDomaine{};
}

// The number of places in a week stands for "not on the grid" in a place value. ModifierPlaceCours
// compares with it to tell placing a course from taking it off the grid.
uint32_t NonPlaceVrex() { return static_cast<uint32_t>(NombrePlacesParSemaine()); }

[[noreturn]] void LeverCreationImpossibleVrex(uint32_t matiere, double duree, bool sansRessource) {
  // The message is put together by hand instead of through LeverEchecServiceVrex, because the
  // optional line about resources has to come between the failure text and the server-failure
  // line.
  std::string texte = TexteMessageVrex(SupVrexCoursCreationImpossible_DS, matiere,
                                       HeureLongueVrex(duree));
  if (sansRessource) texte += "\r\n" + TexteMessageVrex(SupVrexCoursAuMoinsUneRessource);
  LeverMessageVrex(AvecErreurServeurVrex(std::move(texte)));
}

// Holds references only, so it must not outlive the caller's arrays. The creation methods build it
// as a temporary in the call, which lasts until that call returns.
struct TRessourcesCreationVrex {
  const ArrayOfTTqVrexCleEnseignant& Enseignants;
  const ArrayOfTTqVrexCleRegroupement& Groupes;
  const ArrayOfTTqVrexClePromotion& Promotions;
  const ArrayOfTTqVrexCleTDOption& TDOptions;
  const ArrayOfTTqVrexCleSalle& Salles;
};

// Cumulable is read only when Mobile is set, since the routine for courses that are not mobile has
// no such argument.
struct TGenreCreationVrex {
  bool Variable, Mobile, Cumulable;
};

// The resource keys go unchecked: the course service refuses unknown ones.
TTqVrexCleCours CreerCoursAvecRessources(TTqVrexCleMatiere AMatiere, TTqVrexDuree ADuree,
                                         const TRessourcesCreationVrex& r, const ArrayOfTTqVrexSemaine& ADomaine,
                                         uint32_t ANombreSemaine, TGenreCreationVrex genre) {
  const uint32_t matiere = static_cast<uint32_t>(AMatiere);
  VerifierCleMatiere(matiere);
  // One key in any of the five lists is enough. With none, the failure is raised here, with its
  // extra line, and the course service is not called.
  if (r.Enseignants.empty() && r.Groupes.empty() && r.Promotions.empty() && r.TDOptions.empty() && r.Salles.empty())
    LeverCreationImpossibleVrex(matiere, ADuree, true);
  TAssociationCardinalDomaine ressources;
  // A generic lambda, because each list has its own key type. Keys of all kinds go into one
  // association as plain numbers, each tied to the same weeks, those of ADomaine.
  const auto associer = [&](const auto& cles) {
    for (auto cle : cles)
      ressources.AjouterSemaines(static_cast<uint32_t>(cle), DomaineVersHebdomadaire(DomaineDeSemainesVrex(ADomaine)));
  };
  associer(r.Enseignants);
  associer(r.Groupes);
  associer(r.Promotions);
  associer(r.TDOptions);
  associer(r.Salles);
  // The course gets the same weeks as its resources. For a mobile creation these are the potential
  // weeks, and ANombreSemaine goes with them as a separate count.
  const TypeDomaineHebdomadaire semaines = DomaineVersHebdomadaire(DomaineDeSemainesVrex(ADomaine));
  const uint32_t places = static_cast<uint32_t>(ConvertirDureeEnNombrePlaces(ADuree));
  // Mobile alone chooses the routine. ANombreSemaine and Cumulable are passed on the mobile branch
  // only, so the other creations can give 0 and false for them.
  const bool cree = genre.Mobile ? CreerCoursMobileParService(matiere, places, ressources, genre.Variable, semaines,
                                                              static_cast<int32_t>(ANombreSemaine), genre.Cumulable)
                                 : CreerCoursParService(matiere, places, ressources, genre.Variable, semaines);
  if (!cree) LeverCreationImpossibleVrex(matiere, ADuree, false);
  // The new key is not returned by the routine but read from the current article of the course
  // buffer. No other course may be made current between the creation and this line.
  return static_cast<TTqVrexCleCours>(XiArticleCourant(TCleCoursVrex::Tampon()));
}

// The modes of the service description and the placement properties.
struct TModePlacementVrex {
  TTqVrexPlacementSeances Mode;
  bool Variable;
  TypeMobiliteCours Mobilite;
};
// Read in both directions: PlacementSeancesDeCoursVrex looks up a mode from the two properties,
// ModifierPlacementSeancesCours the properties from a mode. Each mode has one row, and Cumulable
// appears only with a variable place.
constexpr TModePlacementVrex kModesPlacementVrex[] = {
    {TTqVrexPlacementSeances::mcPlaceFixe, false, Determine},
    {TTqVrexPlacementSeances::mcPlaceFixeSeancesMobiles, false, Mobile},
    {TTqVrexPlacementSeances::mcPlaceVariable, true, Determine},
    {TTqVrexPlacementSeances::mcPlaceVariableSeancesMobiles, true, Mobile},
    {TTqVrexPlacementSeances::mcPlaceVariableSeancesCumulables, true, Cumulable},
};

// The weeks changed by one call for the current course; an empty answer is
// the failure.
bool ModifierDomainesCoursVrex(uint32_t cours, const TypeDomaine& potentielAjout, const TypeDomaine& potentielRetrait,
                               const TypeDomaine& ajout, const TypeDomaine& retrait, int32_t semaines,
                               uint32_t place) {
  std::vector<uint32_t> dest;
  ModifierDomainesCoursParService({cours}, DomaineVersHebdomadaire(potentielAjout),
                                  DomaineVersHebdomadaire(potentielRetrait), DomaineVersHebdomadaire(ajout),
                                  DomaineVersHebdomadaire(retrait), false, semaines, false, EtatsVerrouillageVrex(true),
                                  false, place, false, false, DOMAINE_VIDE, dest);
  return !dest.empty();
}

template <class E>
std::vector<E> ClesDeRessourcesVrex(const std::vector<uint32_t>& numeros) {
  return ClesDeNumerosVrex<E>(numeros);
}

// The sessions of one placed course, one per week of its domain.
void AjouterSeancesVrex(uint32_t cours, ArrayOfTTqVrexTypeSeance& seances) {
  TypeCoursMemoire c;
  // A course that cannot be read adds no session and raises nothing.
  if (!TCours::Lire(cours, c)) return;
  // The floor drops any time of day from the calendar's first date, so that only the place's own
  // time is added further down.
  const TDateTime premiere = std::floor(GetBaseCourante()->ParametresTemps()->PremiereDate());
  const double temps = ConvertirPlaceEnDuree(c.Place);
  // The place is converted to days from the start of the week: the whole part gives the day,
  // numbered from 1, and the rest the time. A value of 2.5 means day 3 at noon.
  const int jour = static_cast<int>(std::floor(temps)) + 1;
  std::string type;
  // The label belongs to the course, so it is looked up once for all its sessions; it stays empty
  // for a course without typology.
  if (c.Typologie != ArticleTypologieAucun()) LibelleTypologieCours(GetBaseCourante(), c.Typologie, type);
  TNetRessource* table = TableRessourcesCourante();
  PourChaqueSemaineValide(c.DomaineCours, [&](int s) {
    TTqVrexTypeSeance seance;
    seance.Matiere = static_cast<TTqVrexCleMatiere>(c.Matiere);
    seance.Duree = ConvertirNombrePlacesEnDuree(c.Duree);
    seance.Ponderation = static_cast<TTqVrexClePonderation>(c.Ponderation);
    seance.TypeCours = type;
    // Resources are asked for week by week, as they may differ between the weeks of one course.
    // The same vector serves the four lists and is emptied between them, so that no key passes
    // from one kind to the next.
    std::vector<uint32_t> ressources;
    TCours::GetProfesseursDeSemaine(cours, s, ressources);
    seance.TableauEnseignant = ClesDeRessourcesVrex<TTqVrexCleEnseignant>(ressources);
    ressources.clear();
    TCours::GetGroupesDeSemaine(cours, s, ressources);
    seance.TableauRegroupement = ClesDeRessourcesVrex<TTqVrexCleRegroupement>(ressources);
    ressources.clear();
    TCours::GetSallesDeSemaine(cours, s, ressources);
    seance.TableauSalle = ClesDeRessourcesVrex<TTqVrexCleSalle>(ressources);
    ressources.clear();
    TCours::GetClassesDeSemaine(cours, s, ressources);
    for (uint32_t r : ressources) {
      TypeRessourceMemoire res;
      // One list of classes feeds two arrays, sorted by the genre of each resource. A resource
      // that cannot be read, or a missing table, counts as not being a promotion, so its key still
      // appears, among the TD options.
      const bool promotion = table && XiLireDans(table->GetXi(), r, &res) && res.Genre == GenreClasse;
      if (promotion)
        seance.TableauPromotion.push_back(static_cast<TTqVrexClePromotion>(r));
      else
        seance.TableauTDOption.push_back(static_cast<TTqVrexCleTDOption>(r));
    }
    // The place's own day among the seven days of week s, which starts on
    // the calendar's first date plus 7 (s - 1) days: counted from that date's
    // Monday, a week-1 session on a day before a midweek start would fall
    // before the calendar begins.
    const TDateTime debut = premiere + 7.0 * (s - 1);
    // The remainder of a negative number is negative in C++, hence the + 7 and the second % 7,
    // which bring the result into 0 to 6. If debut falls on day 3 and the place is on day 1, -2
    // becomes 5: the session is five days after debut, still inside week s.
    const int decalage = ((jour - TJourTQ::GetJourSemaine(debut)) % 7 + 7) % 7;
    // Day and time are added as days: with a temps of 2.5 the fraction 0.5 puts the session at
    // noon of the day found.
    seance.JourEtHeureDebut = TDateHeureXsd(debut + decalage + (temps - std::floor(temps)));
    seances.push_back(std::move(seance));
  });
}

// Keeps the course table's position over a scope, on every path.
struct TPositionCoursVrex {
  TPositionCoursVrex() { SauverPositionCours(); }
  ~TPositionCoursVrex() { RestaurerPositionCours(); }
};

}  // namespace

double PlaceDeCoursVrex(const TypeCoursMemoire& c) { return ConvertirPlaceEnDuree(c.Place); }

TTqVrexPlacementSeances PlacementSeancesDeCoursVrex(const TypeCoursMemoire& c) {
  const TypeMobiliteCours m = GetMobiliteCours(c);
  const bool variable = EstCoursAPlaceVariableVrex(c);
  // Answered before the table is searched, because the table pairs Cumulable only with a variable
  // place; a cumulable course with a fixed place would otherwise fall through to mcPlaceFixe.
  if (m == Cumulable) return TTqVrexPlacementSeances::mcPlaceVariableSeancesCumulables;
  for (const TModePlacementVrex& mode : kModesPlacementVrex)
    if (mode.Mobilite == m && mode.Variable == variable) return mode.Mode;
  // Reached when the course's mobility matches no row of the table.
  return TTqVrexPlacementSeances::mcPlaceFixe;
}

// A variable place is not a stored flag here: it is deduced from the course being split.
bool EstCoursAPlaceVariableVrex(const TypeCoursMemoire& c) { return EstCoursFractionne(c); }

ArrayOfTTqVrexSemaine DomaineDeCoursVrex(const TypeCoursMemoire& c) {
  return SemainesDeDomaineVrex(c.DomaineCours);
}
ArrayOfTTqVrexSemaine DomainePotentielDeCoursVrex(const TypeCoursMemoire& c) {
  return SemainesDeDomaineVrex(c.DomainePotentiel);
}

// Always raises, whatever the arguments, which are left unnamed for that reason. The caller gets
// the obsolete notice, the advice to use the other creations, then the server-failure line.
TTqVrexCleCours TVrexCours::CreerCours(TTqVrexCleMatiere, TTqVrexDuree) {
  LeverMessageVrex(AvecErreurServeurVrex(TexteMessageVrex(SupVrexFonctionObsolete) + "\r\n" +
                                         TexteMessageVrex(SupVrexUtiliserAutresCreerCours)));
}

TTqVrexCleCours TVrexCours::CreerCoursFixe(TTqVrexCleMatiere AMatiere, TTqVrexDuree ADuree,
                                           const ArrayOfTTqVrexCleEnseignant& ATableauEnseignant,
                                           const ArrayOfTTqVrexCleRegroupement& ATableauGroupe,
                                           const ArrayOfTTqVrexClePromotion& ATableauPromotion,
                                           const ArrayOfTTqVrexCleTDOption& ATableauTDOption,
                                           const ArrayOfTTqVrexCleSalle& ATableauSalle,
                                           const ArrayOfTTqVrexSemaine& ADomaineCours) {
  // With no flag set the course takes the routine that is not mobile, which does not receive the 0
  // given as number of weeks.
  return CreerCoursAvecRessources(
      AMatiere, ADuree, {ATableauEnseignant, ATableauGroupe, ATableauPromotion, ATableauTDOption, ATableauSalle},
      ADomaineCours, 0, {false, false, false});
}

TTqVrexCleCours TVrexCours::CreerCoursFixeMobile(TTqVrexCleMatiere AMatiere, TTqVrexDuree ADuree,
                                                 const ArrayOfTTqVrexCleEnseignant& ATableauEnseignant,
                                                 const ArrayOfTTqVrexCleRegroupement& ATableauGroupe,
                                                 const ArrayOfTTqVrexClePromotion& ATableauPromotion,
                                                 const ArrayOfTTqVrexCleTDOption& ATableauTDOption,
                                                 const ArrayOfTTqVrexCleSalle& ATableauSalle,
                                                 const ArrayOfTTqVrexSemaine& ADomainePotentiel,
                                                 uint32_t ANombreSemaine) {
  // The potential weeks go where the fixed creation gives the course's weeks; the Mobile flag is
  // what makes ANombreSemaine count.
  return CreerCoursAvecRessources(
      AMatiere, ADuree, {ATableauEnseignant, ATableauGroupe, ATableauPromotion, ATableauTDOption, ATableauSalle},
      ADomainePotentiel, ANombreSemaine, {false, true, false});
}

TTqVrexCleCours TVrexCours::CreerCoursVariable(TTqVrexCleMatiere AMatiere, TTqVrexDuree ADuree,
                                               const ArrayOfTTqVrexCleEnseignant& ATableauEnseignant,
                                               const ArrayOfTTqVrexCleRegroupement& ATableauGroupe,
                                               const ArrayOfTTqVrexClePromotion& ATableauPromotion,
                                               const ArrayOfTTqVrexCleTDOption& ATableauTDOption,
                                               const ArrayOfTTqVrexCleSalle& ATableauSalle,
                                               const ArrayOfTTqVrexSemaine& ADomaineCours) {
  return CreerCoursAvecRessources(
      AMatiere, ADuree, {ATableauEnseignant, ATableauGroupe, ATableauPromotion, ATableauTDOption, ATableauSalle},
      ADomaineCours, 0, {true, false, false});
}

TTqVrexCleCours TVrexCours::CreerCoursVariableMobile(TTqVrexCleMatiere AMatiere, TTqVrexDuree ADuree,
                                                     const ArrayOfTTqVrexCleEnseignant& ATableauEnseignant,
                                                     const ArrayOfTTqVrexCleRegroupement& ATableauGroupe,
                                                     const ArrayOfTTqVrexClePromotion& ATableauPromotion,
                                                     const ArrayOfTTqVrexCleTDOption& ATableauTDOption,
                                                     const ArrayOfTTqVrexCleSalle& ATableauSalle,
                                                     const ArrayOfTTqVrexSemaine& ADomainePotentiel,
                                                     uint32_t ANombreSemaine) {
  return CreerCoursAvecRessources(
      AMatiere, ADuree, {ATableauEnseignant, ATableauGroupe, ATableauPromotion, ATableauTDOption, ATableauSalle},
      ADomainePotentiel, ANombreSemaine, {true, true, false});
}

TTqVrexCleCours TVrexCours::CreerCoursVariableCumulable(TTqVrexCleMatiere AMatiere, TTqVrexDuree ADuree,
                                                        const ArrayOfTTqVrexCleEnseignant& ATableauEnseignant,
                                                        const ArrayOfTTqVrexCleRegroupement& ATableauGroupe,
                                                        const ArrayOfTTqVrexClePromotion& ATableauPromotion,
                                                        const ArrayOfTTqVrexCleTDOption& ATableauTDOption,
                                                        const ArrayOfTTqVrexCleSalle& ATableauSalle,
                                                        const ArrayOfTTqVrexSemaine& ADomainePotentiel,
                                                        uint32_t ANombreSemaine) {
  // Mobile is set along with Cumulable, since only the mobile routine receives the latter.
  return CreerCoursAvecRessources(
      AMatiere, ADuree, {ATableauEnseignant, ATableauGroupe, ATableauPromotion, ATableauTDOption, ATableauSalle},
      ADomainePotentiel, ANombreSemaine, {true, true, true});
}

// Nothing goes while a key is invalid; then each course once, on the
// unlocked weeks, and the courses still there are reported.
void TVrexCours::SupprimerTableauDeCours(const ArrayOfTTqVrexCleCours& ATableau) {
  std::vector<uint32_t> cles;
  // The keys are only collected here; the deletion waits until the whole list has been walked.
  PourChaqueCleValideVrex<TCleCoursVrex>(NumerosVrex(ATableau), [&](size_t, uint32_t c) { cles.push_back(c); });
  // Each key once, in the order it first comes.
  std::vector<uint32_t> uniques;
  // insert answers true only the first time a key is seen, so 7, 3, 7 gives 7, 3.
  std::unordered_set<uint32_t> vues;
  for (uint32_t c : cles)
    if (vues.insert(c).second) uniques.push_back(c);
  // An empty list is a success and does not reach the service.
  if (uniques.empty()) return;
  TypeDomaine semaines{};
  // The complement also sets bits that stand for no week; the mask of valid weeks removes them.
  semaines.Bits = kSemainesValides & ~SemainesVerrouilleesVrex().Bits;
  int32_t echecs = 0;
  // The lock states depend on the number of distinct keys, so a list naming the same course twice
  // is treated as a single course. This is why duplicates go first.
  const bool fait = SupprimerTableauCoursParService(uniques, echecs, DomaineVersHebdomadaire(semaines),
                                                    EtatsVerrouillageVrex(uniques.size() == 1));
  // Both answers count: the call may succeed as a whole and still report courses it could not
  // delete.
  if (fait && echecs == 0) return;
  TypeChaineComposee restes;
  InitialiserFormesVrex(TCleCoursVrex::NonSupprimables, restes);
  // What is left is found by testing each key again after the call: a deleted course no longer has
  // a valid key. If none is left, LeverSiClesVrex raises nothing.
  for (uint32_t c : uniques)
    if (EstCleValideVrex<TCleCoursVrex>(c)) AjouterCleVrex(c, restes);
  LeverSiClesVrex(restes);
}

// Goes through the list version, so a course that stays is reported with the one-key form of the
// sentence.
void TVrexCours::SupprimerCours(TTqVrexCleCours ACours) { SupprimerTableauDeCours({ACours}); }

void TVrexCours::ModifierPlaceCours(TTqVrexCleCours ACours, TTqVrexDuree APlace) {
  const uint32_t cours = static_cast<uint32_t>(ACours);
  VerifierCleCours(cours);
  const uint32_t place = ConvertirDureeEnPlace(APlace);
  // CourantVrex takes no key: it relies on VerifierCleCours having made this course current, so
  // the order of these calls matters. The result is a copy, which keeps the old place and state
  // for the tests below.
  const TypeCoursMemoire c = CourantVrex<TCleCoursVrex>();
  if (place == c.Place) return;
  // The state changes only when the course enters or leaves the grid. A placed course sent to
  // NonPlaceVrex() becomes APoser, and an unplaced one given a real place becomes Pose. Otherwise
  // it is kept, so an Impose course moved to another place stays Impose.
  TypeEtatCours etat = static_cast<TypeEtatCours>(c.Etat);
  if (EstEtatPlaceVrex(c.Etat) && place == NonPlaceVrex())
    etat = APoser;
  else if (!EstEtatPlaceVrex(c.Etat) && place != NonPlaceVrex())
    etat = Pose;
  const TParametresUtilisateur* u = UtilisateurCoursVrex();
  // The routine does not use its second user flag: false goes in its place.
  const uint32_t dest = ModifierPlaceCoursSurDomaineParService(
      cours, place, etat, DomaineVersHebdomadaire(c.DomaineCours), false, false, u && u->GetPlacementSurJourFerie(),
      EtatsVerrouillageVrex(true), false, DomaineVersHebdomadaire(DomaineTraitementVrex(false)));
  // The routine answers 0 on failure, and the key is put into the message.
  if (dest == 0) LeverEchecServiceVrex(SupVrexCoursEchecModificationPlace_D, cours);
}

// Sent without comparing with the course's mode.
void TVrexCours::ModifierPlacementSeancesCours(TTqVrexCleCours ACours, TTqVrexPlacementSeances APlacementSeances) {
  const uint32_t cours = static_cast<uint32_t>(ACours);
  VerifierCleCours(cours);
  const TModePlacementVrex* mode = nullptr;
  for (const TModePlacementVrex& m : kModesPlacementVrex)
    if (m.Mode == APlacementSeances) mode = &m;
  // A mode outside the table leaves the pointer null and fails like a refusal by the service; the
  // short circuit keeps the null pointer from being read.
  if (!mode || !ModifierProprietesPlacementCoursParService(cours, mode->Variable, mode->Mobilite))
    LeverEchecServiceVrex(SupVrexCoursEchecModificationPlacementSeances_D, cours);
}

void TVrexCours::ModifierDomaineCours(TTqVrexCleCours ACours, const ArrayOfTTqVrexSemaine& ADomaine) {
  const uint32_t cours = static_cast<uint32_t>(ACours);
  VerifierCleCours(cours);
  const TypeDomaine n = DomaineDeSemainesVrex(ADomaine);
  const TypeCoursMemoire c = CourantVrex<TCleCoursVrex>();
  // A mobile course off the grid holds no course weeks: its change is its
  // number of weeks, so an empty domain is sent (and fails) rather than
  // taken for "the same weeks".
  const bool mobileNonPlace = c.Mobile && !EstEtatPlaceVrex(c.Etat);
  // Only the bits of valid weeks are compared, so stray bits do not pass for a change. When the
  // weeks are the same the call ends without reaching the service.
  if (!mobileNonPlace && BitsValides(n) == BitsValides(c.DomaineCours)) return;
  TypeDomaine ajout{}, retrait{};
  int32_t semaines = 0;
  if (mobileNonPlace) {
    // A mobile course not placed: only its number of weeks changes.
    semaines = std::popcount(BitsValides(n));
  } else {
    // Weeks outside the treatment or locked stay.
    retrait.Bits = BitsValides(InterDomaines(c.DomaineCours, DomaineTraitementVrex(true))) &
                   ~SemainesVerrouilleesVrex().Bits & ~n.Bits;
    // Only withdrawals are filtered by treatment and locks. For a course on weeks 1 to 4 asked to
    // take 3 to 6, with week 1 locked and all weeks in the treatment, week 2 is withdrawn, 5 and 6
    // are added and week 1 stays.
    ajout.Bits = BitsValides(n) & ~c.DomaineCours.Bits;
  }
  // The current place goes along with the weeks; the two potential domains are empty, so this call
  // asks for no change to them.
  if (!ModifierDomainesCoursVrex(cours, {}, {}, ajout, retrait, semaines, c.Place))
    LeverEchecServiceVrex(SupVrexCoursEchecModificationDomaine_D, cours);
}

void TVrexCours::ModifierDomainePotentielCours(TTqVrexCleCours ACours, const ArrayOfTTqVrexSemaine& ADomaine) {
  const uint32_t cours = static_cast<uint32_t>(ACours);
  VerifierCleCours(cours);
  // Refused before the weeks are even read. The reason goes between the failure text and the
  // server-failure line, so the message is built by hand.
  if (!CourantVrex<TCleCoursVrex>().Mobile)
    LeverMessageVrex(AvecErreurServeurVrex(
        TexteMessageVrex(SupVrexCoursEchecModificationDomainePotentiel_D, cours) + "\r\n" +
        TexteMessageVrex(SupVrexCoursEchecModificationDomainePotentielCoursNonMobile)));
  const TypeDomaine n = DomaineDeSemainesVrex(ADomaine);
  const TypeCoursMemoire c = CourantVrex<TCleCoursVrex>();
  if (BitsValides(n) == BitsValides(c.DomainePotentiel)) return;
  TypeDomaine ajout{}, retrait{};
  // With potential weeks 1 to 3 and a request for 2 to 5, weeks 4 and 5 are added and week 1 is
  // withdrawn, unless it is locked or outside the treatment.
  ajout.Bits = BitsValides(n) & ~c.DomainePotentiel.Bits;
  retrait.Bits = BitsValides(InterDomaines(c.DomainePotentiel, DomaineTraitementVrex(true))) &
                 ~SemainesVerrouilleesVrex().Bits & ~n.Bits;
  // The mirror of ModifierDomaineCours: here the first two domains carry the change and the
  // course's own weeks are left empty.
  if (!ModifierDomainesCoursVrex(cours, ajout, retrait, {}, {}, 0, 0))
    LeverEchecServiceVrex(SupVrexCoursEchecModificationDomainePotentiel_D, cours);
}

// A father lists its placed sons, any other course itself; an invalid key
// answers no session.
ArrayOfTTqVrexTypeSeance TVrexCours::DetailDesSeancesPlaceesDuCours(TTqVrexCleCours ACours) {
  ArrayOfTTqVrexTypeSeance seances;
  // Declared before the first key check, because checking and reading courses can move the current
  // one. Its destructor also runs when the failure below is raised.
  const TPositionCoursVrex position;
  const uint32_t cours = static_cast<uint32_t>(ACours);
  if (!EstCleValideVrex<TCleCoursVrex>(cours)) return seances;
  std::vector<uint32_t> listes;
  // The two branches treat an unplaced course differently: an unplaced son is skipped, so a father
  // with no placed son answers an empty list, while any other course that is not placed raises a
  // failure.
  if (TCours::EstCoursPere(cours)) {
    for (uint32_t fils : TCours::GetCoursFils(cours)) {
      TypeCoursMemoire f;
      if (TCours::Lire(fils, f) && EstEtatPlaceVrex(f.Etat)) listes.push_back(fils);
    }
  } else {
    if (!EstEtatPlaceVrex(CourantVrex<TCleCoursVrex>().Etat))
      LeverEchecServiceVrex(SupVrexCoursEchecDetailsCours_D, cours);
    listes.push_back(cours);
  }
  // The sessions come out grouped by course, in the order of the list.
  for (uint32_t c : listes) AjouterSeancesVrex(c, seances);
  return seances;
}

}  // namespace tq
