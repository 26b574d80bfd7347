// The journal of a hosted planning: an append-only companion of its base
// file (".<name>.journal", beside it, like its lock file) holding every batch
// of modification orders applied since the base was last saved, so that an
// answered change survives a crash of the stand-in.
//
// Layout (little-endian): a 24-byte header, "TQJRNL01", the size (uint64)
// and CRC-32 (uint32) of the base file the journal follows, the CRC-32 of
// those 20 bytes; then records, each: body length L (uint32), CRC-32 of the
// body (uint32), the body: kind (1 byte), sequence (uint64, increasing),
// data. Kind 1: the orders, one TNotificationsReseau as the stand-in sends
// it. Kind 2, a save begun: the size (uint64) and CRC-32 (uint32) of the
// image and the last sequence it holds (uint64).
//
// Which batches a base file still lacks: all of them when it is the file of
// the header; those after the last save whose image it is, otherwise; none
// (the journal is someone else's) when it is neither.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

// What names one content of a base file.
struct TEmpreinteBase {
  uint64_t Taille = 0;
  uint32_t Crc = 0;
  bool operator==(const TEmpreinteBase&) const = default;
};
TEmpreinteBase EmpreinteOctets(std::string_view octets);

inline constexpr uint8_t kJournalOrdres = 1;
inline constexpr uint8_t kJournalSauvegarde = 2;
inline constexpr size_t kTailleEnteteJournal = 24;
inline constexpr size_t kTailleTeteEnregistrement = 8 + 1 + 8;
// A body longer than this is damage, not a batch.
inline constexpr uint32_t kTailleMaxEnregistrement = 1u << 30;

struct TEnregistrementJournal {
  uint8_t Genre = 0;
  uint64_t Sequence = 0;
  std::string_view Donnees;  // into the bytes read
  TEmpreinteBase Image;      // of a save
  uint64_t Jusqua = 0;       // of a save
};

struct TLectureJournal {
  TEmpreinteBase Base;
  std::vector<TEnregistrementJournal> Enregistrements;
  // The end of the last good record: what follows is a torn or damaged tail.
  uint64_t FinValide = 0;
  bool QueueCoupee = false;
};

// The header and the good records of octets; false (nothing usable) when
// the header itself is missing or damaged.
bool LireJournal(std::string_view octets, TLectureJournal& lu);

// The bytes of a header and of a record.
std::string EnteteJournal(const TEmpreinteBase& base);
std::string EnregistrementJournal(uint8_t genre, uint64_t sequence, std::string_view donnees);
std::string EnregistrementSauvegarde(uint64_t sequence, const TEmpreinteBase& image, uint64_t jusqua);

// The batches (kind 1) that a base file of that print lacks, in order; false
// when the journal does not follow that file.
bool LotsAbsents(const TLectureJournal& lu, const TEmpreinteBase& base, std::vector<const TEnregistrementJournal*>& lots);

// The companion journal of a base file.
std::string CheminJournal(const std::string& cheminBase);

// Writes all of octets to fd; false with errno set.
bool EcrireToutDescripteur(int fd, std::string_view octets);

// The journal file of one base, open for appending. Main thread only.
class TJournalPlanning {
 public:
  TJournalPlanning() = default;
  ~TJournalPlanning();
  TJournalPlanning(const TJournalPlanning&) = delete;
  TJournalPlanning& operator=(const TJournalPlanning&) = delete;

  // Reads the journal at chemin (system name) into lu (contenu keeps its
  // bytes), cuts a torn tail off the file, and opens it for appending; a
  // missing journal is created for base. False with the reason.
  bool Ouvrir(const std::string& chemin, const TEmpreinteBase& base, std::string& contenu, TLectureJournal& lu,
              std::string& erreur);
  bool Ouvert() const { return fd_ >= 0; }

  // Appends one batch of orders (written, not yet durable); false with the
  // reason, and the journal closed.
  bool Ajouter(std::string_view lot, std::string& erreur);
  // Appends the record of a save begun at Marquer, whose image is image.
  bool AjouterSauvegarde(const TEmpreinteBase& image, std::string& erreur);
  uint64_t Sequence() const { return sequence_; }
  // Makes what was appended durable; true when nothing waits.
  bool Synchroniser(std::string& erreur);
  bool EnAttente() const { return enAttente_; }
  uint64_t Taille() const { return taille_; }

  // From now on the batches appended are kept for Recommencer: those of a
  // save's image end here.
  void Marquer() {
    marque_ = true;
    jusqua_ = sequence_;
    suite_.clear();
  }
  // The journal replaced by one that follows base and holds the batches
  // appended since Marquer. False with the reason (the old journal then
  // stays, still open).
  bool Recommencer(const TEmpreinteBase& base, std::string& erreur);
  void Fermer();

 private:
  bool OuvrirAjout(std::string& erreur);
  bool Ecrire(std::string_view enregistrement, std::string& erreur);

  std::string chemin_;
  int fd_ = -1;
  uint64_t sequence_ = 0;
  uint64_t taille_ = 0;
  bool enAttente_ = false;
  bool marque_ = false;
  uint64_t jusqua_ = 0;
  std::string suite_;  // the batches appended since Marquer
};

}  // namespace tq
