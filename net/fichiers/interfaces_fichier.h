// The interfaces of a base's files, which the replica implements: the network
// file (a file of a base, with its name, its base and its open file), the
// file that also holds the base's parameters, and the control interface of a
// base. The protocol layer reads and writes base files through them only.
#pragma once

#include <cstdint>
#include <string>

#include "base/core/interface.h"
#include "base/core/objet.h"

namespace tq {

class TFichierReseau;
struct IFormatter;
struct IProgression;
struct IResultat;

struct INetFichier : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{2383A4CD-9EA5-4F6E-8BBD-B02975A063AF}");
  // With its dot (".tvq").
  virtual std::string GetExtension() = 0;
  // The full path; its extension is the file's.
  virtual std::string GetNomFichier() = 0;
  // The open file, whose stream the file's formatters share; none when closed.
  virtual TFichierReseau* GetFichierOuvert() = 0;
  // The base the file belongs to (not counted); none for a lone file.
  virtual IInterface* GetBase() = 0;
  // Composes the whole file and writes it over the open file (opened first
  // when closed), or into destination when one is given. With reessayer, a
  // short write is followed by VerifierFichierOuvert(true) and one more try.
  // An error result, none when written; may raise EExceptionEcritureFichier.
  virtual Ref<IResultat> Ecrire(IFormatter* destination, IProgression* progression, bool reessayer) = 0;
  // The formatter class that writes the file: its own, else the first
  // registered class that accepts it; none when no class does.
  virtual TClasse ClasseEcriture() = 0;
  // Nothing while the open file is valid; otherwise reopens it (rouvrir) or
  // raises EExceptionEcritureFichier.
  virtual void VerifierFichierOuvert(bool rouvrir) = 0;
};

// A network file that also holds the base's parameters (section "PARAM").
struct INetFichierParametres : virtual INetFichier {
  static constexpr TGUID IID = TGUID::Lire("{1897C092-033C-4D61-ABE9-1490655F7CED}");
  // True: saving the parameters writes the whole file; false: only the
  // parameter section is rewritten in place.
  virtual void SetEcrireComplet(bool valeur) = 0;
  virtual bool GetEcrireComplet() = 0;
  // Called by the base-file formatters positioned on the section.
  virtual int32_t LireParametres(IFormatter* formatter) = 0;
  virtual int32_t EcrireParametres(IFormatter* formatter) = 0;
  using INetFichier::Ecrire;
  // Saves the parameters (EcrireFichierParametres gives the steps).
  virtual Ref<IResultat> Ecrire(bool tolererEchec, bool reessayer) = 0;
};

// The control interface of a base, answered through its control file.
struct IControleBase : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{1CD102C6-5150-4AA3-910F-4811F606704D}");
  virtual bool FichierControleOuvert() = 0;
  virtual bool GetDisponible() = 0;
  virtual void SetDisponible(bool valeur) = 0;
  // 1 when the base is connected to the data server.
  virtual uint8_t GetConnecte() = 0;
  virtual void SetConnecte(uint8_t valeur) = 0;
  // True when a failed write of a base file must stop the server (the
  // control file says so unless configured otherwise).
  virtual bool ArretServeurSurEchecEcriture() = 0;
};

}  // namespace tq
