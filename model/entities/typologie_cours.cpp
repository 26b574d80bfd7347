/*
 * Holds the kinds of courses, each with a name, colour, duration and structure, and brings records
 * of two older layouts into the current one as they are read. After a load it creates the default
 * kinds that are missing, through a callback or the typology service. The name is the working key:
 * ArticleDeNom turns it into an article through the unique index, and LireTypologie copies the
 * record out. The free functions chain these calls on a given base or the current one, and return
 * a fixed fallback when the table or the record is absent.
 */
#include "model/entities/typologie_cours.h"

#include <cstring>
#include <vector>

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/resultats/chainage_erreurs.h"
#include "base/resultats/resultat.h"
#include "base/text/collation.h"
#include "base/trace/traceur.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/apport_matiere.h"
#include "replica/base/octets_stockes.h"
#include "replica/parameters/grille.h"
#include "replica/sql/structure_table.h"

namespace tq {

TQ_RESSOURCE(TypologieCours, RS_SansService,
             "TYPOLOGIECOURS : aucun service de typologie, les typologies par défaut ne sont pas créées");

// The first %s receives the full old name and the second the cut one; ApresLireEnregistrement
// passes them in that order.
TQ_RESSOURCE(TypologieCours, RS_NomCoupeDejaPris,
             "Typologie \"%s\" : son nom coupé à 13 caractères, \"%s\", est celui d'une autre typologie");
TQ_RESSOURCE(TypologieCours, RS_Lecture, "Lecture TNetTypologieCours");

namespace {

using MemTypologieCours = TypeTypologieCoursMemoire;

// The structure byte ends the current layout and the 6.0 one before its
// 3 filler bytes; the colour ends the 4.0 one.
static_assert(26 + 1 == kTailleTypologieCoursStockee && 24 + 1 + 3 == kTailleTypologieCoursStockeeAvant7 &&
              16 + 4 == kTailleTypologieCoursStockeeAvant4_0_99);

struct TTypologieParDefaut {
  const char* Nom;
  TypeStructureTypologie Structure;
};
// The order here is the order of creation. "TD" and "TP" share one structure, so a structure does
// not identify a typology. kNomAucun and kNomCours must stay equal to their entries, or the
// lookups by those names would miss the created records.
constexpr TTypologieParDefaut kTypologiesParDefaut[] = {
    {"Aucun", ST_Aucune}, {"Cours", ST_Classe}, {"TD", ST_Td}, {"TP", ST_Td}, {"Option", ST_Option}};
constexpr const char* kNomAucun = "Aucun";
constexpr const char* kNomCours = "Cours";

// Indexed by TypeStructureTypologie, so a new structure needs its text at the same rank and a
// wider bound in StructureTypologieEnTexte.
constexpr const char* kTextesStructures[] = {"", "ST_Classe", "ST_Td", "ST_Option"};

// The older layouts keep a 15-character name at 0 and the colour at 16.
TDispositionStockee DispositionAncienneTypologie(int32_t taille, uint32_t majeur, uint32_t mineur, const char* classe) {
  // A 15-character name takes 16 bytes with its length, which is why the colour follows at 16.
  // Only 13 characters are kept in memory. These layouts hold no IDENT, which SansIdent declares.
  TDispositionStockee d{.Taille = taille,
                        .Champs = {ChampChaine(0, 15, Off(offsetof(MemTypologieCours, Nom)), 13),
                                   ChampEntier(16, 4, Off(offsetof(MemTypologieCours, Couleur)))},
                        .Avant = {majeur, mineur, 99, 0},
                        .NomClasse = classe,
                        .SansIdent = true};
  if (taille == kTailleTypologieCoursStockeeAvant7) {
    d.Champs.push_back(ChampEntierSigne(20, 4, Off(offsetof(MemTypologieCours, Duree))));
    d.Champs.push_back(ChampEntier(24, 1, Off(offsetof(MemTypologieCours, Structure))));
  } else {
    // The 20-byte layout ends with the colour, so the structure gets a constant here; the duration
    // depends on the grid and is filled in by ApresLireEnregistrement.
    d.Champs.push_back(ChampConstante(Off(offsetof(MemTypologieCours, Structure)), 1, ST_Classe));
  }
  return d;
}

}  // namespace

const TDescriptionTable& TNetTypologieCours::Description() {
  // The rank in Anciennes is what ApresLireEnregistrement receives as indice: 1 for the 20-byte
  // layout, 2 for the 28-byte one, 0 being the current layout. Reordering them would overwrite
  // stored durations. In the current layout the name takes 14 bytes from 8 to 21, so the duration
  // starts at 22, unaligned.
  static const TDescriptionTable d{
      .Nom = "TYPOLOGIECOURS",
      .Fichier = ".TYP",
      .NomClasse = "TNetTypologieCours",
      .TailleMemoire = sizeof(MemTypologieCours),
      .Index = {{.Cles = {CleChaine(Off(offsetof(MemTypologieCours, Nom)), 13)}, .Unique = true}},
      .Courante = {.Taille = kTailleTypologieCoursStockee,
                   .Champs = {ChampIdent(0), ChampEntier(4, 4, Off(offsetof(MemTypologieCours, Couleur))),
                              ChampChaine(8, 13, Off(offsetof(MemTypologieCours, Nom))),
                              ChampEntierSigne(22, 4, Off(offsetof(MemTypologieCours, Duree))),
                              ChampEntier(26, 1, Off(offsetof(MemTypologieCours, Structure)))}},
      .Anciennes = {DispositionAncienneTypologie(kTailleTypologieCoursStockeeAvant4_0_99, 4, 0,
                                                 "TNetTypologieCoursAvant4_0_99"),
                    DispositionAncienneTypologie(kTailleTypologieCoursStockeeAvant7, 6, 0,
                                                 "TNetTypologieCoursAvant7_0_0")},
  };
  return d;
}

TNetTypologieCours* DeclarerTableTypologieCours(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetTypologieCours>(base, version);
}

TNetXi* DeclarerTableTypologieCoursModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableTypologieCours(base, version);
}

TNetTypologieCours* TableTypologieCoursDe(TNetBase* base) {
  return TableEntiteDe<TNetTypologieCours>(base);
}

TNetTypologieCours* TableTypologieCoursCourante() { return TableTypologieCoursDe(GetBaseCourante()); }

int32_t TNetTypologieCours::DureeUneHeure() const {
  const TGrille* grille = GrilleDe(Base());
  // Without a grid on the base, a default-constructed grid supplies the number of steps, so the
  // result does not depend on the base being fully set up.
  return grille ? grille->NbPlacesParHeure() : TGrille().NbPlacesParHeure();
}

void TNetTypologieCours::ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int, int indice,
                                                 TErreur*& erreurs) {
  if (indice == 0) return;
  MemTypologieCours& t = *reinterpret_cast<MemTypologieCours*>(memoire);
  // Only the oldest layout lacks a duration. This must come before the name check, which returns
  // early for a name that meets no other.
  if (indice == 1) t.Duree = DureeUneHeure();
  // An old name of up to 15 characters cut to 13 may meet another: the
  // unique index refuses the record, which the error names.
  if (!ArticleDeNom(t.Nom.Vue())) return;
  // The full name is taken from the stored bytes, since the record in memory already holds the cut
  // one. "Cours magistral" and "Cours magistrat" both become "Cours magistr": the second one read
  // finds the first and is reported. The check relies on the record not being in the index yet, or
  // it would find itself.
  TChaineCourte<15> ancien;
  std::memcpy(ancien.Octets, stocke, sizeof ancien.Octets);
  ChainerErreur(TErreur::Create(Formater(ChargerRessource(TypologieCours_RS_NomCoupeDejaPris),
                                         {ancien.Texte(), t.Nom.Texte()})),
                erreurs, ChargerRessource(TypologieCours_RS_Lecture));
}

bool TNetTypologieCours::LireTypologie(uint32_t typologie, TypeTypologieCoursMemoire& enregistrement) const {
  if (typologie && GetArticle(typologie, &enregistrement)) return true;
  // A failed read leaves a zeroed record, so callers that pass an uninitialised one do not see
  // leftover bytes.
  std::memset(static_cast<void*>(&enregistrement), 0, sizeof enregistrement);
  return false;
}

uint32_t TNetTypologieCours::ArticleDeNom(std::string_view nom) const {
  if (!GetXi()) return 0;
  MemTypologieCours cle{};
  // The searched name is cut like the stored ones, so looking for "Cours magistral" finds "Cours
  // magistr".
  cle.Nom = ChaineCourte13DeTexte(nom);
  const uint32_t article = XiChercherNumero(GetXi(), kIndexNom, &cle);
  if (!article) return 0;
  // The index's comparison, confirmed on the record in place.
  const TOldXi* table = XiObjet(GetXi());
  const auto* trouvee = table ? reinterpret_cast<const MemTypologieCours*>(table->AdresseArticle(article)) : nullptr;
  return trouvee && TextesEgaux(trouvee->Nom.Vue(), cle.Nom.Vue()) ? article : 0;
}

// Stricter than ArticleDeNom: a typology named "cours" is not a default one here, yet it is enough
// to keep CreerTypologiesParDefaut from adding "Cours".
bool TNetTypologieCours::EstEnregistrementParDefaut(const void* enregistrement) {
  if (!enregistrement) return false;
  const std::string_view nom = static_cast<const MemTypologieCours*>(enregistrement)->Nom.Vue();
  for (const TTypologieParDefaut& d : kTypologiesParDefaut)
    if (nom == d.Nom) return true;
  return false;
}

bool TNetTypologieCours::EstArticleParDefaut(uint32_t article) {
  MemTypologieCours t;
  return LireTypologie(article, t) && EstEnregistrementParDefaut(&t);
}

void TNetTypologieCours::ApresChargement() {
  TNetXiTQ::ApresChargement();
  CreerTypologiesParDefaut();
}

void TNetTypologieCours::CreerTypologiesParDefaut(const TCreationTypologie& creer) {
  if (!GetXi()) return;
  // The service is needed only when no callback is given. The flag belongs to the table object, so
  // repeated loads of the same table trace the message once.
  if (!creer && !CrochetsModele().Client.CreerTypologieCours) {
    if (!sansServiceSignale_) TTraceurParDefaut::GetTraceur()->Tracer(ChargerRessource(TypologieCours_RS_SansService));
    sansServiceSignale_ = true;
    return;
  }
  for (const TTypologieParDefaut& d : kTypologiesParDefaut) {
    if (ArticleDeNom(d.Nom)) continue;
    // A refusal or a failure leaves the typology missing until the next load.
    try {
      // The returned bool is ignored and exceptions stop here, so that one failed typology does
      // not prevent the following ones from being tried.
      if (creer) creer(d.Nom, d.Structure);
      else CreerTypologieCoursParService(d.Nom, d.Structure);
    } catch (...) {
    }
  }
  // Creations may have moved the cursor; reading article 0 leaves the table without a current
  // record.
  XiLire(GetXi(), 0);
}

bool TNetTypologieCours::DecrireStructureSQL(const TStructuresParNom&, TStructureTable& t) {
  t.SetNom("TVQ_TYPOLOGIECOURS");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  t.AjouterChamp<TStructureChampCouleur>("COULEUR");
  auto* nom = t.AjouterChamp<TStructureChampChaine>("NOM", 13);
  nom->SetNonNul(true);
  t.AjouterChamp<TStructureChampInteger>("DUREE");
  // The structure is exported as its text, not as its number, hence a string column.
  t.AjouterChamp<TStructureChampChaine>("STRUCTURE", 50);
  t.SetContraintePK(
      std::make_unique<TStructureContraintePK>("PK_TVQ_TYPOLOGIECOURS", std::vector<TStructureChamp*>{ident}));
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_TVQ_TYPOLOGIECOURS", std::vector<TStructureChamp*>{nom}, true));
  return true;
}

void TNetTypologieCours::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  r.Cardinal("IDENT", Lire32(s));
  // The column is a signed integer: the default colour 0xFF00000F is written as -16777201.
  r.Entier("COULEUR", static_cast<int32_t>(Lire32(s + 4)));
  Type_ChaineCourte13 nom;
  std::memcpy(nom.Octets, s + 8, sizeof nom.Octets);
  r.Chaine("NOM", TexteDeChaineCourte(nom));
  r.Entier("DUREE", static_cast<int32_t>(Lire32(s + 22)));
  r.Chaine("STRUCTURE", StructureTypologieEnTexte(s[26]));
}

// ---------------------------------------------------------------- routines

void InitialiserTypologie(TypeTypologieCoursMemoire& typologie) {
  std::memset(static_cast<void*>(&typologie), 0, sizeof typologie);
  typologie.Couleur = kCouleurTypologieParDefaut;
  TNetTypologieCours* t = TableTypologieCoursCourante();
  // The grid of the current base decides when its typology table exists; otherwise the general
  // number of steps per hour is used.
  typologie.Duree = t ? t->DureeUneHeure() : NombrePlacesParHeure();
  typologie.Structure = ST_Aucune;
}

void CreerTypologiesParDefaut() {
  if (TNetTypologieCours* t = TableTypologieCoursCourante()) t->CreerTypologiesParDefaut();
}

uint32_t ChercherTypologieParNom(std::string_view nom) {
  TNetTypologieCours* t = TableTypologieCoursCourante();
  return t ? t->ArticleDeNom(nom) : 0;
}

uint32_t ArticleTypologieAucun(TNetBase* base) {
  TNetTypologieCours* t = TableTypologieCoursDe(base);
  return t ? t->ArticleDeNom(kNomAucun) : 0;
}

uint32_t ArticleTypologieAucun() { return ArticleTypologieAucun(GetBaseCourante()); }

uint32_t ArticleTypologieCours(TNetBase* base) {
  TNetTypologieCours* t = TableTypologieCoursDe(base);
  return t ? t->ArticleDeNom(kNomCours) : 0;
}

namespace {

// Moves the cursor only once the name has been found, so a missing typology leaves the table where
// it was. Callers that need the former position can surround the call with
// SauverPositionTypologies and RestaurerPositionTypologies.
bool Positionner(const char* nom) {
  TNetTypologieCours* t = TableTypologieCoursCourante();
  const uint32_t article = t ? t->ArticleDeNom(nom) : 0;
  return article && XiLire(t->GetXi(), article);
}

}  // namespace

bool PositionnerTypologieAucun() { return Positionner(kNomAucun); }
bool PositionnerTypologieCours() { return Positionner(kNomCours); }

int32_t DureeTypologieAucun() {
  TNetTypologieCours* t = TableTypologieCoursCourante();
  MemTypologieCours typologie;
  return t && t->LireTypologie(t->ArticleDeNom(kNomAucun), typologie) ? typologie.Duree : 0;
}

uint8_t StructureTypologieCours(TNetBase* base, uint32_t typologie) {
  TNetTypologieCours* t = TableTypologieCoursDe(base);
  MemTypologieCours enregistrement;
  // The fallback is for a missing table or record only; an existing typology without structure
  // returns ST_Aucune. It is the same value that records of the oldest layout receive.
  return t && t->LireTypologie(typologie, enregistrement) ? enregistrement.Structure : uint8_t{ST_Classe};
}

uint8_t GetStructureTypologie(uint32_t typologie) { return StructureTypologieCours(GetBaseCourante(), typologie); }

bool LibelleTypologieCours(TNetBase* base, uint32_t typologie, std::string& libelle) {
  TNetTypologieCours* t = TableTypologieCoursDe(base);
  MemTypologieCours enregistrement;
  const bool existe = t && t->LireTypologie(typologie, enregistrement);
  // The text is assigned in both cases, so a failed lookup clears what the caller had in it.
  libelle = existe ? TexteDeChaineCourte(enregistrement.Nom) : std::string();
  return existe;
}

std::string NomTypologie(uint32_t typologie) {
  std::string nom;
  LibelleTypologieCours(GetBaseCourante(), typologie, nom);
  return nom;
}

std::string StructureTypologieEnTexte(uint8_t structure) {
  // The byte may come straight from a stored record, so a value above ST_Option gives an empty
  // text instead of reading past the array.
  return structure <= ST_Option ? kTextesStructures[structure] : std::string();
}

bool ModificationStructureInterdite(uint32_t typologie, uint8_t structure) {
  // Only a change to ST_Aucune can be forbidden. Typology 0 has no record that a contribution
  // could use, so it is let through without a search.
  if (structure != ST_Aucune || !typologie) return false;
  std::vector<uint32_t> apports;
  return ListerApportsDeTypologie(typologie, apports) > 0;
}

// The position is saved on the table of the base that is current now. RestaurerPositionTypologies
// looks that table up again, so the current base must not change between the two calls.
void SauverPositionTypologies() {
  if (TNetTypologieCours* t = TableTypologieCoursCourante()) t->SauverPosition();
}

void RestaurerPositionTypologies() {
  if (TNetTypologieCours* t = TableTypologieCoursCourante()) t->RestaurerPosition();
}

}  // namespace tq
