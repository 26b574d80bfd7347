/*
 * Creates, duplicates and modifies resources: teachers, classes, TD groups, options, rooms and
 * others. CreerRessource writes the record, then builds what goes with it according to kind:
 * labels or quotas, availabilities, a class's first partition, relations. Dupliquer goes through
 * CreerRessource with one candidate name after another, then copies over what creation had filled
 * with defaults. Both work inside a transaction, so a resource is not left half equipped. Modifier
 * takes a whole record from the caller but keeps the stored identity, kind and teacher password.
 */
#include "services/business/service_ressource.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/digests/nom_copie.h"
#include "base/resultats/catalogue.h"
#include "model/entities/apport_matiere.h"
#include "model/entities/calendrier.h"
#include "model/entities/partition.h"
#include "model/entities/publication_internet.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "net/ordres/codage.h"
#include "services/framework/creation_services.h"
#include "services/framework/objet_net_article.h"
#include "services/framework/operation_service.h"
#include "services/framework/proxy_auto.h"
#include "services/interfaces/service_partition.h"
#include "services/interfaces/service_personnalisation_cursus.h"
#include "services/interfaces/service_professeur.h"
#include "services/interfaces/service_relation_ressources.h"
#include "services/interfaces/service_salle.h"

namespace tq {

namespace {

constexpr int32_t kLongueurMotDePasseParDefaut = 12;
constexpr int32_t kLongueurMotDePasseMaximale = 30;  // the record's field

bool EstTDOuOption(uint8_t genre) { return genre == GenreTD || genre == GenreOption; }

// A new teacher's password: capitals, digits and small letters, none twice.
// Kept in the record only (the file and the peers read it there).
std::string NouveauMotDePasse() {
  // The configured length is brought into 1 to 30: 0 or less gives 12, 50 gives 30, and 8 stays 8.
  int32_t longueur = THttpParametres::GetLongueurMotDePasse();
  if (longueur <= 0) longueur = kLongueurMotDePasseParDefaut;
  longueur = std::min(longueur, kLongueurMotDePasseMaximale);
  TOptionsCode options;
  options.SansDoublon = true;
  options.AvecChiffres = true;
  options.AvecMinuscules = true;
  return TCustomCodage::GenererMotDePasse(longueur, options);
}

}  // namespace

// Returns the number of the right to check, or 0 when the kind needs none. Each kind has three
// consecutive numbers, for creation, deletion and modification: 15, 16, 17 for teachers, 18, 19,
// 20 for classes.
int TServiceRessource::DroitCreation(uint8_t genre) {
  switch (genre) {
    case GenreProfesseur:
      return 15;
    case GenreClasse:
      return 18;
    case GenreTD:
    case GenreOption:
      return 21;
    case GenreSalle:
      return 27;
    default:
      return 0;
  }
}

int TServiceRessource::DroitModification(uint8_t genre) {
  switch (genre) {
    case GenreProfesseur:
      return 17;
    case GenreClasse:
      return 20;
    case GenreTD:
    case GenreOption:
      return 23;
    case GenreSalle:
      return 29;
    default:
      return 0;
  }
}

int TServiceRessource::DroitSuppression(uint8_t genre) {
  switch (genre) {
    case GenreProfesseur:
      return 16;
    case GenreClasse:
      return 19;
    case GenreTD:
    case GenreOption:
      return 22;
    case GenreSalle:
      return 28;
    default:
      return 0;
  }
}

void TServiceRessource::LireRessource(uint32_t ressource, uint32_t options, TypeRessourceMemoire& r) {
  LireArticle(GetNetRessource(), ressource, options, &r);
}

void TServiceRessource::VerifierDroitModification(const TypeRessourceMemoire& r) {
  // A right of 0 means that nothing is checked for this kind.
  if (const int droit = DroitModification(r.Genre)) TOperationService::VerifierDroit(droit);
}

Ref<IResultat> TServiceRessource::CreerRessource(TypeGenreRessource AGenre, const std::string& ACode,
                                                 const std::string& ANom, const std::string& APrenom,
                                                 uint32_t ANumeroPartition, bool ACreerRelationsTDs, uint32_t AEffectif,
                                                 uint32_t& ANumeroCree) {
  TOperationService operation;
  Ref<IResultat> resultat;
  // Opened before the first write and covering all the companion records as well as the resource
  // itself.
  TGardeTransaction transaction(*this, resultat);
  const uint8_t genre = static_cast<uint8_t>(AGenre);
  if (const int droit = DroitCreation(genre)) TOperationService::VerifierDroit(droit);
  // Only the kind's default TD or option goes without partition.
  if (EstTDOuOption(genre) && !ANumeroPartition && (!ACode.empty() || !ANom.empty()))
    RefuserAvec<TResultatBaseCreationImpossible>();
  // Stays 0 unless a TD or option is created in a partition. The later steps use it to tell
  // whether there is an owning class, and proprio is filled only in that case.
  uint32_t proprietaire = 0;
  TypeRessourceMemoire proprio;
  if (ANumeroPartition) {
    TypePartitionMemoire partition;
    // Read for any kind given a partition, which checks the number; only TDs and options take
    // their owner from it.
    LireArticle(GetNetPartition(), ANumeroPartition, 0, &partition);
    if (EstTDOuOption(genre)) {
      proprietaire = partition.Classe;
      LireRessource(proprietaire, 0, proprio);
    }
  }
  TNetRessource* ressources = GetNetRessource();
  TypeRessourceMemoire r;
  TRessource::InitialiserEnregistrement(r, genre, AEffectif);
  r.Code = Type_ChaineCourte16::DepuisTexte(ACode);
  r.Nom = Type_ChaineCourte30::DepuisTexte(ANom);
  if (genre == GenreProfesseur) {
    r.Prenom = Type_ChaineCourte30::DepuisTexte(APrenom);
    r.MotDePasse = Type_ChaineCourte30::DepuisTexte(NouveauMotDePasse());
  }
  // The default calendar is the one of empty label, whatever its article.
  if (EstGenreEleves(genre)) r.Eleves.Calendrier = proprietaire ? proprio.Eleves.Calendrier : GetCalendrierParDefaut();
  r.Partition = ANumeroPartition;
  CreerArticle(ressources, &r, ANumeroCree);
  const uint32_t cree = ANumeroCree;
  // The kind's default article stops here: it gets no label, availabilities, partition or
  // relation.
  if (ressources->EstArticleParDefaut(cree)) return resultat;

  // Receives the number of each companion record in turn; the value is overwritten by the next
  // call and not used.
  uint32_t compagnon = 0;
  if (genre == GenreProfesseur) {
    Ref<IServiceProfesseur> professeurs;
    GetServiceProfesseurDeListe(ListeProxies(), professeurs);
    professeurs->AjouterQuotites(cree, compagnon);
  } else if (EstGenreEleves(genre)) {
    AjouterLibelleClasse(cree, "", compagnon);
  } else if (genre == GenreSalle) {
    Ref<IServiceSalle> salles;
    GetServiceSalleDeListe(ListeProxies(), salles);
    salles->AjouterLibelleSalle(cree, "", compagnon);
  }
  Ref<IResultat> copie;
  // A new resource starts with the availabilities of its kind's default resource. Dupliquer later
  // copies the source's instead.
  CopierDisponibilites(kDisponibilitesRessource, GetRessourceParDefautGenre(genre), copie, cree);
  if (genre == GenreClasse) {
    Ref<IServicePartition> partitions;
    GetServicePartitionDeListe(ListeProxies(), partitions);
    // A class gets a first partition at once, with an empty name.
    partitions->Creer("", cree, compagnon);
  }
  Ref<IServiceRelationRessources> relations;
  GetServiceRelationRessourcesDeListe(ListeProxies(), relations);
  // The resource's relation with itself. The relation service reads the resource's kind, code and
  // name from the table, so the record must already be there.
  relations->Creer(cree, compagnon, false);
  if (proprietaire) {
    // Ties the TD or option to the class that owns its partition.
    CreerRelationRessources(proprietaire, cree, compagnon, false);
    // Links between TDs are made only for a TD whose owner is a class, and only when the caller
    // asks for them.
    if (genre == GenreTD && proprio.Genre == GenreClasse && ACreerRelationsTDs) {
      std::vector<uint32_t> tds;
      if (ListerRessourcesContenuesDuGenre(proprietaire, GenreTD, ANumeroPartition, tds) > 0) {
        uint32_t liens = 0;
        AjouterLiensAvecTableauRessources(cree, tds, liens, OOT_AnnulerSiErreur, false);
      }
    }
    // Done last, once the new resource and its links are in place for the colours to take into
    // account.
    AttribuerCouleursPartitions(proprietaire);
  }
  return resultat;
}

Ref<IResultat> TServiceRessource::Dupliquer(uint32_t ANumeroRessource, uint32_t ANumeroPartition,
                                            uint32_t& ANumeroCree) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TypeRessourceMemoire source;
  LireRessource(ANumeroRessource, 0, source);
  // Only student kinds can be copied: the code below reads and writes the Eleves part of the
  // record, which other kinds overlay with their own.
  if (!EstGenreEleves(source.Genre)) RefuserAvec<TResultatBaseContexteIncorrect>();
  // Checked ahead of the naming loop, so a user without the right is turned away before any name
  // is tried.
  TOperationService::VerifierDroit(DroitCreation(source.Genre));
  TNomCopie noms;
  noms.Initialiser(source.Nom.Texte(), "", "", false, 100, 30);
  // A copy in another partition may keep the name.
  std::string candidat = source.Genre == GenreClasse ? noms.NomSuivant() : source.Nom.Texte();
  const TypeGenreRessource genre = static_cast<TypeGenreRessource>(source.Genre);
  uint32_t cree = 0;
  Ref<IResultat> dernierEchec;
  // Tries names until a creation succeeds. It gives up when the source has no name to derive from
  // or when the name generator is exhausted.
  for (;;) {
    cree = 0;
    try {
      CreerRessource(genre, source.Code.Texte(), candidat, source.Prenom.Texte(), ANumeroPartition, true, 0, cree);
      if (cree) break;
    } catch (EResultat& e) {
      // A missing right fails every name alike.
      auto* droits = dynamic_cast<TResultatBaseDroitsInsuffisants*>(e.GetResultat().get());
      if (droits) throw;
      // Kept so that, if every name fails, the caller receives the real reason of the last
      // refusal.
      dernierEchec = e.GetResultat();
    }
    if (source.Nom.Texte().empty() || noms.EstEpuise()) break;
    candidat = noms.NomSuivant();
  }
  if (!cree) {
    if (dernierEchec) dernierEchec->Declencher();
    // Reached when the attempts produced neither a number nor an exception.
    RefuserAvec<TResultatBaseCreationImpossible>();
  }
  ANumeroCree = cree;
  Ref<IResultat> copie;
  CopierDisponibilites(kDisponibilitesRessource, ANumeroRessource, copie, cree);
  CopierPersonnalisationsCursus(ANumeroRessource, cree);
  TypeRessourceMemoire r;
  // The created record is read back and given selected fields of the source, rather than
  // overwritten by it, so the copy keeps its own number, name and partition.
  LireRessource(cree, 0, r);
  r.MaxHeuresJour = source.MaxHeuresJour;
  r.MaxHeuresHebdo = source.MaxHeuresHebdo;
  r.Eleves.Calendrier = source.Eleves.Calendrier;
  r.Eleves.Cursus = source.Eleves.Cursus;
  r.HorsEnseignement = source.HorsEnseignement;
  r.Eleves.LiensSelonEleves = source.Eleves.LiensSelonEleves;
  // Written before the partitions are duplicated, so the copy already has its calendar and
  // curriculum when the partition service works on it.
  ModifierArticle(GetNetRessource(), cree, &r);
  if (source.Genre == GenreClasse) {
    std::vector<uint32_t> partitions;
    ListerPartitionsDeClasse(ANumeroRessource, partitions);
    if (!partitions.empty()) {
      Ref<IServicePartition> service;
      GetServicePartitionDeListe(ListeProxies(), service);
      uint32_t copiePartition = 0;
      // Each partition of the source is rebuilt under the new class; copiePartition only receives
      // the numbers and is not read.
      for (uint32_t p : partitions) service->DupliquerPourLaClasseNumero(p, cree, copiePartition);
    }
  }
  AttribuerCouleursPartitions(cree);
  return resultat;
}

// Repeats the source's curriculum adjustments on the copy. With none to repeat it returns before
// fetching the service.
Ref<IResultat> TServiceRessource::CopierPersonnalisationsCursus(uint32_t source, uint32_t copie) {
  std::vector<uint32_t> personnalisations;
  if (ListerRelationsApportPeriodeDeRessource(source, personnalisations) == 0) return nullptr;
  Ref<IServicePersonnalisationCursus> service;
  GetServicePersonnalisationCursusDeListe(ListeProxies(), service);
  TNetRelationApportPeriode* table = GetNetRelationApportPeriode();
  for (uint32_t p : personnalisations) {
    TypeRelationApportPeriodeMemoire rel;
    LireArticle(table, p, 0, &rel);
    uint32_t cree = 0;
    service->CreerOuModifier(copie, rel.Apport, rel.Calendrier, rel.Periode, cree);
    // Comes after CreerOuModifier, which sets up the adjustment for the same Apport that this call
    // then ticks or unticks.
    service->CreerOuModifierCoche(copie, rel.Apport, rel.Coche != 0, cree);
  }
  return nullptr;
}

// Replaces a resource's record by the caller's. The table name, the default article, the right and
// the kind are checked before anything is written.
Ref<IResultat> TServiceRessource::Modifier(uint32_t ANumeroRessource, TObjetNetArticle* ARessource) {
  TOperationService operation;
  TNetRessource* ressources = GetNetRessource();
  // Another table's record would be copied over a resource's.
  if (!ARessource || !ARessource->Enregistrement() || ARessource->NomTable() != TNetRessource::Description().Nom)
    RefuserAvec<TResultatBaseContexteIncorrect>();
  TypeRessourceMemoire stocke;
  LireRessource(ANumeroRessource, kRefuserArticleParDefaut, stocke);
  // The right is chosen from the stored kind, not from the one in the submitted record, which the
  // caller controls.
  VerifierDroitModification(stocke);
  TypeRessourceMemoire r;
  // A byte copy of the full record, which is why the table name had to match first: the source
  // must have this very layout.
  std::memcpy(&r, ARessource->Enregistrement(), sizeof r);
  // The kind's part overlays the others': a kind change would read one
  // kind's fields as another's.
  if (r.Genre != stocke.Genre) RefuserAvec<TResultatBaseContexteIncorrect>();
  // The identity comes from the stored record, so a submitted record carrying another number
  // cannot pass itself off as that resource.
  r.Numero = stocke.Numero;
  r.Ident = stocke.Ident;
  // A teacher's password is put back from the stored record; whatever the submitted one holds in
  // that field is ignored.
  if (r.Genre == GenreProfesseur) r.MotDePasse = stocke.MotDePasse;
  ModifierArticle(ressources, ANumeroRessource, &r);
  return nullptr;
}

void TServiceRessource::DeclarerSerialisateursRessource(TProxyAutoServiceInvocable* proxy) {
  DeclarerSerialisateursArticles(proxy, InfoInterface<IServiceRessource>());
}

// Builds the proxy in steps, interface first and then the article serialisers, before registering
// it under the interface's identifier.
void TServiceRessource::DeclarerProxies() {
  auto* proxy = Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false);
  proxy->DeclarerInterface(InfoInterface<IServiceRessource>());
  DeclarerSerialisateursRessource(proxy);
  DeclarerProxy(IServiceRessource::IID, proxy);
}

TQ_DECLARER_CLASSE(TServiceRessource);

namespace {
// Initialising this constant registers the factory under number 35.
const bool gRessourceRecense = RecenserService(35, &FabriquerService<TServiceRessource>);
}  // namespace

}  // namespace tq
