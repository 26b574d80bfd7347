#include "platform/fichiers/projection_lecture.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

namespace tq {

TProjectionLecture::TProjectionLecture(int fd, int64_t taille) {
  if (fd < 0 || taille <= 0 || static_cast<uint64_t>(taille) > SIZE_MAX) return;
  void* p = ::mmap(nullptr, static_cast<size_t>(taille), PROT_READ, MAP_PRIVATE, fd, 0);
  if (p == MAP_FAILED) return;
  // Read once from start to end.
  ::madvise(p, static_cast<size_t>(taille), MADV_SEQUENTIAL);
  octets_ = static_cast<const char*>(p);
  taille_ = taille;
}

TProjectionLecture::~TProjectionLecture() {
  if (octets_) ::munmap(const_cast<char*>(octets_), static_cast<size_t>(taille_));
}

void TProjectionLecture::OublierAvant(int64_t position) {
  if (!octets_) return;
  const int64_t page = ::sysconf(_SC_PAGESIZE);
  if (page <= 0) return;
  const int64_t fin = (position < taille_ ? position : taille_) / page * page;
  if (fin <= oublie_) return;
  ::madvise(const_cast<char*>(octets_) + oublie_, static_cast<size_t>(fin - oublie_), MADV_DONTNEED);
  oublie_ = fin;
}

}  // namespace tq
