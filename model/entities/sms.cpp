/*
 * Lays out the SMS templates and the SMS sent in memory, in the base file and in the SQL replica,
 * then checks and lists them. Records go through the field list of their Description; the
 * recipient of an SMS is then converted by two hooks, since its table depends on the kind. The SQL
 * rows are filled from the stored bytes, so the offsets in Description, in the hooks and in
 * RemplirLigneSQL must change together. The listing routines work on the current base.
 */
#include "model/entities/sms.h"

#include <algorithm>
#include <cstring>

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/resultats/chainage_erreurs.h"
#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/courriers.h"
#include "model/entities/noms_tables.h"
#include "replica/base/octets_stockes.h"
#include "replica/base/verification_article.h"
#include "replica/sql/structure_table.h"

namespace tq {

TQ_RESSOURCE(SupSMSType, RS_Exemple, "Exemple");
TQ_RESSOURCE(SupSMSType, RS_ExempleTexte, "Ceci est un exemple de SMS.");
TQ_RESSOURCE(SupSMSType, RS_BaliseCiviliteNomProfesseur, "Civilité et nom du professeur");

namespace {

using MemSMSType = TypeSMSTypeMemoire;
using MemSMS = TypeSMSMemoire;

// IDENT, recipient kind, category, label, text, default.
static_assert(4 + 4 + 4 + 21 + 161 + 1 == kTailleSMSTypeStocke);
// IDENT, identifier, date, recipient kind, recipient, template, telephone,
// status, error, cost, text.
static_assert(4 + 16 + 8 + 4 + 4 + 4 + 21 + 4 + 101 + 8 + 161 == kTailleSMSStocke);

constexpr const char* kTableSMSTypes = "SMSTYPE";

// The translation of a key; the French text when the language has none.
std::string TraduireOuDefaut(const char* cle, const TChaineRessource& defaut) {
  // An empty translation counts as a missing one, so an incomplete language cannot leave the
  // example template without a label or a tag.
  std::string texte = TraduireDefaut(cle);
  return texte.empty() ? ChargerRessource(defaut) : texte;
}

}  // namespace

// ------------------------------------------------------------- verifiers

class TVerificateurSMSTypeDeSMS : public TVerificationArticleCorrectionModification {
 public:
  TQ_CLASSE(TVerificateurSMSTypeDeSMS, TVerificationArticleCorrectionModification)
  TErreur* Verifier(TOptionsVerification*) override {
    const MemSMS& s = *static_cast<const MemSMS*>(EnregistrementCourant());
    TNetXi* types = GetBase() ? GetBase()->ChercherTable(kTableSMSTypes) : nullptr;
    // Template 0 means none and passes. Any other number needs both the table and the article:
    // without a base or the table it is reported.
    return s.SMSType == 0 || (types && types->ExisteArticle(s.SMSType)) ? nullptr
                                                                         : CreerErreur("NumeroSMSType incorrect");
  }
  // Only the link is cut: the SMS keeps its text, status and cost, and the 0 put here passes
  // Verifier at the next check.
  void CorrigerEnregistrement(void* enregistrement) override { static_cast<MemSMS*>(enregistrement)->SMSType = 0; }
};

class TVerificateurDestinataireDeSMS : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurDestinataireDeSMS, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification*) override {
    const MemSMS& s = *static_cast<const MemSMS*>(EnregistrementCourant());
    const auto* sms = dynamic_cast<const TNetSMS*>(Table());
    TNetXi* t = sms ? sms->TableDestinataires(s.GenreDestinataire) : nullptr;
    // A kind without a table passes here, whatever the recipient: that case is reported on
    // reading, by ApresLireEnregistrement.
    return s.Destinataire == 0 || !t || t->ExisteArticle(s.Destinataire) ? nullptr
                                                                         : CreerErreur("NumeroDestinataire incorrect");
  }
};

// ------------------------------------------------------------ templates

const TDescriptionTable& TNetSMSType::Description() {
  // Built once, at the first call. A stored string takes a length byte and its capacity: the label
  // at 12 fills 21 bytes, so the text starts at 33, fills 161, and the default flag is at 194, the
  // last of the 195 bytes.
  static const TDescriptionTable d{
      .Nom = "SMSTYPE",
      .Fichier = nullptr,
      .NomClasse = "TNetSMSType",
      .TailleMemoire = sizeof(MemSMSType),
      .Index = {{.Cles = {CleEntier(Off(offsetof(MemSMSType, Destinataire))),
                          CleEntier(Off(offsetof(MemSMSType, Categorie))),
                          CleChaine(Off(offsetof(MemSMSType, Libelle)), 20)},
                 .Unique = true}},
      .Courante = {.Taille = kTailleSMSTypeStocke,
                   .Champs = {ChampIdent(0), ChampEntierSigne(4, 4, Off(offsetof(MemSMSType, Destinataire))),
                              ChampEntierSigne(8, 4, Off(offsetof(MemSMSType, Categorie))),
                              ChampChaine(12, 20, Off(offsetof(MemSMSType, Libelle))),
                              ChampChaine(33, 160, Off(offsetof(MemSMSType, Texte))),
                              ChampOctets(194, 1, Off(offsetof(MemSMSType, EstDefaut)))}},
      .Version = {7, 0, 0, 0},
  };
  return d;
}

TNetSMSType* DeclarerTableSMSType(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetSMSType>(base, version);
}
TNetXi* DeclarerTableSMSTypeModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableSMSType(base, version);
}

TNetSMSType* TableSMSTypesDe(TNetBase* base) {
  return TableEntiteDe<TNetSMSType>(base);
}
TNetSMSType* TableSMSTypesCourante() { return TableSMSTypesDe(GetBaseCourante()); }

TypeSMSTypeMemoire TNetSMSType::SMSTypeExemple() {
  MemSMSType t;
  InitialiserSMSType(t);
  t.Destinataire = kDestinataireRessource;
  t.Categorie = 0;
  t.Libelle = ChaineVersChaineCourte20(TraduireOuDefaut("SupSMSTypeExemple", SupSMSType_RS_Exemple));
  // Guillemets of code page 1252 around the tag's name.
  const std::string balise =
      TraduireOuDefaut("SupBalisePublipostage_CiviliteNomProfesseur", SupSMSType_RS_BaliseCiviliteNomProfesseur);
  // With the French texts, 1 + 29 + 1 characters of tag, 2 of CR LF and 27 of text make 60, so the
  // cut to 160 matters for long translations alone. A hex escape takes in the hex digits that
  // follow it, hence the care needed when changing what comes after \xBB.
  t.Texte = ChaineVersChaineCourte160("\xAB" + balise + "\xBB\r\n" +
                                      TraduireOuDefaut("SupSMSTypeExempleTexte", SupSMSType_RS_ExempleTexte));
  return t;
}

void TNetSMSType::CreerSMSTypeExemple() {
  // Any template at all prevents the example. A table emptied later asks for it again at the next
  // load.
  if (NombreArticles() != 0) return;
  CreerSMSTypeSurModeleParService(SMSTypeExemple());
}

void TNetSMSType::ApresChargement() {
  TNetXiTQ::ApresChargement();
  CreerSMSTypeExemple();
}

bool TNetSMSType::DecrireStructureSQL(const TStructuresParNom&, TStructureTable& t) {
  t.SetNom("TVQ_SMSTYPE");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* genre = t.AjouterChamp<TStructureChampInteger>("GENREDESTINATAIRE");
  genre->SetNonNul(true);
  auto* categorie = t.AjouterChamp<TStructureChampInteger>("CATEGORIE");
  categorie->SetNonNul(true);
  auto* libelle = t.AjouterChamp<TStructureChampChaine>("LIBELLE", 20);
  libelle->SetNonNul(true);
  t.AjouterChamp<TStructureChampChaine>("TEXTE", 160);
  t.AjouterChamp<TStructureChampBoolean>("ESTDEFAUT");
  t.SetContraintePK(std::make_unique<TStructureContraintePK>("PK_TVQ_SMSTYPE", std::vector<TStructureChamp*>{ident}));
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_TVQ_SMSTYPE",
                                                   std::vector<TStructureChamp*>{genre, libelle, categorie}, true));
  return true;
}

// s is a stored record, not a memory one: the offsets are those of the fields in Description, and
// a string's offset is that of its length byte.
void TNetSMSType::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  r.Cardinal("IDENT", Lire32(s));
  r.Entier("GENREDESTINATAIRE", Lire32Signe(s + 4));
  r.Entier("CATEGORIE", Lire32Signe(s + 8));
  r.Chaine("LIBELLE", ChaineStockee(s + 12, 20));
  r.Chaine("TEXTE", ChaineStockee(s + 33, 160));
  r.Booleen("ESTDEFAUT", s[194] != 0);
}

// ------------------------------------------------------------- SMS sent

const TDescriptionTable& TNetSMS::Description() {
  // The stored order is not the memory order: the text comes last. The telephone at 40 takes 21
  // bytes, so the status sits unaligned at 61; the error at 65 takes 101, the cost at 166 takes 8
  // and the text at 174 takes 161, up to 335. Several SMS may share a recipient, so that index is
  // not unique.
  static const TDescriptionTable d{
      .Nom = "SMS",
      .Fichier = nullptr,
      .NomClasse = "TNetSMS",
      .TailleMemoire = sizeof(MemSMS),
      .Index = {{.Cles = {CleChaine(Off(offsetof(MemSMS, PNSMID)), 15)}, .Unique = true},
                {.Cles = {CleEntier(Off(offsetof(MemSMS, GenreDestinataire))),
                          CleCardinal(Off(offsetof(MemSMS, Destinataire)))}}},
      // The recipient as stored: its table follows the kind (see
      // ApresLireEnregistrement).
      .Courante = {.Taille = kTailleSMSStocke,
                   .Champs = {ChampIdent(0), ChampChaine(4, 15, Off(offsetof(MemSMS, PNSMID))),
                              ChampOctets(20, 8, Off(offsetof(MemSMS, DateEnvoi))),
                              ChampEntierSigne(28, 4, Off(offsetof(MemSMS, GenreDestinataire))),
                              ChampEntier(32, 4, Off(offsetof(MemSMS, Destinataire))),
                              ChampReference(36, Off(offsetof(MemSMS, SMSType)), kTableSMSTypes),
                              ChampChaine(40, 20, Off(offsetof(MemSMS, Telephone))),
                              ChampEntierSigne(61, 4, Off(offsetof(MemSMS, CodeStatut))),
                              ChampChaine(65, 100, Off(offsetof(MemSMS, Erreur))),
                              ChampOctets(166, 8, Off(offsetof(MemSMS, Cout))),
                              ChampChaine(174, 160, Off(offsetof(MemSMS, Texte)))}},
      .Version = {7, 0, 0, 0},
  };
  return d;
}

TNetSMS* DeclarerTableSMS(TNetBase* base, const TypeVersion& version) { return DeclarerTableEntite<TNetSMS>(base, version); }
TNetXi* DeclarerTableSMSModele(TNetBase* base, const TypeVersion& version) { return DeclarerTableSMS(base, version); }

TNetSMS* TableSMSDe(TNetBase* base) {
  return TableEntiteDe<TNetSMS>(base);
}
TNetSMS* TableSMSCourante() { return TableSMSDe(GetBaseCourante()); }

void TNetSMS::DeclarerVerificateurs() {
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurSMSTypeDeSMS);
  AjouterVerificateur(new TVerificateurDestinataireDeSMS);
}

// The one mapping from kind to table. On null the verifier passes, reading reports an error and
// writing stores 0, so a new kind must be added here for its recipients to be kept.
TNetXi* TNetSMS::TableDestinataires(int32_t genre) const {
  if (!Base()) return nullptr;
  if (genre == kDestinataireRessource) return Base()->ChercherTable(kTableRessources);
  if (genre == kDestinataireEleve) return Base()->ChercherTable(kTableEleves);
  return nullptr;
}

// Second half of reading: the field list has copied the stored recipient as it is, an IDENT, and
// this turns it into the article number in the table of its kind.
void TNetSMS::ApresLireEnregistrement(const uint8_t*, uint8_t* memoire, int, int, TErreur*& erreurs) {
  MemSMS& s = *reinterpret_cast<MemSMS*>(memoire);
  const uint32_t stocke = s.Destinataire;
  // Cleared first, so that an unknown kind leaves no raw IDENT to be taken for an article number.
  s.Destinataire = 0;
  if (TNetXi* t = TableDestinataires(s.GenreDestinataire)) {
    s.Destinataire = t->ResoudreReferenceIdent(stocke, false, this, erreurs, false, 0);
    return;
  }
  ChainerErreur(TErreur::Create("Genre destinataire inexistant"), erreurs,
                Formater("Erreur conversion déserialisation %s (%s)", {Nom(), NomClasse()}));
}

// Reverse of ApresLireEnregistrement: the article number that the field list put at 32 is
// overwritten with the recipient's IDENT. A student in article 12 with IDENT 5007 is stored as
// 5007; left as 12, the next reading would look for IDENT 12.
void TNetSMS::ApresEcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, uint32_t, TErreur*& erreurs) {
  const MemSMS& s = *reinterpret_cast<const MemSMS*>(memoire);
  TNetXi* t = TableDestinataires(s.GenreDestinataire);
  Ecrire32(stocke + 32, t ? t->GetIdentReference(s.Destinataire, false, this, erreurs, false, 0) : 0);
}

bool TNetSMS::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  t.SetNom("TVQ_SMS");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* pnsmid = t.AjouterChamp<TStructureChampChaine>("PNSMID", 15);
  pnsmid->SetNonNul(true);
  t.AjouterChamp<TStructureChampDate>("DATEENVOI");
  t.AjouterChamp<TStructureChampInteger>("GENREDESTINATAIRE");
  // No single foreign key can cover the recipient: its table changes with GENREDESTINATAIRE.
  auto* destinataire = t.AjouterChamp<TStructureChampReference>("IDENTDESTINATAIRE");
  destinataire->SetNonNul(true);
  auto* type = t.AjouterChamp<TStructureChampReference>("IDENTSMSTYPE");
  type->SetNonNul(true);
  t.AjouterChamp<TStructureChampChaine>("TELEPHONE", 20);
  t.AjouterChamp<TStructureChampInteger>("CODESTATUT");
  t.AjouterChamp<TStructureChampChaine>("ERREUR", 100);
  t.AjouterChamp<TStructureChampDouble>("COUT");
  t.AjouterChamp<TStructureChampChaine>("TEXTE", 160);
  t.SetContraintePK(std::make_unique<TStructureContraintePK>("PK_TVQ_SMS", std::vector<TStructureChamp*>{ident}));
  // The key to the templates needs their structure, so TVQ_SMSTYPE must be described before;
  // otherwise this table is described without that key.
  auto types = decrites.find("TVQ_SMSTYPE");
  if (types != decrites.end() && types->second)
    t.AjouterContrainteFK(
        std::make_unique<TStructureContrainteFK>("FK_SMSSMSType", type, types->second, types->second->ChercherChamp("IDENT")));
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_TVQ_SMS", std::vector<TStructureChamp*>{pnsmid}, true));
  return true;
}

void TNetSMS::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  r.Cardinal("IDENT", Lire32(s));
  r.Chaine("PNSMID", ChaineStockee(s + 4, 15));
  r.Reel("DATEENVOI", LireReel(s + 20));
  r.Entier("GENREDESTINATAIRE", Lire32Signe(s + 28));
  // Bytes 32 to 35 hold the IDENT put there by ApresEcrireEnregistrement, not an article number
  // that would mean nothing outside the base.
  r.Cardinal("IDENTDESTINATAIRE", Lire32(s + 32));
  r.Cardinal("IDENTSMSTYPE", Lire32(s + 36));
  r.Chaine("TELEPHONE", ChaineStockee(s + 40, 20));
  r.Entier("CODESTATUT", Lire32Signe(s + 61));
  r.Chaine("ERREUR", ChaineStockee(s + 65, 100));
  r.Reel("COUT", LireReel(s + 166));
  r.Chaine("TEXTE", ChaineStockee(s + 174, 160));
}

// -------------------------------------------------------------- routines

void InitialiserSMSType(TypeSMSTypeMemoire& enregistrement) {
  // Filling bytes rather than fields also clears the unused characters of the strings and the
  // padding, here the last of the 200 bytes.
  std::memset(static_cast<void*>(&enregistrement), 0, sizeof enregistrement);
}

void InitialiserSMS(TypeSMSMemoire& enregistrement) {
  std::memset(static_cast<void*>(&enregistrement), 0, sizeof enregistrement);
  enregistrement.CodeStatut = kCodeStatutSMSNouveau;
}

void ListerSMSDeSMSType(uint32_t smsType, std::vector<uint32_t>& sms) {
  sms.clear();
  const TNetSMS* t = TableSMSCourante();
  // Template 0 gives an empty list, not the SMS without a template.
  if (!t || !t->GetXi() || !smsType) return;
  TypeIterateurXi it;
  // No index starts with the template, so the whole table is walked: the cost grows with the
  // number of SMS, not with the matches.
  XiIterateurDepuisDebut(it, t->GetXi(), 0);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse))
    if (static_cast<const MemSMS*>(adresse)->SMSType == smsType) sms.push_back(it.Article);
  std::sort(sms.begin(), sms.end());
}

// Starts from the index on kind and recipient instead of walking the whole table. Unlike the
// listing by template, it accepts recipient 0 and then gives the SMS of that kind without a
// recipient.
void ListerSMSDeDestinataire(int32_t genre, uint32_t destinataire, std::vector<uint32_t>& sms) {
  sms.clear();
  const TNetSMS* t = TableSMSCourante();
  if (!t || !t->GetXi()) return;
  MemSMS cle;
  InitialiserSMS(cle);
  cle.GenreDestinataire = genre;
  cle.Destinataire = destinataire;
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, t->GetXi(), TNetSMS::kIndexDestinataire, &cle);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    const MemSMS& s = *static_cast<const MemSMS*>(adresse);
    // Equal keys are side by side in the index, so the first other key ends the walk. Among (0,7)
    // (1,3) (1,3) (1,4), kind 1 and recipient 3 take two SMS and stop at (1,4).
    if (s.GenreDestinataire != genre || s.Destinataire != destinataire) break;
    sms.push_back(it.Article);
  }
  // The index orders by key; the list is promised in article order.
  std::sort(sms.begin(), sms.end());
}

}  // namespace tq
