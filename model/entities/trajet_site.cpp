/*
 * Stores how long it takes to go from one site to another, one record per ordered pair, and keeps
 * the table in step with the sites. After a load, ApresChargement adds the missing pairs around
 * the default site, while the two verifiers report a journey whose site does not exist. Lookups go
 * straight to the two indexes: (A, B) gives the duration of a pair, and both together give the
 * journeys of one site. RemplirLigneSQL reads the same 16 stored bytes that Description lays out.
 */
#include "model/entities/trajet_site.h"

#include <cstring>

#include "base/journal/journal_evenements.h"
#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "model/entities/noms_tables.h"
#include "model/entities/site.h"
#include "net/commun/octets.h"
#include "replica/base/verification_article.h"
#include "replica/sql/structure_table.h"

namespace tq {

namespace {

const TypeTrajetSiteMemoire& TrajetCourant(const TVerificationArticle& v) {
  return *static_cast<const TypeTrajetSiteMemoire*>(v.EnregistrementCourant());
}

// Without a base or a site table every site counts as missing, and reference 0 does too, so the
// verifiers then report the journey.
bool SiteExiste(const TVerificationArticle& v, uint32_t site) {
  TNetXi* sites = v.GetBase() ? v.GetBase()->ChercherTable(kTableSites) : nullptr;
  return site != 0 && sites && sites->ExisteArticle(site);
}

// The journeys whose key on that index starts with site.
void AjouterTrajetsDepuis(TNetXi* table, int index, uint32_t site, std::vector<uint32_t>& trajets) {
  // The other site stays 0, the lowest cardinal, so the iteration starts at the first entry of
  // this site whatever its partner.
  TypeTrajetSiteMemoire cle{};
  if (index == TNetTrajetSite::kIndexAB) cle.SiteA = site;
  else cle.SiteB = site;
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, table->GetXi(), index, &cle);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    const auto* t = static_cast<const TypeTrajetSiteMemoire*>(adresse);
    // Entries come in key order, so the first other site ends the group. For site 3 on (A, B) with
    // (2,5), (3,1), (3,7), (4,1), the walk starts at (3,1), keeps two journeys and stops at (4,1).
    if ((index == TNetTrajetSite::kIndexAB ? t->SiteA : t->SiteB) != site) break;
    trajets.push_back(it.Article);
  }
}

}  // namespace

class TVerificateurSiteADeTrajetSite : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurSiteADeTrajetSite, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification*) override {
    return SiteExiste(*this, TrajetCourant(*this).SiteA) ? nullptr : CreerErreur("NumeroSiteA incorrect");
  }
};

class TVerificateurSiteBDeTrajetSite : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurSiteBDeTrajetSite, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification*) override {
    return SiteExiste(*this, TrajetCourant(*this).SiteB) ? nullptr : CreerErreur("NumeroSiteB incorrect");
  }
};

const TDescriptionTable& TNetTrajetSite::Description() {
  using M = TypeTrajetSiteMemoire;
  // The fields fill the 16 stored bytes at 0, 4, 8 and 12; Numero exists only in memory, hence 20
  // bytes there. The duration is signed because negative values have a meaning.
  static const std::vector<TChampStocke> champs = {
      ChampIdent(0), ChampReference(4, offsetof(M, SiteA), kTableSites, kReferenceZeroErreur),
      ChampReference(8, offsetof(M, SiteB), kTableSites, kReferenceZeroErreur),
      ChampEntierSigne(12, 4, offsetof(M, DureeTrajet))};
  // The order of the two indexes matters: the first is reached as kIndexAB, the second as
  // kIndexBA. Only the first is declared unique; the second holds the same pairs reversed.
  static const TDescriptionTable d{
      .Nom = "TRAJETSITE",
      .Fichier = ".TSI",
      .NomClasse = "TNetTrajetSite",
      .TailleMemoire = sizeof(M),
      .Index = {{.Cles = {CleCardinal(offsetof(M, SiteA)), CleCardinal(offsetof(M, SiteB))}, .Unique = true},
                {.Cles = {CleCardinal(offsetof(M, SiteB)), CleCardinal(offsetof(M, SiteA))}}},
      .Courante = {.Taille = kTailleTrajetSiteStocke, .Champs = champs},
      // The same layout, read by IDENT.
      .Anciennes = {{.Taille = kTailleTrajetSiteStocke,
                     .Champs = champs,
                     .Avant = {6, 0, 99, 0},
                     .NomClasse = "TNetTrajetSiteAvant7_0_0"}},
      .Version = {5, 0, 0, 0},
  };
  return d;
}

TNetTrajetSite* DeclarerTableTrajetSite(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetTrajetSite>(base, version);
}

void InitialiserTrajetSite(TypeTrajetSiteMemoire& trajet) { std::memset(&trajet, 0, sizeof trajet); }

void TNetTrajetSite::DeclarerVerificateurs() {
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurSiteADeTrajetSite);
  AjouterVerificateur(new TVerificateurSiteBDeTrajetSite);
}

// With default site 1 and sites 1, 2 and 3, this attempts (1,2), (2,1), (1,3) and (3,1). It does
// not create (2,3), for which ChercherDureeTrajetSite returns false as long as nobody enters it.
void TNetTrajetSite::ApresChargement() {
  TNetXiTQ::ApresChargement();
  TNetXi* sites = Base() ? Base()->ChercherTable(kTableSites) : nullptr;
  const uint32_t defaut = GetArticleSiteParDefaut(sites);
  if (!defaut) {
    TSingletonJournalEvenements::AjouterEvenement("Base", ChargerRessource(I_JournalEvenements_RS_PrioriteInfo),
                                                  "Trajets entre sites non créés (pas de site par défaut)",
                                                  Nom(), 1);
    return;
  }
  std::vector<uint32_t> liste;
  ListerSites(sites, liste);
  for (uint32_t site : liste) {
    if (site == defaut) continue;
    for (const auto& [a, b] : {std::pair{defaut, site}, std::pair{site, defaut}}) {
      TypeTrajetSiteMemoire t{};
      InitialiserTrajetSite(t);
      t.SiteA = a;
      t.SiteB = b;
      // The result is held until the end of the turn and not examined. A journey already entered
      // with 30 keeps its 30, because the refused record of 0 does not replace it.
      uint32_t article = 0;
      // An existing pair is refused by the unique index: nothing more to do.
      Ref<IResultat> refus(CreerArticle(&t, article));
    }
  }
}

bool TNetTrajetSite::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  t.SetNom("TVQ_TRAJETSITE");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* a = t.AjouterChamp<TStructureChampReference>("IDENTSITEA");
  a->SetNonNul(true);
  auto* b = t.AjouterChamp<TStructureChampReference>("IDENTSITEB");
  b->SetNonNul(true);
  t.AjouterChamp<TStructureChampInteger>("DUREETRAJET");
  t.SetContraintePK(std::make_unique<TStructureContraintePK>("PK_TVQ_TRAJETSITE", std::vector<TStructureChamp*>{ident}));
  // The site table described before this one.
  auto site = decrites.find("TVQ_SITE");
  // When no site table has been described, the two foreign keys are left out and the rest of the
  // description still stands.
  if (site != decrites.end()) {
    TStructureChamp* identSite = site->second->ChercherChamp("IDENT");
    t.AjouterContrainteFK(std::make_unique<TStructureContrainteFK>("FK_TRAJETSITESITEA", a, site->second, identSite));
    t.AjouterContrainteFK(std::make_unique<TStructureContrainteFK>("FK_TRAJETSITESITEB", b, site->second, identSite));
  }
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_TVQ_TRAJETSITE", std::vector<TStructureChamp*>{a, b}, true));
  return true;
}

// These offsets must change together with those of Description. The cast brings back the sign of
// the duration: bytes FF FF FF FF give 4294967295, then -1.
void TNetTrajetSite::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) {
  TRemplissageLigneSQL r(ligne);
  r.Cardinal("IDENT", LireCardinalLE(stocke));
  r.Cardinal("IDENTSITEA", LireCardinalLE(stocke + 4));
  r.Cardinal("IDENTSITEB", LireCardinalLE(stocke + 8));
  r.Entier("DUREETRAJET", static_cast<int32_t>(LireCardinalLE(stocke + 12)));
}

// ---------------------------------------------------------------- walks

int32_t ListerTrajetsDeSite(TNetXi* table, uint32_t site, std::vector<uint32_t>& trajets) {
  trajets.clear();
  if (!table || !table->GetXi()) return 0;
  // With journeys (3,1), (3,7) and (1,3), site 3 gets the first two from this index and the third
  // from the other.
  AjouterTrajetsDepuis(table, TNetTrajetSite::kIndexAB, site, trajets);
  AjouterTrajetsDepuis(table, TNetTrajetSite::kIndexBA, site, trajets);
  return static_cast<int32_t>(trajets.size());
}

bool ChercherDureeTrajetSite(TNetXi* table, uint32_t siteA, uint32_t siteB, int32_t& duree) {
  // A default journey also has duration 0, so only the returned bool tells a missing journey from
  // one of 0.
  duree = 0;
  if (!table || !table->GetXi()) return false;
  TypeTrajetSiteMemoire cle{};
  cle.SiteA = siteA;
  cle.SiteB = siteB;
  const uint32_t article = XiChercherNumero(table->GetXi(), TNetTrajetSite::kIndexAB, &cle);
  TypeTrajetSiteMemoire t{};
  if (!article || !XiLireDans(table->GetXi(), article, &t)) return false;
  duree = t.DureeTrajet;
  return true;
}

// The duration is in neither index, so the records are walked up to the first negative one, or to
// the end when there is none.
bool ExisteTrajetSiteDureeNegative(TNetXi* table) {
  if (!table || !table->GetXi()) return false;
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, table->GetXi(), 0);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse))
    if (static_cast<const TypeTrajetSiteMemoire*>(adresse)->DureeTrajet < 0) return true;
  return false;
}

}  // namespace tq
