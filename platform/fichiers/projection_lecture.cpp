#include "platform/fichiers/projection_lecture.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace tq {

namespace {

// The mappings alive, as the SIGBUS handler sees them: a slot is taken by
// setting its start, and freed by clearing it before the unmapping.
struct TPlace {
  std::atomic<uintptr_t> debut{0};
  std::atomic<uintptr_t> fin{0};
  std::atomic<bool> tronquee{false};
};
constexpr int kPlaces = 64;
TPlace places[kPlaces];
uintptr_t taillePage = 4096;
struct sigaction precedente {};
std::once_flag installation;

// A page of a mapping past the end of its file (another process truncated
// it) raises SIGBUS. From that page on the mapping reads as zeros, and the
// mapping is marked so that its reader fails cleanly instead of the program
// ending. Any other SIGBUS goes where it went before.
void SurSigbus(int signal, siginfo_t* info, void* contexte) {
  const auto adresse = reinterpret_cast<uintptr_t>(info->si_addr);
  for (TPlace& p : places) {
    const uintptr_t debut = p.debut.load(std::memory_order_acquire);
    const uintptr_t fin = p.fin.load(std::memory_order_acquire);
    if (debut == 0 || adresse < debut || adresse >= fin) continue;
    const uintptr_t page = adresse & ~(taillePage - 1);
    if (::mmap(reinterpret_cast<void*>(page), fin - page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
        MAP_FAILED) {
      p.tronquee.store(true, std::memory_order_release);
      return;
    }
  }
  if (precedente.sa_flags & SA_SIGINFO) {
    if (precedente.sa_sigaction) {
      precedente.sa_sigaction(signal, info, contexte);
      return;
    }
  } else if (precedente.sa_handler != SIG_DFL && precedente.sa_handler != SIG_IGN) {
    precedente.sa_handler(signal);
    return;
  }
  // The default action: the fault comes again on return and ends the program.
  struct sigaction defaut {};
  defaut.sa_handler = SIG_DFL;
  ::sigemptyset(&defaut.sa_mask);
  ::sigaction(SIGBUS, &defaut, nullptr);
}

void InstallerGestionnaire() {
  const long page = ::sysconf(_SC_PAGESIZE);
  if (page > 0) taillePage = static_cast<uintptr_t>(page);
  struct sigaction a {};
  a.sa_sigaction = &SurSigbus;
  a.sa_flags = SA_SIGINFO;
  ::sigemptyset(&a.sa_mask);
  ::sigaction(SIGBUS, &a, &precedente);
}

TPlace* Reserver(const void* octets, int64_t taille) {
  std::call_once(installation, InstallerGestionnaire);
  const auto debut = reinterpret_cast<uintptr_t>(octets);
  for (TPlace& p : places) {
    uintptr_t libre = 0;
    if (!p.debut.compare_exchange_strong(libre, 1, std::memory_order_acq_rel)) continue;
    p.tronquee.store(false, std::memory_order_relaxed);
    p.fin.store(debut + static_cast<uintptr_t>(taille), std::memory_order_release);
    p.debut.store(debut, std::memory_order_release);
    return &p;
  }
  return nullptr;
}

}  // namespace

TProjectionLecture::TProjectionLecture(int fd, int64_t taille) {
  if (fd < 0 || taille <= 0 || static_cast<uint64_t>(taille) > SIZE_MAX) return;
  void* p = ::mmap(nullptr, static_cast<size_t>(taille), PROT_READ, MAP_PRIVATE, fd, 0);
  if (p == MAP_FAILED) return;
  place_ = Reserver(p, taille);
  if (!place_) {
    // Without a slot a truncation could not be caught: no mapping.
    ::munmap(p, static_cast<size_t>(taille));
    return;
  }
  // Read once from start to end.
  ::madvise(p, static_cast<size_t>(taille), MADV_SEQUENTIAL);
  octets_ = static_cast<const char*>(p);
  taille_ = taille;
}

TProjectionLecture::~TProjectionLecture() {
  if (!octets_) return;
  auto* p = static_cast<TPlace*>(place_);
  p->debut.store(0, std::memory_order_release);
  ::munmap(const_cast<char*>(octets_), static_cast<size_t>(taille_));
}

bool TProjectionLecture::Tronquee() const {
  return place_ && static_cast<const TPlace*>(place_)->tronquee.load(std::memory_order_acquire);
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
