/*
 * Carries one table record through a stream as the table's name followed by its stored form.
 * Serialiser turns the memory record into stored bytes and writes them; Deserialiser finds the
 * named table in the current base, reads as many bytes as its stored record takes and converts
 * them back. No length travels, so both sides must agree on the stored size. A record that was
 * read belongs to the object, while one passed to Creer stays the caller's.
 */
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

// A memory record of a table, released by the table's finalisation when it
// goes (records of some tables own objects).
struct TEnregistrementLu {
  std::vector<uint8_t> octets;
  TRoutineFinalisationArticle finalisation = nullptr;
  ~TEnregistrementLu() {
    if (finalisation && !octets.empty()) finalisation(octets.data());
  }
};

}  // namespace

TObjetNetArticle::~TObjetNetArticle() {
  // The local takes the buffer and finalises it as it goes out of scope. An object that has only
  // been through Creer has an empty buffer, so the caller's record is left alone.
  TEnregistrementLu ancien{std::move(lu_), finalisation_};
}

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
  // Converted into a local buffer first, so that a failure raises before the parent part reaches
  // the stream.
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
  // Compared before the buffer is allocated: a record of 40 bytes with 25 left raises here.
  if (taille > reste)
    throw EFluxEndommage(Formater(ChargerRessource(ObjetNetArticle_RS_ArticleTronque_SDD), {nom, taille, reste}));
  std::vector<uint8_t> stocke(static_cast<size_t>(taille));
  if (taille > 0) formatter->GetFlux()->ReadBuffer(stocke.data(), taille);
  const TOldXi* xi = XiObjet(table.GetXi());
  if (!xi || xi->TailleArticle() <= 0)
    throw Exception(Formater(ChargerRessource(ObjetNetArticle_RS_SansTableMemoire_S), {nom}));
  // The finalisation is attached before the conversion, so a record left half filled by a raise is
  // still finalised. Its bytes start at zero.
  TEnregistrementLu memoire{std::vector<uint8_t>(static_cast<size_t>(xi->TailleArticle())), xi->RoutineFinalisation()};
  DeclencherConversion(table.LireEnregistrement(stocke.data(), memoire.octets.data(), 0));
  // The former record goes with memoire.
  std::swap(lu_, memoire.octets);
  // Swapped along with the buffer, since a record must be finalised by the routine of its own
  // table.
  std::swap(finalisation_, memoire.finalisation);
  nomTable_ = std::move(nom);
  enregistrement_ = lu_.data();
}

TQ_DECLARER_CLASSE(TObjetNetArticle);

}  // namespace tq
