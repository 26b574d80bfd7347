// The attached-file store "FICHIEREXTERNE": one article per file kept beside
// the base file (documents attached to teachers, letter templates, letters
// sent), with its kind, its path relative to the folder of its kind, its
// size and its MD5 checksum. The files lie in a folder named like the base
// file without its extension, one sub-folder per kind; "_SysTransaction"
// keeps, for each file changed since the last save, its content of before,
// so that a base read again without having been saved finds its files as
// they were.
//
// Relative paths are refused when empty, absolute, with a drive, with an
// empty or ".." component, or with a NUL; every disk operation first checks
// that the full path lies under its kind's folder. "\" separates components
// in the record, "/" on disk. The lock companions of shared files are never
// taken for files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/chaines/chaine_courte.h"
#include "base/core/objet.h"
#include "base/resultats/resultat.h"
#include "replica/base/net_xi_tq.h"

namespace tq {

class TStream;
class TMemoryStream;

struct TypeFichierExterneMemoire {
  uint32_t Numero;
  uint32_t Ident;
  uint32_t Genre;                     // 1 to 3
  TChaineCourte<255> CheminRelatif;   // "\" between components
  uint8_t Reserve[4];
  int64_t Taille;
  TChaineCourte<65> Checksum;  // 32 upper-case hexadecimal digits
};
static_assert(offsetof(TypeFichierExterneMemoire, CheminRelatif) == 12);
static_assert(offsetof(TypeFichierExterneMemoire, Taille) == 272);

inline constexpr int32_t kTailleFichierExterneStocke = 338;

// The kinds of file.
inline constexpr uint32_t kGenreDocumentJoint = 1;
inline constexpr uint32_t kGenreLettreType = 2;
inline constexpr uint32_t kGenreCourrierEnvoye = 3;
// Option of a kind: its folder loses the files no article names after each
// load of the base.
inline constexpr uint8_t kOptionPurgerDossierGenre = 2;
inline constexpr const char* kDossierTransaction = "_SysTransaction";

class TInfosGenreFichierExterne : public TObject {
 public:
  TQ_CLASSE(TInfosGenreFichierExterne, TObject)
  TInfosGenreFichierExterne(uint32_t genre, std::string dossierBase, std::string nomDossier)
      : Genre(genre), DossierBase(std::move(dossierBase)), NomDossier(std::move(nomDossier)) {}
  // The base folder joined with the folder name (the base folder itself
  // when the name is empty).
  std::string DossierGenre() const;

  uint32_t Genre;
  std::string DossierBase;
  std::string NomDossier;
  uint8_t Options = 0;
};

struct IResultatFichierExterne : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{707DD6AE-5280-4A3D-B3D1-197CB0909B91}");
  virtual uint8_t GetCode() = 0;
};

// Codes: 0 success, 1 indeterminate, 2 no such file, 3 held by another
// process, 4 file and article disagree, 5 stream copy failed, 6 no such
// article, 7 folders not created, 8 rename failed, 9 delete failed.
class TResultatFichierExterne : public TResultat, public virtual IResultatFichierExterne {
 public:
  TQ_CLASSE_SERIALISABLE(TResultatFichierExterne, TResultat)
  TQ_INTERFACES(TResultat, IResultatFichierExterne)
  using TResultat::TResultat;

  uint8_t GetCode() override { return code_; }
  void SetCode(uint8_t code) { code_ = code; }
  std::string GetMessage() override;
  bool EstErreur() override { return code_ != 0; }
  // The inherited fields, then the code as a cardinal (its low byte read back).
  void Serialiser(IFormatter* formatter, TClasseFormat format) override;
  void Deserialiser(IFormatter* formatter, TClasseFormat format) override;

 private:
  uint8_t code_ = 0;
};

// Raises EResultat carrying a TResultatFichierExterne of that code; a
// reason given (the system's text of a failed write) is its child error.
[[noreturn]] void LeverResultatFichierExterne(uint8_t code, const std::string& raison = {});

// The relative path is acceptable (see above).
bool EstCheminRelatifAccepte(const std::string& chemin);

class TNetFichierExterne : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetFichierExterne, TNetXiTQ)
  static constexpr int kIndexGenreChemin = 3;  // unique, the path case-insensitive
  using TGenres = std::map<uint32_t, std::unique_ptr<TInfosGenreFichierExterne>>;

  TNetFichierExterne(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  // Fills the kinds (AjouterGenre); the folder of the base's files.
  virtual void DeclarerGenres() = 0;
  virtual std::string GetDossierBase() = 0;

  void AjouterGenre(std::unique_ptr<TInfosGenreFichierExterne> infos);
  // Made by DeclarerGenres on first use.
  const TGenres& GetGenres();
  // None for an unknown kind.
  TInfosGenreFichierExterne* GetInfosGenre(uint32_t genre);
  // Empty for an unknown kind.
  void GetDossierGenre(uint32_t genre, std::string& chemin);
  void GetNomDossierGenre(uint32_t genre, std::string& nom);
  // The transaction folder.
  std::string DossierTransaction();

  using TNetXiTQ::LireArticle;
  bool LireArticle(uint32_t article, TypeFichierExterneMemoire& enregistrement) const;
  // Empty for no article.
  void GetNomFichier(uint32_t article, std::string& nom) const;
  void GetCheminRelatif(uint32_t article, std::string& chemin) const;
  bool ExisteFichier(uint32_t genre, const std::string& chemin) const;
  // Index 3 order.
  void GetFichiersDuGenre(uint32_t genre, std::vector<uint32_t>& articles) const;
  // The full path of a relative path of a kind on disk. Raises EResultat
  // (a refused path) when it is not accepted or would leave the kind's folder.
  std::string CheminSurDisque(uint32_t genre, const std::string& chemin);

  // The file operations raise: the failure result of the table's change,
  // TResultatBaseArticleInexistant for no article (LireFichier: code 6), a
  // refused path, or a TResultatFichierExterne.
  void AjouterFichier(const std::string& chemin, uint32_t genre, uint32_t& article, TStream& contenu);
  void RenommerFichier(uint32_t article, const std::string& nouveauChemin);
  // With restauration the article keeps its size and checksum and no copy
  // is kept.
  void RemplacerFichier(uint32_t article, TStream& contenu, bool restauration);
  // With fichierManquant a file already gone is no error.
  void SupprimerFichier(uint32_t article, bool fichierManquant);
  // The whole file, checked against the article's size and checksum; the
  // stream at position 0.
  void LireFichier(uint32_t article, std::unique_ptr<TMemoryStream>& flux);
  // The articles of the kind whose file is missing, ascending.
  void GetFichiersObsoletesDuGenre(uint32_t genre, std::vector<uint32_t>& articles);
  void ListerFichiersObsoletes(uint32_t genre, std::vector<uint32_t>& articles) {
    GetFichiersObsoletesDuGenre(genre, articles);
  }
  // For the kinds with kOptionPurgerDossierGenre and a folder name of
  // their own: the files no article names go, then the emptied sub-folders.
  void PurgerDossiers();

  // After a read (unless re-reading): the copies written back, then the
  // transaction folder emptied; the kinds made again.
  TResultat* ApresLecture() override;
  // After a write (unless the base is a copy for a save under a new name):
  // the transaction folder emptied.
  TResultat* ApresEcriture() override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

 protected:
  // The content of the article's file before a change, none when no copy
  // is kept (a connected base) or it cannot be read.
  std::unique_ptr<TMemoryStream> CopierContenuAvantModification(uint32_t article);
  // Into the transaction folder under the IDENT, unless a copy is there.
  void SauvegarderContenu(uint32_t ident, TStream& contenu);

 private:
  const TypeFichierExterneMemoire* Adresse(uint32_t article) const;
  void ViderDossierTransaction();
  void RestaurerDepuisTransaction();

  TGenres genres_;
  bool genresDeclares_ = false;
};

class TNetTableFichiersExternes : public TNetFichierExterne {
 public:
  TQ_CLASSE(TNetTableFichiersExternes, TNetFichierExterne)
  using TNetFichierExterne::TNetFichierExterne;
  // Kinds 1, 2 and 3, named by the translated keys, each shown to the
  // base's ConfigurerGenreFichierExterne.
  void DeclarerGenres() override;
  // The base file's path without its extension.
  std::string GetDossierBase() override;
};

TNetTableFichiersExternes* DeclarerTableTableFichiersExternes(TNetBase* base, const TypeVersion& version);
TNetFichierExterne* TableFichiersExternesDe(TNetBase* base);
TNetFichierExterne* TableFichiersExternesCourante();

// The checksum of a stream from position 0 to its size; its position kept.
std::string ChecksumFlux(TStream& flux);

}  // namespace tq
