// Transactions of a base (TNetBaseTrans): a stack of nested TNetTransaction.
// Each one starts a record-table transaction on every table (saved lazily by
// the record table, so opening costs one step per table), remembers the
// IDENT counter of each table it touches and every enclosing transaction,
// carries extra rollback information (the saved base parameters) and the
// modification commands of its changes. A commit hands the commands to the
// enclosing transaction or, at the top, sends them.
//
// Commands received while a transaction is open are held and applied when
// the outermost one ends; for that time the base is marked busy.
//
// Main thread only; a transaction ends exactly once, by Annuler or Valider,
// which free it.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/serialisation/binary_formatter.h"
#include "replica/base/commandes_modification.h"
#include "replica/base/net_base.h"
#include "replica/base/publisher.h"

namespace tq {

class TNetBaseTrans;
class TNetXi;
class TOldXi;

// Extra rollback information of a transaction.
class TInfosTransactionSupplementaire {
 public:
  explicit TInfosTransactionSupplementaire(std::string nom) : nom_(std::move(nom)) {}
  virtual ~TInfosTransactionSupplementaire() = default;
  const std::string& Nom() const { return nom_; }
  virtual void Annuler(TNetBaseTrans* base) = 0;
  virtual void Valider(TNetBaseTrans* base) {}

 private:
  std::string nom_;
};

// What a transaction keeps of a base-parameter set: its name and its whole
// state written and read back (TParametresBase).
class TEnsembleSauvegardable {
 public:
  virtual ~TEnsembleSauvegardable() = default;
  virtual const std::string& NomEnsemble() const = 0;
  virtual void Ecrire(IFormatter* writer) = 0;
  virtual void Lire(IFormatter* reader) = 0;
};

// The state of each base-parameter set before its first change in the
// transaction; a rollback reads it back into the base's set of that name.
class TInfosRollbackParametresBase : public TInfosTransactionSupplementaire {
 public:
  static constexpr const char* kNom = "INFOSTRANSPARAMBASE";
  TInfosRollbackParametresBase() : TInfosTransactionSupplementaire(kNom) {}
  ~TInfosRollbackParametresBase() override;

  // Once per set name; a failed write leaves nothing saved and goes on to
  // the caller (the change must not happen without its saved state).
  void Memoriser(TEnsembleSauvegardable* ensemble);
  bool EstMemorise(const std::string& nom) const { return etats_.count(nom) != 0; }
  // Sets no longer in the base are skipped.
  void Annuler(TNetBaseTrans* base) override;

 private:
  std::map<std::string, std::unique_ptr<TBinaryFormatter>> etats_;
};

class TNetTransaction {
 public:
  // Becomes the base's current transaction; local when asked or when the
  // enclosing one is.
  TNetTransaction(TNetBaseTrans* base, bool locale);
  // The enclosing transaction becomes current again.
  ~TNetTransaction();
  TNetTransaction(const TNetTransaction&) = delete;
  TNetTransaction& operator=(const TNetTransaction&) = delete;

  TNetBaseTrans* Base() const { return base_; }
  TNetTransaction* Englobante() const { return englobante_; }
  bool Locale() const { return locale_; }

  // Records the table's highest IDENT here and in every enclosing
  // transaction that has not recorded it yet.
  void Enroler(TNetXi* table);
  // The recorded IDENT counter of the table, when recorded.
  bool CompteurEnrole(const TNetXi* table, uint32_t& valeur) const;
  void AjouterInfos(std::unique_ptr<TInfosTransactionSupplementaire> infos);
  // The first of exactly that name, none otherwise.
  TInfosTransactionSupplementaire* ChercherInfos(const std::string& nom) const;
  void AjouterCommandes(TListeCommandes& commandes);
  void AjouterCommande(std::unique_ptr<TCommandeModification> commande);
  const TListeCommandes& Commandes() const { return commandes_; }

  // Both end the transaction and free it, even when a step fails (the
  // first failure is then raised once it is freed).
  void Annuler();
  void Valider();

 private:
  struct TCompteur {
    int32_t Numero;
    const TNetXi* Table;
    uint32_t Valeur;
  };
  // Ends the transaction: frees it, then the base's work after the outermost.
  void Terminer(std::exception_ptr erreur);

  TNetBaseTrans* base_;
  TNetTransaction* englobante_;
  bool locale_;
  std::vector<TCompteur> compteurs_;
  std::vector<TOldXi*> transactionsXi_;
  TListeCommandes commandes_;
  std::vector<std::unique_ptr<TInfosTransactionSupplementaire>> infos_;
};

class TNetBaseTrans : public TNetBase {
 public:
  TQ_CLASSE(TNetBaseTrans, TNetBase)
  TNetBaseTrans(int32_t index, TClasse classeFlux, TNetControleBase::TFabrique fabriqueControle,
                TNetSessionDeTravail::TFabrique fabriqueSession = nullptr);
  // Rolls back the transactions still open.
  ~TNetBaseTrans() override;

  // Opens a transaction with a new base-parameter rollback information.
  virtual TNetTransaction* DebuterTransaction(bool locale = false);
  TNetTransaction* CreerTransaction(bool locale = false) { return DebuterTransaction(locale); }
  TNetTransaction* TransactionCourante() const { return courante_; }

  bool EstLocale() override;
  bool EstEnTransaction() override { return courante_ != nullptr; }
  // Rolls back a transaction still open, then closes the group.
  void TerminerGroupeNotifications() override;

  // The file object into which the commands are written.
  TNetFichier* FichierCommandes() const;
  void SetFichierCommandes(TNetFichier* fichier) { fichierCommandes_ = fichier; }
  void RetirerFichier(TNetFichier* fichier) override;

  // False when the base works locally or the application works without server.
  bool DoitTransmettre();
  // Writes the commands into the command file and queues them for the
  // server when the base is connected (or, not connected, writes them when
  // garderHorsConnexion); a failed file write is logged and, with
  // reessayer, retried once after resetting the file. The list is emptied.
  void EnvoyerCommandes(TListeCommandes& commandes, bool reessayer, bool garderHorsConnexion);

  TPublisherStd* Publisher() const { return publisher_.get(); }

  // ---- commands of local changes (off unless switched on)
  bool EnregistrementCommandes() const { return enregistrement_; }
  void SetEnregistrementCommandes(bool v) { enregistrement_ = v; }
  // Receives, at the top, the commands of what was committed; without one
  // they go through EnvoyerCommandes.
  using TEmetteurCommandes = std::function<void(TNetBaseTrans& base, TListeCommandes& commandes)>;
  void SetEmetteurCommandes(TEmetteurCommandes emetteur) { emetteur_ = std::move(emetteur); }
  // The command of a local change: pending in the current transaction, or
  // sent at once without one.
  void EnregistrerCommande(std::unique_ptr<TCommandeModification> commande);

  // ---- commands received during a transaction
  void RetenirCommande(std::unique_ptr<TCommandeModification> commande);
  int32_t NombreCommandesRetenues() const { return static_cast<int32_t>(retenues_.size()); }

 protected:
  // The writing of commands into the command file and its reset (the base
  // file's formats); nothing here.
  virtual void EcrireCommandesFichier(TNetFichier* fichier, const TListeCommandes& commandes) {}
  virtual void ReinitialiserFichierCommandes(TNetFichier* fichier) {}

 private:
  friend class TNetTransaction;
  void DebutTransactionExterieure();
  void FinTransactionExterieure();
  void TransmettreCommandes(TListeCommandes& commandes);

  std::unique_ptr<TPublisherStd> publisher_;
  TNetTransaction* courante_ = nullptr;
  TNetFichier* fichierCommandes_ = nullptr;
  bool enregistrement_ = false;
  TEmetteurCommandes emetteur_;
  TListeCommandes retenues_;
  bool marqueeOccupee_ = false;
  bool disponibleAvant_ = true;
  bool enApplication_ = false;
};

}  // namespace tq
