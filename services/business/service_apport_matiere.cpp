/*
 * Adds, changes and deletes the records that give one element, a curriculum, a module or a class,
 * its quota of a subject and typology. A change checks the user's right and the articles it is
 * handed, reads the stored record, and looks for a new subject and typology pair across the
 * curricula concerned and their modules before writing it. A typology change that alters the
 * structure, like a deletion through Supprimer, also removes the contribution's personalisations,
 * which is why those paths run inside a transaction. Both deletions of several contributions go
 * through Supprimer for each article.
 */
#include "services/business/service_apport_matiere.h"

#include "base/resultats/catalogue.h"
#include "model/entities/apport_matiere.h"
#include "model/entities/cursus_module.h"
#include "model/entities/matiere.h"
#include "model/entities/typologie_cours.h"
#include "replica/base/net_xi.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"
#include "services/framework/proxy_auto.h"
#include "services/interfaces/service_personnalisation_cursus.h"

namespace tq {

namespace {

constexpr int kDroitApportsMatiere = 40;

// A missing element would be read as no element at all.
const TNumeroEtGenreApport& ElementVerifie(const TNumeroEtGenreApport* element) {
  // Declencher has to leave the function here, since the next line dereferences the pointer.
  if (!element) Ref<IResultat>(Nouveau<TResultatBaseContexteIncorrect>())->Declencher();
  element->VerifierArticle(0);
  return *element;
}

// Looks through the contributions of one element only, not those of related curricula or modules.
// An article that cannot be read is passed over. On a match its number goes to trouve when the
// caller asked for it; without a match trouve is left untouched, so callers must rely on the
// returned value.
bool AUnApportMatiereType(TNetApportMatiere* apports, uint32_t element, uint8_t genre, uint32_t matiere,
                          uint32_t type, uint32_t* trouve = nullptr) {
  std::vector<uint32_t> liste;
  ListerApportsMatiere(element, genre, liste);
  for (const uint32_t a : liste) {
    TypeApportMatiereMemoire e;
    if (apports->GetArticle(a, &e) && e.Matiere == matiere && e.Typologie == type) {
      if (trouve) *trouve = a;
      return true;
    }
  }
  return false;
}

// A curriculum itself; the curricula holding a module; none for a class.
std::vector<uint32_t> CursusConcernes(uint32_t element, uint8_t genre) {
  std::vector<uint32_t> cursus;
  // An empty list tells the callers to skip the check across curricula. That is the case for a
  // class, and also for a module that no curriculum holds.
  if (genre == ApportCursus)
    cursus.push_back(element);
  else if (genre == ApportModule)
    ListerCursusDeModule(element, cursus);
  return cursus;
}

}  // namespace

// The search covers the curricula first, then their modules, and raises only once at the end. When
// the element is a module, its own contributions are searched too, because it is among the modules
// of the curricula holding it. Callers must therefore not ask about a pair that the contribution
// being changed already has: it would conflict with itself.
void TServiceApportMatiere::VerifierUniciteMatiereType(uint32_t matiere, uint32_t type,
                                                       const std::vector<uint32_t>& cursus) {
  TNetApportMatiere* apports = GetNetApportMatiere();
  bool conflit = false;
  std::vector<uint32_t> modules;
  for (const uint32_t c : cursus) {
    if (AUnApportMatiereType(apports, c, ApportCursus, matiere, type)) conflit = true;
    std::vector<uint32_t> m;
    ListerModulesDeCursus(c, m);
    // A module shared by two of the curricula is listed twice; this costs a second look but does
    // not change the answer.
    modules.insert(modules.end(), m.begin(), m.end());
  }
  for (const uint32_t m : modules)
    if (!conflit && AUnApportMatiereType(apports, m, ApportModule, matiere, type)) conflit = true;
  if (conflit) Ref<IResultat>(Nouveau<TResultatBaseCreationImpossible>())->Declencher();
}

// The callers open their transaction before coming here, so that the removed links and the change
// to the contribution stand or fall together.
void TServiceApportMatiere::EnleverPersonnalisations(uint32_t apport) {
  Ref<IServicePersonnalisationCursus> personnalisations;
  GetServicePersonnalisationCursusDeListe(ListeProxies(), personnalisations);
  personnalisations->EnleverTousDApport(apport, OOT_AnnulerSiErreur);
}

Ref<IResultat> TServiceApportMatiere::AjouterApportALaMatierePourLElementDuGenre(
    int32_t AQuotite, uint32_t ANumeroMatiere, TNumeroEtGenreApport* ANumeroEtGenreApport, bool AAvecAjout,
    uint32_t& ANumeroCree, uint32_t ANumeroType) {
  TOperationService operation;
  Ref<IResultat> resultat;
  // The guard is given resultat by reference, so resultat must be declared before it and thus
  // outlive it.
  TGardeTransaction transaction(*this, resultat);
  VerifierArticle(GetNetMatiere(), ANumeroMatiere, 0);
  const TNumeroEtGenreApport& element = ElementVerifie(ANumeroEtGenreApport);
  TOperationService::VerifierDroit(kDroitApportsMatiere);
  TNetApportMatiere* apports = GetNetApportMatiere();
  // The element's own contribution is looked for before the check across curricula. In the other
  // order, adding to an existing pair would be refused as a duplicate instead of updating its
  // quota.
  if (uint32_t existant = 0;
      AUnApportMatiereType(apports, element.Numero, element.Genre, ANumeroMatiere, ANumeroType, &existant)) {
    ANumeroCree = existant;
    TypeApportMatiereMemoire a;
    LireArticle(apports, existant, 0, &a);
    // With AAvecAjout the quota is cumulative: 120 stored and 30 given make 150, and a negative
    // amount lowers it. Without it the stored 120 simply becomes 30. An addition of zero to an
    // existing contribution is refused, whereas zero is accepted as a replacement.
    if (AAvecAjout) {
      if (AQuotite == 0) Ref<IResultat>(Nouveau<TResultatBaseCreationImpossible>())->Declencher();
      a.Apport += AQuotite;
    } else {
      a.Apport = AQuotite;
    }
    ModifierArticle(apports, existant, &a);
    return resultat;
  }
  if (const std::vector<uint32_t> cursus = CursusConcernes(element.Numero, element.Genre); !cursus.empty())
    VerifierUniciteMatiereType(ANumeroMatiere, ANumeroType, cursus);
  TypeApportMatiereMemoire a;
  InitialiserApportMatiere(a);
  a.Element = element.Numero;
  a.Genre = element.Genre;
  a.Matiere = ANumeroMatiere;
  a.Typologie = ANumeroType;
  a.Apport = AQuotite;
  CreerArticle(apports, &a, ANumeroCree);
  return resultat;
}

Ref<IResultat> TServiceApportMatiere::Modifier(uint32_t ANumeroApportMatiere, int32_t AQuotite,
                                               uint32_t ANumeroMatiere, TNumeroEtGenreApport* ANumeroEtGenreApport,
                                               uint32_t ANumeroType) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  VerifierArticle(GetNetMatiere(), ANumeroMatiere, 0);
  VerifierArticle(GetNetTypologieCours(), ANumeroType, 0);
  const TNumeroEtGenreApport& element = ElementVerifie(ANumeroEtGenreApport);
  TOperationService::VerifierDroit(kDroitApportsMatiere);
  TNetApportMatiere* apports = GetNetApportMatiere();
  TypeApportMatiereMemoire a;
  LireArticle(apports, ANumeroApportMatiere, 0, &a);
  // A call that changes only the quota must skip the uniqueness check, which would find this very
  // contribution and refuse the change.
  if (a.Matiere != ANumeroMatiere || a.Typologie != ANumeroType) {
    if (const std::vector<uint32_t> cursus = CursusConcernes(element.Numero, element.Genre); !cursus.empty())
      VerifierUniciteMatiereType(ANumeroMatiere, ANumeroType, cursus);
    // Personalisations survive a typology change as long as both typologies have the same
    // structure. The comparison needs the old typology, so it has to come before the fields of a
    // are overwritten.
    if (a.Typologie != ANumeroType && GetStructureTypologie(a.Typologie) != GetStructureTypologie(ANumeroType))
      EnleverPersonnalisations(ANumeroApportMatiere);
  }
  a.Apport = AQuotite;
  a.Matiere = ANumeroMatiere;
  a.Element = element.Numero;
  a.Genre = element.Genre;
  a.Typologie = ANumeroType;
  ModifierArticle(apports, ANumeroApportMatiere, &a);
  return resultat;
}

// The given value replaces the quota, it is not added to it. Subject, typology and element stay as
// they are, so uniqueness cannot be affected and no check is made.
Ref<IResultat> TServiceApportMatiere::ModifierQuotite(uint32_t ANumeroApportMatiere, int32_t ADuree) {
  TOperationService operation;
  TOperationService::VerifierDroit(kDroitApportsMatiere);
  TNetApportMatiere* apports = GetNetApportMatiere();
  TypeApportMatiereMemoire a;
  LireArticle(apports, ANumeroApportMatiere, 0, &a);
  a.Apport = ADuree;
  ModifierArticle(apports, ANumeroApportMatiere, &a);
  return nullptr;
}

Ref<IResultat> TServiceApportMatiere::ModifierType(uint32_t ANumeroApportMatiere, uint32_t ANumeroType) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  VerifierArticle(GetNetTypologieCours(), ANumeroType, 0);
  TOperationService::VerifierDroit(kDroitApportsMatiere);
  TNetApportMatiere* apports = GetNetApportMatiere();
  TypeApportMatiereMemoire a;
  LireArticle(apports, ANumeroApportMatiere, 0, &a);
  // Asking for the typology already held succeeds without writing anything; it also keeps the
  // uniqueness check from meeting the contribution itself.
  if (a.Typologie != ANumeroType) {
    if (const std::vector<uint32_t> cursus = CursusConcernes(a.Element, a.Genre); !cursus.empty())
      VerifierUniciteMatiereType(a.Matiere, ANumeroType, cursus);
    // This must run before the new typology is assigned below, otherwise both sides would compare
    // equal and the personalisations would stay.
    if (GetStructureTypologie(a.Typologie) != GetStructureTypologie(ANumeroType))
      EnleverPersonnalisations(ANumeroApportMatiere);
    a.Typologie = ANumeroType;
    ModifierArticle(apports, ANumeroApportMatiere, &a);
  }
  return resultat;
}

// The stored element and typology are kept, so the new subject is checked together with the
// current typology. Personalisations are left alone, as they are removed only for a change of
// structure or a deletion. One article at most is written directly here, without a transaction
// guard.
Ref<IResultat> TServiceApportMatiere::ModifierMatiere(uint32_t ANumeroApportMatiere, uint32_t ANumeroMatiere) {
  TOperationService operation;
  VerifierArticle(GetNetMatiere(), ANumeroMatiere, 0);
  TOperationService::VerifierDroit(kDroitApportsMatiere);
  TNetApportMatiere* apports = GetNetApportMatiere();
  TypeApportMatiereMemoire a;
  LireArticle(apports, ANumeroApportMatiere, 0, &a);
  if (a.Matiere != ANumeroMatiere) {
    if (const std::vector<uint32_t> cursus = CursusConcernes(a.Element, a.Genre); !cursus.empty())
      VerifierUniciteMatiereType(ANumeroMatiere, a.Typologie, cursus);
    a.Matiere = ANumeroMatiere;
    ModifierArticle(apports, ANumeroApportMatiere, &a);
  }
  return nullptr;
}

Ref<IResultat> TServiceApportMatiere::Supprimer(uint32_t ANumeroApportMatiere) {
  TOperationService operation;
  TOperationService::VerifierDroit(kDroitApportsMatiere);
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TNetApportMatiere* apports = GetNetApportMatiere();
  VerifierArticle(apports, ANumeroApportMatiere, 0);
  EnleverPersonnalisations(ANumeroApportMatiere);
  SupprimerArticle(apports, ANumeroApportMatiere);
  return resultat;
}

Ref<IResultat> TServiceApportMatiere::SupprimerTableau(const std::vector<uint32_t>& ATableauApportsMatiere,
                                                       TypeOptionOperationTableau AOption) {
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Suppression;
  // Going through Supprimer applies the right check and the removal of personalisations to each
  // article. The lambda ignores its second parameter, since a deletion has no new number to give
  // back.
  return ExecuterTableau(
      GetNetApportMatiere(), ATableauApportsMatiere, AOption,
      [this](uint32_t a, uint32_t&) { return Supprimer(a); }, options);
}

Ref<IResultat> TServiceApportMatiere::SupprimerApportsDeLElementDuGenre(TNumeroEtGenreApport* ANumeroEtGenreApport,
                                                                        TypeOptionOperationTableau AOption) {
  TOperationService operation;
  const TNumeroEtGenreApport& element = ElementVerifie(ANumeroEtGenreApport);
  // Only a collector raised under OOT_AnnulerSiErreur leaves; any other
  // outcome answers nil.
  if (std::vector<uint32_t> apports; ListerApportsMatiere(element.Numero, element.Genre, apports) > 0)
    SupprimerTableau(apports, AOption);
  return nullptr;
}

Ref<IResultat> TServiceApportMatiere::SupprimerApportALaMatiereDeLElementDuGenre(
    uint32_t ANumeroMatiere, TNumeroEtGenreApport* ANumeroEtGenreApport) {
  TOperationService operation;
  const TNumeroEtGenreApport& element = ElementVerifie(ANumeroEtGenreApport);
  VerifierArticle(GetNetMatiere(), ANumeroMatiere, 0);
  // The deletion would otherwise need no right at all.
  operation.VerifierDroitAjoute(kDroitApportsMatiere);
  TNetApportMatiere* apports = GetNetApportMatiere();
  // The search takes the subject and the element but no typology. Its answer is verified before
  // the deletion, so a number that is not a valid article stops the operation there.
  const uint32_t apport = ChercherApportMatiere(ANumeroMatiere, element.Numero, element.Genre);
  VerifierArticle(apports, apport, 0);
  SupprimerArticle(apports, apport);
  return nullptr;
}

void TServiceApportMatiere::DeclarerProxies() {
  DeclarerProxy(IServiceApportMatiere::IID, NouveauProxyArticles(InfoInterface<IServiceApportMatiere>()));
}

TQ_DECLARER_CLASSE(TServiceApportMatiere);

namespace {
// The constant exists for its initialiser, which registers the service's factory during static
// initialisation; its value is not read here.
const bool gApportMatiereRecense = RecenserService(8, &FabriquerService<TServiceApportMatiere>);
}  // namespace

}  // namespace tq
