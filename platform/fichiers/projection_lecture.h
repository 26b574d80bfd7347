// A read-only mapping of the first bytes of an open file, so that a reader
// takes them where they lie instead of copying the file into memory. The
// files of this system are replaced by renaming, never truncated in place;
// when another program truncates one under a mapping, the pages past its
// new end read as zeros instead of raising SIGBUS, and Tronquee() says so:
// the reader checks it before it trusts what it read.
#pragma once

#include <cstdint>

namespace tq {

class TProjectionLecture {
 public:
  // Maps taille bytes of fd from its start; Octets() is null when that fails
  // (or taille is 0). fd stays the caller's and may be closed afterwards.
  TProjectionLecture(int fd, int64_t taille);
  ~TProjectionLecture();
  TProjectionLecture(const TProjectionLecture&) = delete;
  TProjectionLecture& operator=(const TProjectionLecture&) = delete;

  const char* Octets() const { return octets_; }
  int64_t Taille() const { return taille_; }
  // Whether a page was found past the file's end since the mapping was made.
  bool Tronquee() const;
  // The pages wholly before position leave the process's memory; touched
  // again, they are read again from the file.
  void OublierAvant(int64_t position);

 private:
  const char* octets_ = nullptr;
  int64_t taille_ = 0;
  int64_t oublie_ = 0;
  void* place_ = nullptr;  // its slot in the table the SIGBUS handler reads
};

}  // namespace tq
