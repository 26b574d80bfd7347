/*
 * Serves the SOAP operations that create, find, delete, list, sort and change partitions and the
 * TD and option resources attached to them. A typed key becomes a plain number, a check raises on
 * a bad one or leaves its record current in the table's shared buffer, and the step after it reads
 * or changes that current record. The property constants carry the same pattern as data: a reader,
 * a validation, an equality, a sender and a failure message. Since the senders act on the current
 * record, nothing that moves the buffer may come between the check and the send. Refusals by the
 * business services are raised with the call's own arguments.
 */
#include "soap/ports/tdoptions_vrex.h"

#include <algorithm>
#include <memory>
#include <tuple>

#include "base/containers/arrays.h"
#include "base/text/collation.h"
#include "model/entities/liens_partie.h"
#include "model/entities/relations_ressources.h"
#include "services/client/routine_client.h"
#include "services/client/routines_ressources.h"
#include "services/interfaces/service_partition.h"
#include "soap/catalogue/messages_vrex.h"
#include "soap/catalogue/ports_vrex.h"
#include "soap/ports/cours_vrex.h"
#include "soap/ports/matieres_vrex.h"
#include "soap/ports/modules_cursus_vrex.h"
#include "soap/ports/routines_ressources_vrex.h"

namespace tq {

// The sentences stand in a fixed order: for one key, for two keys, then for three.
const TFormesVrex TClePartitionVrex::Invalides{SupVrexTDOptionsUnePartitionInvalide,
                                               SupVrexTDOptionsDeuxPartitionsInvalides,
                                               SupVrexTDOptionsTroisPartitionsInvalides};
// Used after a deletion has been tried, for the keys whose partition still exists; Invalides is
// for keys that are wrong from the start.
const TFormesVrex TClePartitionVrex::NonSupprimables{SupVrexTDOptionsUnePartitionNonSupprimable,
                                                     SupVrexTDOptionsDeuxPartitionsNonSupprimables,
                                                     SupVrexTDOptionsTroisPartitionsNonSupprimables};
const TFormesVrex TCleTDVrex::Invalides{SupVrexTDOptionsUnTDInvalide, SupVrexTDOptionsDeuxTDInvalides,
                                        SupVrexTDOptionsTroisTDInvalides};
const TFormesVrex TCleTDVrex::NonSupprimables{SupVrexTDOptionsUnTDOptionNonSupprimable,
                                              SupVrexTDOptionsDeuxTDOptionsNonSupprimables,
                                              SupVrexTDOptionsTroisTDOptionsNonSupprimables};

namespace {

// A key kind limited to the option genre, needed for EstCleOptionValide; the operations below
// check with TCleTDOptionVrex, which takes a TD or an option.
struct TCleOptionTDOptions : TCleRessourceVrex<GenreOption> {};

}  // namespace

bool EstClePartitionValide(uint32_t partition) { return EstCleValideVrex<TClePartitionVrex>(partition); }
// Prepares a chain with the sentences for bad keys. The caller then adds keys and raises if there
// are some, in the way SupprimerPartitionsTDOptions does with its own sentences.
void InitialiserPartitionsInvalides(TypeChaineComposee& chaine) {
  InitialiserFormesVrex(TClePartitionVrex::Invalides, chaine);
}
void VerifierClePartition(uint32_t partition) { VerifierCleVrex<TClePartitionVrex>(partition); }

bool EstCleTDValide(uint32_t td) { return EstCleValideVrex<TCleTDVrex>(td); }
bool EstCleOptionValide(uint32_t option) { return EstCleValideVrex<TCleOptionTDOptions>(option); }
// The kit's kind: either genre, neither genre's unnamed resource.
bool EstCleTDOptionValide(uint32_t ressource) { return EstCleValideVrex<TCleTDOptionVrex>(ressource); }
void InitialiserTDInvalides(TypeChaineComposee& chaine) { InitialiserFormesVrex(TCleTDVrex::Invalides, chaine); }
void InitialiserTDOptionsInvalides(TypeChaineComposee& chaine) {
  InitialiserFormesVrex(TCleTDOptionVrex::Invalides, chaine);
}
// Does two jobs: it raises on a bad key, and on return the resource is the current record. The
// operations that follow it with TDOptionCourant() or a "CouranteParService" call depend on the
// second.
void VerifierCleTDOption(uint32_t ressource) { VerifierCleVrex<TCleTDOptionVrex>(ressource); }

namespace {

// The fields are the sentence for an empty text, the sentence for blanks at the ends, the greatest
// length and the sentence for exceeding it; a null sentence drops its test. The 30 here equals the
// TChaineCourte<30> that the creation and search steps build, so the two have to change together.
const TRegleTexteVrex kRegleNomPartition{&SupVrexTDOptionsNomPartitionVide, &SupVrexTDOptionsNomPartitionAvecEspaces,
                                         30, &SupVrexTDOptionsNomPartitionTropLong_D};
const TRegleTexteVrex kRegleNomTDOption{&SupVrexTDOptionsNomTDOptionVide, &SupVrexTDOptionsNomTDOptionAvecEspaces, 30,
                                        &SupVrexTDOptionsNomTDOptionTropLong_D};
// With a null first sentence an empty code passes, so a TD or option may be created or searched
// without a code. The 16 matches the TChaineCourte<16> of EnvoyerCodeTDOption.
const TRegleTexteVrex kRegleCodeTDOption{nullptr, &SupVrexTDOptionsCodeAvecEspaces, 16,
                                         &SupVrexTDOptionsACodeTropLong_D};
const TRegleTexteVrex kRegleIdentifiantTDOption{nullptr, &SupVrexTDOptionsIdentifiantTDOptionAvecEspaces, 80,
                                                &SupVrexTDOptionsIdentifiantTDOptionTropLong_D};
// An empty label and blanks at its ends pass.
const TRegleTexteVrex kRegleLibelleLongTDOption{nullptr, nullptr, 73, &SupVrexTDOptionsLibelleLongTropLong_D};
constexpr uint32_t kEffectifMaximumTDOption = 999;
// These two keys begin "SupSvc": no SupVrex declaration names them.
constexpr TCleMessageVrex<'D'> kEchecMHJTDOption{"SupSvcTDOptionsEchecModificationMHJ_D"};
constexpr TCleMessageVrex<'D'> kEchecMHHTDOption{"SupSvcTDOptionsEchecModificationMHH_D"};
// What IServiceTD.Creer and IServiceOption.Creer take beside the code, the
// name and the partition; the business services give them their meaning.
constexpr bool kCreerRelationsTDs = true;
constexpr uint32_t kEffectifCreationTDOption = 0;

// These wrappers bind a rule to a plain function, which the property constants can hold as a
// pointer. The creation and search operations call them too, so a name refused when modified is
// refused with the same sentence when created or searched.
void ValiderNomPartition(std::string_view v) { VerifierTexteVrex(kRegleNomPartition, v); }
void ValiderNomTDOption(std::string_view v) { VerifierTexteVrex(kRegleNomTDOption, v); }
void ValiderCodeTDOption(std::string_view v) { VerifierTexteVrex(kRegleCodeTDOption, v); }
void ValiderIdentifiantTDOption(std::string_view v) { VerifierTexteVrex(kRegleIdentifiantTDOption, v); }
void ValiderLibelleLongTDOption(std::string_view v) { VerifierTexteVrex(kRegleLibelleLongTDOption, v); }

// The code has its own equality, TextesEgaux; the other text properties of this file use
// EgalesChainesRessourceVrex.
bool EgauxCodesTDOption(const std::string& a, const std::string& b) { return TextesEgaux(a, b); }

// Gives the number of whatever record the buffer holds at that moment. It is meaningful just after
// a check, a search or a creation that has positioned the partition buffer.
uint32_t PartitionCourante() { return XiArticleCourant(TClePartitionVrex::Tampon()); }
uint32_t RessourceCouranteTDOptions() { return XiArticleCourant(TCleTDOptionVrex::Tampon()); }

// The number is taken before the service call and captured by the lambda, so the partition to
// rename stays the same even if the buffer moves during the call.
bool EnvoyerNomPartition(const std::string& v) {
  const uint32_t partition = PartitionCourante();
  return RoutineClient<IServicePartition>([&](IServicePartition& s) { return s.ModifierNom(partition, v); });
}
// No key is passed: the service routine renames the current resource, so the caller must have made
// the right one current. The text is expected to have passed ValiderNomTDOption already.
bool EnvoyerNomTDOption(const std::string& v) {
  return ModifierNomRessourceCouranteParService(TChaineCourte<30>::DepuisTexte(v));
}
bool EnvoyerCodeTDOption(const std::string& v) {
  return ModifierCodeRessourceCouranteParService(TChaineCourte<16>::DepuisTexte(v));
}
bool EnvoyerIdentifiantTDOption(const std::string& v) {
  return ModifierIdentifiantRessourceCouranteParService(TChaineCourte<80>::DepuisTexte(v));
}
// Unlike the three senders above, this one names the resource by number and hands over the text
// whole, without a TChaineCourte of fixed length.
bool EnvoyerLibelleLongTDOption(const std::string& v) {
  return AjouterLibelleClasseParService(RessourceCouranteTDOptions(), v);
}

// Returns the shared buffer itself, not a copy. Reading or searching another resource changes what
// the reference shows, so code that needs the fields for longer copies them, as the sort by
// partition does.
TypeRessourceMemoire& TDOptionCourant() { return CourantVrex<TCleTDOptionVrex>(); }

// The resources of the list of that genre or of the other TD/option genre.
void GarderTDOptions(const std::vector<uint32_t>& ressources, std::vector<uint32_t>& gardees, uint32_t sauf = 0) {
  // Records are read into the local r, leaving the current record of the shared buffer alone,
  // which matters to callers that still work on it.
  const void* t = TCleTDOptionVrex::Tampon();
  TypeRessourceMemoire r;
  // Appends in the order of the input and drops what cannot be read. With the list 5, 8, 9 and
  // sauf 5, where 8 is a TD and 9 is neither a TD nor an option, just 8 is added. The default sauf
  // of 0 excludes no real resource, 0 being the number for none.
  for (uint32_t a : ressources)
    if (a != sauf && XiLireDans(t, a, &r) && (r.Genre == GenreTD || r.Genre == GenreOption)) gardees.push_back(a);
}

}  // namespace

std::string LireNomPartitionVrex(const TypePartitionMemoire& p) { return p.Nom.Texte(); }
// The record argument is ignored: the class is found from the number of the current partition. The
// result fits the argument only while that argument is the current record.
uint32_t LirePromotionPartitionVrex(const TypePartitionMemoire&) { return GetClasseDePartition(PartitionCourante()); }

bool EstTDRessourceVrex(const TypeRessourceMemoire& r) { return r.Genre == GenreTD; }
bool EstOptionRessourceVrex(const TypeRessourceMemoire& r) { return r.Genre == GenreOption; }
bool LireHorsDecompteTDOptionVrex(const TypeRessourceMemoire& r) { return r.HorsEnseignement != 0; }
uint32_t LirePromotionTDOptionVrex(const TypeRessourceMemoire& r) { return GetClasseDePartition(r.Partition); }
// Gives 0 both for a resource without partition and for one whose partition number no longer
// exists in the table, so callers never receive a dangling number. LirePromotionTDOptionVrex above
// makes no such test and passes the stored number on.
uint32_t LirePartitionTDVrex(const TypeRessourceMemoire& r) {
  return r.Partition != 0 && XiExiste(TClePartitionVrex::Tampon(), r.Partition) ? r.Partition : 0;
}

// The slots are the reader, the validation, the function for the value asked, the equality, the
// sender and the failure message. The readers get a record while the senders work on the current
// one, so the key's record must be current before a property is used.
const TProprieteVrex<TClePartitionVrex, std::string> kNomPartitionVrex{
    &LireNomPartitionVrex,       &ValiderNomPartition, &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex, &EnvoyerNomPartition, SupVrexTDOptionsEchecModificationNomPartition_D};
const TProprieteVrex<TCleTDOptionVrex, std::string> kNomTDOptionVrex{
    &LireNomRessourceVrex,       &ValiderNomTDOption, &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex, &EnvoyerNomTDOption, SupVrexTDOptionsEchecModificationNomTDOption_D};
const TProprieteVrex<TCleTDOptionVrex, std::string> kCodeTDOptionVrex{
    &LireCodeRessourceVrex, &ValiderCodeTDOption, &TexteDemandeRessourceVrex,
    &EgauxCodesTDOption,    &EnvoyerCodeTDOption, SupVrexTDOptionsEchecModificationCode_D};
const TProprieteVrex<TCleTDOptionVrex, std::string> kIdentifiantTDOptionVrex{
    &LireIdentifiantRessourceVrex, &ValiderIdentifiantTDOption, &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex,   &EnvoyerIdentifiantTDOption, SupVrexTDOptionsEchecModificationIdentifiantTDOption_D};
// The reader is the one written for diplomas; it fits because both kinds of resource share the
// record type TypeRessourceMemoire.
const TProprieteVrex<TCleTDOptionVrex, std::string> kLibelleLongTDOptionVrex{
    &LireLibelleLongDiplomeVrex, &ValiderLibelleLongTDOption, &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex, &EnvoyerLibelleLongTDOption, SupVrexTDOptionsEchecModificationLibelleLong_D};
// No validation is done for this number at this level, so a refusal can come from the sender alone
// and is reported with kEchecMHJTDOption. The MHH property below is built the same way.
const TProprieteVrex<TCleTDOptionVrex, uint32_t> kMHJTDOptionVrex{
    &StockeMHJRessourceVrex,    &SansValidationRessourceVrex, &LireMHJDemandeRessourceVrex,
    &EgauxNombresRessourceVrex, &EnvoyerMHJRessourceVrex,     kEchecMHJTDOption};
const TProprieteVrex<TCleTDOptionVrex, uint32_t> kMHHTDOptionVrex{
    &StockeMHHRessourceVrex,    &SansValidationRessourceVrex, &LireMHHDemandeRessourceVrex,
    &EgauxNombresRessourceVrex, &EnvoyerMHHRessourceVrex,     kEchecMHHTDOption};

// The named ones.
void PartitionsPromotionVrex(uint32_t promotion, std::vector<uint32_t>& partitions) {
  // Asking for GenreTD is what leaves out the class's unnamed partition, the one where its options
  // are created.
  ListerPartitionsDeClasseSelonGenre(promotion, GenreTD, partitions);
}

void TDOptionsPromotionVrex(uint32_t promotion, std::vector<uint32_t>& ressources) {
  std::vector<uint32_t> contenues;
  // TDs come first, then options. The scratch list is copied after each pass, which counts on the
  // lister replacing its content: if it appended, the TDs would be added a second time with the
  // options. What the caller already had in ressources is kept.
  for (uint8_t genre : {GenreTD, GenreOption}) {
    ListerRessourcesContenuesDuGenre(promotion, genre, 0, contenues);
    ressources.insert(ressources.end(), contenues.begin(), contenues.end());
  }
}

// Every resource that names the partition, a TD or an option.
void TDOptionsPartitionVrex(uint32_t partition, std::vector<uint32_t>& ressources) {
  std::vector<uint32_t> de;
  // The two listers must keep the same signature, otherwise the braced list has no common type and
  // the loop does not compile. As above, each pass must refill the scratch list from scratch.
  for (auto lister : {&ListerTDsDePartition, &ListerOptionsDePartition}) {
    lister(partition, de);
    ressources.insert(ressources.end(), de.begin(), de.end());
  }
}

void RegroupementsTDOptionVrex(uint32_t ressource, std::vector<uint32_t>& regroupements) {
  // The genre comes from the current record, not from the number received, so the caller must have
  // made ressource current first; otherwise the genre of another resource would be combined with
  // this number.
  ListerRegroupementsDeRessource(TDOptionCourant().Genre, ressource, regroupements);
}

void TDOptionsRegroupementVrex(uint32_t regroupement, std::vector<uint32_t>& ressources) {
  std::vector<uint32_t> membres;
  ListerMembresDeRegroupement(regroupement, membres);
  // A grouping may hold members of other genres; the filter keeps its TDs and options and adds
  // them to the caller's list.
  GarderTDOptions(membres, ressources);
}

void TDOptionsLiesVrex(uint32_t ressource, std::vector<uint32_t>& ressources) {
  std::vector<uint32_t> liees;
  ListerRessourcesLieesParLiensPartie(ressource, false, false, liees);
  // The resource itself is passed as the one to leave out, so it is not reported as linked to
  // itself even when the links return it.
  GarderTDOptions(liees, ressources, ressource);
}

std::vector<uint32_t> TDOptionsDeCodeVrex(const std::string& code) {
  std::vector<uint32_t> r;
  RessourcesDeCodeVrex(GenreTD, code, r);
  RessourcesDeCodeVrex(GenreOption, code, r);
  // Both searches add to the same list, which is then sorted by number without duplicates. The
  // genres end up mixed: TDs 12 and 40 with option 7 give 7, 12, 40.
  return TriesUniquesVrex(std::move(r));
}

// Sorts by genre, then class, partition and the resource's own place. Names are not compared here:
// each record's position in a table index stands for its rank, so the result follows the order the
// indexes already keep.
std::vector<uint32_t> TrierTDOptionsParPromotionEtPartitionVrex(const std::vector<uint32_t>& cles) {
  void* ressources = TCleTDOptionVrex::Tampon();
  void* partitions = TClePartitionVrex::Tampon();
  // A missing class or partition gets 0 instead of an index lookup. As the positions are unsigned,
  // such resources come at the front of their group.
  const auto position = [](void* t, uint32_t article, int index) {
    return article != 0 ? XiPositionArticle(t, article, index) : 0;
  };
  // The fields are genre, class position, partition position, own position and key. For two TDs
  // with (4, 2, 9) and (4, 1, 12), the class positions tie at 4 and the second goes first, because
  // 1 is less than 2; their own positions 9 and 12 are not reached.
  std::vector<std::tuple<uint8_t, uint32_t, uint32_t, uint32_t, uint32_t>> fiches;
  PourChaqueCleValideVrex<TCleTDOptionVrex>(cles, [&](size_t, uint32_t c) {
    // A copy, where a reference would show the shared buffer: the class and partition lookups that
    // follow may touch it, and r.Genre is still read after them.
    const TypeRessourceMemoire r = TDOptionCourant();
    const uint32_t partition = LirePartitionTDVrex(r);
    const uint32_t classe = GetClasseDePartition(partition);
    fiches.emplace_back(r.Genre, position(ressources, classe, kIndexRessourceGenrePartitionNomPrenomCode),
                        position(partitions, partition, TNetPartition::kIndexClasseNom),
                        position(ressources, c, kIndexRessourceGenrePartitionNomPrenomCode), c);
  });
  // Compares the four ranks but not the key, which is carried along for the result. Entries with
  // equal ranks keep the order the caller gave, thanks to the stable sort.
  std::stable_sort(fiches.begin(), fiches.end(), [](const auto& a, const auto& b) {
    return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a), std::get<3>(a)) <
           std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b), std::get<3>(b));
  });
  std::vector<uint32_t> r;
  for (const auto& f : fiches) r.push_back(std::get<4>(f));
  return r;
}

// The same method for partitions, with two ranks: the class's position, then the partition's
// position in its index by class and name.
std::vector<uint32_t> TrierPartitionsParPromotionVrex(const std::vector<uint32_t>& cles) {
  void* ressources = TCleTDOptionVrex::Tampon();
  void* partitions = TClePartitionVrex::Tampon();
  std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> paires;
  PourChaqueCleValideVrex<TClePartitionVrex>(cles, [&](size_t, uint32_t c) {
    const uint32_t classe = GetClasseDePartition(c);
    // A class is itself a record of the resource table, so its rank comes from the resource index
    // although the keys being sorted are partitions. A partition without class gets 0 and sorts
    // first.
    paires.emplace_back(classe != 0 ? XiPositionArticle(ressources, classe, kIndexRessourceGenrePartitionNomPrenomCode)
                                    : 0,
                        XiPositionArticle(partitions, c, TNetPartition::kIndexClasseNom), c);
  });
  std::stable_sort(paires.begin(), paires.end(), [](const auto& a, const auto& b) {
    return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
  });
  std::vector<uint32_t> r;
  for (const auto& p : paires) r.push_back(std::get<2>(p));
  return r;
}

// ------------------------------------------------- the port's own operations

ArrayOfTTqVrexCleTDOption TVrexTDOptions::TousLesTDOptionsDeCode(const std::string& ACode) {
  // The code goes to the search without ValiderCodeTDOption, unlike in the operations that look
  // for one TD or option.
  return ClesDeNumerosVrex<TTqVrexCleTDOption>(TDOptionsDeCodeVrex(ACode));
}

namespace {

uint32_t CreerPartitionTDOptions(uint32_t promotion, const std::string& nom) {
  // The diploma check serves a promotion key as well: both creation operations arrive here with
  // their key reduced to a number. The class is checked before the name, so when both are wrong
  // the caller hears about the class.
  VerifierCleDiplome(promotion);
  ValiderNomPartition(nom);
  if (!TraiterPromotionServeurVrex(TChaineCourte<30>::DepuisTexte(nom), promotion))
    LeverEchecServiceVrex(SupVrexTDOptionsCreationPartitionImpossible_DS, promotion, nom);
  // The service routine answers yes or no, without a number. The new partition is read from the
  // buffer, so no call that moves the partition buffer may be put between the two.
  return PartitionCourante();
}

// Every check before anything is created; the resource stays when only its
// identifier could not be set.
uint32_t CreerTDTDOptions(uint32_t partition, const std::string& nom, const std::string& code,
                          const std::string* identifiant) {
  VerifierClePartition(partition);
  ValiderNomTDOption(nom);
  ValiderCodeTDOption(code);
  // A null pointer means the operation has no identifier argument. An empty string is not null: it
  // passes the rule and is still sent to the service after the creation.
  if (identifiant) ValiderIdentifiantTDOption(*identifiant);
  // The service takes the code before the name, while this function and its messages have the name
  // first. Both are strings, so a swap would compile unnoticed.
  const uint32_t cree = CreerTDParService(code, nom, partition, kCreerRelationsTDs, kEffectifCreationTDOption);
  if (cree == 0) LeverEchecServiceVrex(SupVrexTDOptionsCreationTDImpossible_DSS, partition, nom, code);
  // The identifier is a second service call on the number just created. If it fails, the raise
  // keeps that number from the caller, who can find the TD again by its partition, name and code.
  if (identifiant && !ModifierIdentifiantRessourceParService(cree, TChaineCourte<80>::DepuisTexte(*identifiant)))
    LeverEchecServiceVrex(SupVrexTDOptionCreationIdentifiantTDImpossible_SDSS, *identifiant,
                          partition, nom, code);
  return cree;
}

// In the class's unnamed partition, 0 when it has none.
uint32_t CreerOptionTDOptions(uint32_t promotion, const std::string& nom, const std::string& code,
                              const std::string* identifiant) {
  VerifierCleDiplome(promotion);
  ValiderNomTDOption(nom);
  ValiderCodeTDOption(code);
  if (identifiant) ValiderIdentifiantTDOption(*identifiant);
  // An option has no partition of its own choosing: it goes into the class's unnamed one.
  // AccederOptionTDOptions searches in that same partition, so the two must keep agreeing or
  // options created here would not be found.
  const uint32_t cree = CreerOptionParService(code, nom, GetPartitionSansNom(promotion), kEffectifCreationTDOption);
  if (cree == 0)
    LeverEchecServiceVrex(SupVrexTDOptionsCreationOptionImpossible_DSS, promotion, nom, code);
  if (identifiant && !ModifierIdentifiantRessourceParService(cree, TChaineCourte<80>::DepuisTexte(*identifiant)))
    LeverEchecServiceVrex(SupVrexTDOptionCreationIdentifiantOptionImpossible_SDSS, *identifiant,
                          promotion, nom, code);
  return cree;
}

uint32_t AccederPartitionTDOptions(uint32_t promotion, const std::string& nom) {
  VerifierCleDiplome(promotion);
  ValiderNomPartition(nom);
  // The name is put through TChaineCourte<30> first, so it is searched in the same form in which a
  // creation sends it. The search leaves the found partition current, and the return reads its
  // number from there.
  if (!ChercherPartitionParNom(promotion, TChaineCourte<30>::DepuisTexte(nom).Texte()))
    LeverEchecVrex(SupVrexTDOptionsPartitionIntrouvable_DS, promotion, nom);
  return PartitionCourante();
}

uint32_t AccederRessourceTDOptions(uint8_t genre, uint32_t partition, const std::string& nom, const std::string& code) {
  // The lambda runs on the spot: it writes the wanted values into the shared buffer, then hands
  // that buffer to the exact search as its key. The resource that was current before is
  // overwritten, so callers must not count on it afterwards; a result of 0 means not found.
  return ChercherExactVrex(
      [&] {
        // The fields of the index have to be set together. Prenom is cleared because a value left
        // by the previous record would otherwise take part in the key and make the exact search
        // miss.
        TypeRessourceMemoire& r = TDOptionCourant();
        r.Genre = genre;
        r.Partition = partition;
        r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
        r.Prenom = Type_ChaineCourte30{};
        r.Code = Type_ChaineCourte16::DepuisTexte(code);
        return TCleTDOptionVrex::Tampon();
      }(),
      kIndexRessourceGenrePartitionNomPrenomCode);
}

uint32_t AccederOptionTDOptions(uint32_t promotion, const std::string& nom, const std::string& code) {
  VerifierCleDiplome(promotion);
  ValiderNomTDOption(nom);
  ValiderCodeTDOption(code);
  const uint32_t article = AccederRessourceTDOptions(GenreOption, GetPartitionSansNom(promotion), nom, code);
  // No service is involved in a search, hence LeverEchecVrex and not the service form used when a
  // creation is refused.
  if (article == 0)
    LeverEchecVrex(SupVrexTDOptionsOptionIntrouvable_DSS, promotion, nom, code);
  return article;
}

// Invalid keys raise before any call; then the partitions still there.
void SupprimerPartitionsTDOptions(const std::vector<uint32_t>& cles) {
  std::vector<uint32_t> valides;
  PourChaqueCleValideVrex<TClePartitionVrex>(cles, [&](size_t, uint32_t c) { valides.push_back(c); });
  // A key given twice is sent once and, if it survives, reported once.
  valides = TriesUniquesVrex(std::move(valides));
  // An empty request makes no service call and ends without raising, since no key can remain.
  if (!valides.empty()) {
    // The unique_ptr owns the array and frees it even if the call throws; the service just borrows
    // the pointer.
    std::unique_ptr<TArrayOfNumero> tableau(TArrayOfNumero::CreateAvecOptions(true, false));
    tableau->SetTableau(valides);
    // The answer of the call is not used. With the option to go on after an error some partitions
    // may be deleted and others refused, so one yes or no would not tell which; the test below
    // finds out from the table.
    RoutineClient<IServicePartition>(
        [&](IServicePartition& s) { return s.SupprimerTableau(tableau.get(), OOT_ContinuerSiErreur); });
  }
  TypeChaineComposee restes;
  InitialiserFormesVrex(TClePartitionVrex::NonSupprimables, restes);
  // Whatever still exists was refused. For keys 4, 7, 7 with 7 refused, the service receives 4 and
  // 7, and the raise names 7 alone; the deletion of 4 stands although the operation ends in a
  // failure.
  for (uint32_t c : valides)
    if (EstClePartitionValide(c)) AjouterCleVrex(c, restes);
  LeverSiClesVrex(restes);
}

// Casts the week numbers one for one into the SOAP type, keeping order and doing no range test.
// ModifierDomaineTDOptionDansLeCours does the reverse cast.
template <class E>
std::vector<E> SemainesTDOptions(const std::vector<uint16_t>& semaines) {
  std::vector<E> r;
  for (uint16_t w : semaines) r.push_back(static_cast<E>(w));
  return r;
}

}  // namespace

TTqVrexClePartition TVrexTDOptions::CreerPartitionDeLaPromotion(TTqVrexClePromotion APromotion,
                                                                const std::string& ANom) {
  return static_cast<TTqVrexClePartition>(CreerPartitionTDOptions(static_cast<uint32_t>(APromotion), ANom));
}
// Does the same as the promotion form above; the two differ in the type of the key alone, so a
// change to the creation belongs in the shared function. The option operations below are paired in
// the same way.
TTqVrexClePartition TVrexTDOptions::CreerPartition(TTqVrexCleDiplome ADiplome, const std::string& ANom) {
  return static_cast<TTqVrexClePartition>(CreerPartitionTDOptions(static_cast<uint32_t>(ADiplome), ANom));
}
TTqVrexCleTDOption TVrexTDOptions::CreerTD(TTqVrexClePartition APartition, const std::string& ANom,
                                           const std::string& ACode) {
  return static_cast<TTqVrexCleTDOption>(CreerTDTDOptions(static_cast<uint32_t>(APartition), ANom, ACode, nullptr));
}
TTqVrexCleTDOption TVrexTDOptions::CreerTDAvecIdentifiant(TTqVrexClePartition APartition, const std::string& ANom,
                                                          const std::string& ACode, const std::string& AIdentifiant) {
  return static_cast<TTqVrexCleTDOption>(
      CreerTDTDOptions(static_cast<uint32_t>(APartition), ANom, ACode, &AIdentifiant));
}
TTqVrexCleTDOption TVrexTDOptions::CreerOptionDeLaPromotion(TTqVrexClePromotion APromotion, const std::string& ANom,
                                                            const std::string& ACode) {
  return static_cast<TTqVrexCleTDOption>(
      CreerOptionTDOptions(static_cast<uint32_t>(APromotion), ANom, ACode, nullptr));
}
TTqVrexCleTDOption TVrexTDOptions::CreerOption(TTqVrexCleDiplome ADiplome, const std::string& ANom,
                                               const std::string& ACode) {
  return static_cast<TTqVrexCleTDOption>(CreerOptionTDOptions(static_cast<uint32_t>(ADiplome), ANom, ACode, nullptr));
}
TTqVrexCleTDOption TVrexTDOptions::CreerOptionDeLaPromotionAvecIdentifiant(TTqVrexClePromotion APromotion,
                                                                           const std::string& ANom,
                                                                           const std::string& ACode,
                                                                           const std::string& AIdentifiant) {
  return static_cast<TTqVrexCleTDOption>(
      CreerOptionTDOptions(static_cast<uint32_t>(APromotion), ANom, ACode, &AIdentifiant));
}
TTqVrexCleTDOption TVrexTDOptions::CreerOptionAvecIdentifiant(TTqVrexCleDiplome ADiplome, const std::string& ANom,
                                                              const std::string& ACode,
                                                              const std::string& AIdentifiant) {
  return static_cast<TTqVrexCleTDOption>(
      CreerOptionTDOptions(static_cast<uint32_t>(ADiplome), ANom, ACode, &AIdentifiant));
}

void TVrexTDOptions::SupprimerPartition(TTqVrexClePartition APartition) {
  // A single deletion is a list of one, so it gets the same check before the call and the same
  // test of what remains.
  SupprimerPartitionsTDOptions({static_cast<uint32_t>(APartition)});
}
void TVrexTDOptions::SupprimerTableauDePartitions(const ArrayOfTTqVrexClePartition& ATableau) {
  SupprimerPartitionsTDOptions(NumerosVrex(ATableau));
}

TTqVrexClePartition TVrexTDOptions::AccederPartitionParPromotionEtNom(TTqVrexClePromotion APromotion,
                                                                      const std::string& ANom) {
  return static_cast<TTqVrexClePartition>(AccederPartitionTDOptions(static_cast<uint32_t>(APromotion), ANom));
}
TTqVrexClePartition TVrexTDOptions::AccederPartitionParDiplomeEtNom(TTqVrexCleDiplome ADiplome,
                                                                    const std::string& ANom) {
  return static_cast<TTqVrexClePartition>(AccederPartitionTDOptions(static_cast<uint32_t>(ADiplome), ANom));
}
TTqVrexCleTDOption TVrexTDOptions::AccederTDParPartitionNomEtCode(TTqVrexClePartition APartition,
                                                                  const std::string& ANom, const std::string& ACode) {
  const uint32_t partition = static_cast<uint32_t>(APartition);
  VerifierClePartition(partition);
  ValiderNomTDOption(ANom);
  ValiderCodeTDOption(ACode);
  // The genre is part of the search key, so an option with this partition, name and code is not
  // returned here.
  const uint32_t article = AccederRessourceTDOptions(GenreTD, partition, ANom, ACode);
  if (article == 0) LeverEchecVrex(SupVrexTDOptionsTDIntrouvable_DSS, partition, ANom, ACode);
  return static_cast<TTqVrexCleTDOption>(article);
}
TTqVrexCleTDOption TVrexTDOptions::AccederOptionParPromotionNomEtCode(TTqVrexClePromotion APromotion,
                                                                      const std::string& ANom,
                                                                      const std::string& ACode) {
  return static_cast<TTqVrexCleTDOption>(AccederOptionTDOptions(static_cast<uint32_t>(APromotion), ANom, ACode));
}
TTqVrexCleTDOption TVrexTDOptions::AccederOptionParDiplomeNomEtCode(TTqVrexCleDiplome ADiplome,
                                                                    const std::string& ANom,
                                                                    const std::string& ACode) {
  return static_cast<TTqVrexCleTDOption>(AccederOptionTDOptions(static_cast<uint32_t>(ADiplome), ANom, ACode));
}
// A TD first, then an option; an empty identifier is searched like any other.
TTqVrexCleTDOption TVrexTDOptions::AccederTDOptionParIdentifiant(const std::string& AIdentifiant) {
  ValiderIdentifiantTDOption(AIdentifiant);
  uint32_t article = RessourceDIdentifiantVrex(GenreTD, AIdentifiant);
  if (article == 0) article = RessourceDIdentifiantVrex(GenreOption, AIdentifiant);
  if (article == 0) LeverEchecVrex(SupVrexTDOptionsTDOptionIdentifiantIntrouvable_S, AIdentifiant);
  return static_cast<TTqVrexCleTDOption>(article);
}

void TVrexTDOptions::ModifierEffectifSaisiTDOption(TTqVrexCleTDOption ATDOption, uint32_t AEffectif) {
  const uint32_t cle = static_cast<uint32_t>(ATDOption);
  VerifierCleTDOption(cle);
  // The limit itself passes: 999 is accepted and 1000 raises. The type is unsigned, so there is no
  // lower bound to test.
  if (AEffectif > kEffectifMaximumTDOption) LeverEchecVrex(SupVrexTDOptionsEffectifTropGrand);
  // An unchanged value returns as a success without calling the service. Beyond saving the call,
  // this means that a service refusal can arise only from a real change.
  if (TDOptionCourant().EffectifSaisi == AEffectif) return;
  if (!ModifierEffectifSaisiRessourceCouranteParService(AEffectif))
    LeverEchecServiceVrex(SupVrexTDOptionsEchecModificationEffectif_D, cle);
}

// The cursus check moves no resource, but the resource is read again.
void TVrexTDOptions::ModifierCursusTDOption(TTqVrexCleTDOption ATDOption, TTqVrexCleCursus ACursus) {
  const uint32_t cle = static_cast<uint32_t>(ATDOption), cursus = static_cast<uint32_t>(ACursus);
  VerifierCleTDOption(cle);
  VerifierCleCursus(cursus);
  VerifierCleTDOption(cle);
  // The comparison and the service call below both use the current record, so the check of the
  // resource must remain the last read before them.
  if (TDOptionCourant().Eleves.Cursus == cursus) return;
  if (!ModifierCursusRessourceCouranteParService(cursus))
    LeverEchecServiceVrex(SupVrexTDOptionsEchecModificationCursus_D, cle);
}

void TVrexTDOptions::ModifierProprietaireTDOption(TTqVrexCleTDOption ATDOption, const std::string& AProprietaire) {
  // The key check is passed as a function for the shared routine to use, with one sentence for a
  // caller who is not an administrator and another for a change that fails.
  ModifierProprietaireRessourceVrex(static_cast<uint32_t>(ATDOption), &VerifierCleTDOption, AProprietaire,
                                    SupVrexTDOptionsEchecModificationProprietaireNonAdmin,
                                    SupVrexTDOptionsEchecModificationProprietaire_D);
}

void TVrexTDOptions::ModifierPersonnalisationMatiereTDOption(TTqVrexCleTDOption ATDOption, TTqVrexCleMatiere AMatiere,
                                                             TTqVrexCleMatiere AMatierePerso) {
  ModifierPersonnalisationMatiereRessourceVrex(static_cast<uint32_t>(ATDOption), static_cast<uint32_t>(AMatiere),
                                               static_cast<uint32_t>(AMatierePerso), &VerifierCleTDOption,
                                               SupVrexTDOptionsEchecModificationPersoMatiere_DDD);
}

// The TD or option is not checked.
ArrayOfTTqVrexCleMatiere TVrexTDOptions::PersonnalisationTableauDeMatieresTDOption(
    TTqVrexCleTDOption ATDOption, const ArrayOfTTqVrexCleMatiere& ATableau) {
  return ClesDeNumerosVrex<TTqVrexCleMatiere>(
      PersonnalisationTableauDeMatieresDiplomeVrex(static_cast<uint32_t>(ATDOption), NumerosVrex(ATableau)));
}

// The TD service's change, for an option too.
void TVrexTDOptions::NePasPrendreEnCompteLeTDOptionDansLesDecomptesHoraires(TTqVrexCleTDOption ATDOption,
                                                                            bool AHorsDecompte) {
  const uint32_t cle = static_cast<uint32_t>(ATDOption);
  VerifierCleTDOption(cle);
  // The stored flag is a number, so it is reduced to true or false before the comparison: any
  // non-zero value already counts as excluded, and asking for true again changes nothing.
  if ((TDOptionCourant().HorsEnseignement != 0) == AHorsDecompte) return;
  if (!ModifierHorsEnseignementTDCourantParService(AHorsDecompte))
    LeverEchecServiceVrex(SupVrexTDOptionsEchecModificationHD_D, cle);
}

ArrayOfTTqVrexCleCours TVrexTDOptions::CoursTDOptionEntre2Dates(TTqVrexCleTDOption ATDOption, TDateXsd ADate1,
                                                                TDateXsd ADate2) {
  const uint32_t cle = static_cast<uint32_t>(ATDOption);
  VerifierCleTDOption(cle);
  return ClesDeNumerosVrex<TTqVrexCleCours>(
      CoursDeRessourceEntreDatesVrex(cle, static_cast<TDateTime>(ADate1), static_cast<TDateTime>(ADate2)));
}

// The TDs, then the options, each ascending.
ArrayOfTTqVrexCleTDOption TVrexTDOptions::TDOptionsCours(TTqVrexCleCours ACours) {
  const uint32_t cours = static_cast<uint32_t>(ACours);
  VerifierCleCours(cours);
  std::vector<uint32_t> r = RessourcesDuCoursVrex(cours, GenreTD);
  const std::vector<uint32_t> options = RessourcesDuCoursVrex(cours, GenreOption);
  // The options are appended without a common sort, which keeps the TDs in front whatever the
  // numbers: TDs 20 and 31 with option 5 give 20, 31, 5.
  r.insert(r.end(), options.begin(), options.end());
  return ClesDeNumerosVrex<TTqVrexCleTDOption>(r);
}

ArrayOfTTqVrexSemaine TVrexTDOptions::DomaineTDOptionDansLeCours(TTqVrexCleTDOption ATDOption, TTqVrexCleCours ACours) {
  const uint32_t cle = static_cast<uint32_t>(ATDOption), cours = static_cast<uint32_t>(ACours);
  VerifierCleTDOption(cle);
  VerifierCleCours(cours);
  return SemainesTDOptions<TTqVrexSemaine>(DomaineRessourceDansCoursVrex(cle, cours));
}

// A refusal is reported: answering normally would tell the caller that the
// weeks changed when they did not.
void TVrexTDOptions::ModifierDomaineTDOptionDansLeCours(TTqVrexCleTDOption ATDOption, TTqVrexCleCours ACours,
                                                        const ArrayOfTTqVrexSemaine& ADomaine) {
  const uint32_t cle = static_cast<uint32_t>(ATDOption), cours = static_cast<uint32_t>(ACours);
  VerifierCleTDOption(cle);
  VerifierCleCours(cours);
  // The weeks are handed on as received: this level neither sorts them nor removes duplicates, and
  // an empty list is passed on as well.
  std::vector<uint16_t> semaines;
  for (TTqVrexSemaine w : ADomaine) semaines.push_back(static_cast<uint16_t>(w));
  if (!ModifierDomaineRessourceDansCoursVrex(cle, cours, semaines))
    LeverEchecServiceVrex(SupVrexTDOptionsEchecModificationDomaineDansLeCours_DD, cle,
                          cours);
}

// The relation from the first to the second only.
bool TVrexTDOptions::TDOptionsSontLies(TTqVrexCleTDOption ATDOption1, TTqVrexCleTDOption ATDOption2) {
  const uint32_t a = static_cast<uint32_t>(ATDOption1), b = static_cast<uint32_t>(ATDOption2);
  VerifierCleTDOption(a);
  VerifierCleTDOption(b);
  return ExisteRelationRessources(a, b);
}

ArrayOfTTqVrexClePartition TVrexTDOptions::TrierTableauDePartitionsParPromotion(
    const ArrayOfTTqVrexClePartition& ATableau) {
  // Bad keys raise inside the sort, so the result is never a partly sorted list. The diploma form
  // below gives the same order, a promotion and a diploma being the same class number here.
  return ClesDeNumerosVrex<TTqVrexClePartition>(TrierPartitionsParPromotionVrex(NumerosVrex(ATableau)));
}
ArrayOfTTqVrexClePartition TVrexTDOptions::TrierTableauDePartitionsParDiplome(
    const ArrayOfTTqVrexClePartition& ATableau) {
  return ClesDeNumerosVrex<TTqVrexClePartition>(TrierPartitionsParPromotionVrex(NumerosVrex(ATableau)));
}
ArrayOfTTqVrexCleTDOption TVrexTDOptions::TrierTableauDeTDOptionsParPromotionEtPartition(
    const ArrayOfTTqVrexCleTDOption& ATableau) {
  return ClesDeNumerosVrex<TTqVrexCleTDOption>(TrierTDOptionsParPromotionEtPartitionVrex(NumerosVrex(ATableau)));
}
ArrayOfTTqVrexCleTDOption TVrexTDOptions::TrierTableauDeTDOptionsParDiplomeEtPartition(
    const ArrayOfTTqVrexCleTDOption& ATableau) {
  // Shares the promotion form's sort, so both operations return identical orders for the same
  // keys.
  return ClesDeNumerosVrex<TTqVrexCleTDOption>(TrierTDOptionsParPromotionEtPartitionVrex(NumerosVrex(ATableau)));
}

}  // namespace tq
