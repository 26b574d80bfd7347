// TResultatOperationTableau: the result of one operation applied to a list
// of articles of one replica table: the successes, the articles in error and
// the cancelled ones (each list keeps order and duplicates), one child per
// article that left a result. The lists travel as the articles' IDENTs,
// resolved through the replica's hook (resultat_base.h).
#pragma once

#include <cstdint>

#include "base/containers/arrays.h"
#include "base/resultats/resultat_base.h"

namespace tq {

// How an array operation reacts to a failing article.
enum class TypeOptionOperationTableau : uint8_t {
  OOT_AnnulerSiErreur = 0,                // the first failure raises the array result
  OOT_ContinuerSiErreur = 1,              // every article; the result when one left a result
  OOT_ContinuerSiErreurRetourSucces = 2,  // every article; the result always
};
using enum TypeOptionOperationTableau;

TQ_RESSOURCE(ResultatOperationTableau, RS_TableInconnue, "Table inconnue dans le résultat d'une opération sur un tableau : \"%s\"");
TQ_RESSOURCE(ResultatOperationTableau, RS_AucuneBase, "Aucune base ouverte pour lire le résultat d'une opération sur un tableau");
TQ_RESSOURCE(ResultatOperationTableau, RS_IdentInconnu, "Identifiant d'article inconnu dans la table %s : %u");

struct IResultatOperationTableau : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{936599E3-72BD-4AD9-BECD-C4E00036497F}");
  virtual int32_t GetNombreSucces() = 0;
  virtual TArrayOfNumero* GetArticlesEnErreur() = 0;
  virtual TArrayOfNumero* GetArticlesAnnules() = 0;
};

class TResultatOperationTableau : public TResultat, public virtual IResultatOperationTableau {
 public:
  TQ_CLASSE_SERIALISABLE(TResultatOperationTableau, TResultat)
  TQ_INTERFACES(TResultat, IResultatOperationTableau)

  TResultatOperationTableau(bool temporaire = false, IInterface* conteneur = nullptr, bool libererAZero = true);
  ~TResultatOperationTableau() override;

  // At least one article in error.
  bool EstErreur() override;
  // No success, at least one cancelled article, and every article in error cancelled too.
  bool EstAnnulation() override;

  TTableBase* Table() const { return table_; }
  void SetTable(TTableBase* t) { table_ = t; }

  int32_t GetNombreSucces() override { return succes_; }
  TArrayOfNumero* GetArticlesEnErreur() override { return enErreur_; }
  TArrayOfNumero* GetArticlesAnnules() override { return annules_; }

  using TResultat::AjouterResultat;
  // Records one article: none, or a result that is neither an error nor a
  // cancellation, counts a success (true). Any result becomes a child; a
  // cancellation puts the article among the cancelled, an error among those
  // in error, and with OOT_AnnulerSiErreur raises this array result.
  bool AjouterResultat(IResultat* sousResultat, uint32_t article, TypeOptionOperationTableau option);
  // The same with the result that the exception carries.
  bool AjouterResultatDe(const EResultat& exception, uint32_t article, TypeOptionOperationTableau option);
  void CompterSucces(uint32_t article) { ++succes_; }
  void AjouterArticleEnErreur(uint32_t article) { enErreur_->Ajouter(article); }
  void AjouterArticleRefuse(uint32_t article) { annules_->Ajouter(article); }
  // This result when the option always answers it or when it has a child;
  // otherwise none and false (the caller then frees it).
  bool Retour(Ref<IResultat>& resultat, TypeOptionOperationTableau option);

  // The children, then the table's name, the successes, and each list as a
  // count and the articles' IDENTs (an article without one is left out).
  void Serialiser(IFormatter* formatter, TClasseFormat format) override;
  // The table of the name read in the current base; a name that it does not
  // hold, or no base open, raises EFluxEndommage. A count beyond the stream
  // raises too. An IDENT that names no article appends nothing and is counted
  // in IdentsInconnus (and traced).
  void Deserialiser(IFormatter* formatter, TClasseFormat format) override;
  int32_t IdentsInconnus() const { return identsInconnus_; }

 private:
  void EcrireArticles(IFormatter* formatter, TArrayOfNumero* articles);
  void LireArticles(IFormatter* formatter, TArrayOfNumero* articles);

  int32_t succes_ = 0;
  TArrayOfNumero* enErreur_;
  TArrayOfNumero* annules_;
  TTableBase* table_ = nullptr;
  int32_t identsInconnus_ = 0;
};

}  // namespace tq
