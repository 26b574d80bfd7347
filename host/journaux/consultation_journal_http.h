// The journal viewer: one day of a journal's file, to callers whose address
// lies in the allowed ranges (127.0.0.1 at creation). The day comes from the
// parameter "d" (yyyymmdd; a part that does not read keeps today's value),
// so the file's name is made from the date only.
#pragma once

#include <string>

#include "host/http/traitement_requete_http.h"
#include "host/journaux/journal_http_commun.h"
#include "host/journaux/plages_adresses_ip.h"

namespace tq {

class TTraitementRequeteConsultationJournalHttp : public TTraitementRequeteHttpFichier {
 public:
  // The journal must outlive the viewer.
  TTraitementRequeteConsultationJournalHttp(TJournalHttpCommun& journal, std::string typeContenu);

  // 403 unless the peer's IPv4 address is in the allowed ranges.
  bool VerifierAcces(TWzConnexionHttp& c, THttpGetFlag& flags, TReponseHttp& r) override;
  // The journal's day; the answer goes into no journal.
  void Traiter(TWzConnexionHttp& c, THttpGetFlag& flags, TReponseHttp& r) override;
  // EConvertError for an impossible date (the server answers 500).
  std::string GetNomFichier(TWzConnexionHttp& c) override;
  std::string GetTypeMime(std::string_view extension) override { return typeContenu_; }

  // The day that "d" names, today's parts standing in.
  static TDateTime DateDemandee(std::string_view d, TDateTime aujourdhui);

  TPlagesAdressesIp& PlagesAutorisees() { return plages_; }

 private:
  TJournalHttpCommun& journal_;
  TPlagesAdressesIp plages_;
  std::string typeContenu_;
};

}  // namespace tq
