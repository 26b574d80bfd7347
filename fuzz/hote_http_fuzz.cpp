// The host's readers of request texts on any bytes (the first byte chooses):
// an HTTP date, an Accept-Encoding list, a multipart field, a path through
// the router and the older server's document-path check, the description's
// Host, the viewers' day and address ranges,
// the escaping of the event log's items and the trace's masking of
// credentials and passwords. Each ends in a value or
// EConvertError, within the bytes given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/core/exception.h"
#include "host/http/aiguilleur_http.h"
#include "host/http/compression_http.h"
#include "host/http/outils_http.h"
#include "host/http/serveur_wz_http.h"
#include "host/journaux/consultation_journal_http.h"
#include "host/journaux/journal_http_commun.h"
#include "host/journaux/plages_adresses_ip.h"
#include "host/publication/serveur_vrex_http.h"
#include "host/publication/traitement_requete_service_web.h"

namespace {

class TPageFuzz : public tq::TTraitementRequeteHttp {
 public:
  void Traiter(tq::TWzConnexionHttp&, tq::THttpGetFlag& flags, tq::TReponseHttp&) override { flags = tq::hgWillSendMySelf; }
};

tq::TAiguilleurHttp& AiguilleurFuzz() {
  static tq::TAiguilleurHttp* a = [] {
    auto* a = tq::Nouveau<tq::TAiguilleurHttp>();
    a->_AddRef();
    for (const char* r : {"", "manuel", "appels", "wsdl", "log.html", "trace.html"})
      a->AjouterLienUrl(0, r, std::make_unique<TPageFuzz>());
    return a;
  }();
  return *a;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  if (taille == 0) return 0;
  std::string_view texte(reinterpret_cast<const char*>(donnees + 1), taille - 1);
  switch (donnees[0] % 8) {
    case 0:
      try {
        TDateTime d = LireDateHttp(texte);
        if (LireDateHttp(FormaterDateHttp(d)) != d) std::abort();
      } catch (const EConvertError&) {
      }
      break;
    case 1: {
      double precedente = 1e308;
      for (const TFormatCompressionHttp& f : LireFormatsCompression(texte)) {
        if (f.Nom.empty() || !(f.Qualite > 0) || f.Qualite > precedente) std::abort();
        precedente = f.Qualite;
      }
      break;
    }
    case 2: {
      size_t fin = texte.find('\n');
      std::string_view frontiere = texte.substr(0, fin == std::string_view::npos ? 0 : fin);
      std::string_view corps = fin == std::string_view::npos ? texte : texte.substr(fin + 1);
      std::string valeur, fichier;
      if (TWzConnexionHttp::LireChampsMultipart(corps, frontiere, "d", valeur, fichier) &&
          (corps.find(valeur) == std::string_view::npos || corps.find(fichier) == std::string_view::npos))
        std::abort();
      break;
    }
    case 4: {
      std::string h = TTraitementRequeteWsdlServiceWeb::TexteHote(texte, "127.0.0.1", 80);
      if (h != texte && h != "127.0.0.1:80") std::abort();
      if (h.size() > 255 || h.find_first_of("\"'<>&\r\n /") != std::string::npos) std::abort();
      break;
    }
    case 5: {
      TPlagesAdressesIp p;
      bool lu = p.Analyser(texte);
      if (p.Nombre() == 0 && !texte.empty()) std::abort();
      for (size_t i = 0; i < p.Nombre(); ++i)
        if (lu && !p.Plage(i).Premiere) std::abort();
      break;
    }
    case 6:
      try {
        TTraitementRequeteConsultationJournalHttp::DateDemandee(texte, 39889.5);
      } catch (const EConvertError&) {
      }
      break;
    case 7: {
      // The trace masks within the bytes given: nothing changes without a
      // password element, and each masked content is no longer than the mask.
      const std::string corps = TTraceHttpCommun::CorpsMasque(texte);
      if (texte.find("AMotDePasse") == std::string_view::npos ? corps != texte
                                                               : corps.size() > texte.size() * (1 + TTraceHttpCommun::kMasque.size()))
        std::abort();
      if (texte.find(':') == std::string_view::npos && TTraceHttpCommun::LigneMasquee(texte) != texte) std::abort();
      std::string s;
      AjouterChaineJavaScript(s, texte);
      for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == '<' || c == '>' || c == '&') std::abort();
        if (s[i] == '\\') {
          if (i + 1 >= s.size()) std::abort();
          ++i;
        } else if (s[i] == '"' || s[i] == '\'') {
          std::abort();
        }
      }
      break;
    }
    default: {
      std::string n = NormaliserCheminUrl(DecoderCheminUrl(texte));
      if (n.empty() || n[0] != '/' || n.find('\\') != std::string::npos) std::abort();
      AiguilleurFuzz().ChercherTraitement(0, texte);
      // Without dots, escapes, backslashes or an empty segment nothing leaves the folder.
      const bool refuse = TWzHttpConnection::CheminDocumentRefuse(texte);
      if (refuse && texte.find_first_of(".%\\") == std::string_view::npos && texte.find("//") == std::string_view::npos)
        std::abort();
      break;
    }
  }
  return 0;
}
