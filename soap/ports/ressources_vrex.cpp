/*
 * Provides what the resource ports share: error wordings, lookups and lists by genre, the readers
 * and senders behind their properties, and the links from resources to owners, places, subjects
 * and courses. Many functions take a record or no key at all yet act on the table's current
 * article, so callers make the right resource current first. Several lookups use that same current
 * record as their search key and therefore overwrite it. The unnamed resource of a genre is kept
 * out of the lists and searches by identifier or code. An absent table generally gives 0 or an
 * empty list.
 */
#include "soap/ports/ressources_vrex.h"

#include <cmath>

#include "base/domaines/calendrier.h"
#include "base/domaines/domaine_hebdomadaire.h"
#include "base/domaines/methodes_domaine.h"
#include "base/text/collation.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/lieu.h"
#include "model/entities/placement_cours.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relation_ressource_matiere.h"
#include "model/entities/relations_ressources.h"
#include "model/walks/parcours_relations.h"
#include "model/walks/totaux_occupation.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/parameters/parametres_temps.h"
#include "services/client/routine_client.h"
#include "services/client/routines_cours.h"
#include "services/client/routines_ressources.h"
#include "soap/catalogue/messages_vrex.h"
#include "soap/ports/cours_vrex.h"
#include "soap/ports/matieres_vrex.h"
#include "soap/ports/routines_ressources_vrex.h"

namespace tq {

// Each set holds the wordings for one, two and three keys, in that order. They are filled by
// position, so the order must be kept.
const TFormesVrex TCleEnseignantVrex::Invalides{SupVrexEnseignantsUnEnseignantInvalide,
                                                SupVrexEnseignantsDeuxEnseignantsInvalides,
                                                SupVrexEnseignantsTroisEnseignantsInvalides};
const TFormesVrex TCleEnseignantVrex::NonSupprimables{SupVrexEnseignantsUnEnseignantNonSupprimable,
                                                      SupVrexEnseignantsDeuxEnseignantsNonSupprimables,
                                                      SupVrexEnseignantsTroisEnseignantsNonSupprimables};
const TFormesVrex TCleRegroupementVrex::Invalides{SupVrexRegroupementsUnRegroupementInvalide,
                                                  SupVrexRegroupementsDeuxRegroupementsInvalides,
                                                  SupVrexRegroupementsTroisRegroupementsInvalides};
const TFormesVrex TCleRegroupementVrex::NonSupprimables{SupVrexRegroupementsUnRegroupementNonSupprimable,
                                                        SupVrexRegroupementsDeuxRegroupementsNonSupprimables,
                                                        SupVrexRegroupementsTroisRegroupementsNonSupprimables};
const TFormesVrex TCleDiplomeVrex::Invalides{SupVrexDiplomesUnDiplomeInvalide, SupVrexDiplomesDeuxDiplomesInvalides,
                                             SupVrexDiplomesTroisDiplomesInvalides};
const TFormesVrex TCleDiplomeVrex::NonSupprimables{SupVrexDiplomesUnDiplomeNonSupprimable,
                                                   SupVrexDiplomesDeuxDiplomesNonSupprimables,
                                                   SupVrexDiplomesTroisDiplomesNonSupprimables};
const TFormesVrex TCleTDOptionVrex::Invalides{SupVrexTDOptionsUnTDOptionInvalide,
                                              SupVrexTDOptionsDeuxTDOptionsInvalides,
                                              SupVrexTDOptionsTroisTDOptionsInvalides};
const TFormesVrex TCleTDOptionVrex::NonSupprimables{SupVrexTDOptionsUnTDOptionNonSupprimable,
                                                    SupVrexTDOptionsDeuxTDOptionsNonSupprimables,
                                                    SupVrexTDOptionsTroisTDOptionsNonSupprimables};
const TFormesVrex TCleSalleVrex::Invalides{SupVrexSallesUneSalleInvalide, SupVrexSallesDeuxSallesInvalides,
                                           SupVrexSallesTroisSallesInvalides};
const TFormesVrex TCleSalleVrex::NonSupprimables{SupVrexSallesUneSalleNonSupprimable,
                                                 SupVrexSallesDeuxSallesNonSupprimables,
                                                 SupVrexSallesTroisSallesNonSupprimables};

// Gives 0 when the table is absent, which callers can compare with real article numbers without a
// match.
uint32_t RessourceSansNomVrex(uint8_t genre) { return TableRessourcesCourante() ? ChercherRessourceSansCurseur(genre) : 0; }

uint32_t NombreRessourcesGenreVrex(uint8_t genre) {
  return TableRessourcesCourante() ? CompterRelationsRessourcesGenre(genre, 0) : 0;
}

void RessourcesGenreVrex(uint8_t genre, std::vector<uint32_t>& ressources) {
  void* t = TamponTableVrex(TableRessourcesCourante());
  if (!t) return;
  // The walk moves the table, so the current article is the resource being visited; returning
  // false lets it go on to the next.
  PourChaqueRessourceMethode(genre, [&] {
    ressources.push_back(XiArticleCourant(t));
    return false;
  });
  const uint32_t sansNom = RessourceSansNomVrex(genre);
  // Removed once the walk is over. If there is no unnamed resource the value is 0, which matches
  // nothing collected.
  std::erase(ressources, sansNom);
}

bool EstRessourceExtraiteVrex(uint32_t ressource) {
  TNetRelationRessources* relations = TableRelationsRessourcesCourante();
  // The flag of a resource is held on its relation with itself, hence the same key twice. The
  // existence test also positions the relations table, so it must come before the current relation
  // is read.
  return relations && ExisteRelationRessources(ressource, ressource) && relations->Courant()->Extrait != 0;
}

void ExtraireRessourceCouranteVrex(bool extrait) { TraiterRessourceCourante(extrait); }

uint32_t RessourceDIdentifiantVrex(uint8_t genre, const std::string& identifiant) {
  TNetRessource* table = TableRessourcesCourante();
  void* t = TamponTableVrex(table);
  if (!t) return 0;
  // This is the table's own current record: filling it as a search key replaces what was there,
  // and after a find it holds the resource found.
  TypeRessourceMemoire& r = *table->Courant();
  r.Genre = genre;
  r.Identifiant = Type_ChaineCourte80::DepuisTexte(identifiant);
  uint32_t article = ChercherExactVrex(t, kIndexRessourceGenreIdentifiant);
  const uint32_t sansNom = RessourceSansNomVrex(genre);
  // Steps over the unnamed resource to the next entry with the same genre and identifier. With
  // article 7 unnamed and article 15 sharing its identifier, the search gives 7, the step reaches
  // 15 and 15 is returned; if the next entry differs, the answer is 0.
  while (article != 0 && article == sansNom) {
    article = XiSuivant(t, kIndexRessourceGenreIdentifiant) && r.Genre == genre &&
                      TextesEgaux(r.Identifiant.Vue(), identifiant)
                  ? XiArticleCourant(t)
                  : 0;
  }
  return article;
}

// A refusal that names no resource leaves them all to report: the family
// reports those still there, so a failed deletion is never an answer of success.
bool SupprimerRessourcesVrex(const std::vector<uint32_t>& cles, std::vector<uint32_t>& restes) {
  const bool ok = SupprimerTableauRessourceParService(cles, &restes);
  // For example, a refusal for keys 5 and 9 that reports no remainder leaves both 5 and 9 in the
  // list.
  if (!ok && restes.empty()) restes = cles;
  return ok;
}

// The code cut to 16 characters, then equal byte for byte.
void RessourcesDeCodeVrex(uint8_t genre, const std::string& code, std::vector<uint32_t>& ressources) {
  TNetRessource* table = TableRessourcesCourante();
  if (!table || !table->GetXi()) return;
  // The key and the records read back are local copies, so this search does not fill the table's
  // current record as the one by identifier does.
  TypeRessourceMemoire cle;
  TRessource::InitialiserEnregistrement(cle, genre, 0);
  cle.Code = Type_ChaineCourte16::DepuisTexte(code);
  std::vector<uint32_t> trouves;
  // These are only candidates: each is read again below, and one that is unreadable, unnamed, of
  // another genre or with a different code is dropped. The comparison uses the cut code, so a
  // 20-character request finds resources holding its first 16 characters.
  XiChercherTous(table->GetXi(), kIndexRessourceGenreCode, &cle, trouves);
  const uint32_t sansNom = RessourceSansNomVrex(genre);
  TypeRessourceMemoire lu;
  for (uint32_t a : trouves)
    if (a != sansNom && XiLireDans(table->GetXi(), a, &lu) && lu.Genre == genre && lu.Code.Egale(cle.Code))
      ressources.push_back(a);
}

std::string LireNomRessourceVrex(const TypeRessourceMemoire& r) { return r.Nom.Texte(); }
std::string LirePrenomRessourceVrex(const TypeRessourceMemoire& r) { return r.Prenom.Texte(); }
std::string LireCodeRessourceVrex(const TypeRessourceMemoire& r) { return r.Code.Texte(); }
std::string LireIdentifiantRessourceVrex(const TypeRessourceMemoire& r) { return r.Identifiant.Texte(); }
// The record stores a user reference, not a name, so the text is obtained by conversion at each
// read.
std::string LireProprietaireRessourceVrex(const TypeRessourceMemoire& r) {
  return ConvertirReferenceUtilisateurEnTexte(r.Proprietaire);
}
bool EstRessourceCouranteExtraiteVrex(const TypeRessourceMemoire&) {
  // The record passed in is ignored: the article number comes from the table, so the answer
  // concerns the current resource.
  return EstRessourceExtraiteVrex(XiArticleCourant(TamponTableVrex(TableRessourcesCourante())));
}

std::string TLireMaximumRessourceVrex::operator()(const TypeRessourceMemoire&) const {
  // Hebdo chooses the weekly maximum, otherwise the daily one. Both texts are made from the
  // current resource, not from the argument.
  return Hebdo ? TexteMHHRessourceCourante(false, false, Separateur)
               : TexteMHJRessourceCourante(false, false, Separateur);
}

// Gives the stored number rather than its text, so that it can be compared with the number read
// from a request.
uint32_t StockeMHJRessourceVrex(const TypeRessourceMemoire& r) { return r.MaxHeuresJour; }
uint32_t StockeMHHRessourceVrex(const TypeRessourceMemoire& r) { return r.MaxHeuresHebdo; }
uint32_t LireMHJDemandeRessourceVrex(std::string_view texte) {
  // The rule is applied while the text is converted, so reading and validating a daily maximum are
  // one step.
  return static_cast<uint32_t>(LireDureeValideeVrex(kRegleMHJVrex, texte));
}
uint32_t LireMHHDemandeRessourceVrex(std::string_view texte) {
  return static_cast<uint32_t>(LireDureeValideeVrex(kRegleMHHVrex, texte));
}
// The value is already in the stored unit, places, and goes to the current resource.
bool EnvoyerMHJRessourceVrex(const uint32_t& places) { return ModifierMaxHeuresJourRessourceCouranteParService(places); }
bool EnvoyerMHHRessourceVrex(const uint32_t& places) {
  return ModifierMaxHeuresHebdoRessourceCouranteParService(places);
}
// Fills a validator entry without checking anything; it suits values such as the maxima, whose
// conversion applies its own rule.
void SansValidationRessourceVrex(std::string_view) {}
bool EgauxNombresRessourceVrex(const uint32_t& a, const uint32_t& b) { return a == b; }
bool EgalesChainesRessourceVrex(const std::string& a, const std::string& b) { return a == b; }
std::string TexteDemandeRessourceVrex(std::string_view v) { return std::string(v); }

std::string TLireOccupationVrex::operator()(const TypeRessourceMemoire&) const {
  // The recount must come first, because the counter read below is the one it keeps up to date.
  MettreAJourRessourceCourante();
  const TypeRessourceMemoire* r = TableRessourcesCourante()->Courant();
  // The load over every week, as the recount keeps it.
  return FormaterDureeEnPlaces(static_cast<int32_t>(r->CompteurA), TypeDomaine{kSemainesValides}, Mode, false, false,
                               Separateur.empty() ? "." : Separateur);
}

namespace {
// Returns a reference into the current record, so it shows another owner as soon as the table
// moves; it is to be read just after the key check.
const TypeReferenceUtilisateur& ProprietaireRessourceCourante() {
  return TableRessourcesCourante()->Courant()->Proprietaire;
}
}  // namespace

void ModifierProprietaireRessourceVrex(uint32_t cle, void (*verifier)(uint32_t), const std::string& nom,
                                       const TCleMessageVrex<>& nonAdmin, const TCleMessageVrex<'D'>& echec) {
  // Ties the general owner change to the resource table by giving it the reader of the stored
  // owner and the service that sends a new one.
  ModifierProprietaireVrex(cle, verifier, nom, nonAdmin, echec,
                           {&ProprietaireRessourceCourante, &ModifierProprioRessourceCouranteParService});
}

void ModifierProprietaireVrex(uint32_t cle, void (*verifier)(uint32_t), const std::string& nom,
                              const TCleMessageVrex<>& nonAdmin, const TCleMessageVrex<'D'>& echec,
                              const TProprietaireVrex& p) {
  // The key is checked before the rights, so an invalid key is reported as such even to a user who
  // may not change owners.
  verifier(cle);
  if (!BaseUtilisateurs().EstUtilisateurCourantAutoriseSurServeur()) LeverEchecServiceVrex(nonAdmin);
  TypeReferenceUtilisateur proprietaire;
  AffecterReferenceUtilisateurParNom(proprietaire, nom);
  // Number 0 means that the name led to no known user; stopping here keeps an unresolved reference
  // from being stored as owner.
  if (GetNumeroReferenceUtilisateur(proprietaire) == 0)
    LeverEchecVrex(SupVrexMatieresProprietaireNonTrouve_S, ConvertirReferenceUtilisateurEnTexte(proprietaire));
  // The user lookups read other tables only; the article is made current
  // again all the same before its stored owner is read.
  verifier(cle);
  // Giving the owner already stored succeeds without a service call.
  if (SontEgalesReferencesUtilisateur(proprietaire, p.Stocke())) return;
  if (!p.Envoyer(proprietaire)) LeverEchecServiceVrex(echec, cle);
}

uint32_t ChercherLieuParLibelleVrex(const std::string& libelle) {
  TNetLieu* lieux = TableLieuxCourante();
  if (!lieux || !lieux->GetXi()) return 0;
  // The label is searched as a 30-character short string, in the table's current record, whose
  // former content is lost.
  lieux->Courant()->Libelle = Type_ChaineCourte30::DepuisTexte(libelle);
  return ChercherExactVrex(lieux->GetXi(), kIndexLieuLibelle);
}

uint32_t TrouverOuCreerLieuVrex(const std::string& libelle) {
  const uint32_t lieu = ChercherLieuParLibelleVrex(libelle);
  if (lieu != 0) return lieu;
  // Reached only when no place has this label, so repeated calls with one label reuse the first
  // place.
  if (!CreerLieuParNom(TChaineCourte<30>::DepuisTexte(libelle)))
    LeverEchecServiceVrex(SupVrexEnseignantsEchecCreationVille_S, libelle);
  // The creation answers only success or failure; the new article is read as the table's current
  // one, so nothing that moves the table may come between the two.
  return ArticleCourantTable(TableLieuxCourante());
}

void MatieresDeRessourceVrex(uint8_t genre, uint32_t ressource, std::vector<uint32_t>& matieres) {
  TNetRelationRessourceMatiere* table = TableRelationsRessourceMatiereCourante();
  if (!table) return;
  // The walk below moves the relations table, so its position is saved here and restored at the
  // end for callers in the middle of their own walk. An early return added in between would have
  // to restore it too.
  SauverPositionRelationsRessourceMatiere();
  void* t = table->GetXi();
  TypeRelationRessourceMatiereMemoire& r = *table->Courant();
  r.Genre = genre;
  r.Ressource = ressource;
  // Subject 0 places the search ahead of the real subjects of this genre and resource, so the walk
  // starts at the first one.
  r.Matiere = 0;
  if (XiChercher(t, kIndexRelationRessourceMatiereRessource) != 0)
    while (XiStatut != 0 && XiArticleCourant(t) != 0 && r.Genre == genre && r.Ressource == ressource) {
      matieres.push_back(r.Matiere);
      if (!XiSuivant(t, kIndexRelationRessourceMatiereRessource)) break;
    }
  RestaurerPositionRelationsRessourceMatiere();
  matieres = TriesUniquesVrex(std::move(matieres));
}

void CoursDeRessourceVrex(uint32_t ressource, std::vector<uint32_t>& cours) {
  CollecterCoursDeRessourceDomaine(GetBaseCourante(), ressource, TypeDomaine{kSemainesValides}, cours);
}

namespace {

// Carries the bounds and the result through the untyped argument of the walk's callback.
struct TPeriodeRessource {
  TDateTime Debut, Fin;
  std::vector<uint32_t> Cours;
};

bool AjouterCoursDePeriodeRessource(void*, void* argument) {
  auto* p = static_cast<TPeriodeRessource*>(argument);
  // Only the period is handed over: the course tested is the one the walk has reached. Returning
  // false continues the walk.
  AjouterCoursDansPeriode(p->Debut, p->Fin, p->Cours);
  return false;
}

TDateTime PremiereDateRessource() {
  TSupNetBase* base = GetBaseCourante();
  const TParametresTemps* temps = base ? base->ParametresTemps() : nullptr;
  // Dropping the time of day makes the calendar start on a whole day. Without a base or its time
  // parameters the answer is 0.
  return temps ? std::floor(temps->PremiereDate()) : 0;
}

}  // namespace

std::vector<uint32_t> CoursDeRessourceEntreDatesVrex(uint32_t ressource, TDateTime date1, TDateTime date2) {
  // Clipped to the calendar: a date outside its 52 weeks would give no
  // weeks at all and hide the courses between.
  const TDateTime premiere = PremiereDateRessource(), derniere = premiere + 7.0 * 52 - 1;
  // The dates may come in either order. The period keeps their exact hours for the test on each
  // course, while the clipped whole days below serve only to choose the weeks.
  TPeriodeRessource periode{std::min(date1, date2), std::max(date1, date2), {}};
  // With a calendar starting on day 45000, the last day is 45363. A request from 45350.5 to
  // 45400.25 gives days 45350 to 45363, yet the courses are still tested against the original
  // bounds.
  const TDateTime debut = std::max(std::floor(periode.Debut), premiere);
  const TDateTime fin = std::min(std::floor(periode.Fin), derniere);
  // Happens when the request lies wholly outside the calendar: in the same example, days 45400 to
  // 45410 give a start of 45400 and an end of 45363.
  if (debut > fin) return {};
  TypeDomaine semaines;
  TMethodesDomaine::DomaineEntreDates(semaines, debut, fin, TDateDebut{premiere});
  if (semaines.EstVide()) return {};
  // The walk runs on the current resource.
  if (XiArticleCourant(TamponTableVrex(TableRessourcesCourante())) != ressource) return {};
  // The weeks narrow the walk, and the callback then applies the exact dates.
  PourChaqueCoursDeRessourceMethode(TMethodeXi{&AjouterCoursDePeriodeRessource, nullptr}, &periode, false, false,
                                    false, semaines);
  // A course can be met more than once, for instance in several weeks, so duplicates are removed.
  return TriesUniquesVrex(std::move(periode.Cours));
}

std::vector<uint32_t> RessourcesDuCoursVrex(uint32_t cours, uint8_t genre) {
  std::vector<uint32_t> r;
  CollecterRessourcesDuCoursSelonGenre(GetBaseCourante(), cours, genre, TypeDomaine{kSemainesValides}, r);
  // Returned once each and in order, whatever the number of weeks or relations that link them to
  // the course.
  return TriesUniquesVrex(std::move(r));
}

std::vector<uint16_t> DomaineRessourceDansCoursVrex(uint32_t ressource, uint32_t cours) {
  TNetRelationCours* relations = TableRelationsCoursCourante();
  // The call takes the course before the resource, the reverse of this function. It also positions
  // the relations table, so the weeks may be read only after it succeeds.
  if (!relations || !TRelationCours::PositionnerRelationCoursIndice(cours, ressource, 1)) return {};
  return ConvertirDomaineEnTableauSemaines(relations->Courant()->Semaines);
}

bool ModifierDomaineRessourceDansCoursVrex(uint32_t ressource, uint32_t cours, const std::vector<uint16_t>& semaines) {
  const TypeDomaine domaine = ConvertirTableauSemainesEnDomaine(semaines);
  TNetRelationCours* relations = TableRelationsCoursCourante();
  // An existing relation is changed in place, even when the new weeks are empty; it is found again
  // by its article number, read right after the positioning.
  if (relations && TRelationCours::PositionnerRelationCoursIndice(cours, ressource, 1))
    return ModifierRelationCoursParService(XiArticleCourant(relations->GetXi()), domaine);
  // With no relation and no weeks asked for, the wanted state is already there, so no empty
  // relation is created.
  if (domaine.EstVide()) return true;
  // Here the resource joins the course: asking for weeks 3 and 4 when there is no relation creates
  // one holding those two weeks.
  return CreerRelationCoursParService(cours, ressource, DomaineVersHebdomadaire(domaine));
}

}  // namespace tq
