// A global verification of a base at a university's size: n references, two
// verifiers per reference, each resolving the reference through the IDENT
// index of the table of names. Items are verifier runs.
#include <benchmark/benchmark.h>

#include <string>

#include "replica/base/verification_article.h"
#include "replica/tests/entites_essai.h"

namespace tq::essai {
namespace {

// The referenced name's IDENT, then the name found again by it (index 1).
class TVerificateurReference : public TVerificationArticle {
 public:
  explicit TVerificateurReference(TNetXi* noms) : noms_(noms) {}
  TErreur* Verifier(TOptionsVerification*) override {
    const auto* r = static_cast<const TypeRefMemoire*>(EnregistrementCourant());
    uint32_t ident = 0, article = 0;
    if (noms_->GetIdentArticle(r->Nom, ident) && noms_->ChercherArticleIdent(ident, article)) return nullptr;
    return CreerErreur("Nom inexistant");
  }

 private:
  TNetXi* noms_;
};

void BM_VerificationGlobale(benchmark::State& state) {
  const int64_t n = state.range(0);
  auto b = BaseOuverte();
  for (int64_t i = 0; i < n; ++i) {
    const uint32_t nom = CreerNom(b->noms, "Nom " + std::to_string(i));
    TypeRefMemoire r{};
    r.Nom = nom;
    uint32_t article = 0;
    Ref<IResultat> echec(b->refs->CreerArticle(&r, article));
  }
  b->refs->AjouterVerificateur(new TVerificateurReference(b->noms));
  b->refs->AjouterVerificateur(new TVerificateurReference(b->noms));
  TOptionsVerification options(false, OV_Globale, {OV_AvecCorrection, OV_AvecTrace});
  for (auto _ : state) {
    TErreur* e = b->Verifier(&options);
    if (e) state.SkipWithError("unexpected verification error");
  }
  state.SetItemsProcessed(state.iterations() * 2 * n);
  state.SetComplexityN(n);
}
BENCHMARK(BM_VerificationGlobale)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq::essai
