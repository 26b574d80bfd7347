// The stored forms of the model's sets "CFG", "LIBH" and "DP" and the site
// records ("SITE") on any bytes, read into timetable bases kept from input
// to input, one per stored version. First byte: bits 0-1 what is read (CFG,
// LIBH, DP, SITE), bits 2-3 the base's version (6.0.5, 7.0.1, 7.0.5,
// 7.0.7: before and after each change of the layouts), bits 4-7 the places
// of the grid's day (LIBH).
//
// A set's read ends read, or in an exception of ours that leaves every value
// as it was. A set read is written in the program's form, and that read in
// the base of the program's version writes the same bytes again. The sites
// are the whole records of the bytes (39 bytes, 40 before 6.0.99), read as a
// table reads its records, then the default site made: each site has an
// IDENT other than 0, at most the table's highest, a name of at most 30
// characters, and is found again by its IDENT and by its name; the sites
// written in the program's layout and read back are the same sites.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "base/flux/flux.h"
#include "base/xi/curseur_xi.h"
#include "fuzz/collecte_fuzz.h"
#include "model/entities/site.h"
#include "model/settings/parametres_configuration.h"
#include "model/settings/parametres_demi_pension.h"
#include "model/settings/parametres_libelle_heure.h"
#include "model/tests/modele_essai.h"
#include "replica/parameters/grille.h"

namespace {

using namespace tq;
using namespace tq::essai;

constexpr int kVersionsFuzz = 4;
// The program's version last.
TBaseModeleConnectee& BaseFuzz(int version) {
  static TBaseModeleConnectee* bases[kVersionsFuzz] = {
      new TBaseModeleConnectee(VersionModeleEssai(6, 0, 5, 0)), new TBaseModeleConnectee(VersionModeleEssai(7, 0, 1, 9)),
      new TBaseModeleConnectee(VersionModeleEssai(7, 0, 5, 0)), new TBaseModeleConnectee(VersionModeleEssai(7, 0, 7, 5))};
  return *bases[version];
}

// What a set holds: its stored form, and what that form leaves out.
std::string ValeursFuzz(TParametresBase& ensemble) {
  std::string v = StockerEnsembleModele(ensemble);
  if (auto* c = dynamic_cast<TParametresConfiguration*>(&ensemble)) {
    v += c->BaseConsultable() ? '1' : '0';
    v += c->OldEffectifDesCoursCalcule() ? '1' : '0';
  } else if (auto* l = dynamic_cast<TParametresLibelleHeure*>(&ensemble)) {
    for (int32_t genre = 0; genre < 2; ++genre)
      for (int32_t place = 0; place < TParametresLibelleHeure::kNombreLibelles; ++place)
        v.append(reinterpret_cast<const char*>(&l->Libelle(genre, place)), sizeof(TLibelleHeure));
  }
  return v;
}

TMemoryStream* FluxFuzz(const void* octets, size_t taille) {
  auto* flux = new TMemoryStream;
  flux->Write(octets, static_cast<int32_t>(taille));
  flux->SetPosition(0);
  return flux;
}

template <class T>
void LireEnsembleFuzz(int version, const uint8_t* octets, size_t taille) {
  T& ensemble = BaseFuzz(version).Ensemble<T>();
  const std::string avant = ValeursFuzz(ensemble);
  {
    std::unique_ptr<TMemoryStream> flux(FluxFuzz(octets, taille));
    TBinaryFormatter f(flux.get(), false, nullptr);
    try {
      ensemble.Lire(&f);
    } catch (const Exception&) {
      if (ValeursFuzz(ensemble) != avant) __builtin_trap();
      return;
    }
  }
  // The program's form read in a base of the program's version.
  const std::string ecrit = StockerEnsembleModele(ensemble);
  T& courant = BaseFuzz(kVersionsFuzz - 1).Ensemble<T>();
  try {
    if (!RelireEnsembleModele(courant, ecrit)) __builtin_trap();
  } catch (const Exception&) {
    __builtin_trap();
  }
  if (StockerEnsembleModele(courant) != ecrit) __builtin_trap();
}

using TSiteFuzz = std::tuple<std::string, int32_t>;

// The table's records read from the bytes as a table reads its own, after
// its header gave the highest IDENT; the error chain of the read.
Ref<IResultat> LireSitesFuzz(TNetXi* table, uint32_t plusGrandIdent, const void* octets, size_t taille) {
  table->CreerTableXi();
  table->SetPlusGrandIdent(plusGrandIdent);
  table->SetNombreEnregistrements(static_cast<uint32_t>(taille / static_cast<size_t>(table->TailleEnregistrementStocke())));
  std::unique_ptr<TMemoryStream> flux(FluxFuzz(octets, taille));
  TBinaryFormatter f(flux.get(), false, nullptr);
  TResultat* r = nullptr;
  table->LireDonnees(&f, r);
  return Ref<IResultat>(r);
}

// The sites by IDENT, each checked.
std::map<uint32_t, TSiteFuzz> SitesFuzz(TNetXi* table) {
  std::map<uint32_t, TSiteFuzz> sites;
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, table->GetXi(), 0);
  while (XiIterateurSuivant(it)) {
    TypeSiteMemoire s{};
    if (!table->GetArticle(it.Article, &s)) __builtin_trap();
    uint32_t retrouve = 0;
    if (s.Ident == 0 || s.Ident > table->PlusGrandIdent() || s.Nom[0] > 30) __builtin_trap();
    if (!table->ChercherArticleIdent(s.Ident, retrouve) || retrouve != it.Article) __builtin_trap();
    if (XiChercherNumero(table->GetXi(), 3, &s) != it.Article) __builtin_trap();
    if (!sites.emplace(s.Ident, TSiteFuzz{NomSite(s), s.Couleur}).second) __builtin_trap();
  }
  if (sites.size() != table->NombreArticles()) __builtin_trap();
  return sites;
}

void LireSitesEtRelireFuzz(int version, const uint8_t* octets, size_t taille) {
  auto* table = dynamic_cast<TNetSite*>(BaseFuzz(version).base->TableModele(17));
  auto* courante = dynamic_cast<TNetSite*>(BaseFuzz(kVersionsFuzz - 1).base->TableModele(17));
  if (!table || !courante) __builtin_trap();
  Ref<IResultat> lu = LireSitesFuzz(table, 0, octets, taille);
  table->ApresChargement();
  const std::map<uint32_t, TSiteFuzz> sites = SitesFuzz(table);
  if (sites.size() > taille / static_cast<size_t>(table->TailleEnregistrementStocke()) + 1) __builtin_trap();

  // Written in the program's layout, then read back.
  std::string ecrit;
  std::string stocke(static_cast<size_t>(courante->TailleEnregistrementStocke()), '\0');
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, table->GetXi(), 0);
  while (XiIterateurSuivant(it)) {
    TypeSiteMemoire s{};
    table->GetArticle(it.Article, &s);
    Ref<IResultat> r(courante->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&s),
                                                    reinterpret_cast<uint8_t*>(stocke.data()), 1, it.Article));
    if (r && r->EstErreur()) __builtin_trap();
    ecrit += stocke;
  }
  Ref<IResultat> relu = LireSitesFuzz(courante, table->PlusGrandIdent(), ecrit.data(), ecrit.size());
  if (relu && relu->EstErreur()) __builtin_trap();
  if (SitesFuzz(courante) != sites) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  tq::TCollecteFinEntree collecte;
  if (taille == 0 || taille > (size_t{1} << 20)) return 0;
  static const int32_t places[16] = {1, 2, 3, 4, 5, 6, 8, 10, 12, 16, 20, 24, 48, 96, 143, 144};
  const int version = (donnees[0] >> 2) & 3;
  // The same day in both bases: the program's form holds its places only.
  for (int v : {version, kVersionsFuzz - 1}) GrilleDe(BaseFuzz(v).base.get())->SetNbPlacesParJour(places[donnees[0] >> 4]);
  switch (donnees[0] & 3) {
    case 0: LireEnsembleFuzz<TParametresConfiguration>(version, donnees + 1, taille - 1); break;
    case 1: LireEnsembleFuzz<TParametresLibelleHeure>(version, donnees + 1, taille - 1); break;
    case 2: LireEnsembleFuzz<TParametresDemiPension>(version, donnees + 1, taille - 1); break;
    default: LireSitesEtRelireFuzz(version, donnees + 1, taille - 1); break;
  }
  return 0;
}
