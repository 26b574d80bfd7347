// The frame of a business operation: the nesting depth of the operations
// running on the current base, the right tests, and the array forms that
// apply one operation to many articles and gather the outcome in a
// collector of the array's kind.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/resultats/resultat_operation_tableau.h"

namespace tq {

class TArrayOfNumero;
class TNetXi;
class TProxyAutoServiceInvocable;
class TProxyServiceInvocable;
class TServicesBaseTransactionnel;
struct TInfoInterfaceService;
class TSupNetBase;

// Opened first by every operation: while it lives the current base counts
// one more running operation (a cascaded operation counts 2 and more).
// Without a current base it raises, as the services' accessors do.
class TOperationService {
 public:
  TOperationService();
  ~TOperationService();
  TOperationService(const TOperationService&) = delete;
  TOperationService& operator=(const TOperationService&) = delete;

  // 1 for the operation a caller invoked.
  uint32_t Profondeur() const;
  // The right an operation names: TResultatBaseDroitsInsuffisants when the
  // current user lacks it (a locally run base has every right).
  static void VerifierDroit(int droit);
  // A right added where an operation left its entity unchecked: tested for
  // the operation a caller invoked, never inside another's cascade.
  void VerifierDroitAjoute(int droit) const;

 private:
  TSupNetBase* base_;
};

// The right of that entry of the current user (30 through its own rule).
bool AvecDroitOperation(int droit);

enum class TGenreOperationTableau : uint8_t { Suppression, Modification, Creation };

// The operation on one article; a creation sets the article it made.
using TOperationArticle = std::function<Ref<IResultat>(uint32_t article, uint32_t& cree)>;

struct TOptionsExecutionTableau {
  TGenreOperationTableau genre = TGenreOperationTableau::Modification;
  // With OOT_AnnulerSiErreur, one transaction of this service around the
  // loop, so that a failing article rolls back those before it.
  TServicesBaseTransactionnel* transactionAutour = nullptr;
  // The created articles, sorted without duplicates; left untouched when the
  // collector is raised.
  std::vector<uint32_t>* crees = nullptr;
  // A cancellation an article raises puts it in the refused list alone, not
  // also among the articles in error, and the loop goes on.
  bool refusSansErreur = false;
};

// The array form: each article in order through operation, its result or
// the failure it raised added to a collector carrying table; the collector
// as the option says (raised at the first failure under OOT_AnnulerSiErreur).
// Any other exception leaves at once, the collector released.
Ref<IResultat> ExecuterTableau(TNetXi* table, const std::vector<uint32_t>& articles,
                               TypeOptionOperationTableau option, const TOperationArticle& operation,
                               const TOptionsExecutionTableau& options = {});

// The failure an article raised, recorded in collecteur (raised again
// under OOT_AnnulerSiErreur).
void AjouterEchecAuCollecteur(TResultatOperationTableau& collecteur, const EResultat& e, uint32_t article,
                              TypeOptionOperationTableau option);

// The articles of an array of article numbers, in order; none for none.
std::vector<uint32_t> ArticlesDuTableau(const TArrayOfNumero* tableau);

// The proxy of a business service: the interface's descriptions, each
// parameter its declaration annotates as articles carried as IDENTs (one
// article with option 2, a TCardinalDynArray or a TArrayOfNumero of them)
// or as a stream, and the call flags its declaration gives each method.
TProxyServiceInvocable* NouveauProxyArticles(const TInfoInterfaceService& info);
// The same serialisers for the methods of that interface alone (not its
// parents'), on a proxy that declares it or an interface derived from it.
void DeclarerSerialisateursArticles(TProxyAutoServiceInvocable* proxy, const TInfoInterfaceService& info);

}  // namespace tq
