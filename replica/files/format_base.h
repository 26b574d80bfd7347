// The single base file: a 276-byte header (format identifier, 1, 0, the
// writing program's version record), the number of data objects, the
// parameter section "PARAM" when the file holds the base's parameters, one
// "DATA" block per data object and the "CMD" blocks of the commands appended
// since the last complete save. Every size S counts the bytes after it; it is
// written as 0 and patched once its content is complete.
//
// TNetDatabaseFormatter reads and writes that layout (identifier 0, which no
// registered class accepts); TSupFormatterSMPMonoFichier (identifier 0x0D0E)
// is the class registered for base files. The file object drives them over
// an in-memory copy of the file. Every size and count read is checked against
// what is left; a damaged file raises EExceptionLectureStream.
#pragma once

#include <cstdint>
#include <string>

#include "net/fichiers/net_formatter.h"

namespace tq {

class TBaseDesFichiers;
class TDonneeFichier;

class TNetDatabaseFormatter : public TNetFormatter {
 public:
  TQ_CLASSE_NET_FORMATTER(TNetDatabaseFormatter, TNetFormatter)
  using TNetFormatter::TNetFormatter;

  static constexpr int32_t kTailleEntete = 276;

  // ---- class operations
  static bool AccepteLecture(uint16_t signature, const std::string& extension, IFormatter* formatter) {
    return signature == IdentifiantFormat();
  }
  static bool AccepteEcriture(INetFichier* fichier) { return false; }
  static int32_t TailleEntete() { return 0; }
  static bool AvecNombreDonnees() { return true; }
  static uint16_t IdentifiantFormat() { return 0; }
  // The class's identifier and count flag (a subclass hides the two above).
  virtual uint16_t GetIdentifiantFormat() const { return IdentifiantFormat(); }
  virtual bool GetAvecNombreDonnees() const { return AvecNombreDonnees(); }

  // ---- sections
  Ref<IResultat> LireEnteteFichier() override;
  bool LireDonnees() override;
  void LireDonnee(TObject*& donnee, Ref<IResultat>& resultat) override;
  bool LireCommandes() override;
  void LireCommande(TOrdreReseau*& commande) override;
  Ref<IResultat> EcrireEnteteFichier() override;
  void EcrireDonnees(TObject* donnee, Ref<IResultat>& resultat) override;
  void EcrireCommandes(TOrdreReseau* commande) override;
  Ref<IResultat> ReecrireParametres() override;
  int32_t LireVersion(TypeVersion& entete) override;
  // LireVersion under the Part's name.
  int32_t LireVersionFichier(TypeVersion& entete) { return LireVersion(entete); }

  // Aliases written for the classes that have one, and read back.
  int32_t EcrireMetaInfo(IMetaInfo* meta) override;
  int32_t LireMetaInfo(Ref<IMetaInfo>& meta) override;

  // The bytes left in the DATA block being read (what remains of the
  // stream outside one).
  int64_t ResteDonneeCourante();
  // The file worked for when the formatter is over another stream (a copy
  // being composed); the formatter's own file otherwise.
  void SetFichierCible(INetFichier* fichier) { cible_ = fichier; }
  INetFichier* FichierTravail() const { return cible_ ? cible_ : Fichier(); }
  int32_t NombreDonneesStocke() const { return nombreStocke_; }
  int32_t NombreDonneesLues() const { return nombreLues_; }

 private:
  TBaseDesFichiers* BaseFichiers() const;
  // Writes the Int32 size of what follows the placeholder at position.
  void PatcherTaille(int64_t position);
  // The size S of the parameter section, 0 when it cannot be read.
  int32_t TailleParametres();
  [[noreturn]] void ErreurEntete();
  // True after the block title titre; otherwise the position is left as it was.
  bool LireTitreBloc(const char* titre);
  TDonneeFichier* DonneeDeNom(const std::string& nom);

  uint8_t entete_[kTailleEntete] = {};
  int32_t nombreStocke_ = 0;
  int32_t nombreLues_ = 0;
  std::string nomDonnee_;
  std::string classeDonnee_;
  int64_t finDonnee_ = -1;
  INetFichier* cible_ = nullptr;
};

class TSupFormatterSMPMonoFichier : public TNetDatabaseFormatter {
 public:
  TQ_CLASSE_NET_FORMATTER(TSupFormatterSMPMonoFichier, TNetDatabaseFormatter)
  using TNetDatabaseFormatter::TNetDatabaseFormatter;

  static bool AccepteLecture(uint16_t signature, const std::string& extension, IFormatter* formatter) {
    return signature == IdentifiantFormat();
  }
  static bool AccepteEcriture(INetFichier* fichier) { return true; }
  static uint16_t IdentifiantFormat() { return 0x0D0E; }
  uint16_t GetIdentifiantFormat() const override { return IdentifiantFormat(); }
};

// Raises EExceptionLectureStream with an error of message.
[[noreturn]] void ErreurLectureStream(const std::string& message);

}  // namespace tq
