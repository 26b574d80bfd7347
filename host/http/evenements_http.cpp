/*
 * Hands HTTP server events to the registered journals and reports a failing journal in the
 * program's log. That report needs the log to exist already; it is not created for it.
 */
#include "host/http/evenements_http.h"

#include "base/journal/journal_evenements.h"

namespace tq {

TQ_RESSOURCE(JournauxHttp, RS_JournalHttpEnEchec, "Un journal du serveur HTTP n'a pas pu écrire");

void JournaliserServeurHttp(const std::string& description, const std::string& detail) {
  if (!TSingletonJournalEvenements::Existe()) return;
  TJournalEvenements* j = TSingletonJournalEvenements::Instance();
  // The category is declared on first use, before an event names it.
  if (!j->Categorie("ServeurHttp")) j->DeclarerCategorie("ServeurHttp", "Serveur HTTP");
  j->AjouterEvenement("ServeurHttp", ChargerRessource(I_JournalEvenements_RS_PrioriteErreur), description, detail, 1);
}

void TGestionnaireJournauxHttp::Ajouter(Ref<IJournalHttp> journal) {
  if (journal) journaux_.push_back({std::move(journal), false});
}

bool TGestionnaireJournauxHttp::UnActif() const {
  for (const TEntree& e : journaux_)
    if (e.journal->GetActif()) return true;
  return false;
}

void TGestionnaireJournauxHttp::Notifier(std::unique_ptr<TEvenementHttp> e) {
  if (!e) return;
  for (TEntree& j : journaux_) {
    // The try sits inside the loop so that one failing journal does not deprive the next ones of
    // the event.
    try {
      if (j.journal->GetActif() && j.journal->Accepte(*e)) j.journal->Ecrire(*e);
    } catch (const std::exception& x) {
      // The exchange sets the flag and tests its old value; it is not cleared when the journal
      // works again.
      if (!std::exchange(j.signale, true)) JournaliserServeurHttp(ChargerRessource(JournauxHttp_RS_JournalHttpEnEchec), x.what());
    }
  }
}

}  // namespace tq
