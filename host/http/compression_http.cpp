/*
 * Chooses a compressor for an answer and replaces the body with its output. The client's accepted
 * encodings are parsed and ranked by quality, then offered in that order to the registered
 * compressors. The deflate compressor keeps one stream and resets it for each body, so a single
 * instance must not compress two bodies at once.
 */
#include "host/http/compression_http.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "base/text/casse.h"
#include "host/http/outils_http.h"
#include "host/http/reponse_http.h"
#include "host/http/serveur_wz_http.h"
#include "platform/compression/compression.h"

namespace tq {

namespace {

// Negative window bits ask zlib for raw deflate, with no header or checksum, over a window of 2^15
// = 32768 bytes.
constexpr TOptionsDeflate kDeflateHttp{1, -15, 9};

}  // namespace

TZCompresseurHttp::TZCompresseurHttp() : deflateur_(std::make_unique<TDeflateur>(kDeflateHttp)) {}
// Defined here because the header only declares TDeflateur, and unique_ptr needs the complete type
// to delete it.
TZCompresseurHttp::~TZCompresseurHttp() = default;

bool TZCompresseurHttp::AccepteAgent(std::string_view encodage, std::string_view agent) {
  if (encodage != "deflate") return false;
  std::string a = MinusculesAnsi(agent);
  auto contient = [&](std::string_view m) { return a.find(m) != std::string::npos; };
  if (contient("msie") && contient("msie 6.0")) return false;
  if (contient("safari") && contient("version/4")) return false;
  return true;
}

void TZCompresseurHttp::Compresser(std::string& corps) {
  std::vector<uint8_t> z;
  z.reserve(corps.size() / 2 + 64);
  // The stream still holds the state of the previous answer. Output goes to z, and corps is
  // replaced only after Terminer succeeds, which is what leaves it intact on a failure.
  deflateur_->Reinitialiser();
  if (!deflateur_->Ajouter(corps.data(), corps.size(), z) || !deflateur_->Terminer(z)) {
    deflateur_->Reinitialiser();
    // Developer text, not translated.
    throw std::runtime_error("deflate failed");
  }
  corps.assign(reinterpret_cast<const char*>(z.data()), z.size());
}

// "gzip;q=0.5,deflate" gives deflate at 1, the default quality, then gzip at 0.5. If q is repeated
// within an item, the last one counts.
std::vector<TFormatCompressionHttp> LireFormatsCompression(std::string_view v) {
  std::vector<TFormatCompressionHttp> formats;
  for (size_t debut = 0;;) {
    size_t virgule = v.find(',', debut);
    std::string_view item = v.substr(debut, virgule == std::string_view::npos ? std::string_view::npos : virgule - debut);
    TFormatCompressionHttp f;
    size_t pv = item.find(';');
    f.Nom = ElaguerHttp(item.substr(0, pv));
    while (pv != std::string_view::npos) {
      item.remove_prefix(pv + 1);
      pv = item.find(';');
      std::string_view p = item.substr(0, pv);
      size_t egal = p.find('=');
      std::string_view nom = ElaguerHttp(p.substr(0, egal));
      // pv has already moved to the next semicolon, so continue still advances. The npos test must
      // stay ahead of substr(egal + 1), since npos + 1 wraps to 0.
      if (egal == std::string_view::npos || (nom != "q" && nom != "Q")) continue;
      std::string_view q = ElaguerHttp(p.substr(egal + 1));
      double d = 0;
      auto [fin, ec] = std::from_chars(q.data(), q.data() + q.size(), d, std::chars_format::fixed);
      // The whole text must be a number: "0.5x" stops early, gives 0, and the item is then
      // dropped. Fixed format refuses "1e-1" in the same way.
      f.Qualite = ec == std::errc() && fin == q.data() + q.size() ? d : 0;
    }
    if (!f.Nom.empty() && f.Qualite > 0) formats.push_back(std::move(f));
    if (virgule == std::string_view::npos) break;
    debut = virgule + 1;
  }
  std::stable_sort(formats.begin(), formats.end(),
                   [](const TFormatCompressionHttp& a, const TFormatCompressionHttp& b) { return a.Qualite > b.Qualite; });
  return formats;
}

void TGestionnaireCompresseursHttp::Ajouter(Ref<ICompresseurHttp> c) {
  if (c) compresseurs_.push_back(std::move(c));
}

bool TGestionnaireCompresseursHttp::ChoisirCompresseur(TReponseHttp& r, TWzConnexionHttp& c, std::string& encodage) {
  if (!actif_ || r.TailleCorps() == 0 || compresseurs_.empty()) return false;
  std::string_view agent = c.Requete().UserAgent;
  // The client's preference outranks registration order, which only decides between compressors
  // for the same encoding.
  for (const TFormatCompressionHttp& f : c.LireEncodagesAcceptes()) {
    for (const Ref<ICompresseurHttp>& z : compresseurs_) {
      if (z->AccepteAgent(f.Nom, agent)) {
        // A compressor that fails leaves the body as it was: it goes out plain.
        try {
          // Compresser works on one string, so the body is flattened first. A failure ends the
          // choice without trying another compressor, and encodage is left untouched.
          r.AplatirCorps();
          z->Compresser(r.Corps);
        } catch (const std::exception&) {
          return false;
        }
        encodage = f.Nom;
        return true;
      }
    }
  }
  return false;
}

}  // namespace tq
