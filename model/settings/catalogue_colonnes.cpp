/*
 * Keeps a table of list columns, found by list and name, that starts from built-in declarations
 * and is then adjusted by a stored block. Construire fills it and keeps a copy for the next
 * identical request; LireColonnes merges stored records into it and renumbers the lists;
 * EcrireColonnes writes it back in position order. The buffer tampon_ is also the table's cursor,
 * so a search changes the current column that later calls read or modify. A family is an article
 * number in memory and an IDENT in the stream. The free functions at the end act on the current
 * base's catalogue.
 */
#include "model/settings/catalogue_colonnes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "base/core/ressources.h"
#include "base/flux/flux.h"
#include "base/text/collation.h"
#include "base/version/version.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/settings/colonnes_declarees.h"
#include "net/commun/octets.h"
#include "replica/base/net_xi.h"

namespace tq {

// DecoderColonne and EncoderColonne write these offsets as plain numbers, so the struct and the
// full-size record must stay in step. Each short string takes a length byte more than its
// characters: Nom at 2 needs 31 bytes and ends where Indicateurs starts, at 33.
static_assert(offsetof(TypeColonne, Nom) == 2);
static_assert(offsetof(TypeColonne, Indicateurs) == 33);
static_assert(offsetof(TypeColonne, TitreCourt) == 34);
static_assert(offsetof(TypeColonne, Titre) == 43);
static_assert(offsetof(TypeColonne, Position) == 84);
static_assert(offsetof(TypeColonne, Famille) == 88);
static_assert(offsetof(TypeColonne, Tailles) == 92);

namespace {

constexpr int kIndexNom = 1, kIndexPosition = 2, kIndexFamille = 3;

// ---- the declarations, found once

struct TDeclarationTrouvee {
  const TDeclarationListes* Listes = nullptr;
  int Indice = -1;  // in the declaration's columns; -1: not declared
};

// Each list's declaration, none for an undeclared list.
const TDeclarationListes* DeclarationDeListe(int32_t liste) {
  // Built on the first call and kept. List numbers index the array directly, so each declared one
  // must be below kNombreListesColonnes; if two declarations named the same list, the later would
  // win.
  static const auto parListe = [] {
    std::array<const TDeclarationListes*, kNombreListesColonnes> t{};
    for (const TDeclarationListes& d : kDeclarationsListes)
      for (int k = 0; k < d.Nombre; ++k) t[d.Listes[k]] = &d;
    return t;
  }();
  return liste >= 0 && liste < kNombreListesColonnes ? parListe[static_cast<size_t>(liste)] : nullptr;
}

// Three outcomes: Listes null for an undeclared list; Listes set but Indice -1 for a name its list
// doesn't declare; both set when found. Callers must test Indice before using it as an index.
TDeclarationTrouvee ChercherDeclaration(int32_t liste, std::string_view nom) {
  TDeclarationTrouvee t;
  t.Listes = DeclarationDeListe(liste);
  if (!t.Listes) return t;
  const auto& colonnes = t.Listes->Colonnes;
  for (size_t i = 0; i < colonnes.size(); ++i)
    if (ComparerTextes(colonnes[i].Nom, nom) == 0) {
      t.Indice = static_cast<int>(i);
      break;
    }
  return t;
}

// One bit per list. With listes = 10 (binary 1010), list 3 gives 10 >> 3 = 1, so true; list 2
// gives 2, whose low bit is 0, so false. The range test comes first because shifting 32 bits by 32
// or more is undefined.
bool ListeDans(uint32_t listes, int32_t liste) { return liste >= 0 && liste < 32 && (listes >> liste & 1) != 0; }

// Names are compared exactly here, not with ComparerTextes as in ChercherDeclaration, so a rule
// must spell the column as its declaration does.
bool Figure(std::span<const TColonneDeListes> regles, int32_t liste, std::string_view nom) {
  for (const TColonneDeListes& r : regles)
    if (ListeDans(r.Listes, liste) && nom == r.Nom) return true;
  return false;
}

bool EstColonneConsultation(std::string_view nom) {
  for (const char* n : kColonnesConsultation)
    if (nom == n) return true;
  return false;
}

// What the rules say of each built-in record, in construction order.
struct TRegleRecord {
  const TDeclarationListes* Listes;
  const TDeclarationColonne* Colonne;
  uint8_t Liste, Variante;
  int32_t Indice;
  bool NonMasquable, NonMasquableSiParametre17, Affichee, Consultation;
};

// Computed once, because the rules depend only on constant tables; what varies between builds is
// applied in Construire. Columns are the outer loop: a declaration shared by lists 4 and 5 would
// give column 0 for 4, column 0 for 5, then column 1 for 4.
const std::vector<TRegleRecord>& ReglesRecords() {
  static const std::vector<TRegleRecord> regles = [] {
    std::vector<TRegleRecord> v;
    for (const TDeclarationListes& d : kDeclarationsListes)
      for (size_t i = 0; i < d.Colonnes.size(); ++i)
        for (int k = 0; k < d.Nombre; ++k) {
          const TDeclarationColonne& c = d.Colonnes[i];
          const uint8_t liste = d.Listes[k];
          v.push_back({&d, &c, liste, d.Variantes[k], static_cast<int32_t>(i),
                       Figure(kColonnesNonMasquables, liste, c.Nom),
                       Figure(kColonnesNonMasquablesSiParametre17, liste, c.Nom),
                       Figure(kColonnesAfficheesParDefaut, liste, c.Nom), EstColonneConsultation(c.Nom)});
        }
    return v;
  }();
  return regles;
}

// A resource wins over a fixed text; with neither the title is empty.
std::string TexteTitre(const TTitreColonne& t) {
  if (t.Ressource) return ChargerRessource(*t.Ressource);
  return t.Fixe ? t.Fixe : "";
}

// The declaration's titles; none for a placeholder but ColCoursBidon, which
// is not offered at all.
void DonnerTitres(TypeColonne& c, const TDeclarationColonne& d, int32_t indice) {
  const bool sansIndicateurs = d.Nom == std::string_view(kColonneSansIndicateurs);
  // Index 0 is a declaration's placeholder. Returning here leaves the record's titles as they
  // were: empty in Construire, unchanged in RemplirTitresColonnes.
  if (indice == 0 && !sansIndicateurs) return;
  SetTitreCourt(c, TexteTitre(d.TitreCourt));
  SetTitre(c, TexteTitre(d.Titre));
  if (sansIndicateurs) c.Indicateurs = 0;
}

// ---- stored records

int32_t Suivante(int32_t p) { return p == std::numeric_limits<int32_t>::max() ? p : p + 1; }

// The sizes are the sum of the parts: 64 + 8 + 20 = 92, 68 + 8 + 20 = 96 and 68 + 8 + 32 = 108,
// that is, the start up to the title, then position and family, then five or eight sizes.
bool EstTailleStockee(int32_t taille) { return taille == 92 || taille == 96 || taille == 108 || taille == kTailleColonne; }

template <int N>
TChaineCourte<N> ChaineCourteStockee(const uint8_t* o) {
  // The length byte comes from the stream, so it is capped at the field's capacity: a length of
  // 200 in a 30-character name reads 30 characters and never runs into the next field.
  const size_t n = std::min<size_t>(o[0], N);
  return TChaineCourte<N>::DepuisTexte(std::string_view(reinterpret_cast<const char*>(o + 1), n));
}

template <int N>
void EcrireChaine(uint8_t* o, const TChaineCourte<N>& s) {
  std::memcpy(o, s.Octets, N + 1);
}

int32_t EntierLu(const uint8_t* o) { return static_cast<int32_t>(LireCardinalLE(o)); }

// A stored record of any of the four sizes in the current layout, its
// family still an IDENT. In the 92- and 96-byte records the title is cut
// to 20 and 24 characters and five values stand for the eight sizes.
TypeColonne DecoderColonne(const uint8_t* o, int32_t taille) {
  TypeColonne c{};
  c.Variante = o[0];
  c.Liste = o[1];
  c.Nom = ChaineCourteStockee<30>(o + 2);
  c.Indicateurs = o[33];
  c.TitreCourt = ChaineCourteStockee<8>(o + 34);
  // Offset of the position, just after the title: 43 + 1 + 20 = 64, 43 + 1 + 24 = 68 or 43 + 1 +
  // 40 = 84. Everything before the title sits at the same place in all sizes.
  int suite = 0;
  if (taille == 92) {
    c.Titre = Type_ChaineCourte40::Copier(ChaineCourteStockee<20>(o + 43));
    suite = 64;
  } else if (taille == kTailleColonne) {
    c.Titre = ChaineCourteStockee<40>(o + 43);
    suite = 84;
  } else {
    c.Titre = Type_ChaineCourte40::Copier(ChaineCourteStockee<24>(o + 43));
    suite = 68;
  }
  c.Position = EntierLu(o + suite);
  c.Famille = LireCardinalLE(o + suite + 4);
  const uint8_t* t = o + suite + 8;
  if (taille == 92 || taille == 96) {
    // The first four values are stored in the reverse order and the first one fills sizes 3 to 6.
    // Stored values 10, 20, 30, 40, 50 become 40, 30, 20, 10, 10, 10, 10, 50.
    const int32_t s1 = EntierLu(t), s2 = EntierLu(t + 4), s3 = EntierLu(t + 8), s4 = EntierLu(t + 12);
    c.Tailles[0] = s4;
    c.Tailles[1] = s3;
    c.Tailles[2] = s2;
    for (int i = 3; i < 7; ++i) c.Tailles[i] = s1;
    c.Tailles[7] = EntierLu(t + 16);
  } else {
    for (int i = 0; i < 8; ++i) c.Tailles[i] = EntierLu(t + 4 * i);
  }
  return c;
}

// Writes the full-size layout only; the older sizes are read but not written. The family comes as
// a separate argument because c.Famille holds an article number, which means nothing outside this
// copy of the families table.
void EncoderColonne(const TypeColonne& c, uint32_t identFamille, uint8_t* o) {
  std::memset(o, 0, kTailleColonne);
  o[0] = c.Variante;
  o[1] = c.Liste;
  EcrireChaine(o + 2, c.Nom);
  o[33] = c.Indicateurs;
  EcrireChaine(o + 34, c.TitreCourt);
  EcrireChaine(o + 43, c.Titre);
  EcrireCardinalLE(o + 84, static_cast<uint32_t>(c.Position));
  EcrireCardinalLE(o + 88, identFamille);
  for (int i = 0; i < 8; ++i) EcrireCardinalLE(o + 92 + 4 * i, static_cast<uint32_t>(c.Tailles[i]));
}

}  // namespace

// The columns by the exact bytes of their list and name, so that records read
// as they were written skip the search of index 1 (a name that differs in
// case only still goes through it). Made at the start of a read.
class TArticlesParNom {
 public:
  explicit TArticlesParNom(const void* tampon) {
    const uint32_t n = XiNombreArticles(tampon);
    // The map's keys are views into cles_, so it gets its final size before the first key is made;
    // growing it later would leave the views dangling.
    cles_.resize(n);
    articles_.reserve(n);
    TypeIterateurXi it;
    XiIterateurDepuisDebut(it, tampon, 0);
    const void* adresse = nullptr;
    for (size_t k = 0; k < n && XiIterateurSuivantAdresse(it, adresse); ++k)
      articles_.emplace(Cle(cles_[k], *static_cast<const TypeColonne*>(adresse)), it.Article);
  }
  // 0 when not found so.
  uint32_t Chercher(const TypeColonne& c) const {
    // The key is built in this local buffer, which only has to live as long as the search.
    std::array<char, 31> cle;
    const auto trouve = articles_.find(Cle(cle, c));
    return trouve == articles_.end() ? 0 : trouve->second;
  }

 private:
  // The key is the list byte followed by the name without padding: list 5 and a name of 3
  // characters give 4 bytes. A full name gives 1 + 30 = 31, the size of the buffer.
  static std::string_view Cle(std::array<char, 31>& cle, const TypeColonne& c) {
    const std::string_view nom = c.Nom.Vue();
    cle[0] = static_cast<char>(c.Liste);
    std::memcpy(cle.data() + 1, nom.data(), nom.size());
    return {cle.data(), nom.size() + 1};
  }

  std::vector<std::array<char, 31>> cles_;
  std::unordered_map<std::string_view, uint32_t> articles_;
};

namespace {

TypeColonne CleColonne(uint8_t liste, std::string_view nom) {
  TypeColonne cle{};
  cle.Liste = liste;
  cle.Nom = Type_ChaineCourte30::DepuisTexte(nom);
  return cle;
}

}  // namespace

// ---- the table

TCatalogueColonnes::TCatalogueColonnes() { Creer(); }

TCatalogueColonnes::~TCatalogueColonnes() {
  Liberer();
  // Liberer frees only the working table. The kept build survives Creer and Liberer and is
  // released here.
  if (construit_) XiDetruire(construit_);
}

void TCatalogueColonnes::Creer() {
  Liberer();
  XiCreer(tampon_, 0, kTailleColonne, 3);
  TypeColonne& c = *tampon_;
  // The list is the first field of every index, so the columns of one list lie next to each other;
  // RenumeroterListe stops at the first record of another list because of this. Positions and
  // families can repeat within a list.
  XiCreerIndex(tampon_, kIndexNom, 2, true);
  XiDefinirChampIndex(tampon_, kIndexNom, 1, &c.Liste, SansParametre, ComparerOctet);
  XiDefinirChampIndex(tampon_, kIndexNom, 2, &c.Nom, TParametreChamp(30), ComparerChainesCourtes);
  XiCreerIndex(tampon_, kIndexPosition, 2, false);
  XiDefinirChampIndex(tampon_, kIndexPosition, 1, &c.Liste, SansParametre, ComparerOctet);
  XiDefinirChampIndex(tampon_, kIndexPosition, 2, &c.Position, SansParametre, ComparerEntier);
  XiCreerIndex(tampon_, kIndexFamille, 2, false);
  XiDefinirChampIndex(tampon_, kIndexFamille, 1, &c.Liste, SansParametre, ComparerOctet);
  XiDefinirChampIndex(tampon_, kIndexFamille, 2, &c.Famille, SansParametre, ComparerCardinal);
}

void TCatalogueColonnes::Liberer() {
  if (tampon_) XiDetruire(tampon_);
}

uint32_t TCatalogueColonnes::Nombre() const { return tampon_ ? XiNombreArticles(tampon_) : 0; }

void TCatalogueColonnes::Construire(bool positionsAZero, const TOptionsCatalogueColonnes& options) {
  const bool consultation = EstModeConsultation();
  // The key must hold everything that changes the result, including GenerationTextes(), since
  // titles are stored in the records. A new option that affects the build has to be added here
  // too, or an outdated copy would be returned.
  const TCleConstruction cle{positionsAZero, options.AvecColonneMatiereSM, options.Parametre17, consultation,
                             GenerationTextes()};
  if (construit_ && cle == cleConstruit_) {
    // The working table is replaced by a duplicate, so changes made to it since the last build are
    // dropped and the kept copy stays untouched.
    Liberer();
    XiDupliquer(construit_, tampon_);
    XiLire(tampon_, 0);
    return;
  }
  Creer();
  XiObjet(tampon_)->Reserver(static_cast<uint32_t>(ReglesRecords().size()));
  for (const TRegleRecord& r : ReglesRecords()) {
    if (!options.AvecColonneMatiereSM && r.Liste == kListeColonneMatiereSM &&
        r.Colonne->Nom == std::string_view(kColonneMatiereSM))
      continue;
    TypeColonne c{};
    c.Variante = r.Variante;
    c.Liste = r.Liste;
    c.Nom = Type_ChaineCourte30::DepuisTexte(r.Colonne->Nom);
    // The order of the flag changes matters: the list's flags come first, DonnerTitres can reset
    // them all to 0, and only then are the hideable flag removed and the shown flag added.
    c.Indicateurs = r.Listes->Indicateurs;
    if (consultation && !r.Consultation) c.Indicateurs &= static_cast<uint8_t>(~kColonneProposeeEnConsultation);
    // Position 0 means not placed yet: RenumeroterListe later puts such a column after the placed
    // ones. Otherwise the order of declaration is used, which leaves the placeholder, index 0, at
    // position 0.
    c.Position = positionsAZero ? 0 : r.Indice;
    std::copy(r.Colonne->Tailles.begin(), r.Colonne->Tailles.end(), c.Tailles);
    DonnerTitres(c, *r.Colonne, r.Indice);
    if (r.NonMasquable || (options.Parametre17 && r.NonMasquableSiParametre17))
      c.Indicateurs &= static_cast<uint8_t>(~kColonneMasquable);
    if (r.Affichee) c.Indicateurs |= kColonneAffichee;
    XiAjouterDepuis(tampon_, &c);
  }
  XiLire(tampon_, 0);
  if (construit_) XiDetruire(construit_);
  // The copy is taken before any stored column is merged, so the next build with the same key
  // starts from the built-in values again.
  XiDupliquer(tampon_, construit_);
  cleConstruit_ = cle;
}

bool TCatalogueColonnes::ChercherColonne(uint8_t liste, std::string_view nom) {
  if (!tampon_) Creer();
  const TypeColonne cle = CleColonne(liste, nom);
  const uint32_t article = XiChercherNumero(tampon_, kIndexNom, &cle);
  // On a miss article 0 is loaded, so the previous current column is lost and there is no current
  // one. On success the record is in tampon_, which callers use at once.
  XiLire(tampon_, article);
  return article != 0;
}

void TCatalogueColonnes::ModifierIndicateurColonne(uint8_t liste, std::string_view nom, bool actif, uint8_t masque) {
  if (!ChercherColonne(liste, nom)) return;
  if (actif)
    tampon_->Indicateurs |= masque;
  else
    tampon_->Indicateurs &= static_cast<uint8_t>(~masque);
  // The flags were changed in the cursor buffer only; this writes them to the article. The column
  // stays current afterwards.
  XiModifierCourant(tampon_);
}

void TCatalogueColonnes::RemplirTitresColonnes() {
  // Works on a snapshot, as the loop moves the cursor and rewrites articles. Columns without a
  // declaration keep their titles, and the cursor ends up elsewhere than where it was.
  for (TypeColonne c : Colonnes()) {
    const TDeclarationTrouvee d = ChercherDeclaration(c.Liste, c.Nom.Vue());
    if (d.Indice < 0) continue;
    DonnerTitres(c, d.Listes->Colonnes[static_cast<size_t>(d.Indice)], d.Indice);
    if (ChercherColonne(c.Liste, c.Nom.Vue())) XiModifier(tampon_, XiArticleCourant(tampon_), &c);
  }
}

// The reference is to the cursor buffer itself, so its content changes with the next search or
// read; a caller that needs the column longer must copy it.
const TypeColonne& TCatalogueColonnes::Courante() const {
  static const TypeColonne aucune{};
  return tampon_ ? *tampon_ : aucune;
}

bool TCatalogueColonnes::EstColonneBidon() const {
  return tampon_ && XiArticleCourant(tampon_) != 0 && EstNomColonneBidon(tampon_->Nom.Vue());
}

// Gives each unplaced column a position after the highest one in its list. With positions 0, 0, 3
// and 7, the two at 0 get 8 and 9; a placeholder keeps 0. A second call finds nothing left to
// place.
void TCatalogueColonnes::RenumeroterListe(uint8_t liste) {
  if (!tampon_) return;
  TypeColonne cle{};
  cle.Liste = liste;
  // The lowest possible position makes the walk start at the list's first record, even one with a
  // negative position.
  cle.Position = std::numeric_limits<int32_t>::min();
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, tampon_, kIndexPosition, &cle);
  int32_t plusHaute = 0;
  // The articles are collected first and changed afterwards: a new position moves the record
  // within the index being walked, which could make the walk skip or repeat columns.
  std::vector<uint32_t> aPlacer;
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    const auto* c = static_cast<const TypeColonne*>(adresse);
    if (c->Liste != liste) break;
    plusHaute = std::max(plusHaute, c->Position);
    if (c->Position == 0 && !EstNomColonneBidon(c->Nom.Vue())) aPlacer.push_back(it.Article);
  }
  TypeColonne c;
  for (uint32_t article : aPlacer) {
    XiLireDans(tampon_, article, &c);
    plusHaute = Suivante(plusHaute);
    c.Position = plusHaute;
    XiModifier(tampon_, article, &c);
  }
}

void TCatalogueColonnes::RenumeroterListes() {
  for (int liste = 0; liste < kNombreListesColonnes; ++liste) RenumeroterListe(static_cast<uint8_t>(liste));
}

// Ordered by list, then by position; EcrireColonnes relies on this order to detect a new list and
// repeated positions.
std::vector<TypeColonne> TCatalogueColonnes::Colonnes() const {
  std::vector<TypeColonne> v;
  if (!tampon_) return v;
  v.reserve(Nombre());
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, tampon_, kIndexPosition);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) v.push_back(*static_cast<const TypeColonne*>(adresse));
  return v;
}

// ---- the stored block

void TCatalogueColonnes::AppliquerColonneLue(TypeColonne& lue, TNetXi* familles, const TArticlesParNom& parNom) {
  // The statistics lists are always the built-in ones.
  if (lue.Liste >= 16 && lue.Liste <= 23) return;
  // Stays 0 when the record has no family or no families table was passed; the existing column
  // then keeps the family it has.
  uint32_t famille = 0;
  if (lue.Famille != 0 && familles) familles->ChercherArticleIdent(lue.Famille, famille);
  // The exact-byte lookup covers only columns present when the read began. A column added by an
  // earlier record of the same block, or a name in another case, is found by the index search that
  // follows.
  uint32_t article = parNom.Chercher(lue);
  if (!article && ChercherColonne(lue.Liste, lue.Nom.Vue())) article = XiArticleCourant(tampon_);
  if (article) {
    // A reference into the table's storage, so the changes go into the copy c and the two are
    // compared at the end.
    const TypeColonne& avant = *reinterpret_cast<const TypeColonne*>(XiObjet(tampon_)->AdresseArticle(article));
    TypeColonne c = avant;
    // Only the shown flag is taken from the stored record; the other flags and the titles stay
    // those of the catalogue.
    c.Indicateurs = static_cast<uint8_t>((c.Indicateurs & ~kColonneAffichee) | (lue.Indicateurs & kColonneAffichee));
    // A column that is offered but can't be hidden must be shown, whatever the stored record says.
    if ((c.Indicateurs & (kColonneProposee | kColonneAffichee | kColonneMasquable)) == kColonneProposee)
      c.Indicateurs |= kColonneAffichee;
    // A stored position of 0 is no choice of place, so the current one is kept.
    if (lue.Position != 0) c.Position = lue.Position;
    std::copy(std::begin(lue.Tailles), std::end(lue.Tailles), c.Tailles);
    if (famille != 0) c.Famille = famille;
    // Most records read are the catalogue's own: no index to tell.
    if (std::memcmp(&c, &avant, sizeof c) != 0) XiModifier(tampon_, article, &c);
  } else if (EstColonneConnue(lue.Liste, lue.Nom.Vue())) {
    // Reached by a declared column that the table lacks, such as the one Construire leaves out
    // without AvecColonneMatiereSM. The stored record is added whole, titles and flags included;
    // an undeclared name is dropped.
    lue.Famille = famille;
    XiAjouterDepuis(tampon_, &lue);
  }
}

bool TCatalogueColonnes::LireColonnes(TStream& flux, const TypeVersion& version, TNetXi* familles) {
  if (!tampon_) Creer();
  uint8_t entete[8];
  if (flux.Read(entete, 8) != 8) return false;
  const int64_t nombre = EntierLu(entete), taille = EntierLu(entete + 4);
  const int64_t debut = flux.Position(), fin = flux.Size();
  // 64 bits: a count and a size read from outside.
  const int64_t finBloc = nombre < 0 || taille < 0 ? fin : debut + nombre * taille;
  // A block that can't be read leaves the table as it was and the stream after the block, so that
  // what follows can still be read. This test also ensures that a record fits in octets.
  if (nombre < 0 || !EstTailleStockee(static_cast<int32_t>(taille)) || finBloc > fin) {
    flux.SetPosition(std::min(finBloc, fin));
    return false;
  }
  // Below this version the eighth stored size is ignored, whatever the record size, and the
  // declared print size takes its place.
  const bool sansTailleImpression = VersionInferieureAuxNumeros(version, 6, 0, 99, 0, 3);
  const TArticlesParNom parNom(tampon_);
  uint8_t octets[kTailleColonne];
  for (int64_t i = 0; i < nombre; ++i) {
    if (flux.Read(octets, static_cast<int32_t>(taille)) != taille) {
      // The columns merged before the short read stay in the table; only the stream position and
      // the cursor are reset.
      flux.SetPosition(finBloc);
      XiLire(tampon_, 0);
      return false;
    }
    TypeColonne lue = DecoderColonne(octets, static_cast<int32_t>(taille));
    if (sansTailleImpression) lue.Tailles[7] = TailleImpressionParDefaut(lue);
    AppliquerColonneLue(lue, familles, parNom);
  }
  // Done after the last record, because the highest position of a list is known only once all its
  // stored positions are in.
  RenumeroterListes();
  XiLire(tampon_, 0);
  return true;
}

bool TCatalogueColonnes::EcrireColonnes(TStream& flux, TNetXi* familles) const {
  const std::vector<TypeColonne> colonnes = Colonnes();
  std::vector<uint8_t> octets(8 + colonnes.size() * kTailleColonne);
  EcrireCardinalLE(octets.data(), static_cast<uint32_t>(colonnes.size()));
  EcrireCardinalLE(octets.data() + 4, kTailleColonne);
  uint8_t* o = octets.data() + 8;
  int32_t liste = -1, derniere = 0;
  // Each column is a copy: positions adjusted for the stream do not change the table.
  for (TypeColonne c : colonnes) {
    if (c.Liste != liste) {
      liste = c.Liste;
      derniere = 0;
    }
    // Shown columns of one list never share a position in the stream.
    if ((c.Indicateurs & kColonneAffichee) && c.Position != 0 && c.Position <= derniere) c.Position = Suivante(derniere);
    // Shown columns at 1, 2, 2, 3 are written at 1, 2, 3, 4: each one is compared with the
    // position just written, not with the one in the table.
    derniere = c.Position;
    // An IDENT of 0 is written for a column without a family, or when no families table is passed.
    uint32_t ident = 0;
    if (c.Famille != 0 && familles) familles->GetIdentArticle(c.Famille, ident);
    EncoderColonne(c, ident, o);
    o += kTailleColonne;
  }
  const auto n = static_cast<int32_t>(octets.size());
  return flux.Write(octets.data(), n) == n;
}

// ---- declarations

bool EstColonneConnue(int32_t liste, std::string_view nom) { return ChercherDeclaration(liste, nom).Indice >= 0; }

// The first column of each declaration is its placeholder, so a declaration can't be empty. The
// name is looked for in all declarations, not just that of the column's own list.
bool EstNomColonneBidon(std::string_view nom) {
  for (const TDeclarationListes& d : kDeclarationsListes)
    if (ComparerTextes(d.Colonnes[0].Nom, nom) == 0) return true;
  return false;
}

int32_t TailleImpressionParDefaut(const TypeColonne& colonne) {
  const TDeclarationTrouvee d = ChercherDeclaration(colonne.Liste, colonne.Nom.Vue());
  if (!d.Listes) return 0;
  // A name unknown to its list has Indice -1, raised to 0 here, so it takes the placeholder's
  // print size.
  return d.Listes->Colonnes[static_cast<size_t>(std::max(d.Indice, 0))].Tailles[7];
}

void SetTitreCourt(TypeColonne& colonne, std::string_view texte) {
  colonne.TitreCourt = Type_ChaineCourte8::DepuisTexte(texte);
}

void SetTitre(TypeColonne& colonne, std::string_view texte) { colonne.Titre = Type_ChaineCourte40::DepuisTexte(texte); }

// ---- the current base's catalogue

TCatalogueColonnes* CreerCatalogueColonnesModele() { return new TCatalogueColonnes(); }
void TLiberationCatalogueColonnes::operator()(TCatalogueColonnes* catalogue) const { delete catalogue; }

// The base's context owns the catalogue, made on first use. Without a current base one shared
// catalogue is used, and nothing set in it passes to a base opened later. The result depends on
// the current base, so fetch it again after a change of base.
TCatalogueColonnes& CatalogueColonnes() {
  if (TSupNetBase* base = GetBaseCourante()) {
    auto& catalogue = base->Contexte().CatalogueColonnes();
    if (!catalogue) catalogue.reset(CreerCatalogueColonnesModele());
    return *catalogue;
  }
  static TCatalogueColonnes sansBase;
  return sansBase;
}

void CreerCatalogueColonnes() { CatalogueColonnes().Creer(); }
void LibererCatalogueColonnes() { CatalogueColonnes().Liberer(); }
void ConstruireCatalogueColonnes(bool positionsAZero, const TOptionsCatalogueColonnes& options) {
  CatalogueColonnes().Construire(positionsAZero, options);
}
bool LireColonnes(TStream& flux, const TypeVersion& version, TNetXi* familles) {
  return CatalogueColonnes().LireColonnes(flux, version, familles);
}
bool EcrireColonnes(TStream& flux, TNetXi* familles) { return CatalogueColonnes().EcrireColonnes(flux, familles); }
void RenumeroterListes() { CatalogueColonnes().RenumeroterListes(); }

}  // namespace tq
