// Streams: the class library's byte streams that formatters, traces and files
// read and write. TStream is the abstract stream; TMemoryStream keeps its
// bytes in memory; TStringStream is a memory stream over a string.
//
// Read and Write move what they can and answer the count; ReadBuffer and
// WriteBuffer require every byte and raise EReadError / EWriteError.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/exception.h"
#include "base/core/objet.h"
#include "base/core/ressources.h"

namespace tq {

TQ_RESSOURCE(Flux, RS_ErreurLecture, "Erreur de lecture du flux");
TQ_RESSOURCE(Flux, RS_ErreurEcriture, "Erreur d'écriture dans le flux");

class EStreamError : public Exception {
 public:
  using Exception::Exception;
};
class EReadError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EFileStreamError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EFOpenError : public EFileStreamError {
 public:
  using EFileStreamError::EFileStreamError;
};
class EFCreateError : public EFileStreamError {
 public:
  using EFileStreamError::EFileStreamError;
};

enum TSeekOrigin : uint8_t { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
 public:
  TQ_CLASSE(TStream, TObject)

  // At most count bytes from the position; the count moved (0 at the end).
  virtual int32_t Read(void* buffer, int32_t count) = 0;
  virtual int32_t Write(const void* buffer, int32_t count) = 0;
  // The new position.
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
  virtual void SetSize(int64_t taille) = 0;
  virtual int64_t GetSize();

  int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(int64_t p) { Seek(p, soBeginning); }
  int64_t Size() { return GetSize(); }

  // Every byte or EReadError "Erreur de lecture du flux".
  void ReadBuffer(void* buffer, int32_t count);
  // Every byte or EWriteError "Erreur d'écriture dans le flux".
  void WriteBuffer(const void* buffer, int32_t count);
  // Copies count bytes of source from its position; count 0 copies the whole
  // source from its first byte. Answers the count copied; a short source or
  // destination raises as above.
  int64_t CopyFrom(TStream& source, int64_t count);

  // Its bytes from the first (Size() of them) when it holds them all in
  // memory, so that a reader can take them where they are; else none. Valid
  // until the stream is next changed.
  virtual const char* OctetsEnMemoire() { return nullptr; }
};

class TMemoryStream : public TStream {
 public:
  TQ_CLASSE(TMemoryStream, TStream)

  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t taille) override;
  int64_t GetSize() override { return static_cast<int64_t>(donnees_.size()); }

  // Room for taille bytes, so that writing up to there copies nothing again.
  void Reserver(int64_t taille);
  void Clear();
  const char* Memory() const { return donnees_.data(); }
  char* Memory() { return donnees_.data(); }
  std::string_view Contenu() const { return {donnees_.data(), donnees_.size()}; }
  const char* OctetsEnMemoire() override { return donnees_.data(); }

 private:
  std::vector<char> donnees_;
  int64_t position_ = 0;
};

// Reads bytes that stay their owner's, who keeps them alive and unchanged
// while the view is read: a part of another stream read without a copy. It
// cannot be written or resized (EWriteError).
class TFluxVue : public TStream {
 public:
  TQ_CLASSE(TFluxVue, TStream)
  TFluxVue(const char* octets, int64_t taille) : octets_(octets), taille_(taille < 0 ? 0 : taille) {}

  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t taille) override;
  int64_t GetSize() override { return taille_; }
  const char* OctetsEnMemoire() override { return octets_; }

 private:
  const char* octets_;
  int64_t taille_;
  int64_t position_ = 0;
};

class TStringStream : public TMemoryStream {
 public:
  TQ_CLASSE(TStringStream, TMemoryStream)

  // Holds texte, positioned at its start.
  explicit TStringStream(std::string_view texte = {});
  std::string DataString() const { return std::string(Contenu()); }
};

}  // namespace tq
