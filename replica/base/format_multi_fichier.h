// The formatters of the bases stored one file per table (before version 7):
// each table in a file of its own (named after the base with the table's
// tag), without header or behind a 316-byte header, and the control file
// that holds the base parameters. One of them still writes a file of that
// kind for a file object that holds a single table.
//
// A per-table file holds one data object, the table: its first record place
// is all 0xFF and never an article, and an article's Numero is the byte
// position of its record in the file. Every size read is checked against
// what is left: a damaged file raises EExceptionLectureStream.
//
// Header (TNetXiMultiFichierAvecEnteteFormatter), 316 bytes: the format
// identifier (UInt16), 2, 0, the writing program's version record (272),
// the base identifier (short string 39). The counter classes follow it with
// the table's IDENT counter (Int32).
#pragma once

#include <cstdint>
#include <string>

#include "net/fichiers/net_formatter.h"

namespace tq {

class TNetXi;

class TNetXiMultiFichierFormatter : public TNetFormatter {
 public:
  TQ_CLASSE_NET_FORMATTER(TNetXiMultiFichierFormatter, TNetFormatter)
  using TNetFormatter::TNetFormatter;

  Ref<IResultat> LireEnteteFichier() override;
  // True the first time only: a file yields one data object and no command.
  bool LireDonnees() override;
  // The file's data object 0, read straight from the position.
  void LireDonnee(TObject*& donnee, Ref<IResultat>& resultat) override;
  void EcrireDonnees(TObject* donnee, Ref<IResultat>& resultat) override;
  // Compares the file, from its start, with the table in memory; the first
  // difference as a result (none when they agree). The position is kept.
  Ref<IResultat> VerifierDonnee(TObject* table) override;
  int32_t LireVersion(TypeVersion& entete) override { return -4; }
  int32_t LireVersionFichier(TypeVersion& entete) { return LireVersion(entete); }

  int32_t NombreDonneesLues() const { return nombreLues_; }

 protected:
  // The header part of VerifierDonnee: nothing here; a result stops it.
  virtual Ref<IResultat> VerifierEntete(TNetXi& table) { return {}; }
  // Called before the table's records are read.
  virtual void AvantLireTable(TNetXi& table) {}
  std::string NomFichierTravail() const;

  int32_t nombreLues_ = 0;
};

// A file that starts with its empty first record: at least 4 bytes 0xFF.
class TNetXiMultiFichierSansEnteteFormatter : public TNetXiMultiFichierFormatter {
 public:
  TQ_CLASSE_NET_FORMATTER(TNetXiMultiFichierSansEnteteFormatter, TNetXiMultiFichierFormatter)
  using TNetXiMultiFichierFormatter::TNetXiMultiFichierFormatter;

  static bool AccepteLecture(uint16_t signature, const std::string& extension, IFormatter* formatter);
};

class TNetXiMultiFichierAvecEnteteFormatter : public TNetXiMultiFichierFormatter {
 public:
  TQ_CLASSE_NET_FORMATTER(TNetXiMultiFichierAvecEnteteFormatter, TNetXiMultiFichierFormatter)
  using TNetXiMultiFichierFormatter::TNetXiMultiFichierFormatter;

  static constexpr int32_t kTailleEntete = 316;
  static constexpr int32_t kDebutIdentifiant = 276;

  static bool AccepteLecture(uint16_t signature, const std::string& extension, IFormatter* formatter) {
    return signature == IdentifiantFormat();
  }
  static int32_t TailleEntete() { return kTailleEntete; }
  // None here: the subclasses name theirs.
  static uint16_t IdentifiantFormat() { return 0; }
  virtual uint16_t GetIdentifiantFormat() const { return IdentifiantFormat(); }
  virtual bool AvecCompteur() const { return false; }

  // Reads the header (and the counter); a base identifier other than the
  // base's is returned as a result and the read goes on.
  Ref<IResultat> LireEnteteFichier() override;
  // The header (and the counter) written at 0.
  Ref<IResultat> EcrireEnteteFichier() override;
  virtual void RemplirEntete(uint8_t (&entete)[kTailleEntete]);
  // The base identifier this class writes, and expects: the base's write
  // identifier (empty while the base is read).
  virtual std::string IdentifiantBaseEcrit() const;

  // The counter read with the header.
  int32_t CompteurLu() const { return compteur_; }

 protected:
  Ref<IResultat> VerifierEntete(TNetXi& table) override;
  void AvantLireTable(TNetXi& table) override;

 private:
  // The header at the position; the identifier mismatch as a result.
  Ref<IResultat> LireEnteteIci();
  int32_t compteur_ = 0;
};

class TNetXiMultiFichierAvecEnteteEtCompteurFormatter : public TNetXiMultiFichierAvecEnteteFormatter {
 public:
  TQ_CLASSE_NET_FORMATTER(TNetXiMultiFichierAvecEnteteEtCompteurFormatter, TNetXiMultiFichierAvecEnteteFormatter)
  using TNetXiMultiFichierAvecEnteteFormatter::TNetXiMultiFichierAvecEnteteFormatter;

  static bool AccepteLecture(uint16_t signature, const std::string& extension, IFormatter* formatter) {
    return signature == IdentifiantFormat();
  }
  // A file object that is not a base's control file and holds one data object.
  static bool AccepteEcriture(INetFichier* fichier);
  bool AvecCompteur() const override { return true; }
};

class TSupXiFormatterCompteur : public TNetXiMultiFichierAvecEnteteEtCompteurFormatter {
 public:
  TQ_CLASSE_NET_FORMATTER(TSupXiFormatterCompteur, TNetXiMultiFichierAvecEnteteEtCompteurFormatter)
  using TNetXiMultiFichierAvecEnteteEtCompteurFormatter::TNetXiMultiFichierAvecEnteteEtCompteurFormatter;

  static constexpr uint16_t kIdentifiant = 0xABBD;
  static bool AccepteLecture(uint16_t signature, const std::string& extension, IFormatter* formatter) {
    return signature == IdentifiantFormat();
  }
  static uint16_t IdentifiantFormat() { return kIdentifiant; }
  uint16_t GetIdentifiantFormat() const override { return IdentifiantFormat(); }
  // The base identifier stays empty.
  std::string IdentifiantBaseEcrit() const override { return {}; }
};

// The control file of an older base: the base-parameter stream itself,
// which begins with a 24-byte header (UInt16 major, minor, release at 0, 2,
// 4; build at 22, from 3.1.1 on).
class TSupFormatterSMPMultiFichier : public TNetFormatter {
 public:
  TQ_CLASSE_NET_FORMATTER(TSupFormatterSMPMultiFichier, TNetFormatter)
  using TNetFormatter::TNetFormatter;

  static constexpr int32_t kTailleEntete = 24;
  // 24 bytes whose major ≤ 7, minor ≤ 1, release < 100 and build < 100.
  static bool AccepteLecture(uint16_t signature, const std::string& extension, IFormatter* formatter);

  // The base parameters read through the file object (from the start).
  Ref<IResultat> LireEnteteFichier() override;
  Ref<IResultat> EcrireEnteteFichier() override;
  // 1 with major, minor, release (and build from 3.1.1); -1 with a zeroed
  // record when the header cannot be read. The position is kept.
  int32_t LireVersion(TypeVersion& entete) override;
  int32_t LireVersionFichier(TypeVersion& entete) { return LireVersion(entete); }
};

// Registers, once, the formatter classes of base files in the order in which
// they are asked to take a file: TSupFormatterSMPMultiFichier,
// TSupXiFormatterCompteur, TNetXiMultiFichierSansEnteteFormatter,
// TSupFormatterSMPMonoFichier.
void EnregistrerFormattersFichiersBase();

}  // namespace tq
