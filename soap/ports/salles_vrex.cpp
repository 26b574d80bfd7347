/*
 * Carries out the operations on rooms: creating and finding them, changing their properties,
 * grouping them, and reading or changing their place in courses. A room and a group of rooms are
 * records of the same genre, told apart by NombreSalles, which is above 1 for a group. Most
 * operations first check the key, which also makes the room the current article of the resource
 * table; the readers, senders and group tests then work from that cursor, so the check must come
 * first. Changes pass through service routines, and a refusal becomes an exception carrying the
 * keys or texts concerned. Operations on arrays gather the rooms that break a rule and raise once,
 * after the walk.
 */
#include "soap/ports/salles_vrex.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/text/collation.h"
#include "model/base/crochets_modele.h"
#include "model/entities/libelle_ressource.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relations_ressources.h"
#include "model/settings/parametres_utilisateur.h"
#include "services/client/routines_cours.h"
#include "services/client/routines_ressources.h"
#include "soap/catalogue/messages_vrex.h"
#include "soap/catalogue/ports_vrex.h"
#include "soap/ports/cours_vrex.h"
#include "soap/ports/routines_ressources_vrex.h"

namespace tq {

void VerifierCleSalle(uint32_t salle) { VerifierCleVrex<TCleSalleVrex>(salle); }

namespace {

// The name is the one text with a message for being empty; the three rules below hold nullptr in
// that place. The number is the longest length accepted, and it matches the size of the short
// string the value is later stored in, except for the long label, which is sent as a plain string.
const TRegleTexteVrex kRegleNomSalle{&SupVrexSallesNomVide, &SupVrexSallesNomAvecEspaces, 30,
                                     &SupVrexSallesNomTropLong_D};
const TRegleTexteVrex kRegleLibelleLongSalle{nullptr, &SupVrexSallesLibelleLongAvecEspaces, 73,
                                             &SupVrexSallesLibelleLongTropLong_D};
const TRegleTexteVrex kRegleCodeSalle{nullptr, &SupVrexSallesCodeAvecEspaces, 16, &SupVrexSallesACodeTropLong_D};
const TRegleTexteVrex kRegleIdentifiantSalle{nullptr, &SupVrexSallesIdentifiantAvecEspaces, 80,
                                             &SupVrexSallesAIdentifiantTropLong_D};

// Wordings for one, two and three rooms. The array operations load them into a composed sentence,
// add the offending keys and raise it at the end.
const TFormesVrex kSallesSansGroupe{SupVrexSallesUneSalleSansGroupe, SupVrexSallesDeuxSallesSansGroupe,
                                    SupVrexSallesTroisSallesSansGroupe};
const TFormesVrex kSallesExtractionDansGroupe{SupVrexSallesExtractionUneSalleDansGroupeDeSalles,
                                              SupVrexSallesExtractionDeuxSallesDansGroupesDeSalles,
                                              SupVrexSallesExtractionTroisSallesDansGroupesDeSalles};

// These four give the rules the plain function form that the property tables below need; the
// creation and search operations call them directly as well.
void ValiderNomSalle(std::string_view v) { VerifierTexteVrex(kRegleNomSalle, v); }
void ValiderLibelleLongSalle(std::string_view v) { VerifierTexteVrex(kRegleLibelleLongSalle, v); }
void ValiderCodeSalle(std::string_view v) { VerifierTexteVrex(kRegleCodeSalle, v); }
void ValiderIdentifiantSalle(std::string_view v) { VerifierTexteVrex(kRegleIdentifiantSalle, v); }

// Codes compare ignoring case: changing only the case sends nothing.
bool EgauxCodesSalle(const std::string& a, const std::string& b) { return TextesEgaux(a, b); }

bool EnvoyerNomSalle(const std::string& v) {
  return ModifierNomRessourceCouranteParService(TChaineCourte<30>::DepuisTexte(v));
}
bool EnvoyerLibelleLongSalle(const std::string& v) {
  // The label routine wants the room's key, unlike the other three senders, which act on the
  // current resource. The key is therefore read from the cursor, and the room must already be
  // current.
  return AjouterLibelleSalleParService(XiArticleCourant(TCleSalleVrex::Tampon()), v);
}
bool EnvoyerCodeSalle(const std::string& v) {
  return ModifierCodeRessourceCouranteParService(TChaineCourte<16>::DepuisTexte(v));
}
bool EnvoyerIdentifiantSalle(const std::string& v) {
  return ModifierIdentifiantRessourceCouranteParService(TChaineCourte<80>::DepuisTexte(v));
}

uint32_t CleSalle(TTqVrexCleSalle c) { return static_cast<uint32_t>(c); }

uint32_t CreerSalleVrex(const std::string& nom, const std::string& code) {
  const int32_t capacite = GetParametresUtilisateur().GetEffectifSalleParDefaut();
  // A negative setting is raised to 0 before the cast: -1 would otherwise become 4294967295
  // places, while 30 stays 30. The service takes the code before the name, the reverse of this
  // function's own parameters.
  const uint32_t cree = CreerSalleParService(code, nom, static_cast<uint32_t>(std::max(capacite, 0)));
  if (cree == 0) LeverEchecServiceVrex(SupVrexSallesCreationImpossible_SS, nom, code);
  return cree;
}

// The group given to the group operations: a room of one room is none.
void VerifierGroupeDeSalles(uint32_t groupe) {
  // The check has to come first, since it makes the group current and the next line reads the
  // current record. A group that passes is left current.
  VerifierCleSalle(groupe);
  if (CourantVrex<TCleSalleVrex>().Salle.NombreSalles <= 1)
    LeverEchecVrex(SupVrexSallesPasUnGroupeDeSalles_D, groupe);
}

// The rank of a room in a course: a simple room stands there once.
uint32_t RangSalleDansCours(uint32_t rang) { return CourantVrex<TCleSalleVrex>().Salle.NombreSalles == 1 ? 1 : rang; }

}  // namespace

uint32_t GroupeDeSalleVrex(uint32_t salle) { return GetGroupeSallesDeSalle(salle); }

// The three tests do not cover every record: one with NombreSalles 0 and no group is neither a
// group, nor in a group, nor simple. The two below take the count from r but the key from the
// table's cursor, so r must be the current record.
bool EstGroupeDeSallesVrex(const TypeRessourceMemoire& r) { return r.Salle.NombreSalles > 1; }
bool EstSalleDansGroupeVrex(const TypeRessourceMemoire& r) {
  return r.Salle.NombreSalles <= 1 && GroupeDeSalleVrex(XiArticleCourant(TCleSalleVrex::Tampon())) != 0;
}
bool EstSalleSimpleVrex(const TypeRessourceMemoire& r) {
  return r.Salle.NombreSalles == 1 && GroupeDeSalleVrex(XiArticleCourant(TCleSalleVrex::Tampon())) == 0;
}
// A room inside a group shows the flag of its group, not its own: for room 12 in group 40, the
// relation of 40 is read. A group, or a room without one, answers for itself.
bool EstSalleExtraiteVrex(const TypeRessourceMemoire& r) {
  const uint32_t salle = XiArticleCourant(TCleSalleVrex::Tampon());
  const uint32_t groupe = r.Salle.NombreSalles <= 1 ? GroupeDeSalleVrex(salle) : 0;
  return EstRessourceExtraiteVrex(groupe != 0 ? groupe : salle);
}

// The room labels' text of the current room, empty when it has none.
std::string LireLibelleLongSalleVrex(const TypeRessourceMemoire&) { return GetLibelleSalleCourant(); }
uint32_t LireCapaciteSalleVrex(const TypeRessourceMemoire& r) { return r.EffectifSaisi; }
uint32_t LireNombreSallesSalleVrex(const TypeRessourceMemoire& r) { return r.Salle.NombreSalles; }

// A property lists, in order, its reader, the check of the requested text, its conversion, the
// comparison that decides whether anything has changed, the sender and the failure message. The
// code differs from the other three in its comparison, which ignores case.
const TProprieteVrex<TCleSalleVrex, std::string> kNomSalleVrex{
    &LireNomRessourceVrex,       &ValiderNomSalle, &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex, &EnvoyerNomSalle, SupVrexSallesEchecModificationNom_D};
const TProprieteVrex<TCleSalleVrex, std::string> kLibelleLongSalleVrex{
    &LireLibelleLongSalleVrex,   &ValiderLibelleLongSalle, &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex, &EnvoyerLibelleLongSalle, SupVrexSallesEchecModificationLibelleLong_D};
const TProprieteVrex<TCleSalleVrex, std::string> kCodeSalleVrex{
    &LireCodeRessourceVrex, &ValiderCodeSalle, &TexteDemandeRessourceVrex,
    &EgauxCodesSalle,       &EnvoyerCodeSalle, SupVrexSallesEchecModificationCode_D};
const TProprieteVrex<TCleSalleVrex, std::string> kIdentifiantSalleVrex{
    &LireIdentifiantRessourceVrex, &ValiderIdentifiantSalle, &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex,   &EnvoyerIdentifiantSalle, SupVrexSallesEchecModificationIdentifiant_D};

void SallesDuGroupeVrex(uint32_t groupe, std::vector<uint32_t>& salles) {
  // The rooms are gathered in a list of their own and then appended, so what salles already holds
  // is kept.
  std::vector<uint32_t> liste;
  ListerSallesDuGroupe(groupe, liste);
  salles.insert(salles.end(), liste.begin(), liste.end());
}

// Orders rooms so that each group comes just before its own rooms, with ungrouped rooms last.
// Sorting is done on pairs of index positions. With a group at position 5, its rooms at 9 and 7
// and a lone room at 2, the pairs are (5,0), (5,9), (5,7) and (max,2), which gives the group, 7,
// 9, then the lone room. Repeated keys stay repeated.
std::vector<uint32_t> OrdreParGroupeDeSallesVrex(const std::vector<uint32_t>& salles) {
  void* t = TCleSalleVrex::Tampon();
  TypeRessourceMemoire r;
  std::vector<std::pair<uint32_t, uint32_t>> paires;
  paires.reserve(salles.size());
  for (uint32_t s : salles) {
    const uint32_t position = XiPositionArticle(t, s, kIndexRessourceGenrePartitionNomPrenomCode);
    if (XiLireDans(t, s, &r) && r.Salle.NombreSalles > 1) {
      // The 0 puts the group ahead of its rooms, whose second value is their own position, and
      // marks the pair as a group for the conversion back.
      paires.emplace_back(position, 0);
      continue;
    }
    const uint32_t groupe = GroupeDeSalleVrex(s);
    // A room is placed by its group's position even when the group itself is not in the input.
    // Without a group, the largest int32 value sends it behind all the grouped ones.
    paires.emplace_back(groupe != 0 ? XiPositionArticle(t, groupe, kIndexRessourceGenrePartitionNomPrenomCode)
                                    : static_cast<uint32_t>(std::numeric_limits<int32_t>::max()),
                        position);
  }
  std::sort(paires.begin(), paires.end());
  std::vector<uint32_t> ordre;
  ordre.reserve(paires.size());
  // The second value is the room's own position; when it is 0 the pair stands for a group, whose
  // position is the first value. This relies on 0 not being the position of a real article.
  for (const auto& [premier, second] : paires)
    ordre.push_back(
        XiArticleALaPosition(t, second != 0 ? second : premier, kIndexRessourceGenrePartitionNomPrenomCode));
  return ordre;
}

// ------------------------------------------------- the operations of their own

uint32_t TCleSalleVrex::Nombre() {
  void* t = Tampon();
  if (!t) return 0;
  std::vector<uint32_t> salles;
  RessourcesGenreVrex(GenreSalle, salles);
  TypeRessourceMemoire r;
  return static_cast<uint32_t>(std::count_if(
      salles.begin(), salles.end(), [&](uint32_t s) { return XiLireDans(t, s, &r) && r.Salle.NombreSalles == 1; }));
}

TTqVrexCleSalle TVrexSalles::CreerSalle(const std::string& ANom, const std::string& ACode) {
  ValiderNomSalle(ANom);
  ValiderCodeSalle(ACode);
  return static_cast<TTqVrexCleSalle>(CreerSalleVrex(ANom, ACode));
}

// The identifier is set last; the room stays when that step fails.
TTqVrexCleSalle TVrexSalles::CreerSalleAvecIdentifiant(const std::string& ANom, const std::string& ACode,
                                                       const std::string& AIdentifiant) {
  // All three texts are checked before the creation, so a badly formed identifier is refused
  // before any room exists.
  ValiderNomSalle(ANom);
  ValiderCodeSalle(ACode);
  ValiderIdentifiantSalle(AIdentifiant);
  const uint32_t cree = CreerSalleVrex(ANom, ACode);
  // Works on the key just returned rather than on the current resource, so it does not depend on
  // where the cursor stands after the creation.
  if (!ModifierIdentifiantRessourceParService(cree, TChaineCourte<80>::DepuisTexte(AIdentifiant)))
    LeverEchecServiceVrex(SupVrexSalleCreationIdentifiantImpossible_SSS, AIdentifiant, ANom, ACode);
  return static_cast<TTqVrexCleSalle>(cree);
}

TTqVrexCleSalle TVrexSalles::AccederSalleParNomEtCode(const std::string& ANom, const std::string& ACode) {
  ValiderNomSalle(ANom);
  ValiderCodeSalle(ACode);
  return static_cast<TTqVrexCleSalle>(AccederVrex<TCleSalleVrex>(
      kIndexRessourceGenrePartitionNomPrenomCode,
      [&](TypeRessourceMemoire& r) {
        // Every field of the index key is set, including the zero partition and the empty first
        // name: a room is found only if its whole key matches, and a value left over in the record
        // would make the search miss. The checks above have already refused texts too long for
        // these short strings.
        r.Genre = GenreSalle;
        r.Partition = 0;
        r.Nom = Type_ChaineCourte30::DepuisTexte(ANom);
        r.Prenom = Type_ChaineCourte30{};
        r.Code = Type_ChaineCourte16::DepuisTexte(ACode);
      },
      [&] { LeverEchecVrex(SupVrexSallesIntrouvable_SS, ANom, ACode); }));
}

TTqVrexCleSalle TVrexSalles::AccederSalleParIdentifiant(const std::string& AIdentifiant) {
  ValiderIdentifiantSalle(AIdentifiant);
  void* t = TCleSalleVrex::Tampon();
  // Raises and does not return; the lines after the null test depend on that, since they use the
  // table.
  const auto introuvable = [&] { LeverEchecVrex(SupVrexSallesIdentifiantIntrouvable_S, AIdentifiant); };
  if (!t) introuvable();
  // A reference to the table's own record: it carries the search values in, and after each move it
  // shows the article reached. That is why the loop below can test r right after XiSuivant.
  TypeRessourceMemoire& r = CourantVrex<TCleSalleVrex>();
  r.Genre = GenreSalle;
  r.Identifiant = Type_ChaineCourte80::DepuisTexte(AIdentifiant);
  uint32_t article = ChercherExactVrex(t, kIndexRessourceGenreIdentifiant);
  // The nameless room, which every other operation refuses, is never the
  // answer: the next room of the same identifier is.
  while (article != 0 && article == RessourceSansNomVrex(GenreSalle)) {
    // Goes on only while the genre and the identifier still match. If the nameless room 3 and room
    // 8 share an identifier, the search gives 3 and this step gives 8; if the next article has
    // another identifier, the result is 0 and the search fails.
    article = XiSuivant(t, kIndexRessourceGenreIdentifiant) && r.Genre == GenreSalle &&
                      TextesEgaux(r.Identifiant.Vue(), AIdentifiant)
                  ? XiArticleCourant(t)
                  : 0;
  }
  if (article == 0) introuvable();
  return static_cast<TTqVrexCleSalle>(article);
}

void TVrexSalles::ModifierCapaciteSalle(TTqVrexCleSalle ASalle, uint32_t ACapacite) {
  const uint32_t cle = CleSalle(ASalle);
  VerifierCleSalle(cle);
  // An unchanged capacity ends here without a call to the server. The comparison and the sending
  // both use the room made current by the check above.
  if (CourantVrex<TCleSalleVrex>().EffectifSaisi == ACapacite) return;
  if (!ModifierEffectifSaisiRessourceCouranteParService(ACapacite))
    LeverEchecServiceVrex(SupVrexSallesEchecModificationCapacite_D, cle);
}

void TVrexSalles::ModifierNombreSallesMaxSalle(TTqVrexCleSalle ASalle, uint32_t ANombreMaxSalles) {
  const uint32_t cle = CleSalle(ASalle);
  VerifierCleSalle(cle);
  // The number also decides what the record is: going from 1 to 3 turns a room into a group for
  // the tests above, and going back to 1 ends that. As with the capacity, the same number sends
  // nothing.
  if (CourantVrex<TCleSalleVrex>().Salle.NombreSalles == ANombreMaxSalles) return;
  if (!ModifierNombreSallesSalleCouranteParService(ANombreMaxSalles))
    LeverEchecServiceVrex(SupVrexSallesEchecModificationNombreSallesMax_D, cle);
}

void TVrexSalles::ModifierProprietaireSalle(TTqVrexCleSalle ASalle, const std::string& AProprietaire) {
  // The key check is passed as a function, because the shared routine runs it itself before
  // comparing or sending the owner.
  ModifierProprietaireRessourceVrex(CleSalle(ASalle), &VerifierCleSalle, AProprietaire,
                                    SupVrexSallesEchecModificationProprietaireNonAdmin,
                                    SupVrexSallesEchecModificationProprietaire_D);
}

TTqVrexCleSalle TVrexSalles::GroupeDeSallesSalle(TTqVrexCleSalle ASalle) {
  // Taking the first element is sound because the result has one entry per key given. A room
  // without a group raises, as it does in an array.
  return GroupesDeSallesTableauDeSalles({ASalle})[0];
}

ArrayOfTTqVrexCleSalle TVrexSalles::GroupesDeSallesTableauDeSalles(const ArrayOfTTqVrexCleSalle& ATableau) {
  ArrayOfTTqVrexCleSalle r(ATableau.size(), static_cast<TTqVrexCleSalle>(0));
  TypeChaineComposee sansGroupe;
  InitialiserFormesVrex(kSallesSansGroupe, sansGroupe);
  PourChaqueCleValideVrex<TCleSalleVrex>(NumerosVrex(ATableau), [&](size_t i, uint32_t s) {
    // A group given as a key is treated as having no group, so it ends up in the error sentence
    // along with the ungrouped rooms.
    const uint32_t groupe = CourantVrex<TCleSalleVrex>().Salle.NombreSalles <= 1 ? GroupeDeSalleVrex(s) : 0;
    if (groupe == 0) AjouterCleVrex(s, sansGroupe);
    r[i] = static_cast<TTqVrexCleSalle>(groupe);
  });
  // One ungrouped room is enough to raise, so a returned array holds a group for every room, at
  // the same index as its key.
  LeverSiClesVrex(sansGroupe);
  return r;
}

ArrayOfTTqVrexCleSalle TVrexSalles::SallesGroupeDeSalles(TTqVrexCleSalle AGroupeDeSalles) {
  const uint32_t groupe = CleSalle(AGroupeDeSalles);
  VerifierGroupeDeSalles(groupe);
  std::vector<uint32_t> salles;
  SallesDuGroupeVrex(groupe, salles);
  // The list comes back in no promised order, so it is sorted and stripped of duplicates before
  // being returned.
  return ClesDeNumerosVrex<TTqVrexCleSalle>(TriesUniquesVrex(std::move(salles)));
}

void TVrexSalles::AjouterSalleAuGroupeDeSalles(TTqVrexCleSalle ASalle, TTqVrexCleSalle AGroupeDeSalles) {
  const uint32_t salle = CleSalle(ASalle), groupe = CleSalle(AGroupeDeSalles);
  VerifierCleSalle(salle);
  VerifierGroupeDeSalles(groupe);
  // A room already in this group needs no call. A room in another group goes on to the service
  // with the new group as its target.
  if (GroupeDeSalleVrex(salle) == groupe) return;
  if (!ModifierGroupeDeSalleDuTableauParService({salle}, groupe))
    LeverEchecServiceVrex(SupVrexSallesEchecAjoutSalleAGroupeDeSalles_DD, salle, groupe);
}

void TVrexSalles::EnleverSalleDuGroupeDeSalles(TTqVrexCleSalle ASalle, TTqVrexCleSalle AGroupeDeSalles) {
  const uint32_t salle = CleSalle(ASalle), groupe = CleSalle(AGroupeDeSalles);
  VerifierCleSalle(salle);
  VerifierGroupeDeSalles(groupe);
  // The link leaves the relations table on it, for the service.
  if (!ExisteRelationRessources(groupe, salle)) return;
  if (!TraiterRegroupementCourantServeurVrex())
    LeverEchecServiceVrex(SupVrexSallesEchecRetraitSalleDeGroupeDeSalles_DD, salle, groupe);
}

ArrayOfTTqVrexCleCours TVrexSalles::CoursSalle(TTqVrexCleSalle ASalle) {
  return ClesDeNumerosVrex<TTqVrexCleCours>(RelationVrex<TCleSalleVrex>(CleSalle(ASalle), &CoursDeRessourceVrex));
}

ArrayOfTTqVrexCleCours TVrexSalles::CoursSalleEntre2Dates(TTqVrexCleSalle ASalle, TDateXsd ADate1, TDateXsd ADate2) {
  const uint32_t cle = CleSalle(ASalle);
  // The reading by dates takes a bare key, so the key is checked here first.
  VerifierCleSalle(cle);
  return ClesDeNumerosVrex<TTqVrexCleCours>(
      CoursDeRessourceEntreDatesVrex(cle, static_cast<TDateTime>(ADate1), static_cast<TDateTime>(ADate2)));
}

// Groups included, each once.
ArrayOfTTqVrexCleSalle TVrexSalles::SallesCours(TTqVrexCleCours ACours) {
  const uint32_t cours = static_cast<uint32_t>(ACours);
  VerifierCleCours(cours);
  return ClesDeNumerosVrex<TTqVrexCleSalle>(RessourcesDuCoursVrex(cours, GenreSalle));
}

uint32_t TVrexSalles::NombreOccurencesSalleDansLeCours(TTqVrexCleSalle ASalle, TTqVrexCleCours ACours) {
  return NombresOccurencesTableauDeSallesDansLeCours({ASalle}, ACours)[0];
}

ArrayOfunsignedInt TVrexSalles::NombresOccurencesTableauDeSallesDansLeCours(const ArrayOfTTqVrexCleSalle& ATableau,
                                                                            TTqVrexCleCours ACours) {
  const uint32_t cours = static_cast<uint32_t>(ACours);
  // The course is checked before the rooms, so a wrong course is reported even when some room keys
  // are wrong too.
  VerifierCleCours(cours);
  return LireTableauVrex<TCleSalleVrex>(NumerosVrex(ATableau), [&](const TypeRessourceMemoire&) {
    // The record passed in is not needed: the count goes by key, taken from the cursor on the room
    // being read.
    return TRelationCours::NombreRelationsRessourceDansCours(XiArticleCourant(TCleSalleVrex::Tampon()), cours);
  });
}

ArrayOfTTqVrexSemaine TVrexSalles::DomaineSalleDansLeCours(TTqVrexCleSalle ASalle, uint32_t ARang,
                                                           TTqVrexCleCours ACours) {
  const uint32_t salle = CleSalle(ASalle), cours = static_cast<uint32_t>(ACours);
  VerifierCleSalle(salle);
  // Done straight after the room's check, while that room is current, and before the course is
  // checked.
  const uint32_t rang = RangSalleDansCours(ARang);
  VerifierCleCours(cours);
  ArrayOfTTqVrexSemaine r;
  TNetRelationCours* relations = TableRelationsCoursCourante();
  // The positioning comes last in the test because it makes the relation current for the line
  // below. A rank with no relation gives an empty array rather than an error, unlike the change of
  // weeks.
  if (rang == 0 || !relations || !TRelationCours::PositionnerRelationCoursIndice(cours, salle, rang)) return r;
  for (uint16_t w : ConvertirDomaineEnTableauSemaines(relations->Courant()->Semaines))
    r.push_back(static_cast<TTqVrexSemaine>(w));
  return r;
}

// A refusal of either call is reported: answering normally would tell the
// caller that the room's weeks changed when they did not.
void TVrexSalles::ModifierDomaineSalleDansLeCours(TTqVrexCleSalle ASalle, uint32_t ARang, TTqVrexCleCours ACours,
                                                  const ArrayOfTTqVrexSemaine& ADomaine) {
  const uint32_t salle = CleSalle(ASalle), cours = static_cast<uint32_t>(ACours);
  VerifierCleSalle(salle);
  const uint32_t rang = RangSalleDansCours(ARang);
  VerifierCleCours(cours);
  std::vector<uint16_t> semaines;
  for (TTqVrexSemaine w : ADomaine) semaines.push_back(static_cast<uint16_t>(w));
  // The weeks are converted before either branch, so both send the same set and nothing has been
  // sent if the conversion raises.
  const TypeDomaine domaine = ConvertirTableauSemainesEnDomaine(semaines);
  TNetRelationCours* relations = TableRelationsCoursCourante();
  // Stays true when there is nothing to send, so an empty set of weeks for a new rank ends without
  // an error.
  bool accepte = true;
  if (rang != 0 && relations && TRelationCours::PositionnerRelationCoursIndice(cours, salle, rang)) {
    // An existing relation receives the set as it is, even an empty one; only the creation below
    // skips an empty set.
    accepte = ModifierRelationCoursParService(XiArticleCourant(relations->GetXi()), domaine);
  } else {
    const uint32_t k = TRelationCours::NombreRelationsRessourceDansCours(salle, cours);
    // A new relation may only take the next free rank. With k = 2, rank 3 creates one, while rank
    // 4 raises and names 3 as the expected rank. With k = 0, the message is the one that asks for
    // rank 1.
    if (rang != k + 1) {
      if (k == 0) LeverEchecVrex(SupVrexSallesRangDoitEtreUn_DD, salle, cours);
      LeverEchecVrex(SupVrexSallesRangIncorrect_DDD, salle, cours, k + 1);
    }
    if (!domaine.EstVide()) accepte = CreerRelationCoursParService(cours, salle, DomaineVersHebdomadaire(domaine));
  }
  if (!accepte)
    LeverEchecServiceVrex(SupVrexSallesEchecModificationDomaineDansLeCours_DD, salle, cours);
}

void TVrexSalles::ExtraireSalle(TTqVrexCleSalle ASalle, bool AEstExtraite) {
  ExtraireTableauDeSalles({ASalle}, AEstExtraite);
}

// A room in a group follows its group: it is refused, after the invalid keys.
void TVrexSalles::ExtraireTableauDeSalles(const ArrayOfTTqVrexCleSalle& ATableau, bool ASontExtraites) {
  TypeChaineComposee dansGroupe;
  InitialiserFormesVrex(kSallesExtractionDansGroupe, dansGroupe);
  PourChaqueCleValideVrex<TCleSalleVrex>(NumerosVrex(ATableau), [&](size_t, uint32_t s) {
    if (EstSalleDansGroupeVrex(CourantVrex<TCleSalleVrex>())) {
      AjouterCleVrex(s, dansGroupe);
      return;
    }
    // The group test looks up relations between rooms, so the key is checked again to make sure
    // this room is the current one: the next call writes the flag on the current resource.
    VerifierCleSalle(s);
    ExtraireRessourceCouranteVrex(ASontExtraites);
  });
  // Raised after the walk, so the rooms outside any group already have their new flag. With room
  // 12 free and room 15 in a group, 12 is changed and the error names 15.
  LeverSiClesVrex(dansGroupe);
}

ArrayOfTTqVrexCleSalle TVrexSalles::TrierTableauDeSallesParGroupeDeSalles(const ArrayOfTTqVrexCleSalle& ATableau) {
  std::vector<uint32_t> valides;
  valides.reserve(ATableau.size());
  // The ordering does no key check of its own, so only keys that pass here reach it. Groups are
  // accepted along with rooms.
  PourChaqueCleValideVrex<TCleSalleVrex>(NumerosVrex(ATableau), [&](size_t, uint32_t s) { valides.push_back(s); });
  return ClesDeNumerosVrex<TTqVrexCleSalle>(OrdreParGroupeDeSallesVrex(valides));
}

}  // namespace tq
