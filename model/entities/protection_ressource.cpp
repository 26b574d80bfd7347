/*
 * Keeps the users and groups listed on a protected resource and answers whether a designation may
 * use the current resource when it is a room. Protections are keyed by resource genre, resource
 * and designation, so a search either takes the genre from the current resource or tries the
 * genres in turn. The access test reads the current resource, lets anything other than a protected
 * room through, and leaves the decision to EstDesignationAccreditee with a lookup in the list.
 * EstRessourceProtegee applies it to a given resource by moving the resources cursor and restoring
 * it afterwards.
 */
#include "model/entities/protection_ressource.h"

#include <cstring>

#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/entities/designations_protections.h"
#include "model/entities/noms_tables.h"
#include "model/entities/ressource.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/parameters/types_valeurs.h"

namespace tq {

namespace {

using MemProtectionRessource = TypeProtectionRessourceMemoire;

// The loops below run from genre 0 to GenreSalle inclusive. A genre numbered above GenreSalle
// would be skipped by them unless this bound is changed too.
constexpr uint8_t kNombreGenres = GenreSalle + 1;

// Exact lookup on the three parts of the unique index; answers the article, or 0 when the table,
// the resource or the entry is missing. The genre must be the one stored in the protection,
// otherwise an existing entry is not found.
uint32_t ChercherProtection(const TNetProtectionRessource* t, uint8_t genre, uint32_t ressource,
                            const TypeDesignationUtilisateur& designation) {
  if (!t || !t->GetXi() || !ressource) return 0;
  MemProtectionRessource cle{};
  cle.Genre = genre;
  cle.Ressource = ressource;
  cle.Designation = designation;
  return XiChercherNumero(t->GetXi(), TNetProtectionRessource::kIndexGenreRessourceDesignation, &cle);
}

// The current base's resources table and its current resource.
TNetXi* TableRessources() {
  TSupNetBase* base = GetBaseCourante();
  return base ? base->ChercherTable(kTableRessources) : nullptr;
}

uint32_t RessourceCourantePourProtection(TRessourcePourProtection& lue) {
  TNetXi* ressources = TableRessources();
  const uint32_t courante = ressources && ressources->GetXi() ? XiArticleCourant(ressources->GetXi()) : 0;
  // Answers 0 both without a current resource and when its record cannot be read, so callers test
  // the returned article before relying on lue.
  return courante && LireRessourcePourProtection(ressources->Base(), courante, lue) ? courante : 0;
}

}  // namespace

const TDescriptionTable& TNetProtectionRessource::Description() {
  // The genre comes before the resource in the index, so finding a resource's protections without
  // knowing its genre takes one search per genre. The designation is absent from both field lists
  // because the two hooks below convert it at fixed offsets.
  static const TDescriptionTable d{
      .Nom = "PROTECTIONRESSOURCE",
      .Fichier = ".RRU",
      .NomClasse = "TNetProtectionRessource",
      .TailleMemoire = sizeof(MemProtectionRessource),
      .Index = {{.Cles = {CleOctet(offsetof(MemProtectionRessource, Genre)),
                          CleCardinal(offsetof(MemProtectionRessource, Ressource)),
                          {offsetof(MemProtectionRessource, Designation), &ComparerDesignationsChamp, 0}},
                 .Unique = true}},
      .Courante = {.Taille = kTailleProtectionRessourceStocke,
                   .Champs = {ChampIdent(0), ChampOctets(4, 1, offsetof(MemProtectionRessource, Genre)),
                              ChampReference(5, offsetof(MemProtectionRessource, Ressource), kTableRessources,
                                             kReferenceZeroErreur)}},
      .Anciennes = {{.Taille = kTailleProtectionRessourceStockeAvant7,
                     .Champs = {ChampOctets(0, 1, offsetof(MemProtectionRessource, Genre)),
                                ChampReferenceNumero(4, offsetof(MemProtectionRessource, Ressource), kTableRessources,
                                                     kReferenceZeroErreur)},
                     .Avant = {6, 0, 99, 0},
                     .NomClasse = "TNetProtectionRessourceAvant7_0_0",
                     .SansIdent = true}},
  };
  return d;
}

TNetProtectionRessource* DeclarerTableProtectionRessource(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetProtectionRessource>(base, version);
}

TNetXi* DeclarerTableProtectionRessourceModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableProtectionRessource(base, version);
}

TNetProtectionRessource* TableProtectionsRessourceCourante() {
  TSupNetBase* base = GetBaseCourante();
  return TableEntiteDe<TNetProtectionRessource>(base);
}

void TNetProtectionRessource::ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int, int indice,
                                                      TErreur*& erreurs) {
  MemProtectionRessource& p = *reinterpret_cast<MemProtectionRessource*>(memoire);
  // In the current layout 4 bytes of ident, 1 of genre and 4 of resource put the designation at
  // byte 9. The older one has the genre at byte 0 and the resource number at bytes 4 to 7, so its
  // designation starts at byte 8.
  if (indice == 0) LireDesignationStockee(stocke + 9, p.Designation, *this, erreurs);
  else LireDesignationAncienne(stocke + 8, kLongueurNomAncien, p.Designation, *this, erreurs);
}

void TNetProtectionRessource::ApresEcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, uint32_t,
                                                        TErreur*& erreurs) {
  // Records are written in the current layout alone; offset 9 must stay equal to the one read for
  // index 0.
  EcrireDesignationStockee(reinterpret_cast<const MemProtectionRessource*>(memoire)->Designation, stocke + 9, *this,
                           erreurs);
}

bool TNetProtectionRessource::ChercherProtectionGroupeCourant() {
  return ChercherProtectionSalleCourante(DesignationDeGroupe(BaseUtilisateurs().Groupe()->Nom.Vue()));
}

// ---------------------------------------------------------------- routines

void InitialiserProtectionRessource(TypeProtectionRessourceMemoire& protection) {
  protection = {};
}

void SauverPositionProtectionsRessource() {
  if (TNetProtectionRessource* t = TableProtectionsRessourceCourante()) t->SauverPosition();
}

void RestaurerPositionProtectionsRessource() {
  if (TNetProtectionRessource* t = TableProtectionsRessourceCourante()) t->RestaurerPosition();
}

// Two genres meet here: the parameter is the kind of designation wanted, while g below runs over
// the genres of resources. The set sorts the texts and merges equal ones, so its size may be
// smaller than the number of protections read.
void ListerDesignationsProtection(uint32_t ressource, TypeGenreAdministre genre, std::set<std::string>& noms) {
  noms.clear();
  const TNetProtectionRessource* t = TableProtectionsRessourceCourante();
  if (!t || !t->GetXi() || !ressource) return;
  // Each genre's range: the protections need not know the resource's genre.
  for (uint8_t g = 0; g < kNombreGenres; ++g) {
    // From the smallest designation (a group of empty name): a user key
    // has no smallest text.
    MemProtectionRessource cle{};
    cle.Genre = g;
    cle.Ressource = ressource;
    TypeIterateurXi it;
    XiIterateurDepuisCle(it, t->GetXi(), TNetProtectionRessource::kIndexGenreRessourceDesignation, &cle);
    const void* adresse = nullptr;
    while (XiIterateurSuivantAdresse(it, adresse)) {
      const MemProtectionRessource& p = *static_cast<const MemProtectionRessource*>(adresse);
      // The iterator runs on past the wanted range, so the first other genre or resource ends it.
      // For genre 1 and resource 7, the keys (1, 7, a) and (1, 7, b) are examined and (1, 8, a)
      // stops the loop.
      if (p.Genre != g || p.Ressource != ressource) break;
      if (p.Designation.Genre == genre) noms.insert(ConvertirDesignationUtilisateurEnTexte(p.Designation));
    }
  }
}

// Tries the genres in increasing order and answers the first article found, so the caller need not
// know the resource's genre. A null table or a zero resource gives 0 through ChercherProtection.
uint32_t ChercherProtectionRessource(uint32_t ressource, const TypeDesignationUtilisateur& designation) {
  const TNetProtectionRessource* t = TableProtectionsRessourceCourante();
  for (uint8_t g = 0; g < kNombreGenres; ++g)
    if (const uint32_t article = ChercherProtection(t, g, ressource, designation)) return article;
  return 0;
}

// Despite its name it does not test for a room: the genre read from the current resource goes into
// the key, whatever it is.
bool ChercherProtectionSalleCourante(const TypeDesignationUtilisateur& designation) {
  TRessourcePourProtection lue;
  const uint32_t ressource = RessourceCourantePourProtection(lue);
  TNetProtectionRessource* t = TableProtectionsRessourceCourante();
  const uint32_t article = ChercherProtection(t, lue.Genre, ressource, designation);
  // A non-zero article implies that the table exists, which is why t is used without a test of its
  // own. XiLire leaves the protections table on the entry found.
  return article && XiLire(t->GetXi(), article);
}

bool EstSalleCouranteAccessible(const TypeDesignationUtilisateur& designation) {
  TRessourcePourProtection lue;
  const uint32_t salle = RessourceCourantePourProtection(lue);
  // Refusal is possible for a room with a non-zero protection and nothing else: without a current
  // resource, or for another genre, the answer is true.
  if (!salle || lue.Genre != GenreSalle || lue.Protection == 0) return true;
  TypeReferenceUtilisateur proprietaire;
  AffecterReferenceUtilisateur(proprietaire, lue.Proprietaire);
  // Context for the lambda, which captures nothing and gets it back as an untyped pointer. It is a
  // local object, so it must not be used after EstDesignationAccreditee returns.
  struct TListees {
    const TNetProtectionRessource* Table;
    uint8_t Genre;
    uint32_t Salle;
  } listees{TableProtectionsRessourceCourante(), lue.Genre, salle};
  return EstDesignationAccreditee(
      designation, proprietaire,
      [](const void* contexte, const TypeDesignationUtilisateur& d) {
        const auto& l = *static_cast<const TListees*>(contexte);
        return ChercherProtection(l.Table, l.Genre, l.Salle, d) != 0;
      },
      &listees);
}

bool EstSalleCouranteInterditePourReference(const TypeReferenceUtilisateur& reference) {
  return !EstSalleCouranteAccessible(DesignationDeReference(reference));
}

bool EstSalleCouranteProtegee() {
  return EstSalleCouranteInterditePourReference(ReferenceUtilisateurCourant());
}

bool EstRessourceProtegee(uint32_t ressource) {
  TSupNetBase* base = GetBaseCourante();
  TNetXi* ressources = TableRessources();
  // A local base protects nothing. This is tested here and not in EstSalleCouranteProtegee, so the
  // two can differ for the same room. The checks stand before SauverPosition so that each save has
  // its restore.
  if (!base || base->EstLocale() || !ressources || !ressource || !ressources->ExisteArticle(ressource)) return false;
  ressources->SauverPosition();
  // The room test looks at the current resource, hence the read first. A resource that is not a
  // room comes out as not protected, and so does one that cannot be read.
  const bool protegee = XiLire(ressources->GetXi(), ressource) && EstSalleCouranteProtegee();
  ressources->RestaurerPosition();
  return protegee;
}

}  // namespace tq
