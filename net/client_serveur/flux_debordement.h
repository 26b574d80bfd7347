// TFluxDebordement: a stream that keeps its bytes in memory up to a threshold
// and, past it, in a file of its own in a given folder. The file has no name
// (or loses it at once), so it goes with the stream, even when the process
// dies. For the large streams received from the server: a planning's base
// may not fit in memory twice. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/flux/flux.h"

namespace tq {

class TFluxDebordement : public TStream {
 public:
  TQ_CLASSE(TFluxDebordement, TStream)

  // dossier answers the folder (code page 1252, created when missing); it is
  // asked only once the threshold is passed. seuil: the bytes kept in memory.
  TFluxDebordement(std::function<std::string()> dossier, int64_t seuil);
  ~TFluxDebordement() override;
  TFluxDebordement(const TFluxDebordement&) = delete;
  TFluxDebordement& operator=(const TFluxDebordement&) = delete;

  int32_t Read(void* buffer, int32_t count) override;
  // Moving to the file raises EFCreateError; a write the disk refuses
  // answers less than count.
  int32_t Write(const void* buffer, int32_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  // Past the threshold, the bytes move to the file first (EFCreateError);
  // EWriteError when the file cannot take the size.
  void SetSize(int64_t taille) override;
  int64_t GetSize() override { return fd_ < 0 ? memoire_.GetSize() : taille_; }

  bool EnFichier() const { return fd_ >= 0; }

 private:
  void Deborder();

  std::function<std::string()> dossier_;
  int64_t seuil_;
  TMemoryStream memoire_;
  int fd_ = -1;
  int64_t position_ = 0;  // in the file
  int64_t taille_ = 0;
};

}  // namespace tq
