/*
 * Implements two label tables, LIBELLECLASSE and LIBELLESALLE, with one record layout and one
 * shared class, each label belonging to one article of RESSOURCE. A TGenreLibelle constant given
 * at construction supplies the SQL names and decides which verifier is added. A lookup goes from
 * the resource's article through the unique index to the label's article, then to its text, and
 * ends in 0 or an empty string when a step finds nothing. The free routines do the same on the
 * current base's tables.
 */
#include "model/entities/libelle_ressource.h"

#include <cstring>

#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/noms_tables.h"
#include "replica/base/verification_article.h"
#include "replica/sql/structure_table.h"

namespace tq {

namespace {

using MemLibelleRessource = TypeLibelleRessourceMemoire;

// DeclarerVerificateurs recognises the kind by this object's address, so a table must refer to
// this constant itself and not to a copy.
const TGenreLibelle kGenreClasse{"IDENTCLASSE",          "TVQ_LIBELLECLASSE",         "PK_TVQ_LIBELLECLASSE",
                                 "FK_LibelleClasseRESSOURCE", "IX_TVQ_LIBELLECLASSE", "NumeroClasse incorrect"};
const TGenreLibelle kLibelleSalle{"IDENTSALLE",          "TVQ_LIBELLESALLE",
                                  "PK_TVQ_LIBELLESALLE", "FK_LIBELLESALLERESSOURCE",
                                  "IX_TVQ_LIBELLESALLE", "NumeroSalle incorrect"};

TDescriptionTable DescriptionLibelles(const char* nom, const char* fichier, const char* classe,
                                      const char* classeAncienne) {
  // The unique index allows one label at most for a resource. The ident at 0, the reference at 4
  // and the text at 8 are the offsets RemplirLigneSQL relies on; the older layout has no ident, so
  // its reference and text start 4 bytes lower.
  return {
      .Nom = nom,
      .Fichier = fichier,
      .NomClasse = classe,
      .TailleMemoire = sizeof(MemLibelleRessource),
      .Index = {{.Cles = {CleCardinal(Off(offsetof(MemLibelleRessource, Ressource)))}, .Unique = true}},
      .Courante = {.Taille = kTailleLibelleRessourceStocke,
                   .Champs = {ChampIdent(0),
                              ChampReference(4, Off(offsetof(MemLibelleRessource, Ressource)), kTableRessources),
                              ChampChaine(8, 73, Off(offsetof(MemLibelleRessource, Libelle)))}},
      .Anciennes = {{.Taille = kTailleLibelleRessourceStockeAvant7,
                     .Champs = {ChampReferenceNumero(0, Off(offsetof(MemLibelleRessource, Ressource)),
                                                     kTableRessources),
                                ChampChaine(4, 75, Off(offsetof(MemLibelleRessource, Libelle)), 73)},
                     .Avant = {6, 0, 99, 0},
                     .NomClasse = classeAncienne,
                     .SansIdent = true}},
  };
}

// The current article of RESSOURCE's label in table t.
std::string LibelleRessourceCourante(TNetLibelleRessource* t) {
  TNetBase* base = GetBaseCourante();
  TNetXi* ressources = base ? base->ChercherTable(kTableRessources) : nullptr;
  // A missing base, label table or RESSOURCE table gives an empty text, not an error.
  if (!t || !ressources || !ressources->GetXi()) return {};
  // The position is saved and restored around the lookup, so the caller's current label stays
  // current. The text is already a string of its own when the position is put back.
  t->SauverPosition();
  const std::string libelle = t->LibelleDeRessource(XiArticleCourant(ressources->GetXi()));
  t->RestaurerPosition();
  return libelle;
}

}  // namespace

// The label's resource must be an article of RESSOURCE.
class TVerificateurRessourceDeLibelle : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurRessourceDeLibelle, TVerificationArticleCorrectionSuppression)
  explicit TVerificateurRessourceDeLibelle(const char* message) : message_(message) {}
  TErreur* Verifier(TOptionsVerification*) override {
    // Null means accepted. A zero reference, an article that does not exist and a missing
    // RESSOURCE table all give the same error.
    const MemLibelleRessource& l = *static_cast<const MemLibelleRessource*>(EnregistrementCourant());
    TNetXi* ressources = GetBase() ? GetBase()->ChercherTable(kTableRessources) : nullptr;
    return l.Ressource && ressources && ressources->ExisteArticle(l.Ressource) ? nullptr : CreerErreur(message_);
  }

 private:
  // Only the pointer is kept, so the text must outlive the verifier; both derived classes pass a
  // message from the constants above.
  const char* message_;
};

// Differs from its base in its class name and message only; the check is inherited.
class TVerificateurClasseDeLibelleClasse : public TVerificateurRessourceDeLibelle {
 public:
  TQ_CLASSE(TVerificateurClasseDeLibelleClasse, TVerificateurRessourceDeLibelle)
  TVerificateurClasseDeLibelleClasse() : TVerificateurRessourceDeLibelle(kGenreClasse.Message) {}
};

class TVerificateurSalleDeLibelleSalle : public TVerificateurRessourceDeLibelle {
 public:
  TQ_CLASSE(TVerificateurSalleDeLibelleSalle, TVerificateurRessourceDeLibelle)
  TVerificateurSalleDeLibelleSalle() : TVerificateurRessourceDeLibelle(kLibelleSalle.Message) {}
};

void TNetLibelleRessource::DeclarerVerificateurs() {
  TNetXiTQ::DeclarerVerificateurs();
  // Any kind other than kGenreClasse gets the LIBELLESALLE verifier, so a third kind would need
  // its own branch here.
  if (genre_ == &kGenreClasse) AjouterVerificateur(new TVerificateurClasseDeLibelleClasse);
  else AjouterVerificateur(new TVerificateurSalleDeLibelleSalle);
}

uint32_t TNetLibelleRessource::ChercherLibelleRessource(uint32_t ressource) const {
  // Resource 0 means none and is answered without a search.
  if (!GetXi() || !ressource) return 0;
  // Only the resource is filled in, as it is the sole key of the index.
  MemLibelleRessource cle{};
  cle.Ressource = ressource;
  return XiChercherNumero(GetXi(), kIndexRessource, &cle);
}

std::string TNetLibelleRessource::LibelleDeRessource(uint32_t ressource) const {
  const uint32_t libelle = ChercherLibelleRessource(ressource);
  // A label found implies that the table is open, so XiObjet is dereferenced only in that case.
  const void* adresse = libelle ? XiObjet(GetXi())->AdresseArticle(libelle) : nullptr;
  return adresse ? static_cast<const MemLibelleRessource*>(adresse)->Libelle.Texte() : std::string();
}

bool TNetLibelleRessource::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  t.SetNom(genre_->TableSQL);
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* ressource = t.AjouterChamp<TStructureChampReference>(genre_->ColonneRessource);
  ressource->SetNonNul(true);
  t.AjouterChamp<TStructureChampChaine>("NOMCOMPLET", 73);
  t.SetContraintePK(std::make_unique<TStructureContraintePK>(genre_->ClePrimaire, std::vector<TStructureChamp*>{ident}));
  // The foreign key needs the structure of TVQ_RESSOURCE, so it is added only if that table is
  // already among those described; otherwise this one is described without it.
  auto ressources = decrites.find("TVQ_RESSOURCE");
  if (ressources != decrites.end() && ressources->second)
    t.AjouterContrainteFK(std::make_unique<TStructureContrainteFK>(genre_->CleEtrangere, ressource, ressources->second,
                                                                   ressources->second->ChercherChamp("IDENT")));
  // Matches the unique index of the record table: one row at most for each resource.
  t.AjouterIndex(std::make_unique<TStructureIndex>(genre_->Index, std::vector<TStructureChamp*>{ressource}, true));
  return true;
}

void TNetLibelleRessource::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  uint32_t ident, ressource;
  // The values are copied out of the raw bytes, which avoids any demand on the alignment of s.
  std::memcpy(&ident, s, 4);
  std::memcpy(&ressource, s + 4, 4);
  r.Cardinal("IDENT", ident);
  r.Cardinal(genre_->ColonneRessource, ressource);
  // Byte 8 holds the length and the text starts at 9: a length of 5 reads bytes 9 to 13. The cap
  // at 73 keeps a larger length byte from reading past the text and from exceeding the column.
  r.Chaine("NOMCOMPLET", std::string(reinterpret_cast<const char*>(s + 9), std::min<size_t>(s[8], 73)));
}

// Description() is static, so it can be called here before the object exists.
TNetLibelleClasse::TNetLibelleClasse(TNetBase* base, const std::string& nom, const std::string& fichier)
    : TNetLibelleRessource(base, Description(), kGenreClasse, nom, fichier) {}

const TDescriptionTable& TNetLibelleClasse::Description() {
  // Built at the first call and kept for the whole run, since callers receive a reference to it.
  static const TDescriptionTable d =
      DescriptionLibelles("LIBELLECLASSE", ".LCL", "TNetLibelleClasse", "TNetLibelleClasseAvant7_0_0");
  return d;
}

TNetLibelleSalle::TNetLibelleSalle(TNetBase* base, const std::string& nom, const std::string& fichier)
    : TNetLibelleRessource(base, Description(), kLibelleSalle, nom, fichier) {}

// The same layout as LIBELLECLASSE; only the table, file and class names differ.
const TDescriptionTable& TNetLibelleSalle::Description() {
  static const TDescriptionTable d =
      DescriptionLibelles("LIBELLESALLE", ".LSL", "TNetLibelleSalle", "TNetLibelleSalleAvant7_0_0");
  return d;
}

TNetLibelleClasse* DeclarerTableLibelleClasse(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetLibelleClasse>(base, version);
}
TNetLibelleSalle* DeclarerTableLibelleSalle(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetLibelleSalle>(base, version);
}
// The same registration, with the result given as the general TNetXi*.
TNetXi* DeclarerTableLibelleClasseModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableLibelleClasse(base, version);
}
TNetXi* DeclarerTableLibelleSalleModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableLibelleSalle(base, version);
}

// The result can be null, and the routines below test it before use.
TNetLibelleClasse* TableLibelleClasseCourante() { return TableEntiteDe<TNetLibelleClasse>(GetBaseCourante()); }
TNetLibelleSalle* TableLibelleSalleCourante() { return TableEntiteDe<TNetLibelleSalle>(GetBaseCourante()); }

// Zeroes every byte, padding and unused text included, which is valid only while the record holds
// plain data.
void InitialiserLibelle(TypeLibelleRessourceMemoire& l) { std::memset(static_cast<void*>(&l), 0, sizeof l); }

// Returns the label's article, not the resource's; 0 stands both for no label and for no table.
uint32_t ChercherLibelleClasse(uint32_t classe) {
  TNetLibelleClasse* t = TableLibelleClasseCourante();
  return t ? t->ChercherLibelleRessource(classe) : 0;
}
uint32_t ChercherLibelleSalle(uint32_t salle) {
  TNetLibelleSalle* t = TableLibelleSalleCourante();
  return t ? t->ChercherLibelleRessource(salle) : 0;
}
// The resource is the current article of RESSOURCE, so the caller must have placed that table's
// cursor first. A null label table is dealt with in the helper.
std::string GetLibelleClasseCourant() { return LibelleRessourceCourante(TableLibelleClasseCourante()); }
std::string GetLibelleSalleCourant() { return LibelleRessourceCourante(TableLibelleSalleCourante()); }

}  // namespace tq
