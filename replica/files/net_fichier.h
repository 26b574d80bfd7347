// The file objects of a base: a file with its name and extension, the data
// objects stored in it and its open file. The base (above this folder) is
// seen through TBaseDesFichiers, the data objects through TDonneeFichier.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/evenements/objet_event.h"
#include "base/resultats/resultat.h"
#include "base/version/version.h"
#include "net/fichiers/fichier_reseau.h"
#include "net/fichiers/interfaces_fichier.h"

namespace tq {

class TNetFichier;
class TDonneeFichier;
class TErreur;
class TResultat;
class TOrdreReseau;
class TCompresseurZip;
struct IProgression;

// A command kept in a file, executed here (TComportementLocal); its result.
Ref<IResultat> ExecuterCommandeLocale(TOrdreReseau* commande);

// What a file object asks of the base it belongs to.
class TBaseDesFichiers {
 public:
  // The base as the file's interfaces give it (none: a lone file).
  virtual IInterface* InterfaceBase() { return nullptr; }
  // Told when a file object is going away.
  virtual void RetirerFichier(TNetFichier* fichier) {}
  // The stored version of the base being read (all zeros when none).
  virtual const TypeVersion& VersionLectureFichiers() const = 0;
  virtual bool EstFichierControle(const TNetFichier* fichier) const = 0;
  virtual TypeModeOuvertureFichier ModeOuvertureFichiers() const = 0;

  // ---- what the base-file formatters ask (nothing for a lone file)
  // The data object of that name (case-sensitive), none when unknown.
  virtual TDonneeFichier* ChercherDonneeFichier(const std::string& nom) { return nullptr; }
  // The version record read from a file becomes the stored version; the
  // base rebuilds its tables when it changes on three components.
  virtual void PrendreVersionStockee(const TypeVersion& version) {}
  // True while the base is read again from a stream: its parameters are
  // then made afresh (RecreerParametres) before the header's are read.
  virtual bool EnRelecture() const { return false; }
  virtual void RecreerParametres() {}
  // The running program's version record, written into the headers.
  virtual void VersionProgrammeFichiers(TypeVersion& version) { version = TypeVersion{}; }
  // Steps of a complete read: the base's files plus its tables.
  virtual int32_t NombreEtapesLecture() const { return 0; }
  // Applies a command kept in a file (owned by the caller); its result.
  virtual Ref<IResultat> ExecuterCommandeFichier(TOrdreReseau* commande) { return ExecuterCommandeLocale(commande); }

 protected:
  ~TBaseDesFichiers() = default;
};

// The activation of the data objects of a file (answered by the file
// itself, which passes it on to the data objects that answer it).
struct INetActivation : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{6B0E2C4D-83A1-4F57-9C1E-2D7A5B90E3F4}");
  virtual void Activer() = 0;
  virtual void Desactiver() = 0;
};

// What a file object asks of a data object stored in it.
class TDonneeFichier {
 public:
  virtual const std::string& NomDonnee() const = 0;
  virtual const TypeVersion& VersionDonnee() const = 0;
  // The data object as an interfaced object (for its optional interfaces).
  virtual IInterface* InterfaceDonnee() = 0;
  // The class name written in its DATA block ("TNetCours").
  virtual std::string NomClasseDonnee() const = 0;
  // Its complete serialisation (header, then data); failures raise
  // EExceptionSerializationNetDonnee / EExceptionDeserializationNetDonnee.
  virtual void EcrireContenu(IFormatter* writer) = 0;
  virtual void LireContenu(IFormatter* reader) = 0;

 protected:
  ~TDonneeFichier() = default;
};

class TNetFichier : public TObjetEvent, public virtual INetFichier, public virtual INetActivation {
 public:
  TQ_CLASSE(TNetFichier, TObjetEvent)
  TQ_INTERFACES(TObjetEvent, INetFichier, INetActivation)
  // The virtual constructor through which a base makes its file objects.
  using TFabrique = TNetFichier* (*)(TBaseDesFichiers* base, const std::string& extension, TClasse classeFlux);
  static TNetFichier* Fabriquer(TBaseDesFichiers* base, const std::string& extension, TClasse classeFlux);

  // The file name stays empty until SetNomFichier.
  TNetFichier(TBaseDesFichiers* base, std::string extension, TClasse classeFlux);
  ~TNetFichier() override;

  void SetExtension(const std::string& extension);
  std::string GetExtension() override { return extension_; }
  std::string GetNomFichier() override { return nomFichier_; }
  const std::string& NomFichier() const { return nomFichier_; }
  // An empty name changes nothing. With prendreExtension the name's own
  // extension, when it has one, becomes the file's; the name then takes the
  // file's extension. False when the file refuses the name.
  virtual bool SetNomFichier(const std::string& nom, bool prendreExtension);

  bool Existe() const;
  // True when the file does not exist or was deleted.
  bool Supprimer();

  TFichierReseau* GetFichierOuvert() override { return fichierOuvert_; }
  // The file object owns the open file it is given.
  void SetFichierOuvert(TFichierReseau* fichier);
  // The open file handed to the caller, who owns it; the file object is
  // then closed.
  TFichierReseau* PrendreFichierOuvert();
  IInterface* GetBase() override { return base_ ? base_->InterfaceBase() : nullptr; }
  TBaseDesFichiers* BaseDesFichiers() const { return base_; }
  TClasse ClasseFlux() const { return classeFlux_; }

  int32_t GetNombreDonnees() const { return static_cast<int32_t>(donnees_.size()); }
  // From 0; none out of range.
  TDonneeFichier* GetDonnee(int32_t index) const;
  // Its position counted from 1.
  int32_t AjouterDonnee(TDonneeFichier* donnee);
  void RetirerDonnee(TDonneeFichier* donnee);

  // Replaces an existing file and keeps it open in mode; an error or none.
  TErreur* Creer(TypeModeOuvertureFichier mode);
  TErreur* Ouvrir(TypeModeOuvertureFichier mode, bool reessayer);
  void Fermer();
  // A file is open and the system still answers for it.
  bool FichierOuvertValide() const;
  // Nothing while the open file is valid; else reopens it (rouvrir) or
  // raises EExceptionEcritureFichier.
  void VerifierFichierOuvert(bool rouvrir) override;
  // Whether the file can be read with the base's stored version.
  bool PeutEtreLu() const;

  // The formatter class that writes the file, found once and then kept;
  // none when no registered class accepts it.
  TClasse ClasseEcriture() override;
  int32_t GetTailleEntete();
  // ---- reading and writing the whole file (through the registered formats)
  // From source's next stream value (an empty one reads nothing), else from
  // the open file; names receives the names of the data objects read. The
  // chain of errors, none when all went well. Raises for a missing or
  // unreadable file and an unknown format (EExceptionFormatFichierInconnu).
  Ref<IResultat> Lire(IFormatter* source, std::vector<std::string>* noms, IProgression* progression);
  // Composes the whole file in memory, then writes it into destination as
  // one stream value, or in place of the file: the new content replaces the
  // old atomically and the file is open again in the base's mode. A failed
  // disk write is tried again once with reessayer; without, its chain is
  // returned.
  Ref<IResultat> Ecrire(IFormatter* destination, IProgression* progression, bool reessayer) override;
  // Appends one CMD block per command at the end of the open file, then
  // flushes it. Raises EExceptionEcritureFichier (closed file, failed write).
  Ref<IResultat> EcrireCommandes(const std::vector<TOrdreReseau*>& commandes);
  // Rewrites the header and the parameter section in place (the whole file
  // when the section's size changes); the chain of errors.
  Ref<IResultat> ReecrireParametres();

  // ---- copies
  // An error or none.
  TErreur* Copier(const std::string& cible, bool depuisDisque, bool changerExtension);
  // Whether the target can take a copy: an error for a folder of that name
  // or a missing folder. An existing target is never emptied.
  TErreur* PreparerCible(const std::string& cible, bool changerExtension);
  // The whole content as one stream value (the file opened read-only for
  // the time of the copy when it is closed).
  void EcrireContenuDans(IFormatter* destination);
  // Adds the content under the file's name when the file exists and is open.
  bool AjouterAArchive(TCompresseurZip& archive);
  // Makes the file and its folder durable; EExceptionEcritureFichierPhysique
  // when the system refuses.
  void ForcerEcriture();
  // The open file's size, or the file's on disk.
  int64_t GetTaille();
  // The whole content of the open file replaced atomically (in place for a
  // memory file); EExceptionEcritureFichierPhysique when it fails.
  void RemplacerContenu(const void* octets, int64_t n);

  // ---- activation of the data objects
  void Activer() override;
  void Desactiver() override;
  bool EstActive() const { return active_; }

  // ---- the file's events, notified to its subscribers with the file as data
  static TypeEventId EventAvantLecture();
  static TypeEventId EventApresLecture();
  static TypeEventId EventAvantEcriture();
  static TypeEventId EventApresEcriture();
  virtual TResultat* AvantLecture();
  virtual TResultat* ApresLecture();
  virtual TResultat* AvantEcriture();
  virtual TResultat* ApresEcriture();

 private:
  TBaseDesFichiers* base_;
  std::string extension_;
  TClasse classeFlux_;
  std::string nomFichier_;
  std::vector<TDonneeFichier*> donnees_;
  TFichierReseau* fichierOuvert_ = nullptr;
  TClasse classeEcriture_ = nullptr;
  bool active_ = false;
};

// The name with suffixe before its extension (a name without folder is made
// absolute first); nothing for a blank suffix.
void AjouterSuffixeNomFichier(const std::string& suffixe, std::string& nom);
// "_V_<major>_<minor>_<release>".
void AjouterSuffixeVersion(const TypeVersion& version, std::string& nom);
// Copies a disk file; false when it failed.
bool CopierFichierDisque(const std::string& source, const std::string& cible, bool ecraser);

// The name with its extension (from the last dot after the last separator)
// replaced by extension (with its dot).
std::string ChangerExtension(const std::string& nom, const std::string& extension);
// The name's extension with its dot, empty when it has none.
std::string ExtensionDe(const std::string& nom);

}  // namespace tq

namespace tq {

// A file object that also holds the base's parameters.
class TNetFichierParametres : public TNetFichier, public virtual INetFichierParametres {
 public:
  TQ_CLASSE(TNetFichierParametres, TNetFichier)
  TQ_INTERFACES(TNetFichier, INetFichierParametres)
  using TNetFichier::TNetFichier;

  // True: saving the parameters writes the whole file; false: only their
  // section is rewritten in place.
  void SetEcrireComplet(bool valeur) override { ecrireComplet_ = valeur; }
  bool GetEcrireComplet() override { return ecrireComplet_; }
  // Called by the file formatters positioned on the parameter section; 0 here.
  int32_t LireParametres(IFormatter* formatter) override { return 0; }
  int32_t EcrireParametres(IFormatter* formatter) override { return 0; }
  using TNetFichier::Ecrire;
  // Saves the parameters: the whole file or their section, as the file says.
  Ref<IResultat> Ecrire(bool tolererEchec, bool reessayer) override;

 private:
  bool ecrireComplet_ = false;
};

// The base's parameter sets by name (unique keys); it owns them.
class TDictionnaireParametresBase {
 public:
  // Stores ensemble under nom, freeing one already stored there.
  void Ajouter(const std::string& nom, std::unique_ptr<TObject> ensemble);
  TObject* Chercher(const std::string& nom) const;
  int32_t Nombre() const { return static_cast<int32_t>(ensembles_.size()); }
  // The base's weekly grid (replica/parameters/grille.h), kept with its sets.
  TObject* Grille() const { return grille_.get(); }
  void SetGrille(std::unique_ptr<TObject> grille) { grille_ = std::move(grille); }

 private:
  std::unique_ptr<TObject> grille_;
  std::map<std::string, std::unique_ptr<TObject>> ensembles_;
};

}  // namespace tq
