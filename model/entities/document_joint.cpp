/*
 * Manages the documents attached by teachers and the links that join them to programme contents,
 * in two tables. Lookups build a zeroed record as key, walk or search an index, and return article
 * numbers or the field at the other end of the link. The link table adds two verifiers, which
 * report an unreadable reference and share one correction, the deletion of the link. The free
 * routines apply the table methods to the current base and give an empty result when it has no
 * such table. Each table also describes its SQL form and fills rows from the stored bytes, whose
 * offsets must match its description.
 */
#include "model/entities/document_joint.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>

#include "base/core/exception.h"
#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/noms_tables.h"
#include "replica/base/octets_stockes.h"
#include "replica/base/verification_article.h"
#include "replica/sql/structure_table.h"

namespace tq {

TQ_RESSOURCE(DocumentJoint, RS_NomFichierRefuse, "Nom de fichier de document refusé : %s");
TQ_RESSOURCE(DocumentJoint, RS_ProfesseurInexistant, "Professeur inexistant : %s");
// This text and the next have no placeholder: the verifiers append the article number at the end,
// whereas the two above go through Formater.
TQ_RESSOURCE(DocumentJoint, RS_ContenuInexistant, "Contenu de programme inexistant : ");
TQ_RESSOURCE(DocumentJoint, RS_DocumentInexistant, "Document joint inexistant : ");

namespace {

using MemDocumentJoint = TypeDocumentJointMemoire;
using MemRelationDocumentJoint = TypeRelationDocumentJointMemoire;

// IDENT, teacher, file, client path.
static_assert(4 + 4 + 4 + 256 == kTailleDocumentJointStocke);
// IDENT, content, document.
static_assert(3 * 4 == kTailleRelationDocumentJointStockee);

constexpr const char* kTableContenus = "CTN";
// Must remain the name under which TNetDocumentJoint is described, since the document verifier
// finds the table by it.
constexpr const char* kTableDocuments = "DOJ";

// The articles of an index from the key while garder(record) holds, in the
// index's order.
template <class R, class Garder>
void CollecterDocumentsSelonIndex(const TNetXi* t, int index, const R& cle, Garder garder,
                                  std::type_identity_t<uint32_t R::*> champ, std::vector<uint32_t>& liste) {
  // Emptied before the table is tested, so a table without an open Xi gives an empty list and not
  // the caller's old content.
  liste.clear();
  if (!t || !t->GetXi()) return;
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, t->GetXi(), index, &cle);
  const void* adresse = nullptr;
  // The walk ends at the first record that garder rejects, so garder must test the leading field
  // of the index, where equal values lie side by side. With a null champ the list receives the
  // article's own number, otherwise the value of that field in the record.
  while (XiIterateurSuivantAdresse(it, adresse) && garder(*static_cast<const R*>(adresse)))
    liste.push_back(champ ? static_cast<const R*>(adresse)->*champ : it.Article);
}

// A link whose referenced article cannot be read: the error gives the
// article; the link is deleted and the report gets no line of it.
class TVerificateurReferenceRelationDocumentJoint : public TVerificationArticle {
 public:
  TQ_CLASSE(TVerificateurReferenceRelationDocumentJoint, TVerificationArticle)
  TErreur* Corriger(TOptionsVerificationArticle* options) override {
    // The Ref takes charge of the result that the deletion returns and releases it at once. The
    // deletion acts on the table's current article, so the cursor must still be on the faulty link
    // when the correction runs.
    if (Table()) Ref<IResultat> echec(Table()->SupprimerArticleCourant());
    if (options) options->SetAbandon(true);
    return nullptr;
  }

 protected:
  const MemRelationDocumentJoint& Relation() const {
    // The cast is valid only on records of the link table, so these verifiers can be registered on
    // that table alone.
    return *static_cast<const MemRelationDocumentJoint*>(EnregistrementCourant());
  }
  bool Lisible(const char* table, uint32_t article) const {
    TNetXi* t = GetBase() ? GetBase()->ChercherTable(table) : nullptr;
    // A reference of 0, or a target table that the base does not have, counts as unreadable just
    // like a deleted article.
    if (!t || article == 0) return false;
    // Keeps the target table's position for the length of the test, so that verifying links does
    // not move the cursor of the contents or documents.
    TPositionGardee garde(t);
    return t->ExisteArticle(article);
  }
};

}  // namespace

// Checks the content end of a link. The number in the error is the stored article number: a link
// to content 12, once that is gone, gives "Contenu de programme inexistant : 12".
class TVerificateurProgrammeContenuRelationDocumentJoint : public TVerificateurReferenceRelationDocumentJoint {
 public:
  TQ_CLASSE(TVerificateurProgrammeContenuRelationDocumentJoint, TVerificateurReferenceRelationDocumentJoint)
  TErreur* Verifier(TOptionsVerification*) override {
    const uint32_t contenu = Relation().ProgrammeContenu;
    return Lisible(kTableContenus, contenu)
               ? nullptr
               : CreerErreur(ChargerRessource(DocumentJoint_RS_ContenuInexistant) + std::to_string(contenu));
  }
};

// Checks the document end in the same way. It inherits the same correction, so a link with one
// good end is deleted as well when the other cannot be read.
class TVerificateurDocumentJointRelationDocumentJoint : public TVerificateurReferenceRelationDocumentJoint {
 public:
  TQ_CLASSE(TVerificateurDocumentJointRelationDocumentJoint, TVerificateurReferenceRelationDocumentJoint)
  TErreur* Verifier(TOptionsVerification*) override {
    const uint32_t document = Relation().DocumentJoint;
    return Lisible(kTableDocuments, document)
               ? nullptr
               : CreerErreur(ChargerRessource(DocumentJoint_RS_DocumentInexistant) + std::to_string(document));
  }
};

// ------------------------------------------------------------- documents

const TDescriptionTable& TNetDocumentJoint::Description() {
  // The three numbers take 12 bytes and the client path the remaining 256, for a capacity of 255
  // characters: 268 bytes in all. The index on the teacher is not unique, since one teacher may
  // have several documents.
  static const TDescriptionTable d{
      .Nom = "DOJ",
      .Fichier = ".DOJ",
      .NomClasse = "TNetDocumentJoint",
      .TailleMemoire = sizeof(MemDocumentJoint),
      .Index = {{.Cles = {CleCardinal(Off(offsetof(MemDocumentJoint, Professeur)))}}},
      .Courante = {.Taille = kTailleDocumentJointStocke,
                   .Champs = {ChampIdent(0),
                              ChampReference(4, Off(offsetof(MemDocumentJoint, Professeur)), kTableRessources,
                                             kReferenceZeroErreur),
                              ChampReference(8, Off(offsetof(MemDocumentJoint, FichierExterne)), kTableFichiers,
                                             kReferenceZeroErreur),
                              ChampChaine(12, 255, Off(offsetof(MemDocumentJoint, CheminOriginalSurClient)))}},
      .Version = {7, 0, 0, 0},
  };
  return d;
}

TNetDocumentJoint* DeclarerTableDocumentJoint(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetDocumentJoint>(base, version);
}
TNetXi* DeclarerTableDocumentJointModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableDocumentJoint(base, version);
}

TNetDocumentJoint* TableDocumentsJointsDe(TNetBase* base) {
  return TableEntiteDe<TNetDocumentJoint>(base);
}
TNetDocumentJoint* TableDocumentsJointsCourante() { return TableDocumentsJointsDe(GetBaseCourante()); }

void TNetDocumentJoint::CheminRelatifRessource(uint32_t professeur, const std::string& nomFichier,
                                               std::string& chemin) const {
  // Emptied first, so a caller that catches either exception below does not keep an earlier path.
  chemin.clear();
  // The length 4 is given explicitly because the set contains a null character, at which a plain
  // literal would end and lose the colon. With separators and colons refused, the name stays a
  // single component under the teacher's folder. Two dots in a row are refused anywhere, so
  // "plan..v2.pdf" is rejected too.
  const bool refuse = nomFichier.empty() || nomFichier.find_first_of(std::string("/\\\0:", 4)) != std::string::npos ||
                      nomFichier.find("..") != std::string::npos;
  if (refuse)
    throw EResultat(
        Ref<IResultat>(TErreur::Create(Formater(ChargerRessource(DocumentJoint_RS_NomFichierRefuse), {nomFichier}))));
  TNetXi* ressources = Base() ? Base()->ChercherTable(kTableRessources) : nullptr;
  uint32_t ident = 0;
  // The article number must be translated, because the folder is named after the teacher's IDENT.
  // Number 0, or an article without an IDENT, throws and no path is formed.
  if (!ressources || professeur == 0 || !ressources->GetIdentArticle(professeur, ident))
    throw EResultat(Ref<IResultat>(TErreur::Create(
        Formater(ChargerRessource(DocumentJoint_RS_ProfesseurInexistant), {std::to_string(professeur)}))));
  // A teacher whose IDENT is 42 and a file "plan.pdf" give "42\plan.pdf". The separator is a
  // backslash whatever the platform.
  chemin = std::to_string(ident) + "\\" + nomFichier;
}

void TNetDocumentJoint::GetDocumentsProfesseur(uint32_t professeur, std::vector<uint32_t>& documents) const {
  MemDocumentJoint cle;
  // The key has the shape of a whole record; clearing it leaves no undefined bytes around the one
  // field that the index compares.
  ViderEnregistrementDocumentJoint(cle);
  cle.Professeur = professeur;
  // The null field pointer asks for the documents' own article numbers, as here the records found
  // are themselves the answer.
  CollecterDocumentsSelonIndex(
      this, kIndexProfesseur, cle, [professeur](const MemDocumentJoint& d) { return d.Professeur == professeur; },
      nullptr, documents);
}

bool TNetDocumentJoint::LireDocument(uint32_t article, TypeDocumentJointMemoire& enregistrement) const {
  // Cleared before the test, so article 0 answers false with a zeroed record.
  ViderEnregistrementDocumentJoint(enregistrement);
  return article != 0 && GetArticle(article, &enregistrement);
}

bool TNetDocumentJoint::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  t.SetNom("TVQ_DOCUMENTJOINT");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  // References are declared as such and not as plain cardinals, because the foreign keys added
  // below are built on these columns.
  auto* professeur = t.AjouterChamp<TStructureChampReference>("IDENTPROFESSEUR");
  professeur->SetNonNul(true);
  auto* fichier = t.AjouterChamp<TStructureChampReference>("IDENTFICHIEREXTERNE");
  fichier->SetNonNul(true);
  t.AjouterChamp<TStructureChampChaine>("PATHORIGINALSURCLIENT", 255);
  t.SetContraintePK(
      std::make_unique<TStructureContraintePK>("PK_TVQ_DOCUMENTJOINT", std::vector<TStructureChamp*>{ident}));
  // The referenced tables are looked up among the structures already described, so the order in
  // which tables are described matters here.
  AjouterCleEtrangereVersIdent(t, decrites, "TVQ_RESSOURCE", "FK_DOCUMENTJOINTPROFESSEUR", professeur);
  AjouterCleEtrangereVersIdent(t, decrites, "TVQ_FICHIEREXTERNE", "FK_DOCUMENTJOINTFICHIEREXT", fichier);
  return true;
}

void TNetDocumentJoint::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  // Reads the stored layout directly: numbers at 0, 4 and 8, then the path at 12. A change to the
  // fields in Description has to be repeated here.
  r.Cardinal("IDENT", Lire32(s));
  r.Cardinal("IDENTPROFESSEUR", Lire32(s + 4));
  r.Cardinal("IDENTFICHIEREXTERNE", Lire32(s + 8));
  r.Chaine("PATHORIGINALSURCLIENT", ChaineStockee(s + 12, 255));
}

// ----------------------------------------------------------------- links

const TDescriptionTable& TNetRelationDocumentJoint::Description() {
  // The first index holds the pair (document, content) and is unique, so a document is linked to a
  // given content at most once; ChercherRelation depends on it. The other two, on one field each,
  // serve the walks in either direction. The stored order is the reverse of the first index:
  // content at 4, document at 8.
  static const TDescriptionTable d{
      .Nom = "RDJ",
      .Fichier = ".RDJ",
      .NomClasse = "TNetRelationDocumentJoint",
      .TailleMemoire = sizeof(MemRelationDocumentJoint),
      .Index = {{.Cles = {CleCardinal(Off(offsetof(MemRelationDocumentJoint, DocumentJoint))),
                          CleCardinal(Off(offsetof(MemRelationDocumentJoint, ProgrammeContenu)))},
                 .Unique = true},
                {.Cles = {CleCardinal(Off(offsetof(MemRelationDocumentJoint, ProgrammeContenu)))}},
                {.Cles = {CleCardinal(Off(offsetof(MemRelationDocumentJoint, DocumentJoint)))}}},
      .Courante = {.Taille = kTailleRelationDocumentJointStockee,
                   .Champs = {ChampIdent(0),
                              ChampReference(4, Off(offsetof(MemRelationDocumentJoint, ProgrammeContenu)),
                                             kTableContenus, kReferenceZeroErreur),
                              ChampReference(8, Off(offsetof(MemRelationDocumentJoint, DocumentJoint)), kTableDocuments,
                                             kReferenceZeroErreur)}},
      .Version = {7, 0, 0, 0},
  };
  return d;
}

TNetRelationDocumentJoint* DeclarerTableRelationDocumentJoint(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetRelationDocumentJoint>(base, version);
}
TNetXi* DeclarerTableRelationDocumentJointModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableRelationDocumentJoint(base, version);
}

TNetRelationDocumentJoint* TableRelationsDocumentsJointsDe(TNetBase* base) {
  return TableEntiteDe<TNetRelationDocumentJoint>(base);
}
TNetRelationDocumentJoint* TableRelationsDocumentsJointsCourante() {
  return TableRelationsDocumentsJointsDe(GetBaseCourante());
}

void TNetRelationDocumentJoint::DeclarerVerificateurs() {
  // The inherited verifiers are declared first, then the content check, then the document check.
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurProgrammeContenuRelationDocumentJoint);
  AjouterVerificateur(new TVerificateurDocumentJointRelationDocumentJoint);
}

void TNetRelationDocumentJoint::GetContenusDocument(uint32_t document, std::vector<uint32_t>& contenus) const {
  MemRelationDocumentJoint cle;
  ViderEnregistrementRelationDocumentJoint(cle);
  cle.DocumentJoint = document;
  // Returns the contents and not the links: the field pointer picks the other end of each record.
  // As the pair is unique, no content appears twice.
  CollecterDocumentsSelonIndex(
      this, kIndexDocument, cle, [document](const MemRelationDocumentJoint& l) { return l.DocumentJoint == document; },
      &MemRelationDocumentJoint::ProgrammeContenu, contenus);
}

void TNetRelationDocumentJoint::GetDocumentsContenu(uint32_t contenu, std::vector<uint32_t>& documents) const {
  MemRelationDocumentJoint cle;
  ViderEnregistrementRelationDocumentJoint(cle);
  cle.ProgrammeContenu = contenu;
  // The mirror of GetContenusDocument: it must use the index on the content, since garder stops at
  // the first record of another content.
  CollecterDocumentsSelonIndex(
      this, kIndexContenu, cle, [contenu](const MemRelationDocumentJoint& l) { return l.ProgrammeContenu == contenu; },
      &MemRelationDocumentJoint::DocumentJoint, documents);
}

uint32_t TNetRelationDocumentJoint::ChercherRelation(uint32_t contenu, uint32_t document,
                                                     TypeRelationDocumentJointMemoire& enregistrement) const {
  // Cleared before anything can fail, so an answer of 0 comes with an empty record and not with
  // what the caller had in it.
  ViderEnregistrementRelationDocumentJoint(enregistrement);
  if (!GetXi() || !contenu || !document) return 0;
  MemRelationDocumentJoint cle;
  ViderEnregistrementRelationDocumentJoint(cle);
  cle.ProgrammeContenu = contenu;
  cle.DocumentJoint = document;
  // Both fields of the index are filled, so the search is for one exact pair and not for the first
  // link of a document.
  const uint32_t article = XiChercherNumero(GetXi(), kIndexDocumentContenu, &cle);
  if (article) GetArticle(article, &enregistrement);
  return article;
}

bool TNetRelationDocumentJoint::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  t.SetNom("TVQ_RELATIONDOCUMENTJOINT");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* contenu = t.AjouterChamp<TStructureChampReference>("IDENTPROGRAMMECONTENU");
  contenu->SetNonNul(true);
  auto* document = t.AjouterChamp<TStructureChampReference>("IDENTDOCUMENTJOINT");
  document->SetNonNul(true);
  // The key rests on IDENT alone; the pair of references gets an index of its own below.
  t.SetContraintePK(
      std::make_unique<TStructureContraintePK>("PK_TVQ_RELATIONDOCUMENTJOINT", std::vector<TStructureChamp*>{ident}));
  AjouterCleEtrangereVersIdent(t, decrites, "TVQ_PROGRAMMECONTENU", "FK_RELDOCJOINTPROGRCONT", contenu);
  AjouterCleEtrangereVersIdent(t, decrites, "TVQ_DOCUMENTJOINT", "FK_RELDOCJOINTDOCJOINT", document);
  // Here the content comes before the document, unlike the first index of the table in memory,
  // which begins with the document.
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_TVQ_RELATIONDOCUMENTJOINT",
                                                   std::vector<TStructureChamp*>{contenu, document}, true));
  return true;
}

void TNetRelationDocumentJoint::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  // The content is stored before the document, at 4 and 8; swapping the two would still give valid
  // numbers, but exchange the ends of every link.
  r.Cardinal("IDENT", Lire32(s));
  r.Cardinal("IDENTPROGRAMMECONTENU", Lire32(s + 4));
  r.Cardinal("IDENTDOCUMENTJOINT", Lire32(s + 8));
}

// -------------------------------------------------------------- routines

void ViderEnregistrementDocumentJoint(TypeDocumentJointMemoire& enregistrement) {
  // Clears the raw bytes, padding and path buffer included. This holds only while the record has
  // no member that owns memory, such as a std::string.
  std::memset(static_cast<void*>(&enregistrement), 0, sizeof enregistrement);
}
void ViderEnregistrementRelationDocumentJoint(TypeRelationDocumentJointMemoire& enregistrement) {
  std::memset(static_cast<void*>(&enregistrement), 0, sizeof enregistrement);
}

void ListerProgrammesContenusDocumentJoint(uint32_t document, std::vector<uint32_t>& contenus) {
  // The table method clears the list too, but it is not reached when the current base has no link
  // table.
  contenus.clear();
  if (const TNetRelationDocumentJoint* t = TableRelationsDocumentsJointsCourante())
    t->GetContenusDocument(document, contenus);
}

void ListerDocumentsJointsProgrammeContenu(uint32_t contenu, std::vector<uint32_t>& documents) {
  // Needed for the same case: without a table the caller receives an empty list.
  documents.clear();
  if (const TNetRelationDocumentJoint* t = TableRelationsDocumentsJointsCourante())
    t->GetDocumentsContenu(contenu, documents);
}

uint32_t ChercherRelationDocumentJoint(uint32_t contenu, uint32_t document,
                                       TypeRelationDocumentJointMemoire& relation) {
  const TNetRelationDocumentJoint* t = TableRelationsDocumentsJointsCourante();
  if (!t) {
    // Without a table the caller sees the same as for a link that was not found: 0 and a zeroed
    // record.
    ViderEnregistrementRelationDocumentJoint(relation);
    return 0;
  }
  return t->ChercherRelation(contenu, document, relation);
}

void TDocumentJoint::ListerDocumentsDeProfesseur(uint32_t professeur, std::vector<uint32_t>& documents) {
  // Clears before the lookup, so documents of a teacher asked for earlier cannot remain when the
  // current base has no document table.
  documents.clear();
  if (const TNetDocumentJoint* t = TableDocumentsJointsCourante()) t->GetDocumentsProfesseur(professeur, documents);
}

}  // namespace tq
