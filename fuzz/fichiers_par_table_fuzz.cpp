// An older base stored one file per table on any bytes: its places' file
// (".LIE"), its towns' file (".BRG") and its control file (".smp") written
// into a private folder, then read into a new base of the version that the
// control file gives (one per input: the tables' layouts follow it). Every
// input ends in a base read, or an exception of ours that leaves the base
// empty (no parameters, no record). A base read cleanly holds only
// articles that its files can hold: an IDENT other than 0 and at most the
// table's highest, found again by that IDENT, a Numero that is the position
// of a whole record after the first, a place that is an article of the
// places. Saved cleanly, each table's file compares equal to its table, and
// the saved files read again (with the same control file) give the same
// articles and the same highest IDENTs (those an Int32 counter holds).
//
// Input: byte 0 ignored (room for other modes), then the places' file and
// the towns' file each after its size (UInt16), then the control file (the
// rest). The seeds are bases of the Python writer
// (replica/tests/tools/ancienne_base.py) put together so.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "base/xi/curseur_xi.h"
#include "fuzz/collecte_fuzz.h"
#include "replica/base/format_multi_fichier.h"
#include "replica/tests/base_ancienne_essai.h"

namespace {

using namespace tq;
using namespace tq::essai;

// The private folder of one input's files, removed after it (a trap leaves
// it); on a memory file system where there is one, since a save syncs its
// files.
class TDossierFuzz {
 public:
  TDossierFuzz() {
    std::error_code ec;
    const std::filesystem::path racine = std::filesystem::is_directory("/dev/shm", ec)
                                             ? std::filesystem::path("/dev/shm")
                                             : std::filesystem::temp_directory_path();
    chemin_ = (racine / "tq_fichiers_par_table_XXXXXX").string();
    if (!::mkdtemp(chemin_.data())) std::abort();
  }
  ~TDossierFuzz() {
    std::error_code ec;
    std::filesystem::remove_all(chemin_, ec);
  }
  TDossierFuzz(const TDossierFuzz&) = delete;
  TDossierFuzz& operator=(const TDossierFuzz&) = delete;
  const std::string& Chemin() const { return chemin_; }

 private:
  std::string chemin_;
};

void EcrireFichierFuzz(const std::string& chemin, std::string_view octets) {
  std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
  f.write(octets.data(), static_cast<std::streamsize>(octets.size()));
  if (!f) std::abort();
}

// A part of the input after its UInt16 size (cut to what is left).
std::string_view PartieFuzz(std::string_view& reste) {
  if (reste.size() < 2) {
    reste = {};
    return {};
  }
  const size_t n = std::min<size_t>(static_cast<uint8_t>(reste[0]) | static_cast<uint8_t>(reste[1]) << 8,
                                    reste.size() - 2);
  std::string_view partie = reste.substr(2, n);
  reste.remove_prefix(2 + n);
  return partie;
}

// The base of the control file opened and read; null when the control file
// is not that of a base stored one file per table.
std::unique_ptr<TBaseAncienneEssai> LireBaseFuzz(const std::string& controle, Ref<IResultat>& resultat) {
  auto b = std::make_unique<TBaseAncienneEssai>();
  TClasse classe = nullptr;
  TypeVersion v{};
  try {
    b->VerifierFichierBase(controle, classe, v);
  } catch (const Exception&) {
    return nullptr;
  }
  if (classe != TSupFormatterSMPMultiFichier::ClasseStatique() || !VersionInferieureAuxNumeros(v, 7, 0, 0, 0, 4))
    return nullptr;
  b->SetVersionBase(v, true);
  // A version 0.0.0 declares no table.
  if (!b->lieux || !b->bourgs) return nullptr;
  b->SetNomFichier(controle);
  b->CreerParametresBase();
  b->OuvrirFichiers({GOF_LectureEcriture}, 0);
  try {
    resultat = Ref<IResultat>(b->Lire(nullptr, nullptr));
  } catch (const Exception&) {
    if (b->Parametres() || b->EstDansEtat(13)) __builtin_trap();
    for (int32_t i = 0; i < b->NombreTables(); ++i)
      if (b->GetTable(i)->NombreArticles() != 0) __builtin_trap();
    return nullptr;
  }
  return b;
}

// What an article holds, references as IDENTs.
using TArticleFuzz = std::tuple<std::string, uint32_t, int64_t, uint32_t>;

// The articles of a table by IDENT, checked against the file that held them.
std::map<uint32_t, TArticleFuzz> ArticlesFuzz(TNetXi* table, TNetXi* lieux, int64_t tailleFichier) {
  std::map<uint32_t, TArticleFuzz> articles;
  const int64_t taille = table->TailleEnregistrementStocke();
  if (taille <= 0 || !table->GetXi()) __builtin_trap();
  if (table->NombreArticles() > 0 && int64_t{table->NombreArticles()} > tailleFichier / taille - 1) __builtin_trap();
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, table->GetXi(), 0);
  while (XiIterateurSuivant(it)) {
    const uint32_t article = it.Article;
    uint32_t ident = 0, retrouve = 0;
    if (!table->GetIdentArticle(article, ident) || ident == 0 || ident > table->PlusGrandIdent()) __builtin_trap();
    if (!table->ChercherArticleIdent(ident, retrouve) || retrouve != article) __builtin_trap();
    TArticleFuzz a;
    if (table == lieux) {
      TypeLieuMemoire r{};
      if (!table->GetArticle(article, &r)) __builtin_trap();
      if (r.Nom[0] > 30) __builtin_trap();
      a = {ChaineCourteDe(r.Nom), r.Code, 0, 0};
      const int64_t numero = r.Numero;
      if (numero < taille || numero + taille > tailleFichier || (tailleFichier - numero) % taille != 0)
        __builtin_trap();
    } else {
      TypeBourgMemoire r{};
      if (!table->GetArticle(article, &r)) __builtin_trap();
      if (r.Nom[0] > 20) __builtin_trap();
      uint32_t lieu = 0;
      if (r.Lieu && !lieux->GetIdentArticle(r.Lieu, lieu)) __builtin_trap();
      a = {ChaineCourteDe(r.Nom), 0, r.Habitants, lieu};
      const int64_t numero = r.Numero;
      if (numero < taille || numero + taille > tailleFichier || (tailleFichier - numero) % taille != 0)
        __builtin_trap();
    }
    if (!articles.emplace(ident, a).second) __builtin_trap();
  }
  if (articles.size() != table->NombreArticles()) __builtin_trap();
  return articles;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  tq::TCollecteFinEntree collecte;
  if (taille == 0 || taille > (size_t{1} << 20)) return 0;
  static const bool enregistres = [] {
    EnregistrerFormattersFichiersBase();
    return true;
  }();
  (void)enregistres;
  std::string_view reste(reinterpret_cast<const char*>(donnees) + 1, taille - 1);
  const std::string_view lie = PartieFuzz(reste);
  const std::string_view brg = PartieFuzz(reste);
  const std::string_view smp = reste;
  const TDossierFuzz dossier;
  const std::string base = dossier.Chemin() + "/Plan";
  EcrireFichierFuzz(base + ".LIE", lie);
  EcrireFichierFuzz(base + ".BRG", brg);
  EcrireFichierFuzz(base + ".smp", smp);

  Ref<IResultat> lu;
  std::unique_ptr<TBaseAncienneEssai> b = LireBaseFuzz(base + ".smp", lu);
  if (!b) return 0;
  const auto lieux = ArticlesFuzz(b->lieux, b->lieux, static_cast<int64_t>(lie.size()));
  const auto bourgs = ArticlesFuzz(b->bourgs, b->lieux, static_cast<int64_t>(brg.size()));

  // Saved: the older layouts are read only, and an article that cannot be
  // converted is reported; only a clean save is read again.
  try {
    Ref<IResultat> r(b->Enregistrer(nullptr));
    if (r && r->EstErreur()) return 0;
  } catch (const Exception&) {
    return 0;
  }
  for (TNetXi* t : {static_cast<TNetXi*>(b->lieux), static_cast<TNetXi*>(b->bourgs)}) {
    std::unique_ptr<TNetFormatter> f(TNetFormatter::Create(TSupXiFormatterCompteur::ClasseStatique(), t->Fichier()));
    if (!f) __builtin_trap();
    if (Ref<IResultat> d = f->VerifierDonnee(t)) __builtin_trap();
  }
  const uint32_t plusGrandLieux = b->lieux->PlusGrandIdent(), plusGrandBourgs = b->bourgs->PlusGrandIdent();
  const int64_t tailleLieux = b->lieux->Fichier()->GetTaille(), tailleBourgs = b->bourgs->Fichier()->GetTaille();
  b.reset();
  // The control file was saved in the single-file form: the older one back.
  EcrireFichierFuzz(base + ".smp", smp);
  Ref<IResultat> relu;
  std::unique_ptr<TBaseAncienneEssai> c = LireBaseFuzz(base + ".smp", relu);
  if (!c) __builtin_trap();
  if (ArticlesFuzz(c->lieux, c->lieux, tailleLieux) != lieux) __builtin_trap();
  if (ArticlesFuzz(c->bourgs, c->lieux, tailleBourgs) != bourgs) __builtin_trap();
  // The counter is stored as an Int32: a highest IDENT above its range is
  // not kept by the file (the IDENTs read still bound it).
  for (auto [relu, ecrit] : {std::pair{c->lieux->PlusGrandIdent(), plusGrandLieux},
                             std::pair{c->bourgs->PlusGrandIdent(), plusGrandBourgs}})
    if (ecrit <= INT32_MAX && relu != ecrit) __builtin_trap();
  return 0;
}
