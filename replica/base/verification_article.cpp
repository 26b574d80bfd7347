// The verifiers and the two loops, the verifiables of the base and of its
// data objects, and the verification of a base and of a table.
#include "replica/base/verification_article.h"

#include <cstring>
#include <functional>
#include <utility>

#include "base/core/format.h"
#include "base/resultats/chainage_erreurs.h"
#include "base/resultats/resultat.h"
#include "base/verification/service_verifiables.h"
#include "base/xi/curseur_xi.h"
#include "replica/base/net_base.h"
#include "replica/base/net_xi.h"

namespace tq {

namespace {

// The verifiable of a base or a data object: its options and switch, its
// container's interfaces, and runs that go to the object's own Verifier.
class TVerifiableNet final : public TCustomVerifiable {
 public:
  TQ_CLASSE(TVerifiableNet, TCustomVerifiable)
  using TVerifieur = std::function<TErreur*(TOptionsVerification*)>;
  TVerifiableNet(IInterface* conteneur, TVerifieur verifieur)
      : TCustomVerifiable(false, conteneur), verifieur_(std::move(verifieur)) {}
  TErreur* Verifier(TOptionsVerification* options) override { return verifieur_(options); }

 private:
  TVerifieur verifieur_;
};

// The verifiable of objet, made on first use.
template <class T>
IVerifiable* VerifiableDe(std::unique_ptr<TCustomVerifiable, TLibererVerifiable>& verifiable, T* objet) {
  // The function keeps a bare pointer to objet; it stays valid because objet owns the verifiable
  // and so outlives it.
  if (!verifiable)
    verifiable.reset(new TVerifiableNet(static_cast<IInterface*>(objet),
                                        [objet](TOptionsVerification* o) { return objet->Verifier(o); }));
  return verifiable.get();
}

// IVerifiable is answered by the verifiable; its references are not counted.
template <class T>
bool ChercherVerifiable(const TGUID& iid, void** out, T* objet) {
  if (iid != IVerifiable::IID) return false;
  *out = objet->GetVerifiable();
  return true;
}

void AjouterTexte(std::string& texte, const std::string& message) {
  if (!texte.empty()) texte += "\r\n";
  texte += message;
}

// Appends a message's text and frees the message.
void AjouterMessage(std::string& texte, TErreur* message) {
  if (!message) return;
  AjouterTexte(texte, message->GetMessage());
  message->Liberer();
}

void LibererResultat(TResultat* r) {
  if (r) r->Liberer();
}

}  // namespace

// The verifiers, the articles to verify (none until the first run) and the
// result of the run in progress.
struct TVerificationsTable {
  TListeVerificateurs Verificateurs;
  // Null and empty differ: null makes the next run list every article, while empty means a partial
  // run has used the list up, and the next partial run reads nothing unless articles were added
  // since.
  std::unique_ptr<std::vector<uint32_t>> Articles;
  // Filled through a reference by VerifierTable, so that Verifier can still free it when a
  // verifier throws.
  TErreur* Resultat = nullptr;
};

void TLibererVerificationsTable::operator()(TVerificationsTable* v) const { delete v; }

void TLibererVerifiable::operator()(TCustomVerifiable* verifiable) const { delete verifiable; }

// ---- verifiers -----------------------------------------------------------------

TVerificationArticle::TVerificationArticle(IIgnorerVerificationArticle* ignorer)
    : TCustomVerifiable(false), ignorer_(ignorer) {
  AjouterOptions(OV_Globale, {OV_AvecCorrection});
  AjouterOptions(OV_Partielle, {OV_AvecCorrection});
}

TNetBase* TVerificationArticle::GetBase() const { return table_ ? table_->Base() : nullptr; }

uint32_t TVerificationArticle::ArticleCourant() const {
  return table_ && table_->GetXi() ? XiArticleCourant(table_->GetXi()) : 0;
}

const void* TVerificationArticle::EnregistrementCourant() const { return table_ ? table_->GetXi() : nullptr; }

TErreur* TVerificationArticle::CreerErreur(const std::string& texte, uint32_t article) const {
  if (article == 0) article = ArticleCourant();
  const std::string classe = table_ ? table_->NomClasse() : std::string();
  return TErreur::Create(Formater(ChargerRessource(VerificationArticle_RS_FormatMessage), {texte, classe, article}));
}

TErreur* TVerificationArticle::Corriger(TOptionsVerificationArticle* options) {
  // With no correction to make, the same error would come back on each turn of VerifierArticle's
  // loop; clearing the flag ends it after one report.
  if (options) options->ContinuerAvecCetArticle = false;
  return nullptr;
}

TErreur* TVerificationArticle::CorrigerParSuppression() {
  // Read before the deletion, so the message names the deleted article wherever the table stands
  // afterwards.
  const uint32_t article = ArticleCourant();
  bool fait = false;
  try {
    TResultat* echec = table_ ? table_->SupprimerArticle(article) : nullptr;
    // SupprimerArticle answers null on success and otherwise a result to free. Without a table
    // nothing was deleted, so fait stays false; an exception also ends in the message that
    // deletion was impossible.
    fait = table_ && !echec;
    LibererResultat(echec);
  } catch (...) {
    fait = false;
  }
  return CreerErreur(
      ChargerRessource(fait ? VerificationArticle_RS_SuppressionEffectuee : VerificationArticle_RS_SuppressionImpossible),
      article);
}

TErreur* TVerificationArticle::CorrigerParModification(const void* enregistrement) {
  const uint32_t article = ArticleCourant();
  bool fait = false;
  try {
    if (table_ && table_->GetXi()) {
      // ModifierArticle may be handed the table's own buffer: it gets a copy.
      std::vector<uint8_t> copie(static_cast<const uint8_t*>(enregistrement),
                                 static_cast<const uint8_t*>(enregistrement) + XiTailleArticle(table_->GetXi()));
      TResultat* echec = table_->ModifierArticle(article, copie.data());
      fait = !echec;
      LibererResultat(echec);
    }
  } catch (...) {
    fait = false;
  }
  return CreerErreur(
      ChargerRessource(fait ? VerificationArticle_RS_ModificationEffectuee : VerificationArticle_RS_ModificationImpossible),
      article);
}

TErreur* TVerificationArticleCorrectionSuppression::Corriger(TOptionsVerificationArticle* options) {
  TErreur* message = CorrigerParSuppression();
  // The verifiers after this one must not run on an article that was just deleted; VerifierTable
  // clears the mark again for the next article.
  if (options) options->SetAbandon(true);
  return message;
}

TErreur* TVerificationArticleCorrectionModification::Corriger(TOptionsVerificationArticle* options) {
  TErreur* message = nullptr;
  if (Table() && Table()->GetXi()) {
    const auto* courant = static_cast<const uint8_t*>(Table()->GetXi());
    std::vector<uint8_t> copie(courant, courant + XiTailleArticle(Table()->GetXi()));
    CorrigerEnregistrement(copie.data());
    message = CorrigerParModification(copie.data());
  }
  if (options) options->SetAbandon(true);
  return message;
}

// ---- the two loops -------------------------------------------------------------

void TVerificationArticles::VerifierArticle(TVerificationArticle* verificateur, TOptionsVerificationArticle* options,
                                            std::string& texte) {
  if (!verificateur->GetVerificationActive()) return;
  // Each active verifier starts afresh on the article, with no corrections counted and leave to
  // continue, whatever the one before left in the shared options.
  options->NombreCorrections = 0;
  options->ContinuerAvecCetArticle = true;
  TNetXi* table = verificateur->Table();
  if (IIgnorerVerificationArticle* ignorer = verificateur->Ignorer())
    if (ignorer->AIgnorer(verificateur->ArticleCourant(), verificateur->EnregistrementCourant())) return;
  const TypeOptionsVerification o = options->Options();
  // Verifies again after each correction until Verifier answers null. For one repairable error,
  // the first turn reports it, NombreCorrections becomes 1 and Corriger repairs it; the second
  // turn finds nothing and leaves. Existence is tested on each turn because a correction may
  // delete the article. A Corriger that leaves the error in place must clear
  // ContinuerAvecCetArticle or abandon, or the loop goes on.
  while (options->ContinuerAvecCetArticle && !options->Abandon() && table->ExisteArticle(verificateur->ArticleCourant())) {
    TErreur* message = verificateur->Verifier(options);
    if (!message) break;
    AjouterMessage(texte, message);
    // Tested before the correction option, so with both options set the error is reported and no
    // correction is tried.
    if (o.Contient(OV_ArretSurErreur)) {
      options->SetAbandon(true);
      break;
    }
    if (o.Contient(OV_AvecCorrection)) {
      ++options->NombreCorrections;
      AjouterMessage(texte, verificateur->Corriger(options));
    } else {
      options->ContinuerAvecCetArticle = false;
    }
  }
}

// Runs the verifiers over the listed articles, in list order, and gathers their messages into one
// text; resultat changes only when there is some text. One options object serves the whole table,
// so ContinuerAvecArticlesSuivants, once cleared, ends the run, while Abandon is reset for each
// article.
void TVerificationArticles::VerifierTable(TOptionsVerification* options, const TListeVerificateurs& verificateurs,
                                          TNetXi* table, const std::vector<uint32_t>& articles, TErreur*& resultat) {
  if (!options || !table) return;
  const TypeGenreVerification genre = options->Genre();
  const TypeOptionsVerification effectives = table->GetVerifiable()->GetOptions(genre) * options->Options();
  if (effectives.EstVide()) return;
  TOptionsVerificationArticle run(genre, effectives);
  const bool arret = effectives.Contient(OV_ArretSurErreur);
  std::string texte;
  void* xi = table->GetXi();
  for (uint32_t article : articles) {
    // Reading makes the article current for the verifiers. One deleted since the list was made,
    // even by a correction earlier in this run, cannot be read and is passed over.
    if (!xi || !XiLire(xi, article)) continue;
    run.SetAbandon(false);
    bool arreterTable = false;
    for (const auto& v : verificateurs) {
      VerifierArticle(v.get(), &run, texte);
      if (run.Abandon()) {
        // Abandoning ends the article, and the table only under OV_ArretSurErreur. With articles
        // 3, 5 and 8, a deletion on 3 sets Abandon and the loop goes on to 5; with
        // OV_ArretSurErreur an error on 3 stops the run there.
        arreterTable = arret;
        break;
      }
    }
    if (arreterTable || !run.ContinuerAvecArticlesSuivants) break;
  }
  if (texte.empty()) return;
  if (resultat) resultat->SetLeMessage(resultat->LeMessage() + "\r\n" + texte);
  else resultat = TErreur::Create(texte);
}

// ---- data objects and tables ---------------------------------------------------

IVerifiable* TCustomNetDonnee::GetVerifiable() { return VerifiableDe(verifiable_, this); }

int32_t TCustomNetDonnee::QueryInterface(const TGUID& iid, void** out) {
  return ChercherVerifiable(iid, out, this) ? S_OK : TObjetEvent::QueryInterface(iid, out);
}

void TCustomNetDonnee::TraiterErreursVerification(TOptionsVerification*, TErreur*) {
  GetVerifiable()->SetVerificationActive(false);
}

void TNetXi::AjouterVerificateur(TVerificationArticle* verificateur) {
  if (!verificateur) return;
  if (!verifications_) verifications_.reset(new TVerificationsTable);
  verificateur->table_ = this;
  // The table owns the verifier from here on and frees it with verifications_; the caller must
  // not.
  verifications_->Verificateurs.emplace_back(verificateur);
}

int32_t TNetXi::NombreVerificateurs() const {
  return verifications_ ? static_cast<int32_t>(verifications_->Verificateurs.size()) : 0;
}

const std::vector<uint32_t>* TNetXi::ArticlesAVerifier() const {
  return verifications_ ? verifications_->Articles.get() : nullptr;
}

void TNetXi::DeclarerVerificateurs() {
  TCustomNetTable::DeclarerVerificateurs();
  // Drops the verifiers, the article list and any result. An override has to call this before
  // adding its own verifiers, or they would be lost here.
  verifications_.reset();
}

std::string TNetXi::NomClasse() const { return nomClasse_.empty() ? ClassName() : nomClasse_; }

TErreur* TNetXi::Verifier(TOptionsVerification* options) {
  // Leaving here keeps the article list as it is, so articles waiting for a partial run are still
  // there once verification is active again.
  if (!verifications_ || verifications_->Verificateurs.empty() || !options || !GetVerifiable()->GetVerificationActive())
    return nullptr;
  TVerificationsTable& v = *verifications_;
  const TypeGenreVerification genre = options->Genre();
  // A global run takes every article, even after a partial run emptied the list.
  if (!v.Articles || genre == OV_Globale) {
    v.Articles = std::make_unique<std::vector<uint32_t>>();
    if (void* xi = GetXi()) {
      v.Articles->reserve(XiNombreArticles(xi));
      TypeIterateurXi it;
      XiIterateurDepuisDebut(it, xi, 0);
      while (XiIterateurSuivant(it)) v.Articles->push_back(it.Article);
    }
  }
  // The run works on a copy: corrections may delete articles.
  const std::vector<uint32_t> articles = *v.Articles;
  // A global run frees the list (the next one rebuilds it); a partial run
  // empties it and keeps it.
  auto terminer = [&] {
    if (genre == OV_Globale) v.Articles.reset();
    else v.Articles->clear();
    RestaurerPosition();
  };
  SauverPosition();
  try {
    TVerificationArticles::VerifierTable(options, v.Verificateurs, this, articles, v.Resultat);
  } catch (...) {
    // The member is cleared as it is freed, or the next run would append to a freed result.
    LibererResultat(std::exchange(v.Resultat, nullptr));
    terminer();
    throw;
  }
  terminer();
  // The caller becomes the owner of the result, null when no error was found; the member is left
  // null so that the next run starts a new text.
  return std::exchange(v.Resultat, nullptr);
}

// ---- the base ------------------------------------------------------------------

IVerifiable* TNetBase::GetVerifiable() { return VerifiableDe(verifiable_, this); }

bool TNetBase::ChercherVerifiableBase(const TGUID& iid, void** out) { return ChercherVerifiable(iid, out, this); }

void TNetBase::EnregistrerVerifiable() { TSingletonVerifiables::AjouterInterface(GetVerifiable()); }

void TNetBase::RetirerVerifiable() {
  // Tests the member rather than calling GetVerifiable, which would create a verifiable just to
  // remove it.
  if (verifiable_) TSingletonVerifiables::RetirerInterface(verifiable_.get());
}

void TNetBase::TraiterErreursVerification(TOptionsVerification*, TErreur*) {
  // Switches the base's verification off after errors, so later Verifier calls answer null until
  // it is switched on again.
  GetVerifiable()->SetVerificationActive(false);
}

TErreur* TNetBase::Verifier(TOptionsVerification* options) {
  IVerifiable* verifiable = GetVerifiable();
  if (!options || !verifiable->GetVerificationActive()) return nullptr;
  const TypeOptionsVerification effectives = verifiable->GetOptions(options->Genre()) * options->Options();
  if (effectives.EstVide()) return nullptr;
  TOptionsVerificationBase run(options->Genre(), effectives, this);
  struct Positions {
    TNetBase* base;
    ~Positions() { base->RestaurerPositions(); }
  };
  SauverPositions();
  // Made after SauverPositions, so positions are restored only if they were saved, and then on
  // return as well as on an exception.
  Positions positions{this};
  TErreur* chaine = nullptr;
  try {
    ChainerErreur(TraiterAvantVerifier(&run), chaine, "TNetBase.Verifier : TraiterAvantVerifier");
    for (int32_t i = 0; i < NombreTables(); ++i) {
      // Tables receive the base's combined options, and each combines them again with its own in
      // VerifierTable.
      TErreur* erreur = GetTable(i)->Verifier(&run);
      if (!erreur) continue;
      run.AjouterTableEnErreur(i);
      ChainerErreur(erreur, chaine, "TNetBase.Verifier : Erreur de vérification");
      // Leaves the loop only: TraiterApresVerifier still runs and the chain is still returned.
      if (effectives.Contient(OV_ArretSurErreur)) break;
    }
    ChainerErreur(TraiterApresVerifier(&run), chaine, "TNetBase.Verifier : TraiterApresVerifier");
  } catch (...) {
    if (chaine) chaine->Liberer();
    throw;
  }
  // The caller still receives the chain afterwards, so an override must not free it.
  if (chaine) TraiterErreursVerification(options, chaine);
  return chaine;
}

}  // namespace tq
