/*
 * Serves one day's file of a journal over HTTP to callers from allowed addresses. The access check
 * runs first; the base file handler then calls back GetNomFichier, which turns the "d" parameter
 * into a date and asks the journal for that day's file. The journal's own clock supplies today, so
 * both agree on the current day.
 */
#include "host/journaux/consultation_journal_http.h"

#include <charconv>

#include "host/http/reponse_http.h"
#include "host/http/serveur_wz_http.h"

namespace tq {

namespace {

// The characters [debut, debut + n) of d as an integer; otherwise defaut.
int PartieDate(std::string_view d, size_t debut, size_t n, int defaut) {
  // Also keeps substr from throwing when d is shorter than debut.
  if (debut >= d.size()) return defaut;
  std::string_view s = d.substr(debut, n);
  int v = 0;
  auto [fin, erreur] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole piece must be digits that read: "2024031" gives day 1, while "202403xx" keeps
  // today's day.
  return erreur == std::errc() && fin == s.data() + s.size() ? v : defaut;
}

}  // namespace

TTraitementRequeteConsultationJournalHttp::TTraitementRequeteConsultationJournalHttp(TJournalHttpCommun& journal,
                                                                                     std::string typeContenu)
    : journal_(journal), typeContenu_(std::move(typeContenu)) {
  plages_.Analyser("127.0.0.1");
}

bool TTraitementRequeteConsultationJournalHttp::VerifierAcces(TWzConnexionHttp& c, THttpGetFlag& flags,
                                                              TReponseHttp& r) {
  if (!TTraitementRequeteHttpFichier::VerifierAcces(c, flags, r)) return false;
  std::optional<TIPAddress> pair = LireAdresseIpStricte(c.AdressePair());
  if (pair && plages_.Contient(*pair)) return true;
  r.DefinirInterdit();
  // Executer skips Traiter after a refusal, so the flags are set here.
  flags = hgWillSendMySelf;
  return false;
}

void TTraitementRequeteConsultationJournalHttp::Traiter(TWzConnexionHttp& c, THttpGetFlag& flags, TReponseHttp& r) {
  // Both journals test this flag before writing an answer. The trace still records the request
  // itself, which is a separate event.
  r.Journaliser = false;
  TTraitementRequeteHttpFichier::Traiter(c, flags, r);
}

TDateTime TTraitementRequeteConsultationJournalHttp::DateDemandee(std::string_view d, TDateTime aujourdhui) {
  int a, m, j;
  DecoderDate(aujourdhui, a, m, j);
  j = PartieDate(d, 6, 2, j);
  m = PartieDate(d, 4, 2, m);
  a = PartieDate(d, 0, 4, a);
  return EncoderDate(a, m, j);
}

std::string TTraitementRequeteConsultationJournalHttp::GetNomFichier(TWzConnexionHttp& c) {
  return journal_.GetNomFichier(DateDemandee(c.GetParametre("d"), journal_.Horloge()));
}

}  // namespace tq
