#include "services/framework/objet_net_article.h"

#include "base/core/exception.h"
#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/flux/flux.h"
#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "replica/base/net_xi.h"
#include "services/framework/serialisateurs_articles.h"

namespace tq {

TQ_RESSOURCE(ObjetNetArticle, RS_SansEnregistrement_S, "Aucun article à écrire pour la table %s.");
TQ_RESSOURCE(ObjetNetArticle, RS_SansTableMemoire_S, "La table %s n'a pas d'articles en mémoire.");
TQ_RESSOURCE(ObjetNetArticle, RS_ArticleTronque_SDD,
             "Article de la table %s tronqué (%d octets attendus, %d restants).");

namespace {

// A returned conversion result is raised (the object keeps its reference).
void DeclencherConversion(TResultat* resultat) {
  Ref<IResultat> r(resultat);
  if (r) r->Declencher();
}

}  // namespace

TObjetNetArticle* TObjetNetArticle::Creer(const std::string& nomTable, const void* enregistrement, bool temporaire) {
  auto* a = Nouveau<TObjetNetArticle>(temporaire, nullptr, true);
  a->nomTable_ = nomTable;
  a->enregistrement_ = enregistrement;
  return a;
}

void TObjetNetArticle::Serialiser(IFormatter* formatter, TClasseFormat format) {
  TNetXi& table = TTableArticlesCourante(nomTable_).Table();
  if (!enregistrement_)
    throw Exception(Formater(ChargerRessource(ObjetNetArticle_RS_SansEnregistrement_S), {nomTable_}));
  std::vector<uint8_t> stocke(static_cast<size_t>(table.TailleEnregistrementStocke()));
  DeclencherConversion(table.EcrireEnregistrement(static_cast<const uint8_t*>(enregistrement_), stocke.data(), 1, 0));
  TObjetSerialisable::Serialiser(formatter, format);
  formatter->EcrireChaine(nomTable_);
  if (!stocke.empty()) formatter->GetFlux()->WriteBuffer(stocke.data(), static_cast<int32_t>(stocke.size()));
}

void TObjetNetArticle::Deserialiser(IFormatter* formatter, TClasseFormat format) {
  TObjetSerialisable::Deserialiser(formatter, format);
  std::string nom;
  VerifierLecture(formatter->LireChaine(nom));
  TNetXi& table = TTableArticlesCourante(nom).Table();
  const int32_t taille = table.TailleEnregistrementStocke();
  const int64_t reste = OctetsRestants(formatter);
  if (taille > reste)
    throw EFluxEndommage(Formater(ChargerRessource(ObjetNetArticle_RS_ArticleTronque_SDD), {nom, taille, reste}));
  std::vector<uint8_t> stocke(static_cast<size_t>(taille));
  if (taille > 0) formatter->GetFlux()->ReadBuffer(stocke.data(), taille);
  const int32_t tailleMemoire = XiTailleArticle(table.GetXi());
  if (tailleMemoire <= 0)
    throw Exception(Formater(ChargerRessource(ObjetNetArticle_RS_SansTableMemoire_S), {nom}));
  std::vector<uint8_t> memoire(static_cast<size_t>(tailleMemoire));
  DeclencherConversion(table.LireEnregistrement(stocke.data(), memoire.data(), 0));
  nomTable_ = std::move(nom);
  lu_ = std::move(memoire);
  enregistrement_ = lu_.data();
}

TQ_DECLARER_CLASSE(TObjetNetArticle);

}  // namespace tq
