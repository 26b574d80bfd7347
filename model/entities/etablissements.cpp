/*
 * Defines two database tables, the kinds of establishment and the establishments that refer to a
 * kind by its article number, with the default records each gains after a load and their
 * conversion to SQL rows. A new establishment takes its name from the base's configuration and its
 * kind by looking up the empty label in the kinds table, so the kinds must be filled first for it
 * to get a nonzero kind. The same lookup supplies the value that the verifier writes when it
 * corrects an establishment. Reads by article number go through the current base and return a
 * zeroed record when nothing is found.
 */
#include "model/entities/etablissements.h"

#include <algorithm>
#include <cstring>

#include "base/core/ressources.h"
#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/settings/parametres_configuration.h"
#include "replica/base/octets_stockes.h"
#include "replica/base/verification_article.h"
#include "replica/sql/structure_table.h"

namespace tq {

TQ_RESSOURCE(SupGenreEtablissement, RS_GenreEtablissementCentreFormation, "Centre de formation");
TQ_RESSOURCE(SupGenreEtablissement, RS_GenreEtablissementUniversite, "Université");
TQ_RESSOURCE(SupGenreEtablissement, RS_GenreEtablissementLycee, "Lycée");
TQ_RESSOURCE(SupEtablissement, RS_NomParDefaut, "Établissement");

namespace {

using MemGenreEtablissement = TypeGenreEtablissementMemoire;
using MemEtablissement = TypeEtablissementMemoire;

// A stored string of capacity N takes N + 1 bytes, so the number (4) and the label of 25 (26) make
// 30.
static_assert(4 + 26 == kTailleGenreEtablissementStocke);
// The terms follow the stored fields in order, so their running sums are the offsets used below: 4
// + 256 = 260 for the rank, + 4 = 264 for the address, + 256 = 520 for the kind, and so on to 870.
// A changed field means changing this sum, Description and RemplirLigneSQL together.
static_assert(4 + 256 + 4 + 256 + 4 + 9 + 6 + 31 + 21 + 21 + 1 + 1 + 256 == kTailleEtablissementStocke);

constexpr const char* kTableGenres = "GENREETABLISSEMENT";

// A zero record of the base's new establishment.
void InitialiserEtablissementDe(TNetBase* base, MemEtablissement& e) {
  // Clears the whole record, padding included, so that the fields not set below, the RNE number
  // among them, are empty. CreerEtablissementParDefaut relies on that empty number.
  std::memset(static_cast<void*>(&e), 0, sizeof e);
  e.Rang = kRangEtablissementPrincipal;
  // Both casts give null on a mismatch: a base that is not a TSupNetBase, or has no such parameter
  // set, leaves nom empty and so gets the built-in name.
  auto* sup = dynamic_cast<TSupNetBase*>(base);
  auto* cfg =
      sup ? dynamic_cast<TParametresConfiguration*>(sup->EnsembleParametres(TParametresConfiguration::kNom)) : nullptr;
  const std::string nom = cfg ? cfg->NomEtablissementSPR() : std::string();
  e.Nom = Type_ChaineCourte255::DepuisTexte(nom.empty() ? TEtablissement::NomParDefaut() : nom);
  // The number is looked up in the given base, not the current one, since article numbers belong
  // to their own base. Without the table, or without a kind of empty label, Genre stays 0, which
  // the verifier below reports as an error.
  const TNetGenreEtablissement* genres = TableGenresEtablissementDe(base);
  e.Genre = genres ? genres->NumeroGenreVide() : 0;
  e.Sensible = 0;
  e.OrigineConstruction = kOrigineNouvelleBase;
}

}  // namespace

// ------------------------------------------------------------------ kinds

const TDescriptionTable& TNetGenreEtablissement::Description() {
  // Built once, on the first call, and shared by every table object. The first argument of each
  // Champ call is the offset in the stored record; offsetof gives the place in the memory record,
  // which differs because Numero precedes Ident there.
  static const TDescriptionTable d{
      .Nom = "GENREETABLISSEMENT",
      .Fichier = "GENREETABLISSEMENT",
      .NomClasse = "TNetGenreEtablissement",
      .TailleMemoire = sizeof(MemGenreEtablissement),
      .Index = {{.Cles = {CleChaine(Off(offsetof(MemGenreEtablissement, Libelle)), 25)}, .Unique = true}},
      .Courante = {.Taille = kTailleGenreEtablissementStocke,
                   .Champs = {ChampIdent(0), ChampChaine(4, 25, Off(offsetof(MemGenreEtablissement, Libelle)))}},
      .Version = {7, 0, 0, 0},
  };
  return d;
}

TNetGenreEtablissement* DeclarerTableGenreEtablissement(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetGenreEtablissement>(base, version);
}
TNetXi* DeclarerTableGenreEtablissementModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableGenreEtablissement(base, version);
}

TNetGenreEtablissement* TableGenresEtablissementDe(TNetBase* base) {
  return TableEntiteDe<TNetGenreEtablissement>(base);
}
TNetGenreEtablissement* TableGenresEtablissementCourante() { return TableGenresEtablissementDe(GetBaseCourante()); }

// Uses a zeroed record as the search key: its empty label is the key value looked up in the label
// index. Returns 0 when the table has no Xi.
uint32_t TNetGenreEtablissement::NumeroGenreVide() const {
  if (!GetXi()) return 0;
  MemGenreEtablissement cle;
  TGenreEtablissement::Initialiser(cle);
  return XiChercherNumero(GetXi(), kIndexLibelle, &cle);
}

void TNetGenreEtablissement::CreerGenresParDefaut() {
  // The empty label comes first; it is the one NumeroGenreVide looks for and new establishments
  // refer to.
  const std::string libelles[] = {std::string(),
                                  ChargerRessource(SupGenreEtablissement_RS_GenreEtablissementCentreFormation),
                                  ChargerRessource(SupGenreEtablissement_RS_GenreEtablissementUniversite),
                                  ChargerRessource(SupGenreEtablissement_RS_GenreEtablissementLycee)};
  // A kind is recognised by its label alone, so a base loaded under another active language also
  // gains the labels of that language, next to those it already holds.
  for (const std::string& libelle : libelles) {
    MemGenreEtablissement g;
    TGenreEtablissement::Initialiser(g);
    g.Libelle = Type_ChaineCourte25::DepuisTexte(libelle);
    uint32_t article = 0;
    // An existing label is refused by the unique index: nothing to do.
    Ref<IResultat> refus(CreerArticle(&g, article));
  }
}

void TNetGenreEtablissement::ApresChargement() {
  // The inherited step runs before any record is added.
  TNetXiTQ::ApresChargement();
  CreerGenresParDefaut();
}

// The other described tables are ignored, as a kind refers to no other table.
bool TNetGenreEtablissement::DecrireStructureSQL(const TStructuresParNom&, TStructureTable& t) {
  t.SetNom("TVQ_GENREETABLISSEMENT");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* libelle = t.AjouterChamp<TStructureChampChaine>("LIBELLE", 25);
  t.SetContraintePK(
      std::make_unique<TStructureContraintePK>("PK_TVQ_GENREETABLISSEMENT", std::vector<TStructureChamp*>{ident}));
  // The last argument makes the index unique, matching the unique label index of Description.
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_TVQ_LIBELLE", std::vector<TStructureChamp*>{libelle}, true));
  return true;
}

// Here s points to a record in stored form, not to a TypeGenreEtablissementMemoire: number at 0,
// label at 4. The column names must match those given in DecrireStructureSQL.
void TNetGenreEtablissement::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  r.Cardinal("IDENT", Lire32(s));
  r.Chaine("LIBELLE", ChaineStockee(s + 4, 25));
}

void TGenreEtablissement::Initialiser(TypeGenreEtablissementMemoire& enregistrement) {
  std::memset(static_cast<void*>(&enregistrement), 0, sizeof enregistrement);
}

bool ChercherGenreEtablissementVide() {
  TNetGenreEtablissement* t = TableGenresEtablissementCourante();
  const uint32_t genre = t ? t->NumeroGenreVide() : 0;
  // A nonzero genre implies that t is not null, so t->GetXi() is reached only with a table. When
  // no such kind exists, XiLire is not called.
  return genre && XiLire(t->GetXi(), genre);
}

uint32_t NumeroGenreEtablissementVide() {
  const TNetGenreEtablissement* t = TableGenresEtablissementCourante();
  return t ? t->NumeroGenreVide() : 0;
}

bool ExisteGenreEtablissement(uint32_t genre) {
  TNetGenreEtablissement* t = TableGenresEtablissementCourante();
  // Number 0 means no kind and is refused before the table is asked.
  return t && genre && t->ExisteArticle(genre);
}

// ---------------------------------------------------------- establishments

class TVerificateurGenreEtablissementDeEtablissement : public TVerificationArticleCorrectionModification {
 public:
  TQ_CLASSE(TVerificateurGenreEtablissementDeEtablissement, TVerificationArticleCorrectionModification)
  TErreur* Verifier(TOptionsVerification*) override {
    const MemEtablissement& e = *static_cast<const MemEtablissement*>(EnregistrementCourant());
    // Looks the kind up in the base being verified, which need not be the current one.
    TNetXi* genres = GetBase() ? GetBase()->ChercherTable(kTableGenres) : nullptr;
    // The conditional covers the whole && chain: null, meaning no error, needs a nonzero kind, a
    // kinds table and an existing article. An establishment with Genre 0 is therefore an error
    // too.
    return e.Genre && genres && genres->ExisteArticle(e.Genre) ? nullptr
                                                               : CreerErreur("NumeroGenreEtablissement incorrect");
  }
  // Replaces whatever kind the record has with the one of empty label. If that kind is missing
  // too, Genre becomes 0 and Verifier would still report it.
  void CorrigerEnregistrement(void* enregistrement) override {
    const TNetGenreEtablissement* genres = TableGenresEtablissementDe(GetBase());
    static_cast<MemEtablissement*>(enregistrement)->Genre = genres ? genres->NumeroGenreVide() : 0;
  }
};

const TDescriptionTable& TNetEtablissement::Description() {
  // Stored offsets advance by capacity + 1 for strings: the RNE number of 8 at 524 ends at 533,
  // where the postal code of 5 starts, and that ends at 539. The two indexes are those named
  // kIndexRang and kIndexNumeroRNE, so their order here matters.
  static const TDescriptionTable d{
      .Nom = "ETABLISSEMENT",
      .Fichier = "ETABLISSEMENT",
      .NomClasse = "TNetEtablissement",
      .TailleMemoire = sizeof(MemEtablissement),
      .Index = {{.Cles = {CleCardinal(Off(offsetof(MemEtablissement, Rang)))}},
                {.Cles = {CleChaine(Off(offsetof(MemEtablissement, NumeroRNE)), 8)}, .Unique = true}},
      .Courante = {.Taille = kTailleEtablissementStocke,
                   .Champs = {ChampIdent(0), ChampChaine(4, 255, Off(offsetof(MemEtablissement, Nom))),
                              ChampEntier(260, 4, Off(offsetof(MemEtablissement, Rang))),
                              ChampChaine(264, 255, Off(offsetof(MemEtablissement, Adresse))),
                              ChampReference(520, Off(offsetof(MemEtablissement, Genre)), kTableGenres),
                              ChampChaine(524, 8, Off(offsetof(MemEtablissement, NumeroRNE))),
                              ChampChaine(533, 5, Off(offsetof(MemEtablissement, CodePostal))),
                              ChampChaine(539, 30, Off(offsetof(MemEtablissement, Ville))),
                              ChampChaine(570, 20, Off(offsetof(MemEtablissement, TelSecretariat))),
                              ChampChaine(591, 20, Off(offsetof(MemEtablissement, Fax))),
                              ChampOctets(612, 1, Off(offsetof(MemEtablissement, Sensible))),
                              ChampOctets(613, 1, Off(offsetof(MemEtablissement, OrigineConstruction))),
                              ChampChaine(614, 255, Off(offsetof(MemEtablissement, CheminExportation)))}},
      .Version = {7, 0, 0, 0},
  };
  return d;
}

TNetEtablissement* DeclarerTableEtablissement(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetEtablissement>(base, version);
}
TNetXi* DeclarerTableEtablissementModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEtablissement(base, version);
}

TNetEtablissement* TableEtablissementsDe(TNetBase* base) {
  return TableEntiteDe<TNetEtablissement>(base);
}
TNetEtablissement* TableEtablissementsCourante() { return TableEtablissementsDe(GetBaseCourante()); }

void TNetEtablissement::DeclarerVerificateurs() {
  // Keeps the inherited verifiers; the kind check is added to them.
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurGenreEtablissementDeEtablissement);
}

bool TNetEtablissement::LireEtablissement(uint32_t article, TypeEtablissementMemoire& enregistrement) const {
  const TOldXi* xi = XiObjet(GetXi());
  // Article 0 is rejected before the validity test, and the address is taken only for a valid
  // article.
  if (xi && article && xi->EstArticleValide(article)) {
    std::memcpy(static_cast<void*>(&enregistrement), xi->AdresseArticle(article), sizeof enregistrement);
    return true;
  }
  // On failure the caller still gets a defined record, but its Rang of 0 reads as principal, so
  // the returned bool must be tested.
  std::memset(static_cast<void*>(&enregistrement), 0, sizeof enregistrement);
  return false;
}

// The rank index is walked from its start and principal is the lowest rank, 0, so one entry is
// enough: with ranks 1, 0, 1 the first entry has rank 0, and if it has rank 1 there is no
// principal. The index is not unique, so with several principals the first in index order is
// returned.
uint32_t TNetEtablissement::ArticlePrincipal() const {
  if (!GetXi()) return 0;
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, GetXi(), kIndexRang);
  const void* adresse = nullptr;
  if (!XiIterateurSuivantAdresse(it, adresse)) return 0;
  return static_cast<const MemEtablissement*>(adresse)->Rang == kRangEtablissementPrincipal ? it.Article : 0;
}

// What counts is the empty RNE number, not the rank: a base whose establishments all have a number
// still gains a record here, of principal rank.
void TNetEtablissement::CreerEtablissementParDefaut() {
  MemEtablissement e;
  InitialiserEtablissementDe(Base(), e);
  uint32_t article = 0;
  // One of empty RNE number exists when the unique index refuses it.
  Ref<IResultat> refus(CreerArticle(&e, article));
}

void TNetEtablissement::ApresChargement() {
  TNetXiTQ::ApresChargement();
  // Needs the kinds of this base to exist already, because the new record takes the number of the
  // empty kind at this moment and is not updated here later.
  CreerEtablissementParDefaut();
}

bool TNetEtablissement::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  t.SetNom("TVQ_ETABLISSEMENT");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  t.AjouterChamp<TStructureChampChaine>("NOM", 255);
  // The rank is exported as text, not as its number; see TexteRang. The construction origin is
  // treated the same way.
  t.AjouterChamp<TStructureChampChaine>("RANGETABLISSEMENT", 50);
  t.AjouterChamp<TStructureChampChaine>("ADRESSE", 255);
  auto* genre = t.AjouterChamp<TStructureChampReference>("IDENTGENREETABLISSEMENT");
  auto* rne = t.AjouterChamp<TStructureChampChaine>("NUMERORNE", 8);
  t.AjouterChamp<TStructureChampChaine>("CP", 5);
  t.AjouterChamp<TStructureChampChaine>("VILLE", 30);
  t.AjouterChamp<TStructureChampChaine>("TELSECRETARIAT", 20);
  t.AjouterChamp<TStructureChampChaine>("FAX", 20);
  t.AjouterChamp<TStructureChampBoolean>("SENSIBLE");
  t.AjouterChamp<TStructureChampChaine>("ORIGINECONSTRUCTION", 50);
  t.AjouterChamp<TStructureChampChaine>("CHEMINEXPORTATIONVORNEXA", 255);
  t.SetContraintePK(
      std::make_unique<TStructureContraintePK>("PK_TVQ_ETABLISSEMENT", std::vector<TStructureChamp*>{ident}));
  // The foreign key needs the kinds table to have been described before this one. Otherwise the
  // column IDENTGENREETABLISSEMENT remains, without a constraint.
  auto genres = decrites.find("TVQ_GENREETABLISSEMENT");
  if (genres != decrites.end() && genres->second)
    t.AjouterContrainteFK(std::make_unique<TStructureContrainteFK>("FK_ETABLISSEMENTGENREETABL", genre, genres->second,
                                                                   genres->second->ChercherChamp("IDENT")));
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_TVQ_NUMERORNE", std::vector<TStructureChamp*>{rne}, true));
  return true;
}

// Reads the stored form at the same offsets as Description; a field moved there must be moved here
// as well.
void TNetEtablissement::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  r.Cardinal("IDENT", Lire32(s));
  r.Chaine("NOM", ChaineStockee(s + 4, 255));
  // Ranks other than 0 and 1 become an empty text.
  r.Chaine("RANGETABLISSEMENT", TEtablissement::TexteRang(Lire32(s + 260)));
  r.Chaine("ADRESSE", ChaineStockee(s + 264, 255));
  r.Cardinal("IDENTGENREETABLISSEMENT", Lire32(s + 520));
  r.Chaine("NUMERORNE", ChaineStockee(s + 524, 8));
  r.Chaine("CP", ChaineStockee(s + 533, 5));
  r.Chaine("VILLE", ChaineStockee(s + 539, 30));
  r.Chaine("TELSECRETARIAT", ChaineStockee(s + 570, 20));
  r.Chaine("FAX", ChaineStockee(s + 591, 20));
  // Any nonzero byte counts as true.
  r.Booleen("SENSIBLE", s[612] != 0);
  r.Chaine("ORIGINECONSTRUCTION", TEtablissement::TexteOrigineConstruction(s[613]));
  r.Chaine("CHEMINEXPORTATIONVORNEXA", ChaineStockee(s + 614, 255));
}

// ---------------------------------------------------------- TEtablissement

bool TEtablissement::Lire(uint32_t etablissement, TypeEtablissementMemoire& enregistrement) {
  const TNetEtablissement* t = TableEtablissementsCourante();
  if (t) return t->LireEtablissement(etablissement, enregistrement);
  // Without a current table the record is zeroed as well, so both failure paths leave the same
  // content.
  std::memset(static_cast<void*>(&enregistrement), 0, sizeof enregistrement);
  return false;
}

void TEtablissement::Initialiser(TypeEtablissementMemoire& enregistrement) {
  InitialiserEtablissementDe(GetBaseCourante(), enregistrement);
}

// The output is written in every case, 0 when there is no principal, so an earlier value does not
// survive a failure.
bool TEtablissement::ChercherPrincipal(uint32_t& etablissement) {
  const TNetEtablissement* t = TableEtablissementsCourante();
  etablissement = t ? t->ArticlePrincipal() : 0;
  return etablissement != 0;
}

std::string TEtablissement::GetNomPrincipal() {
  uint32_t principal = 0;
  TypeEtablissementMemoire e;
  // The order of the tests matters: the first call sets principal, the second fills e, and only
  // then is the name's length read.
  if (ChercherPrincipal(principal) && Lire(principal, e) && e.Nom.Longueur() > 0) return e.Nom.Texte();
  return NomParDefaut();
}

std::string TEtablissement::NomParDefaut() { return ChargerRessource(SupEtablissement_RS_NomParDefaut); }

std::string TEtablissement::TexteRang(uint32_t rang) {
  if (rang == kRangEtablissementPrincipal) return "Principal";
  if (rang == kRangEtablissementSecondaire) return "Secondaire";
  return {};
}

// The texts go into the ORIGINECONSTRUCTION column, so changing one changes the exported data.
std::string TEtablissement::TexteOrigineConstruction(uint8_t origine) {
  if (origine == kOrigineNouvelleBase) return "NouvelleBase";
  if (origine == 1) return "Autre";
  return {};
}

}  // namespace tq
