// The modification commands: network notifications that name a data object
// of the base and carry one article change ("MA") or one base-parameter
// change ("MP"). A command is applied by the data object of its name in the
// current base; while a transaction is open on that base it is held and
// applied when the outermost transaction ends.
//
// The older path: raw modification orders (a byte record) for a table by
// number, which the tables of this system accept and ignore.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/ordres/ordre_reseau.h"

namespace tq {

class TNetBase;
class TCustomParametre;
class TDictionnaireParametres;

class TCommandeModification : public TNotificationReseau {
 public:
  TQ_CLASSE_ORDRE(TCommandeModification, TNotificationReseau)
  using TNotificationReseau::TNotificationReseau;
  using TOrdreReseau::Traiter;

  const std::string& NomDonnee() const { return nomDonnee_; }
  void SetNomDonnee(std::string nom) { nomDonnee_ = std::move(nom); }

  // The class's meta-information, linked with its alias the first time.
  Ref<IMetaInfoClasse> GetMetaInfo() override;
  // The alias of the class (a class operation in each concrete class).
  virtual Ref<IMetaInfo> GetMetaInfoAlias() const = 0;

  // Applies the command to the data object of its name in the current base,
  // or holds it while that base is inside a transaction: an error, or none.
  virtual TResultat* Traiter();
  // Applies it now to base.
  TResultat* Appliquer(TNetBase* base);
  // A command of the same class that takes over this one's content.
  virtual std::unique_ptr<TCommandeModification> Detacher() = 0;

  // Received: Traiter.
  Ref<IResultat> Executer() override;
  // The order's header, then the data object's name and the class's fields.
  void EcrireParametres(IFormatter* formatter, TClasseFormat format) override;
  void LireParametres(IFormatter* formatter, TClasseFormat format) override;

 protected:
  virtual void EcrireChamps(IFormatter* formatter) = 0;
  virtual void LireChamps(IFormatter* formatter) = 0;

 private:
  std::string nomDonnee_;
};

// One article change: genre 0 creation, 1 modification, 2 deletion; the
// record in the table's current stored layout (none for a deletion).
class TCommandeModificationArticle : public TCommandeModification {
 public:
  TQ_CLASSE_ORDRE(TCommandeModificationArticle, TCommandeModification)
  using TCommandeModification::TCommandeModification;

  static Ref<IMetaInfo> MetaInfoAlias();
  Ref<IMetaInfo> GetMetaInfoAlias() const override { return MetaInfoAlias(); }

  int32_t Genre() const { return genre_; }
  void SetGenre(int32_t v) { genre_ = v; }
  uint32_t Ident() const { return ident_; }
  void SetIdent(uint32_t v) { ident_ = v; }
  int32_t Taille() const { return static_cast<int32_t>(enregistrement_.size()); }
  const std::vector<uint8_t>& Enregistrement() const { return enregistrement_; }
  void SetEnregistrement(const uint8_t* octets, size_t taille) { enregistrement_.assign(octets, octets + taille); }

  std::unique_ptr<TCommandeModification> Detacher() override;

 protected:
  void EcrireChamps(IFormatter* formatter) override;
  // A size beyond the bytes left raises EFluxEndommage.
  void LireChamps(IFormatter* formatter) override;

 private:
  int32_t genre_ = 0;
  uint32_t ident_ = 0;
  std::vector<uint8_t> enregistrement_;
};

// One base-parameter change: the set's name, the index of the value in the
// set, and the new values, each under its own name, kept in the order given.
class TCommandeModificationParametreBase : public TCommandeModification {
 public:
  TQ_CLASSE_ORDRE(TCommandeModificationParametreBase, TCommandeModification)
  TCommandeModificationParametreBase(bool temporaire, IInterface* conteneur, bool libererAZero);
  explicit TCommandeModificationParametreBase(TInterlocuteur* interlocuteur);
  ~TCommandeModificationParametreBase() override;

  static Ref<IMetaInfo> MetaInfoAlias();
  Ref<IMetaInfo> GetMetaInfoAlias() const override { return MetaInfoAlias(); }

  const std::string& NomParametres() const { return nomParametres_; }
  void SetNomParametres(std::string nom) { nomParametres_ = std::move(nom); }
  int32_t IndexParametre() const { return index_; }
  void SetIndexParametre(int32_t v) { index_ = v; }
  // The command owns p from then on; one of the same name is replaced.
  void AjouterParametre(TCustomParametre* p);
  const TDictionnaireParametres& Parametres() const { return *parametres_; }
  const std::vector<std::string>& Ordre() const { return ordre_; }

  std::unique_ptr<TCommandeModification> Detacher() override;

  // The classes a received change may carry: the eight of single values,
  // and the object parameter with its serialisable stream (a logo).
  static std::vector<TClasse> ClassesParametres();

 protected:
  void EcrireChamps(IFormatter* formatter) override;
  // Only those classes are created; a count beyond the stream or a name
  // twice raises EFluxEndommage.
  void LireChamps(IFormatter* formatter) override;

 private:
  std::string nomParametres_;
  int32_t index_ = 0;
  TDictionnaireParametres* parametres_;
  std::vector<std::string> ordre_;
};

using TListeCommandes = std::vector<std::unique_ptr<TCommandeModification>>;

// A command made here and owned by the caller (out of the collector).
template <class T>
std::unique_ptr<T> NouvelleCommande() {
  T* c = Nouveau<T>(static_cast<TInterlocuteur*>(nullptr));
  c->SetTemporaire(false);
  return std::unique_ptr<T>(c);
}

// ---- raw modification orders

inline constexpr size_t kTailleMinOrdreModification = 9;
inline constexpr size_t kTailleMaxEnregistrementOrdre = 2048;
inline constexpr size_t kTailleMaxOrdreModification = kTailleMinOrdreModification + kTailleMaxEnregistrementOrdre;
inline constexpr size_t kTailleOrdreEtendu = 2060;

// Receives the code of the table and answers the code returned instead.
using TPostTraitementOrdreModification = int32_t (*)(int32_t code);
TPostTraitementOrdreModification InstallerPostTraitementOrdreModification(TPostTraitementOrdreModification routine);

// A raw order (genre byte, table number, a 32-bit value, the record) for the
// current base: 9 to 2057 bytes, genre 0 to 2, a declared table; anything
// else is dropped with a journal line and answers -1.
int32_t TraiterOrdreModificationRecu(const uint8_t* ordre, size_t longueur);
inline int32_t AppliquerOrdreModification(const uint8_t* ordre, size_t longueur) {
  return TraiterOrdreModificationRecu(ordre, longueur);
}

// Declares the journal category of the base ("Base"); the journal drops the
// events of an undeclared category. Called at start-up.
void DeclarerCategorieJournalBase();
// Logs a refused or dropped change under the category "Base" (kind "Anomalie").
void JournaliserAnomalieBase(const std::string& titre, const std::string& detail);

}  // namespace tq
