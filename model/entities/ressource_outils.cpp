// The class operations and unit functions of the resources table: lookups,
// lists, walks, head counts, the number of rooms and the texts.
#include <algorithm>
#include <cstring>

#include "base/core/ressources.h"
#include "base/temps/custom_time.h"
#include "base/xi/curseur_xi.h"
#include "model/walks/parcours_relations.h"
#include "model/walks/compteurs_salles.h"
#include "model/walks/nombre_salles.h"
#include "model/base/sup_net_base.h"
#include "model/entities/calendrier.h"
#include "model/entities/cours.h"
#include "model/entities/civilite.h"
#include "model/entities/partition.h"
#include "model/entities/relation_famille.h"
#include "model/entities/relation_ressource_eleve.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/statut_professeur.h"
#include "model/entities/ressource.h"
#include "model/entities/site.h"
#include "model/settings/parametres_configuration.h"
#include "model/walks/totaux_occupation.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/parametres_statut_professeur.h"

namespace tq {

namespace {

using MemRessource = TypeRessourceMemoire;

// The unit functions below reach the table through here, so they follow whichever base is current
// at the call. It may give none, hence the null test in each caller; LireRessourcePourProtection
// is the exception and takes its base as an argument.
TNetRessource* TableRessourcesOutils() { return TableRessourcesCourante(); }

// The cursor buffer counts only while an article is current, so both are tested before it is
// handed out. The pointer is the buffer itself, not a copy: a later cursor move changes what it
// shows.
const MemRessource* AdresseCourante(TNetRessource* t) {
  return t && t->GetXi() && XiArticleCourant(t->GetXi()) ? t->Courant() : nullptr;
}

// None for a null base, for a base that is no TSupNetBase or when the parameter set is missing.
// Each caller then picks its own default, so a null result is an ordinary case.
TParametresConfiguration* Configuration(TNetBase* base) {
  auto* b = dynamic_cast<TSupNetBase*>(base);
  return b ? dynamic_cast<TParametresConfiguration*>(b->EnsembleParametres(TParametresConfiguration::kNom)) : nullptr;
}

// Empties articles, then appends every article (number order) for which
// garder holds; their number.
template <class F>
int32_t ListerRessourcesSelon(std::vector<uint32_t>& articles, F garder) {
  articles.clear();
  TNetRessource* t = TableRessourcesOutils();
  if (!t || !t->GetXi()) return 0;
  TypeIterateurXi it;
  // Index 0 is the number order. The iterator hands out record addresses, so this scan leaves the
  // table's cursor where it was.
  XiIterateurDepuisDebut(it, t->GetXi(), 0);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse))
    if (garder(*static_cast<const MemRessource*>(adresse))) articles.push_back(it.Article);
  return static_cast<int32_t>(articles.size());
}

// Each article of the list made current in turn until the routine answers
// true; the position is kept.
bool ParcourirArticles(TNetRessource* t, const std::vector<uint32_t>& articles, const TRoutineRessource& routine) {
  if (!t || !t->GetXi()) return false;
  // Restores the cursor on both exits, the early return of true included.
  TPositionGardee garde(t);
  // The list was complete before the walk began, so the routine may move the cursor or change
  // indexed fields without disturbing it. An article that can no longer be read is passed over
  // without calling the routine.
  for (uint32_t article : articles)
    if (XiLire(t->GetXi(), article) && routine()) return true;
  return false;
}

// The articles of index n from the key while memePrefixe holds.
template <class F>
std::vector<uint32_t> ArticlesDepuisCle(TNetRessource* t, int index, const MemRessource& cle, F memePrefixe) {
  std::vector<uint32_t> articles;
  if (!t || !t->GetXi()) return articles;
  TypeIterateurXi it;
  // The callers fill only the leading fields of the key. The others stay zero or empty, so that
  // the search lands at the start of the group rather than inside it.
  XiIterateurDepuisCle(it, t->GetXi(), index, &cle);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    const auto& r = *static_cast<const MemRessource*>(adresse);
    // Articles with the same prefix are neighbours in the index: the first one that differs ends
    // the group.
    if (!memePrefixe(r)) break;
    articles.push_back(it.Article);
  }
  return articles;
}

// The articles of the genre in the order of an index that starts with the
// genre, from the index's positions alone: a long list reads no record, whose
// fetches would be cache misses in name order.
std::vector<uint32_t> RessourcesDuGenre(TNetRessource* t, int index, uint8_t genre) {
  std::vector<uint32_t> articles;
  if (!t || !t->GetXi()) return articles;
  MemRessource cle{};
  cle.Genre = genre;
  // The genre's articles are the positions from debut up to, but not including, fin, which is
  // where the next genre would start. With genre 2 starting at position 10 and genre 3 at 14,
  // positions 10 to 13 are listed.
  TypeIterateurXi debut, fin;
  XiIterateurDepuisCle(debut, t->GetXi(), index, &cle);
  // Without an index behind the iterator its position means nothing, so the list stays empty.
  if (!debut.Index) return articles;
  // Positions count from 1, so the end of the index is the number of articles plus 1. This bound
  // serves genre 255, for which genre + 1 would wrap to 0.
  uint32_t borne = XiNombreArticles(t->GetXi()) + 1;
  if (genre < UINT8_MAX) {
    cle.Genre = static_cast<uint8_t>(genre + 1);
    XiIterateurDepuisCle(fin, t->GetXi(), index, &cle);
    borne = fin.Position;
  }
  for (uint32_t p = debut.Position; p < borne; ++p) articles.push_back(XiArticleALaPosition(t->GetXi(), p, index));
  return articles;
}

// The head count that applies. Teachers and rooms have only the entered one; so do classes, TD
// groups and options when the base does not work by students. Otherwise a non-zero entered count
// wins if it has priority, else the computed one is used: entered 30 and computed 28 give 30 with
// priority and 28 without, and entered 0 gives 28 either way. A grouping skips the test on
// students.
uint32_t Effectif(TNetBase* base, const MemRessource& r) {
  if (r.Genre == GenreProfesseur || r.Genre == GenreSalle) return r.EffectifSaisi;
  const TParametresConfiguration* cfg = Configuration(base);
  // Without a configuration both settings count as on.
  const bool parEleves = !cfg || cfg->GestionParEleves();
  const bool saisiPrioritaire = !cfg || cfg->GestionEffectifSaisi();
  if (EstGenreEleves(r.Genre) && !parEleves) return r.EffectifSaisi;
  if (saisiPrioritaire && r.EffectifSaisi != 0) return r.EffectifSaisi;
  return r.EffectifCalcule;
}

// A room inside a group answers with the group's site even when its own differs. Its own site
// serves when it has no group or several, since GroupeDeSalle gives 0 for both. The genre is
// tested first because the site lies in the union and means something else for other genres.
uint32_t SiteDeRessource(TNetRessource* t, const MemRessource& r, uint32_t article) {
  if (r.Genre != GenreSalle) return 0;
  if (TSalle::EstGroupeDeSalles(r)) return r.Salle.Site;
  const uint32_t groupe = t->GroupeDeSalle(article);
  const MemRessource* g = groupe ? t->Adresse(groupe) : nullptr;
  return g ? g->Salle.Site : r.Salle.Site;
}

}  // namespace

// ------------------------------------------------------------------ TRessource

bool TRessource::Lire(uint32_t ressource, TypeRessourceMemoire& enregistrement) {
  if (TNetRessource* t = TableRessourcesOutils()) return t->LireRessource(ressource, enregistrement);
  // Without a table the record is cleared as well, so the caller never goes on with the contents
  // of an earlier read.
  enregistrement = TypeRessourceMemoire{};
  return false;
}

bool TRessource::Existe(uint32_t ressource) {
  TNetRessource* t = TableRessourcesOutils();
  return t && t->Adresse(ressource);
}

bool TRessource::EstRessourceParDefaut(const TypeRessourceMemoire& r) {
  return r.Genre <= GenreSalle && r.Code.Longueur() == 0 && r.Nom.Longueur() == 0;
}

// A room that lies in several groups counts as its own main resource, because GroupeDeSalle
// answers 0 for it as for a room without group.
uint32_t TRessource::GetRessourcePrincipale(uint32_t ressource) {
  TNetRessource* t = TableRessourcesOutils();
  const MemRessource* r = t ? t->Adresse(ressource) : nullptr;
  if (!r) return 0;
  if (r->Genre == GenreTD || r->Genre == GenreOption)
    return r->Partition ? ProprietairePartition(t->Base(), r->Partition) : 0;
  if (r->Genre == GenreSalle) {
    const uint32_t groupe = t->GroupeDeSalle(ressource);
    return groupe ? groupe : ressource;
  }
  return ressource;
}

// The 0 for an unknown article is also the teachers' genre. Where the difference matters, test
// Adresse or Existe too, as the functions below do.
uint8_t TRessource::GetGenre(uint32_t ressource) {
  TNetRessource* t = TableRessourcesOutils();
  return t ? t->Genre(ressource) : 0;
}

void TRessource::GetSallesDuGroupe(uint32_t ressource, std::vector<uint32_t>& salles) {
  salles.clear();
  TNetRessource* t = TableRessourcesOutils();
  const MemRessource* r = t ? t->Adresse(ressource) : nullptr;
  if (!r || !TSalle::EstGroupeDeSalles(*r)) return;
  std::vector<uint32_t> contenues;
  GetRessourcesContenues(t->Base(), ressource, false, contenues);
  // The group itself is left out if the relations name it. A contained room group has the same
  // genre as a room and is kept.
  for (uint32_t c : contenues)
    if (c != ressource && t->Genre(c) == GenreSalle && t->Adresse(c)) salles.push_back(c);
  // std::unique drops only neighbouring duplicates, so the sort must come first: 7, 3, 7 becomes
  // 3, 7. VerifierNombreSalles relies on the size of this list, where a room must count once.
  std::sort(salles.begin(), salles.end());
  salles.erase(std::unique(salles.begin(), salles.end()), salles.end());
}

void TRessource::GetMembresDuGroupe(uint32_t ressource, std::vector<uint32_t>& membres) {
  membres.clear();
  TNetRessource* t = TableRessourcesOutils();
  // Genre gives 0 for an unknown article, which is no grouping; teachers, rooms and other
  // groupings found among the contents are dropped further down by EstGenreEleves.
  if (!t || t->Genre(ressource) != GenreGroupe || !t->Adresse(ressource)) return;
  std::vector<uint32_t> contenues;
  GetRessourcesContenues(t->Base(), ressource, false, contenues);
  for (uint32_t c : contenues)
    if (t->Adresse(c) && EstGenreEleves(t->Genre(c))) membres.push_back(c);
  std::sort(membres.begin(), membres.end());
  membres.erase(std::unique(membres.begin(), membres.end()), membres.end());
}

// Fills the caller's record only; nothing is added to the table. Groupings, TD groups and options
// get just the common part, and valeur is ignored for them and for teachers.
void TRessource::InitialiserEnregistrement(TypeRessourceMemoire& r, uint8_t genre, uint32_t valeur) {
  // Clears the whole record first, union and reserved bytes included, so that the fields not set
  // below are zero or empty. It has to stay ahead of every assignment.
  r = TypeRessourceMemoire{};
  TSupNetBase* base = GetBaseCourante();
  r.Genre = genre;
  // A new record starts with all valid weeks in its modified domain.
  r.DomaineModifie = TypeDomaine{static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES)};
  // The logged-in user, not whichever record the users table last read.
  AffecterReferenceUtilisateurParNumero(r.Proprietaire, BaseUtilisateurs().GetNumeroUtilisateurCourant());
  r.EstPublie = 1;
  if (genre == GenreClasse) {
    r.Eleves.Calendrier = 1;
    r.EffectifSaisi = valeur;
    r.Eleves.LiensSelonEleves = 1;
  } else if (genre == GenreSalle) {
    // One room makes it a plain room; only a number above 1 makes a room group.
    r.Salle.NombreSalles = 1;
    r.EffectifSaisi = valeur;
    r.Salle.Protection = 0;
    r.Salle.Site = GetArticleSiteParDefaut(base ? base->ChercherTable("SITE") : nullptr);
  } else if (genre == GenreProfesseur) {
    TypeRessourceProfesseur& p = r.Professeur;
    p.Civilite = ArticleCiviliteParDefaut(base);
    p.Statut = ArticleStatutParDefaut(base);
    TQuotitesStatut q;
    LireQuotitesStatut(base, p.Statut, q);
    const TParametresConfiguration* cfg = Configuration(base);
    const TParametresStatutProfesseur* stpr = base ? base->ParametresStatutProfesseur() : nullptr;
    // In hundredths of an hour: the status's own service when the CFA setting is on, otherwise the
    // default of the status parameters, or 0 when there are none.
    p.QuotiteService = static_cast<uint32_t>(cfg && cfg->ActivationCFA() ? q.Service
                                             : stpr                      ? stpr->ApportParDefaut()
                                                                         : 0);
    p.NombreMoisDeTravail = stpr ? stpr->NbMoisParDefaut() : 0;
    p.QuotiteT1 = q.T1;
    // The T1 hours converted by the status's ratio.
    TNetStatutProfesseur* statuts = StatutsDeBase(base);
    p.QuotiteT2 = statuts ? statuts->GetQuotiteStatut(p.Statut, q.T1) : 0;
    // T3 is what remains of the service, so the service, T1 and T2 must be set before it. A
    // service of 1800 with T1 600 and T2 900 leaves 300; it turns negative when T1 and T2 exceed
    // the service, as 500 - 400 - 200 = -100.
    p.QuotiteT3 = static_cast<int32_t>(p.QuotiteService) - p.QuotiteT1 - p.QuotiteT2;
    p.QuotiteT1MaxHebdo = q.T1MaxHebdo;
    p.QuotiteT1MaxCycle = q.T1MaxCycle;
    r.TelephonePortableIndicatif = Type_ChaineCourte20::DepuisTexte(cfg ? cfg->IndicatifSMSDefaut() : "+39");
    r.AvecReceptionSMS = 0;
  }
}

uint32_t TRessource::GetEffectif(uint32_t ressource) { return EffectifRessource(ressource); }

int32_t TRessource::ListerRessourcesDuGenre(uint8_t genre, std::vector<uint32_t>& articles) {
  return ListerRessourcesNonParDefaut(genre, articles);
}

// ---------------------------------------------------------------------- TSalle

uint32_t TSalle::GetGroupeDeSalle(uint32_t salle) {
  TNetRessource* t = TableRessourcesOutils();
  return t ? t->GroupeDeSalle(salle) : 0;
}

bool TSalle::EstGroupeDeSalles(const TypeRessourceMemoire& r) {
  return r.Genre == GenreSalle && r.Salle.NombreSalles > 1;
}

// 0 for an unknown article or another genre, whose bytes at this place are not a number of rooms.
uint32_t TSalle::GetNombreSalles(uint32_t salle) {
  TNetRessource* t = TableRessourcesOutils();
  const MemRessource* r = t ? t->Adresse(salle) : nullptr;
  return r && r->Genre == GenreSalle ? r->Salle.NombreSalles : 0;
}

void TSalle::ListerSallesPourDemande(uint32_t site, uint32_t effectifMinimum, const std::vector<uint32_t>& familles,
                                     std::vector<uint32_t>& salles) {
  ChercherSallesCompatibles(site, effectifMinimum, familles, salles);
}

// ------------------------------------------------------------------- lookups

bool VerifierRessource(uint32_t ressource) {
  TNetRessource* t = TableRessourcesOutils();
  const MemRessource* r = t ? t->Adresse(ressource) : nullptr;
  return r && TSalle::EstGroupeDeSalles(*r);
}

uint32_t ChercherRessourceSansCurseur(uint8_t genre) {
  TNetRessource* t = TableRessourcesOutils();
  return t ? t->ArticleParDefaut(genre) : 0;
}

// Saving and restoring each look up the current base's table again. A change of current base
// between the two calls would therefore restore the position of another table.
void SauverPositionRessources() {
  if (TNetRessource* t = TableRessourcesOutils()) t->SauverPosition();
}

void RestaurerPositionRessources() {
  if (TNetRessource* t = TableRessourcesOutils()) t->RestaurerPosition();
}

uint32_t EffectifRessourceCourante() {
  TNetRessource* t = TableRessourcesOutils();
  const MemRessource* r = AdresseCourante(t);
  return r ? Effectif(t->Base(), *r) : 0;
}

uint32_t EffectifRessource(uint32_t ressource) {
  TNetRessource* t = TableRessourcesOutils();
  const MemRessource* r = t ? t->Adresse(ressource) : nullptr;
  return r ? Effectif(t->Base(), *r) : 0;
}

// When the genre has no default article the number is 0, which names no resource: the result is
// false and the record cleared.
bool LireRessourceParDefautGenre(uint8_t genre, TypeRessourceMemoire& enregistrement) {
  return TRessource::Lire(ChercherRessourceSansCurseur(genre), enregistrement);
}

uint32_t GetRessourceParDefautGenre(uint8_t genre) { return ChercherRessourceSansCurseur(genre); }

bool LireRessourcePourProtection(TNetBase* base, uint32_t ressource, TRessourcePourProtection& lue) {
  // Reset before any test, so that a false answer leaves genre 0, protection 0 and an empty owner
  // rather than older values.
  lue = TRessourcePourProtection{};
  TNetRessource* t = TableRessourcesDe(base);
  const TypeRessourceMemoire* r = t ? t->Adresse(ressource) : nullptr;
  if (!r) return false;
  lue.Genre = r->Genre;
  // The protection byte is read for rooms alone: in a teacher's record the same byte belongs to
  // Statut.
  if (r->Genre == GenreSalle) lue.Protection = r->Salle.Protection;
  CopierReferenceUtilisateur(r->Proprietaire, lue.Proprietaire);
  return true;
}

uint32_t ChercherRessourceParIdentifiant(uint8_t genre, const std::string& identifiant) {
  TNetRessource* t = TableRessourcesOutils();
  // Many resources have no identifier: the empty one names none of them.
  if (!t || !t->GetXi() || identifiant.empty()) return 0;
  MemRessource cle{};
  cle.Genre = genre;
  cle.Identifiant = Type_ChaineCourte80::DepuisTexte(identifiant);
  return XiChercherNumero(t->GetXi(), kIndexRessourceGenreIdentifiant, &cle);
}

// --------------------------------------------------------------------- lists

int32_t ListerRessourcesDuCalendrier(uint32_t calendrier, std::vector<uint32_t>& articles) {
  // Groupings also carry a calendar but are left out by EstGenreEleves. The genre test comes first
  // since the calendar lies in the union. No index starts with the calendar, so the whole table is
  // scanned; calendar 0 lists the student resources without one, default articles included.
  return ListerRessourcesSelon(articles, [calendrier](const MemRessource& r) {
    return EstGenreEleves(r.Genre) && r.Eleves.Calendrier == calendrier;
  });
}

int32_t ListerProfesseursDeCivilite(uint32_t civilite, std::vector<uint32_t>& articles) {
  return ListerRessourcesSelon(articles, [civilite](const MemRessource& r) {
    return r.Genre == GenreProfesseur && r.Professeur.Civilite == civilite;
  });
}

// As for the calendar: a full scan without the groupings, where cursus 0 selects the resources
// that have none.
int32_t ListerRessourcesDuCursus(uint32_t cursus, std::vector<uint32_t>& articles) {
  return ListerRessourcesSelon(
      articles, [cursus](const MemRessource& r) { return EstGenreEleves(r.Genre) && r.Eleves.Cursus == cursus; });
}

int32_t ListerRessourcesDeEleve(uint32_t eleve, std::vector<uint32_t>& articles) {
  articles.clear();
  TNetRessource* t = TableRessourcesOutils();
  if (!t) return 0;
  std::vector<uint32_t> ressources;
  CollecterRessourcesDeEleve(t->Base(), eleve, ressources);
  // Relations may name articles that are not in the table; those are dropped. The order is that of
  // the collection, neither sorted here nor freed of duplicates.
  for (uint32_t r : ressources)
    if (t->Adresse(r)) articles.push_back(r);
  return static_cast<int32_t>(articles.size());
}

int32_t ListerRessourcesDeLaPartition(uint32_t partition, std::vector<uint32_t>& articles) {
  articles.clear();
  // No partition is no list: most resources have none.
  if (!partition) return 0;
  MemRessource cle{};
  cle.Partition = partition;
  // Index 7 starts with the partition, so only its own articles are visited, and they come out in
  // name order.
  articles = ArticlesDepuisCle(TableRessourcesOutils(), kIndexRessourcePartitionNom, cle,
                               [partition](const MemRessource& r) { return r.Partition == partition; });
  return static_cast<int32_t>(articles.size());
}

// Compares the site stored in the room itself. A room whose group has another site is listed under
// its own, whereas GetSiteRessource would answer with the group's.
int32_t ListerSallesDuSite(uint32_t site, std::vector<uint32_t>& articles) {
  return ListerRessourcesSelon(articles,
                               [site](const MemRessource& r) { return r.Genre == GenreSalle && r.Salle.Site == site; });
}

int32_t ListerProfesseursDuStatut(uint32_t statut, std::vector<uint32_t>& articles) {
  return ListerRessourcesSelon(articles, [statut](const MemRessource& r) {
    return r.Genre == GenreProfesseur && r.Professeur.Statut == statut;
  });
}

namespace {

// Shared by the TD group and option lists. Only a class is accepted as container, and the articles
// keep the order of the relations, unlike the sorted list of GetMembresDuGroupe.
int32_t ListerContenuesDuGenre(uint32_t classe, uint8_t genre, std::vector<uint32_t>& articles) {
  articles.clear();
  TNetRessource* t = TableRessourcesOutils();
  if (!t || !t->Adresse(classe) || t->Genre(classe) != GenreClasse) return 0;
  std::vector<uint32_t> contenues;
  GetRessourcesContenues(t->Base(), classe, false, contenues);
  for (uint32_t c : contenues)
    if (t->Adresse(c) && t->Genre(c) == genre) articles.push_back(c);
  // Adresse is tested as well as the genre, because Genre cannot tell an unknown article from a
  // teacher.
  return static_cast<int32_t>(articles.size());
}

}  // namespace

int32_t ListerTDDeClasse(uint32_t classe, std::vector<uint32_t>& articles) {
  return ListerContenuesDuGenre(classe, GenreTD, articles);
}

int32_t ListerOptionsDeClasse(uint32_t classe, std::vector<uint32_t>& articles) {
  return ListerContenuesDuGenre(classe, GenreOption, articles);
}

int32_t ListerRessourcesNonParDefaut(uint8_t genre, std::vector<uint32_t>& articles) {
  articles.clear();
  TNetRessource* t = TableRessourcesOutils();
  if (!t) return 0;
  for (uint32_t a : RessourcesDuGenre(t, kIndexRessourceGenreNom, genre))
    if (!t->EstArticleParDefaut(a)) articles.push_back(a);
  return static_cast<int32_t>(articles.size());
}

// ------------------------------------------------------------ rooms, extraction

uint8_t GetExtractionRessource(uint32_t ressource) {
  TNetRessource* t = TableRessourcesOutils();
  if (!t || !t->Adresse(ressource)) return 0;
  std::vector<uint32_t> contenues;
  GetRessourcesContenues(t->Base(), ressource, false, contenues);
  for (uint32_t c : contenues) {
    uint8_t extraction = 0;
    // The first relation with a non-zero flag decides, in the order GetRessourcesContenues gives;
    // relations that cannot be read or hold 0 are passed over.
    if (LireExtractionRelationRessources(t->Base(), ressource, c, extraction) && extraction) return extraction;
  }
  return 0;
}

uint8_t GetExtractionRessourceCourante() {
  TNetRessource* t = TableRessourcesOutils();
  return AdresseCourante(t) ? GetExtractionRessource(XiArticleCourant(t->GetXi())) : 0;
}

bool EstGroupeDeSallesCourant() {
  const MemRessource* r = AdresseCourante(TableRessourcesOutils());
  return r && TSalle::EstGroupeDeSalles(*r);
}

// Only judges the change and writes nothing. The position is deliberately not kept: the counting
// functions called further down work on the current resource, so the room must be read into the
// cursor first.
int32_t VerifierNombreSalles(uint32_t ressource, uint32_t nombre) {
  TNetRessource* t = TableRessourcesOutils();
  if (!t || !t->GetXi() || !ressource || !XiLire(t->GetXi(), ressource)) return kNombreSallesRessourceErronee;
  const MemRessource& r = *t->Courant();
  if (r.Genre != GenreSalle) return kNombreSallesRessourceErronee;
  TNetBase* base = t->Base();
  if (!TSalle::EstGroupeDeSalles(r)) {
    // A plain room stays a plain room with 0 or 1.
    if (nombre < 2) return kNombreSallesAccepte;
    std::vector<uint32_t> groupes;
    GetRessourcesLiees(base, ressource, GenreSalle, groupes);
    // The room itself may be among its linked resources and must not count. Any other linked room
    // blocks the change, so that a room already tied to a group does not become a group too.
    groupes.erase(std::remove(groupes.begin(), groupes.end(), ressource), groupes.end());
    return groupes.empty() ? kNombreSallesDevientGroupe : kNombreSallesRessourceDansGroupe;
  }
  // From here on the resource is a group. With 5 rooms, asking for 7 is an increase, 5 changes
  // nothing, 1 turns it back into a plain room, and 2 to 4 is a decrease checked against the need.
  const uint32_t actuel = r.Salle.NombreSalles;
  if (actuel < nombre) return kNombreSallesAugmente;
  if (actuel == nombre) return kNombreSallesAccepte;
  // To become a plain room the group may contain at most one room, and its use must fit in one
  // room.
  if (nombre < 2) {
    std::vector<uint32_t> salles;
    TRessource::GetSallesDuGroupe(ressource, salles);
    // The walk of the contents moved nothing: the room is still current.
    if (salles.size() >= 2) return kNombreSallesGroupeNonVide;
    // With 0 no course uses the group; above 1 some course takes several of its rooms at once. At
    // exactly 1 different courses may still overlap in time, which only the conflict test tells.
    const uint32_t m = GetMaxRelationsParCoursRessourceCourante();
    if (m == 0) return kNombreSallesDevientSalle;
    if (m > 1) return kNombreSallesPlusDUneSalleUtilisee;
    return ExisteConflitPlacesRessourceCourante() ? kNombreSallesPlusDUneSalleSimultanee
                                                      : kNombreSallesDevientSalle;
  }
  // The rooms needed are a strict lower bound: from 5 to 3 is refused when 4 are needed and
  // allowed when 3 are.
  return nombre < GetNombreSallesNecessaires() ? kNombreSallesTropFaible : kNombreSallesDiminue;
}

// --------------------------------------------------------------------- walks

bool PourChaqueRessource(const TRoutineRessource& routine) {
  std::vector<uint32_t> articles;
  // Keeps every article, so unlike the genre walks this one also visits the default articles.
  ListerRessourcesSelon(articles, [](const MemRessource&) { return true; });
  return ParcourirArticles(TableRessourcesOutils(), articles, routine);
}

bool PourChaqueRessourceDuGenre(uint8_t genre, const TRoutineRessource& routine) {
  TNetRessource* t = TableRessourcesOutils();
  if (!t) return false;
  std::vector<uint32_t> articles = RessourcesDuGenre(t, kIndexRessourceGenreNom, genre);
  // The genre's default article by identity, wherever it sorts.
  const uint32_t defaut = t->ArticleParDefaut(genre);
  // When the genre has no default article defaut is 0; no article has that number, so nothing is
  // removed.
  articles.erase(std::remove(articles.begin(), articles.end(), defaut), articles.end());
  return ParcourirArticles(t, articles, routine);
}

bool PourChaqueRessourceDuCode(uint8_t genre, const std::string& code, const TRoutineRessource& routine) {
  TNetRessource* t = TableRessourcesOutils();
  if (!t) return false;
  MemRessource cle{};
  cle.Genre = genre;
  cle.Code = Type_ChaineCourte16::DepuisTexte(code);
  // The index groups codes that compare equal ignoring case; only the same
  // bytes are kept.
  std::vector<uint32_t> articles = ArticlesDepuisCle(t, kIndexRessourceGenreCode, cle, [&cle](const MemRessource& r) {
    return r.Genre == cle.Genre && ComparerChainesCourtes(&r.Code, &cle.Code, 16) == 0;
  });
  // Adresse is used without a test because these numbers were just taken from the index and
  // nothing ran in between.
  articles.erase(std::remove_if(articles.begin(), articles.end(),
                                [&](uint32_t a) { return !t->Adresse(a)->Code.Egale(cle.Code); }),
                 articles.end());
  return ParcourirArticles(t, articles, routine);
}

uint32_t NombreRessourcesDeNom(uint8_t genre, const std::string& nom) {
  TNetRessource* t = TableRessourcesOutils();
  if (!t || !t->GetXi()) return 0;
  // An empty name counts the unnamed articles of the genre, its default article among them.
  MemRessource cle{};
  cle.Genre = genre;
  cle.Nom = Type_ChaineCourte30::DepuisTexte(nom);
  std::vector<uint32_t> articles;
  XiChercherTous(t->GetXi(), kIndexRessourceGenreNom, &cle, articles);
  return static_cast<uint32_t>(articles.size());
}

bool PourChaqueClasseDuCursus(const TRoutineRessource& routine) {
  TSupNetBase* base = GetBaseCourante();
  TNetXi* cursus = base ? base->ChercherTable("CURSUS") : nullptr;
  // The number is copied before the walk, so the routine may move the cursus table's cursor
  // without changing which classes are visited.
  const uint32_t courant = cursus && cursus->GetXi() ? XiArticleCourant(cursus->GetXi()) : 0;
  if (!courant) return false;
  std::vector<uint32_t> articles;
  ListerRessourcesSelon(
      articles, [courant](const MemRessource& r) { return r.Genre == GenreClasse && r.Eleves.Cursus == courant; });
  return ParcourirArticles(TableRessourcesOutils(), articles, routine);
}

uint8_t GetGenreArticleRessource(uint32_t ressource) {
  TNetRessource* t = TableRessourcesOutils();
  const MemRessource* r = t ? t->Adresse(ressource) : nullptr;
  return r ? r->Genre : 0;
}

// Judges the record as it stands in the cursor buffer, while GetSiteRessource reads the one in the
// table.
uint32_t GetSiteRessourceCourante() {
  TNetRessource* t = TableRessourcesOutils();
  const MemRessource* r = AdresseCourante(t);
  return r ? SiteDeRessource(t, *r, XiArticleCourant(t->GetXi())) : 0;
}

uint32_t GetSiteRessource(uint32_t ressource) {
  TNetRessource* t = TableRessourcesOutils();
  const MemRessource* r = t ? t->Adresse(ressource) : nullptr;
  return r ? SiteDeRessource(t, *r, ressource) : 0;
}

// ------------------------------------------------------------- callbacks

namespace {

// The list must already be sorted. Into 2, 5, 9 the article 6 goes between 5 and 9, while 5
// changes nothing. The end is tested before the element is read, which also covers an empty list.
void AjouterTrie(std::vector<uint32_t>& liste, uint32_t article) {
  auto it = std::lower_bound(liste.begin(), liste.end(), article);
  if (it == liste.end() || *it != article) liste.insert(it, article);
}

}  // namespace

bool RessourceCouranteDansListe(const std::vector<uint32_t>& liste) {
  const uint32_t a = ArticleCourantDe(TableRessourcesOutils());
  // A linear search, since the list need not be sorted. Without a current article the answer is
  // false, even if the list contains 0.
  return a && std::find(liste.begin(), liste.end(), a) != liste.end();
}

// Appends in the order of the calls and keeps duplicates; AjouterRessourceCouranteAEnsemble is the
// one for sets.
void AjouterRessourceCouranteAListe(std::vector<uint32_t>& liste) {
  if (const uint32_t a = ArticleCourantDe(TableRessourcesOutils())) liste.push_back(a);
}

void AjouterRessourceCouranteAEnsemble(std::vector<uint32_t>& ensemble) {
  if (const uint32_t a = ArticleCourantDe(TableRessourcesOutils())) AjouterTrie(ensemble, a);
}

// Teachers, groupings and rooms are ignored. The append neither sorts nor looks for duplicates.
void AjouterClasseTDOptionCouranteAListe(std::vector<uint32_t>& liste) {
  const MemRessource* r = AdresseCourante(TableRessourcesOutils());
  if (r && EstGenreEleves(r->Genre)) liste.push_back(ArticleCourantDe(TableRessourcesOutils()));
}

void AjouterClasseCouranteAListe(std::vector<uint32_t>& liste) {
  const MemRessource* r = AdresseCourante(TableRessourcesOutils());
  if (r && r->Genre == GenreClasse) liste.push_back(ArticleCourantDe(TableRessourcesOutils()));
}

// ------------------------------------------------------------------- texts

namespace {

std::string MasqueHeures(bool chiffreEnTete) { return chiffreEnTete ? "#0" : "0"; }

std::string TexteDuree(int64_t secondes, bool decimal, bool chiffreEnTete, const std::string& unite) {
  if (decimal)
    return TCustomTime::SecondesEnChaine(TModeSecondes::HeuresDecimales, ",", secondes, MasqueHeures(chiffreEnTete),
                                         "00", "");
  return TCustomTime::SecondesEnChaine(TModeSecondes::HeuresMinutes, unite.empty() ? TraduireDefaut("SupConstH") : unite,
                                       secondes, MasqueHeures(chiffreEnTete), "00", "");
}

// Hundredths of an hour; the hour separator without unit text.
std::string TexteCentiemes(uint32_t centiemes, bool decimal, bool chiffreEnTete, const std::string& unite) {
  // A hundredth of an hour is 36 seconds. The extra half minute rounds to the nearest minute where
  // the conversion cuts: 33 hundredths are 1188 s, or 19.8 minutes, and become 1218 s, or 20.3.
  // Being less than 36 s, it does not reach the next hundredth in the decimal form. The product is
  // taken in 64 bits because a large quota times 36 exceeds 32.
  const int64_t secondes = int64_t{centiemes} * 36 + 30;
  if (decimal)
    return TCustomTime::SecondesEnChaine(TModeSecondes::HeuresDecimales, ",", secondes, MasqueHeures(chiffreEnTete),
                                         "00", "");
  return TCustomTime::SecondesEnChaine(TModeSecondes::HeuresMinutes,
                                       unite.empty() ? std::string(1, TCustomTime::SeparateurTemps()) : unite,
                                       secondes, MasqueHeures(chiffreEnTete), "00", "");
}

// Minutes; the hour separator without unit text.
std::string TexteMinutes(uint32_t minutes, bool decimal, bool chiffreEnTete, const std::string& unite) {
  // Whole minutes need no rounding, so nothing is added here.
  const int64_t secondes = int64_t{minutes} * 60;
  if (decimal)
    return TCustomTime::SecondesEnChaine(TModeSecondes::HeuresDecimales, ",", secondes, MasqueHeures(chiffreEnTete),
                                         "00", "");
  return TCustomTime::SecondesEnChaine(TModeSecondes::HeuresMinutes,
                                       unite.empty() ? std::string(1, TCustomTime::SeparateurTemps()) : unite,
                                       secondes, MasqueHeures(chiffreEnTete), "00", "");
}

}  // namespace

std::string TexteDureeCreneaux(uint32_t creneaux, bool decimal, bool chiffreEnTete, const std::string& unite) {
  TSupNetBase* base = GetBaseCourante();
  const TGrille* grille = base ? GrilleDe(base) : nullptr;
  // At least 1, so that the division below cannot be by zero. Without a grid the general number of
  // places per hour is used.
  const int32_t parHeure = std::max<int32_t>(1, grille ? grille->NbPlacesParHeure() : NombrePlacesParHeure());
  // With 4 places per hour, 5 places are 5 x 3600 / 4 = 4500 s, or 1 h 15. Multiplying before
  // dividing keeps the fractions of an hour.
  return TexteDuree(int64_t{creneaux} * 3600 / parHeure, decimal, chiffreEnTete, unite);
}

// Without a current resource this is the text of a zero duration, not an empty one.
std::string TexteMHJRessourceCourante(bool decimal, bool chiffreEnTete, const std::string& unite) {
  const MemRessource* r = AdresseCourante(TableRessourcesOutils());
  return TexteDureeCreneaux(r ? r->MaxHeuresJour : 0, decimal, chiffreEnTete, unite);
}

std::string TexteMHHRessourceCourante(bool decimal, bool chiffreEnTete, const std::string& unite) {
  const MemRessource* r = AdresseCourante(TableRessourcesOutils());
  return TexteDureeCreneaux(r ? r->MaxHeuresHebdo : 0, decimal, chiffreEnTete, unite);
}

std::string TexteQuotiteServiceRessourceCourante(bool decimal, bool chiffreEnTete, const std::string& unite) {
  const MemRessource* r = AdresseCourante(TableRessourcesOutils());
  // The quota lies in the teachers' part of the union, so any other genre counts as 0 and shows
  // "-".
  const uint32_t quotite = r && r->Genre == GenreProfesseur ? r->Professeur.QuotiteService : 0;
  return quotite ? TexteCentiemes(quotite, decimal, chiffreEnTete, unite) : "-";
}

std::string TexteTotalServiceRessourceCourante(bool decimal, bool chiffreEnTete, const std::string& unite) {
  TNetRessource* t = TableRessourcesOutils();
  if (!AdresseCourante(t)) return TexteMinutes(0, decimal, chiffreEnTete, unite);
  // TotalPondereA is a working value that is not stored, so it is recounted before being read. The
  // current record is then fetched again instead of relying on a pointer taken before the recount.
  MettreAJourRessourceCourante();
  const MemRessource* r = AdresseCourante(t);
  const uint32_t total = r && r->Genre == GenreProfesseur ? r->Professeur.TotalPondereA : 0;
  return TexteMinutes(total, decimal, chiffreEnTete, unite);
}

std::string TexteCalendrierRessourceCourante() {
  TNetRessource* t = TableRessourcesOutils();
  const MemRessource* r = AdresseCourante(t);
  std::string libelle;
  TNetCalendrier* calendriers = TableCalendrierCourante();
  TypeCalendrierMemoire calendrier{};
  // The genre is tested before the calendar is read from the union; groupings are included here,
  // unlike in ListerRessourcesDuCalendrier. The calendar is read into a local record.
  if (r && r->Genre >= GenreGroupe && r->Genre <= GenreOption && calendriers && r->Eleves.Calendrier &&
      XiLireDans(calendriers->GetXi(), r->Eleves.Calendrier, &calendrier))
    libelle = LibelleCalendrier(calendrier);
  // The default text stands for every failure alike: no current resource, another genre, no
  // calendar, an unreadable one or an empty label.
  return libelle.empty() ? TraduireDefaut("SupConstDéfaut2") : libelle;
}

// ----------------------------------------------------------- courses, rooms

void TraiterCoursSansSiteDeRessource(uint32_t ressource) {
  TNetRessource* t = TableRessourcesOutils();
  if (!t || !t->Adresse(ressource)) return;
  std::vector<uint32_t> cours;
  CollecterCoursDeRessource(t->Base(), ressource, cours);
  std::vector<uint32_t> sansSite;
  for (uint32_t c : cours) {
    TypeCoursMemoire e;
    // A course that cannot be read is skipped rather than taken for one without site.
    if (TCours::Lire(c, e) && e.Site == 0) sansSite.push_back(c);
  }
  NotifierDomaineModifieRessourcesDesCours(sansSite);
}

// Each criterion is dropped when it is empty: site 0 accepts any site, minimum 0 any capacity, and
// no family any room. The site compared is the room's own, not its group's.
bool EstSalleCompatible(uint32_t salle, uint32_t site, uint32_t effectifMinimum, const std::vector<uint32_t>& familles) {
  TNetRessource* t = TableRessourcesOutils();
  const MemRessource* r = t ? t->Adresse(salle) : nullptr;
  if (!r || r->Genre != GenreSalle) return false;
  if (site && r->Salle.Site != site) return false;
  // A room without an entered capacity passes. Otherwise the capacity must be strictly above the
  // minimum: for 30, a room of 30 is refused and one of 31 accepted.
  if (effectifMinimum && r->EffectifSaisi != 0 && !(effectifMinimum < r->EffectifSaisi)) return false;
  if (familles.empty()) return true;
  std::vector<uint32_t> siennes;
  CollecterSousFamillesDeRessource(t->Base(), salle, siennes);
  // Sorted because binary_search below requires it. The room must have all the families asked for:
  // one with 9, 2, 4 suits a request for 4 and 9 but not one for 4 and 7.
  std::sort(siennes.begin(), siennes.end());
  return std::all_of(familles.begin(), familles.end(),
                     [&](uint32_t f) { return std::binary_search(siennes.begin(), siennes.end(), f); });
}

void ChercherSallesCompatibles(uint32_t site, uint32_t effectifMinimum, const std::vector<uint32_t>& familles,
                               std::vector<uint32_t>& salles) {
  salles.clear();
  TNetRessource* t = TableRessourcesOutils();
  if (!t) return;
  MemRessource cle{};
  cle.Genre = GenreSalle;
  // Index 9 gives the rooms in name order, which the result keeps. Room groups and the default
  // room are not set apart: they pass or fail by the same criteria as the others.
  for (uint32_t s :
       ArticlesDepuisCle(t, kIndexRessourceGenreNom, cle, [](const MemRessource& r) { return r.Genre == GenreSalle; }))
    if (EstSalleCompatible(s, site, effectifMinimum, familles)) salles.push_back(s);
}

}  // namespace tq
