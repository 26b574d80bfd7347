/*
 * Carries changes of a table both ways between the table and its transactional base. Going out,
 * the create, modify and delete overrides let TNetXi do the work first and, when that returns no
 * result object and the base records commands, EnregistrerChangement hands the base a command
 * describing the change. Coming in, AppliquerCommande checks a received command before passing it
 * to TraiterCommande. The before and after hooks publish events around a change, and all outgoing
 * work depends on baseTrans_ being set.
 */
#include "replica/base/net_xi_trans.h"

#include "base/core/format.h"
#include "base/xi/curseur_xi.h"
#include "replica/base/commandes_modification.h"
#include "replica/base/transactions.h"

namespace tq {

TQ_RESSOURCE(NetXiTrans, RS_CommandeRefusee, "Commande de modification refusée (%s)");

// The cast gives null for a missing base or one of another kind; the table then works as a plain
// TNetXi, without events, enlistment or commands.
TNetXiTrans::TNetXiTrans(TNetBase* base, std::string nom, const std::string& fichier, int32_t tailleStockee)
    : TNetXi(base, std::move(nom), fichier, tailleStockee), baseTrans_(dynamic_cast<TNetBaseTrans*>(base)) {}

bool TNetXiTrans::DoitTransmettre(int, uint32_t) { return baseTrans_ && baseTrans_->DoitTransmettre(); }

void TNetXiTrans::Publier(int32_t evenement, uint32_t article, void* donnees) {
  TPublisherStd* publisher = baseTrans_ ? baseTrans_->Publisher() : nullptr;
  // Costs nothing for a table that does not publish.
  if (!publisher || !publisher->EstTablePubliante(this)) return;
  // Handlers may move the table's cursor while they run, so the position is put back on the normal
  // path and on the throwing one alike.
  SauverPosition();
  try {
    publisher->Publier(this, evenement, article, donnees);
  } catch (...) {
    RestaurerPosition();
    throw;
  }
  RestaurerPosition();
}

void TNetXiTrans::AvantModification(int genre, uint32_t article, const void* enregistrement) {
  static constexpr int32_t kAvant[] = {ET_AvantCreation, ET_AvantModification, ET_AvantSuppression};
  // The array follows genre: 0 creation, 1 modification, 2 deletion. A creation is announced with
  // article 0, which keeps the number out of the topic.
  if (genre >= 0 && genre <= 2) Publier(kAvant[genre], genre == 0 ? 0 : article, const_cast<void*>(enregistrement));
  if (baseTrans_)
    if (TNetTransaction* t = baseTrans_->TransactionCourante()) t->Enroler(this);
  TNetXi::AvantModification(genre, article, enregistrement);
}

void TNetXiTrans::ApresModification(int genre, uint32_t article) {
  static constexpr int32_t kApres[] = {ET_ApresCreation, ET_ApresModification, ET_ApresSuppression};
  // The inherited step runs first, so subscribers are told once it is done. No record is passed;
  // they get the article number only.
  TNetXi::ApresModification(genre, article);
  if (genre >= 0 && genre <= 2) Publier(kApres[genre], article, nullptr);
}

// ---- local changes and their commands

void TNetXiTrans::EnregistrerChangement(int genre, uint32_t article, uint32_t ident) {
  // Callers have already tested baseTrans_, which is used below without another test. A deletion
  // carries just its IDENT.
  auto commande = NouvelleCommande<TCommandeModificationArticle>();
  commande->SetNomDonnee(Nom());
  commande->SetGenre(genre);
  commande->SetIdent(ident);
  if (genre != 2) {
    std::vector<uint8_t> memoire(static_cast<size_t>(XiTailleArticle(GetXi())), 0);
    std::vector<uint8_t> stocke(static_cast<size_t>(TailleEnregistrementStocke()), 0);
    // The record is read back from the table, so the command describes what the table now holds
    // rather than the caller's buffer.
    if (!GetArticle(article, memoire.data())) return;
    // The read went through the table's copy routine: what the copy owns is
    // released with it.
    struct TLiberation {
      const TOldXi* table;
      uint8_t* article;
      ~TLiberation() { table->ViderArticle(article); }
    } liberation{XiObjet(GetXi()), memoire.data()};
    Ref<IResultat> erreur(EcrireEnregistrement(memoire.data(), stocke.data(), 1, article));
    if (erreur && erreur->EstErreur()) {
      JournaliserAnomalieBase(Formater(ChargerRessource(NetXiTrans_RS_CommandeRefusee), {Nom()}), erreur->GetMessage());
      return;
    }
    commande->SetEnregistrement(stocke.data(), stocke.size());
  }
  baseTrans_->EnregistrerCommande(std::move(commande));
}

TResultat* TNetXiTrans::CreerArticle(void* enregistrement, uint32_t& article) {
  TResultat* r = TNetXi::CreerArticle(enregistrement, article);
  // A null result means success, and only then has the inherited call given a usable article
  // number.
  if (!r && baseTrans_ && baseTrans_->EnregistrementCommandes()) EnregistrerChangement(0, article, IdentDe(enregistrement));
  return r;
}

TResultat* TNetXiTrans::ModifierArticle(uint32_t article, void* enregistrement) {
  TResultat* r = TNetXi::ModifierArticle(article, enregistrement);
  if (!r && baseTrans_ && baseTrans_->EnregistrementCommandes()) {
    uint32_t ident = 0;
    GetIdentArticle(article, ident);
    EnregistrerChangement(1, article, ident);
  }
  return r;
}

TResultat* TNetXiTrans::SupprimerArticle(uint32_t article) {
  uint32_t ident = 0;
  // The IDENT must be read before the deletion, while the record still exists; without it no
  // command is recorded.
  const bool enregistrer = baseTrans_ && baseTrans_->EnregistrementCommandes() && GetIdentArticle(article, ident);
  TResultat* r = TNetXi::SupprimerArticle(article);
  if (!r && enregistrer) EnregistrerChangement(2, article, ident);
  return r;
}

// ---- received commands

TResultat* TNetXiTrans::AppliquerCommande(TCommandeModification* commande) {
  auto* ma = dynamic_cast<TCommandeModificationArticle*>(commande);
  std::string motif;
  // The null test comes first because the later ones dereference ma; a null command also ends
  // here, as NIL. A 120-byte record for a 128-byte table gives "taille 120 au lieu de 128".
  if (!ma) motif = "classe " + std::string(commande ? commande->ClassName() : "NIL");
  else if (ma->Genre() < 0 || ma->Genre() > 2) motif = Formater("genre %d", {ma->Genre()});
  else if (ma->Genre() != 2 && ma->Taille() != TailleEnregistrementStocke())
    motif = Formater("taille %d au lieu de %d", {ma->Taille(), TailleEnregistrementStocke()});
  if (!motif.empty()) {
    const std::string titre = Formater(ChargerRessource(NetXiTrans_RS_CommandeRefusee), {Nom()});
    JournaliserAnomalieBase(titre, motif);
    return TErreur::Create(titre + " : " + motif);
  }
  // Exceptions of these two families become error results, so the caller handles a failed command
  // like a refused one.
  try {
    return TraiterCommande(ma->Genre() == 2 ? nullptr : ma->Enregistrement().data(), ma->Genre(), ma->Ident());
  } catch (const Exception& e) {
    return TErreur::Create(e.Message());
  } catch (const std::exception& e) {
    return TErreur::Create(e.what());
  }
}

}  // namespace tq
