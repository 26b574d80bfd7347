/*
 * Holds the subjects: their stored layouts through the versions, their indexes, the checks, the
 * SQL export and the searches the model makes on them. A record read from disk passes through a
 * layout, then through ApresLireEnregistrement, which rebuilds the owner and the flags that the
 * layout cannot give. One subject with neither code nor label is the default one; it is put in
 * place after loading, counts as used and is left out of PourChaqueMatiere. Layout numbers, index
 * numbers and byte offsets are repeated in several places here and have to change together.
 */
#include "model/entities/matiere.h"

#include <algorithm>
#include <cstring>

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/resultats/resultat.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/cours.h"
#include "model/entities/demande_reservation.h"
#include "model/entities/relation_matieres.h"
#include "model/entities/visibilite.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/base/octets_stockes.h"
#include "replica/sql/structure_table.h"

namespace tq {

TQ_RESSOURCE(Matiere, RS_MatiereAPreciser, "Matière à preciser");
TQ_RESSOURCE(Matiere, RS_ReservationSalles, "Réservation de salles");
TQ_RESSOURCE(Matiere, RS_BooleenIncorrect, "La matière n°%d a un champ de type booléen dont l'ORD ne vaut ni 0 ni 1.");

namespace {

using MemMatiere = TypeMatiereMemoire;

// Adapts the typed comparison to the signature an index key expects; the third argument is not
// needed, because the reference has a fixed form.
int ComparerProprietaire(const void* a, const void* b, uint32_t) {
  return ComparerReferencesUtilisateur(*static_cast<const TypeReferenceUtilisateur*>(a),
                                       *static_cast<const TypeReferenceUtilisateur*>(b));
}

// The widths given here, 30 and 16, are those used when the fields are filled, so two texts that
// differ beyond them are the same key.
TCleIndex CleLibelle() { return CleChaine(Off(offsetof(MemMatiere, Libelle)), 30); }
TCleIndex CleCodeMatiere() { return CleChaine(Off(offsetof(MemMatiere, Code)), 16); }

// Where a layout older than 7.0.0 puts its fields; 0: absent.
struct TDecalagesAnciensMatiere {
  // The code has no entry because it starts at 0 in each of these layouts, which is also what
  // frees 0 to mean absent for the other fields. Three fields are absent in some rows:
  // Identifiant, Coefficient and Publie.
  int32_t Taille;
  // In the first row the code takes 17 bytes with its length, so the label starts at 17; its 31
  // bytes put the full name at 48; the 66 bytes of that end at 114, and the colour follows at 116
  // on a multiple of four.
  uint16_t Identifiant, Libelle, NomComplet, Couleur, Coefficient, MaxJour, MaxHebdo, Publie, NonImprimable,
      Proprietaire, Ident;
  // The version below which the layout applies. It can differ from the one in the class name, as
  // in the second row, where 4.0.7 goes with Avant4_0_6; the bound is what the description
  // receives.
  uint32_t Avant[3];
  const char* Classe;
};
// Oldest first; the order of the declaration's older layouts.
constexpr TDecalagesAnciensMatiere kAnciens[] = {
    {kTailleMatiereStockeeAvant4_0_5, 0, 17, 48, 116, 0, 120, 124, 0, 136, 137, 144, {4, 0, 6}, "TNetMatiereAvant4_0_5"},
    {kTailleMatiereStockeeAvant4_0_6, 0, 17, 48, 116, 120, 124, 128, 0, 140, 141, 148, {4, 0, 7}, "TNetMatiereAvant4_0_6"},
    {kTailleMatiereStockeeAvant4_0_9, 0, 17, 48, 116, 120, 124, 128, 0, 140, 141, 148, {4, 0, 9}, "TNetMatiereAvant4_0_9"},
    {kTailleMatiereStockeeAvant4_0_99, 17, 98, 129, 196, 200, 204, 208, 0, 220, 221, 228, {4, 0, 99},
     "TNetMatiereAvant4_0_99"},
    {kTailleMatiereStockeeAvant5_0_99, 17, 98, 129, 196, 200, 204, 208, 0, 216, 217, 224, {5, 0, 99},
     "TNetMatiereAvant5_0_99"},
    {kTailleMatiereStockeeAvant7_0_0, 17, 98, 129, 196, 200, 204, 208, 216, 217, 218, 224, {6, 0, 99},
     "TNetMatiereAvant7_0_0"},
};
// The reader that multiplies the coefficient by 100 (layout index).
constexpr int kIndiceCoefficientEntier = 2;
// Index 9: the identifier.
constexpr int kIndexMatiereIdentifiant = 9;

// Turns one row of offsets into a layout. A field the old record lacks gets a constant so that it
// does not keep whatever the memory record held: empty for the identifier, 0 for the coefficient,
// but 1 for EstPublie, so that subjects from before this flag stay published. The owner is not
// mapped, since it was stored as a name and needs the conversion made in ApresLireEnregistrement.
TDispositionStockee DispositionAncienneMatiere(const TDecalagesAnciensMatiere& d) {
  std::vector<TChampStocke> c = {
      ChampIdent(d.Ident),
      ChampChaine(0, 16, Off(offsetof(MemMatiere, Code))),
      d.Identifiant ? ChampChaine(d.Identifiant, 80, Off(offsetof(MemMatiere, Identifiant)))
                    : ChampConstante(Off(offsetof(MemMatiere, Identifiant)), sizeof(MemMatiere::Identifiant), 0),
      ChampChaine(d.Libelle, 30, Off(offsetof(MemMatiere, Libelle))),
      ChampChaine(d.NomComplet, 65, Off(offsetof(MemMatiere, NomComplet))),
      ChampOctets(d.Couleur, 4, Off(offsetof(MemMatiere, Couleur))),
      d.Coefficient ? ChampEntier(d.Coefficient, 4, Off(offsetof(MemMatiere, Coefficient)))
                    : ChampConstante(Off(offsetof(MemMatiere, Coefficient)), 4, 0),
      ChampEntier(d.MaxJour, 4, Off(offsetof(MemMatiere, MaxHeuresJour))),
      ChampEntier(d.MaxHebdo, 4, Off(offsetof(MemMatiere, MaxHeuresHebdo))),
      d.Publie ? ChampOctets(d.Publie, 1, Off(offsetof(MemMatiere, EstPublie)))
               : ChampConstante(Off(offsetof(MemMatiere, EstPublie)), 1, 1),
      ChampOctets(d.NonImprimable, 1, Off(offsetof(MemMatiere, NonImprimable))),
      ChampConstante(Off(offsetof(MemMatiere, ValeurTravail)), 4, 0),
  };
  TDispositionStockee r{.Taille = d.Taille, .Champs = std::move(c), .NomClasse = d.Classe};
  // Fills the first three parts of the bound; the fourth keeps the default of the structure.
  for (int i = 0; i < 3; ++i) r.Avant[i] = d.Avant[i];
  return r;
}

// Each offset is the end of the field before: the code at 4 takes 1 + 16 bytes, so the identifier
// starts at 21, and its 1 + 80 bytes put the label at 102. RemplirLigneSQL repeats these numbers
// and must follow a change made here. ValeurTravail is not stored and starts from 0 at each
// reading.
TDispositionStockee DispositionCouranteMatiere() {
  return {.Taille = kTailleMatiereStockee,
          .Champs = {ChampIdent(0), ChampChaine(4, 16, Off(offsetof(MemMatiere, Code))),
                     ChampChaine(21, 80, Off(offsetof(MemMatiere, Identifiant))),
                     ChampChaine(102, 30, Off(offsetof(MemMatiere, Libelle))),
                     ChampChaine(133, 65, Off(offsetof(MemMatiere, NomComplet))),
                     ChampOctets(199, 4, Off(offsetof(MemMatiere, Couleur))),
                     ChampEntier(203, 4, Off(offsetof(MemMatiere, Coefficient))),
                     ChampEntier(207, 4, Off(offsetof(MemMatiere, MaxHeuresJour))),
                     ChampEntier(211, 4, Off(offsetof(MemMatiere, MaxHeuresHebdo))),
                     ChampOctets(215, 1, Off(offsetof(MemMatiere, EstPublie))),
                     ChampOctets(216, 1, Off(offsetof(MemMatiere, NonImprimable))),
                     ChampOctets(217, 36, Off(offsetof(MemMatiere, Proprietaire))),
                     ChampConstante(Off(offsetof(MemMatiere, ValeurTravail)), 4, 0)}};
}

// Writes a length byte followed by the text, in largeur + 1 bytes that the field must have. A
// longer text is cut: 20 characters for a width of 16 give the length 16 and the first 16. The
// rest is zeroed, so nothing of a longer former text remains: five characters in 16 leave bytes 6
// to 16 at 0.
void SetChaineCourte(uint8_t* s, size_t largeur, const std::string& texte) {
  const size_t n = std::min(texte.size(), largeur);
  std::memset(s, 0, largeur + 1);
  s[0] = static_cast<uint8_t>(n);
  std::memcpy(s + 1, texte.data(), n);
}

}  // namespace

// ------------------------------------------------------------------ the table

const TDescriptionTable& TNetMatiere::Description() {
  // The indexes take their numbers from their position, from 3 on, and kIndexMatiereIdentifiant
  // counts on the 9; inserting one in the middle would send searches to the wrong key. The older
  // layouts must stay in the order of kAnciens, because the reading hook goes from a layout number
  // back to its row.
  static const TDescriptionTable d{
      .Nom = "MATIERE",
      .Fichier = ".MAT",
      .NomClasse = "TNetMatiere",
      .TailleMemoire = sizeof(MemMatiere),
      .Index =
          {
              // 3
              {.Cles = {CleLibelle(), CleCodeMatiere()}, .Unique = true},
              // 4
              {.Cles = {CleCodeMatiere(), CleLibelle()}},
              // 5
              {.Cles = {CleOctetInverse(Off(offsetof(MemMatiere, Travail))),
                        CleOctetInverse(Off(offsetof(MemMatiere, Extrait))),
                        CleEntier(Off(offsetof(MemMatiere, ValeurTravail))), CleLibelle()}},
              // 6
              {.Cles = {CleEntier(Off(offsetof(MemMatiere, ValeurTravail)))}},
              // 7
              {.Cles = {CleChaine(Off(offsetof(MemMatiere, NomComplet)), 65)}},
              // 8
              {.Cles = {CleOctetInverse(Off(offsetof(MemMatiere, Travail))), CleLibelle(), CleCodeMatiere()}},
              // 9
              {.Cles = {CleChaine(Off(offsetof(MemMatiere, Identifiant)), 80)}},
              // 10
              {.Cles = {{Off(offsetof(MemMatiere, Proprietaire)), &ComparerProprietaire, 0},
                        CleLibelle(),
                        CleCodeMatiere()}},
          },
      .Courante = DispositionCouranteMatiere(),
      .Anciennes = {DispositionAncienneMatiere(kAnciens[0]), DispositionAncienneMatiere(kAnciens[1]),
                    DispositionAncienneMatiere(kAnciens[2]), DispositionAncienneMatiere(kAnciens[3]),
                    DispositionAncienneMatiere(kAnciens[4]), DispositionAncienneMatiere(kAnciens[5])},
  };
  return d;
}

TNetMatiere* DeclarerTableMatiere(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetMatiere>(base, version);
}

TNetXi* DeclarerTableMatiereModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableMatiere(base, version);
}

TNetMatiere* TableMatiereDe(TNetBase* base) { return TableEntiteDe<TNetMatiere>(base); }
TNetMatiere* TableMatiereCourante() { return TableMatiereDe(GetBaseCourante()); }

void TNetMatiere::ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre, int indice,
                                          TErreur*&) {
  // Layout 0 is the current one and layout n is row n - 1 of kAnciens.
  auto& m = *reinterpret_cast<MemMatiere*>(memoire);
  if (indice == 0) {
    // Copied out first because the assignment writes to the owner that contains this identifier;
    // passing the member itself would let the source change during the call.
    const TypeIdentifiantCrypte identifiant = m.Proprietaire.Identifiant;
    AffecterReferenceUtilisateur(m.Proprietaire, identifiant);
  } else {
    const TDecalagesAnciensMatiere& d = kAnciens[indice - 1];
    // Old records hold the owner as a short string of up to 5 characters, at an offset that
    // depends on the layout; the reference is rebuilt from that name.
    AffecterReferenceUtilisateurParNom(m.Proprietaire, ChaineStockee(stocke + d.Proprietaire, 5));
    // This one layout holds the coefficient as a whole number and the later ones hold hundredths:
    // a stored 3 becomes 300. The layout before it has no coefficient, and its constant 0 needs no
    // conversion.
    if (indice == kIndiceCoefficientEntier) m.Coefficient *= 100;
  }
  // Neither flag is in the stored record, so they are set here when genre is 0; with another genre
  // the values already in memory are left as they are.
  if (genre == 0) {
    m.Extrait = 0;
    m.Travail = 1;
  }
}

bool TNetMatiere::LireMatiere(uint32_t matiere, TypeMatiereMemoire& enregistrement) const {
  // Article 0 is turned away before the table is asked. On failure the record is zeroed, so a
  // caller who ignores the answer sees empty fields and not those of an earlier subject.
  if (matiere && GetArticle(matiere, &enregistrement)) return true;
  std::memset(static_cast<void*>(&enregistrement), 0, sizeof enregistrement);
  return false;
}

// Tests the length bytes of the code and the label alone. The other fields do not count, so the
// default subject remains the default when its colour or its full name is changed.
bool TNetMatiere::EstEnregistrementParDefaut(const void* enregistrement) {
  const auto* m = static_cast<const MemMatiere*>(enregistrement);
  return m && m->Code[0] == 0 && m->Libelle[0] == 0;
}

bool TNetMatiere::EstArticleParDefaut(uint32_t article) {
  TypeMatiereMemoire m;
  // The result of the reading has to be tested first: a failed one leaves a zeroed record, which
  // has neither code nor label and would pass for the default subject.
  return LireMatiere(article, m) && EstEnregistrementParDefaut(&m);
}

// Searches index 3 with code and label left empty, the same two conditions as
// EstEnregistrementParDefaut. As that index is unique, there is at most one such subject.
uint32_t TNetMatiere::NumeroMatiereVide() const {
  TypeMatiereMemoire cle{};
  return GetXi() ? XiChercherNumero(GetXi(), kIndexLibelleCode, &cle) : 0;
}

void TNetMatiere::ApresChargement() {
  // The subject prepared here keeps an empty code and an empty label, which makes it the default
  // one. It is proposed after each loading, without a search beforehand, and the unique index
  // decides.
  TNetXiTQ::ApresChargement();
  TypeMatiereMemoire m;
  InitialiserMatiere(m);
  uint32_t article = 0;
  // Refused by index 3 when the default subject exists; the cursor stays.
  Ref<IResultat> refus(CreerArticle(&m, article));
}

void TNetMatiere::AvantModification(int genre, uint32_t article, const void* enregistrement) {
  // Done before the modification goes on, while the article still exists and its visibility can be
  // found by its number.
  if (genre == 2) SupprimerVisibiliteMatiere(Base(), article);
  TNetXiTQ::AvantModification(genre, article, enregistrement);
}

void TNetMatiere::ApresModification(int genre, uint32_t article) {
  // Done afterwards, because the visibility is computed for an article that has to be in the table
  // already.
  if (genre == 0) CalculerVisibiliteMatiere(Base(), article);
  TNetXiTQ::ApresModification(genre, article);
}

// ------------------------------------------------------------- the verifier

void TNetMatiere::DeclarerVerificateurs() {
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurMatiereBoolean);
}

namespace {

// Lets Verifier and Corriger run through the same four flags, i going from 0 to 3. The index is
// not checked, so a flag added here also needs the bound of both loops raised.
uint8_t* DrapeauxMatiere(MemMatiere& m, int i) {
  uint8_t* d[] = {&m.EstPublie, &m.NonImprimable, &m.Extrait, &m.Travail};
  return d[i];
}

}  // namespace

TErreur* TVerificateurMatiereBoolean::Verifier(TOptionsVerification*) {
  const auto* courant = static_cast<const MemMatiere*>(EnregistrementCourant());
  if (!courant) return nullptr;
  // Works on a copy because the helper hands out writable pointers and the record being verified
  // is constant.
  MemMatiere m = *courant;
  // Returns at the first wrong flag, so a subject with several of them gives one error.
  for (int i = 0; i < 4; ++i)
    if (*DrapeauxMatiere(m, i) > 1)
      return CreerErreur(Formater(ChargerRessource(Matiere_RS_BooleenIncorrect), {ArticleCourant()}));
  return nullptr;
}

TErreur* TVerificateurMatiereBoolean::Corriger(TOptionsVerificationArticle* options) {
  // Tested again only if the rewrite was refused: once is enough.
  if (options) options->ContinuerAvecCetArticle = false;
  MemMatiere m = *static_cast<const MemMatiere*>(EnregistrementCourant());
  // A value other than 0 is taken as true, so 7 becomes 1 while 0 and 1 stay as they are. The four
  // flags are treated in one go, which matches the single error that Verifier reports.
  for (int i = 0; i < 4; ++i) {
    uint8_t* d = DrapeauxMatiere(m, i);
    if (*d) *d = 1;
  }
  return CorrigerParModification(&m);
}

// ---------------------------------------------------------------------- SQL

bool TNetMatiere::DecrireStructureSQL(const TStructuresParNom&, TStructureTable& t) {
  // The identifier is the one column that refuses null. The unique index takes the label, then the
  // code, in the order of index 3, so the export accepts the same pairs as the table. The owner
  // has no column.
  t.SetNom("TVQ_MATIERE");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* code = t.AjouterChamp<TStructureChampChaine>("CODEMATIERE", 16);
  t.AjouterChamp<TStructureChampChaine>("IDENTIFIANT", 80);
  auto* libelle = t.AjouterChamp<TStructureChampChaine>("LIBELLE", 30);
  t.AjouterChamp<TStructureChampChaine>("NOMCOMPLET", 65);
  t.AjouterChamp<TStructureChampCouleur>("COULEURMATIERE");
  t.AjouterChamp<TStructureChampCardinal>("COEFFCCCA");
  t.AjouterChamp<TStructureChampCardinal>("MAXHEURESJOUR");
  t.AjouterChamp<TStructureChampCardinal>("MAXHEURESHEBDO");
  t.AjouterChamp<TStructureChampBoolean>("ESTPUBLIE");
  t.AjouterChamp<TStructureChampBoolean>("NONIMPRIMABLE");
  t.SetContraintePK(std::make_unique<TStructureContraintePK>("PK_TVQ_MATIERE", std::vector<TStructureChamp*>{ident}));
  t.AjouterIndex(
      std::make_unique<TStructureIndex>("IX_TVQ_MATIERE", std::vector<TStructureChamp*>{libelle, code}, true));
  return true;
}

void TNetMatiere::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  // Reads the stored bytes at the offsets of DispositionCouranteMatiere, not the memory record.
  // The flags are reduced to true or false here, so one that holds 7 is exported as true even
  // before the verification has corrected it.
  TRemplissageLigneSQL r(ligne);
  r.Cardinal("IDENT", Lire32(s));
  r.Chaine("CODEMATIERE", ChaineStockee(s + 4, 16));
  r.Chaine("IDENTIFIANT", ChaineStockee(s + 21, 80));
  r.Chaine("LIBELLE", ChaineStockee(s + 102, 30));
  r.Chaine("NOMCOMPLET", ChaineStockee(s + 133, 65));
  r.Entier("COULEURMATIERE", static_cast<int32_t>(Lire32(s + 199)));
  r.Cardinal("COEFFCCCA", Lire32(s + 203));
  r.Cardinal("MAXHEURESJOUR", Lire32(s + 207));
  r.Cardinal("MAXHEURESHEBDO", Lire32(s + 211));
  r.Booleen("ESTPUBLIE", s[215] != 0);
  r.Booleen("NONIMPRIMABLE", s[216] != 0);
}

// ----------------------------------------------------------------- records

void InitialiserMatiere(TypeMatiereMemoire& m) {
  // Code and label stay empty, so a record left as it comes from here is the default subject; a
  // caller creating another one must fill at least one of them.
  std::memset(static_cast<void*>(&m), 0, sizeof m);
  m.EstPublie = 1;
  m.Extrait = 1;
  m.Travail = 1;
  // The subject belongs to the user who is current at the time of the call, so the record should
  // be prepared under the user meant to own it.
  AffecterReferenceUtilisateurParNumero(m.Proprietaire, BaseUtilisateurs().GetNumeroUtilisateurCourant());
  m.Couleur = kCouleurMatiereParDefaut;
}

std::string CodeMatiere(const TypeMatiereMemoire& m) { return ChaineStockee(m.Code, 16); }
std::string LibelleMatiere(const TypeMatiereMemoire& m) { return ChaineStockee(m.Libelle, 30); }
void SetCodeMatiere(TypeMatiereMemoire& m, const std::string& code) { SetChaineCourte(m.Code, 16, code); }
void SetLibelleMatiere(TypeMatiereMemoire& m, const std::string& libelle) { SetChaineCourte(m.Libelle, 30, libelle); }
void SetNomCompletMatiere(TypeMatiereMemoire& m, const std::string& nom) { SetChaineCourte(m.NomComplet, 65, nom); }
void SetIdentifiantMatiere(TypeMatiereMemoire& m, const std::string& identifiant) {
  SetChaineCourte(m.Identifiant, 80, identifiant);
}

uint32_t ChercherMatiereParIdentifiant(const std::string& identifiant) {
  TNetMatiere* t = TableMatiereCourante();
  // An empty identifier is refused because it would match a subject that has none. Index 9 is not
  // unique: when several subjects share an identifier, one of them is returned.
  if (!t || !t->GetXi() || identifiant.empty()) return 0;
  MemMatiere cle{};
  SetChaineCourte(cle.Identifiant, 80, identifiant);
  return XiChercherNumero(t->GetXi(), kIndexMatiereIdentifiant, &cle);
}

std::string GetLibelleMatiereAPreciser() {
  // The translation comes first and the built-in text serves when there is none, so the label is
  // not left blank for lack of a translation.
  std::string t = TraduireDefaut("SupMatiereMatiereAPreciser");
  return t.empty() ? ChargerRessource(Matiere_RS_MatiereAPreciser) : t;
}

std::string GetLibelleReservationSalles() {
  std::string t = TraduireDefaut("SupMatiereRéservationSalles");
  return t.empty() ? ChargerRessource(Matiere_RS_ReservationSalles) : t;
}

// ------------------------------------------------------------ the operations

bool ChercherMatiereVide() {
  TNetMatiere* t = TableMatiereCourante();
  const uint32_t vide = t ? t->NumeroMatiereVide() : 0;
  // Makes the default subject current, where NumeroMatiereVide gives its number and leaves the
  // cursor alone.
  return vide && XiLire(t->GetXi(), vide);
}

uint32_t NumeroMatiereVide() {
  TNetMatiere* t = TableMatiereCourante();
  return t ? t->NumeroMatiereVide() : 0;
}

void SauverPositionMatieres() {
  if (TNetMatiere* t = TableMatiereCourante()) t->SauverPosition();
}

void RestaurerPositionMatieres() {
  if (TNetMatiere* t = TableMatiereCourante()) t->RestaurerPosition();
}

namespace {

bool EstMatiereUtiliseeDans(TNetMatiere* t, uint32_t matiere) {
  if (!t || !matiere || !t->ExisteArticle(matiere)) return false;
  // The default subject counts as used even without a course, so a caller who asks before deleting
  // will keep it.
  if (matiere == t->NumeroMatiereVide()) return true;
  TNetBase* base = t->Base();
  if (TNetXi* cours = base ? base->ChercherTable(TNetCours::Description().Nom) : nullptr) {
    // Filling the subject alone is enough, as it is the key of that index; one course found
    // settles the answer, and the reservation requests are searched when there is none.
    TypeCoursMemoire cle{};
    cle.Matiere = matiere;
    // Index 4 of the courses: the subject.
    if (cours->GetXi() && XiChercherNumero(cours->GetXi(), 4, &cle)) return true;
  }
  return ExisteDemandeReservationPourMatiere(base, matiere);
}

}  // namespace

bool EstMatiereCouranteUtilisee() {
  TNetMatiere* t = TableMatiereCourante();
  return t && EstMatiereUtiliseeDans(t, XiArticleCourant(t->GetXi()));
}

bool EstMatiereUtilisee(uint32_t matiere) { return EstMatiereUtiliseeDans(TableMatiereCourante(), matiere); }

bool ChercherMatiereParLibelleEtCode(const std::string& code, const std::string& libelle) {
  TNetMatiere* t = TableMatiereCourante();
  if (!t || !t->GetXi()) return false;
  TypeMatiereMemoire cle{};
  // The parameters come as code then label, while the index sorts by label then code; the key is
  // filled by field, so the order of the arguments does not matter to the search.
  SetCodeMatiere(cle, code);
  SetLibelleMatiere(cle, libelle);
  const uint32_t article = XiChercherNumero(t->GetXi(), TNetMatiere::kIndexLibelleCode, &cle);
  // Success leaves the subject found as the current one; on failure of the search the cursor has
  // not moved.
  return article && XiLire(t->GetXi(), article);
}

uint32_t ChercherOuCreerMatiere(const std::string& libelle, uint32_t defaut) {
  if (libelle.empty()) return defaut;
  TNetMatiere* t = TableMatiereCourante();
  if (!t || !t->GetXi()) return defaut;
  // The code stays empty in the key, so a subject with the same label but a code is not taken as a
  // match, and a new one without code is created beside it.
  TypeMatiereMemoire cle{};
  SetLibelleMatiere(cle, libelle);
  if (const uint32_t trouvee = XiChercherNumero(t->GetXi(), TNetMatiere::kIndexLibelleCode, &cle)) return trouvee;
  // Passes the label as read back from the key, already cut to 30 characters, and not the caller's
  // text. A label of 35 characters is thus searched and created under the same 30, and the next
  // call finds it again.
  if (!CreerMatiereParService(std::string(), LibelleMatiere(cle))) return defaut;
  // The routine made the created subject current.
  const uint32_t creee = XiArticleCourant(t->GetXi());
  // A reading that gives no article falls back to defaut, as do the earlier failures, so the
  // caller gets 0 from these paths only if it passed 0.
  return creee ? creee : defaut;
}

// Calls the routine with each course of the current subject made current in turn, until it answers
// true; that answer is the result.
bool PourChaqueCoursDeMatiere(TRoutineXi routine, void* argument) {
  TNetMatiere* t = TableMatiereCourante();
  const uint32_t matiere = t ? XiArticleCourant(t->GetXi()) : 0;
  TNetXi* cours = t && t->Base() ? t->Base()->ChercherTable(TNetCours::Description().Nom) : nullptr;
  if (!matiere || !cours || !cours->GetXi() || !routine) return false;
  TypeCoursMemoire cle{};
  cle.Matiere = matiere;
  std::vector<uint32_t> liste;
  // The article numbers are gathered before the first call, so a routine that changes a course
  // does not disturb the walk; a course that can no longer be read is skipped.
  XiChercherTous(cours->GetXi(), 4, &cle, liste);
  cours->SauverPosition();
  bool arret = false;
  for (size_t i = 0; i < liste.size() && !arret; ++i)
    if (XiLire(cours->GetXi(), liste[i])) arret = routine(argument);
  cours->RestaurerPosition();
  return arret;
}

bool PourChaqueMatiere(TRoutineXi routine, void* argument) {
  TNetMatiere* t = TableMatiereCourante();
  if (!t || !t->GetXi()) return false;
  // The filter receives a single pointer, so what it needs is grouped here: the buffer, to know
  // the current subject, and the number of the default one, looked up once before the walk.
  struct TFiltre {
    const void* tampon;
    uint32_t vide;
  } filtre{t->GetXi(), t->NumeroMatiereVide()};
  // The default subject is left out by identity, not as the first entry.
  return XiPourChaque(
      t->GetXi(), TNetMatiere::kIndexLibelleCode, routine, argument,
      [](void* a) {
        auto* f = static_cast<TFiltre*>(a);
        return XiArticleCourant(f->tampon) != f->vide;
      },
      &filtre, true);
}

// ------------------------------------------------------------------ TMatiere

bool TMatiere::Lire(uint32_t matiere, TypeMatiereMemoire& enregistrement) {
  if (TNetMatiere* t = TableMatiereCourante()) return t->LireMatiere(matiere, enregistrement);
  // Without a table the record is zeroed as LireMatiere does on failure, so callers meet one
  // behaviour whatever the cause.
  std::memset(static_cast<void*>(&enregistrement), 0, sizeof enregistrement);
  return false;
}

std::vector<uint32_t> TMatiere::ListerMatieresIncompatibles(uint32_t matiere) {
  TNetMatiere* t = TableMatiereCourante();
  // The search is made in the base that owns the table, and a missing table gives an empty list.
  return t ? ListerMatieresIncompatiblesDans(t->Base(), matiere) : std::vector<uint32_t>{};
}

}  // namespace tq
