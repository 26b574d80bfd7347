/*
 * Builds, parses and appends checksummed journal records, and works out which batches a base file
 * lacks. Ouvrir reads the journal and LotsAbsents picks what to replay; after that Ajouter writes
 * a batch and Synchroniser makes it durable. A save needs Marquer, then AjouterSauvegarde made
 * durable before the base file is replaced, then Recommencer: a crash on either side of the
 * replacement then leaves a journal that recognises the file on disk.
 */
#include "tools/serveur_substitut/journal_planning.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>

#include "base/text/nom_systeme.h"
#include "platform/fichiers/chemins.h"
#include "platform/fichiers/ecriture_atomique.h"

namespace tq {

namespace {

constexpr char kMagie[8] = {'T', 'Q', 'J', 'R', 'N', 'L', '0', '1'};

// Fed in pieces of at most 1 GiB, each call continuing from the previous value, so the split
// doesn't change the result. Empty input gives 0.
uint32_t Crc(std::string_view octets) {
  uLong c = crc32(0L, Z_NULL, 0);
  // zlib takes at most 4 GiB at a time.
  while (!octets.empty()) {
    const size_t n = std::min<size_t>(octets.size(), 1u << 30);
    c = crc32(c, reinterpret_cast<const Bytef*>(octets.data()), static_cast<uInt>(n));
    octets.remove_prefix(n);
  }
  return static_cast<uint32_t>(c);
}

// Lowest byte first whatever the machine's own order: 24 is written as 18 00 00 00 in hexadecimal.
void Ajouter32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Ajouter64(std::string& s, uint64_t v) {
  for (int i = 0; i < 8; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
uint32_t Lire32(const char* p) {
  uint32_t v = 0;
  // The cast to uint8_t keeps a negative char from spreading its sign bits over v.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(p[i]);
  return v;
}
uint64_t Lire64(const char* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(p[i]);
  return v;
}

std::string Raison(const std::string& chemin, int e) { return NomInterne(chemin) + " : " + MessageSysteme(e); }

}  // namespace

// A write may take only part of the bytes, so the loop resumes after those taken. On failure, some
// of octets may already be in the file.
bool EcrireToutDescripteur(int fd, std::string_view octets) {
  while (!octets.empty()) {
    const ssize_t k = ::write(fd, octets.data(), octets.size());
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) return false;
    if (k == 0) {
      // A write of 0 bytes sets no errno, and the callers build their message from it.
      errno = ENOSPC;
      return false;
    }
    octets.remove_prefix(static_cast<size_t>(k));
  }
  return true;
}

TEmpreinteBase EmpreinteOctets(std::string_view octets) { return {octets.size(), Crc(octets)}; }

std::string EnteteJournal(const TEmpreinteBase& base) {
  std::string s(kMagie, sizeof kMagie);
  Ajouter64(s, base.Taille);
  Ajouter32(s, base.Crc);
  // Crc(s) is computed before the append, so it covers the first 8 + 8 + 4 = 20 bytes and not
  // itself.
  Ajouter32(s, Crc(s));
  return s;
}

// The body is 9 bytes plus the data: a batch of 5 bytes gives a length of 14 and a record of 22
// bytes. The CRC covers the kind, sequence and data, but not the length.
std::string EnregistrementJournal(uint8_t genre, uint64_t sequence, std::string_view donnees) {
  std::string corps;
  corps.reserve(9 + donnees.size());
  corps += static_cast<char>(genre);
  Ajouter64(corps, sequence);
  corps.append(donnees);
  std::string s;
  s.reserve(8 + corps.size());
  Ajouter32(s, static_cast<uint32_t>(corps.size()));
  Ajouter32(s, Crc(corps));
  return s + corps;
}

std::string EnregistrementSauvegarde(uint64_t sequence, const TEmpreinteBase& image, uint64_t jusqua) {
  std::string d;
  Ajouter64(d, image.Taille);
  Ajouter32(d, image.Crc);
  Ajouter64(d, jusqua);
  return EnregistrementJournal(kJournalSauvegarde, sequence, d);
}

// Stops at the first record that fails a check and still returns true, with the records before it.
// Their Donnees point into octets, which must outlive lu.
bool LireJournal(std::string_view octets, TLectureJournal& lu) {
  lu = {};
  if (octets.size() < kTailleEnteteJournal || std::memcmp(octets.data(), kMagie, sizeof kMagie) != 0 ||
      Lire32(octets.data() + 20) != Crc(octets.substr(0, 20)))
    return false;
  lu.Base = {Lire64(octets.data() + 8), Lire32(octets.data() + 16)};
  size_t p = kTailleEnteteJournal;
  uint64_t derniere = 0;
  while (p < octets.size()) {
    const size_t reste = octets.size() - p;
    if (reste < 8) break;
    const uint32_t longueur = Lire32(octets.data() + p);
    // 9 is the kind and sequence with no data. Comparing with reste - 8, which can't wrap after
    // the test above, avoids adding to an unchecked length.
    if (longueur < 9 || longueur > kTailleMaxEnregistrement || longueur > reste - 8) break;
    const std::string_view corps = octets.substr(p + 8, longueur);
    if (Crc(corps) != Lire32(octets.data() + p + 4)) break;
    TEnregistrementJournal e;
    e.Genre = static_cast<uint8_t>(corps[0]);
    e.Sequence = Lire64(corps.data() + 1);
    e.Donnees = corps.substr(9);
    // Sequences start at 1 or more and strictly rise; a repeated or smaller one ends the reading.
    if (e.Sequence <= derniere) break;
    if (e.Genre == kJournalSauvegarde) {
      if (e.Donnees.size() != 20) break;
      e.Image = {Lire64(e.Donnees.data()), Lire32(e.Donnees.data() + 8)};
      e.Jusqua = Lire64(e.Donnees.data() + 12);
      if (e.Jusqua >= e.Sequence) break;
    } else if (e.Genre != kJournalOrdres) {
      break;
    }
    derniere = e.Sequence;
    lu.Enregistrements.push_back(e);
    p += 8 + longueur;
  }
  lu.FinValide = p;
  lu.QueueCoupee = p < octets.size();
  return true;
}

// Example: orders 1, 2 and 3, save 4 with Jusqua 2, orders 5. A file matching the image of save 4
// lacks 3 and 5; one matching only the header lacks 1, 2, 3 and 5. The pointers in lots go into
// lu, which must stay unchanged while they are used.
bool LotsAbsents(const TLectureJournal& lu, const TEmpreinteBase& base, std::vector<const TEnregistrementJournal*>& lots) {
  lots.clear();
  // The last save whose image the file is; else the file the journal follows.
  const TEnregistrementJournal* sauvegarde = nullptr;
  for (const TEnregistrementJournal& e : lu.Enregistrements)
    if (e.Genre == kJournalSauvegarde && e.Image == base) sauvegarde = &e;
  if (!sauvegarde && !(lu.Base == base)) return false;
  const uint64_t depuis = sauvegarde ? sauvegarde->Jusqua : 0;
  for (const TEnregistrementJournal& e : lu.Enregistrements)
    if (e.Genre == kJournalOrdres && e.Sequence > depuis) lots.push_back(&e);
  return true;
}

std::string CheminJournal(const std::string& cheminBase) {
  return PrefixeDossier(cheminBase) + "." + NomDe(cheminBase) + ".journal";
}

TJournalPlanning::~TJournalPlanning() { Fermer(); }

void TJournalPlanning::Fermer() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// On success, contenu must stay alive and unchanged as long as lu is used, since the records point
// into it.
bool TJournalPlanning::Ouvrir(const std::string& chemin, const TEmpreinteBase& base, std::string& contenu,
                              TLectureJournal& lu, std::string& erreur) {
  Fermer();
  chemin_ = chemin;
  contenu.clear();
  lu = {};
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno != ENOENT) {
    erreur = Raison(chemin, errno);
    return false;
  }
  if (fd >= 0) {
    char tampon[1 << 16];
    for (;;) {
      const ssize_t k = ::read(fd, tampon, sizeof tampon);
      if (k < 0 && errno == EINTR) continue;
      if (k < 0) {
        erreur = Raison(chemin, errno);
        ::close(fd);
        return false;
      }
      if (k == 0) break;
      contenu.append(tampon, static_cast<size_t>(k));
    }
    ::close(fd);
  }
  if (fd < 0) {
    // Filled in by hand to equal what reading the new file would give: its base, no records, and
    // an end just after the header.
    lu.Base = base;
    lu.FinValide = kTailleEnteteJournal;
    if (!EcrireFichierAtomique(chemin, EnteteJournal(base), &erreur)) return false;
  } else if (!LireJournal(contenu, lu)) {
    // Written whole before any record: a bad header is damage, not a crash.
    erreur = NomInterne(chemin) + " : en-tête de journal illisible";
    return false;
  } else if (lu.QueueCoupee) {
    const int w = ::open(chemin.c_str(), O_WRONLY | O_CLOEXEC);
    // Without this cut, appended records would land behind the damaged bytes, where LireJournal
    // never reaches them.
    if (w < 0 || ::ftruncate(w, static_cast<off_t>(lu.FinValide)) != 0 || ::fdatasync(w) != 0) {
      erreur = Raison(chemin, errno);
      if (w >= 0) ::close(w);
      return false;
    }
    ::close(w);
  }
  // Numbering goes on from the last good record, as the reader rejects a sequence that doesn't
  // rise.
  sequence_ = lu.Enregistrements.empty() ? 0 : lu.Enregistrements.back().Sequence;
  taille_ = lu.FinValide;
  return OuvrirAjout(erreur);
}

bool TJournalPlanning::OuvrirAjout(std::string& erreur) {
  Fermer();
  fd_ = ::open(chemin_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd_ < 0) {
    erreur = Raison(chemin_, errno);
    return false;
  }
  enAttente_ = false;
  return true;
}

bool TJournalPlanning::Ajouter(std::string_view lot, std::string& erreur) {
  const std::string e = EnregistrementJournal(kJournalOrdres, sequence_ + 1, lot);
  if (!Ecrire(e, erreur)) return false;
  // Kept only once written, with its sequence number, so Recommencer can copy the bytes as they
  // are.
  if (marque_) suite_ += e;
  return true;
}

// Carries the sequence noted by Marquer, so batches appended since then count as absent from the
// image. The record stays out of suite_: after Recommencer the header itself names the image.
bool TJournalPlanning::AjouterSauvegarde(const TEmpreinteBase& image, std::string& erreur) {
  return Ecrire(EnregistrementSauvegarde(sequence_ + 1, image, jusqua_), erreur);
}

bool TJournalPlanning::Ecrire(std::string_view e, std::string& erreur) {
  if (fd_ < 0) {
    erreur = NomInterne(chemin_) + " : journal fermé";
    return false;
  }
  if (!EcrireToutDescripteur(fd_, e)) {
    erreur = Raison(chemin_, errno);
    // A record written in part is cut by the reader, and so would be all
    // that followed it: the journal takes no more, and its flush fails.
    Fermer();
    enAttente_ = true;
    return false;
  }
  // Advanced only after a whole record is written, so a failed one uses up no number.
  ++sequence_;
  taille_ += e.size();
  enAttente_ = true;
  return true;
}

bool TJournalPlanning::Synchroniser(std::string& erreur) {
  if (!enAttente_) return true;
  // After a failed fdatasync a second one may succeed although data was lost, so the file is
  // closed. enAttente_ stays true, and further calls fail until the journal is reopened.
  if (fd_ < 0 || ::fdatasync(fd_) != 0) {
    erreur = fd_ < 0 ? NomInterne(chemin_) + " : journal fermé" : Raison(chemin_, errno);
    Fermer();
    return false;
  }
  enAttente_ = false;
  return true;
}

// sequence_ is not reset, because the batches in suite_ keep their numbers and later ones must
// exceed them.
bool TJournalPlanning::Recommencer(const TEmpreinteBase& base, std::string& erreur) {
  const std::string contenu = EnteteJournal(base) + suite_;
  if (!EcrireFichierAtomique(chemin_, contenu, &erreur)) return false;
  // Reached only once the new file is in place: after a failed write the mark and suite_ remain,
  // so the call can be repeated.
  marque_ = false;
  suite_.clear();
  taille_ = contenu.size();
  // The old descriptor still refers to the replaced file, so appends need a new one.
  return OuvrirAjout(erreur);
}

}  // namespace tq
