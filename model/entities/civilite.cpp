/*
 * Keeps the table of titles and makes sure the four default ones exist after a load.
 * ApresChargement leads to CreerCivilitesParDefaut, which takes the names from
 * NomCiviliteParDefaut, looks each up with ChercherCivilite and asks the service for those not
 * found. Names are cut to the stored length both when written and when searched, so the two agree.
 * The free functions at the end go through the current base, apart from ArticleCiviliteParDefaut,
 * which is given its base.
 */
#include "model/entities/civilite.h"

#include <algorithm>
#include <cstring>

#include "base/core/ressources.h"
#include "base/journal/journal_evenements.h"
#include "base/text/collation.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "replica/base/octets_stockes.h"
#include "replica/sql/structure_table.h"

namespace tq {

// These three texts serve when TraduireDefaut returns nothing for the matching key in
// NomCiviliteParDefaut.
TQ_RESSOURCE(SupCivilite, RS_DefautM, "M.");
TQ_RESSOURCE(SupCivilite, RS_DefautMlle, "Mlle");
TQ_RESSOURCE(SupCivilite, RS_DefautMme, "Mme");
TQ_RESSOURCE(SupCivilite, RS_ServiceAbsent, "Civilités par défaut non créées : service des civilités absent");

namespace {

using MemCivilite = TypeCiviliteMemoire;

TNetCivilite* CivilitesDe(TNetBase* base) {
  return TableEntiteDe<TNetCivilite>(base);
}

}  // namespace

const TDescriptionTable& TNetCivilite::Description() {
  // The current layout is a 4-byte IDENT and a name of 1 + 5 bytes, 10 in all; the old one holds
  // the 6 name bytes at offset 0.
  static const TDescriptionTable d{
      .Nom = "CIVILITE",
      .Fichier = ".CIV",
      .NomClasse = "TNetCivilite",
      .TailleMemoire = sizeof(MemCivilite),
      .Index = {{.Cles = {CleChaine(Off(offsetof(MemCivilite, Nom)), kLongueurNomCivilite)}, .Unique = true}},
      .Courante = {.Taille = kTailleCiviliteStockee,
                   .Champs = {ChampIdent(0), ChampChaine(4, kLongueurNomCivilite, Off(offsetof(MemCivilite, Nom)))}},
      .Anciennes = {{.Taille = kTailleCiviliteStockeeAvant7,
                     .Champs = {ChampChaine(0, kLongueurNomCivilite, Off(offsetof(MemCivilite, Nom)))},
                     .Avant = {6, 0, 99, 0},
                     .NomClasse = "TNetCiviliteAvant7_0_0",
                     .SansIdent = true}},
  };
  return d;
}

TNetCivilite* DeclarerTableCivilite(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetCivilite>(base, version);
}

TNetXi* DeclarerTableCiviliteModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableCivilite(base, version);
}

TNetCivilite* TableCiviliteCourante() { return CivilitesDe(GetBaseCourante()); }

std::string NomCiviliteParDefaut(int rang) {
  struct Cle {
    const char* cle;
    const TChaineRessource* defaut;
  };
  // The table holds addresses of the resources, not their texts, so the text is loaded at each
  // call and not frozen at the first one.
  static const Cle cles[] = {{"SupCivilite/DefautM", &SupCivilite_RS_DefautM},
                             {"SupCivilite/DefautMlle", &SupCivilite_RS_DefautMlle},
                             {"SupCivilite/DefautMme", &SupCivilite_RS_DefautMme}};
  // Rank 0 is the empty name and leaves here, as does a rank outside 0 to 3. Ranks 1 to 3 read
  // cles[0] to cles[2].
  if (rang < 1 || rang >= kNombreCivilitesParDefaut) return {};
  const Cle& c = cles[rang - 1];
  std::string texte = TraduireDefaut(c.cle);
  if (texte.empty()) texte = ChargerRessource(*c.defaut);
  // The cut counts bytes, like the one in SetNomCivilite, so a long translation still equals the
  // name read back from its record.
  return texte.substr(0, kLongueurNomCivilite);
}

void ViderEnregistrementCivilite(TypeCiviliteMemoire& c) { std::memset(&c, 0, sizeof c); }

std::string NomCivilite(const TypeCiviliteMemoire& c) { return ChaineStockee(c.Nom, kLongueurNomCivilite); }

// Clearing the field first removes the tail of a longer former name. Byte 0 takes the length, at
// most 5.
void SetNomCivilite(TypeCiviliteMemoire& c, const std::string& nom) {
  const size_t n = std::min<size_t>(nom.size(), kLongueurNomCivilite);
  std::memset(c.Nom, 0, sizeof c.Nom);
  c.Nom[0] = static_cast<uint8_t>(n);
  std::memcpy(c.Nom + 1, nom.data(), n);
}

uint32_t TNetCivilite::ChercherCivilite(const std::string& nom) const {
  if (!GetXi()) return 0;
  MemCivilite cle{};
  SetNomCivilite(cle, nom);
  const uint32_t trouvee = XiChercherNumero(GetXi(), kIndexNom, &cle);
  MemCivilite c;
  // The record found is read again and its name compared with the cut key, not with nom: a search
  // for "Madame" looks for "Madam" and accepts that record. A failed search, read or comparison
  // gives 0.
  return trouvee && GetArticle(trouvee, &c) && TextesEgaux(NomCivilite(c), NomCivilite(cle)) ? trouvee : 0;
}

bool TNetCivilite::EstEnregistrementParDefaut(const void* enregistrement) {
  if (!enregistrement) return false;
  const std::string nom = NomCivilite(*static_cast<const MemCivilite*>(enregistrement));
  // This comparison is exact, whereas ChercherCivilite ignores case. Rank 0 makes the empty name a
  // default one.
  for (int rang = 0; rang < kNombreCivilitesParDefaut; ++rang)
    if (nom == NomCiviliteParDefaut(rang)) return true;
  return false;
}

bool TNetCivilite::EstArticleParDefaut(uint32_t article) {
  MemCivilite c;
  // Article 0 is refused before the read, and c is examined only once GetArticle has filled it.
  return article && GetArticle(article, &c) && EstEnregistrementParDefaut(&c);
}

void TNetCivilite::CreerCivilitesParDefaut() {
  if (!CrochetsModele().Client.CreerCivilite) {
    // The flag lives as long as the table object, so repeated loads through it do not repeat the
    // journal entry.
    if (!serviceAbsentNote_)
      TSingletonJournalEvenements::AjouterEvenement("Base", ChargerRessource(I_JournalEvenements_RS_PrioriteInfo),
                                                    ChargerRessource(SupCivilite_RS_ServiceAbsent), Nom(), 1);
    serviceAbsentNote_ = true;
    return;
  }
  for (int rang = 0; rang < kNombreCivilitesParDefaut; ++rang) {
    const std::string nom = NomCiviliteParDefaut(rang);
    // Names already present are skipped, which lets this run after every load without making
    // duplicates.
    if (!ChercherCivilite(nom)) CreerCiviliteParService(nom);
  }
  if (GetXi()) XiLire(GetXi(), 0);
}

void TNetCivilite::ApresChargement() {
  // The inherited step comes first, and the searches for default names follow it.
  TNetXiTQ::ApresChargement();
  CreerCivilitesParDefaut();
}

bool TNetCivilite::DecrireStructureSQL(const TStructuresParNom&, TStructureTable& t) {
  t.SetNom("TVQ_CIVILITE");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* nom = t.AjouterChamp<TStructureChampChaine>("NOM", kLongueurNomCivilite);
  t.SetContraintePK(std::make_unique<TStructureContraintePK>("PK_TVQ_CIVILITE", std::vector<TStructureChamp*>{ident}));
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_TVQ_CIVILITE", std::vector<TStructureChamp*>{nom}, true));
  return true;
}

void TNetCivilite::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  // The offsets are those of the current 10-byte layout: IDENT at 0, name at 4. The column names
  // must match those of DecrireStructureSQL.
  uint32_t ident;
  std::memcpy(&ident, s, 4);
  r.Cardinal("IDENT", ident);
  r.Chaine("NOM", ChaineStockee(s + 4, kLongueurNomCivilite));
}

// ------------------------------------------------------- the current base

uint32_t GetCiviliteParDefaut() {
  // Without a civility table in the current base the answer is 0, the same as for a missing empty
  // name.
  TNetCivilite* t = TableCiviliteCourante();
  return t ? t->GetCiviliteParDefaut() : 0;
}

bool ExisteCivilite(const std::string& nom) {
  TNetCivilite* t = TableCiviliteCourante();
  return t && t->ChercherCivilite(nom) != 0;
}

void CreerCivilitesParDefaut() {
  if (TNetCivilite* t = TableCiviliteCourante()) t->CreerCivilitesParDefaut();
}

// The matching restore looks up the current base again, so that base must not change between the
// two calls.
void SauverPositionCivilites() {
  if (TNetCivilite* t = TableCiviliteCourante()) t->SauverPosition();
}

void RestaurerPositionCivilites() {
  if (TNetCivilite* t = TableCiviliteCourante()) t->RestaurerPosition();
}

// The default civility of a new teacher (the resources table).
uint32_t ArticleCiviliteParDefaut(TNetBase* base) {
  // Uses the base received, so the answer does not depend on which base is current.
  TNetCivilite* t = CivilitesDe(base);
  return t ? t->GetCiviliteParDefaut() : 0;
}

}  // namespace tq
