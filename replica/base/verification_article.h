// Verification of the articles of a base. Each table holds verifiers, one
// per reference or rule; a verification of the base runs every table's
// verifiers over the table's articles, collects their messages and, when the
// run asks for it, corrects a fault by deleting or modifying the article.
//
// A verifier tests the table's current article (the table's record buffer)
// and answers a message or nothing. Messages name the table by the class
// name declared with it (TNetXi::NomClasse) and the article.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/verification/verifiable.h"

namespace tq {

class TNetBase;
class TNetXi;

TQ_RESSOURCE(VerificationArticle, RS_FormatMessage, "%s (Table %s ArticleNumero %d)");
TQ_RESSOURCE(VerificationArticle, RS_SuppressionEffectuee, "Suppression article effectuée");
TQ_RESSOURCE(VerificationArticle, RS_SuppressionImpossible, "Suppression article impossible");
TQ_RESSOURCE(VerificationArticle, RS_ModificationEffectuee, "Modification article effectuée");
TQ_RESSOURCE(VerificationArticle, RS_ModificationImpossible, "Modification article impossible");

// One verification of a base; the numbers of the tables that reported errors.
class TOptionsVerificationBase : public TOptionsVerification {
 public:
  TQ_CLASSE(TOptionsVerificationBase, TOptionsVerification)
  TOptionsVerificationBase(TypeGenreVerification genre, TypeOptionsVerification options, TNetBase* base)
      : TOptionsVerification(false, genre, options), base_(base) {}

  TNetBase* Base() const { return base_; }
  const std::vector<int32_t>& TablesEnErreur() const { return tablesEnErreur_; }
  void AjouterTableEnErreur(int32_t numero) { tablesEnErreur_.push_back(numero); }

 private:
  TNetBase* base_;
  std::vector<int32_t> tablesEnErreur_;
};

// The verification of one table. The abort flag (inherited) ends the
// verification of the current article.
class TOptionsVerificationArticle : public TOptionsVerification {
 public:
  TQ_CLASSE(TOptionsVerificationArticle, TOptionsVerification)
  TOptionsVerificationArticle(TypeGenreVerification genre, TypeOptionsVerification options)
      : TOptionsVerification(false, genre, options) {}

  int32_t NombreCorrections = 0;              // on the current article
  bool ContinuerAvecCetArticle = true;        // the current verifier tests the article again
  bool ContinuerAvecArticlesSuivants = true;  // false stops the table after this article
};

// An exemption: an article it answers true for is not verified by the
// verifier that holds it.
struct IIgnorerVerificationArticle : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{8C438711-C17A-4E24-B7A4-D210F0AD3304}");
  // enregistrement: the table's current record, the article's.
  virtual bool AIgnorer(uint32_t article, const void* enregistrement) = 0;
};

class TIgnorerVerificationArticle : public TObjetInterfacable, public virtual IIgnorerVerificationArticle {
 public:
  TQ_CLASSE(TIgnorerVerificationArticle, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IIgnorerVerificationArticle)
  using TObjetInterfacable::TObjetInterfacable;
};

// One verifier, owned by the table it is added to (TNetXi::AjouterVerificateur).
// Entity verifiers override Verifier, and Corriger or one of the two kinds
// below.
class TVerificationArticle : public TCustomVerifiable {
 public:
  TQ_CLASSE(TVerificationArticle, TCustomVerifiable)
  // OV_AvecCorrection is added to the options of both kinds.
  explicit TVerificationArticle(IIgnorerVerificationArticle* ignorer = nullptr);

  // A verifier's errors do not switch its verification off.
  void TraiterErreurs(TOptionsVerification*, TErreur*) override {}
  // Tests the table's current article; the message, or none. None here.
  TErreur* Verifier(TOptionsVerification* options) override { return nullptr; }
  // Corrects the current article; a message or none. Here: this article is
  // not tested again.
  virtual TErreur* Corriger(TOptionsVerificationArticle* options);

  // Deletes the current article; "Suppression article effectuée" or
  // "Suppression article impossible" (failure or exception).
  TErreur* CorrigerParSuppression();
  // Writes enregistrement to the current article; "Modification article
  // effectuée" or "Modification article impossible".
  TErreur* CorrigerParModification(const void* enregistrement);
  // "<texte> (Table <class name> ArticleNumero <article>)"; article 0: the
  // table's current article.
  TErreur* CreerErreur(const std::string& texte, uint32_t article = 0) const;

  TNetXi* Table() const { return table_; }
  TNetBase* GetBase() const;
  IIgnorerVerificationArticle* Ignorer() const { return ignorer_.get(); }
  // The table's current article (0 when none) and record buffer.
  uint32_t ArticleCourant() const;
  const void* EnregistrementCourant() const;

 private:
  friend class TNetXi;
  TNetXi* table_ = nullptr;
  Ref<IIgnorerVerificationArticle> ignorer_;
};

// Corrects by deleting the article; the article's other verifiers are skipped.
class TVerificationArticleCorrectionSuppression : public TVerificationArticle {
 public:
  TQ_CLASSE(TVerificationArticleCorrectionSuppression, TVerificationArticle)
  using TVerificationArticle::TVerificationArticle;
  TErreur* Corriger(TOptionsVerificationArticle* options) override;
};

// Corrects by writing a changed copy of the record; the article's other
// verifiers are skipped.
class TVerificationArticleCorrectionModification : public TVerificationArticle {
 public:
  TQ_CLASSE(TVerificationArticleCorrectionModification, TVerificationArticle)
  using TVerificationArticle::TVerificationArticle;
  TErreur* Corriger(TOptionsVerificationArticle* options) override;
  // Changes enregistrement, a copy of the current record.
  virtual void CorrigerEnregistrement(void* enregistrement) = 0;
};

using TListeVerificateurs = std::vector<std::unique_ptr<TVerificationArticle>>;

class TVerificationArticles : public TClasseNonInstanciable {
 public:
  // Runs the verifiers over the articles, in order; the messages join
  // resultat (a new error when none, else its text after a CR LF).
  static void VerifierTable(TOptionsVerification* options, const TListeVerificateurs& verificateurs, TNetXi* table,
                            const std::vector<uint32_t>& articles, TErreur*& resultat);
  // One verifier on the table's current article; messages join texte.
  static void VerifierArticle(TVerificationArticle* verificateur, TOptionsVerificationArticle* options,
                              std::string& texte);
};

}  // namespace tq
