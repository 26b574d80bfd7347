/*
 * Carries out the requests on modules, curricula and contributions, a contribution being a subject
 * with a type and a duration attached to a module or a curriculum. A request first checks its
 * texts and keys, then hands over to a ...ParService function and raises a message when that one
 * answers false. The shared state is the current record of each table: a key check places it,
 * searches write their key into it, and many services act on it without receiving a number. The
 * order of checks, searches and service calls therefore matters, and a step that may move a
 * table's current record has to be followed by a new key check.
 */
#include "soap/ports/modules_cursus_vrex.h"

#include "base/temps/custom_time.h"
#include "base/text/collation.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/entities/ressource.h"
#include "model/entities/typologie_cours.h"
#include "services/client/routines_matieres.h"
#include "soap/catalogue/messages_vrex.h"
#include "soap/catalogue/ports_vrex.h"
#include "soap/familles/validateurs_vrex.h"
#include "soap/ports/matieres_vrex.h"

namespace tq {

// The three sentences go by position: one key, two keys, three keys. The same order holds for the
// tables below.
const TFormesVrex TCleModuleVrex::Invalides{SupVrexModulesCursusUnModuleInvalide,
                                            SupVrexModulesCursusDeuxModulesInvalides,
                                            SupVrexModulesCursusTroisModulesInvalides};
const TFormesVrex TCleModuleVrex::NonSupprimables{SupVrexModulesCursusUnModuleNonSupprimable,
                                                  SupVrexModulesCursusDeuxModulesNonSupprimables,
                                                  SupVrexModulesCursusTroisModulesNonSupprimables};
const TFormesVrex TCleCursusVrex::Invalides{SupVrexModulesCursusUnCursusInvalide,
                                            SupVrexModulesCursusDeuxCursusInvalides,
                                            SupVrexModulesCursusTroisCursusInvalides};
const TFormesVrex TCleCursusVrex::NonSupprimables{SupVrexModulesCursusUnCursusNonSupprimable,
                                                  SupVrexModulesCursusDeuxCursusNonSupprimables,
                                                  SupVrexModulesCursusTroisCursusNonSupprimables};
// Contributions get no undeletable sentences here; EnleverMatiereType raises its own message when
// the deletion is refused.
const TFormesVrex TCleMatiereTypeVrex::Invalides{SupVrexModulesCursusUnMatiereTypeInvalide,
                                                 SupVrexModulesCursusDeuxMatiereTypeInvalides,
                                                 SupVrexModulesCursusTroisMatiereTypeInvalides};

// Besides raising on a bad key, the check leaves the record current, and the services that take no
// number rely on that.
void VerifierCleModule(uint32_t module) { VerifierCleVrex<TCleModuleVrex>(module); }
void VerifierCleCursus(uint32_t cursus) { VerifierCleVrex<TCleCursusVrex>(cursus); }
void VerifierCleMatiereType(uint32_t apport) { VerifierCleVrex<TCleMatiereTypeVrex>(apport); }

namespace {

// By position: the message for an empty text, the one for spaces, the maximum length and the
// message beyond it. The 50 must stay equal to the size of the short string used by
// EnvoyerNomModule and CreerModule.
const TRegleTexteVrex kRegleNomModule{&SupVrexModulesCursusLibelleModuleVide,
                                      &SupVrexModulesCursusLibelleModuleAvecEspaces, 50,
                                      &SupVrexModulesCursusLibelleModuleTropLong_D};
// The null first entry means there is no message for an empty code, unlike an empty name. The 20
// matches the short string that stores the code.
const TRegleTexteVrex kRegleCodeModule{nullptr, &SupVrexModulesCursusCodeModuleAvecEspaces, 20,
                                       &SupVrexModulesCursusCodeModuleTropLong_D};
const TRegleTexteVrex kRegleNomCursus{&SupVrexModulesCursusLibelleCursusVide,
                                      &SupVrexModulesCursusLibelleCursusAvecEspaces, 50,
                                      &SupVrexModulesCursusLibelleCursusTropLong_D};
const TRegleTexteVrex kRegleCodeCursus{nullptr, &SupVrexModulesCursusCodeCursusAvecEspaces, 20,
                                       &SupVrexModulesCursusCodeCursusTropLong_D};
// Length is the one rule here, because AccederOuCreerTypologie has already trimmed the text and
// refused an empty one. The 13 matches the short string of the typology's name.
const TRegleTexteVrex kRegleTypeMatiereType{nullptr, nullptr, 13, &SupVrexModulesCursusTypeTropLong_D};

void ValiderNomModule(std::string_view v) { VerifierTexteVrex(kRegleNomModule, v); }
void ValiderCodeModule(std::string_view v) { VerifierTexteVrex(kRegleCodeModule, v); }
void ValiderNomCursus(std::string_view v) { VerifierTexteVrex(kRegleNomCursus, v); }
void ValiderCodeCursus(std::string_view v) { VerifierTexteVrex(kRegleCodeCursus, v); }
// Fills the validation slot of the duration property, whose text is checked while
// LireDureeMatiereTypeVrex reads it.
void SansValidationModulesCursus(std::string_view) {}
std::string TexteDemandeModulesCursus(std::string_view v) { return std::string(v); }
// Names compare exactly, so a change of letter case alone counts as a change, contrary to codes.
bool EgauxNomsModulesCursus(const std::string& a, const std::string& b) { return a == b; }
// Codes: a change of letter case alone is no change.
bool EgauxCodesModulesCursus(const std::string& a, const std::string& b) { return TextesEgaux(a, b); }
bool EgalesDureesModulesCursus(const int32_t& a, const int32_t& b) { return a == b; }
int32_t StockeDureeApport(const TypeApportMatiereMemoire& a) { return a.Apport; }

// No key is passed: the service changes whichever module is current, so the module must have been
// made current beforehand. The same holds for the four senders that follow.
bool EnvoyerNomModule(const std::string& v) {
  return ModifierLibelleModuleCourantParService(TChaineCourte<50>::DepuisTexte(v));
}
bool EnvoyerCodeModule(const std::string& v) {
  return ModifierCodeModuleCourantParService(TChaineCourte<20>::DepuisTexte(v));
}
bool EnvoyerNomCursus(const std::string& v) {
  return ModifierLibelleCursusCourantParService(TChaineCourte<50>::DepuisTexte(v));
}
bool EnvoyerCodeCursus(const std::string& v) {
  return ModifierCodeCursusCourantParService(TChaineCourte<20>::DepuisTexte(v));
}
bool EnvoyerDureeApport(const int32_t& v) { return ModifierQuotiteApportMatiereCourantParService(v); }

// Blanks (code 32 or less) at either end removed.
std::string SansBlancsModulesCursus(const std::string& texte) {
  // The kept text is the half-open range from debut to fin: "  TD " (5 characters) gives 2 and 4,
  // hence "TD". A text of blanks alone brings debut up to fin and gives an empty string. Without
  // the unsigned casts, accented bytes could be negative where char is signed and would be cut as
  // blanks.
  size_t debut = 0, fin = texte.size();
  while (debut < fin && static_cast<unsigned char>(texte[debut]) <= ' ') ++debut;
  while (fin > debut && static_cast<unsigned char>(texte[fin - 1]) <= ' ') --fin;
  return texte.substr(debut, fin - debut);
}

// The exact (name, code) of index 3, 0 when none.
template <class A>
uint32_t ChercherNomEtCodeVrex(const std::string& nom, const std::string& code) {
  // The search key is written into the current record itself, so the name and code of the record
  // that was current are overwritten. Callers must not count on the former current record after
  // this. Modules and curricula share the record type, and A selects the table.
  TypeCursusMemoire& c = CourantVrex<A>();
  c.Libelle = Type_ChaineCourte50::DepuisTexte(nom);
  c.Code = Type_ChaineCourte20::DepuisTexte(code);
  return ChercherExactVrex(A::Tampon(), kIndexCursusLibelleCode);
}

// The contribution (subject, genre, owner, typology), 0 when none.
uint32_t ChercherApportVrex(uint32_t matiere, uint8_t genre, uint32_t element, uint32_t typologie) {
  // These four fields form the key of the index, so each must be set before the search or a
  // leftover value of the previous record would take part in it. The duration is not part of the
  // key: the same subject, type and owner with another duration finds the same contribution.
  TypeApportMatiereMemoire& a = CourantVrex<TCleMatiereTypeVrex>();
  a.Matiere = matiere;
  a.Genre = genre;
  a.Element = element;
  a.Typologie = typologie;
  return ChercherExactVrex(TCleMatiereTypeVrex::Tampon(), TNetApportMatiere::kIndexElement);
}

// The shared steps of the two contribution creations.
template <class A, class Echec>
uint32_t AjouterApportVrex(uint32_t matiere, const std::string& type, const std::string& duree, uint32_t element,
                           uint8_t genre, Echec&& echec) {
  // Both keys and the duration are checked before the typology step, which may create a record. A
  // bad key or a malformed duration thus raises before anything is added.
  VerifierCleVrex<A>(element);
  VerifierCleMatiere(matiere);
  const int32_t centiemes = LireDureeMatiereTypeVrex(duree);
  const uint32_t typologie = ChercherOuCreerTypologie(type);
  // An existing contribution is answered as it is.
  if (const uint32_t existant = ChercherApportVrex(matiere, genre, element, typologie)) return existant;
  // The callback has to raise, as those of both callers do; if it returned, the line below would
  // answer the number of whatever contribution is current.
  if (!AjouterApportALaMatierePourLElementDuGenreParService(centiemes, matiere, element, genre, typologie, true))
    echec();
  return XiArticleCourant(TCleMatiereTypeVrex::Tampon());
}

}  // namespace

// Serves modules and curricula alike, since both are held in the same record type.
std::string LireNomCursusVrex(const TypeCursusMemoire& c) { return c.Libelle.Texte(); }
std::string LireCodeCursusVrex(const TypeCursusMemoire& c) { return c.Code.Texte(); }
bool EstCursusExtraitVrex(const TypeCursusMemoire& c) { return c.EstExtrait != 0; }
uint32_t MatiereDeApportVrex(const TypeApportMatiereMemoire& a) { return a.Matiere; }
std::string TypeDeApportVrex(const TypeApportMatiereMemoire& a) {
  std::string libelle;
  LibelleTypologieCours(GetBaseCourante(), a.Typologie, libelle);
  return libelle;
}

// Goes through minutes, then seconds: 90 minutes become 5400 seconds, written as 1, the separator
// and 30. The 64-bit minutes keep the multiplication by 60 out of 32-bit arithmetic.
std::string CentiemesEnHeuresVrex(int32_t centiemes, const std::string& separateur) {
  const int64_t minutes = TCustomTime::CentiemesEnMinutes(centiemes);
  return TCustomTime::SecondesEnChaine(TModeSecondes::HeuresMinutes, separateur, minutes * 60, "0", "00", "");
}

// Answers for the contribution that is current, so a key check must come first.
int32_t DureeApportCourantVrex() { return CourantVrex<TCleMatiereTypeVrex>().Apport; }

// Reads the text as minutes, raising on spaces or a malformed field, then converts to the
// hundredths in which the contribution stores its duration. It is the reverse of
// CentiemesEnHeuresVrex and serves both creation and modification.
int32_t LireDureeMatiereTypeVrex(std::string_view texte) {
  const int32_t minutes =
      LireMinutesValideesVrex(&SupVrexModulesCursusDureeAvecEspaces, &SupVrexMatieresMHChampMalForme, texte);
  return static_cast<int32_t>(TCustomTime::MinutesEnCentiemes(minutes));
}

// The slots go by position: read the stored value, validate the requested text, turn it into a
// value, compare it with the stored one, send it, and the message for a failed change.
const TProprieteVrex<TCleModuleVrex, std::string> kNomModuleVrex{
    &LireNomCursusVrex,      &ValiderNomModule, &TexteDemandeModulesCursus,
    &EgauxNomsModulesCursus, &EnvoyerNomModule, SupVrexModulesCursusEchecModificationLibelleModule_D};
// With the comparison used for codes, "ab1" requested over a stored "AB1" counts as equal.
const TProprieteVrex<TCleModuleVrex, std::string> kCodeModuleVrex{
    &LireCodeCursusVrex,      &ValiderCodeModule, &TexteDemandeModulesCursus,
    &EgauxCodesModulesCursus, &EnvoyerCodeModule, SupVrexModulesCursusEchecModificationCodeModule_D};
const TProprieteVrex<TCleCursusVrex, std::string> kNomCursusVrex{
    &LireNomCursusVrex,      &ValiderNomCursus, &TexteDemandeModulesCursus,
    &EgauxNomsModulesCursus, &EnvoyerNomCursus, SupVrexModulesCursusEchecModificationLibelleCursus_D};
const TProprieteVrex<TCleCursusVrex, std::string> kCodeCursusVrex{
    &LireCodeCursusVrex,      &ValiderCodeCursus, &TexteDemandeModulesCursus,
    &EgauxCodesModulesCursus, &EnvoyerCodeCursus, SupVrexModulesCursusEchecModificationCodeCursus_D};
// Here the conversion slot raises on a bad text, which is why the validation slot does nothing.
const TProprieteVrex<TCleMatiereTypeVrex, int32_t> kDureeMatiereTypeVrex{
    &StockeDureeApport,         &SansValidationModulesCursus, &LireDureeMatiereTypeVrex,
    &EgalesDureesModulesCursus, &EnvoyerDureeApport,          SupVrexModulesCursusEchecModificationDuree_D};

void ModulesDuCursusVrex(uint32_t cursus, std::vector<uint32_t>& modules) { ListerModulesDeCursus(cursus, modules); }
void CursusDuModuleVrex(uint32_t module, std::vector<uint32_t>& cursus) { ListerCursusDeModule(module, cursus); }
// The number is unused: the walk starts from the current curriculum, so a call without the key
// check would list the classes of another one.
void ClassesDuCursusVrex(uint32_t, std::vector<uint32_t>& classes) {
  // The key check left the curriculum current.
  PourChaqueClasseDuCursus([&classes] {
    AjouterClasseCouranteAListe(classes);
    return false;
  });
}
// The genre tells owners apart in the shared contribution table: owner 5 as a module and owner 5
// as a curriculum have separate contributions.
void ApportsDuModuleVrex(uint32_t module, std::vector<uint32_t>& apports) {
  ListerApportsMatiere(module, ApportModule, apports);
}
void ApportsDuCursusVrex(uint32_t cursus, std::vector<uint32_t>& apports) {
  ListerApportsMatiere(cursus, ApportCursus, apports);
}

// Only the existence of the link matters; its number, received in lien, is dropped.
bool ModuleDansCursusVrex(uint32_t module, uint32_t cursus) {
  uint32_t lien = 0;
  return ChercherRelationCursusModule(module, cursus, lien);
}
// The service takes the curriculum first, the reverse of this function's order. Both are plain
// integers, so the compiler would not notice a swap.
bool AjouterModuleAuCursusVrex(uint32_t module, uint32_t cursus) {
  return AjouterModuleCursusParService(cursus, module);
}
bool EnleverModuleDuCursusVrex(uint32_t module, uint32_t cursus) {
  return EnleverModuleCursusParService(cursus, module);
}

void SupprimerModulesVrex(const std::vector<uint32_t>& modules) { SupprimerTableauModuleParService(modules); }
void SupprimerCursusVrex(const std::vector<uint32_t>& cursus) { SupprimerTableauCursusParService(cursus); }

// Finds the typology by its trimmed name or creates it, and leaves it as the table's current
// article. Lengths are judged after trimming, while the creation messages quote the text as it was
// received.
uint32_t AccederOuCreerTypologie(const std::string& type, bool structure) {
  const std::string libelle = SansBlancsModulesCursus(type);
  // A type made of blanks alone ends here too, since trimming leaves it empty.
  if (libelle.empty()) LeverEchecServiceVrex(SupVrexModulesCursusEchecTypeVide);
  VerifierTexteVrex(kRegleTypeMatiereType, libelle);
  void* t = TamponTableVrex(TableTypologieCoursCourante());
  // There is no table buffer without a base; raising here keeps the writes below off a null
  // pointer.
  if (!t) LeverEchecServiceVrex(SupVrexModulesCursusEchecCreationType_S, type);
  // The name goes into the current record as the search key, replacing the name that was there.
  static_cast<TypeTypologieCoursMemoire*>(t)->Nom = Type_ChaineCourte13::DepuisTexte(libelle);
  // Creation is tried only when the search answers 0, and the message is raised only when that
  // creation fails as well. The structure flag affects a new typology alone; one that was found
  // keeps its own.
  if (ChercherExactVrex(t, TNetTypologieCours::kIndexNom) == 0 && !CreerTypologieCoursParService(libelle, structure ? 1 : 0))
    LeverEchecServiceVrex(SupVrexModulesCursusEchecCreationType_S, type);
  return XiArticleCourant(t);
}

// Asks for a structure when creating, then refuses a typology whose structure is ST_Aucune. An
// existing name can therefore be found and still be rejected for contributions.
uint32_t ChercherOuCreerTypologie(const std::string& type) {
  const uint32_t typologie = AccederOuCreerTypologie(type, true);
  // The typology found or made is the table's current article.
  if (static_cast<TypeTypologieCoursMemoire*>(TamponTableVrex(TableTypologieCoursCourante()))->Structure == ST_Aucune)
    LeverEchecServiceVrex(SupVrexModulesCursusEchecTypeStructureAucune_S, type);
  return typologie;
}

// ------------------------------------------------- the operations of their own

TTqVrexCleModule TVrexModulesCursus::CreerModule(const std::string& ANom, const std::string& ACode) {
  // Both texts are checked before the conversion to short strings of 50 and 20, so an overlong one
  // raises its own message instead of reaching the conversion.
  ValiderNomModule(ANom);
  ValiderCodeModule(ACode);
  return static_cast<TTqVrexCleModule>(CreerVrex<TCleModuleVrex>(
      [&] {
        return CreerModuleAvecCodeParService(TChaineCourte<50>::DepuisTexte(ANom),
                                             TChaineCourte<20>::DepuisTexte(ACode));
      },
      [&] { LeverEchecServiceVrex(SupVrexModulesCursusCreationModuleImpossible_SS, ANom, ACode); }));
}

TTqVrexCleCursus TVrexModulesCursus::CreerCursus(const std::string& ANom, const std::string& ACode) {
  ValiderNomCursus(ANom);
  ValiderCodeCursus(ACode);
  return static_cast<TTqVrexCleCursus>(CreerVrex<TCleCursusVrex>(
      [&] {
        return CreerCursusParService(TChaineCourte<50>::DepuisTexte(ANom), TChaineCourte<20>::DepuisTexte(ACode));
      },
      [&] { LeverEchecServiceVrex(SupVrexModulesCursusCreationCursusImpossible_SS, ANom, ACode); }));
}

// Name and code must both match: a module with the same name but another code is not found. A pair
// that is not found raises; 0 is not answered.
TTqVrexCleModule TVrexModulesCursus::AccederModuleParNomEtCode(const std::string& ANom, const std::string& ACode) {
  ValiderNomModule(ANom);
  ValiderCodeModule(ACode);
  const uint32_t module = ChercherNomEtCodeVrex<TCleModuleVrex>(ANom, ACode);
  if (module == 0) LeverEchecVrex(SupVrexModulesCursusModuleIntrouvable_SS, ANom, ACode);
  return static_cast<TTqVrexCleModule>(module);
}

TTqVrexCleCursus TVrexModulesCursus::AccederCursusParNomEtCode(const std::string& ANom, const std::string& ACode) {
  ValiderNomCursus(ANom);
  ValiderCodeCursus(ACode);
  const uint32_t cursus = ChercherNomEtCodeVrex<TCleCursusVrex>(ANom, ACode);
  if (cursus == 0) LeverEchecVrex(SupVrexModulesCursusCursusIntrouvable_SS, ANom, ACode);
  return static_cast<TTqVrexCleCursus>(cursus);
}

// The two checks place records in different tables, so the contribution is still current when its
// subject is compared and changed. Asking for the subject it already has returns without calling
// the service.
void TVrexModulesCursus::ModifierMatiereMatiereType(TTqVrexCleMatiereType AMatiereType, TTqVrexCleMatiere AMatiere) {
  const uint32_t apport = static_cast<uint32_t>(AMatiereType), matiere = static_cast<uint32_t>(AMatiere);
  VerifierCleMatiereType(apport);
  VerifierCleMatiere(matiere);
  if (CourantVrex<TCleMatiereTypeVrex>().Matiere == matiere) return;
  if (!ModifierMatiereApportMatiereCourantParService(matiere))
    LeverEchecServiceVrex(SupVrexModulesCursusEchecModificationMatiereMatiereType_D, matiere);
}

// The type is resolved before the contribution is touched, so an empty, overlong or refused type
// leaves it unchanged. Unlike the subject, the same type is sent to the service again.
void TVrexModulesCursus::ModifierTypeMatiereType(TTqVrexCleMatiereType AMatiereType, const std::string& AType) {
  const uint32_t apport = static_cast<uint32_t>(AMatiereType);
  VerifierCleMatiereType(apport);
  const uint32_t typologie = ChercherOuCreerTypologie(AType);
  // The contribution current again: a typology's creation may have read its table.
  VerifierCleMatiereType(apport);
  if (!ModifierTypeApportMatiereCourantParService(typologie))
    LeverEchecServiceVrex(SupVrexModulesCursusEchecAModifTypeMatiereType_DS, apport, AType);
}

TTqVrexCleMatiereType TVrexModulesCursus::AjouterUneMatiereTypeDureeAUnModule(TTqVrexCleMatiere AMatiere,
                                                                              const std::string& AType,
                                                                              const std::string& ADuree,
                                                                              TTqVrexCleModule AModule) {
  const uint32_t matiere = static_cast<uint32_t>(AMatiere), module = static_cast<uint32_t>(AModule);
  // The key type and the genre must agree: the first decides which table checks the owner's
  // number, the second is stored with the contribution.
  return static_cast<TTqVrexCleMatiereType>(
      AjouterApportVrex<TCleModuleVrex>(matiere, AType, ADuree, module, ApportModule, [&] {
        LeverEchecServiceVrex(SupVrexModulesCursusEchecAjoutMatiereTypeAuModule_DSD, matiere,
                              AType, module);
      }));
}

TTqVrexCleMatiereType TVrexModulesCursus::AjouterUneMatiereTypeDureeAUnCursus(TTqVrexCleMatiere AMatiere,
                                                                              const std::string& AType,
                                                                              const std::string& ADuree,
                                                                              TTqVrexCleCursus ACursus) {
  const uint32_t matiere = static_cast<uint32_t>(AMatiere), cursus = static_cast<uint32_t>(ACursus);
  // Same steps as for a module, with the curriculum's key type and genre changed together.
  return static_cast<TTqVrexCleMatiereType>(
      AjouterApportVrex<TCleCursusVrex>(matiere, AType, ADuree, cursus, ApportCursus, [&] {
        LeverEchecServiceVrex(SupVrexModulesCursusEchecAjoutMatiereTypeAuCursus_DSD, matiere,
                              AType, cursus);
      }));
}

// The deletion takes no number and removes the current contribution, so the key check just before
// it decides which one goes.
void TVrexModulesCursus::EnleverMatiereType(TTqVrexCleMatiereType AMatiereType) {
  const uint32_t apport = static_cast<uint32_t>(AMatiereType);
  VerifierCleMatiereType(apport);
  if (!SupprimerApportMatiereCourantParService())
    LeverEchecServiceVrex(SupVrexModulesCursusEchecSuppressionMatiereType_D, apport);
}

}  // namespace tq
