/*
 * Defines the resource table: its memory indexes, its stored layouts and the conversion between a
 * stored record and its form in memory. On reading, the layout's field list fills the fields
 * common to all genres, then ApresLireEnregistrement fills those that depend on the genre and
 * turns stored references into article numbers. Partitions are the exception: while the base is
 * being read they stay unresolved, and ResoudreReferencesRessources has to run once the partition
 * table is there. Writing uses the current layout alone and turns article numbers back into
 * IDENTs. Changes to a resource also update its visibility, its recount and the copies held by its
 * relations, and a verifier keeps a room on the site of its room group.
 */
#include "model/entities/ressource.h"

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
#include "model/entities/civilite.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/statut_professeur.h"
#include "model/entities/site.h"
#include "model/settings/parametres_configuration.h"
#include "model/entities/visibilite.h"
#include "replica/base/octets_stockes.h"
#include "model/walks/totaux_occupation.h"
#include "replica/sql/structure_table.h"

namespace tq {

// The first two texts are the halves of one sentence: TVerificateurSiteDeSalle::Verifier puts the
// room's name between them.
TQ_RESSOURCE(Ressource, RS_SalleSiteGroupe1, "La salle");
TQ_RESSOURCE(Ressource, RS_SalleSiteGroupe2, "n'a pas le même site que son groupe de salles");
// The arguments are taken in order, name then IDENT, as ResoudrePartitionsEnAttente passes them.
TQ_RESSOURCE(Ressource, RS_CleEnDouble, "Ressource %s (IDENT = %d) sans sa partition : en double, non chargée");

namespace {

using MemRessource = TypeRessourceMemoire;

// A teacher read without status gets the one nearest to this ratio.
constexpr int32_t kRatioStatutParDefaut = 4887;

// A short string of the stored record into a field of its width (cut, the
// rest zero), and back.
template <int N>
void LireChaineStockee(const uint8_t* s, int largeur, TChaineCourte<N>& champ) {
  // The smallest of three limits wins, so a length byte of 200 in a stored field of width 30 reads
  // 30 characters and does not run into the next field.
  const int n = std::min<int>({s[0], largeur, N});
  champ = TChaineCourte<N>::DepuisTexte(std::string_view(reinterpret_cast<const char*>(s + 1), static_cast<size_t>(n)));
}
template <int N>
void EcrireChaineStockee(const TChaineCourte<N>& champ, uint8_t* s) {
  // Only the length byte and the text are written; the bytes behind a shorter text keep what the
  // buffer already held. There is no width check here, so the stored field must have room for the
  // longest text of the memory field plus one byte.
  const int n = champ.Longueur();
  s[0] = static_cast<uint8_t>(n);
  std::memcpy(s + 1, champ.Caracteres(), static_cast<size_t>(n));
}

// These keys use offsets of the memory record, not of a stored layout, so the indexes are the same
// whatever version the base was read from.
TCleIndex CleGenreRessource() { return CleOctet(Off(offsetof(MemRessource, Genre))); }
TCleIndex ClePartition() { return CleCardinal(Off(offsetof(MemRessource, Partition))); }
TCleIndex CleNomRessource() { return CleChaine(Off(offsetof(MemRessource, Nom)), 30); }
TCleIndex CleCodeRessource() { return CleChaine(Off(offsetof(MemRessource, Code)), 16); }
TCleIndex ClePrenomRessource() { return CleChaine(Off(offsetof(MemRessource, Prenom)), 30); }

// The referenced tables of the fields read by genre.
constexpr TChampStocke kTableCivilite = ChampReference(0, 0, "CIVILITE");
// These descriptors serve to name a table for TableReferencee; their zero offsets are not
// positions in a record. The real position comes from kDecalagesGenre.
constexpr TChampStocke kTableStatut = ChampReference(0, 0, "STATUTPROFESSEUR");
constexpr TChampStocke kTableLieu = ChampReference(0, 0, "LIEU");
constexpr TChampStocke kTableCalendrier = ChampReference(0, 0, "CALENDRIER");
constexpr TChampStocke kChampCursus = ChampReference(0, 0, "CURSUS");
constexpr TChampStocke kTableSite = ChampReference(0, 0, "SITE");
constexpr TChampStocke kTablePartition = ChampReference(0, 0, "PARTITION");

// Where a layout keeps the fields that depend on the genre; -1: absent.
struct TDecalagesGenre {
  // Byte offsets in the stored record. Quotites is the position of the first of seven consecutive
  // 4-byte values: in the current layout they run from 212 to 236, and ModeCalculHS follows at
  // 240. In the layouts below 6.0.99 one position serves several genres, for example 184 for
  // QuotiteService, Calendrier and NombreSalles in the 560-byte records, so the genre must be
  // known before any of them is read.
  int16_t HorsEnseignement, QuotiteService, Quotites, ModeCalculHS, Civilite, Statut, MotDePasse, Email, NomJF,
      Adresse1, Adresse2, CodePostal, Lieu, TelephoneFixe, TelephonePortableIndicatif, TelephonePortableNumero,
      InfoNaissanceDate, Calendrier, Cursus, LiensSelonEleves, NombreSalles, Protection, Site, EmailResponsable,
      JoursParAnMaximum, JoursParSemaineMaximum, DemiJoursParSemaineMaximum, AvecReceptionSMS;
  bool Numeros;  // references by Numero (the site excepted)
};

// By layout index: the current layout, then the older ones in threshold
// order. In the layouts below 6.0.99 the genre fields share three variant
// words. The 7.0.2 layout keeps the service quota where the current one does.
constexpr TDecalagesGenre kDecalagesGenre[8] = {
    {154, 208, 212, 240, 241, 245, 249, 311, 362, 393, 454, 515, 521, 525, 546, 567, 588, 596, 600, 604, 605, 609, 610,
     614, 665, 669, 673, 677, false},
    // 4.0.2 (268 bytes)
    {72, 104, 108, 136, 140, 144, 152, 214, -1, -1, -1, -1, -1, -1, -1, -1, -1, 104, 108, -1, 104, 108, -1, -1, -1, -1,
     -1, -1, true},
    // 4.0.5 and 4.0.9 (480 bytes)
    {68, 100, 104, 132, 136, 140, 148, 210, 261, 292, 353, 414, 420, 424, -1, 445, 472, 100, 104, -1, 100, 104, -1, -1,
     -1, -1, -1, -1, true},
    {68, 100, 104, 132, 136, 140, 148, 210, 261, 292, 353, 414, 420, 424, -1, 445, 472, 100, 104, 108, 100, 104, -1, -1,
     -1, -1, -1, -1, true},
    // 4.0.99 (560 bytes)
    {152, 184, 188, 216, 220, 224, 232, 294, 345, 376, 437, 498, 504, 508, -1, 529, 552, 184, 188, 192, 184, 188, -1, -1,
     -1, -1, -1, -1, true},
    // 5.0.99 and 7.0.0 (560 bytes); the room's site is an IDENT
    {152, 184, 188, 216, 220, 224, 228, 290, 341, 372, 433, 494, 500, 504, -1, 525, 552, 184, 188, 192, 184, 188, 192,
     -1, -1, -1, -1, -1, true},
    {153, 184, 188, 216, 220, 224, 228, 290, 341, 372, 433, 494, 500, 504, -1, 525, 552, 184, 188, 192, 184, 188, 192,
     -1, -1, -1, -1, -1, true},
    // 7.0.2 (656 bytes)
    {154, 208, 212, 240, 241, 245, 249, 311, 362, 393, 454, 515, 521, 525, -1, 546, 567, 575, 579, 583, 584, 588, 589,
     593, 644, 648, 652, -1, false},
};

// A position in kDecalagesGenre and also the layout index given to ApresLireEnregistrement: 0 is
// the current layout and 1 the first entry of Anciennes in Description. The two lists must keep
// the same order.
constexpr int kIndice4_0_2 = 1;

// The fields that every genre has, in the layouts below 6.0.99.
struct TDecalagesCommuns {
  // Offsets in the stored record, -1 when the layout lacks the field. Proprietaire has no entry in
  // the field list built below: ApresLireEnregistrement reads the owner itself, at positions equal
  // to this column, so the two must change together.
  int16_t Identifiant, Nom, Code, Partition, EffectifSaisi, EffectifCalcule, EstPublie, MaxHeuresJour, MaxHeuresHebdo,
      Domaine, Proprietaire, Ident, Genre, Prenom;
};

// Builds the layout of an older version from its offsets. Majeur, mineur and revision give the
// version threshold of the layout. What an older record does not store is filled with a constant,
// so that the memory record has the same meaning for every version.
TDispositionStockee DispositionAncienneRessource(const TDecalagesCommuns& d, int32_t taille, uint32_t majeur,
                                                 uint32_t mineur, uint32_t revision, const char* classe) {
  // The week domain takes 7 bytes in these records and 8 in memory. For example, in the 4.0.2
  // layout it starts at 84 and the owner follows at 91.
  std::vector<TChampStocke> c = {
      ChampIdent(Off(d.Ident)),
      ChampChaine(Off(d.Nom), 30, Off(offsetof(MemRessource, Nom))),
      ChampChaine(Off(d.Code), 16, Off(offsetof(MemRessource, Code))),
      // Resolved in ApresLireEnregistrement: see ResoudrePartition.
      ChampEntier(Off(d.Partition), 4, Off(offsetof(MemRessource, Partition))),
      ChampEntier(Off(d.EffectifCalcule), 4, Off(offsetof(MemRessource, EffectifCalcule))),
      ChampEntier(Off(d.MaxHeuresJour), 4, Off(offsetof(MemRessource, MaxHeuresJour))),
      ChampEntier(Off(d.MaxHeuresHebdo), 4, Off(offsetof(MemRessource, MaxHeuresHebdo))),
      ChampOctets(Off(d.Domaine), 7, Off(offsetof(MemRessource, DomaineModifie)), 8),
      ChampOctets(Off(d.Genre), 1, Off(offsetof(MemRessource, Genre))),
      ChampChaine(Off(d.Prenom), 30, Off(offsetof(MemRessource, Prenom))),
      ChampConstante(Off(offsetof(MemRessource, TauxOccupation)), 8, 0),
  };
  // Without a stored identifier the whole memory field is cleared: 81 bytes, the length byte and
  // its 80 characters.
  if (d.Identifiant >= 0) c.push_back(ChampChaine(Off(d.Identifiant), 80, Off(offsetof(MemRessource, Identifiant))));
  else c.push_back(ChampConstante(Off(offsetof(MemRessource, Identifiant)), 81, 0));
  // 4.0.2 reads the entered head count by the configuration.
  if (d.EffectifSaisi >= 0)
    c.push_back(ChampEntier(Off(d.EffectifSaisi), 4, Off(offsetof(MemRessource, EffectifSaisi))));
  // A layout without this flag gives 1, so resources from such a base count as published. Of the
  // tables below, kCommuns7_0_0 alone has a position for it.
  if (d.EstPublie >= 0)
    c.push_back(ChampOctets(Off(d.EstPublie), 1, Off(offsetof(MemRessource, EstPublie))));
  else
    c.push_back(ChampConstante(Off(offsetof(MemRessource, EstPublie)), 1, 1));
  TDispositionStockee r{.Taille = taille, .Champs = std::move(c), .NomClasse = classe};
  r.Avant[0] = majeur;
  r.Avant[1] = mineur;
  r.Avant[2] = revision;
  return r;
}

constexpr TDecalagesCommuns kCommuns4_0_2{-1, 0, 31, 48, -1, 64, -1, 76, 80, 84, 91, 96, 100, 183};
// Serves two layouts, those with thresholds 4.0.6 and 4.0.9. Their common fields are the same; in
// kDecalagesGenre they differ by LiensSelonEleves alone, absent in the first and at 108 in the
// second.
constexpr TDecalagesCommuns kCommuns4_0_9{-1, 0, 31, 48, 56, 60, -1, 72, 76, 80, 87, 92, 96, 179};
constexpr TDecalagesCommuns kCommuns4_0_99{0, 81, 112, 132, 140, 144, -1, 156, 160, 164, 171, 176, 180, 263};
// Compared with the previous layout the first name moves 4 bytes down, from 263 to 259. In
// kDecalagesGenre the text fields of a teacher from the password on move by the same 4 bytes,
// while the birth date stays at 552.
constexpr TDecalagesCommuns kCommuns5_0_99{0, 81, 112, 132, 140, 144, -1, 156, 160, 164, 171, 176, 180, 259};
// EstPublie takes byte 152, which held HorsEnseignement in the previous layout; that flag moves to
// 153 in the matching row of kDecalagesGenre.
constexpr TDecalagesCommuns kCommuns7_0_0{0, 81, 112, 132, 140, 144, 152, 156, 160, 164, 171, 176, 180, 259};

// From 6.0.99 on: IDENTs, the 36-byte owner, 8-byte weeks.
TDispositionStockee DispositionRecente(bool courante) {
  // The common fields have the same positions in both recent layouts. The owner's 36 bytes start
  // at 171, which puts the genre at 207 and the first genre-dependent field at 208.
  std::vector<TChampStocke> c = {
      ChampIdent(0),
      ChampChaine(4, 80, Off(offsetof(MemRessource, Identifiant))),
      ChampChaine(85, 30, Off(offsetof(MemRessource, Nom))),
      ChampChaine(116, 16, Off(offsetof(MemRessource, Code))),
      // Resolved in ApresLireEnregistrement, written as an IDENT after.
      ChampEntier(133, 4, Off(offsetof(MemRessource, Partition))),
      ChampEntier(141, 4, Off(offsetof(MemRessource, EffectifSaisi))),
      ChampEntier(145, 4, Off(offsetof(MemRessource, EffectifCalcule))),
      ChampOctets(153, 1, Off(offsetof(MemRessource, EstPublie))),
      ChampEntier(155, 4, Off(offsetof(MemRessource, MaxHeuresJour))),
      ChampEntier(159, 4, Off(offsetof(MemRessource, MaxHeuresHebdo))),
      ChampOctets(163, 8, Off(offsetof(MemRessource, DomaineModifie))),
      ChampOctets(171, 36, Off(offsetof(MemRessource, Proprietaire))),
      ChampOctets(207, 1, Off(offsetof(MemRessource, Genre))),
      ChampChaine(280, 30, Off(offsetof(MemRessource, Prenom))),
  };
  if (courante) {
    // Occupation rate and family are stored by the current layout alone.
    c.push_back(ChampEntierSigne(137, 4, Off(offsetof(MemRessource, TauxOccupation))));
    c.push_back(ChampEntier(149, 4, Off(offsetof(MemRessource, Famille))));
  } else {
    // Eight zero bytes from TauxOccupation on take the place of the two 4-byte reads above, so
    // nothing undefined stays in a record read from an older base.
    c.push_back(ChampConstante(Off(offsetof(MemRessource, TauxOccupation)), 8, 0));
  }
  TDispositionStockee r{.Taille = courante ? kTailleRessourceStockee : kTailleRessourceStockeeAvant7_0_2,
                        .Champs = std::move(c)};
  // The threshold 7.0.2 belongs to the older variant; the current layout has none. This layout
  // must stay last in Anciennes, since its row is the last one of kDecalagesGenre.
  if (!courante) {
    r.Avant[0] = 7;
    r.Avant[1] = 0;
    r.Avant[2] = 2;
    r.NomClasse = "TNetRessourceAvant7_0_2";
  }
  return r;
}

// Gives null for a null base as well as for a base of another class, so callers test the result
// once.
TSupNetBase* BaseModele(TNetBase* base) { return dynamic_cast<TSupNetBase*>(base); }

// Null without a model base or when the parameter set is missing or of another class. Callers need
// a fallback, as the reading of the 4.0.2 head count has.
TParametresConfiguration* ConfigurationDe(TNetBase* base) {
  TSupNetBase* b = BaseModele(base);
  return b ? dynamic_cast<TParametresConfiguration*>(b->EnsembleParametres(TParametresConfiguration::kNom)) : nullptr;
}

}  // namespace

// ------------------------------------------------------------------ the table

const TDescriptionTable& TNetRessource::Description() {
  // Built once, at the first call. The indexes listed here are numbered from 3 by their place in
  // the list, so inserting one in the middle would shift the numbers of those behind it. Index 3
  // is the unique one: two resources may share a name if their genre, partition, first name or
  // code differs. The last index reads a field that has a meaning for rooms; the leading genre
  // keeps the rooms together in it.
  static const TDescriptionTable d{
      .Nom = "RESSOURCE",
      .Fichier = ".RES",
      .NomClasse = "TNetRessource",
      .TailleMemoire = sizeof(TypeRessourceMemoire),
      .Index =
          {
              // 3
              {.Cles = {CleGenreRessource(), ClePartition(), CleNomRessource(), ClePrenomRessource(),
                        CleCodeRessource()},
               .Unique = true},
              // 4
              {.Cles = {CleGenreRessource(), ClePartition(), CleCodeRessource(), CleNomRessource()}},
              // 5
              {.Cles = {CleGenreRessource(), ClePrenomRessource(), CleNomRessource()}},
              // 6
              {.Cles = {CleGenreRessource(), CleChaine(Off(offsetof(MemRessource, Email)), 50)}},
              // 7
              {.Cles = {ClePartition(), CleNomRessource()}},
              // 8
              {.Cles = {CleNomRessource()}},
              // 9
              {.Cles = {CleGenreRessource(), CleNomRessource()}},
              // 10
              {.Cles = {CleGenreRessource(), CleNomRessource(), CleCodeRessource(), ClePartition()}},
              // 11
              {.Cles = {CleGenreRessource(), CleCardinal(Off(offsetof(MemRessource, Ident)))}},
              // 12
              {.Cles = {CleGenreRessource(), CleCodeRessource()}},
              // 13
              {.Cles = {CleChaine(Off(offsetof(MemRessource, Identifiant)), 80)}},
              // 14
              {.Cles = {CleGenreRessource(), CleChaine(Off(offsetof(MemRessource, Identifiant)), 80)}},
              // 15
              {.Cles = {{Off(offsetof(MemRessource, Proprietaire)), &ComparerReferenceUtilisateurChamp, 0}}},
              // 16
              {.Cles = {CleGenreRessource(), CleChaine(Off(offsetof(MemRessource, Salle.EmailResponsable)), 50)}},
          },
      .Courante = DispositionRecente(true),
      .Anciennes = {DispositionAncienneRessource(kCommuns4_0_2, kTailleRessourceStockeeAvant4_0_3, 4, 0, 3,
                                                 "TNetRessourceAvant4_0_2"),
                    DispositionAncienneRessource(kCommuns4_0_9, kTailleRessourceStockeeAvant4_0_9, 4, 0, 6,
                                                 "TNetRessourceAvant4_0_5"),
                    DispositionAncienneRessource(kCommuns4_0_9, kTailleRessourceStockeeAvant4_0_9, 4, 0, 9,
                                                 "TNetRessourceAvant4_0_9"),
                    DispositionAncienneRessource(kCommuns4_0_99, kTailleRessourceStockeeAvant6_0_99, 4, 0, 99,
                                                 "TNetRessourceAvant4_0_99"),
                    DispositionAncienneRessource(kCommuns5_0_99, kTailleRessourceStockeeAvant6_0_99, 5, 0, 99,
                                                 "TNetRessourceAvant5_0_99"),
                    DispositionAncienneRessource(kCommuns7_0_0, kTailleRessourceStockeeAvant6_0_99, 6, 0, 99,
                                                 "TNetRessourceAvant7_0_0"),
                    DispositionRecente(false)},
  };
  return d;
}

TNetRessource* DeclarerTableRessource(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetRessource>(base, version);
}

TNetXi* DeclarerTableRessourceModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableRessource(base, version);
}

TNetRessource* TableRessourcesDe(TNetBase* base) {
  return TableEntiteDe<TNetRessource>(base);
}

TNetRessource* TableRessourcesCourante() { return TableRessourcesDe(GetBaseCourante()); }

// The output record is overwritten in both outcomes: article 0 or an unknown one leaves it blank
// and returns false, so a caller that ignores the answer still reads zeros and not old contents.
bool TNetRessource::LireRessource(uint32_t ressource, TypeRessourceMemoire& enregistrement) const {
  if (ressource && GetArticle(ressource, &enregistrement)) return true;
  enregistrement = TypeRessourceMemoire{};
  return false;
}

// Gives a pointer into the table's own block, not a copy, and leaves the cursor where it is. The
// accessors below rest on it and give 0 or an empty text when there is no such article.
const TypeRessourceMemoire* TNetRessource::Adresse(uint32_t ressource) const {
  // A deleted article keeps its place in the block: it is no article.
  const TOldXi* xi = XiObjet(GetXi());
  return xi && xi->EstArticleValide(ressource)
             ? reinterpret_cast<const TypeRessourceMemoire*>(xi->AdresseArticle(ressource))
             : nullptr;
}

// The 0 for a missing article is an ordinary byte value, so code that must know whether the
// resource exists tests Adresse, as GroupeDeSalle does.
uint8_t TNetRessource::Genre(uint32_t ressource) const {
  const TypeRessourceMemoire* r = Adresse(ressource);
  return r ? r->Genre : 0;
}
uint32_t TNetRessource::IdentDe(uint32_t ressource) const {
  const TypeRessourceMemoire* r = Adresse(ressource);
  return r ? r->Ident : 0;
}
std::string TNetRessource::Code(uint32_t ressource) const {
  const TypeRessourceMemoire* r = Adresse(ressource);
  return r ? r->Code.Texte() : std::string();
}
std::string TNetRessource::NomDe(uint32_t ressource) const {
  const TypeRessourceMemoire* r = Adresse(ressource);
  return r ? r->Nom.Texte() : std::string();
}
std::string TNetRessource::Prenom(uint32_t ressource) const {
  const TypeRessourceMemoire* r = Adresse(ressource);
  return r ? r->Prenom.Texte() : std::string();
}
uint32_t TNetRessource::Partition(uint32_t ressource) const {
  const TypeRessourceMemoire* r = Adresse(ressource);
  return r ? r->Partition : 0;
}

// ------------------------------------------------------- reading and writing

void TNetRessource::ApresLireEnregistrement(const uint8_t* s, uint8_t* memoire, int, int indice, TErreur*& erreurs) {
  // The layout's field list has already run: genre, name, first name and the other common fields
  // are in the record, and the code below relies on them to choose what to read.
  auto& r = *reinterpret_cast<TypeRessourceMemoire*>(memoire);
  // An index outside the eight rows falls back to the current layout, so the table is not read
  // beyond its end.
  const TDecalagesGenre& d = kDecalagesGenre[indice >= 0 && indice < 8 ? indice : 0];
  TNetBase* base = Base();

  // A field of the layout (-1: absent) into memory.
  auto u32 = [&](int16_t o) { return o >= 0 ? Lire32(s + o) : 0u; };
  // Goes through u32, so that an absent field gives 0 here too.
  auto i32 = [&](int16_t o) { return static_cast<int32_t>(u32(o)); };
  auto octet = [&](int16_t o) { return o >= 0 ? s[o] : uint8_t{0}; };
  auto chaine = [&](int16_t o, auto& champ, int largeur) {
    if (o >= 0) LireChaineStockee(s + o, largeur, champ);
    else champ = {};
  };
  // A reference by Numero or IDENT; not found: defaut without error when
  // avecDefaut, else the contract's error.
  auto reference = [&](const TChampStocke& table, uint32_t valeur, bool numero, bool avecDefaut, uint32_t defaut) {
    // A stored 0 means no reference. It comes back as 0 without an error and without the default;
    // a caller that wants a default for this case tests for 0 itself, as the civility and the
    // status do.
    if (valeur == 0) return uint32_t{0};
    TNetXi* t = TableReferencee(table);
    // Without the referenced table nothing can be looked up: the answer is the default if the
    // caller accepts one, else 0.
    if (!t) return avecDefaut ? defaut : 0u;
    if (numero) {
      // Resolving by Numero belongs to TNetXiTQ, hence the cast; a table of another class gives
      // the default.
      auto* tq = dynamic_cast<TNetXiTQ*>(t);
      return tq ? tq->ResoudreReferenceNumero(valeur, false, this, erreurs, avecDefaut, defaut) : defaut;
    }
    return t->ResoudreReferenceIdent(valeur, false, this, erreurs, avecDefaut, defaut);
  };

  // The partitions are read after the resources: while a base is read the
  // stored value waits in the record until every table is there.
  if (r.Partition) {
    // Until ResoudrePartitionsEnAttente has run, Partition holds the stored Numero or IDENT and
    // not an article number, and the indexes are sorted by that raw value. It must not be used to
    // reach a partition in the meantime.
    if (base && base->EstDansEtat(0)) partitionsEnAttente_ = true;
    else r.Partition = ResoudrePartition(r.Partition, erreurs);
  }

  if (indice == kIndice4_0_2) {
    // Read before the tables: the configuration decides where the entered
    // head count is.
    TParametresConfiguration* cfg = ConfigurationDe(base);
    // The entered head count is at 60 when the base is managed by students and at 56 otherwise. A
    // missing configuration counts as the second case.
    r.EffectifSaisi = Lire32(s + (cfg && cfg->GestionParEleves() ? 60 : 56));
  }
  if (d.Numeros) {
    // A login of at most 4 characters.
    const uint8_t* login = s + (indice == kIndice4_0_2 ? 91 : indice <= 3 ? 87 : 171);
    // The first byte is the length of the login and the text follows it. The positions 91, 87 and
    // 171 are those of Proprietaire in the kCommuns tables: index 1, then 2 and 3, then 4 to 6.
    AffecterReferenceUtilisateurParNom(
        r.Proprietaire, std::string_view(reinterpret_cast<const char*>(login + 1), std::min<size_t>(login[0], 4)));
  } else {
    // The identifier is copied first because the call rewrites the very structure it comes from.
    const TypeIdentifiantCrypte identifiant = r.Proprietaire.Identifiant;
    AffecterReferenceUtilisateur(r.Proprietaire, identifiant);
  }

  // Everything that depends on the genre starts empty; PRENOM, read for
  // every genre, is kept.
  const Type_ChaineCourte30 prenom = r.Prenom;
  // Two areas are cleared: the part whose meaning changes with the genre, and the fields from
  // MotDePasse up to TauxOccupation. The limits depend on the order of the fields in
  // TypeRessourceMemoire: a common field placed between them would lose the value just read.
  std::memset(r.PartieGenre, 0, sizeof r.PartieGenre);
  std::memset(memoire + offsetof(MemRessource, MotDePasse), 0,
              offsetof(MemRessource, TauxOccupation) - offsetof(MemRessource, MotDePasse));
  // Put back after the clearing, and before the genre branches, which do not read the first name
  // again.
  r.Prenom = prenom;
  r.HorsEnseignement = r.Genre == GenreTD ? octet(d.HorsEnseignement) : 0;

  if (r.Genre == GenreProfesseur) {
    TypeRessourceProfesseur& p = r.Professeur;
    p.QuotiteService = u32(d.QuotiteService);
    int32_t* quotites[7] = {&p.QuotiteT1, &p.QuotiteT1MaxHebdo, &p.QuotiteT1MaxCycle, &p.QuotiteT2,
                            &p.QuotiteT3, &p.NombreMoisDeTravail, &p.QuotiteMensuelle};
    // The order of the pointers is the order of the stored values: in the current layout QuotiteT1
    // is at 212, QuotiteT1MaxHebdo at 216 and QuotiteMensuelle at 236.
    for (int i = 0; i < 7; ++i) *quotites[i] = i32(static_cast<int16_t>(d.Quotites + 4 * i));
    p.ModeCalculHS = octet(d.ModeCalculHS);
    // The defaults are looked up only when they are the answer.
    constexpr uint32_t kDefaut = UINT32_MAX;
    // An older teacher without name has the default civility.
    p.Civilite = d.Numeros && r.Nom.Longueur() == 0
                     ? kDefaut
                     : reference(kTableCivilite, u32(d.Civilite), d.Numeros, true, kDefaut);
    // Two answers lead to the default civility: 0, when none was stored, and the marker, for a
    // reference not found or an older teacher without name.
    if (!p.Civilite || p.Civilite == kDefaut) p.Civilite = ArticleCiviliteParDefaut(base);
    // Same scheme as the civility: the marker lets the search by ratio run after the reference has
    // failed, and a valid stored status costs no search.
    p.Statut = reference(kTableStatut, u32(d.Statut), d.Numeros, true, kDefaut);
    if (!p.Statut || p.Statut == kDefaut) p.Statut = ArticleStatutSelonRatio(base, kRatioStatutParDefaut);
    chaine(d.MotDePasse, r.MotDePasse, 30);
    chaine(d.Email, r.Email, 50);
    chaine(d.NomJF, r.NomJF, 30);
    chaine(d.Adresse1, r.Adresse1, 60);
    chaine(d.Adresse2, r.Adresse2, 60);
    chaine(d.CodePostal, r.CodePostal, 5);
    // An unknown place becomes 0, that is none, and raises no error.
    r.Lieu = reference(kTableLieu, u32(d.Lieu), d.Numeros, true, 0);
    chaine(d.TelephoneFixe, r.TelephoneFixe, 20);
    // The current layout is the first to store the dialling prefix. Teachers from older layouts
    // get "+39", whether or not they have a mobile number.
    if (d.TelephonePortableIndicatif >= 0) chaine(d.TelephonePortableIndicatif, r.TelephonePortableIndicatif, 20);
    else r.TelephonePortableIndicatif = Type_ChaineCourte20::DepuisTexte("+39");
    chaine(d.TelephonePortableNumero, r.TelephonePortableNumero, 20);
    // Copied as 8 raw bytes because the stored position need not be aligned. Absent, the date
    // keeps the zero set by the clearing above.
    if (d.InfoNaissanceDate >= 0) std::memcpy(&r.InfoNaissanceDate, s + d.InfoNaissanceDate, 8);
    r.JoursParAnMaximum = i32(d.JoursParAnMaximum);
    r.JoursParSemaineMaximum = i32(d.JoursParSemaineMaximum);
    r.DemiJoursParSemaineMaximum = i32(d.DemiJoursParSemaineMaximum);
    r.AvecReceptionSMS = octet(d.AvecReceptionSMS);
  } else if (r.Genre >= GenreGroupe && r.Genre <= GenreOption) {
    TypeRessourceEleves& e = r.Eleves;
    // A stored calendar that cannot be found becomes article 1, while a stored 0 stays 0: having
    // no calendar and having lost it do not give the same result.
    e.Calendrier = reference(kTableCalendrier, u32(d.Calendrier), d.Numeros, true, 1);
    e.Cursus = reference(kChampCursus, u32(d.Cursus), d.Numeros, true, 0);
    // The layouts without this flag, those of index 1 and 2, read as 1 and not as 0.
    e.LiensSelonEleves = d.LiensSelonEleves >= 0 ? octet(d.LiensSelonEleves) : 1;
  } else if (r.Genre == GenreSalle) {
    TypeRessourceSalle& salle = r.Salle;
    salle.NombreSalles = u32(d.NombreSalles);
    salle.Protection = octet(d.Protection);
    // The site is resolved as an IDENT even in layouts whose other references are Numeros, hence
    // the fixed false. The layouts of index 1 to 4 store no site, and their rooms get the default
    // site.
    if (d.Site >= 0) salle.Site = reference(kTableSite, u32(d.Site), false, true, 0);
    else salle.Site = GetArticleSiteParDefaut(TableReferencee(kTableSite));
    chaine(d.EmailResponsable, salle.EmailResponsable, 50);
  }
}

// Turns a stored partition into an article number, either at once or later from
// ResoudrePartitionsEnAttente. Unlike the references read by genre it accepts no default, so a
// partition that cannot be found is reported in erreurs.
uint32_t TNetRessource::ResoudrePartition(uint32_t valeur, TErreur*& erreurs) {
  TNetXi* t = TableReferencee(kTablePartition);
  if (!valeur || !t) return 0;
  // No layout index is passed here, so the table's own one tells Numeros from IDENTs. For the
  // delayed call it must still be the layout the records were read with.
  if (kDecalagesGenre[IndiceDisposition() >= 0 && IndiceDisposition() < 8 ? IndiceDisposition() : 0].Numeros) {
    auto* tq = dynamic_cast<TNetXiTQ*>(t);
    return tq ? tq->ResoudreReferenceNumero(valeur, false, this, erreurs, false, 0) : 0;
  }
  return t->ResoudreReferenceIdent(valeur, false, this, erreurs, false, 0);
}

// Completes the reading once the partitions are loaded. The flag is cleared at the start, so a
// second call does nothing; that matters because Partition then holds article numbers, which must
// not be resolved again as stored values.
TResultat* TNetRessource::ResoudrePartitionsEnAttente() {
  if (!partitionsEnAttente_ || !GetXi()) return nullptr;
  partitionsEnAttente_ = false;
  TErreur* erreurs = nullptr;
  // The articles are collected before any is changed: the loop below rewrites and deletes records,
  // which must not happen under a running iterator. Records without partition need no work and are
  // left out.
  std::vector<uint32_t> articles;
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, GetXi(), 0);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse))
    if (static_cast<const TypeRessourceMemoire*>(adresse)->Partition) articles.push_back(it.Article);
  TypeRessourceMemoire r{};
  for (uint32_t article : articles) {
    if (!GetArticle(article, &r)) continue;
    r.Partition = ResoudrePartition(r.Partition, erreurs);
    // The record table alone: no reaction, nothing sent. Two resources
    // whose partitions are both absent may end with the same key: the
    // second one is left out, as a read leaves out a record that its
    // unique index refuses.
    if (!XiModifier(GetXi(), article, &r)) {
      // For example, two TD groups with the same names and code are stored with partitions 12 and
      // 15. The keys differ while they wait; if neither partition exists both become 0, the keys
      // are equal, and the second group is reported here with its name and IDENT, then removed.
      ChainerErreur(TErreur::Create(Formater(ChargerRessource(Ressource_RS_CleEnDouble), {r.Nom.Texte(), r.Ident})),
                    erreurs, Formater("Erreur conversion déserialisation %s (%s)", {Nom(), NomClasse()}));
      XiSupprimer(GetXi(), article);
    }
  }
  return erreurs;
}

// To be called when the resource and partition tables have both been read. Null means no error, or
// no resource table in this base.
TResultat* ResoudreReferencesRessources(TNetBase* base) {
  TNetRessource* t = TableRessourcesDe(base);
  return t ? t->ResoudrePartitionsEnAttente() : nullptr;
}

// Completes a record whose common fields the layout has already written. Row 0 of kDecalagesGenre
// is used whatever layout the base was read with, since writing is done in the current one.
void TNetRessource::ApresEcrireEnregistrement(const uint8_t* memoire, uint8_t* s, uint32_t, TErreur*& erreurs) {
  const auto& r = *reinterpret_cast<const TypeRessourceMemoire*>(memoire);
  const TDecalagesGenre& d = kDecalagesGenre[0];
  // Article numbers have a meaning in memory alone, so the file gets the IDENT. No reference and a
  // missing table both give 0; an article that cannot be converted is reported in erreurs.
  auto ident = [&](const TChampStocke& table, uint32_t article) -> uint32_t {
    if (!article) return 0;
    TNetXi* t = TableReferencee(table);
    return t ? t->GetIdentReference(article, false, this, erreurs, false, 0) : 0;
  };
  auto i32 = [&](int16_t o, int32_t v) { Ecrire32(s + o, static_cast<uint32_t>(v)); };

  // Replaces the article number that the field list has put at 133, so this must come after it.
  Ecrire32(s + 133, ident(kTablePartition, r.Partition));
  // Forced to 0 for the other genres, as on reading, so that a flag left in memory does not reach
  // the file.
  s[d.HorsEnseignement] = r.Genre == GenreTD ? r.HorsEnseignement : 0;
  // Position 280 is the first name, 31 bytes with its length. Reading keeps it for every genre,
  // but here it is cleared for all except teachers, so a first name given to a room or a class
  // does not survive a save.
  if (r.Genre != GenreProfesseur) std::memset(s + 280, 0, 31);
  if (r.Genre == GenreProfesseur) {
    const TypeRessourceProfesseur& p = r.Professeur;
    Ecrire32(s + d.QuotiteService, p.QuotiteService);
    const int32_t quotites[7] = {p.QuotiteT1, p.QuotiteT1MaxHebdo, p.QuotiteT1MaxCycle, p.QuotiteT2,
                                 p.QuotiteT3, p.NombreMoisDeTravail, p.QuotiteMensuelle};
    // Must follow the same order as the pointer list in ApresLireEnregistrement; swapping two
    // names in one place alone would exchange their values at each save and reload.
    for (int i = 0; i < 7; ++i) i32(static_cast<int16_t>(d.Quotites + 4 * i), quotites[i]);
    s[d.ModeCalculHS] = p.ModeCalculHS;
    Ecrire32(s + d.Civilite, ident(kTableCivilite, p.Civilite));
    Ecrire32(s + d.Statut, ident(kTableStatut, p.Statut));
    EcrireChaineStockee(r.MotDePasse, s + d.MotDePasse);
    EcrireChaineStockee(r.Email, s + d.Email);
    EcrireChaineStockee(r.NomJF, s + d.NomJF);
    EcrireChaineStockee(r.Adresse1, s + d.Adresse1);
    EcrireChaineStockee(r.Adresse2, s + d.Adresse2);
    EcrireChaineStockee(r.CodePostal, s + d.CodePostal);
    Ecrire32(s + d.Lieu, ident(kTableLieu, r.Lieu));
    EcrireChaineStockee(r.TelephoneFixe, s + d.TelephoneFixe);
    EcrireChaineStockee(r.TelephonePortableIndicatif, s + d.TelephonePortableIndicatif);
    EcrireChaineStockee(r.TelephonePortableNumero, s + d.TelephonePortableNumero);
    std::memcpy(s + d.InfoNaissanceDate, &r.InfoNaissanceDate, 8);
    i32(d.JoursParAnMaximum, r.JoursParAnMaximum);
    i32(d.JoursParSemaineMaximum, r.JoursParSemaineMaximum);
    i32(d.DemiJoursParSemaineMaximum, r.DemiJoursParSemaineMaximum);
    s[d.AvecReceptionSMS] = r.AvecReceptionSMS;
  } else if (r.Genre >= GenreGroupe && r.Genre <= GenreOption) {
    Ecrire32(s + d.Calendrier, ident(kTableCalendrier, r.Eleves.Calendrier));
    Ecrire32(s + d.Cursus, ident(kChampCursus, r.Eleves.Cursus));
    s[d.LiensSelonEleves] = r.Eleves.LiensSelonEleves;
  } else if (r.Genre == GenreSalle) {
    Ecrire32(s + d.NombreSalles, r.Salle.NombreSalles);
    s[d.Protection] = r.Salle.Protection;
    Ecrire32(s + d.Site, ident(kTableSite, r.Salle.Site));
    EcrireChaineStockee(r.Salle.EmailResponsable, s + d.EmailResponsable);
  }
}

// ----------------------------------------------------------- default articles

namespace {

// A base that is not a model base counts as not being under test.
bool TestsDeBaseEnCours(TNetBase* base) {
  TSupNetBase* b = BaseModele(base);
  return b && b->Contexte().TestsDeBaseEnCours();
}

}  // namespace

// One with a code but no name is no default article, and must not hide the
// one that is.
uint32_t TNetRessource::ArticleParDefaut(uint8_t genre) const {
  if (!GetXi()) return 0;
  TypeRessourceMemoire cle{};
  // An empty name sorts before any other, so a key with the genre alone starts the walk at the
  // first nameless resource of that genre.
  cle.Genre = genre;
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, GetXi(), kIndexRessourceGenreNom, &cle);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    const auto* r = static_cast<const TypeRessourceMemoire*>(adresse);
    // The index is sorted by genre, then name: the first record with a name or of another genre
    // ends the search. With a nameless record of code "X", a wholly blank one and then "Dupont",
    // the first is skipped and the second returned.
    if (r->Genre != genre || r->Nom.Longueur() != 0) break;
    if (r->Code.Longueur() == 0) return it.Article;
  }
  return 0;
}

bool TNetRessource::EstEnregistrementParDefaut(const void* enregistrement) {
  const auto* r = static_cast<const TypeRessourceMemoire*>(enregistrement);
  if (!r || !TRessource::EstRessourceParDefaut(*r)) return false;
  // Outside the base tests a blank record is enough to qualify. During them it must also be the
  // one that ArticleParDefaut finds, so that a second blank record of the genre does not count as
  // default.
  if (!TestsDeBaseEnCours(Base())) return true;
  const uint32_t defaut = ArticleParDefaut(r->Genre);
  // Compared by IDENT and not by address, because the record given may be a copy outside the
  // table.
  return defaut && IdentDe(defaut) == r->Ident;
}

bool TNetRessource::EstArticleParDefaut(uint32_t article) {
  const TypeRessourceMemoire* r = Adresse(article);
  return r && EstEnregistrementParDefaut(r);
}

void TNetRessource::CreerRessourcesParDefaut() {
  // Relies on the genre values being consecutive from teacher to room. Genres that already have
  // their default article are skipped, so repeated calls add nothing.
  for (uint8_t genre = GenreProfesseur; genre <= GenreSalle; ++genre)
    if (!ArticleParDefaut(genre)) CreerRessourceParService(genre, "", "", "", 0, 1, 0);
  // The cursor is moved off whatever the creations left current.
  XiLire(GetXi(), 0);
}

// The defaults come after the inherited step, when the loaded records can be searched; created
// earlier, they could double those stored in the base.
void TNetRessource::ApresChargement() {
  TNetXiTQ::ApresChargement();
  CreerRessourcesParDefaut();
}

// -------------------------------------------------------------- the reactions

void TNetRessource::AvantModification(int genre, uint32_t article, const void* enregistrement) {
  // Here genre is the kind of change and not that of the resource: 0 a creation, 1 a modification,
  // 2 a deletion. The visibility is removed now, while the article still exists.
  if (genre == 2) SupprimerVisibiliteRessource(Base(), article);
  // The old genre, code and name are noted before the record is overwritten, since afterwards
  // nothing in the table tells what they were. Emptying the note first keeps an earlier change
  // from being taken for this one.
  avant_ = {};
  if (genre == 1)
    if (const TypeRessourceMemoire* r = Adresse(article))
      avant_ = {article, r->Genre, r->Code, r->Nom};
  TNetXiTQ::AvantModification(genre, article, enregistrement);
}

void TNetRessource::ApresModification(int genre, uint32_t article) {
  TNetXiTQ::ApresModification(genre, article);
  if (genre == 2) return;
  // A creation and a modification both ask for a recount. A deletion has already returned, as
  // there is no resource left to count.
  AjouterRessourceARecompter(article);
  if (genre == 0) CalculerVisibiliteRessource(Base(), article);
  // The relations keep a copy of both sides' genre, code and name.
  const TypeRessourceMemoire* r = Adresse(article);
  // The relations sort by these three values, so they are refreshed when one of them changes: a
  // new code updates them, a new head count does not. The article is compared too, so that a note
  // taken for another resource is not used.
  if (genre == 1 && r && avant_.Article == article &&
      (r->Genre != avant_.Genre || !r->Code.Egale(avant_.Code) || !r->Nom.Egale(avant_.Nom)))
    ActualiserRelationsDeRessource(Base(), article);
  avant_ = {};
}

// --------------------------------------------------------------- the verifier

void TNetRessource::DeclarerVerificateurs() {
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurSiteDeSalle());
}

// The relations also give the room itself, which is skipped, and one group found twice counts
// once. For room 12 contained in 12 and 30 the answer is 30; contained in 31 as well, no group can
// be chosen and the answer is 0.
uint32_t TNetRessource::GroupeDeSalle(uint32_t salle) const {
  const TypeRessourceMemoire* r = Adresse(salle);
  if (!r || r->Genre != GenreSalle) return 0;
  std::vector<uint32_t> groupes;
  GetRessourcesLiees(Base(), salle, GenreSalle, groupes);
  uint32_t groupe = 0;
  for (uint32_t g : groupes) {
    if (g == salle || !Adresse(g)) continue;
    if (groupe && groupe != g) return 0;
    groupe = g;
  }
  return groupe;
}

namespace {

// Gives 0 for a missing article and for a resource that is no room, since the site is then not a
// meaningful field.
uint32_t SiteDe(const TNetRessource* t, uint32_t ressource) {
  const TypeRessourceMemoire* r = t->Adresse(ressource);
  return r && r->Genre == GenreSalle ? r->Salle.Site : 0;
}

}  // namespace

TErreur* TVerificateurSiteDeSalle::Verifier(TOptionsVerification*) {
  const auto* r = static_cast<const TypeRessourceMemoire*>(EnregistrementCourant());
  auto* t = dynamic_cast<TNetRessource*>(Table());
  if (!r || !t || r->Genre != GenreSalle) return nullptr;
  // A room without group, or with several, has no site to agree with and passes.
  const uint32_t groupe = t->GroupeDeSalle(ArticleCourant());
  if (!groupe || SiteDe(t, groupe) == r->Salle.Site) return nullptr;
  return CreerErreur(ChargerRessource(Ressource_RS_SalleSiteGroupe1) + r->Nom.Texte() +
                     ChargerRessource(Ressource_RS_SalleSiteGroupe2));
}

TErreur* TVerificateurSiteDeSalle::Corriger(TOptionsVerificationArticle* options) {
  // Set before the correction is tried, so it holds whether the change succeeds or fails.
  if (options) options->ContinuerAvecCetArticle = false;
  auto* t = dynamic_cast<TNetRessource*>(Table());
  // The group is looked up again and not handed over by Verifier; if the room no longer has a
  // single group there is nothing to correct, and null is returned.
  const uint32_t groupe = t ? t->GroupeDeSalle(ArticleCourant()) : 0;
  // The service works on the current room and takes no article, so the table must be positioned on
  // the room being verified when this runs.
  if (!groupe || ModifierSiteSalleCouranteParService(SiteDe(t, groupe))) return nullptr;
  return CreerErreur(ChargerRessource(VerificationArticle_RS_ModificationImpossible));
}

// ---------------------------------------------------------------------- SQL

bool TNetRessource::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  t.SetNom("TVQ_RESSOURCE");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  // An empty Contrainte marks a reference column that gets no foreign key.
  struct TCle {
    const char* Contrainte;
    const char* Table;
  };
  // Foreign keys are collected while the columns are declared and created at the end, in the order
  // of the columns.
  std::vector<std::pair<TCle, TStructureChamp*>> references;
  auto reference = [&](const char* colonne, TCle cle, bool nonNul) {
    auto* champ = t.AjouterChamp<TStructureChampReference>(colonne);
    champ->SetNonNul(nonNul);
    if (cle.Contrainte) references.emplace_back(cle, champ);
    return champ;
  };
  auto entiers = [&](std::initializer_list<const char*> noms) {
    for (const char* n : noms) t.AjouterChamp<TStructureChampInteger>(n);
  };
  t.AjouterChamp<TStructureChampChaine>("IDENTIFIANT", 80);
  auto* nom = t.AjouterChamp<TStructureChampChaine>("NOM", 30);
  auto* code = t.AjouterChamp<TStructureChampChaine>("CODE", 16);
  // With an empty key the column is declared as a reference, but no constraint is noted for it.
  auto* partition = reference("IDENTPARTITION", {}, false);
  t.AjouterChamp<TStructureChampInteger>("TAUXOCCUPATION");
  t.AjouterChamp<TStructureChampCardinal>("EFFECTIFSAISI");
  t.AjouterChamp<TStructureChampCardinal>("EFFECTIFCALCULE");
  t.AjouterChamp<TStructureChampCardinal>("FAMILLE");
  t.AjouterChamp<TStructureChampBoolean>("ESTPUBLIE");
  t.AjouterChamp<TStructureChampBoolean>("HORSENSEIGNEMENT");
  t.AjouterChamp<TStructureChampCardinal>("MAXHEURESJOUR");
  t.AjouterChamp<TStructureChampCardinal>("MAXHEURESHEBDO");
  t.AjouterChamp<TStructureChampDomaine>("DOMAINEMODIFIE");
  auto* genre = t.AjouterChamp<TStructureChampChaine>("GENRE", 50);
  entiers({"QUOTITESERVICE", "QUOTITET1", "QUOTITET1MAXHEBDO", "QUOTITET1MAXCYCLE", "QUOTITET2", "QUOTITET3",
           "NOMBREMOISDETRAVAIL", "QUOTITEMENSUELLE"});
  t.AjouterChamp<TStructureChampChaine>("MODECALCULHS", 50);
  // The column refuses null, so each row needs a value; RemplirLigneSQL writes the stored number
  // for every genre, including those that have no civility.
  reference("IDENTCIVILITE", {"FK_RESSOURCECIVILITE", "TVQ_CIVILITE"}, true);
  reference("IDENTSTATUT", {"FK_RESSOURCESTATUT", "TVQ_STATUTPROFESSEUR"}, true);
  auto* prenom = t.AjouterChamp<TStructureChampChaine>("PRENOM", 30);
  t.AjouterChamp<TStructureChampChaine>("EMAIL", 50);
  t.AjouterChamp<TStructureChampChaine>("NOMJF", 30);
  t.AjouterChamp<TStructureChampChaine>("ADRESSE1", 60);
  t.AjouterChamp<TStructureChampChaine>("ADRESSE2", 60);
  t.AjouterChamp<TStructureChampChaine>("CODEPOSTAL", 5);
  reference("IDENTLIEU", {"FK_RESSOURCELIEU", "TVQ_LIEU"}, false);
  t.AjouterChamp<TStructureChampChaine>("TELEPHONEFIXE", 20);
  t.AjouterChamp<TStructureChampChaine>("TELEPHONEPORTABLEINDICATIF", 20);
  t.AjouterChamp<TStructureChampChaine>("TELEPHONEPORTABLENUMERO", 20);
  t.AjouterChamp<TStructureChampDate>("INFONAISSANCEDATE");
  reference("IDENTCALENDRIER", {"FK_RESSOURCECALENDRIER", "TVQ_CALENDRIER"}, false);
  reference("IDENTCURSUS", {"FK_RESSOURCECURSUS", "TVQ_CURSUS"}, false);
  t.AjouterChamp<TStructureChampBoolean>("LIENSSELONELEVES");
  t.AjouterChamp<TStructureChampCardinal>("NOMBRESALLES");
  t.AjouterChamp<TStructureChampChaine>("PROTECTION", 50);
  reference("IDENTSITE", {"FK_RESSOURCESITE", "TVQ_SITE"}, false);
  t.AjouterChamp<TStructureChampChaine>("EMAILRESPONSABLE", 50);
  entiers({"JOURSPARANMAXIMUM", "JOURSPARSEMAINEMAXIMUM", "DEMIJOURSPARSEMAINEMAXIMUM"});
  t.AjouterChamp<TStructureChampBoolean>("AVECRECEPTIONSMS");
  t.SetContraintePK(
      std::make_unique<TStructureContraintePK>("PK_TVQ_RESSOURCE", std::vector<TStructureChamp*>{ident}));
  // Towards the tables already described only.
  for (const auto& [cle, champ] : references) {
    // A table that has not been described yet, or has no structure, is passed over silently. The
    // order in which the tables are described thus decides which foreign keys exist.
    auto trouvee = decrites.find(cle.Table);
    if (trouvee == decrites.end() || !trouvee->second) continue;
    t.AjouterContrainteFK(std::make_unique<TStructureContrainteFK>(cle.Contrainte, champ, trouvee->second,
                                                                   trouvee->second->ChercherChamp("IDENT")));
  }
  // Same columns in the same order as memory index 3, the unique one, so the database and the
  // memory table agree on what makes a duplicate.
  t.AjouterIndex(std::make_unique<TStructureIndex>(
      "IX_TVQ_RESSOURCE", std::vector<TStructureChamp*>{genre, partition, nom, prenom, code}, true));
  return true;
}

// Works on a stored record in the current layout, so references are already IDENTs and go out
// unchanged. The genre is not tested: in this layout each genre has its own positions, and the
// columns of all of them are read from every record.
void TNetRessource::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  auto chaine = [&](const char* colonne, int16_t o, int largeur) {
    // The stored length is limited to the column's width, so a wrong length byte cannot pull in
    // the next field.
    r.Chaine(colonne, std::string(reinterpret_cast<const char*>(s + o + 1), std::min<int>(s[o], largeur)));
  };
  auto cardinal = [&](const char* colonne, int16_t o) { r.Cardinal(colonne, Lire32(s + o)); };
  auto entier = [&](const char* colonne, int16_t o) { r.Entier(colonne, static_cast<int32_t>(Lire32(s + o))); };
  const TDecalagesGenre& d = kDecalagesGenre[0];
  cardinal("IDENT", 0);
  chaine("IDENTIFIANT", 4, 80);
  chaine("NOM", 85, 30);
  chaine("CODE", 116, 16);
  cardinal("IDENTPARTITION", 133);
  entier("TAUXOCCUPATION", 137);
  cardinal("EFFECTIFSAISI", 141);
  cardinal("EFFECTIFCALCULE", 145);
  cardinal("FAMILLE", 149);
  r.Booleen("ESTPUBLIE", s[153] != 0);
  r.Booleen("HORSENSEIGNEMENT", s[154] != 0);
  cardinal("MAXHEURESJOUR", 155);
  cardinal("MAXHEURESHEBDO", 159);
  // The 8 stored bytes are copied into a domain first, then converted into the weekly form that
  // the column expects.
  TypeDomaine domaine;
  std::memcpy(&domaine.Bits, s + 163, 8);
  r.Domaine("DOMAINEMODIFIE", DomaineVersHebdomadaire(domaine));
  r.Chaine("GENRE", TexteGenreRessource(s[207]));
  entier("QUOTITESERVICE", d.QuotiteService);
  const char* quotites[7] = {"QUOTITET1", "QUOTITET1MAXHEBDO", "QUOTITET1MAXCYCLE", "QUOTITET2",
                             "QUOTITET3", "NOMBREMOISDETRAVAIL", "QUOTITEMENSUELLE"};
  for (int i = 0; i < 7; ++i) entier(quotites[i], static_cast<int16_t>(d.Quotites + 4 * i));
  r.Chaine("MODECALCULHS", TexteModeCalculHS(s[d.ModeCalculHS]));
  cardinal("IDENTCIVILITE", d.Civilite);
  cardinal("IDENTSTATUT", d.Statut);
  // The password is not part of the row.
  chaine("PRENOM", 280, 30);
  chaine("EMAIL", d.Email, 50);
  chaine("NOMJF", d.NomJF, 30);
  chaine("ADRESSE1", d.Adresse1, 60);
  chaine("ADRESSE2", d.Adresse2, 60);
  chaine("CODEPOSTAL", d.CodePostal, 5);
  cardinal("IDENTLIEU", d.Lieu);
  chaine("TELEPHONEFIXE", d.TelephoneFixe, 20);
  chaine("TELEPHONEPORTABLEINDICATIF", d.TelephonePortableIndicatif, 20);
  chaine("TELEPHONEPORTABLENUMERO", d.TelephonePortableNumero, 20);
  // Copied and not read through a pointer, because position 588 in the record need not be aligned
  // for a double.
  double date;
  std::memcpy(&date, s + d.InfoNaissanceDate, 8);
  r.Reel("INFONAISSANCEDATE", date);
  cardinal("IDENTCALENDRIER", d.Calendrier);
  cardinal("IDENTCURSUS", d.Cursus);
  r.Booleen("LIENSSELONELEVES", s[d.LiensSelonEleves] != 0);
  cardinal("NOMBRESALLES", d.NombreSalles);
  r.Chaine("PROTECTION", TexteProtection(s[d.Protection]));
  cardinal("IDENTSITE", d.Site);
  chaine("EMAILRESPONSABLE", d.EmailResponsable, 50);
  entier("JOURSPARANMAXIMUM", d.JoursParAnMaximum);
  entier("JOURSPARSEMAINEMAXIMUM", d.JoursParSemaineMaximum);
  entier("DEMIJOURSPARSEMAINEMAXIMUM", d.DemiJoursParSemaineMaximum);
  r.Booleen("AVECRECEPTIONSMS", s[d.AvecReceptionSMS] != 0);
}

// ------------------------------------------------------------------ names

namespace {

// The place in each list is the stored value, so a new name goes at the end. The texts are written
// to the GENRE, MODECALCULHS and PROTECTION columns, and changing one changes the exported data.
constexpr const char* kNomsGenre[] = {"Professeur", "Groupe", "Classe", "TD", "Option", "Salle"};
constexpr const char* kNomsModeCalculHS[] = {"AvecT3Min", "CalculReel"};
constexpr const char* kNomsProtectionSalle[] = {"AccesLibre", "AccesProtege"};

}  // namespace

// The top bit of the genre is dropped before the lookup, so 0x85 gives the same text as 5.
std::string TexteGenreRessource(uint8_t genre) { return NomDans(kNomsGenre, genre & 0x7F); }
std::string TexteModeCalculHS(uint8_t mode) { return NomDans(kNomsModeCalculHS, mode); }
std::string TexteProtection(uint8_t protection) { return NomDans(kNomsProtectionSalle, protection); }

}  // namespace tq
