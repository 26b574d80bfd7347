/*
 * Describes the site table's memory, stored and SQL forms, and keeps one site in it recognisable
 * as the default. Names pass through NomSite and SetNomSite, which convert between std::string and
 * a length byte followed by characters. The default site carries no flag: it is found by building
 * a key from the translated name, searching the index, then comparing the record's name exactly.
 * Loading uses that same search to decide whether a site must be added.
 */
#include "model/entities/site.h"

#include <cstring>

#include "base/core/ressources.h"
#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "net/commun/octets.h"
#include "replica/sql/structure_table.h"

namespace tq {

const TDescriptionTable& TNetSite::Description() {
  // A stored name takes one length byte plus its capacity. In the current layout it starts at 4
  // and 4 + 1 + 30 puts the colour at 35, for 39 bytes in all. The older name has room for 31,
  // which moves the colour to 36 and the size to 40. Offsets and sizes must change together.
  static const TDescriptionTable d{
      .Nom = "SITE",
      .Fichier = ".SIT",
      .NomClasse = "TNetSite",
      .TailleMemoire = sizeof(TypeSiteMemoire),
      .Index = {{.Cles = {CleChaine(offsetof(TypeSiteMemoire, Nom), 30)}, .Unique = true}},
      .Courante = {.Taille = kTailleSiteStocke,
                   .Champs = {ChampIdent(0), ChampChaine(4, 30, offsetof(TypeSiteMemoire, Nom)),
                              ChampOctets(35, 4, offsetof(TypeSiteMemoire, Couleur))}},
      .Anciennes = {{.Taille = kTailleSiteStockeAvant7,
                     .Champs = {ChampIdent(0), ChampChaine(4, 31, offsetof(TypeSiteMemoire, Nom), 30),
                                ChampOctets(36, 4, offsetof(TypeSiteMemoire, Couleur))},
                     .Avant = {6, 0, 99, 0},
                     .NomClasse = "TNetSiteAvant7_0_0"}},
      .Version = {5, 0, 0, 0},
  };
  return d;
}

TNetSite* DeclarerTableSite(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetSite>(base, version);
}

void InitialiserSite(TypeSiteMemoire& site) { std::memset(&site, 0, sizeof site); }

std::string NomSite(const TypeSiteMemoire& site) {
  // The length byte comes from the record, so it is capped at 30 to keep the read inside the
  // 31-byte array.
  const size_t n = std::min<size_t>(site.Nom[0], 30);
  return std::string(reinterpret_cast<const char*>(site.Nom + 1), n);
}

void SetNomSite(TypeSiteMemoire& site, const std::string& nom) {
  const size_t n = std::min<size_t>(nom.size(), 30);
  // Clearing first leaves zeros after a short name, so nothing of a longer previous name survives.
  // Names over 30 bytes are cut.
  std::memset(site.Nom, 0, sizeof site.Nom);
  site.Nom[0] = static_cast<uint8_t>(n);
  std::memcpy(site.Nom + 1, nom.data(), n);
}

bool EstNomSiteParDefaut(const std::string& nom) { return nom == TraduireDefaut("SupEtatNomSiteDefaut"); }

bool TNetSite::EstEnregistrementParDefaut(const void* enregistrement) {
  return enregistrement && EstNomSiteParDefaut(NomSite(*static_cast<const TypeSiteMemoire*>(enregistrement)));
}

bool TNetSite::EstArticleParDefaut(uint32_t article) {
  TypeSiteMemoire site{};
  return GetArticle(article, &site) && EstEnregistrementParDefaut(&site);
}

void TNetSite::ApresChargement() {
  TNetXiTQ::ApresChargement();
  // Makes repeated calls harmless: once the default site exists, nothing is added.
  // TSites::CreerSiteParDefaut relies on this.
  if (GetArticleSiteParDefaut(this)) return;
  TypeSiteMemoire site{};
  // Must come before the name and colour are set, since it zeroes the whole record.
  InitialiserSite(site);
  SetNomSite(site, TraduireDefaut("SupEtatNomSiteDefaut"));
  site.Couleur = kCouleurSiteParDefaut;
  uint32_t article = 0;
  // Refused when another site bears the name in another case: nothing more to do.
  Ref<IResultat> refus(CreerArticle(&site, article));
}

bool TNetSite::DecrireStructureSQL(const TStructuresParNom&, TStructureTable& t) {
  t.SetNom("TVQ_SITE");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* nom = t.AjouterChamp<TStructureChampChaine>("NOM", 30);
  nom->SetNonNul(true);
  t.AjouterChamp<TStructureChampCouleur>("COULEUR");
  t.SetContraintePK(std::make_unique<TStructureContraintePK>("PK_TVQ_SITE", std::vector<TStructureChamp*>{ident}));
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_TVQ_SITE", std::vector<TStructureChamp*>{nom}, true));
  return true;
}

void TNetSite::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) {
  TRemplissageLigneSQL r(ligne);
  r.Cardinal("IDENT", LireCardinalLE(stocke));
  const size_t n = std::min<size_t>(stocke[4], 30);
  r.Chaine("NOM", std::string(reinterpret_cast<const char*>(stocke + 5), n));
  // Offset 35 is that of the 39-byte layout, so the record passed in must already have this form.
  r.Entier("COULEUR", static_cast<int32_t>(LireCardinalLE(stocke + 35)));
}

// ---------------------------------------------------------------- walks

uint32_t GetArticleSiteParDefaut(TNetXi* sites) {
  if (!sites || !sites->GetXi()) return 0;
  TypeSiteMemoire cle{};
  SetNomSite(cle, TraduireDefaut("SupEtatNomSiteDefaut"));
  // The index ignores case, so the hit may be a site whose name differs from the translation in
  // case. The exact check that follows turns such a hit into 0.
  const uint32_t article = XiChercherNumero(sites->GetXi(), 3, &cle);
  return article && sites->EstArticleParDefaut(article) ? article : 0;
}

bool ChercherSiteParDefaut(TNetXi* sites) {
  const uint32_t article = GetArticleSiteParDefaut(sites);
  // A null table gives article 0, so GetXi is not reached in that case.
  return article && XiLire(sites->GetXi(), article);
}

int32_t ListerSites(TNetXi* sites, std::vector<uint32_t>& articles) {
  articles.clear();
  if (!sites || !sites->GetXi()) return 0;
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, sites->GetXi(), 0);
  while (XiIterateurSuivant(it)) articles.push_back(it.Article);
  return static_cast<int32_t>(articles.size());
}

}  // namespace tq
