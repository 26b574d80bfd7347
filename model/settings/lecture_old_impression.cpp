/*
 * Moves a stream past old print settings in three calls and discards what it reads. The stored
 * version decides which blocks are present and how large they are, so each call needs the stream
 * at the start of its part. Parts one and two report a wrong size; part three returns nothing.
 */
#include "model/settings/lecture_old_impression.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/flux/flux.h"
#include "model/settings/wz_stream.h"
#include "net/commun/octets.h"

namespace tq {

namespace {

// The first of the two blocks whose size changed with the versions of 4.0.
int32_t TailleBlocA(const TypeVersion& v) {
  // The first test that holds decides, so the thresholds must stay in ascending order: 4.0.5 fails
  // the first, passes the second and gives 4488.
  if (VersionAvant(v, 4, 0, 1)) return 4480;
  if (VersionAvant(v, 4, 0, 7)) return 4488;
  if (VersionAvant(v, 4, 0, 8)) return 4500;
  if (VersionAvant(v, 4, 0, 11)) return 4508;
  if (VersionAvant(v, 4, 0, 13)) return 4516;
  if (VersionAvant(v, 4, 0, 99)) return 4520;
  return 4536;
}

int32_t TailleBlocB(const TypeVersion& v) {
  if (VersionAvant(v, 4, 0, 11)) return 2808;
  if (VersionAvant(v, 4, 0, 13)) return 2812;
  if (VersionAvant(v, 4, 0, 99)) return 2816;
  return 2840;
}

// Reads a block of that size past; true when it had that size.
bool SauterBloc(TStream& flux, int32_t taille) {
  std::vector<uint8_t> tampon(static_cast<size_t>(taille));
  return TWZStream::LireBloc(&flux, tampon.data(), taille);
}

}  // namespace

bool TLectureOldImpression::LirePartie1(TStream& flux, const TypeVersion& version) {
  const bool avant4 = VersionAvant(version, 4, 0, 0);
  const bool avant4099 = VersionAvant(version, 4, 0, 99);
  bool lu = true;
  // SauterBloc stands before && so that a block is still read after an earlier one failed; lu then
  // stays false.
  auto sauter = [&](int32_t taille) { lu = SauterBloc(flux, taille) && lu; };
  if (avant4099 && !avant4) sauter(TailleBlocA(version));
  if (!avant4) sauter(TailleBlocB(version));
  if (!avant4) sauter(7808);
  sauter(4428);
  if (!avant4) sauter(604);
  sauter(6);
  sauter(256);
  sauter(256);
  // From 4.0.0 up to 4.0.99 block A is read twice, first and last; below 4.0.0 only here, with
  // 4480 bytes.
  if (avant4099) sauter(TailleBlocA(version));
  return lu;
}

bool TLectureOldImpression::LirePartie2(TStream& flux, const TypeVersion& version) {
  const int32_t taille = VersionAvant(version, 4, 0, 4) ? 1004 : 2004;
  uint8_t entete[8];
  if (flux.Read(entete, 8) != 8 || static_cast<int32_t>(LireCardinalLE(entete + 4)) != taille) return false;
  const int64_t debut = flux.Position();
  // A negative count becomes 0: no record is read and the result is true.
  const int32_t nombre = std::max(static_cast<int32_t>(LireCardinalLE(entete)), 0);
  std::vector<uint8_t> enregistrement(static_cast<size_t>(taille));
  for (int32_t i = 0; i < nombre; ++i)
    if (flux.Read(enregistrement.data(), taille) != taille) {
      // Past the stored list, as far as the stream goes.
      flux.SetPosition(std::min(debut + int64_t{nombre} * taille, flux.GetSize()));
      return false;
    }
  return true;
}

void TLectureOldImpression::LirePartie3(TStream& flux, const TypeVersion& version) {
  SauterBloc(flux, VersionAvant(version, 4, 0, 99) ? 8 : 10);
}

}  // namespace tq
