/*
 * Runs a request through an access check and, for file handlers, turns a file on disk into an HTTP
 * answer. Executer goes on to Traiter once VerifierAcces returns true, so a refusal has to leave
 * the answer and the flags complete by itself. The file handler gets a name from its subclass,
 * then ends as not found, not modified, or the bytes with their type and date. DateFichierHttp
 * gives both the date sent and the date compared, which is what lets the two agree.
 */
#include "host/http/traitement_requete_http.h"

#include "base/core/exception.h"
#include "base/fichiers/chemin.h"
#include "base/fichiers/fichier.h"
#include "host/http/outils_http.h"
#include "host/http/reponse_http.h"
#include "host/http/serveur_wz_http.h"

namespace tq {

bool TTraitementRequeteHttp::VerifierAcces(TWzConnexionHttp& c, THttpGetFlag& flags, TReponseHttp& r) { return true; }

std::string TTraitementRequeteHttp::ComposerMessageErreur(std::string_view message, std::string_view detail) {
  std::string s(message);
  s += "<BR>";
  s += detail;
  return s;
}

void TTraitementRequeteHttp::Executer(TWzConnexionHttp& c, THttpGetFlag& flags, TReponseHttp& r) {
  if (VerifierAcces(c, flags, r)) Traiter(c, flags, r);
}

TDateTime TTraitementRequeteHttpFichier::DateFichierHttp(const std::string& nom) {
  TDateTime d = TFile::DateModification(nom);
  if (d == 0) return 0;
  int a, mo, j, h, mi, s, ms;
  DecoderDate(d, a, mo, j);
  DecoderTemps(d, h, mi, s, ms);
  TDateTime jour;
  if (!EssayerEncoderDate(a, mo, j, jour)) return 0;
  // The milliseconds are dropped: a file written at 10:15:30.750 counts as 10:15:30. Otherwise it
  // would be newer than a client's copy dated 10:15:30 and would be sent again each time.
  return DateEtHeureHttp(jour, EncoderTemps(h, mi, s, 0));
}

void TTraitementRequeteHttpFichier::Traiter(TWzConnexionHttp& c, THttpGetFlag& flags, TReponseHttp& r) {
  flags = hgWillSendMySelf;
  r.Charset.clear();
  std::string nom = GetNomFichier(c);
  std::string_view simple = nom;
  if (size_t b = simple.rfind('/'); b != std::string_view::npos) simple.remove_prefix(b + 1);
  // A last segment of "." or ".." gives an empty name, hence a 404, before the path is expanded.
  nom = simple == "." || simple == ".." ? std::string() : TPath::Developper(nom);
  if (nom.empty() || !TFile::Existe(nom)) {
    r.DefinirNonTrouve();
    return;
  }
  TFileStream fichier(nom, fmOpenRead | fmShareDenyNone);
  if (!EstModifie(c, fichier)) {
    r.DefinirNonModifie();
    return;
  }
  int64_t taille = fichier.GetSize();
  r.Corps.resize(static_cast<size_t>(taille));
  int64_t lu = 0;
  while (lu < taille) {
    // Read takes a 32-bit count, so one call asks for at most 1 GiB and the loop fetches the rest.
    // If the file ends early, the body is cut to what was read.
    int32_t n = fichier.Read(r.Corps.data() + lu, static_cast<int32_t>(std::min<int64_t>(taille - lu, 1 << 30)));
    if (n <= 0) break;
    lu += n;
  }
  r.Corps.resize(static_cast<size_t>(lu));
  std::string extension = TPath::Extension(nom);
  // The dot is skipped. An empty extension starts at 0, since substr(1) on an empty view throws.
  r.TypeContenu = GetTypeMime(std::string_view(extension).substr(extension.empty() ? 0 : 1, 20));
  r.DateModification = DateFichierHttp(nom);
}

bool TTraitementRequeteHttpFichier::EstModifie(TWzConnexionHttp& c, TFileStream& fichier) {
  std::string_view v = ElaguerHttp(c.Requete().Valeur("If-Modified-Since"));
  if (v.empty()) return true;
  TDateTime client;
  try {
    client = LireDateHttp(v);
  } catch (const EConvertError&) {
    // A date that does not read counts as no date: the file is sent in full.
    return true;
  }
  return DateFichierHttp(fichier.NomFichier()) > client;
}

std::string TTraitementRequeteHttpFichier::GetTypeMime(std::string_view e) {
  struct TTypeMime {
    std::string_view extension, type;
  };
  static constexpr TTypeMime kTypes[] = {
      {"htm", "text/html"},
      {"html", "text/html"},
      {"gif", "image/gif"},
      {"bmp", "image/bmp"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"tif", "image/tiff"},
      {"tiff", "image/tiff"},
      {"png", "image/png"},
      {"txt", "text/plain"},
      {"css", "text/css"},
      {"js", "text/javascript"},
      {"wav", "audio/x-wav"},
      {"ico", "image/x-icon"},
      {"wml", "text/vnd.wap.wml"},
      {"wbmp", "image/vnd.wap.wbmp"},
      {"wmlc", "application/vnd.wap.wmlc"},
      {"wmlscript", "text/vnd.wap.wmlscript"},
      {"wmlscriptc", "application/vnd.wap.wmlscriptc"},
      {"pdf", "application/pdf"},
  };
  for (const TTypeMime& t : kTypes)
    if (t.extension == e) return std::string(t.type);
  return "application/binary";
}

}  // namespace tq
