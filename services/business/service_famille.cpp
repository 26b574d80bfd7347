/*
 * Manages families, the set of genres each one accepts, and the relations that attach its
 * sub-families to elements. The genre set is a bit mask, and a sub-family can be given to an
 * element only if its family holds the bit of the element's genre. Single operations return null
 * or raise a refusal, while the array operations gather one outcome per entry and let the caller's
 * option decide what a failure means. Deletions go from the dependents up: relations, then
 * sub-families, then the family.
 */
#include "services/business/service_famille.h"

#include <memory>
#include <vector>

#include "base/containers/arrays.h"
#include "base/resultats/catalogue.h"
#include "base/resultats/resultat_operation_tableau.h"
#include "model/entities/famille.h"
#include "model/entities/numero_genre_famille.h"
#include "model/entities/relation_famille.h"
#include "model/entities/sous_famille.h"
#include "replica/base/net_xi.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"
#include "services/interfaces/service_sous_famille.h"

namespace tq {

namespace {

// A null array gives an empty list, so the array methods treat it as nothing to do.
std::vector<uint32_t> ArticlesDe(const TArrayOfNumero* tableau) {
  std::vector<uint32_t> articles;
  if (tableau)
    for (int32_t i = 0; i < tableau->GetNombreElements(); ++i) articles.push_back(tableau->GetElements(i));
  return articles;
}

bool DansTableau(const TArrayOfNumero* tableau, uint32_t article) {
  if (tableau)
    for (int32_t i = 0; i < tableau->GetNombreElements(); ++i)
      if (tableau->GetElements(i) == article) return true;
  return false;
}

// A genre above 7 is in no set.
bool GenreDans(TypeGenresFamilles genres, uint8_t genre) { return genre < 8 && ((genres >> genre) & 1); }

// A missing element would be read as no element at all.
const TNumeroEtGenreFamille& ElementFamille(const TNumeroEtGenreFamille* element) {
  if (!element) Ref<IResultat>(Nouveau<TResultatBaseContexteIncorrect>())->Declencher();
  return *element;
}

void GenreHorsFamille() { Ref<IResultat>(Nouveau<TResultatBaseContexteIncorrect>())->Declencher(); }

}  // namespace

Ref<IResultat> TServiceFamille::Creer(TypeGenresFamilles AGenres, const std::string& ANom, uint32_t& ANumeroCree) {
  TOperationService operation;
  TypeFamilleMemoire f;
  InitialiserFamille(f);
  f.Genres = AGenres;
  SetNomFamille(f, ANom);
  CreerArticle(GetNetFamille(), &f, ANumeroCree);
  return nullptr;
}

Ref<IResultat> TServiceFamille::ModifierNom(uint32_t ANumeroFamille, const std::string& ANom) {
  TOperationService operation;
  ChangerArticle<TypeFamilleMemoire>(GetNetFamille(), ANumeroFamille, kRefuserArticleParDefaut,
                                     [&](TypeFamilleMemoire& f) { SetNomFamille(f, ANom); });
  return nullptr;
}

// Shared by adding and removing. Unlike a rename, it does not pass kRefuserArticleParDefaut, so
// the default family's genres can change here; ModifierGenres places its own limit on that.
Ref<IResultat> TServiceFamille::ChangerGenre(uint32_t famille, TypeGenreFamilles genre, bool ajout) {
  TOperationService operation;
  ChangerArticle<TypeFamilleMemoire>(GetNetFamille(), famille, 0, [&](TypeFamilleMemoire& f) {
    // A genre of 8 or more has no bit in the set, so the genres stay as they were read.
    if (genre >= 8) return;
    // For genre 3 the bit is 00001000: adding it to 00000101 gives 00001101, and removing it from
    // 00001101 gives 00000101 again.
    const auto bit = static_cast<TypeGenresFamilles>(1u << genre);
    f.Genres =
        ajout ? static_cast<TypeGenresFamilles>(f.Genres | bit) : static_cast<TypeGenresFamilles>(f.Genres & ~bit);
  });
  return nullptr;
}

Ref<IResultat> TServiceFamille::AjouterGenre(uint32_t ANumeroFamille, TypeGenreFamilles AGenre) {
  return ChangerGenre(ANumeroFamille, AGenre, true);
}

Ref<IResultat> TServiceFamille::EnleverGenre(uint32_t ANumeroFamille, TypeGenreFamilles AGenre) {
  return ChangerGenre(ANumeroFamille, AGenre, false);
}

// Reduces the two masks to the genres that really change, then applies each as a separate entry. A
// genre to add counts only if absent, and one to subtract only if present. A genre in both masks
// is therefore flipped: added if the family lacked it, removed if it had it.
Ref<IResultat> TServiceFamille::ModifierGenres(uint32_t ANumeroFamille, TypeGenresFamilles AGenresAjoutes,
                                               TypeGenresFamilles AGenresSoustraits,
                                               TypeOptionOperationTableau AOption) {
  TOperationService operation;
  TNetFamille* familles = GetNetFamille();
  TypeFamilleMemoire f;
  LireArticle(familles, ANumeroFamille, 0, &f);
  // This snapshot is the reference for all the entries, because the family is rewritten after each
  // one.
  const TypeGenresFamilles reference = f.Genres;
  // The genres that change, each an entry of the family in the collector.
  std::vector<TypeGenreFamilles> genres;
  std::vector<uint32_t> entrees;
  for (int g = GF_Matieres; g <= GF_Modules; ++g) {
    const bool ajoute =
        GenreDans(AGenresAjoutes, static_cast<uint8_t>(g)) && !GenreDans(reference, static_cast<uint8_t>(g));
    const bool soustrait =
        GenreDans(AGenresSoustraits, static_cast<uint8_t>(g)) && GenreDans(reference, static_cast<uint8_t>(g));
    if (!ajoute && !soustrait) continue;
    genres.push_back(static_cast<TypeGenreFamilles>(g));
    // The same family number is repeated once per changed genre, so that each genre succeeds or
    // fails separately.
    entrees.push_back(ANumeroFamille);
  }
  size_t suivant = 0;
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Suppression;
  return ExecuterTableau(
      familles, entrees, AOption,
      [&](uint32_t famille, uint32_t&) -> Ref<IResultat> {
        // The entries are identical, so only the call order tells which genre is meant: one call
        // per entry, in sequence.
        const TypeGenreFamilles genre = genres[suivant++];
        // Only genres that change were kept, so absence from the snapshot means an addition. What
        // follows concerns removals.
        if (!GenreDans(reference, genre)) return AjouterGenre(famille, genre);
        // The default family may not lose GF_Matieres, though it may lose other genres.
        if (genre == GF_Matieres && familles->EstEnregistrementParDefaut(&f))
          Ref<IResultat>(Nouveau<TResultatBaseModifArticleParDefautFamilles>())->Declencher();
        // A genre still used by a relation of the family cannot be withdrawn, or that relation
        // would have a genre its family no longer accepts.
        if (std::vector<uint32_t> r; ListerRelationsFamilleDuGenre(famille, genre, r) > 0)
          Ref<IResultat>(Nouveau<TResultatBaseModificationElementImpossible>())->Declencher();
        return EnleverGenre(famille, genre);
      },
      options);
}

// Returns the family owning the sub-family, and refuses if that family does not accept the genre.
// Some callers need only the refusal.
uint32_t TServiceFamille::FamilleDeSousFamille(uint32_t sousFamille, uint8_t genre) {
  TypeSousFamilleMemoire s;
  LireArticle(GetNetSousFamille(), sousFamille, 0, &s);
  TypeFamilleMemoire f;
  LireArticle(GetNetFamille(), s.Famille, 0, &f);
  if (!GenreDans(f.Genres, genre)) GenreHorsFamille();
  return s.Famille;
}

Ref<IResultat> TServiceFamille::AjouterSousFamilleAElement(uint32_t ANumeroSousFamille,
                                                           TNumeroEtGenreFamille* ANumeroEtGenreElement,
                                                           uint32_t& ANumeroCree) {
  TOperationService operation;
  const TNumeroEtGenreFamille& element = ElementFamille(ANumeroEtGenreElement);
  TypeRelationFamilleMemoire r{};
  // The family is taken from the sub-family and not from the caller, so the two stored numbers
  // cannot disagree.
  r.Famille = FamilleDeSousFamille(ANumeroSousFamille, element.Genre);
  // The element is an article of its genre's table: an unknown one (an
  // IDENT the caller's replica does not hold arrives as 0) is refused,
  // never stored.
  VerifierArticle(Base()->ChercherTable(NomTableElementsDeGenre(element.Genre)), element.Numero, 0);
  r.SousFamille = ANumeroSousFamille;
  r.Element = element.Numero;
  r.Genre = element.Genre;
  CreerArticle(GetNetRelationFamille(), &r, ANumeroCree);
  return nullptr;
}

Ref<IResultat> TServiceFamille::EnleverSousFamilleAElement(uint32_t ANumeroSousFamille,
                                                           TNumeroEtGenreFamille* ANumeroEtGenreElement) {
  TOperationService operation;
  const TNumeroEtGenreFamille& element = ElementFamille(ANumeroEtGenreElement);
  // Called only for its checks; the returned family is not needed.
  FamilleDeSousFamille(ANumeroSousFamille, element.Genre);
  TNetRelationFamille* relations = GetNetRelationFamille();
  const uint32_t relation = ChercherRelationFamille(ANumeroSousFamille, element.Numero, element.Genre);
  // The search must have found a relation: 0 is not accepted here, so removing an assignment the
  // element does not have is refused.
  VerifierArticle(relations, relation, 0);
  SupprimerArticle(relations, relation);
  return nullptr;
}

// Removes every relation of one element to one family for one genre. An element with none is a
// success, unlike in the removal of a single sub-family.
Ref<IResultat> TServiceFamille::EnleverSousFamillesDeFamilleAElement(uint32_t famille, uint32_t element,
                                                                     uint8_t genre) {
  TypeFamilleMemoire f;
  LireArticle(GetNetFamille(), famille, 0, &f);
  if (!GenreDans(f.Genres, genre)) GenreHorsFamille();
  TNetRelationFamille* relations = GetNetRelationFamille();
  std::vector<uint32_t> liste;
  ListerRelationsFamilleElement(famille, element, genre, liste);
  for (const uint32_t r : liste) {
    VerifierArticle(relations, r, 0);
    SupprimerArticle(relations, r);
  }
  return nullptr;
}

Ref<IResultat> TServiceFamille::EnleverSousFamillesAElementDuGenre(TNumeroEtGenreFamille* ANumeroEtGenreElement,
                                                                   TypeOptionOperationTableau AOption) {
  TOperationService operation;
  const TNumeroEtGenreFamille& element = ElementFamille(ANumeroEtGenreElement);
  std::vector<uint32_t> familles;
  ListerFamillesDeGenre(element.Genre, familles);
  const uint32_t numero = element.Numero;
  const uint8_t genre = element.Genre;
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Suppression;
  return ExecuterTableau(
      GetNetRelationFamille(), familles, AOption,
      [&](uint32_t famille, uint32_t&) { return EnleverSousFamillesDeFamilleAElement(famille, numero, genre); },
      options);
}

// Gives the green sub-families to each element, leaves the grey ones as they are and removes the
// others. For an element holding 5, 6 and 7, with green {5, 8} and grey {6}, the relations to 5
// and 7 are deleted, 6 is kept, then 5 and 8 are created. Only families accepting the genre are
// examined.
Ref<IResultat> TServiceFamille::AffecterSousFamillesElements(TTableauNumerosEtGenreFamille* ANumerosEtGenreElements,
                                                             TArrayOfNumero* ATableauSousFamillesCocheVerte,
                                                             TArrayOfNumero* ATableauSousFamillesCocheGrise,
                                                             TypeOptionOperationTableau AOption) {
  TOperationService operation;
  if (!ANumerosEtGenreElements) Ref<IResultat>(Nouveau<TResultatBaseContexteIncorrect>())->Declencher();
  const std::vector<uint32_t> elements = ArticlesDe(ANumerosEtGenreElements->Numeros.get());
  const std::vector<uint32_t> vertes = ArticlesDe(ATableauSousFamillesCocheVerte);
  const TypeGenreFamilles genre = ANumerosEtGenreElements->Genre;
  std::vector<uint32_t> familles;
  ListerFamillesDeGenre(genre, familles);
  TNetRelationFamille* relations = GetNetRelationFamille();
  auto* collecteur = Nouveau<TResultatBaseModificationTableauPartielle>();
  // Held until handed back or raised; any other way out releases it.
  Ref<IResultat> garde(collecteur);
  collecteur->SetTable(GetNetSousFamille()->Handle());
  for (const uint32_t element : elements) {
    // Both are declared outside the try block, so results are reported only once the element's
    // transaction has ended. After a failure the partial results are dropped, as what they
    // describe was undone.
    std::vector<Ref<IResultat>> resultats;
    Ref<IResultat> echec;
    try {
      // The deletions and the new assignments of one element stand or fall
      // together: a failure keeps the assignments it had.
      Ref<IResultat> resultat;
      TGardeTransaction transaction(*this, resultat);
      for (const uint32_t famille : familles) {
        std::vector<uint32_t> liste;
        ListerRelationsFamilleElement(famille, element, genre, liste);
        for (const uint32_t r : liste) {
          TypeRelationFamilleMemoire lue;
          // A green sub-family already held is deleted too and created again below; this order
          // avoids a duplicate relation.
          if (relations->GetArticle(r, &lue) && !DansTableau(ATableauSousFamillesCocheGrise, lue.SousFamille))
            SupprimerArticle(relations, r);
        }
      }
      Ref<TNumeroEtGenreFamille> paire(Nouveau<TNumeroEtGenreFamille>());
      paire->Numero = element;
      paire->Genre = genre;
      for (const uint32_t sousFamille : vertes) {
        uint32_t cree = 0;
        resultats.push_back(AjouterSousFamilleAElement(sousFamille, paire.get(), cree));
      }
    } catch (EResultat& e) {
      // The guard has already been destroyed by unwinding when this runs. An exception carrying no
      // result is wrapped with its message, so that the collector still records a failure.
      echec = e.GetResultat() ? e.GetResultat() : Ref<IResultat>(TErreur::Create(e.Message()));
    }
    if (echec) {
      collecteur->AjouterResultat(echec.get(), element, AOption);
      // A failed element does not stop the loop; the option weighs the failures in the collector.
      continue;
    }
    for (const Ref<IResultat>& r : resultats) collecteur->AjouterResultat(r.get(), element, AOption);
  }
  Ref<IResultat> retour;
  // Returns the collected outcome or raises it, according to the option.
  collecteur->Retour(retour, AOption);
  return retour;
}

// The relations are deleted first, then the sub-families through their own service, then the
// family. One transaction holds the three steps, so a sub-family that cannot be deleted brings the
// relations back.
Ref<IResultat> TServiceFamille::Supprimer(uint32_t ANumeroFamille) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TNetFamille* familles = GetNetFamille();
  VerifierArticle(familles, ANumeroFamille, 0);
  TNetRelationFamille* relations = GetNetRelationFamille();
  std::vector<uint32_t> liste;
  ListerRelationsFamille(ANumeroFamille, liste);
  for (const uint32_t r : liste) SupprimerArticle(relations, r);
  if (std::vector<uint32_t> sousFamilles; ListerSousFamillesDeFamille(ANumeroFamille, sousFamilles) > 0) {
    Ref<IServiceSousFamille> service;
    GetServiceSousFamilleDeListe(ListeProxies(), service);
    // The service receives a bare pointer, and the unique_ptr frees the array even if the call
    // raises.
    std::unique_ptr<TArrayOfNumero> tableau(
        TArrayOfNumero::CreateAvecTaille(static_cast<int32_t>(sousFamilles.size()), 16));
    for (const uint32_t s : sousFamilles) tableau->Ajouter(s);
    service->SupprimerTableau(tableau.get(), OOT_AnnulerSiErreur);
  }
  SupprimerArticle(familles, ANumeroFamille);
  return resultat;
}

// Each family is deleted with its own dependents by Supprimer, and a null array deletes nothing.
Ref<IResultat> TServiceFamille::SupprimerTableau(TArrayOfNumero* ATableauFamilles, TypeOptionOperationTableau AOption) {
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Suppression;
  return ExecuterTableau(
      GetNetFamille(), ArticlesDe(ATableauFamilles), AOption, [this](uint32_t f, uint32_t&) { return Supprimer(f); },
      options);
}

// Here the array holds relation numbers, not families or elements. Each relation is verified
// before its deletion, so a number given twice is refused the second time.
Ref<IResultat> TServiceFamille::SupprimerTableauRelationsFamille(TArrayOfNumero* ATableauRelationsFamilles,
                                                                 TypeOptionOperationTableau AOption) {
  TNetRelationFamille* relations = GetNetRelationFamille();
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Suppression;
  return ExecuterTableau(
      relations, ArticlesDe(ATableauRelationsFamilles), AOption,
      [this, relations](uint32_t r, uint32_t&) -> Ref<IResultat> {
        TOperationService operation;
        VerifierArticle(relations, r, 0);
        SupprimerArticle(relations, r);
        return nullptr;
      },
      options);
}

void TServiceFamille::DeclarerProxies() {
  DeclarerProxy(IServiceFamille::IID, NouveauProxyArticles(InfoInterface<IServiceFamille>()));
}

TQ_DECLARER_CLASSE(TServiceFamille);

namespace {
// Initialising this constant registers the factory under number 16, before any request needs the
// service.
const bool gFamilleRecense = RecenserService(16, &FabriquerService<TServiceFamille>);
}  // namespace

}  // namespace tq
