/*
 * Sorts the articles of an array operation into a success count and two lists, and decides from
 * these whether the whole is an error or a cancellation. Retour then settles whether the caller
 * gets the result. Article numbers become IDENTs on writing and are looked up again on reading, so
 * the table must be known before either list is handled.
 */
#include "base/resultats/resultat_operation_tableau.h"

#include <unordered_set>
#include <vector>

#include "base/core/format.h"
#include "base/flux/flux.h"
#include "base/trace/traceur.h"

namespace tq {

TQ_RESSOURCE(ResultatOperationTableau, RS_NombreArticlesIncorrect, "Nombre d'articles incorrect : %d");


TResultatOperationTableau::TResultatOperationTableau(bool temporaire, IInterface* conteneur, bool libererAZero)
    : TResultat(temporaire, conteneur, libererAZero),
      enErreur_(TArrayOfNumero::CreateAvecOptions(true, false)),
      annules_(TArrayOfNumero::CreateAvecOptions(true, false)) {}

TResultatOperationTableau::~TResultatOperationTableau() {
  enErreur_->Liberer();
  annules_->Liberer();
}

bool TResultatOperationTableau::EstErreur() { return enErreur_->GetNombreElements() > 0; }

// Cancelled 7 and 9, with 7 in error and no success, is a cancellation; with 8 in error as well it
// is not. Duplicates in either list change nothing.
bool TResultatOperationTableau::EstAnnulation() {
  if (succes_ != 0 || annules_->GetNombreElements() == 0) return false;
  std::unordered_set<uint32_t> annules;
  for (int32_t i = 0; i < annules_->GetNombreElements(); ++i) annules.insert(annules_->GetElements(i));
  for (int32_t i = 0; i < enErreur_->GetNombreElements(); ++i)
    if (!annules.contains(enErreur_->GetElements(i))) return false;
  return true;
}

bool TResultatOperationTableau::AjouterResultat(IResultat* sousResultat, uint32_t article,
                                                TypeOptionOperationTableau option) {
  if (!sousResultat) {
    CompterSucces(article);
    return true;
  }
  Ref<IResultat> garde(sousResultat);
  // Attached before the flags are read, so the exception raised below already carries this child;
  // a result that counts as a success stays a child too.
  AjouterResultat(sousResultat);
  const bool erreur = sousResultat->EstErreur();
  const bool annulation = sousResultat->EstAnnulation();
  if (!erreur && !annulation) {
    CompterSucces(article);
    return true;
  }
  // A result can be both, as TErreurAnnulation is: its article then enters both lists, which is
  // what EstAnnulation compares.
  if (annulation) AjouterArticleRefuse(article);
  if (erreur) {
    AjouterArticleEnErreur(article);
    // Raised once the article is recorded, since Declencher picks the exception from
    // EstAnnulation: a cancelled error on the first article gives EResultatAnnulation, the same
    // after one success gives EResultat.
    if (option == OOT_AnnulerSiErreur) Declencher();
  }
  return false;
}

bool TResultatOperationTableau::AjouterResultatDe(const EResultat& exception, uint32_t article,
                                                  TypeOptionOperationTableau option) {
  Ref<IResultat> r = const_cast<EResultat&>(exception).GetResultat();
  return AjouterResultat(r.get(), article, option);
}

bool TResultatOperationTableau::Retour(Ref<IResultat>& resultat, TypeOptionOperationTableau option) {
  if (option == OOT_ContinuerSiErreurRetourSucces || NombreResultats() > 0) {
    resultat = Ref<IResultat>(this);
    return true;
  }
  resultat.Vider();
  return false;
}

void TResultatOperationTableau::EcrireArticles(IFormatter* formatter, TArrayOfNumero* articles) {
  std::vector<uint32_t> idents;
  IAccesBaseReplique* acces = AccesBaseReplique();
  for (int32_t i = 0; acces && table_ && i < articles->GetNombreElements(); ++i)
    if (uint32_t ident; acces->GetIdentArticle(table_, articles->GetElements(i), ident)) idents.push_back(ident);
  // The IDENTs are gathered first because this count must match what follows: three articles, one
  // of them without an IDENT, write 2. Without hook or table it is 0.
  formatter->EcrireInteger(static_cast<int32_t>(idents.size()));
  for (uint32_t ident : idents) formatter->EcrireCardinal(ident);
}

void TResultatOperationTableau::Serialiser(IFormatter* formatter, TClasseFormat format) {
  TResultat::Serialiser(formatter, format);
  IAccesBaseReplique* acces = AccesBaseReplique();
  formatter->EcrireChaine(acces && table_ ? acces->NomTable(table_) : std::string());
  formatter->EcrireInteger(succes_);
  EcrireArticles(formatter, enErreur_);
  EcrireArticles(formatter, annules_);
}

void TResultatOperationTableau::LireArticles(IFormatter* formatter, TArrayOfNumero* articles) {
  int32_t n = 0;
  formatter->LireInteger(n);
  // An empty list needs no base, so a result written without a table can be read with none open.
  if (n <= 0) return;
  // Each IDENT counts for four bytes: with 39 left, 39 / 4 = 9, so a count of 10 raises before the
  // list is enlarged for it.
  if (TStream* flux = formatter->GetFlux(); flux && n > (flux->Size() - flux->Position()) / 4)
    throw EFluxEndommage(Formater(ChargerRessource(ResultatOperationTableau_RS_NombreArticlesIncorrect), {n}));
  IAccesBaseReplique* acces = AccesBaseReplique();
  if (!acces || !table_) throw EFluxEndommage(ChargerRessource(ResultatOperationTableau_RS_AucuneBase));
  articles->SetTaille(articles->GetNombreElements() + n);
  for (int32_t i = 0; i < n; ++i) {
    uint32_t ident = 0, article = 0;
    formatter->LireCardinal(ident);
    if (acces->ChercherArticleIdent(table_, ident, article)) {
      articles->Ajouter(article);
    } else {
      // The IDENT has already been consumed, so the stream stays in step and the remaining
      // articles are still read.
      ++identsInconnus_;
      TTraceurParDefaut::GetTraceur()->Tracer(Formater(ChargerRessource(ResultatOperationTableau_RS_IdentInconnu),
                                                       {acces->NomTable(table_), ident}));
    }
  }
}

void TResultatOperationTableau::Deserialiser(IFormatter* formatter, TClasseFormat format) {
  TResultat::Deserialiser(formatter, format);
  std::string nom;
  formatter->LireChaine(nom);
  if (!nom.empty()) {
    IAccesBaseReplique* acces = AccesBaseReplique();
    if (!acces || !acces->BaseOuverte()) throw EFluxEndommage(ChargerRessource(ResultatOperationTableau_RS_AucuneBase));
    table_ = acces->TableDeNom(nom);
    if (!table_) throw EFluxEndommage(Formater(ChargerRessource(ResultatOperationTableau_RS_TableInconnue), {nom}));
  }
  formatter->LireInteger(succes_);
  LireArticles(formatter, enErreur_);
  LireArticles(formatter, annules_);
}

}  // namespace tq
