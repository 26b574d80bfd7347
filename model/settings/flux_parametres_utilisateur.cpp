/*
 * Reads, writes and resets the user parameters of a base as a stream: a 256-byte header, the items
 * of one table, then a closing tag. The table kCorps drives both directions: its order is the
 * order in the stream, and its rows say which versions hold an item. The reader compares each row
 * with the stored version and gives an absent item a default or leaves it alone. The writer puts
 * out the current layout only. The entry points first make the given base the current one, because
 * some functions they call take no base.
 */
#include "model/settings/flux_parametres_utilisateur.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "base/core/progression.h"
#include "base/core/ressources.h"
#include "base/dialogue/message.h"
#include "base/flux/flux.h"
#include "base/xi/curseur_xi.h"
#include "model/base/base_rendue_courante.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/entities/visibilite.h"
#include "model/entities/visibilite_eleves.h"
#include "model/settings/catalogue_colonnes.h"
#include "model/settings/choix_affichage_planning.h"
#include "model/settings/definition_impression_client.h"
#include "model/settings/entete_parametres_utilisateur.h"
#include "model/settings/lecture_old_impression.h"
#include "model/settings/marques_articles.h"
#include "model/settings/parametres_utilisateur.h"
#include "model/settings/reglages_globaux.h"
#include "model/settings/wz_stream.h"
#include "model/walks/nombre_salles.h"
#include "model/walks/semaines_cours.h"
#include "model/walks/totaux_occupation.h"
#include "net/commun/octets.h"
#include "replica/base/net_xi.h"
#include "replica/parameters/horloge_parametres.h"

namespace tq {

namespace {

// The items of the body that are no numbered setting, by the number of
// their row (100 and up: the items without a number, read only from some
// older layouts).
enum : uint8_t {
  kDomaine = 1,
  kCouleurs = 2,
  kPlagesDates1 = 5,
  kMarquesGenres = 6,
  kTableau9 = 7,
  kChoix = 8,
  kMarques = 9,
  kColonnes = 10,
  kReglagesOccupation = 11,
  kCalendrier = 15,
  kVisibilite = 17,
  kGlobal1 = 23,
  kPlacesExclues = 25,
  kGlobal2 = 52,
  kGlobal3 = 53,
  kTexte1 = 54,
  kTexte2 = 55,
  kJeu1 = 56,
  kJeu2 = 57,
  kJeu3 = 59,
  kFamilles = 60,
  kProprietes1 = 61,
  kCouleurReglage = 64,
  kVerrouillageMono = 65,
  kProprietes2 = 72,
  kD22 = 73,
  kD23 = 76,
  kAffichage = 78,
  kPlagesDates2 = 80,
  kTableau4 = 81,
  kColonnesTri = 83,
  kImpression = 87,
  // From here on the numbers are mere labels: the writer skips these items and CorpsComplet does
  // not count them.
  kObsolete = 100,
  kAncienneImpression1 = 101,
  kAncienneImpression2 = 102,
  kAncienneImpression3 = 103,
  kF3 = 104,
  kF4 = 105,
  kF2a = 106,
  kF2b = 107,
};

struct TNumeros {
  uint8_t Majeur, Mineur, Release;
};

// One item of the body: its row, the numbered setting it carries (0: an
// item of its own, read and written below), the first stored version that
// holds it, the version from which it is gone (none: 0.0.0), and whether an
// absent setting keeps its constructor value rather than the table's
// default. The settings' block size follows their width (4 bytes for an
// integer, 1 otherwise).
struct TItemCorps {
  uint8_t Ligne;
  uint8_t Reglage;
  TNumeros Depuis;
  // Exclusive: the item is already gone in this version.
  TNumeros Jusque;
  // Consulted for numbered settings only; for the other items LireItem decides itself what absence
  // means.
  bool Garde;
};

// As a first version it admits any stream; as a last one it means no end, since EstPresent tests
// its major number for 0.
constexpr TNumeros kToutes{0, 0, 0};
constexpr TNumeros V(uint8_t a, uint8_t b, uint8_t c) { return {a, b, c}; }

// The position in this table is the position in the stream, so an item cannot be moved without
// breaking the streams already written. For example, {24, 30, V(4, 0, 2), kToutes, false} says
// that row 24 carries setting 30, is read from 4.0.2 on, and takes the table's default in older
// streams.
constexpr TItemCorps kCorps[] = {
    {kDomaine, 0, kToutes, kToutes, true},
    {kCouleurs, 0, kToutes, kToutes, true},
    {3, 19, kToutes, kToutes, true},
    {4, 20, kToutes, kToutes, true},
    {kObsolete, 0, kToutes, V(6, 0, 99), false},
    {kPlagesDates1, 0, kToutes, kToutes, true},
    {kMarquesGenres, 0, kToutes, kToutes, false},
    {kTableau9, 0, kToutes, kToutes, true},
    {kAncienneImpression1, 0, kToutes, V(5, 0, 0), false},
    {kChoix, 0, kToutes, kToutes, false},
    {kMarques, 0, kToutes, kToutes, false},
    {kColonnes, 0, kToutes, kToutes, false},
    {kAncienneImpression2, 0, kToutes, V(5, 0, 0), false},
    {kReglagesOccupation, 0, kToutes, kToutes, false},
    {kAncienneImpression3, 0, kToutes, V(5, 0, 0), false},
    {12, 21, kToutes, kToutes, false},
    {13, 22, kToutes, kToutes, false},
    {14, 23, kToutes, kToutes, false},
    {kCalendrier, 0, kToutes, kToutes, false},
    {16, 24, kToutes, kToutes, false},
    {kVisibilite, 0, kToutes, kToutes, false},
    {18, 25, kToutes, kToutes, false},
    {19, 26, kToutes, kToutes, false},
    {20, 27, kToutes, kToutes, false},
    {21, 28, kToutes, kToutes, false},
    {22, 29, kToutes, kToutes, false},
    {kGlobal1, 0, kToutes, kToutes, false},
    {24, 30, V(4, 0, 2), kToutes, false},
    {kPlacesExclues, 0, V(4, 0, 4), kToutes, true},
    {26, 31, V(4, 0, 5), kToutes, false},
    {27, 32, V(4, 0, 10), kToutes, false},
    {kF3, 0, V(4, 0, 99), V(6, 0, 99), false},
    {kF4, 0, V(4, 0, 99), V(6, 0, 99), false},
    {28, 33, V(4, 0, 99), kToutes, false},
    {29, 34, V(4, 0, 99), kToutes, false},
    {30, 35, V(4, 0, 99), kToutes, false},
    {31, 36, V(4, 0, 99), kToutes, false},
    {32, 37, V(4, 0, 99), kToutes, false},
    {33, 38, V(4, 0, 99), kToutes, false},
    {34, 39, V(4, 0, 99), kToutes, false},
    {35, 40, V(4, 0, 99), kToutes, false},
    {36, 41, V(4, 0, 99), kToutes, false},
    {37, 42, V(4, 0, 99), kToutes, false},
    {38, 43, V(4, 0, 99), kToutes, false},
    {kF2a, 0, V(4, 0, 99), V(6, 0, 99), false},
    {kF2b, 0, V(4, 0, 99), V(6, 0, 99), false},
    {39, 44, V(4, 0, 99), kToutes, false},
    {40, 45, V(4, 0, 99), kToutes, false},
    {41, 46, V(4, 0, 99), kToutes, false},
    {42, 47, V(4, 0, 99), kToutes, false},
    {43, 48, V(4, 0, 99), kToutes, false},
    {44, 49, V(4, 0, 99), kToutes, false},
    {45, 50, V(4, 0, 99), kToutes, false},
    {46, 51, V(4, 0, 99), kToutes, false},
    {47, 52, V(5, 0, 1), kToutes, false},
    {48, 53, V(5, 0, 99), kToutes, false},
    {49, 54, V(5, 0, 99), kToutes, false},
    {50, 55, V(5, 0, 99), kToutes, false},
    {51, 56, V(5, 0, 99), kToutes, false},
    {kGlobal2, 0, V(5, 0, 5), kToutes, false},
    {kGlobal3, 0, V(5, 0, 5), kToutes, false},
    {kTexte1, 0, V(5, 0, 99), kToutes, false},
    {kTexte2, 0, V(5, 0, 99), kToutes, false},
    {kJeu1, 0, V(5, 0, 99), kToutes, false},
    {kJeu2, 0, V(5, 0, 99), kToutes, false},
    {58, 57, V(5, 0, 99), kToutes, false},
    {kJeu3, 0, V(5, 0, 99), kToutes, false},
    {kFamilles, 0, V(5, 0, 99), kToutes, false},
    {kProprietes1, 0, V(5, 0, 99), kToutes, true},
    {62, 58, V(5, 0, 99), kToutes, false},
    {63, 59, V(6, 0, 1), kToutes, false},
    {kCouleurReglage, 0, V(6, 0, 1), kToutes, false},
    {kVerrouillageMono, 0, V(6, 0, 3), kToutes, false},
    {66, 60, V(6, 0, 6), kToutes, false},
    {67, 61, V(6, 0, 99), kToutes, false},
    {68, 62, V(6, 0, 99), kToutes, true},
    {69, 63, V(6, 0, 99), kToutes, false},
    {70, 64, V(6, 0, 99), kToutes, false},
    {71, 65, V(6, 0, 99), kToutes, false},
    {kProprietes2, 0, V(6, 0, 99), kToutes, true},
    {kD22, 0, V(6, 0, 99), kToutes, false},
    {74, 66, V(6, 0, 99), kToutes, false},
    {75, 67, V(6, 0, 99), kToutes, false},
    {kD23, 0, V(6, 0, 99), kToutes, false},
    {77, 68, V(6, 0, 99), kToutes, false},
    {kAffichage, 0, V(6, 0, 99), kToutes, false},
    {79, 69, V(6, 0, 99), kToutes, false},
    {kPlagesDates2, 0, V(6, 0, 99), kToutes, false},
    {kTableau4, 0, V(6, 0, 99), kToutes, false},
    {82, 70, V(7, 0, 1), kToutes, false},
    {kColonnesTri, 0, V(7, 0, 2), kToutes, false},
    {84, 71, V(7, 0, 4), kToutes, false},
    {85, 72, V(7, 0, 4), kToutes, false},
    {86, 8, V(7, 0, 6), kToutes, true},
    {kImpression, 0, kToutes, kToutes, false},
};

// Evaluated at compile time: a row that is missing, repeated or out of order stops the build.
// Items numbered from 100 may stand anywhere between the others.
constexpr bool CorpsComplet() {
  // Rows 1 to 87 once each, in order.
  int suivante = 1;
  for (const TItemCorps& i : kCorps) {
    if (i.Ligne >= kObsolete) continue;
    if (i.Ligne != suivante) return false;
    ++suivante;
  }
  return suivante == 88;
}
// Adding a row 88 means raising the 88 in the function above as well.
static_assert(CorpsComplet());

bool VersionAvantNumeros(const TypeVersion& v, const TNumeros& n) {
  return VersionInferieureAuxNumeros(v, n.Majeur, n.Mineur, n.Release, 0, 3);
}

// The range is half open: with 4.0.99 and 6.0.99 as bounds, an item is present at 4.0.99 and
// absent at 6.0.99.
bool EstPresent(const TItemCorps& item, const TypeVersion& v) {
  const bool jusque = item.Jusque.Majeur != 0;
  return !VersionAvantNumeros(v, item.Depuis) && (!jusque || VersionAvantNumeros(v, item.Jusque));
}

// Settings are numbered from 1 and the table from 0, so numero must not be 0. Items with Reglage 0
// go to LireItem or EcrireItem and never come here.
int32_t TailleReglage(int numero) {
  return kReglagesUtilisateur[numero - 1].Largeur == TypeLargeurReglage::Entier ? 4 : 1;
}

// Builds the bits from the last byte down to the first, which gives the same result whatever the
// machine's byte order; memcpy then turns them into a double without a pointer cast.
double LireDoubleLE(const uint8_t* p) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | p[i];
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// The inverse of LireDoubleLE: byte i takes bits 8 * i to 8 * i + 7.
void EcrireDoubleLE(uint8_t* p, double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(bits >> (8 * i));
}

// A range takes 16 bytes, start then end: range 2 has its start at 32 and its end at 40. The
// 64-byte blocks used here hold four.
void PlagesDepuisOctets(const uint8_t* p, TypePlagesDates& plages) {
  for (size_t i = 0; i < plages.size(); ++i) {
    plages[i].Debut = LireDoubleLE(p + 16 * i);
    plages[i].Fin = LireDoubleLE(p + 16 * i + 8);
  }
}

void PlagesVersOctets(const TypePlagesDates& plages, uint8_t* p) {
  for (size_t i = 0; i < plages.size(); ++i) {
    EcrireDoubleLE(p + 16 * i, plages[i].Debut);
    EcrireDoubleLE(p + 16 * i + 8, plages[i].Fin);
  }
}

// N comes from the array passed, so p must offer 4 * N bytes; the block size given by the caller
// and the array type have to change together.
template <size_t N>
void CellulesDepuisOctets(const uint8_t* p, std::array<int32_t, N>& cellules) {
  for (size_t i = 0; i < N; ++i) cellules[i] = static_cast<int32_t>(LireCardinalLE(p + 4 * i));
}

template <size_t N>
void CellulesVersOctets(const std::array<int32_t, N>& cellules, uint8_t* p) {
  for (size_t i = 0; i < N; ++i) EcrireCardinalLE(p + 4 * i, static_cast<uint32_t>(cellules[i]));
}

// Both users test the result for null before they ask for its cursor.
TNetXi* TableCalendriers(TSupNetBase* base) { return base->ChercherTable("CALENDRIER"); }

// The calendar is stored as its position in index 3 of its table.
constexpr int kIndexCalendrierStocke = 3;

// Reads the body by walking through kCorps. An item that is absent or whose block fails does not
// stop the walk, so the settings end up complete even from an old or short stream.
class TLecteurCorps {
 public:
  // The version is kept by reference on purpose of order: this object is built before the header
  // is read, and the header then fills the version that Lire uses.
  TLecteurCorps(TSupNetBase* base, TStream& flux, IProgression* progression)
      : base_(base),
        flux_(flux),
        progression_(progression),
        version_(VersionParametresUtilisateurDe(base)),
        p_(ParametresUtilisateurDe(base)),
        g_(ReglagesGlobauxDe(base)) {}

  // Handed to the header reader first, which fills it from its cells in old streams; the F3 and F4
  // rows then complete it for versions from 4.0.99 on.
  TDrapeauxAffichageAnciens Anciens;

  // Absent items are visited too, because many of them must be given a default.
  void Lire() {
    for (const TItemCorps& item : kCorps) {
      const bool present = EstPresent(item, version_);
      if (item.Reglage) {
        LireReglage(item, present);
      } else {
        LireItem(item.Ligne, present);
      }
    }
  }

 private:
  bool Bloc(void* tampon, int32_t taille) { return LireBufferParametres(flux_, tampon, taille, progression_); }
  bool AlaFin() { return flux_.Position() >= flux_.GetSize(); }

  void LireReglage(const TItemCorps& item, bool present) {
    const int32_t taille = TailleReglage(item.Reglage);
    uint8_t octets[4] = {};
    // The order of the test matters: for an absent item Bloc is not called and no byte is
    // consumed. A failed block is treated like an absent one, and a setting marked Garde then
    // keeps its constructor value.
    if (present && Bloc(octets, taille)) {
      p_.SetReglage(item.Reglage, taille == 4 ? static_cast<int32_t>(LireCardinalLE(octets)) : octets[0]);
    } else if (!item.Garde) {
      p_.SetReglage(item.Reglage, kReglagesUtilisateur[item.Reglage - 1].Defaut);
    }
  }

  // A short string of 256 bytes; false, texte unchanged, when not read.
  bool Chaine(std::string& texte) {
    Type_ChaineCourte255 c;
    if (!Bloc(c.Octets, sizeof c.Octets)) return false;
    texte = c.Texte();
    return true;
  }

  // Most cases rely on present && Bloc(...): nothing is read when the version lacks the item, and
  // both absence and failure lead to the same fallback.
  void LireItem(uint8_t ligne, bool present) {
    // Zeroed, and as large as the largest fixed block read into it, 256 bytes.
    uint8_t octets[256] = {};
    switch (ligne) {
      case kDomaine: {
        // Streams before 6.0.99 hold 7 bytes, later ones 8. The eighth is consumed but cleared
        // before the bits are put together, so the domain never has more than its low 56 bits from
        // the stream.
        const int32_t taille = VersionAvantNumeros(version_, V(6, 0, 99)) ? 7 : 8;
        if (present && Bloc(octets, taille)) {
          octets[7] = 0;
          uint64_t bits = 0;
          for (int i = 7; i >= 0; --i) bits = bits << 8 | octets[i];
          p_.SetDomaine(TypeDomaine{bits});
        }
        break;
      }
      case kCouleurs:
        if (present && Bloc(octets, 64)) {
          TypeCouleursPersonnalisees couleurs{};
          CellulesDepuisOctets(octets, couleurs);
          p_.SetCouleursPersonnalisees(couleurs);
        }
        break;
      case kObsolete:
        // Read only to move past the 256 bytes; the content is dropped.
        if (present) Bloc(octets, 256);
        break;
      case kPlagesDates1:
        if (present && Bloc(octets, 64)) {
          TypePlagesDates plages{};
          PlagesDepuisOctets(octets, plages);
          p_.SetPlagesDates1(plages);
        }
        break;
      case kMarquesGenres:
        if (present && Bloc(octets, 6)) {
          TypeMarquesGenres marques{};
          // Any value other than 0 counts as true, though the writer only produces 0 and 1.
          for (size_t i = 0; i < marques.size(); ++i) marques[i] = octets[i] != 0;
          p_.SetMarquesParDefautGenres(marques);
        } else {
          // Takes no base, so it depends on the current base that LireParametresUtilisateur has
          // put in place.
          InitialiserMarquesParDefautGenres();
        }
        break;
      case kTableau9:
        if (present && Bloc(octets, 36)) {
          TypeTableauEntiers tableau{};
          CellulesDepuisOctets(octets, tableau);
          p_.SetTableauReglages9(tableau);
        }
        break;
      // Before 5.0.0 the print settings are split into three parts with other items in between.
      // Each part is read at its own place in the stream, hence three rows.
      case kAncienneImpression1:
        if (present) TLectureOldImpression::LirePartie1(flux_, version_);
        break;
      case kAncienneImpression2:
        if (present) TLectureOldImpression::LirePartie2(flux_, version_);
        break;
      case kAncienneImpression3:
        if (present) TLectureOldImpression::LirePartie3(flux_, version_);
        break;
      case kChoix:
        // present is not consulted, since the item belongs to all versions; the function receives
        // the version and a false result leads to the initial choices.
        if (!LireChoixAffichagePlanning(base_, flux_, version_)) InitialiserChoixAffichagePlanning(base_);
        break;
      case kMarques:
        LireMarquesArticles(base_, flux_, version_);
        break;
      case kColonnes: {
        const TOptionsCatalogueColonnes options{p_.GetAvecColonneMatiereSM(), p_.GetParametre17()};
        // The catalogue has to exist before the stored columns are read. If that read fails it may
        // be partly changed, so it is built afresh and only then renumbered.
        ConstruireCatalogueColonnes(false, options);
        // A block read is renumbered already.
        if (!LireColonnes(flux_, version_, base_->ChercherTable("FAMILLE"))) {
          ConstruireCatalogueColonnes(false, options);
          RenumeroterListes();
        }
        break;
      }
      case kReglagesOccupation:
        if (!LireReglagesOccupation(&flux_)) InitialiserReglagesOccupation();
        break;
      case kCalendrier: {
        // The stream holds a position in an index, which is translated into an article of the
        // present table. An absent block, a position of 0 or a missing table leaves 0, meaning no
        // calendar.
        uint32_t article = 0;
        if (present && Bloc(octets, 4)) {
          TNetXi* calendriers = TableCalendriers(base_);
          const uint32_t position = LireCardinalLE(octets);
          if (calendriers && calendriers->GetXi() && position)
            article = XiArticleALaPosition(calendriers->GetXi(), position, kIndexCalendrierStocke);
        }
        p_.SetCalendrier(article);
        break;
      }
      case kVisibilite:
        // The four parts follow one another without any marker handled here, in the order in which
        // EcrireItem writes them.
        LireVisibiliteMatieres(base_, flux_);
        LireVisibiliteRessources(base_, flux_);
        LireVisibiliteEleves(base_, flux_);
        LirePreferencesVisibilite(base_, flux_);
        break;
      case kGlobal1:
        g_.ReglageGlobal1 = present && Bloc(octets, 1) ? octets[0] : 0;
        break;
      case kPlacesExclues:
        // When absent, the excluded places stay as they are: no default is applied.
        if (present) LirePlacesExclues(&flux_);
        break;
      // Two separate bytes merged into one flag: F3 at 1 followed by F4 at 0 leaves it true.
      case kF3:
      case kF4:
        // F3 and F4 share the header's one cell before 4.0.99.
        if (present && Bloc(octets, 1)) Anciens.F3F4 = Anciens.F3F4 || octets[0] == 1;
        break;
      case kF2a:
      case kF2b:
        // The byte is consumed without being kept, so that the next item starts at the right
        // place.
        if (present) Bloc(octets, 1);
        break;
      case kGlobal2:
        g_.ReglageGlobal2 = present && Bloc(octets, 4) ? static_cast<int32_t>(LireCardinalLE(octets)) : 0;
        break;
      case kGlobal3:
        g_.ReglageGlobal3 = present && Bloc(octets, 4) ? static_cast<int32_t>(LireCardinalLE(octets)) : 0;
        break;
      case kTexte1:
      case kTexte2: {
        // The default is put in first and survives an absent or failed block, because Chaine
        // changes its argument only after a successful read.
        std::string texte = ligne == kTexte1 ? "MATIERES" : "LISTE";
        if (present) Chaine(texte);
        if (ligne == kTexte1) {
          p_.SetTexteReglage1(texte);
        } else {
          p_.SetTexteReglage2(texte);
        }
        break;
      }
      case kJeu1:
      case kJeu2:
      case kJeu3: {
        // Index into NomsJeuxCouleurs. The three rows are not consecutive, 56, 57 and 59, so the
        // index cannot be computed by subtraction.
        const int zone = ligne == kJeu1 ? 0 : ligne == kJeu2 ? 1 : 2;
        std::string nom = NomJeuCouleursApplication(zone);
        if (present) Chaine(nom);
        g_.NomsJeuxCouleurs[static_cast<size_t>(zone)] = nom;
        break;
      }
      case kFamilles:
        // Seven cells of 4 bytes; without them each value becomes 1.
        if (present && Bloc(octets, 28)) {
          CellulesDepuisOctets(octets, g_.ReglagesFamilles);
        } else {
          g_.ReglagesFamilles.fill(1);
        }
        break;
      // A tree is read straight from the stream: one missing at the end of
      // the stream is an item absent, not a damaged one.
      case kProprietes1:
        if (present && !AlaFin()) p_.LireProprietes1(flux_);
        break;
      case kProprietes2:
        if (present && !AlaFin()) p_.LireProprietes2(flux_);
        break;
      case kCouleurReglage:
        p_.SetCouleurReglage(present && Bloc(octets, 4) ? static_cast<TColor>(LireCardinalLE(octets)) : 15790320);
        break;
      case kVerrouillageMono:
        // Absence and an unknown code differ: a missing block gives {Impose}, while a stored code
        // other than 1, 2 or 4 gives the empty set.
        p_.SetEtatsVerrouillageActif2(present && Bloc(octets, 4)
                                          ? CodeVersEtatsVerrouillage(static_cast<int32_t>(LireCardinalLE(octets)))
                                          : EnsembleEtatCours(TypeEtatCours::Impose));
        break;
      case kD22:
        // Takes 4 bytes from the stream but keeps only the lowest. The fallbacks, 1 here and 2 for
        // D(23), equal those of InitialiserParametresUtilisateur and should change with them.
        g_.D(22) = present && Bloc(octets, 4) ? octets[0] : 1;
        break;
      case kD23:
        g_.D(23) = present && Bloc(octets, 4) ? octets[0] : 2;
        break;
      case kAffichage:
        if (present) {
          p_.LireParametresAffichage(flux_);
        } else {
          p_.InitialiserParametresAffichage();
        }
        break;
      case kPlagesDates2: {
        TypePlagesDates plages{};
        if (present && Bloc(octets, 64)) {
          PlagesDepuisOctets(octets, plages);
        } else {
          // The clock is read once, so that the ranges all begin and end at exactly the same
          // moment.
          const TDateTime maintenant = MaintenantParametres();
          for (TPlageDates& plage : plages) plage = {maintenant, maintenant};
        }
        p_.SetPlagesDates2(plages);
        break;
      }
      case kTableau4: {
        TypeReglagesArchives tableau{};
        // No other branch is needed: without a block the table stays at zero.
        if (present && Bloc(octets, 16)) CellulesDepuisOctets(octets, tableau);
        p_.SetTableauReglages4(tableau);
        break;
      }
      case kColonnesTri: {
        TypeColonnesTriArchives colonnes{};
        // The block is cut by hand below, so the size is checked at compile time: four rows of two
        // 31-byte strings make 4 * 62 = 248. The string [2][1] starts at 62 * 2 + 31 = 155.
        static_assert(sizeof(colonnes) == 248);
        if (present && Bloc(octets, 248)) {
          for (size_t i = 0; i < colonnes.size(); ++i)
            for (size_t j = 0; j < 2; ++j)
              std::memcpy(colonnes[i][j].Octets, octets + 62 * i + 31 * j, 31);
        } else {
          InitialiserColonnesTriArchives(colonnes);
        }
        p_.SetColonnesTriArchives(colonnes);
        break;
      }
      case kImpression:
        DefinitionImpressionDe(base_).Lire(flux_, version_);
        break;
      default:
        break;
    }
  }

  TSupNetBase* base_;
  TStream& flux_;
  IProgression* progression_;
  const TypeVersion& version_;
  TParametresUtilisateur& p_;
  TReglagesGlobauxUtilisateur& g_;
};

// Writes the rows numbered below 100 without any version test, as only the current layout is
// produced. A failure is remembered, yet the remaining items are still written.
class TEcrivainCorps {
 public:
  TEcrivainCorps(TSupNetBase* base, TStream& flux)
      : base_(base), flux_(flux), p_(ParametresUtilisateurDe(base)), g_(ReglagesGlobauxDe(base)) {}

  bool Ecrire() {
    for (const TItemCorps& item : kCorps) {
      if (item.Ligne >= kObsolete) continue;
      if (item.Reglage) {
        uint8_t octets[4] = {};
        // The value is laid out low byte first, so the same buffer serves both widths: 3 gives 03
        // 00 00 00, and a one-byte setting writes just the 03.
        EcrireCardinalLE(octets, static_cast<uint32_t>(p_.GetReglage(item.Reglage)));
        Bloc(octets, TailleReglage(item.Reglage));
      } else {
        EcrireItem(item.Ligne);
      }
    }
    return ok_;
  }

 private:
  // The write stands before ok_ in the expression. The other way round, the first failure would
  // keep the later blocks from being attempted.
  void Bloc(const void* octets, int32_t taille) { ok_ = TWZStream::EcrireBloc(&flux_, octets, taille) && ok_; }
  void Cellule(int32_t valeur) {
    uint8_t octets[4];
    EcrireCardinalLE(octets, static_cast<uint32_t>(valeur));
    Bloc(octets, 4);
  }
  void Chaine(const std::string& texte) {
    const Type_ChaineCourte255 c = Type_ChaineCourte255::DepuisTexte(texte);
    Bloc(c.Octets, sizeof c.Octets);
  }
  // For items written by functions that report their own success; the argument is evaluated first,
  // so the item is written even after an earlier failure.
  void Resultat(bool ecrit) { ok_ = ecrit && ok_; }

  void EcrireItem(uint8_t ligne) {
    uint8_t octets[256] = {};
    switch (ligne) {
      case kDomaine: {
        const uint64_t bits = p_.GetDomaineSemaines().Bits;
        // Only the low 56 bits are stored. The eighth byte stays 0, and the reader clears it in
        // turn.
        for (int i = 0; i < 7; ++i) octets[i] = static_cast<uint8_t>(bits >> (8 * i));
        Bloc(octets, 8);
        break;
      }
      case kCouleurs:
        CellulesVersOctets(p_.GetCouleursPersonnalisees(), octets);
        Bloc(octets, 64);
        break;
      case kPlagesDates1:
        PlagesVersOctets(p_.GetPlagesDates1(), octets);
        Bloc(octets, 64);
        break;
      case kMarquesGenres: {
        const TypeMarquesGenres& marques = p_.GetMarquesParDefautGenres();
        for (size_t i = 0; i < marques.size(); ++i) octets[i] = marques[i] ? 1 : 0;
        Bloc(octets, 6);
        break;
      }
      case kTableau9:
        CellulesVersOctets(p_.GetTableauReglages9(), octets);
        Bloc(octets, 36);
        break;
      case kChoix:
        Resultat(EcrireChoixAffichagePlanning(base_, flux_));
        break;
      case kMarques:
        Resultat(EcrireMarquesArticles(base_, flux_));
        break;
      case kColonnes:
        Resultat(EcrireColonnes(flux_, base_->ChercherTable("FAMILLE")));
        break;
      case kReglagesOccupation:
        Resultat(EcrireReglagesOccupation(&flux_));
        break;
      case kCalendrier: {
        // The reverse of the reader: the article becomes its position in the same index. 0 is
        // written when there is no calendar or no table to look it up in.
        TNetXi* calendriers = TableCalendriers(base_);
        const uint32_t article = p_.GetCalendrier();
        Cellule(calendriers && calendriers->GetXi() && article
                    ? static_cast<int32_t>(XiPositionArticle(calendriers->GetXi(), article, kIndexCalendrierStocke))
                    : 0);
        break;
      }
      case kVisibilite:
        // Each part reports separately, so the four are attempted whatever happens to the first
        // ones.
        Resultat(EcrireVisibiliteMatieres(base_, flux_));
        Resultat(EcrireVisibiliteRessources(base_, flux_));
        Resultat(EcrireVisibiliteEleves(base_, flux_));
        Resultat(EcrirePreferencesVisibilite(base_, flux_));
        break;
      case kGlobal1:
        octets[0] = g_.ReglageGlobal1;
        Bloc(octets, 1);
        break;
      case kPlacesExclues:
        Resultat(EcrirePlacesExclues(&flux_));
        break;
      case kGlobal2:
        Cellule(g_.ReglageGlobal2);
        break;
      case kGlobal3:
        Cellule(g_.ReglageGlobal3);
        break;
      case kTexte1:
      case kTexte2: {
        std::string texte;
        if (ligne == kTexte1) {
          p_.GetTexteReglage1(texte);
        } else {
          p_.GetTexteReglage2(texte);
        }
        Chaine(texte);
        break;
      }
      case kJeu1:
        Chaine(g_.NomsJeuxCouleurs[0]);
        break;
      case kJeu2:
        Chaine(g_.NomsJeuxCouleurs[1]);
        break;
      case kJeu3:
        Chaine(g_.NomsJeuxCouleurs[2]);
        break;
      case kFamilles:
        CellulesVersOctets(g_.ReglagesFamilles, octets);
        Bloc(octets, 28);
        break;
      case kProprietes1:
        p_.EcrireProprietes1(flux_);
        break;
      case kProprietes2:
        p_.EcrireProprietes2(flux_);
        break;
      case kCouleurReglage:
        Cellule(p_.GetCouleurReglage());
        break;
      case kVerrouillageMono:
        Cellule(EtatsVerrouillageVersCode(p_.GetEtatsVerrouillageActif2()));
        break;
      case kD22:
        // Widened to a 4-byte cell, of which the reader takes back the first byte.
        Cellule(g_.D(22));
        break;
      case kD23:
        Cellule(g_.D(23));
        break;
      case kAffichage:
        p_.EcrireParametresAffichage(flux_);
        break;
      case kPlagesDates2:
        PlagesVersOctets(p_.GetPlagesDates2(), octets);
        Bloc(octets, 64);
        break;
      case kTableau4:
        CellulesVersOctets(p_.GetTableauReglages4(), octets);
        Bloc(octets, 16);
        break;
      case kColonnesTri: {
        const TypeColonnesTriArchives& colonnes = p_.GetColonnesTriArchives();
        // Same offsets as in the reader, 62 bytes per row and 31 per string; the two loops have to
        // stay identical.
        for (size_t i = 0; i < colonnes.size(); ++i)
          for (size_t j = 0; j < 2; ++j) std::memcpy(octets + 62 * i + 31 * j, colonnes[i][j].Octets, 31);
        Bloc(octets, 248);
        break;
      }
      case kImpression:
        Resultat(DefinitionImpressionDe(base_).Ecrire(flux_));
        break;
      default:
        break;
    }
  }

  TSupNetBase* base_;
  TStream& flux_;
  TParametresUtilisateur& p_;
  TReglagesGlobauxUtilisateur& g_;
  // Drops to false at the first failure and never returns to true.
  bool ok_ = true;
};

// nombre counts the leading flags of DrapeauxOccupation to set and must not exceed their number.
// The recount flags of the totals, when the base has totals, are all set whatever nombre is.
void DrapeauxRecompteA1(TSupNetBase* base, int nombre) {
  TReglagesGlobauxUtilisateur& g = ReglagesGlobauxDe(base);
  for (int i = 0; i < nombre; ++i) g.DrapeauxOccupation[static_cast<size_t>(i)] = 1;
  if (TTotauxOccupation* totaux = TotauxOccupationDe(base)) totaux->DrapeauxRecompte.fill(1);
}

}  // namespace

// Gives the base a complete set of defaults. LireParametresUtilisateur also comes here when the
// header is refused.
void InitialiserParametresUtilisateur(TSupNetBase* base) {
  if (!base) return;
  TBaseRendueCourante courante(base);
  RecreerParametresUtilisateur(base);
  TParametresUtilisateur& p = ParametresUtilisateurDe(base);
  TReglagesGlobauxUtilisateur& g = ReglagesGlobauxDe(base);
  // Clears the whole record, so any global setting with another default must be set after this
  // line.
  g = {};
  g.D(22) = 1;
  g.D(23) = 2;
  // The index of a palette is not the zone it is applied to: the names are numbered 0, 1, 2, but
  // the third one goes to zone 3.
  constexpr uint8_t kZones[3] = {0, 1, 3};
  for (int zone = 0; zone < 3; ++zone) {
    g.NomsJeuxCouleurs[static_cast<size_t>(zone)] = NomJeuCouleursApplication(zone);
    p.AppliquerJeuCouleurs(kZones[zone], g.NomsJeuxCouleurs[static_cast<size_t>(zone)]);
  }
  // Four of the six flags: the three recount flags and the first other.
  DrapeauxRecompteA1(base, 4);
  InitialiserMarquesArticles(base);
  const TOptionsCatalogueColonnes options{p.GetAvecColonneMatiereSM(), p.GetParametre17()};
  // Built with the options of the settings just recreated, then renumbered, in the same order as
  // the reader's fallback for the columns.
  ConstruireCatalogueColonnes(false, options);
  RenumeroterListes();
  InitialiserChoixAffichagePlanning(base);
  VerifierParametresUtilisateurCharges(base);
  DefinitionImpressionDe(base).Reinitialiser();
}

// Returns no result: a refused header leads to complete defaults, and inside the body each item
// has its own way of dealing with a missing block.
void LireParametresUtilisateur(TSupNetBase* base, TStream& flux, IProgression* progression) {
  if (!base) return;
  TBaseRendueCourante courante(base);
  if (progression) progression->SetValeur(0);
  // Has to precede the construction of the body reader, which keeps a reference to the base's user
  // settings.
  RecreerParametresUtilisateur(base);
  DefinitionImpressionDe(base).Reinitialiser();
  // Built before the header is read because the header writes into its Anciens member.
  TLecteurCorps corps(base, flux, progression);
  if (!LireEnteteParametresUtilisateur(base, flux, corps.Anciens)) {
    InitialiserParametresUtilisateur(base);
    return;
  }
  // Six flags are set after a read, against four after a reset.
  DrapeauxRecompteA1(base, 6);
  corps.Lire();
  if (VersionInferieureAuxNumeros(VersionParametresUtilisateurDe(base), 6, 0, 99, 0, 3))
    // The display parameters are not in the stream: their defaults. The
    // old display flags have no option of the display parameters to set
    // here; they are read past.
    ParametresUtilisateurDe(base).InitialiserParametresAffichage();
  // Comes last, since visibility is worked out from the preferences that the body has just brought
  // in.
  VerifierParametresUtilisateurCharges(base);
}

// Header, body and closing tag are each attempted even if an earlier part failed, which is why ok
// stands after the call in each expression. True means that no failure was reported by any part.
bool EcrireParametresUtilisateur(TSupNetBase* base, TStream& flux) {
  if (!base) return false;
  TBaseRendueCourante courante(base);
  bool ok = EcrireEnteteParametresUtilisateur(base, flux);
  TEcrivainCorps corps(base, flux);
  ok = corps.Ecrire() && ok;
  // Stands outside kCorps, after the last item, so the reader's loop ends without looking for it.
  const uint8_t fin[4] = {3, 'F', 'I', 'N'};
  return TWZStream::EcrireBloc(&flux, fin, 4) && ok;
}

// Completes the preferences, then computes the visibility of subjects, resources and pupils. This
// precedes the check further down, which asks whether a lesson is visible.
void VerifierParametresUtilisateurCharges(TSupNetBase* base) {
  if (!base) return;
  TBaseRendueCourante courante(base);
  CompleterPreferencesVisibilite(base);
  CalculerVisibiliteToutesMatieres(base);
  CalculerVisibiliteToutesRessources(base);
  CalculerVisibiliteTousEleves(base);
  const TypeVersion& version = VersionParametresUtilisateurDe(base);
  // Holds only for releases 6.0.4 and 6.0.5: not before 6.0.4, yet before 6.0.6. Other versions
  // stop here without the search for incomplete lessons.
  if (!VersionInferieureAuxNumeros(version, 6, 0, 4, 0, 3) && VersionInferieureAuxNumeros(version, 6, 0, 6, 0, 3)) {
    std::vector<uint32_t> incomplets;
    ListerCoursRelationsIncompletes(true, incomplets);
    TNetXi* cours = base->ChercherTable("COURS");
    if (incomplets.empty() || !cours || !cours->GetXi()) return;
    bool visible = false;
    {
      // The loop moves the position of the lesson table. The guard's block ends before the message
      // is shown, so the position is already restored by then.
      TPositionGardee garde(cours);
      // XiLire makes the lesson the current record, which is the one EstCoursCourantVisible
      // examines; the order of the two tests therefore matters. A lesson that cannot be read is
      // passed over, and one visible lesson is enough to stop.
      for (uint32_t c : incomplets)
        if (XiLire(cours->GetXi(), c) && EstCoursCourantVisible(base)) {
          visible = true;
          break;
        }
    }
    if (visible)
      AfficherMessage(true, TraduireDefaut("SupParametreUtilisateurActiverExtraire"),
                      TraduireDefaut("SupParametreUtilisateurCoursVides"), TGenreMessage::Information, kBoutonsFermer);
  }
}

}  // namespace tq
