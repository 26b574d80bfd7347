/*
 * Keeps one table of planning display choices per base: the items a genre shows and the rank of
 * each. Filling the table, with the defaults or with a stored list, starts from a freshly made
 * one, so earlier choices do not mix with the new ones. Reading checks the header, turns the
 * 8-byte records into table records, then adds the items older streams lack; writing walks the
 * rank index. The functions reach the table through the pointer held in the base's context.
 */
#include "model/settings/choix_affichage_planning.h"

#include <algorithm>
#include <vector>

#include "base/flux/flux.h"
#include "base/xi/curseur_xi.h"
#include "net/commun/octets.h"
#include "model/base/sup_net_base.h"
#include "model/settings/reglages_globaux.h"

namespace tq {

namespace {

using MemChoixAffichagePlanning = TypeChoixAffichagePlanning;

// Frees the earlier table, then builds the new one through a typed local pointer: the field
// addresses given to the indexes come from that buffer, so XiCreer has to run first.
void CreerTable(void*& table) {
  XiDetruire(table);
  MemChoixAffichagePlanning* c = nullptr;
  XiCreer(c, 0, sizeof(MemChoixAffichagePlanning), 2);
  XiCreerIndex(c, kIndexChoixInformation, 2, true);
  XiDefinirChampIndex(c, kIndexChoixInformation, 1, &c->Genre, SansParametre, ComparerOctet);
  XiDefinirChampIndex(c, kIndexChoixInformation, 2, &c->Information, SansParametre, ComparerOctet);
  XiCreerIndex(c, kIndexChoixRang, 2, false);
  XiDefinirChampIndex(c, kIndexChoixRang, 1, &c->Genre, SansParametre, ComparerOctet);
  XiDefinirChampIndex(c, kIndexChoixRang, 2, &c->Rang, SansParametre, ComparerEntier);
  table = c;
}

// The table emptied (made when missing); none without a base.
MemChoixAffichagePlanning* TableVide(TSupNetBase* base) {
  if (!base) return nullptr;
  void*& table = base->Contexte().ChoixAffichagePlanning();
  CreerTable(table);
  return static_cast<MemChoixAffichagePlanning*>(table);
}

// Adds the item as shown (Affichee 1); the result tells whether the table took the record, index 1
// being unique on genre and item.
bool AjouterChoix(MemChoixAffichagePlanning* table, uint8_t genre, uint8_t information, int32_t rang) {
  const MemChoixAffichagePlanning choix{genre, information, 1, 0, rang};
  return XiAjouterDepuis(table, &choix) != 0;
}

// The articles of a genre in display order.
std::vector<uint32_t> ChoixDuGenre(MemChoixAffichagePlanning* table, uint8_t genre) {
  // The articles are collected before a caller changes a rank: Rang is part of the index walked
  // here, and a change during the walk would move records under it.
  std::vector<uint32_t> articles;
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, table, kIndexChoixRang);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse))
    if (static_cast<const MemChoixAffichagePlanning*>(adresse)->Genre == genre) articles.push_back(it.Article);
  return articles;
}

// The items that streams older than 4.0.99 lack: item 7 of every genre, item
// 2 of the classes shown first, and item 2 of the groupings moved first.
void CompleterAvant4_0_99(MemChoixAffichagePlanning* table) {
  AjouterChoix(table, 0, 7, 7);
  AjouterChoix(table, 1, 7, 8);
  AjouterChoix(table, 2, 7, 7);
  AjouterChoix(table, 5, 7, 7);
  MemChoixAffichagePlanning choix;
  // Item 7 was just added to this genre at rank 7, so it moves to 8 with the others, and rank 1 is
  // free for item 2.
  for (uint32_t article : ChoixDuGenre(table, 2)) {
    XiLireDans(table, article, &choix);
    ++choix.Rang;
    XiModifier(table, article, &choix);
  }
  AjouterChoix(table, 2, 2, 1);
  // Just the items ranked before item 2 move down: with items 0, 1, 2 at ranks 1, 2, 3 the new
  // ranks are 2, 3, 1, and the loop stops there so that later ranks stay as they are.
  for (uint32_t article : ChoixDuGenre(table, 1)) {
    XiLireDans(table, article, &choix);
    const bool dernier = choix.Information == 2;
    choix.Rang = dernier ? 1 : choix.Rang + 1;
    XiModifier(table, article, &choix);
    if (dernier) break;
  }
}

// The list header: count, record size.
bool LireEnteteListe(TStream& flux, int32_t& nombre, int32_t& taille) {
  uint8_t entete[8];
  if (flux.Read(entete, 8) != 8) return false;
  nombre = static_cast<int32_t>(LireCardinalLE(entete));
  taille = static_cast<int32_t>(LireCardinalLE(entete + 4));
  return true;
}

constexpr int32_t kTailleChoixStocke = 8;

}  // namespace

void CreerTableChoixAffichagePlanning(TSupNetBase* base) { TableVide(base); }

void DetruireTableChoixAffichagePlanning(TSupNetBase* base) {
  if (base) XiDetruire(base->Contexte().ChoixAffichagePlanning());
}

TypeChoixAffichagePlanning* TableChoixAffichagePlanning(TSupNetBase* base) {
  return base ? static_cast<MemChoixAffichagePlanning*>(base->Contexte().ChoixAffichagePlanning()) : nullptr;
}

void InitialiserChoixAffichagePlanning(TSupNetBase* base) {
  MemChoixAffichagePlanning* table = TableVide(base);
  if (!table) return;
  static constexpr uint8_t kProfesseurs[] = {0, 2, 3, 7, 4, 5, 6};
  static constexpr uint8_t kGroupesClasses[] = {0, 1, 2, 3, 7, 4, 5, 6};
  static constexpr uint8_t kSalles[] = {0, 1, 2, 7, 4, 5, 6};
  // Ranks follow the array from 1: for genre 0, item 7 stands fourth and gets rank 4.
  auto remplir = [&](uint8_t genre, const auto& informations) {
    int32_t rang = 0;
    for (uint8_t information : informations) AjouterChoix(table, genre, information, ++rang);
  };
  remplir(0, kProfesseurs);
  remplir(1, kGroupesClasses);
  remplir(2, kGroupesClasses);
  remplir(5, kSalles);
}

bool LireChoixAffichagePlanning(TSupNetBase* base, TStream& flux, const TypeVersion& version) {
  int32_t nombre = 0, taille = 0;
  if (!LireEnteteListe(flux, nombre, taille) || taille != kTailleChoixStocke || nombre < 0) return false;
  if (nombre == 0) {
    InitialiserChoixAffichagePlanning(base);
    return true;
  }
  MemChoixAffichagePlanning* table = TableVide(base);
  if (!table) return false;
  // The stored end is worked out before reading, in 64 bits so that a large count cannot overflow,
  // and held to the stream's size; both early exits go there and keep the records already added.
  const int64_t fin = std::min(flux.Position() + int64_t{nombre} * kTailleChoixStocke, flux.GetSize());
  for (int32_t i = 0; i < nombre; ++i) {
    uint8_t stocke[kTailleChoixStocke];
    if (flux.Read(stocke, kTailleChoixStocke) != kTailleChoixStocke) {
      flux.SetPosition(fin);
      break;
    }
    const MemChoixAffichagePlanning choix{stocke[0], stocke[1], stocke[2], 0,
                                          static_cast<int32_t>(LireCardinalLE(stocke + 4))};
    if (XiAjouterDepuis(table, &choix) == 0) {
      flux.SetPosition(fin);
      break;
    }
  }
  if (VersionInferieureAuxNumeros(version, 4, 0, 99, 0, 3)) CompleterAvant4_0_99(table);
  return true;
}

bool EcrireChoixAffichagePlanning(TSupNetBase* base, TStream& flux) {
  MemChoixAffichagePlanning* table = TableChoixAffichagePlanning(base);
  uint8_t entete[8];
  // Without a table the count is 0, which LireChoixAffichagePlanning turns into the defaults.
  EcrireCardinalLE(entete, table ? XiNombreArticles(table) : 0);
  EcrireCardinalLE(entete + 4, kTailleChoixStocke);
  bool complet = flux.Write(entete, 8) == 8;
  if (!table) return complet;
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, table, kIndexChoixRang);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    const MemChoixAffichagePlanning& choix = *static_cast<const MemChoixAffichagePlanning*>(adresse);
    uint8_t stocke[kTailleChoixStocke] = {choix.Genre, choix.Information, choix.Affichee, 0};
    EcrireCardinalLE(stocke + 4, static_cast<uint32_t>(choix.Rang));
    // The write stands before complet in the test, so a failure does not keep the later records
    // from being tried, and complet stays false once it is false.
    complet = flux.Write(stocke, kTailleChoixStocke) == kTailleChoixStocke && complet;
  }
  return complet;
}

}  // namespace tq
