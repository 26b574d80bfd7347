// The bases of the service objects: a service declares its proxy in the
// proxy list it is given when it is built (before it knows its base), works
// on one base, reads, checks, creates, modifies and deletes articles of its
// tables raising every failure as a result, and runs its multi-step
// operations in a transaction of the base.
//
// A service is reference-counted and freed at its last release; its proxy
// holds a reference to it, so it lives as long as the proxy stays in the
// list. Main thread only.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "base/core/objet_interfacable.h"
#include "base/resultats/resultat.h"

namespace tq {

class TListeProxiesServicesInvocables;
class TProxyServiceInvocable;

// The debug log's line, dropped when the log cannot be written.
void JournaliserSansEchec(const std::string& texte) noexcept;
class TNetBase;
class TNetBaseTrans;
class TNetTransaction;
class TNetXi;

class TServiceInvocable : public TObjetInterfacable {
 public:
  TQ_CLASSE(TServiceInvocable, TObjetInterfacable)
  // The list is the base's; the service does not own it.
  explicit TServiceInvocable(TListeProxiesServicesInvocables* proxies);

  TListeProxiesServicesInvocables* ListeProxies() const { return proxies_; }
  // DeclarerProxies, before construction completes: a proxy that the list
  // refuses frees nothing but itself, and the service then lives by its
  // creator's references.
  void ApresConstruction() override;

 protected:
  // Builds the service's proxy and declares it (DeclarerProxy).
  virtual void DeclarerProxies() = 0;
  // The GUID into the proxy, the service as its local implementation, then
  // the list; a second proxy of the same GUID is discarded (freed).
  void DeclarerProxy(const TGUID& guid, TProxyServiceInvocable* proxy);

 private:
  TListeProxiesServicesInvocables* proxies_;
};

// Article-access option bits (kRefuserArticleParDefaut, kAccepterNul of the
// replica) apply to the routines below.
class TServicesBase : public TServiceInvocable {
 public:
  TQ_CLASSE(TServicesBase, TServiceInvocable)
  // The base is kept only once DeclarerProxies has run.
  TServicesBase(TListeProxiesServicesInvocables* proxies, TNetBase* base);
  void ApresConstruction() override;

  TNetBase* Base() const { return base_; }

  // The article's memory record into enregistrement. An absent article
  // raises TResultatBaseArticleInexistant, a built-in default one with
  // option 1 TResultatBaseArticleParDefaut (both carrying the table);
  // nothing is copied then.
  void LireArticle(TNetXi* table, uint32_t article, uint32_t options, void* enregistrement);
  // With option 2 the empty article passes at once; otherwise a missing
  // article raises TResultatBaseArticleInexistant, then with option 1 a
  // default article TResultatBaseArticleParDefaut.
  void VerifierArticle(TNetXi* table, uint32_t article, uint32_t options);
  // The table's own operations; a failure result is raised.
  void CreerArticle(TNetXi* table, void* enregistrement, uint32_t& article);
  void ModifierArticle(TNetXi* table, uint32_t article, void* enregistrement);
  void SupprimerArticle(TNetXi* table, uint32_t article);
  // The article's memory record T read (options as LireArticle), given to
  // changer, then written back.
  template <class T, class F>
  void ChangerArticle(TNetXi* table, uint32_t article, uint32_t options, F&& changer) {
    T enregistrement;
    LireArticle(table, article, options, &enregistrement);
    changer(enregistrement);
    ModifierArticle(table, article, &enregistrement);
  }

 private:
  TNetBase* attendue_;
  TNetBase* base_ = nullptr;
};

class TServicesBaseTransactionnel : public TServicesBase {
 public:
  TQ_CLASSE(TServicesBaseTransactionnel, TServicesBase)
  using TServicesBase::TServicesBase;

  // The base as a transactional base; none without a base, EInvalidCast for
  // a base of another class.
  virtual TNetBaseTrans* GetBase();
  // A new current transaction of the base; none without a base.
  TNetTransaction* DebuterTransaction(bool locale = false);
  // Nothing for none. Rolls back when an exception is leaving or the
  // operation's result is a failure, commits otherwise; frees it.
  void TerminerTransaction(TNetTransaction* transaction, IResultat* resultat, bool exceptionEnCours);
};

// A transaction of a service's operation, ended when the guard goes: rolled
// back when an exception leaves the operation or its result (set before) is
// a failure, committed otherwise. A rollback that fails while an exception
// leaves is written to the debug log, never raised over it.
class TGardeTransaction {
 public:
  TGardeTransaction(TServicesBaseTransactionnel& service, const Ref<IResultat>& resultat, bool locale = false);
  ~TGardeTransaction() noexcept(false);
  TGardeTransaction(const TGardeTransaction&) = delete;
  TGardeTransaction& operator=(const TGardeTransaction&) = delete;

  TNetTransaction* Transaction() const { return transaction_; }

 private:
  TServicesBaseTransactionnel& service_;
  const Ref<IResultat>& resultat_;
  TNetTransaction* transaction_;
  int exceptions_;
};

}  // namespace tq
