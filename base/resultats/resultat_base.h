// The results of the replica's table operations that the base library
// knows: TResultatBase (an error) and its chain. The table they concern is
// an opaque handle of the replica, which also answers, through the hook
// below, what the base library asks of it (tables by name, article IDENTs).
#pragma once

#include <cstdint>
#include <string>

#include "base/resultats/resultat.h"
#include "base/core/ressources.h"

namespace tq {

// A table of the replica; only the replica knows what it is.
struct TTableBase;

// What the base library asks of the application's current base. Installed
// by the replica; until then no base is open.
class IAccesBaseReplique {
 public:
  virtual bool BaseOuverte() = 0;
  // The current base's table of that name; none when it has none.
  virtual TTableBase* TableDeNom(const std::string& nom) = 0;
  virtual std::string NomTable(TTableBase* table) = 0;
  // The article's persistent identifier; false when the article is absent.
  virtual bool GetIdentArticle(TTableBase* table, uint32_t article, uint32_t& ident) = 0;
  // The article that holds ident; false when none does.
  virtual bool ChercherArticleIdent(TTableBase* table, uint32_t ident, uint32_t& article) = 0;

 protected:
  ~IAccesBaseReplique() = default;
};

// Installs (or, with nullptr, removes) the hook; answers the one it replaces.
IAccesBaseReplique* InstallerAccesBaseReplique(IAccesBaseReplique* acces);
IAccesBaseReplique* AccesBaseReplique();

TQ_RESSOURCE(NetResultat, RS_ArticleInexistant, "Article Inexistant");
TQ_RESSOURCE(NetResultat, RS_CreationImpossible, "Cet article existe déjà");
TQ_RESSOURCE(NetResultat, RS_ModificationImpossible, "Modification impossible");
TQ_RESSOURCE(NetResultat, RS_SuppressionImpossible, "Suppression impossible");
TQ_RESSOURCE(NetResultat, RS_TraitementSurArticleParDefaut, "Le traitement n'est pas autorisé sur un article par défaut");

class TResultatBase : public TResultat {
 public:
  TQ_CLASSE_SERIALISABLE(TResultatBase, TResultat)
  using TResultat::TResultat;
  bool EstErreur() override { return true; }
};

class TResultatBaseOperationTable : public TResultatBase {
 public:
  TQ_CLASSE_SERIALISABLE(TResultatBaseOperationTable, TResultatBase)
  using TResultatBase::TResultatBase;
  // Not written to streams.
  TTableBase* Table() const { return table_; }
  void SetTable(TTableBase* t) { table_ = t; }

 private:
  TTableBase* table_ = nullptr;
};

// Tells a missing article apart; it has no operation.
struct IResultatArticleInexistant : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{9FB55C4A-5A37-429F-B84B-40BDEACD8CC8}");
};

class TResultatBaseArticleInexistant : public TResultatBaseOperationTable, public virtual IResultatArticleInexistant {
 public:
  TQ_CLASSE_SERIALISABLE(TResultatBaseArticleInexistant, TResultatBaseOperationTable)
  TQ_INTERFACES(TResultatBaseOperationTable, IResultatArticleInexistant)
  using TResultatBaseOperationTable::TResultatBaseOperationTable;
  std::string GetMessage() override { return ChargerRessource(NetResultat_RS_ArticleInexistant); }
};

// The number of the index that refused a change, -1 when unknown; written
// after the inherited part.
class TResultatBaseInfosIndex : public TResultatBaseOperationTable {
 public:
  TQ_CLASSE_SERIALISABLE(TResultatBaseInfosIndex, TResultatBaseOperationTable)
  using TResultatBaseOperationTable::TResultatBaseOperationTable;
  int32_t Index() const { return index_; }
  void SetIndex(int32_t i) { index_ = i; }
  bool AIndex() const { return index_ != -1; }
  void Serialiser(IFormatter* formatter, TClasseFormat format) override;
  void Deserialiser(IFormatter* formatter, TClasseFormat format) override;

 private:
  int32_t index_ = -1;
};

// A cancellation when a unique index refused.
class TResultatBaseCreationImpossible : public TResultatBaseInfosIndex {
 public:
  TQ_CLASSE_SERIALISABLE(TResultatBaseCreationImpossible, TResultatBaseInfosIndex)
  using TResultatBaseInfosIndex::TResultatBaseInfosIndex;
  std::string GetMessage() override { return ChargerRessource(NetResultat_RS_CreationImpossible); }
  bool EstAnnulation() override { return AIndex(); }
};

class TResultatBaseModificationImpossible : public TResultatBaseInfosIndex {
 public:
  TQ_CLASSE_SERIALISABLE(TResultatBaseModificationImpossible, TResultatBaseInfosIndex)
  using TResultatBaseInfosIndex::TResultatBaseInfosIndex;
  std::string GetMessage() override { return ChargerRessource(NetResultat_RS_ModificationImpossible); }
  bool EstAnnulation() override { return AIndex(); }
};

class TResultatBaseSuppressionImpossible : public TResultatBaseOperationTable {
 public:
  TQ_CLASSE_SERIALISABLE(TResultatBaseSuppressionImpossible, TResultatBaseOperationTable)
  using TResultatBaseOperationTable::TResultatBaseOperationTable;
  std::string GetMessage() override { return ChargerRessource(NetResultat_RS_SuppressionImpossible); }
};

class TResultatBaseArticleParDefaut : public TResultatBaseOperationTable {
 public:
  TQ_CLASSE_SERIALISABLE(TResultatBaseArticleParDefaut, TResultatBaseOperationTable)
  using TResultatBaseOperationTable::TResultatBaseOperationTable;
  std::string GetMessage() override { return ChargerRessource(NetResultat_RS_TraitementSurArticleParDefaut); }
};

}  // namespace tq
