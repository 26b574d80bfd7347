/*
 * Manages letter templates and the record of letters sent, two tables that both refer to external
 * files. The Description functions give layouts and indexes, the verifiers check references, and
 * the SQL methods export stored records column by column. A sent letter's recipient belongs to a
 * table chosen by its kind, so its reference is translated by hand after reading and after
 * writing. After a load, the template table adds its default template from a file in the program
 * folder if it is missing. The listing functions and TLettreType work on the current base.
 */
#include "model/entities/courriers.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/core/exception.h"
#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/flux/flux.h"
#include "base/flux/flux_fichier.h"
#include "base/resultats/chainage_erreurs.h"
#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/fichier_externe.h"
#include "model/entities/noms_tables.h"
#include "platform/dossiers/programme.h"
#include "replica/base/octets_stockes.h"
#include "replica/base/verification_article.h"
#include "replica/sql/structure_table.h"

namespace tq {

// The %s receives the refused name, from GetNomFichierStocke.
TQ_RESSOURCE(Courriers, RS_NomFichierRefuse, "Nom de fichier de courrier refusé : %s");

namespace {

using MemLettreType = TypeLettreTypeMemoire;
using MemCourrierEnvoye = TypeCourrierEnvoyeMemoire;

// IDENT, label, category, recipient kind, file, date, two flags.
static_assert(4 + 41 + 4 + 4 + 4 + 8 + 1 + 1 == kTailleLettreTypeStockee);
// IDENT, recipient kind, recipient, date, comment, file, template.
static_assert(4 + 4 + 4 + 8 + 51 + 4 + 4 == kTailleCourrierEnvoyeStockee);

constexpr const char* kTableLettresTypes = "LETTRETYPE";

// The articles of an index from the key while garder(record) holds,
// ascending.
template <class R, class Garder>
void CollecterCourriers(const TNetXi* t, int index, const R& cle, Garder garder, std::vector<uint32_t>& articles) {
  // The walk stops at the first record that garder refuses, so the wanted records must stand
  // together in the index and cle must sort no later than the first of them. The result is emptied
  // first, so a missing table gives an empty list and not the caller's old content.
  articles.clear();
  if (!t || !t->GetXi()) return;
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, t->GetXi(), index, &cle);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse) && garder(*static_cast<const R*>(adresse))) articles.push_back(it.Article);
  // The index gives its own key order; sorting restores article order and brings equal numbers
  // together, which std::unique needs to remove them.
  std::sort(articles.begin(), articles.end());
  articles.erase(std::unique(articles.begin(), articles.end()), articles.end());
}

}  // namespace

// ------------------------------------------------------------- verifiers

class TVerificateurFichierExterneDeLettreType : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurFichierExterneDeLettreType, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification*) override {
    // A null answer means no error. There is no exemption for a file number of 0, unlike the
    // template reference of a sent letter, and the correction is the one inherited from the base
    // class.
    const MemLettreType& l = *static_cast<const MemLettreType*>(EnregistrementCourant());
    return ExisteArticleDans(GetBase(), kTableFichiers, l.FichierExterne)
               ? nullptr
               : CreerErreur("NumeroFichierExterne incorrect");
  }
};

class TVerificateurLettreTypeDeCourrierEnvoye : public TVerificationArticleCorrectionModification {
 public:
  TQ_CLASSE(TVerificateurLettreTypeDeCourrierEnvoye, TVerificationArticleCorrectionModification)
  TErreur* Verifier(TOptionsVerification*) override {
    const MemCourrierEnvoye& c = *static_cast<const MemCourrierEnvoye*>(EnregistrementCourant());
    // 0 is a valid value here: a letter may have been sent without a template.
    return c.LettreType == 0 || ExisteArticleDans(GetBase(), kTableLettresTypes, c.LettreType)
               ? nullptr
               : CreerErreur("NumeroLettreType incorrect");
  }
  // Puts the one value that Verifier accepts without a lookup, so the corrected letter passes the
  // next check and is kept.
  void CorrigerEnregistrement(void* enregistrement) override {
    static_cast<MemCourrierEnvoye*>(enregistrement)->LettreType = 0;
  }
};

// Checks the file of a sent letter in the same way as that of a template: the article must exist
// in the files table. The correction is inherited.
class TVerificateurFichierExterneDeCourrierEnvoye : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurFichierExterneDeCourrierEnvoye, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification*) override {
    const MemCourrierEnvoye& c = *static_cast<const MemCourrierEnvoye*>(EnregistrementCourant());
    return ExisteArticleDans(GetBase(), kTableFichiers, c.FichierExterne)
               ? nullptr
               : CreerErreur("NumeroFichierExterne incorrect");
  }
};

// Checks the recipient against the resources or the students according to its kind. A recipient of
// 0 passes, and so does one of another kind, for which there is no table to search. The error text
// is the same for both kinds.
class TVerificateurDestinataireDeCourrierEnvoye : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurDestinataireDeCourrierEnvoye, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification*) override {
    const MemCourrierEnvoye& c = *static_cast<const MemCourrierEnvoye*>(EnregistrementCourant());
    if (c.Destinataire == 0) return nullptr;
    const char* table = c.GenreDestinataire == kDestinataireRessource ? kTableRessources
                        : c.GenreDestinataire == kDestinataireEleve   ? kTableEleves
                                                                      : nullptr;
    return !table || ExisteArticleDans(GetBase(), table, c.Destinataire) ? nullptr
                                                                         : CreerErreur("NumeroRessource incorrect");
  }
};

// ------------------------------------------------------------ templates

const TDescriptionTable& TNetLettreType::Description() {
  // The first index makes label, recipient kind and modifiable flag unique together, so one label
  // may serve a modifiable and a non-modifiable template for the same recipients. The second
  // groups by kind and category for ListerLettresTypes. The stored fields follow each other
  // without gaps: 4 + 41 = 45 for the category, then 49, 53, 57, 65 and 66, for 67 bytes. A file
  // reference of 0 counts as an error.
  static const TDescriptionTable d{
      .Nom = "LETTRETYPE",
      .Fichier = nullptr,
      .NomClasse = "TNetLettreType",
      .TailleMemoire = sizeof(MemLettreType),
      .Index = {{.Cles = {CleChaine(Off(offsetof(MemLettreType, Libelle)), 40),
                          CleEntier(Off(offsetof(MemLettreType, Destinataire))),
                          {Off(offsetof(MemLettreType, EstModifiable)), &ComparerOctetInverse, 0}},
                 .Unique = true},
                {.Cles = {CleEntier(Off(offsetof(MemLettreType, Destinataire))),
                          CleEntier(Off(offsetof(MemLettreType, Categorie))),
                          CleChaine(Off(offsetof(MemLettreType, Libelle)), 40),
                          CleOctet(Off(offsetof(MemLettreType, EstModifiable)))}}},
      .Courante = {.Taille = kTailleLettreTypeStockee,
                   .Champs = {ChampIdent(0), ChampChaine(4, 40, Off(offsetof(MemLettreType, Libelle))),
                              ChampEntierSigne(45, 4, Off(offsetof(MemLettreType, Categorie))),
                              ChampEntierSigne(49, 4, Off(offsetof(MemLettreType, Destinataire))),
                              ChampReference(53, Off(offsetof(MemLettreType, FichierExterne)), kTableFichiers,
                                             kReferenceZeroErreur),
                              ChampOctets(57, 8, Off(offsetof(MemLettreType, DateCreation))),
                              ChampOctets(65, 1, Off(offsetof(MemLettreType, EstModifiable))),
                              ChampOctets(66, 1, Off(offsetof(MemLettreType, EstDefaut)))}},
      .Version = {7, 0, 0, 0},
  };
  return d;
}

// The layout has a single form, so Description lists no older ones.
TNetLettreType* DeclarerTableLettreType(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetLettreType>(base, version);
}
TNetXi* DeclarerTableLettreTypeModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableLettreType(base, version);
}

TNetLettreType* TableLettresTypesDe(TNetBase* base) {
  return TableEntiteDe<TNetLettreType>(base);
}
TNetLettreType* TableLettresTypesCourante() { return TableLettresTypesDe(GetBaseCourante()); }

// The inherited verifiers are registered before the file check is added.
void TNetLettreType::DeclarerVerificateurs() {
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurFichierExterneDeLettreType);
}

// The caller's record is defined in both cases: a copy of the article, or zeros with a false
// answer.
bool TNetLettreType::LireLettreType(uint32_t article, TypeLettreTypeMemoire& enregistrement) const {
  const MemLettreType* l = AdresseArticleDans<MemLettreType>(this, article);
  if (l) enregistrement = *l;
  else InitialiserLettreType(enregistrement);
  return l != nullptr;
}

void TNetLettreType::ListerLettresTypes(int32_t destinataire, int32_t categorie, std::vector<uint32_t>& articles) const {
  articles.clear();
  if (!GetXi()) return;
  MemLettreType cle;
  // The key keeps an empty label and a zero flag, so the walk starts at the beginning of the group
  // of this kind and category.
  InitialiserLettreType(cle);
  cle.Destinataire = destinataire;
  cle.Categorie = categorie;
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, GetXi(), kIndexDestinataireCategorie, &cle);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    const MemLettreType& l = *static_cast<const MemLettreType*>(adresse);
    // The group is contiguous in this index, so the first record outside it ends the search. The
    // articles stay in label order; they are not sorted by number as in CollecterCourriers.
    if (l.Destinataire != destinataire || l.Categorie != categorie) break;
    articles.push_back(it.Article);
  }
}

bool TNetLettreType::ExisteNonModifiable(const std::string& libelle, int32_t destinataire) const {
  if (!GetXi()) return false;
  // The three fields set here are the whole key of the unique label index, so at most one article
  // can match. The flag is already 0 after the initialisation and is written to show that it
  // belongs to the key.
  MemLettreType cle;
  InitialiserLettreType(cle);
  cle.Libelle = Type_ChaineCourte40::DepuisTexte(libelle);
  cle.Destinataire = destinataire;
  cle.EstModifiable = 0;
  return XiChercherNumero(GetXi(), kIndexLibelle, &cle) != 0;
}

// An unknown article or a base without files table gives an empty name.
std::string TNetLettreType::GetNomFichier(uint32_t article) const {
  const MemLettreType* l = AdresseArticleDans<MemLettreType>(this, article);
  TNetFichierExterne* fichiers = TableFichiersExternesDe(Base());
  std::string nom;
  if (l && fichiers) fichiers->GetNomFichier(l->FichierExterne, nom);
  return nom;
}

bool TNetLettreType::FichierExiste(uint32_t article) const {
  TNetFichierExterne* fichiers = TableFichiersExternesDe(Base());
  // The name is asked for last, once the article and the files table are known to exist.
  return AdresseArticleDans<MemLettreType>(this, article) && fichiers &&
         fichiers->ExisteFichier(kGenreLettreType, GetNomFichier(article));
}

std::string TNetLettreType::GetNomFichierStocke(const std::string& nomFichier) {
  // The length 4 is needed because the list contains a NUL, which would otherwise end the string
  // before the colon. The test for ".." applies anywhere in the name: "lettre.rtf" passes, while
  // "a..b.rtf" and "../a.rtf" are refused.
  const bool refuse = nomFichier.empty() || nomFichier.find_first_of(std::string("/\\\0:", 4)) != std::string::npos ||
                      nomFichier.find("..") != std::string::npos;
  // A refused name raises EResultat carrying the formatted error; an accepted one is returned
  // unchanged, so callers can use the result directly.
  if (refuse)
    throw EResultat(
        Ref<IResultat>(TErreur::Create(Formater(ChargerRessource(Courriers_RS_NomFichierRefuse), {nomFichier}))));
  return nomFichier;
}

std::string TNetLettreType::LibelleLettreTypeParDefaut() { return TraduireDefaut("SupLettreTypeDefautMotDePasse"); }

// Adds the default template for resources unless a non-modifiable one with the same label already
// exists. An empty folder name or a file that cannot be read ends the work without an error.
void TNetLettreType::CreerLettreTypeParDefaut(const std::string& dossier) {
  const std::string libelle = LibelleLettreTypeParDefaut();
  if (ExisteNonModifiable(libelle, kDestinataireRessource) || dossier.empty()) return;
  // Read whole before asking: the service keeps no handle on the file.
  TMemoryStream contenu;
  // Opening and copying share one try block: a missing file and a failed read both lead to the
  // silent return, before anything is asked of the service. An empty file skips the copy and goes
  // on with empty content.
  try {
    TFileStream fichier(dossier + kDossierCourriers + "/" + kFichierLettreTypeMotDePasse,
                        static_cast<TModeFichier>(fmOpenRead | fmShareDenyWrite));
    if (fichier.Size() > 0) contenu.CopyFrom(fichier, 0);
  } catch (const Exception&) {
    return;
  }
  // The copy leaves the position at the end of the stream; without this rewind the service would
  // start reading after the last byte.
  contenu.SetPosition(0);
  std::vector<uint32_t> existants;
  ListerLettresTypes(kDestinataireRessource, kCategorieLettreTypeMotDePasse, existants);
  // The new template becomes the default unless one of the same kind and category is already
  // marked so and still has its file. A default whose file is gone does not count, so the new one
  // is then marked as well.
  bool defaut = true;
  for (uint32_t a : existants) {
    const MemLettreType* l = AdresseArticleDans<MemLettreType>(this, a);
    if (l && l->EstDefaut && FichierExiste(a)) {
      defaut = false;
      break;
    }
  }
  uint32_t article = 0;
  CreerLettreTypeParService(kFichierLettreTypeMotDePasse, contenu, libelle, kCategorieLettreTypeMotDePasse,
                            kDestinataireRessource, Maintenant(), false, defaut, article);
}

// The inherited step runs first, because the creation searches the loaded templates for an
// existing one.
void TNetLettreType::ApresChargement() {
  TNetXiTQ::ApresChargement();
  CreerLettreTypeParDefaut(DossierProgramme());
}

bool TNetLettreType::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  t.SetNom("TVQ_LETTRETYPE");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* libelle = t.AjouterChamp<TStructureChampChaine>("LIBELLE", 40);
  libelle->SetNonNul(true);
  t.AjouterChamp<TStructureChampInteger>("CATEGORIE");
  // The kind is declared non-null, as is the label; both take part in the unique index below.
  auto* destinataire = t.AjouterChamp<TStructureChampInteger>("DESTINATAIRE");
  destinataire->SetNonNul(true);
  auto* fichier = t.AjouterChamp<TStructureChampReference>("IDENTFICHIEREXTERNE");
  fichier->SetNonNul(true);
  t.AjouterChamp<TStructureChampDate>("DATECREATION");
  auto* modifiable = t.AjouterChamp<TStructureChampBoolean>("ESTMODIFIABLE");
  t.AjouterChamp<TStructureChampBoolean>("ESTDEFAUT");
  t.SetContraintePK(std::make_unique<TStructureContraintePK>("PK_TVQ_LETTRETYPE", std::vector<TStructureChamp*>{ident}));
  // The link goes to the IDENT of the files table, found through decrites, so the column holds a
  // stored IDENT and not an article number.
  AjouterCleEtrangereVersIdent(t, decrites, "TVQ_FICHIEREXTERNE", "FK_LETTRETYPEFICHIEREXTERNE", fichier);
  // The same three fields as the first index of Description, so the exported table keeps the same
  // rule of uniqueness. The category is not part of it.
  t.AjouterIndex(std::make_unique<TStructureIndex>(
      "IX_TVQ_LETTRETYPE", std::vector<TStructureChamp*>{libelle, destinataire, modifiable}, true));
  return true;
}

void TNetLettreType::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  // The offsets repeat the 67-byte layout of Description and must move with it. A string takes one
  // length byte more than its size: the label at 4 fills 41 bytes and the category follows at 45.
  // The flags are single bytes, where a value other than 0 is true.
  TRemplissageLigneSQL r(ligne);
  r.Cardinal("IDENT", Lire32(s));
  r.Chaine("LIBELLE", ChaineStockee(s + 4, 40));
  r.Entier("CATEGORIE", Lire32Signe(s + 45));
  r.Entier("DESTINATAIRE", Lire32Signe(s + 49));
  r.Cardinal("IDENTFICHIEREXTERNE", Lire32(s + 53));
  r.Reel("DATECREATION", LireReel(s + 57));
  r.Booleen("ESTMODIFIABLE", s[65] != 0);
  r.Booleen("ESTDEFAUT", s[66] != 0);
}

// --------------------------------------------------------- letters sent

const TDescriptionTable& TNetCourrierEnvoye::Description() {
  // None of the three indexes is unique, since the same person may receive several letters from
  // one template. They group the letters by template, by kind and date, and by kind and recipient.
  // The comment at 20 takes 51 bytes, which puts the file at 71 and the template at 75, for 79
  // bytes. A zero reference is declared an error for the file but not for the template.
  static const TDescriptionTable d{
      .Nom = "COURRIERENVOYE",
      .Fichier = nullptr,
      .NomClasse = "TNetCourrierEnvoye",
      .TailleMemoire = sizeof(MemCourrierEnvoye),
      .Index = {{.Cles = {CleCardinal(Off(offsetof(MemCourrierEnvoye, LettreType)))}},
                {.Cles = {CleEntier(Off(offsetof(MemCourrierEnvoye, GenreDestinataire))),
                          {Off(offsetof(MemCourrierEnvoye, Date)), &ComparerReels, 8}}},
                {.Cles = {CleEntier(Off(offsetof(MemCourrierEnvoye, GenreDestinataire))),
                          CleCardinal(Off(offsetof(MemCourrierEnvoye, Destinataire)))}}},
      // The recipient as stored: its table follows the kind (see
      // ApresLireEnregistrement).
      .Courante = {.Taille = kTailleCourrierEnvoyeStockee,
                   .Champs = {ChampIdent(0),
                              ChampEntierSigne(4, 4, Off(offsetof(MemCourrierEnvoye, GenreDestinataire))),
                              ChampEntier(8, 4, Off(offsetof(MemCourrierEnvoye, Destinataire))),
                              ChampOctets(12, 8, Off(offsetof(MemCourrierEnvoye, Date))),
                              ChampChaine(20, 50, Off(offsetof(MemCourrierEnvoye, Commentaire))),
                              ChampReference(71, Off(offsetof(MemCourrierEnvoye, FichierExterne)), kTableFichiers,
                                             kReferenceZeroErreur),
                              ChampReference(75, Off(offsetof(MemCourrierEnvoye, LettreType)), kTableLettresTypes)}},
      .Version = {7, 0, 0, 0},
  };
  return d;
}

TNetCourrierEnvoye* DeclarerTableCourrierEnvoye(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetCourrierEnvoye>(base, version);
}
TNetXi* DeclarerTableCourrierEnvoyeModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableCourrierEnvoye(base, version);
}

TNetCourrierEnvoye* TableCourriersEnvoyesDe(TNetBase* base) {
  return TableEntiteDe<TNetCourrierEnvoye>(base);
}
TNetCourrierEnvoye* TableCourriersEnvoyesCourante() { return TableCourriersEnvoyesDe(GetBaseCourante()); }

// Adds the three checks of a sent letter after the inherited ones: template, file, then recipient.
void TNetCourrierEnvoye::DeclarerVerificateurs() {
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurLettreTypeDeCourrierEnvoye);
  AjouterVerificateur(new TVerificateurFichierExterneDeCourrierEnvoye);
  AjouterVerificateur(new TVerificateurDestinataireDeCourrierEnvoye);
}

// The single place that turns a kind into a table for both reading and writing. Null covers a
// missing base, an unknown kind and a table that the base does not have.
TNetXi* TNetCourrierEnvoye::TableDestinataires(int32_t genre) const {
  if (!Base()) return nullptr;
  if (genre == kDestinataireRessource) return Base()->ChercherTable(kTableRessources);
  if (genre == kDestinataireEleve) return Base()->ChercherTable(kTableEleves);
  return nullptr;
}

void TNetCourrierEnvoye::ApresLireEnregistrement(const uint8_t*, uint8_t* memoire, int, int, TErreur*& erreurs) {
  MemCourrierEnvoye& c = *reinterpret_cast<MemCourrierEnvoye*>(memoire);
  // At this point the field holds the IDENT just as it was stored. It is set aside and replaced by
  // 0, so a kind without a table leaves no IDENT to be mistaken for an article number.
  const uint32_t stocke = c.Destinataire;
  c.Destinataire = 0;
  if (TNetXi* t = TableDestinataires(c.GenreDestinataire))
    c.Destinataire = t->ResoudreReferenceIdent(stocke, false, this, erreurs, false, 0);
}

// The inverse of ApresLireEnregistrement: the recipient's article number becomes an IDENT again.
void TNetCourrierEnvoye::ApresEcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, uint32_t,
                                                   TErreur*& erreurs) {
  const MemCourrierEnvoye& c = *reinterpret_cast<const MemCourrierEnvoye*>(memoire);
  TNetXi* t = TableDestinataires(c.GenreDestinataire);
  // Overwrites the recipient at offset 8, where the plain field copy has put the article number
  // from memory. A kind without a table is stored as 0.
  Ecrire32(stocke + 8, t ? t->GetIdentReference(c.Destinataire, false, this, erreurs, false, 0) : 0);
}

bool TNetCourrierEnvoye::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  t.SetNom("TVQ_COURRIERENVOYE");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  t.AjouterChamp<TStructureChampInteger>("GENREDESTINATAIRE");
  // This column receives the recipient whether it is a resource or a student. It gets no foreign
  // key below, because its target table varies with the kind from one row to another.
  t.AjouterChamp<TStructureChampReference>("IDENTRESSOURCE");
  t.AjouterChamp<TStructureChampDate>("DATECE");
  t.AjouterChamp<TStructureChampChaine>("COMMENTAIRE", 50);
  auto* fichier = t.AjouterChamp<TStructureChampReference>("IDENTFICHIEREXTERNE");
  fichier->SetNonNul(true);
  auto* lettreType = t.AjouterChamp<TStructureChampReference>("IDENTLETTRETYPE");
  lettreType->SetNonNul(true);
  t.SetContraintePK(
      std::make_unique<TStructureContraintePK>("PK_TVQ_COURRIERENVOYE", std::vector<TStructureChamp*>{ident}));
  // File and template each have one fixed target table, so both can be real foreign keys.
  AjouterCleEtrangereVersIdent(t, decrites, "TVQ_FICHIEREXTERNE", "FK_COURRIERENVOYEFICHIEREXT", fichier);
  AjouterCleEtrangereVersIdent(t, decrites, "TVQ_LETTRETYPE", "FK_COURRIERENVOYELETTRETYPE", lettreType);
  return true;
}

void TNetCourrierEnvoye::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  // The bytes are in stored form, so the references at 8, 71 and 75 are already IDENTs and go to
  // their columns without translation. The offsets follow Description: the date at 12, the comment
  // at 20.
  TRemplissageLigneSQL r(ligne);
  r.Cardinal("IDENT", Lire32(s));
  r.Entier("GENREDESTINATAIRE", Lire32Signe(s + 4));
  r.Cardinal("IDENTRESSOURCE", Lire32(s + 8));
  r.Reel("DATECE", LireReel(s + 12));
  r.Chaine("COMMENTAIRE", ChaineStockee(s + 20, 50));
  r.Cardinal("IDENTFICHIEREXTERNE", Lire32(s + 71));
  r.Cardinal("IDENTLETTRETYPE", Lire32(s + 75));
}

// -------------------------------------------------------------- routines

void InitialiserLettreType(TypeLettreTypeMemoire& enregistrement) {
  // All bytes become 0, padding included, so a record prepared here can serve as a search key once
  // the wanted fields are set.
  std::memset(static_cast<void*>(&enregistrement), 0, sizeof enregistrement);
}
void InitialiserCourrierEnvoye(TypeCourrierEnvoyeMemoire& enregistrement) {
  std::memset(static_cast<void*>(&enregistrement), 0, sizeof enregistrement);
}

// A template number of 0 lists the letters sent without a template.
void ListerCourriersDeLettreType(uint32_t lettreType, std::vector<uint32_t>& courriers) {
  MemCourrierEnvoye cle;
  InitialiserCourrierEnvoye(cle);
  // The index on the template has this field as its one key, so the matching letters form a single
  // run.
  cle.LettreType = lettreType;
  CollecterCourriers(
      TableCourriersEnvoyesCourante(), TNetCourrierEnvoye::kIndexLettreType, cle,
      [lettreType](const MemCourrierEnvoye& c) { return c.LettreType == lettreType; }, courriers);
}

void ListerCourriersDeDestinataire(int32_t genre, uint32_t destinataire, std::vector<uint32_t>& courriers) {
  MemCourrierEnvoye cle;
  InitialiserCourrierEnvoye(cle);
  // Both fields are set because article numbers belong to one table: resource 5 and student 5 are
  // different people, and the kind tells them apart.
  cle.GenreDestinataire = genre;
  cle.Destinataire = destinataire;
  CollecterCourriers(
      TableCourriersEnvoyesCourante(), TNetCourrierEnvoye::kIndexDestinataire, cle,
      [genre, destinataire](const MemCourrierEnvoye& c) {
        return c.GenreDestinataire == genre && c.Destinataire == destinataire;
      },
      courriers);
}

// The record is cleared even without a table, so the caller never reads uninitialised fields after
// a false answer.
bool TLettreType::Lire(uint32_t lettreType, TypeLettreTypeMemoire& enregistrement) {
  const TNetLettreType* t = TableLettresTypesCourante();
  if (t) return t->LireLettreType(lettreType, enregistrement);
  InitialiserLettreType(enregistrement);
  return false;
}

std::string TLettreType::GetNomFichier(uint32_t lettreType) {
  const TNetLettreType* t = TableLettresTypesCourante();
  return t ? t->GetNomFichier(lettreType) : std::string();
}

// Takes the number of the file itself and not that of a template, which suits a sent letter, whose
// record holds its own file reference.
std::string TLettreType::GetNomFichierExterne(uint32_t fichierExterne) {
  TNetFichierExterne* fichiers = TableFichiersExternesCourante();
  std::string nom;
  if (fichiers) fichiers->GetNomFichier(fichierExterne, nom);
  return nom;
}

bool TLettreType::FichierExiste(uint32_t lettreType) {
  const TNetLettreType* t = TableLettresTypesCourante();
  return t && t->FichierExiste(lettreType);
}

void TLettreType::ListerLettresTypes(int32_t destinataire, int32_t categorie, std::vector<uint32_t>& lettresTypes) {
  // Emptied here too, since without a current table the method that normally does it is not
  // called.
  lettresTypes.clear();
  if (const TNetLettreType* t = TableLettresTypesCourante()) t->ListerLettresTypes(destinataire, categorie, lettresTypes);
}

// Without a table the answer is false, the same as for a label that is not found.
bool TLettreType::ExisteNonModifiable(const std::string& libelle, int32_t destinataire) {
  const TNetLettreType* t = TableLettresTypesCourante();
  return t && t->ExisteNonModifiable(libelle, destinataire);
}

}  // namespace tq
