/*
 * Implements the byte streams on top of three primitives, Read, Write and Seek, which each
 * concrete stream supplies. TStream derives the strict transfers and CopyFrom from them, turning a
 * short count into an exception. TMemoryStream owns a growing vector, while TFluxVue reads bytes
 * owned elsewhere and refuses writing. Both allow a position past the end, where reading gives 0
 * bytes.
 */
#include "base/flux/flux.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/memoire/grandes_pages.h"

namespace tq {

namespace {

// Room for capacite bytes. A large new block is advised huge pages before
// the content is copied into it: the content of a whole base file would
// otherwise be written into fresh memory page by page.
void AgrandirMemoire(std::vector<char>& donnees, size_t capacite) {
  if (capacite <= donnees.capacity()) return;
  std::vector<char> neuf;
  // The order matters: reserve obtains the block without writing to it, the advice is given, and
  // only then does the insert touch its pages.
  neuf.reserve(capacite);
  ConseillerGrandesPages(neuf.data(), neuf.capacity());
  neuf.insert(neuf.end(), donnees.begin(), donnees.end());
  donnees.swap(neuf);
}

}  // namespace

// Default for streams that know no size of their own: goes to the end and back, so Seek must work
// in both directions.
int64_t TStream::GetSize() {
  int64_t pos = Seek(0, soCurrent);
  int64_t taille = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return taille;
}

void TStream::ReadBuffer(void* buffer, int32_t count) {
  // A zero or negative count is accepted and moves nothing.
  if (count > 0 && Read(buffer, count) != count) throw EReadError(ChargerRessource(Flux_RS_ErreurLecture));
}

void TStream::WriteBuffer(const void* buffer, int32_t count) {
  if (count > 0 && Write(buffer, count) != count) throw EWriteError(ChargerRessource(Flux_RS_ErreurEcriture));
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  // Count 0 rewinds the source first; an empty source then copies nothing and answers 0.
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  // From a stream holding them all in memory: the bytes are written from
  // where they are.
  const char* octets = &source != this ? source.OctetsEnMemoire() : nullptr;
  // Taken only when the source really holds count more bytes; otherwise the block loop below runs
  // and raises where the source ends. A stream copied into itself is kept out, since a write could
  // move the memory being read.
  if (octets && count > 0 && source.Position() >= 0 && count <= source.Size() - source.Position()) {
    const int64_t debut = source.Position();
    for (int64_t fait = 0; fait < count;) {
      // WriteBuffer counts in 32 bits, so a larger copy goes out in several pieces.
      const int32_t n = static_cast<int32_t>(std::min<int64_t>(count - fait, std::numeric_limits<int32_t>::max()));
      WriteBuffer(octets + debut + fait, n);
      fait += n;
    }
    // Nothing was read through the source, so its position is advanced by hand to where reading
    // would have left it.
    source.SetPosition(debut + count);
    return count;
  }
  char tampon[65536];
  int64_t reste = count;
  while (reste > 0) {
    int32_t n = static_cast<int32_t>(std::min<int64_t>(reste, sizeof tampon));
    // 150000 bytes pass as 65536, 65536 and 18928. When the source falls short, the blocks already
    // written stay in the destination.
    source.ReadBuffer(tampon, n);
    WriteBuffer(tampon, n);
    reste -= n;
  }
  return count;
}

// --------------------------------------------------------------- TMemoryStream

int32_t TMemoryStream::Read(void* buffer, int32_t count) {
  const int64_t taille = GetSize();
  if (count <= 0 || position_ >= taille) return 0;
  int32_t n = static_cast<int32_t>(std::min<int64_t>(count, taille - position_));
  std::memcpy(buffer, donnees_.data() + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

int32_t TMemoryStream::Write(const void* buffer, int32_t count) {
  if (count <= 0) return 0;
  const int64_t fin = position_ + count;
  // The sum is made in 64 bits, so it cannot wrap before this test; a refused write leaves content
  // and position unchanged.
  if (fin > std::numeric_limits<int32_t>::max()) throw EWriteError(ChargerRessource(Flux_RS_ErreurEcriture));
  const auto* octets = static_cast<const char*>(buffer);
  const auto debut = static_cast<size_t>(position_);
  // Growing at least twofold keeps a run of small writes from copying the content each time: with
  // capacity 100, an end at 120 asks for 200.
  if (static_cast<size_t>(fin) > donnees_.capacity())
    AgrandirMemoire(donnees_, std::max(static_cast<size_t>(fin), 2 * donnees_.capacity()));
  // A gap before the bytes reads as zeros.
  if (debut > donnees_.size()) donnees_.resize(debut);
  // The part that overwrites existing bytes. With size 10, position 8 and count 5, 2 bytes are
  // overwritten and 3 appended, and the position becomes 13.
  const size_t dedans = std::min(static_cast<size_t>(count), donnees_.size() - debut);
  if (dedans > 0) std::memcpy(donnees_.data() + debut, octets, dedans);
  // What goes past the end is appended, never zeroed first.
  donnees_.insert(donnees_.end(), octets + dedans, octets + count);
  position_ = fin;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? position_ : GetSize();
  // Before the start stays at the start; beyond the end is allowed (a write
  // there fills the gap with zeros).
  position_ = std::max<int64_t>(0, base + offset);
  return position_;
}

void TMemoryStream::SetSize(int64_t taille) {
  if (taille < 0) taille = 0;
  if (taille > std::numeric_limits<int32_t>::max()) throw EWriteError(ChargerRessource(Flux_RS_ErreurEcriture));
  // Growing fills the new bytes with zeros and leaves the position alone; shrinking pulls it back
  // to the new end.
  donnees_.resize(static_cast<size_t>(taille));
  if (position_ > taille) position_ = taille;
}

void TMemoryStream::Reserver(int64_t taille) {
  // Changes the capacity only, never the size; a value out of range is ignored, as this is just a
  // hint.
  if (taille > 0 && taille <= std::numeric_limits<int32_t>::max()) AgrandirMemoire(donnees_, static_cast<size_t>(taille));
}

void TMemoryStream::Clear() {
  donnees_.clear();
  // clear alone would keep the capacity; this asks for the memory to be given back.
  donnees_.shrink_to_fit();
  position_ = 0;
}

// ---------------------------------------------------------------- TFluxVue

int32_t TFluxVue::Read(void* buffer, int32_t count) {
  if (count <= 0 || position_ >= taille_) return 0;
  const int32_t n = static_cast<int32_t>(std::min<int64_t>(count, taille_ - position_));
  std::memcpy(buffer, octets_ + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

int32_t TFluxVue::Write(const void*, int32_t count) {
  // An empty write is no error, even on a read-only view.
  if (count <= 0) return 0;
  throw EWriteError(ChargerRessource(Flux_RS_ErreurEcriture));
}

int64_t TFluxVue::Seek(int64_t offset, TSeekOrigin origin) {
  const int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? position_ : taille_;
  position_ = std::max<int64_t>(0, base + offset);
  return position_;
}

void TFluxVue::SetSize(int64_t) { throw EWriteError(ChargerRessource(Flux_RS_ErreurEcriture)); }

TStringStream::TStringStream(std::string_view texte) {
  Write(texte.data(), static_cast<int32_t>(texte.size()));
  // The write left the position at the end; readers expect the text from its first byte.
  SetPosition(0);
}

}  // namespace tq
