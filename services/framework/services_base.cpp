/*
 * Gives services their proxy declaration, article access and transactions. On construction,
 * DeclarerProxies builds a proxy and DeclarerProxy ties it to the service before offering it to
 * the list; only then does TServicesBase expose its base. The article routines report failures by
 * throwing, and such an exception, on its way through a TGardeTransaction, makes the guard roll
 * back through TerminerTransaction.
 */
#include "services/framework/services_base.h"

#include <vector>

#include "base/core/exception.h"
#include "base/debogage/journal_debug.h"
#include "base/resultats/resultat_base.h"
#include "net/proxies/proxy_service.h"
#include "base/xi/curseur_xi.h"
#include "replica/base/net_base.h"
#include "replica/base/net_xi.h"
#include "replica/base/transactions.h"

namespace tq {

namespace {

// A result of the table's family carrying the table, raised.
template <class T>
[[noreturn]] void DeclencherPourTable(TNetXi* table) {
  T* r = Nouveau<T>(true, nullptr, false);
  // VerifierArticle may arrive here with a null table; the result is then raised without one.
  if (table) r->SetTable(table->Handle());
  throw EResultat(Ref<IResultat>(r));
}

void DeclencherSiEchec(TResultat* resultat) {
  // The Ref takes hold first, so the result is released even when Declencher throws. A null result
  // means success.
  Ref<IResultat> r(resultat);
  if (r) r->Declencher();
}

}  // namespace

void JournaliserSansEchec(const std::string& texte) noexcept {
  try {
    EcrireJournalDebug(texte);
  } catch (...) {
    // A log that cannot be written must not replace what is being reported.
  }
}

// ------------------------------------------------------------ TServiceInvocable

TServiceInvocable::TServiceInvocable(TListeProxiesServicesInvocables* proxies)
    : TObjetInterfacable(nullptr, true), proxies_(proxies) {}

void TServiceInvocable::ApresConstruction() {
  // Called here and not in the constructor, where the virtual call could not reach the derived
  // class's override.
  DeclarerProxies();
  TObjetInterfacable::ApresConstruction();
}

void TServiceInvocable::DeclarerProxy(const TGUID& guid, TProxyServiceInvocable* proxy) {
  proxy->SetGuidService(guid);
  // The cast through IAvecConteneur fixes which IInterface base of the service is handed over.
  proxy->SetImplementationLocale(Ref<IInterface>(static_cast<IInterface*>(static_cast<IAvecConteneur*>(this))));
  // The proxy is complete before the list sees it, GUID included, as the list refuses a GUID it
  // already has.
  if (!proxies_ || !proxies_->AjouterProxy(proxy)) proxy->Liberer();
}

// ---------------------------------------------------------------- TServicesBase

TServicesBase::TServicesBase(TListeProxiesServicesInvocables* proxies, TNetBase* base)
    : TServiceInvocable(proxies), attendue_(base) {}

void TServicesBase::ApresConstruction() {
  TServiceInvocable::ApresConstruction();
  base_ = attendue_;
}

void TServicesBase::LireArticle(TNetXi* table, uint32_t article, uint32_t options, void* enregistrement) {
  // The article is read into a local buffer, so a raised result leaves the caller's record
  // untouched. The final copy writes XiTailleArticle bytes through an untyped pointer, so the
  // caller's record must be at least that large.
  std::vector<uint8_t> lu(static_cast<size_t>(XiTailleArticle(table->GetXi())));
  if (!table->GetArticle(article, lu.data())) DeclencherPourTable<TResultatBaseArticleInexistant>(table);
  if ((options & kRefuserArticleParDefaut) && table->EstEnregistrementParDefaut(lu.data()))
    DeclencherPourTable<TResultatBaseArticleParDefaut>(table);
  std::copy(lu.begin(), lu.end(), static_cast<uint8_t*>(enregistrement));
}

void TServicesBase::VerifierArticle(TNetXi* table, uint32_t article, uint32_t options) {
  // This exit comes before the table is looked at, so article 0 passes even with a null table.
  if ((options & kAccepterNul) && article == 0) return;
  if (!table || !table->ExisteArticle(article)) DeclencherPourTable<TResultatBaseArticleInexistant>(table);
  if ((options & kRefuserArticleParDefaut) && table->EstArticleParDefaut(article))
    DeclencherPourTable<TResultatBaseArticleParDefaut>(table);
}

void TServicesBase::CreerArticle(TNetXi* table, void* enregistrement, uint32_t& article) {
  DeclencherSiEchec(table->CreerArticle(enregistrement, article));
}

void TServicesBase::ModifierArticle(TNetXi* table, uint32_t article, void* enregistrement) {
  DeclencherSiEchec(table->ModifierArticle(article, enregistrement));
}

void TServicesBase::SupprimerArticle(TNetXi* table, uint32_t article) {
  DeclencherSiEchec(table->SupprimerArticle(article));
}

// -------------------------------------------------- TServicesBaseTransactionnel

TNetBaseTrans* TServicesBaseTransactionnel::GetBase() {
  if (!Base()) return nullptr;
  auto* b = dynamic_cast<TNetBaseTrans*>(Base());
  // Developer text, not translated.
  if (!b) throw EInvalidCast("The base of a transactional service is not a transactional base");
  return b;
}

TNetTransaction* TServicesBaseTransactionnel::DebuterTransaction(bool locale) {
  TNetBaseTrans* b = GetBase();
  // Without a base the transaction is null, which TerminerTransaction ignores, so an operation
  // runs the same way with no transaction.
  return b ? b->CreerTransaction(locale) : nullptr;
}

void TServicesBaseTransactionnel::TerminerTransaction(TNetTransaction* transaction, IResultat* resultat,
                                                      bool exceptionEnCours) {
  if (!transaction) return;
  if (exceptionEnCours || (resultat && resultat->EstErreur()))
    transaction->Annuler();
  else
    transaction->Valider();
}

// ------------------------------------------------------------- TGardeTransaction

TGardeTransaction::TGardeTransaction(TServicesBaseTransactionnel& service, const Ref<IResultat>& resultat, bool locale)
    : service_(service),
      resultat_(resultat),
      transaction_(service.DebuterTransaction(locale)),
      exceptions_(std::uncaught_exceptions()) {}

// A commit may throw, and its failure must reach the caller; a destructor is noexcept by default
// and would end the program instead.
TGardeTransaction::~TGardeTransaction() noexcept(false) {
  // Counts are compared because the guard may itself be created during unwinding. Created with 1
  // exception in flight, it commits if the count is still 1 and rolls back if it is 2.
  const bool enCours = std::uncaught_exceptions() > exceptions_;
  if (!enCours) {
    // resultat_ is a reference, so the value tested is the one at this moment; the Ref must
    // outlive the guard.
    service_.TerminerTransaction(transaction_, resultat_.get(), false);
    return;
  }
  // An exception leaving a destructor during unwinding would call std::terminate, hence the catch
  // of everything.
  try {
    service_.TerminerTransaction(transaction_, resultat_.get(), true);
  } catch (const std::exception& e) {
    JournaliserSansEchec(std::string("Annulation de transaction en échec : ") + e.what());
  } catch (...) {
    JournaliserSansEchec("Annulation de transaction en échec.");
  }
}

}  // namespace tq
