/*
 * Runs the nested transactions of a base and the sending of their commands. DebuterTransaction
 * stacks a TNetTransaction on courante_, which collects counters, extra information and commands
 * until Annuler or Valider. Both finish in Terminer, which frees the object, makes the enclosing
 * one current and, after the outermost, lets the base apply its held commands. Committed commands
 * climb one level at a time and leave through TransmettreCommandes, to the emitter when one is
 * set, otherwise to EnvoyerCommandes. Inner transactions must end before those that enclose them.
 */
#include "replica/base/transactions.h"

#include "base/core/format.h"
#include "base/flux/flux.h"
#include "base/journal/journal_evenements.h"
#include "base/xi/curseur_xi.h"
#include "net/ordres/exceptions_reseau.h"
#include "net/ordres/notifiant_reseau.h"
#include "replica/base/application_netlib.h"
#include "replica/base/net_xi.h"

namespace tq {

TQ_RESSOURCE(NetBaseTrans, RS_EvtEcritureArticle, "Erreur écriture article mode client/serveur");
TQ_RESSOURCE(NetBaseTrans, RS_CommandesAbandonnees, "Commandes abandonnées : la base n'est pas connectée");
TQ_RESSOURCE(NetBaseTrans, RS_CommandeRetenueEchouee, "Commande reçue pendant une transaction non appliquée");

// ---------------------------------------------------------------- TInfosRollbackParametresBase

TInfosRollbackParametresBase::~TInfosRollbackParametresBase() = default;

void TInfosRollbackParametresBase::Memoriser(TEnsembleSauvegardable* ensemble) {
  // The first state saved in this transaction wins: a second call for the same name returns here,
  // since writing again would replace the state to restore with an already changed one.
  if (!ensemble || EstMemorise(ensemble->NomEnsemble())) return;
  auto f = std::make_unique<TBinaryFormatter>(new TMemoryStream, true, nullptr);
  ensemble->Ecrire(f.get());
  etats_[ensemble->NomEnsemble()] = std::move(f);
}

void TInfosRollbackParametresBase::Annuler(TNetBaseTrans* base) {
  TDictionnaireParametresBase* dictionnaire = base ? base->Parametres() : nullptr;
  if (!dictionnaire) return;
  for (auto& [nom, formatter] : etats_) {
    auto* ensemble = dynamic_cast<TEnsembleSauvegardable*>(dictionnaire->Chercher(nom));
    if (!ensemble) continue;
    // Writing left the position at the end of the stream, so the state is read from the start.
    formatter->GetFlux()->SetPosition(0);
    ensemble->Lire(formatter.get());
  }
}

// ---------------------------------------------------------------- TNetTransaction

TNetTransaction::TNetTransaction(TNetBaseTrans* base, bool locale)
    : base_(base), englobante_(base->courante_), locale_(locale || (englobante_ && englobante_->locale_)) {
  base_->courante_ = this;
  const int32_t n = base_->NombreTables();
  transactionsXi_.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    void* xi = base_->GetTable(i)->GetXi();
    // A table without a record table still takes a null entry, so that index i here stays the
    // table's number in the base, which MemeXi relies on.
    transactionsXi_.push_back(xi ? XiDebutTransaction(xi) : nullptr);
  }
}

TNetTransaction::~TNetTransaction() { base_->courante_ = englobante_; }

void TNetTransaction::Enroler(TNetXi* table) {
  // Goes outwards from this transaction. If the outer one recorded 40 and the counter is now 45,
  // the inner one records 45 and the walk stops at the outer; cancelling the inner gives back 45,
  // cancelling the outer 40. Call it before the counter moves, as the value read now is the one
  // restored.
  for (TNetTransaction* t = this; t; t = t->englobante_) {
    bool present = false;
    for (const TCompteur& c : t->compteurs_) present = present || c.Table == table;
    // An enclosing transaction holds every table its inner ones hold.
    if (present) return;
    t->compteurs_.push_back({table->Numero(), table, table->PlusGrandIdent()});
  }
}

bool TNetTransaction::CompteurEnrole(const TNetXi* table, uint32_t& valeur) const {
  for (const TCompteur& c : compteurs_)
    if (c.Table == table) {
      valeur = c.Valeur;
      return true;
    }
  return false;
}

void TNetTransaction::AjouterInfos(std::unique_ptr<TInfosTransactionSupplementaire> infos) {
  if (infos) infos_.push_back(std::move(infos));
}

TInfosTransactionSupplementaire* TNetTransaction::ChercherInfos(const std::string& nom) const {
  for (const auto& i : infos_)
    if (i->Nom() == nom) return i.get();
  return nullptr;
}

void TNetTransaction::AjouterCommandes(TListeCommandes& commandes) {
  for (auto& c : commandes) commandes_.push_back(std::move(c));
  commandes.clear();
}

void TNetTransaction::AjouterCommande(std::unique_ptr<TCommandeModification> commande) {
  if (commande) commandes_.push_back(std::move(commande));
}

namespace {
// The table's record table is still the one the transaction started on (a
// rebuild of the tables leaves nothing to end).
bool MemeXi(TNetBaseTrans* base, size_t i, TOldXi* handle) {
  return handle && i < static_cast<size_t>(base->NombreTables()) && XiObjet(base->GetTable(static_cast<int32_t>(i))->GetXi()) == handle;
}
}  // namespace

void TNetTransaction::Annuler() {
  std::exception_ptr erreur;
  // The number is checked against the range and the pointer against the table now at that place,
  // so a counter is not written into a table that has since been replaced.
  for (const TCompteur& c : compteurs_)
    if (c.Numero >= 0 && c.Numero < base_->NombreTables() && base_->GetTable(c.Numero) == c.Table)
      base_->GetTable(c.Numero)->SetPlusGrandIdent(c.Valeur);
  for (size_t i = 0; i < transactionsXi_.size(); ++i)
    if (MemeXi(base_, i, transactionsXi_[i])) XiAnnulerTransaction(transactionsXi_[i]);
  for (auto& infos : infos_) {
    try {
      infos->Annuler(base_);
    } catch (...) {
      // A failing item does not stop the others; the first exception is kept and Terminer raises
      // it at the end.
      if (!erreur) erreur = std::current_exception();
    }
  }
  commandes_.clear();
  Terminer(erreur);
}

void TNetTransaction::Valider() {
  std::exception_ptr erreur;
  for (size_t i = 0; i < transactionsXi_.size(); ++i)
    if (MemeXi(base_, i, transactionsXi_[i])) XiValiderTransaction(transactionsXi_[i]);
  for (auto& infos : infos_) {
    try {
      infos->Valider(base_);
    } catch (...) {
      if (!erreur) erreur = std::current_exception();
    }
  }
  if (!commandes_.empty()) {
    if (englobante_) {
      // An outer list [A] and an inner [B, C] become [A, B, C], so the order is kept, and
      // cancelling the outer transaction later drops all three.
      englobante_->AjouterCommandes(commandes_);
    } else {
      try {
        base_->TransmettreCommandes(commandes_);
      } catch (...) {
        if (!erreur) erreur = std::current_exception();
      }
    }
  }
  Terminer(erreur);
}

void TNetTransaction::Terminer(std::exception_ptr erreur) {
  // Nothing of this object may be read after the delete, so base and nesting are copied first. The
  // destructor must have reset courante_ before FinTransactionExterieure, which applies held
  // commands only with no transaction open. The exception comes last so that this work is done
  // even after a failure.
  TNetBaseTrans* base = base_;
  const bool exterieure = englobante_ == nullptr;
  delete this;
  if (exterieure) base->FinTransactionExterieure();
  if (erreur) std::rethrow_exception(erreur);
}

// ---------------------------------------------------------------- TNetBaseTrans

TNetBaseTrans::TNetBaseTrans(int32_t index, TClasse classeFlux, TNetControleBase::TFabrique fabriqueControle,
                             TNetSessionDeTravail::TFabrique fabriqueSession)
    : TNetBase(index, classeFlux, fabriqueControle, fabriqueSession),
      publisher_(std::make_unique<TPublisherStd>(this)) {}

TNetBaseTrans::~TNetBaseTrans() {
  // Held commands go first: otherwise the end of the outermost transaction below would apply them
  // to a base being destroyed. Each Annuler takes one transaction off the stack even when it
  // throws, so the loop ends.
  retenues_.clear();
  while (courante_) {
    try {
      courante_->Annuler();
    } catch (...) {
    }
  }
  fichierCommandes_ = nullptr;
}

TNetTransaction* TNetBaseTrans::DebuterTransaction(bool locale) {
  // Only the outermost opening may mark the base busy, and the test must precede the constructor,
  // which sets courante_.
  if (!courante_) DebutTransactionExterieure();
  auto* t = new TNetTransaction(this, locale);
  t->AjouterInfos(std::make_unique<TInfosRollbackParametresBase>());
  return t;
}

bool TNetBaseTrans::EstLocale() { return TNetBase::EstLocale() || (courante_ && courante_->Locale()); }

void TNetBaseTrans::TerminerGroupeNotifications() {
  std::exception_ptr erreur;
  // A group ends with no transaction of its own left open.
  while (courante_) {
    try {
      courante_->Annuler();
    } catch (...) {
      if (!erreur) erreur = std::current_exception();
    }
  }
  TNetBase::TerminerGroupeNotifications();
  if (erreur) std::rethrow_exception(erreur);
}

TNetFichier* TNetBaseTrans::FichierCommandes() const {
  // Only while the base still holds that file object.
  for (int32_t i = 0; fichierCommandes_ && i < NombreFichiers(); ++i)
    if (GetFichierIndex(i) == fichierCommandes_) return fichierCommandes_;
  return nullptr;
}

void TNetBaseTrans::RetirerFichier(TNetFichier* fichier) {
  if (fichier == fichierCommandes_) fichierCommandes_ = nullptr;
}

bool TNetBaseTrans::DoitTransmettre() {
  if (EstLocale()) return false;
  TApplicationNetlib* application = GetApplicationNetlib();
  return !(application && application->TravailSansServeur());
}

void TNetBaseTrans::EnvoyerCommandes(TListeCommandes& commandes, bool reessayer, bool garderHorsConnexion) {
  if (commandes.empty()) return;
  const bool connecte = GetConnecte() != 0;
  if (!connecte && !garderHorsConnexion) {
    JournaliserAnomalieBase(ChargerRessource(NetBaseTrans_RS_CommandesAbandonnees),
                            Formater("%d", {static_cast<int64_t>(commandes.size())}));
    commandes.clear();
    return;
  }
  try {
    // The file comes before the queue: release() below empties the list's pointers, so nothing
    // would be left to write, and a write that fails has queued nothing.
    if (TNetFichier* fichier = FichierCommandes()) EcrireCommandesFichier(fichier, commandes);
  } catch (const EExceptionEcritureCommande&) {
    // Raised as it is, with no log entry, file reset or retry.
    throw;
  } catch (EExceptionEcritureFichier& e) {
    const std::string titre = ChargerRessource(NetBaseTrans_RS_EvtEcritureArticle);
    Ref<IResultat> r = e.GetResultat();
    TSingletonJournalEvenements::AjouterEvenement("Base", ChargerRessource(I_JournalEvenements_RS_PrioriteErreur),
                                                  titre, r ? r->GetMessage() : titre, 1);
    if (!reessayer) throw;
    if (TNetFichier* fichier = FichierCommandes()) ReinitialiserFichierCommandes(fichier);
    // The second pass has reessayer false, so another file failure is logged and thrown rather
    // than starting a third.
    EnvoyerCommandes(commandes, false, false);
    commandes.clear();
    return;
  }
  if (connecte)
    if (TNetNotifiantReseau* notifiant = NotifiantReseau())
      for (auto& c : commandes) notifiant->AjouterNotification(c.release());
  commandes.clear();
}

void TNetBaseTrans::TransmettreCommandes(TListeCommandes& commandes) {
  if (emetteur_) {
    emetteur_(*this, commandes);
    // The emitter must move out what it wants to keep, as the list is emptied behind it.
    commandes.clear();
  } else {
    EnvoyerCommandes(commandes, true, false);
  }
}

void TNetBaseTrans::EnregistrerCommande(std::unique_ptr<TCommandeModification> commande) {
  if (!commande) return;
  if (courante_) {
    courante_->AjouterCommande(std::move(commande));
    return;
  }
  TListeCommandes une;
  une.push_back(std::move(commande));
  TransmettreCommandes(une);
}

void TNetBaseTrans::RetenirCommande(std::unique_ptr<TCommandeModification> commande) {
  if (commande) retenues_.push_back(std::move(commande));
}

void TNetBaseTrans::DebutTransactionExterieure() {
  // The data client holds the server's orders while the base is busy.
  if (Index() != IndexBaseCourante() || marqueeOccupee_) return;
  marqueeOccupee_ = true;
  // The earlier availability is kept because it may already have been false; the end then puts
  // back false rather than making the base available.
  disponibleAvant_ = GetDisponible();
  SetDisponible(false);
}

void TNetBaseTrans::FinTransactionExterieure() {
  // A transaction opened while held commands apply ends inside this loop:
  // the outer call finishes the work.
  if (enApplication_) return;
  enApplication_ = true;
  while (!retenues_.empty() && !courante_) {
    TListeCommandes lot;
    // Applying a command may hold new ones; swapping the list out keeps this loop's container
    // unchanged, and the outer loop takes the newcomers in its next pass.
    lot.swap(retenues_);
    for (auto& c : lot) {
      try {
        Ref<IResultat> r(c->Appliquer(this));
        if (r && r->EstErreur())
          JournaliserAnomalieBase(ChargerRessource(NetBaseTrans_RS_CommandeRetenueEchouee), r->GetMessage());
      } catch (const Exception& e) {
        JournaliserAnomalieBase(ChargerRessource(NetBaseTrans_RS_CommandeRetenueEchouee), e.Message());
      } catch (const std::exception& e) {
        JournaliserAnomalieBase(ChargerRessource(NetBaseTrans_RS_CommandeRetenueEchouee), e.what());
      }
    }
  }
  enApplication_ = false;
  if (marqueeOccupee_ && !courante_) {
    marqueeOccupee_ = false;
    SetDisponible(disponibleAvant_);
  }
}

}  // namespace tq
