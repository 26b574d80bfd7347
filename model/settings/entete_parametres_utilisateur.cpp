/*
 * Moves the fixed 256-byte header of the user parameters between a stream and the settings of one
 * base, and holds the replaceable procedure through which blocks are read. Reading decodes the
 * version from the first 128 bytes, because the meaning of several cells depends on it, then
 * applies the cells to the user settings and to the global ones. Writing fills a zeroed buffer
 * cell by cell and sends it in one call. Both directions take the Boolean settings from one table
 * of offsets, so a change there moves both.
 */
#include "model/settings/entete_parametres_utilisateur.h"

#include <cstring>

#include "base/core/progression.h"
#include "base/flux/flux.h"
#include "base/version/version.h"
#include "model/base/sup_net_base.h"
#include "model/settings/reglages_globaux.h"
#include "model/settings/parametres_utilisateur.h"
#include "model/settings/reglages_globaux.h"
#include "model/settings/wz_stream.h"
#include "net/commun/octets.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/jours_ouvres.h"

namespace tq {

namespace {

// The result is that of the block alone; the progress never alters it. At position 512 of 2048 the
// value is 512 * 10 / 2048 = 2 by integer division, and an empty stream gives 0 instead of a
// division by zero.
bool LectureStandard(TStream& flux, void* tampon, int32_t taille, IProgression* progression) {
  const bool lu = TWZStream::LireBloc(&flux, tampon, taille);
  if (progression) {
    const int64_t total = flux.GetSize();
    progression->SetValeur(total > 0 ? static_cast<int32_t>(flux.Position() * 10 / total) : 0);
    progression->SetValeurMax(10);
  }
  return lu;
}

// One procedure for the whole program, not one per base: the reference returned lets
// InstallerLireBufferParametres replace it in place.
TLectureBufferParametres& Lecture() {
  static TLectureBufferParametres lecture = LectureStandard;
  return lecture;
}

// D1 to D12: the value that stands for 0, on writing and on reading (D6
// differs: written 2, read 3).
constexpr uint8_t kDefautsEcritsD[12] = {13, 15, 3, 2, 2, 2, 2, 2, 2, 2, 1, 2};
constexpr uint8_t kDefautsLusD[12] = {13, 15, 3, 2, 2, 3, 2, 2, 2, 2, 1, 2};
// Byte offset of D1. The twelve values follow at 4 bytes each, so D12 is at 196 + 4 * 11 = 240,
// just before the cell at 244.
constexpr int kCelluleD1 = 196;

// The Boolean settings kept in a cell of their own: (offset, number).
struct TCelluleReglage {
  int Decalage;
  int Numero;
};
constexpr TCelluleReglage kBooleens[] = {{20, 1},  {32, 3},  {36, 4},  {52, 6},  {56, 7},  {64, 9},
                                         {88, 12}, {92, 13}, {100, 14}, {128, 15}, {144, 16}};

class TEntete {
 public:
  uint8_t Octets[kTailleEnteteParametresUtilisateur] = {};
  // decalage is a byte offset, not a cell number, and must not exceed 252 or the four bytes would
  // run past the buffer.
  int32_t Cellule(int decalage) const { return static_cast<int32_t>(LireCardinalLE(Octets + decalage)); }
  void SetCellule(int decalage, int32_t v) { EcrireCardinalLE(Octets + decalage, static_cast<uint32_t>(v)); }
};

}  // namespace

// The conversion loses detail: any set that is not empty is written as 2 and comes back as
// {Impose} alone.
int32_t EtatsVerrouillageVersCode(TypeEnsembleEtatCours etats) { return etats == 0 ? 0 : 2; }

TypeEnsembleEtatCours CodeVersEtatsVerrouillage(int32_t code) {
  return code == 1 || code == 2 || code == 4 ? EnsembleEtatCours(Impose) : 0;
}

bool LireBufferParametres(TStream& flux, void* tampon, int32_t taille, IProgression* progression) {
  return Lecture()(flux, tampon, taille, progression);
}

void InstallerLireBufferParametres(TLectureBufferParametres lecture) {
  Lecture() = lecture ? lecture : LectureStandard;
}

bool LireEnteteParametresUtilisateur(TSupNetBase* base, TStream& flux, TDrapeauxAffichageAnciens& anciens) {
  TEntete e;
  if (!base || flux.Read(e.Octets, 128) != 128) return false;
  // A reference into the base's state: the body reader later chooses its items by this same
  // version.
  TypeVersion& version = VersionParametresUtilisateurDe(base);
  version.Majeur = static_cast<uint32_t>(e.Cellule(0));
  version.Mineur = static_cast<uint32_t>(e.Cellule(4));
  version.Release = static_cast<uint32_t>(e.Cellule(8));
  // Cell 28 has two meanings: the build from 5.0.0 on, and the shared F3 and F4 flag before
  // 4.0.99. Versions between the two use it for neither.
  if (!VersionAvant(version, 5, 0, 0)) version.Build = static_cast<uint32_t>(e.Cellule(28));
  if (flux.Read(e.Octets + 128, 128) != 128 || VersionAvant(version, 3, 1, 99)) return false;

  TParametresUtilisateur& p = ParametresUtilisateurDe(base);
  TReglagesGlobauxUtilisateur& g = ReglagesGlobauxDe(base);
  p.SetEtatsVerrouillageActif1(CodeVersEtatsVerrouillage(e.Cellule(16)));
  for (const TCelluleReglage& c : kBooleens) p.SetReglage(c.Numero, e.Cellule(c.Decalage) == 1);
  const uint8_t reglage02 = static_cast<uint8_t>(e.Cellule(24));
  // Only 1 and 2 are accepted; any other stored value, 0 included, becomes 2.
  p.SetReglage02(reglage02 == 1 || reglage02 == 2 ? reglage02 : 2);
  anciens = {};
  if (VersionAvant(version, 4, 0, 99)) anciens.F3F4 = e.Cellule(28) == 1;
  p.SetReglage05(static_cast<uint8_t>(e.Cellule(48)));
  // From 7.0.6 on the body carries setting 8 in its row 86. For older streams that row keeps the
  // value set here, since it is marked to leave an absent setting alone.
  if (VersionAvant(version, 7, 0, 6)) p.SetReglage08(e.Cellule(60) == 1);
  p.SetReglage10(e.Cellule(68));
  p.SetReglage11(e.Cellule(72));
  // Before 4.0.99 the first and last day are stored as indices among the worked days and must be
  // turned into days, with the default worked days when the base has none. Later streams hold the
  // day itself.
  if (VersionAvant(version, 4, 0, 99)) {
    static const TJoursOuvres parDefaut;
    const TJoursOuvres* jours = JoursOuvresDe(base);
    const TJoursOuvres& j = jours ? *jours : parDefaut;
    p.SetPremierJour(static_cast<uint8_t>(j.GetJourOuvreDIndice(e.Cellule(76))));
    p.SetDernierJour(static_cast<uint8_t>(j.GetJourOuvreDIndice(e.Cellule(80))));
  } else {
    p.SetPremierJour(static_cast<uint8_t>(e.Cellule(76)));
    p.SetDernierJour(static_cast<uint8_t>(e.Cellule(80)));
  }
  p.SetNombreJours(e.Cellule(84));
  const uint8_t format = static_cast<uint8_t>(e.Cellule(96));
  // 0 is not a usable format here, so it is replaced by 6 before it reaches the base's state.
  FormatDureeParDefautDe(base) = format == 0 ? 6 : format;
  if (VersionAvant(version, 6, 0, 99)) anciens.F1 = e.Cellule(104) == 1;
  for (int i = 0; i < 12; ++i) {
    const uint8_t d = static_cast<uint8_t>(e.Cellule(kCelluleD1 + 4 * i));
    // A stored 0 asks for the default: for D2, i is 1, the cell is at 200, and a 0 there gives 15.
    g.ReglagesOccupation[static_cast<size_t>(i)] = d == 0 ? kDefautsLusD[i] : d;
  }
  // Cell 244 tells whether cell 248 holds a value. The -1 marks its absence, which leaves 0 free
  // as a real value.
  p.SetReglage17(e.Cellule(244) != 0 ? e.Cellule(248) : -1);
  p.SetReglage18(e.Cellule(108) == 1 ? e.Cellule(252) == 1 : true);
  return true;
}

bool EcrireEnteteParametresUtilisateur(TSupNetBase* base, TStream& flux) {
  const TParametresUtilisateur& p = ParametresUtilisateurDe(base);
  const TReglagesGlobauxUtilisateur& g = ReglagesGlobauxDe(base);
  TEntete e;
  // These four cells announce 7.0.7 build 5. The reader picks its layout from them, so they have
  // to change together with the layout written.
  e.SetCellule(0, 7);
  e.SetCellule(4, 0);
  e.SetCellule(8, 7);
  e.SetCellule(28, 5);
  e.SetCellule(16, EtatsVerrouillageVersCode(p.GetEtatsVerrouillageActif1()));
  for (const TCelluleReglage& c : kBooleens) e.SetCellule(c.Decalage, p.GetReglage(c.Numero));
  e.SetCellule(24, p.GetReglage02());
  e.SetCellule(48, p.GetModeSites() & 0x7F);
  e.SetCellule(68, p.GetReglage10());
  e.SetCellule(72, p.GetReglage11());
  e.SetCellule(76, p.GetPremierJour());
  e.SetCellule(80, p.GetDernierJour());
  e.SetCellule(84, p.GetNombreJours());
  e.SetCellule(96, FormatDureeParDefautDe(base));
  // Marks cell 252 as filled; without it the reader would take setting 18 as true whatever that
  // cell holds.
  e.SetCellule(108, 1);
  for (int i = 0; i < 12; ++i) {
    const uint8_t d = g.ReglagesOccupation[static_cast<size_t>(i)];
    e.SetCellule(kCelluleD1 + 4 * i, d == 0 ? kDefautsEcritsD[i] : d);
  }
  const int32_t reglage17 = p.GetReglage17();
  e.SetCellule(244, reglage17 == -1 ? 0 : 1);
  if (reglage17 != -1) e.SetCellule(248, reglage17);
  e.SetCellule(252, p.GetReglage18());
  return flux.Write(e.Octets, kTailleEnteteParametresUtilisateur) == kTailleEnteteParametresUtilisateur;
}

}  // namespace tq
