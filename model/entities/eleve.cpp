/*
 * Maps the student records between their stored layouts, the memory record and an SQL row, and
 * answers searches, lists and counts over them. One table of byte offsets, a row per layout,
 * drives both the field descriptions used for reading and the completion step that runs on each
 * record read; its first row also serves the SQL export, so a layout change starts there. The free
 * functions look up the table of the current base at each call and give zero, false or an empty
 * result without it. Lists walk an index from a key and collect article numbers, leaving the
 * cursor alone.
 */
#include "model/entities/eleve.h"

#include <algorithm>
#include <cstring>

#include "base/core/ressources.h"
#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/civilite.h"
#include "model/entities/lieu.h"
#include "model/entities/modalite_admission.h"
#include "model/entities/noms_tables.h"
#include "model/entities/pays.h"
#include "model/entities/relation_ressource_eleve.h"
#include "model/entities/ressource.h"
#include "model/settings/parametres_configuration.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/base/octets_stockes.h"
#include "replica/sql/structure_table.h"

namespace tq {

// Fallback texts of the sex, used by Traduction when the translation of the matching key is empty.
TQ_RESSOURCE(SupAffEleve, RS_Feminin, "Féminin");
TQ_RESSOURCE(SupAffEleve, RS_Masculin, "Masculin");
TQ_RESSOURCE(SupAffEleve, RS_F, "F");
TQ_RESSOURCE(SupAffEleve, RS_M, "M");

namespace {

using MemEleve = TypeEleveMemoire;

// Table names that DispositionEleve gives to its reference fields, so that a stored reference is
// resolved in the right table.
constexpr const char* kTableCivilites = "CIVILITE";
constexpr const char* kTableLieux = "LIEU";
constexpr const char* kTableModalites = "MODALITEADMISSION";
// Layouts older than 7.0.2 had no mobile prefix: the one of their time.
constexpr std::string_view kIndicatifAncien = "+39";

// Where a layout puts its fields; -1: not stored.
struct TDecalages {
  // Size in bytes of the whole stored record. It also bounds the owner's login name in the older
  // layouts, where that name is the last field.
  int32_t Taille;
  // Byte offsets from the start of the stored record, whose first four bytes are the IDENT. Date,
  // MotDePasse and Proprietaire are used without a test for -1, so a layout has to give them a
  // real offset.
  int16_t Identifiant, Civilite, Nom, NomJF, Prenom, Adresse1, Adresse2, CodePostal, Lieu, TelephoneFixe, Indicatif,
      Portable, NumeroNational, Date, NaissanceLieu, NaissancePays, Sexe, Redoublant, Cursus, Modalite, Email, Publie,
      MotDePasse, Proprietaire, Sms;
  // The password field's width (16, or 13 scrambled otherwise), the
  // references stored as Numeros, the owner a login name.
  uint8_t LargeurMotDePasse;
  // True for the five layouts from TNetEleveAvant4_0_0 to TNetEleveAvant7_0_0. It switches the
  // references to Numeros and the owner to a login name, while LargeurMotDePasse alone decides how
  // the password is read.
  bool Anciens;
  // Version bound copied unchanged into the disposition. It does not always repeat the number in
  // the class name: TNetEleveAvant4_0_0 carries {4, 0, 1} and TNetEleveAvant7_0_0 carries {6, 0,
  // 99}.
  uint32_t Avant[3];
  const char* Classe;
};
// The current layout first, then the older ones, oldest first (the order of
// the declaration's older layouts).
constexpr TDecalages kDecalages[] = {
    {577, 4, 85, 89, 115, 141, 167, 228, 289, 295, 299, 320, 341, 362, 379, 387, 391, 395, 396, 397, 458, 462, 523,
     524, 540, 576, 16, false, {0, 0, 0}, "TNetEleve"},
    {184, -1, -1, 4, -1, 30, -1, -1, -1, -1, -1, -1, -1, 56, 80, 88, 92, 96, 104, -1, -1, 105, -1, 166, 179, -1, 13,
     true, {4, 0, 1}, "TNetEleveAvant4_0_0"},
    {448, -1, -1, 4, 30, 56, 84, 145, 206, 212, 216, -1, 237, 258, 280, 288, 292, 296, 304, 305, -1, 366, -1, 427,
     440, -1, 13, true, {4, 0, 6}, "TNetEleveAvant4_0_5"},
    {456, -1, -1, 4, 30, 56, 84, 145, 206, 212, 216, -1, 237, 258, 280, 288, 292, 296, 304, 305, 368, 372, -1, 433,
     446, -1, 13, true, {4, 0, 9}, "TNetEleveAvant4_0_9"},
    {536, 4, -1, 85, 111, 137, 164, 225, 286, 292, 296, -1, 317, 338, 360, 368, 372, 376, 384, 385, 448, 452, -1, 513,
     526, -1, 13, true, {5, 0, 9}, "TNetEleveAvant5_0_9"},
    {536, 4, -1, 85, 111, 137, 164, 225, 286, 292, 296, -1, 317, 338, 360, 368, 372, 376, 384, 385, 448, 452, 513, 514,
     527, -1, 13, true, {6, 0, 99}, "TNetEleveAvant7_0_0"},
    {551, 4, -1, 85, 111, 137, 163, 224, 285, 291, 295, -1, 316, 337, 354, 362, 366, 370, 371, 372, 433, 437, 498, 499,
     515, -1, 16, false, {7, 0, 2}, "TNetEleveAvant7_0_2"},
    {573, 4, -1, 85, 111, 137, 163, 224, 285, 291, 295, 316, 337, 358, 375, 383, 387, 391, 392, 393, 454, 458, 519, 520,
     536, 572, 16, false, {7, 0, 5}, "TNetEleveAvant7_0_5"},
};

// Turns one row of offsets into the list of fields to move between store and memory. A field the
// layout lacks still gets an entry, a constant, so that the memory record is defined whichever
// layout was read. What a plain field copy cannot express is left to ApresLireEnregistrement,
// which works from the same row.
TDispositionStockee DispositionEleve(const TDecalages& d) {
  std::vector<TChampStocke> c = {ChampIdent(0)};
  // A stored string takes its length byte plus its full width: the 80-character identifier at
  // offset 4 fills bytes 4 to 84, hence Civilite at 85. An absent string becomes longueur + 1 zero
  // bytes, which is an empty string, length byte included.
  const auto chaine = [&](int16_t stocke, uint16_t longueur, size_t memoire) {
    if (stocke >= 0) c.push_back(ChampChaine(static_cast<uint16_t>(stocke), longueur, Off(memoire)));
    else c.push_back(ChampConstante(Off(memoire), static_cast<uint16_t>(longueur + 1), 0));
  };
  // One-byte flags; defaut is the value a student takes when the layout does not store the flag.
  const auto octet = [&](int16_t stocke, size_t memoire, int64_t defaut) {
    if (stocke >= 0) c.push_back(ChampOctets(static_cast<uint16_t>(stocke), 1, Off(memoire)));
    else c.push_back(ChampConstante(Off(memoire), 1, defaut));
  };
  // Optional references: none when absent, zero or unknown, without error.
  const auto reference = [&](int16_t stocke, size_t memoire, const char* table) {
    // The older layouts hold the Numero of the referenced article and the newer ones its IDENT, so
    // the two need different field kinds even though both take four bytes.
    if (stocke < 0) c.push_back(ChampConstante(Off(memoire), 4, 0));
    else if (d.Anciens)
      c.push_back(ChampReferenceNumero(static_cast<uint16_t>(stocke), Off(memoire), table, kReferenceParDefaut, 0));
    else c.push_back(ChampReference(static_cast<uint16_t>(stocke), Off(memoire), table, kReferenceParDefaut, 0));
  };
  // The widths passed from here on must equal those of the Type_ChaineCourte fields in
  // TypeEleveMemoire and those given in RemplirLigneSQL; a different one would shift or cut the
  // text.
  chaine(d.Identifiant, 80, offsetof(MemEleve, Identifiant));
  // The civility: required when written; on reading, the default one for
  // none or an unknown one (set after the fields).
  if (d.Civilite >= 0)
    c.push_back(ChampReference(static_cast<uint16_t>(d.Civilite), Off(offsetof(MemEleve, Civilite)), kTableCivilites,
                               kReferenceZeroErreur | kReferenceParDefaut, 0));
  else c.push_back(ChampConstante(Off(offsetof(MemEleve, Civilite)), 4, 0));
  chaine(d.Nom, 25, offsetof(MemEleve, Nom));
  chaine(d.NomJF, 25, offsetof(MemEleve, NomJF));
  chaine(d.Prenom, 25, offsetof(MemEleve, Prenom));
  chaine(d.Adresse1, 60, offsetof(MemEleve, Adresse1));
  chaine(d.Adresse2, 60, offsetof(MemEleve, Adresse2));
  chaine(d.CodePostal, 5, offsetof(MemEleve, CodePostal));
  reference(d.Lieu, offsetof(MemEleve, Lieu), kTableLieux);
  chaine(d.TelephoneFixe, 20, offsetof(MemEleve, TelephoneFixe));
  chaine(d.Indicatif, 20, offsetof(MemEleve, TelephonePortableIndicatif));
  chaine(d.Portable, 20, offsetof(MemEleve, TelephonePortableNumero));
  chaine(d.NumeroNational, 16, offsetof(MemEleve, NumeroNational));
  // The eight bytes of the double are copied as they are. There is no constant for a missing date,
  // since each row of kDecalages has one.
  c.push_back(ChampOctets(static_cast<uint16_t>(d.Date), 8, Off(offsetof(MemEleve, NaissanceDate))));
  reference(d.NaissanceLieu, offsetof(MemEleve, NaissanceLieu), kTableLieux);
  reference(d.NaissancePays, offsetof(MemEleve, NaissancePays), kTablePays);
  octet(d.Sexe, offsetof(MemEleve, NaissanceSexe), 0);
  octet(d.Redoublant, offsetof(MemEleve, Redoublant), 0);
  chaine(d.Cursus, 60, offsetof(MemEleve, Cursus));
  reference(d.Modalite, offsetof(MemEleve, ModaliteAdmission), kTableModalites);
  chaine(d.Email, 60, offsetof(MemEleve, Email));
  // The four oldest layouts have no publication flag; their students are read as published.
  octet(d.Publie, offsetof(MemEleve, EstPublie), 1);
  // Only the 16-byte password can be copied directly. For the 13-byte one no field is declared,
  // and ApresLireEnregistrement fills MotDePasse from the raw record.
  if (d.LargeurMotDePasse == 16)
    c.push_back(ChampOctets(static_cast<uint16_t>(d.MotDePasse), 16, Off(offsetof(MemEleve, MotDePasse))));
  // The 36 scrambled bytes of the owner's identifier; a login name is read after the fields.
  if (!d.Anciens)
    c.push_back(ChampOctets(static_cast<uint16_t>(d.Proprietaire), kTailleIdentifiantCrypte,
                            Off(offsetof(MemEleve, Proprietaire))));
  octet(d.Sms, offsetof(MemEleve, AvecReceptionSMS), 0);
  TDispositionStockee r{.Taille = d.Taille, .Champs = std::move(c), .NomClasse = d.Classe};
  // The bound is copied element by element because a C array cannot be assigned as a whole.
  for (int i = 0; i < 3; ++i) r.Avant[i] = d.Avant[i];
  return r;
}

// The key builders are shared by several indexes, so that name, first name and date sort the same
// way wherever they appear.
TCleIndex CleNomEleve() { return CleChaine(Off(offsetof(MemEleve, Nom)), 25); }
TCleIndex ClePrenomEleve() { return CleChaine(Off(offsetof(MemEleve, Prenom)), 25); }
// The date is compared as a real number through ComparerReels; comparing its eight raw bytes would
// not follow the order of the dates.
TCleIndex CleDate() { return {Off(offsetof(MemEleve, NaissanceDate)), &ComparerReels, 8}; }

// The students from the key of an index while garder holds.
template <class F>
int32_t ListerEleves(int index, const MemEleve& cle, F&& garder, std::vector<uint32_t>& eleves) {
  // The list is emptied before the table is tested, so a caller never keeps stale articles when
  // there is no table.
  eleves.clear();
  const TNetEleve* t = TableElevesCourante();
  if (!t || !t->GetXi()) return 0;
  TypeIterateurXi it;
  // The key should hold the wanted value in the leading field of the index and zeros after it, so
  // that the walk begins ahead of the matching records: for birth place 12, the key (12, 0) comes
  // before (12, 5).
  XiIterateurDepuisCle(it, t->GetXi(), index, &cle);
  const void* adresse = nullptr;
  // The walk ends at the first record garder refuses and does not skip over it. The result is
  // therefore complete only if the matching records are contiguous in the chosen index. Records
  // are looked at in place, without being loaded into the cursor.
  while (XiIterateurSuivantAdresse(it, adresse) && garder(*static_cast<const MemEleve*>(adresse)))
    eleves.push_back(it.Article);
  return static_cast<int32_t>(eleves.size());
}

// The translation wins; the built-in resource is loaded only when TraduireDefaut answers an empty
// text.
std::string Traduction(const char* cle, const TChaineRessource& defaut) {
  std::string texte = TraduireDefaut(cle);
  return texte.empty() ? ChargerRessource(defaut) : texte;
}

}  // namespace

// ------------------------------------------------------------------ the table

const TDescriptionTable& TNetEleve::Description() {
  // Built once, on the first call. The nine indexes listed take the numbers 3 to 11 in this order,
  // which the kIndexEleve constants repeat: inserting one in the middle shifts those after it. The
  // inverted bytes of index 4 put loaded students first and, among them, the extracted ones, which
  // NombreEleves depends on. Courante and Anciennes must follow the rows of kDecalages, because
  // ApresLireEnregistrement uses the layout's number to pick its row.
  static const TDescriptionTable d{
      .Nom = "ELEVE",
      .Fichier = ".ELE",
      .NomClasse = "TNetEleve",
      .TailleMemoire = sizeof(MemEleve),
      .Index =
          {
              {.Cles = {CleNomEleve(), ClePrenomEleve(), CleDate()}, .Unique = true},
              {.Cles = {CleOctetInverse(Off(offsetof(MemEleve, EstCharge))),
                        CleOctetInverse(Off(offsetof(MemEleve, EstExtrait))), CleNomEleve(), ClePrenomEleve()}},
              {.Cles = {CleChaine(Off(offsetof(MemEleve, NumeroNational)), 16)}},
              {.Cles = {CleChaine(Off(offsetof(MemEleve, Identifiant)), 80)}},
              {.Cles = {CleNomEleve(), CleDate()}},
              {.Cles = {CleNomEleve(), ClePrenomEleve()}},
              {.Cles = {CleCardinal(Off(offsetof(MemEleve, NaissanceLieu))),
                        CleCardinal(Off(offsetof(MemEleve, NaissancePays)))}},
              {.Cles = {CleCardinal(Off(offsetof(MemEleve, Lieu)))}},
              {.Cles = {CleCardinal(Off(offsetof(MemEleve, ModaliteAdmission)))}},
          },
      .Courante = DispositionEleve(kDecalages[0]),
      .Anciennes = {DispositionEleve(kDecalages[1]), DispositionEleve(kDecalages[2]), DispositionEleve(kDecalages[3]),
                    DispositionEleve(kDecalages[4]), DispositionEleve(kDecalages[5]), DispositionEleve(kDecalages[6]),
                    DispositionEleve(kDecalages[7])},
  };
  return d;
}

TNetEleve* DeclarerTableEleve(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetEleve>(base, version);
}

// Same registration as DeclarerTableEleve, with the result seen as the base type TNetXi.
TNetXi* DeclarerTableEleveModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEleve(base, version);
}

TNetEleve* TableElevesDe(TNetBase* base) {
  return TableEntiteDe<TNetEleve>(base);
}

// Looked up at each call and not kept, so the answer follows a change of current base. It may be
// null, and callers test it.
TNetEleve* TableElevesCourante() { return TableElevesDe(GetBaseCourante()); }

// Gives null for an invalid article as well as for a table that is not open, so callers can pass a
// search result straight in and test only the pointer.
const TypeEleveMemoire* TNetEleve::Adresse(uint32_t eleve) const {
  const TOldXi* xi = XiObjet(GetXi());
  return xi && xi->EstArticleValide(eleve) ? reinterpret_cast<const MemEleve*>(xi->AdresseArticle(eleve)) : nullptr;
}

// Completes a record once its declared fields are in memory: stocke is the raw record in the
// layout numbered indice, 0 being the current one, and memoire the record being filled.
void TNetEleve::ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre, int indice, TErreur*&) {
  MemEleve& e = *reinterpret_cast<MemEleve*>(memoire);
  const TDecalages& d = kDecalages[indice];
  // Besides an empty or unknown reference, this covers the older layouts as a whole: none of them
  // stores a civility, so their students all arrive here with 0.
  if (!e.Civilite) e.Civilite = ArticleCiviliteParDefaut(Base());
  // The count passed is the field's width less one, 12 for the 13-byte field.
  if (d.LargeurMotDePasse != 16)
    ConvertirMotDePasseCrypte(e.MotDePasse, stocke + d.MotDePasse, d.LargeurMotDePasse - 1u);
  if (d.Anciens) {
    // A login name, length byte first, up to the end of the record.
    const size_t largeur = static_cast<size_t>(d.Taille - d.Proprietaire - 1);
    // The width is what remains after the length byte: in TNetEleveAvant7_0_0, 536 - 527 - 1 = 8
    // characters. This holds because no field follows the owner in the layouts with Anciens set.
    AffecterReferenceUtilisateurParNom(e.Proprietaire, ChaineStockee(stocke + d.Proprietaire, largeur));
  } else {
    // The field copy has put the scrambled identifier inside e.Proprietaire, the very structure
    // the call fills. The local copy keeps the source intact while the destination is written.
    const TypeIdentifiantCrypte identifiant = e.Proprietaire.Identifiant;
    AffecterReferenceUtilisateur(e.Proprietaire, identifiant);
  }
  // Applies to layouts that store a mobile number without a prefix, even if that number is empty.
  // TNetEleveAvant4_0_0 has no mobile number at all, so its prefix stays empty.
  if (d.Indicatif < 0 && d.Portable >= 0)
    e.TelephonePortableIndicatif = Type_ChaineCourte20::DepuisTexte(kIndicatifAncien);
  // No layout has a field for these two flags, so they are set here. For another genre they are
  // left as memoire holds them.
  if (genre == 0) {
    e.EstExtrait = 0;
    e.EstCharge = 1;
  }
}

// Declares the columns that RemplirLigneSQL fills by name: a column added, removed or renamed here
// needs the same change there. Pointers are kept only for the columns that a constraint or the
// index uses further down.
bool TNetEleve::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  t.SetNom("TVQ_ETUDIANT");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  t.AjouterChamp<TStructureChampChaine>("IDENTIFIANT", 80);
  auto* civilite = t.AjouterChamp<TStructureChampReference>("IDENTCIVILITE");
  civilite->SetNonNul(true);
  auto* nom = t.AjouterChamp<TStructureChampChaine>("NOM", 25);
  nom->SetNonNul(true);
  t.AjouterChamp<TStructureChampChaine>("NOMJF", 25);
  auto* prenom = t.AjouterChamp<TStructureChampChaine>("PRENOM", 25);
  t.AjouterChamp<TStructureChampChaine>("ADRESSE1", 60);
  t.AjouterChamp<TStructureChampChaine>("ADRESSE2", 60);
  t.AjouterChamp<TStructureChampChaine>("CODEPOSTAL", 5);
  auto* lieu = t.AjouterChamp<TStructureChampReference>("IDENTLIEU");
  t.AjouterChamp<TStructureChampChaine>("TELEPHONEFIXE", 20);
  t.AjouterChamp<TStructureChampChaine>("TELEPHONEPORTABLEINDICATIF", 20);
  t.AjouterChamp<TStructureChampChaine>("TELEPHONEPORTABLENUMERO", 20);
  t.AjouterChamp<TStructureChampChaine>("NUMERONATIONAL", 16);
  auto* date = t.AjouterChamp<TStructureChampDate>("NAISSANCEDATE");
  auto* naissanceLieu = t.AjouterChamp<TStructureChampReference>("NAISSANCEIDENTLIEU");
  auto* naissancePays = t.AjouterChamp<TStructureChampReference>("NAISSANCEIDENTPAYS");
  // The two texts have to agree with the stored byte, where nonzero means feminine;
  // RemplirLigneSQL sends it as a boolean.
  t.AjouterChamp(TStructureChampBoolean::CreateAvecValeurs("NAISSANCESEXE", 10, "Masculin", "Feminin"));
  t.AjouterChamp<TStructureChampBoolean>("REDOUBLANT");
  t.AjouterChamp<TStructureChampChaine>("CURSUS", 60);
  auto* modalite = t.AjouterChamp<TStructureChampReference>("IDENTMODALITEADMISSION");
  t.AjouterChamp<TStructureChampChaine>("EMAIL", 60);
  t.AjouterChamp<TStructureChampBoolean>("ESTPUBLIE");
  t.AjouterChamp<TStructureChampBoolean>("AVECRECEPTIONSMS");
  t.SetContraintePK(std::make_unique<TStructureContraintePK>("PK_TVQ_ETUDIANT", std::vector<TStructureChamp*>{ident}));
  // The referenced tables are described before this one.
  const auto fk = [&](const char* nomFK, TStructureChamp* champ, const char* table) {
    // When the referenced table is not among those described, or its entry is null, the constraint
    // is dropped and the column stays as a plain reference.
    auto it = decrites.find(table);
    if (it == decrites.end() || !it->second) return;
    t.AjouterContrainteFK(
        std::make_unique<TStructureContrainteFK>(nomFK, champ, it->second, it->second->ChercherChamp("IDENT")));
  };
  fk("FK_ETUDIANTCIVILITE", civilite, "TVQ_CIVILITE");
  fk("FK_ETUDIANTLIEU", lieu, "TVQ_LIEU");
  // Residence and birth place both refer to TVQ_LIEU, so each has its own constraint name.
  fk("FK_ETUDIANTNAISSANCELIEU", naissanceLieu, "TVQ_LIEU");
  fk("FK_ETUDIANTNAISSANCEPAYS", naissancePays, "TVQ_PAYS");
  fk("FK_ETUDIANTMODALITEADMISSION", modalite, "TVQ_MODALITEADMISSION");
  // Same columns and same uniqueness as index 3 of the table: two students may share name and
  // first name if their birth dates differ.
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_TVQ_ETUDIANT", std::vector<TStructureChamp*>{nom, prenom, date},
                                                   true));
  return true;
}

// Expects s in the current layout, since the offsets come from row 0 of kDecalages. A record in an
// older layout has its fields elsewhere and would give wrong columns.
void TNetEleve::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  const TDecalages& d = kDecalages[0];
  const auto chaine = [&](const char* colonne, int16_t o, int largeur) {
    r.Chaine(colonne, ChaineStockee(s + o, static_cast<size_t>(largeur)));
  };
  // The offsets are not aligned, 85 for the civility for example, so the number is read through
  // Lire32 and not through a cast pointer.
  const auto cardinal = [&](const char* colonne, int16_t o) { r.Cardinal(colonne, Lire32(s + o)); };
  cardinal("IDENT", 0);
  chaine("IDENTIFIANT", d.Identifiant, 80);
  cardinal("IDENTCIVILITE", d.Civilite);
  chaine("NOM", d.Nom, 25);
  chaine("NOMJF", d.NomJF, 25);
  chaine("PRENOM", d.Prenom, 25);
  chaine("ADRESSE1", d.Adresse1, 60);
  chaine("ADRESSE2", d.Adresse2, 60);
  chaine("CODEPOSTAL", d.CodePostal, 5);
  cardinal("IDENTLIEU", d.Lieu);
  chaine("TELEPHONEFIXE", d.TelephoneFixe, 20);
  chaine("TELEPHONEPORTABLEINDICATIF", d.Indicatif, 20);
  chaine("TELEPHONEPORTABLENUMERO", d.Portable, 20);
  chaine("NUMERONATIONAL", d.NumeroNational, 16);
  double date;
  // Offset 379 is not a multiple of 8, so the double is copied out byte by byte before use.
  std::memcpy(&date, s + d.Date, 8);
  r.Reel("NAISSANCEDATE", date);
  cardinal("NAISSANCEIDENTLIEU", d.NaissanceLieu);
  cardinal("NAISSANCEIDENTPAYS", d.NaissancePays);
  r.Booleen("NAISSANCESEXE", s[d.Sexe] != 0);
  r.Booleen("REDOUBLANT", s[d.Redoublant] != 0);
  chaine("CURSUS", d.Cursus, 60);
  cardinal("IDENTMODALITEADMISSION", d.Modalite);
  chaine("EMAIL", d.Email, 60);
  r.Booleen("ESTPUBLIE", s[d.Publie] != 0);
  // Neither the password nor the owner is part of the row.
  r.Booleen("AVECRECEPTIONSMS", s[d.Sms] != 0);
}

// ------------------------------------------------------- the current base

void InitialiserEleveParDefaut(TypeEleveMemoire& e) {
  // Clears the whole record, reserved bytes included, so whatever is not set below is zero or an
  // empty string. It must come first, as it would erase the defaults.
  std::memset(static_cast<void*>(&e), 0, sizeof e);
  TSupNetBase* base = GetBaseCourante();
  e.Civilite = ArticleCiviliteParDefaut(base);
  e.EstCharge = 1;
  // Unlike a student read from the store, which starts as not extracted, a new one belongs to the
  // current extraction at once.
  e.EstExtrait = 1;
  e.EstPublie = 1;
  AffecterReferenceUtilisateur(e.Proprietaire, BaseUtilisateurs().GetIdentifiantUtilisateurCourant());
  e.NaissanceLieu = GetLieuParDefaut();
  e.NaissancePays = GetPaysParDefaut();
  // Without a current base, or if the parameter set is missing or of another type, cfg is null and
  // the prefix stays empty.
  if (const auto* cfg = base ? dynamic_cast<const TParametresConfiguration*>(
                                   base->EnsembleParametres(TParametresConfiguration::kNom))
                             : nullptr)
    e.TelephonePortableIndicatif = Type_ChaineCourte20::DepuisTexte(cfg->IndicatifSMSDefaut());
  e.AvecReceptionSMS = 0;
}

// To be paired with RestaurerPositionEleves around code that moves the cursor; both do nothing
// without the table.
void SauverPositionEleves() {
  if (TNetEleve* t = TableElevesCourante()) t->SauverPosition();
}

void RestaurerPositionEleves() {
  if (TNetEleve* t = TableElevesCourante()) t->RestaurerPosition();
}

bool ChercherEleveParNomPrenomEtDate(const Type_ChaineCourte25& nom, const Type_ChaineCourte25& prenom, double date) {
  TNetEleve* t = TableElevesCourante();
  if (!t || !t->GetXi()) return false;
  MemEleve cle{};
  cle.Nom = nom;
  cle.Prenom = prenom;
  cle.NaissanceDate = date;
  // The article found is not taken as a match by itself: its record is compared with the key on
  // the three fields of index 3, and only equality makes it current. Adresse turns an invalid
  // result into null, which counts as not found.
  const uint32_t trouve = XiChercherNumero(t->GetXi(), kIndexEleveNomPrenomDate, &cle);
  const MemEleve* e = t->Adresse(trouve);
  if (e && t->GetXi() &&
      XiObjet(t->GetXi())->ComparerSelonIndex(kIndexEleveNomPrenomDate, e, &cle) == 0)
    return XiLire(t->GetXi(), trouve);
  // If no student was current beforehand, nothing is reloaded.
  const uint32_t avant = ArticleCourantDe(t);
  if (avant) XiLire(t->GetXi(), avant);
  return false;
}

int32_t ListerTousLesEleves(std::vector<uint32_t>& eleves) {
  // With the zero key and a condition that accepts everything, the walk runs from the lowest IDENT
  // to the end of the index.
  MemEleve cle{};
  return ListerEleves(
      kIndexEleveIdent, cle, [](const MemEleve&) { return true; }, eleves);
}

int32_t ListerElevesDeCivilite(uint32_t civilite, std::vector<uint32_t>& eleves) {
  eleves.clear();
  const TNetEleve* t = TableElevesCourante();
  if (!t || !t->GetXi()) return 0;
  TypeIterateurXi it;
  // No index has the civility as a key, so every student is visited and there is no early stop.
  // The result comes in order of name, first name and birth date.
  XiIterateurDepuisDebut(it, t->GetXi(), kIndexEleveNomPrenomDate);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse))
    if (static_cast<const MemEleve*>(adresse)->Civilite == civilite) eleves.push_back(it.Article);
  return static_cast<int32_t>(eleves.size());
}

int32_t ListerElevesDeLieuDeNaissance(uint32_t lieu, std::vector<uint32_t>& eleves) {
  // Index 9 sorts by birth place and then country, so the students of one place are contiguous and
  // come out ordered by country. Passing 0 lists those without a birth place.
  MemEleve cle{};
  cle.NaissanceLieu = lieu;
  return ListerEleves(
      kIndexEleveNaissance, cle, [lieu](const MemEleve& e) { return e.NaissanceLieu == lieu; }, eleves);
}

int32_t ListerElevesDePaysDeNaissanceSansLieu(uint32_t pays, std::vector<uint32_t>& eleves) {
  // The key is (0, pays). For country 5 among (0, 4), (0, 5), (0, 6), (12, 5), the walk starts at
  // (0, 5) and stops at (0, 6); (12, 5) is never reached.
  MemEleve cle{};
  cle.NaissancePays = pays;
  // A student with a birth place ends the run too, whatever its country.
  return ListerEleves(
      kIndexEleveNaissance, cle, [pays](const MemEleve& e) { return !e.NaissanceLieu && e.NaissancePays == pays; },
      eleves);
}

int32_t ListerElevesDeLieu(uint32_t lieu, std::vector<uint32_t>& eleves) {
  MemEleve cle{};
  cle.Lieu = lieu;
  return ListerEleves(
      kIndexEleveLieu, cle, [lieu](const MemEleve& e) { return e.Lieu == lieu; }, eleves);
}

int32_t ListerElevesDeModaliteAdmission(uint32_t modalite, std::vector<uint32_t>& eleves) {
  // Passing 0 lists the students without an admission modality, since an absent reference is
  // stored as 0 and indexed like the others.
  MemEleve cle{};
  cle.ModaliteAdmission = modalite;
  return ListerEleves(
      kIndexEleveModaliteAdmission, cle, [modalite](const MemEleve& e) { return e.ModaliteAdmission == modalite; },
      eleves);
}

int32_t ListerElevesDeRessource(uint32_t ressource, std::vector<uint32_t>& eleves) {
  eleves.clear();
  TSupNetBase* base = GetBaseCourante();
  const TNetRessource* ressources = TableRessourcesCourante();
  // The resource's record is needed for its Genre, which selects the memberships to search. An
  // unknown resource gives an empty list.
  const TypeRessourceMemoire* r = ressources ? ressources->Adresse(ressource) : nullptr;
  if (!r) return 0;
  CollecterElevesDeRessource(base, ressource, r->Genre, eleves);
  return static_cast<int32_t>(eleves.size());
}

// Counts from positions in index 4 without visiting the students. The inverted flags sort (loaded,
// extracted) as (1, 1), (1, 0), (0, 1), (0, 0), so the students to count always form the start of
// the index and the position just after them gives their number.
uint32_t NombreEleves(int genre) {
  const TNetEleve* t = TableElevesCourante();
  const TOldXi* xi = t ? XiObjet(t->GetXi()) : nullptr;
  if (!xi || (genre != 0 && genre != 1 && genre != 2)) return 0;
  const uint32_t nombre = XiNombreArticles(t->GetXi());
  if (genre == 0) return nombre;
  // Positions start at 1. If the very first student does not qualify, none does, and the answer is
  // 0 without a search.
  const MemEleve* premier = t->Adresse(XiArticleALaPosition(t->GetXi(), 1, kIndexEleveChargeExtraitNomPrenom));
  if (!premier || !premier->EstCharge || (genre == 2 && !premier->EstExtrait)) return 0;
  // The first article past the counted ones, in index 4: below (loaded,
  // extracted) the first not loaded; for kind 2 the first not extracted.
  MemEleve cle{};
  // With 4 students at (1, 1), 3 at (1, 0) and 2 not loaded, kind 1 searches (0, 1) and lands on
  // position 8, giving 7; kind 2 searches (1, 0) and lands on position 5, giving 4. The empty
  // names in the key place it ahead of the students with the same flags.
  cle.EstCharge = genre == 1 ? 0 : 1;
  cle.EstExtrait = genre == 1 ? 1 : 0;
  TIndexXi* index = xi->IndexNumero(kIndexEleveChargeExtraitNomPrenom);
  const uint32_t position = index ? index->ChercherPosition(&cle, 0) : 0;
  const MemEleve* trouve =
      position ? t->Adresse(XiArticleALaPosition(t->GetXi(), position, kIndexEleveChargeExtraitNomPrenom)) : nullptr;
  // Confirms that the position found really lies past the counted students. If it does not, or if
  // there is no such position, everyone qualifies and the total is returned.
  const bool horsCompte = trouve && (genre == 1 ? !trouve->EstCharge : !(trouve->EstCharge && trouve->EstExtrait));
  return horsCompte ? position - 1 : nombre;
}

bool PourChaqueEleve(int index, const TRoutineEleve& routine) {
  TNetEleve* t = TableElevesCourante();
  if (!t || !t->GetXi()) return false;
  // The articles are collected before the first call of the routine, so a routine that moves the
  // cursor or changes an index key does not disturb the walk.
  std::vector<uint32_t> eleves;
  MemEleve cle{};
  ListerEleves(
      index, cle, [](const MemEleve&) { return true; }, eleves);
  // Taken before the loop loads its first student, and held until the function returns, early exit
  // included.
  TPositionGardee garde(t);
  for (uint32_t e : eleves)
    if (XiLire(t->GetXi(), e) && routine()) return true;
  return false;
}

void SetEleveCourantExtrait(bool valeur) {
  TNetEleve* t = TableElevesCourante();
  const uint32_t courant = ArticleCourantDe(t);
  // A nonzero current article also establishes that t is not null for the lines below.
  if (!courant || t->EstArticleParDefaut(courant)) return;
  t->Courant()->EstExtrait = valeur ? 1 : 0;
  // EstExtrait is a key of index 4, from which NombreEleves counts, so the change has to go
  // through the table and not stay in the cursor's record alone.
  XiModifierCourant(t->GetXi());
}

std::string GetTexteSexeEleveCourant(bool formeLongue) {
  TNetEleve* t = TableElevesCourante();
  // Courant() is the handle of GetXi() seen as a record, so it is null exactly when that handle
  // is. The masculine text is then the answer, as it is for a sex byte of 0.
  const bool feminin = t && t->Courant() && t->Courant()->NaissanceSexe;
  if (formeLongue)
    return feminin ? Traduction("SupAffEleveFeminin", SupAffEleve_RS_Feminin)
                   : Traduction("SupAffEleveMasculin", SupAffEleve_RS_Masculin);
  return feminin ? Traduction("SupAffEleveF", SupAffEleve_RS_F) : Traduction("SupAffEleveM", SupAffEleve_RS_M);
}

std::string GetLieuEleveCourant() {
  TNetEleve* t = TableElevesCourante();
  // The town's name is looked up from the reference at each call; without an open table the text
  // is empty.
  return t && t->Courant() ? GetNomLieu(t->Courant()->Lieu) : std::string();
}

std::string GetLieuDeNaissanceEleveCourant() {
  TNetEleve* t = TableElevesCourante();
  return t && t->Courant() ? GetNomLieu(t->Courant()->NaissanceLieu) : std::string();
}

std::string GetNationaliteEleveCourant() {
  TNetEleve* t = TableElevesCourante();
  // The nationality is derived from the birth country, as the record has no field of its own for
  // it.
  return t && t->Courant() ? GetNationalitePays(t->Courant()->NaissancePays) : std::string();
}

std::string GetLibelleModaliteAdmissionEleveCourant() {
  TNetEleve* t = TableElevesCourante();
  return t && t->Courant() ? GetLibelleModaliteAdmission(t->Courant()->ModaliteAdmission) : std::string();
}

}  // namespace tq
