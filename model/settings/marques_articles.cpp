/*
 * Moves per-article flags between the tables' memory records and a stream, and sets their
 * defaults. One static table drives reading and writing, and its order is the order of the lists
 * in the stream. Reading parses a list first, then looks up its IDENTs, writes the listed flags
 * and gives the remaining articles a fixed value. Links differ: unlisted ones keep their flag, and
 * the choices they carry are then applied to the resources.
 */
#include "model/settings/marques_articles.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "base/flux/flux.h"
#include "base/xi/curseur_xi.h"
#include "base/xi/xi.h"
#include "model/base/base_rendue_courante.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/cursus_module.h"
#include "model/entities/demande_reservation.h"
#include "model/entities/eleve.h"
#include "model/entities/matiere.h"
#include "model/entities/placement_cours.h"
#include "model/entities/programme.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/settings/parametres_utilisateur.h"
#include "net/commun/octets.h"
#include "replica/base/net_xi.h"

namespace tq {

namespace {

constexpr int32_t kTailleMarque = 8;

enum class TypeTableMarques : uint8_t { Simple, Liens, Cours };

// One list of the stream: its table, the flag byte in the memory record and
// the first stored version that holds the list.
struct TTableMarques {
  const char* Nom;
  size_t Drapeau;
  TypeTableMarques Genre;
  uint32_t Majeur, Mineur, Release;
};

// Rows are in stream order, so moving one changes the format for both LireMarquesArticles and
// EcrireMarquesArticles. MODULE and CURSUS share one record type but remain separate tables with a
// list each.
const TTableMarques kTablesMarques[] = {
    {"MATIERE", offsetof(TypeMatiereMemoire, Extrait), TypeTableMarques::Simple, 0, 0, 0},
    {"RELATIONRESSOURCES", offsetof(TypeRelationRessourcesMemoire, Extrait), TypeTableMarques::Liens, 0, 0, 0},
    {"COURS", offsetof(TypeCoursMemoire, Extrait), TypeTableMarques::Cours, 0, 0, 0},
    {"ELEVE", offsetof(TypeEleveMemoire, EstExtrait), TypeTableMarques::Simple, 0, 0, 0},
    {"MODULE", offsetof(TypeCursusMemoire, EstExtrait), TypeTableMarques::Simple, 4, 0, 99},
    {"CURSUS", offsetof(TypeCursusMemoire, EstExtrait), TypeTableMarques::Simple, 4, 0, 99},
    {"DEMRESERVATION", offsetof(TypeDemandeReservationMemoire, EstChargee), TypeTableMarques::Simple, 6, 0, 99},
    {"PRO", offsetof(TypeProgrammeMemoire, EstDeploye), TypeTableMarques::Simple, 6, 0, 99},
};

const uint8_t* Enregistrement(void* xi, uint32_t article) {
  const TOldXi* objet = XiObjet(xi);
  return objet && XiExiste(xi, article) ? objet->AdresseArticle(article) : nullptr;
}

// The byte at decalage of the article set to valeur; the record is written
// back only when it changes (the flag may be a key of an index).
void EcrireOctet(void* xi, uint32_t article, size_t decalage, uint8_t valeur, std::vector<uint8_t>& tampon) {
  // The stored byte is compared first, so an absent or unchanged article costs no write. Otherwise
  // the whole record is copied, one byte replaced and the copy handed to XiModifier.
  const uint8_t* actuel = Enregistrement(xi, article);
  if (!actuel || actuel[decalage] == valeur) return;
  tampon.resize(static_cast<size_t>(XiTailleArticle(xi)));
  if (!XiLireDans(xi, article, tampon.data())) return;
  tampon[decalage] = valeur;
  XiModifier(xi, article, tampon.data());
}

// The articles of the table in article-number order (index 0).
std::vector<uint32_t> Articles(void* xi) {
  std::vector<uint32_t> articles;
  articles.reserve(XiNombreArticles(xi));
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, xi, 0);
  while (XiIterateurSuivant(it)) articles.push_back(it.Article);
  return articles;
}

struct TMarqueLue {
  uint32_t Ident;
  uint8_t Premier;
  uint8_t Second;
};

// Reads one list's header and records; false, nothing read but the header,
// for a short header or a record size other than 8. The stream ends at the
// list's stored end, at most at the stream's end.
bool LireListe(TStream& flux, const TypeVersion& version, std::vector<TMarqueLue>& lues) {
  lues.clear();
  uint8_t cellule[4];
  if (flux.Read(cellule, 4) != 4) return false;
  const uint32_t nombre = LireCardinalLE(cellule);
  // Streams before 6.0.99 hold four more bytes between the count and the record size; left unread,
  // they would be taken for the size.
  if (VersionAvant(version, 6, 0, 99) && flux.Read(cellule, 4) != 4) return false;
  if (flux.Read(cellule, 4) != 4) return false;
  const uint32_t taille = LireCardinalLE(cellule);
  const int64_t debut = flux.Position();
  // Count and size come from the stream: their product may pass 2^63.
  const uint64_t longueur = static_cast<uint64_t>(nombre) * taille;
  // A length beyond the stream's size is cut before any signed addition. In a stream of 100 bytes
  // with debut at 20, 5 records of 8 give fin 60; 12 records would reach 116, so fin is 100.
  const int64_t fin = longueur > static_cast<uint64_t>(flux.GetSize())
                          ? flux.GetSize()
                          : std::min<int64_t>(flux.GetSize(), debut + static_cast<int64_t>(longueur));
  if (taille != static_cast<uint32_t>(kTailleMarque)) {
    flux.SetPosition(fin);
    return false;
  }
  // Reserved from the bytes present rather than the stored count, so a huge count on a short
  // stream asks for little memory.
  lues.reserve(static_cast<size_t>(std::max<int64_t>(0, fin - debut) / kTailleMarque));
  uint8_t enregistrement[kTailleMarque];
  for (uint32_t i = 0; i < nombre; ++i) {
    // A list cut short keeps the whole records read before the cut and still counts as read.
    if (flux.Read(enregistrement, kTailleMarque) != kTailleMarque) break;
    lues.push_back({LireCardinalLE(enregistrement), enregistrement[4], enregistrement[5]});
  }
  flux.SetPosition(fin);
  return true;
}

void LireListeTable(TSupNetBase* base, const TTableMarques& t, TStream& flux, const TypeVersion& version,
                    bool& complet) {
  std::vector<TMarqueLue> lues;
  // The list is consumed before the table is looked up, so the stream moves past it even when the
  // base has no such table.
  const bool lue = LireListe(flux, version, lues);
  complet = complet && lue;
  TNetXi* table = base->ChercherTable(t.Nom);
  void* xi = table ? table->GetXi() : nullptr;
  // After a refused list the links keep their flags; the other kinds go on with lues empty, so
  // their articles are all treated as unlisted.
  if (!xi || (!lue && t.Genre == TypeTableMarques::Liens)) return;
  TPositionGardee garde(table);
  // Index 0 gives ascending numbers, so back() is the highest and sizes the bitmap: articles 2, 5
  // and 9 give 10 entries.
  const std::vector<uint32_t> articles = Articles(xi);
  // Listed articles by article number: a bitmap, not a sorted list to take
  // from, so that 10^5 articles stay linear.
  std::vector<bool> listes(articles.empty() ? 1 : static_cast<size_t>(articles.back()) + 1, false);
  std::vector<uint8_t> tampon;
  // Below 6.0.99 the records read are not applied: links stay as they are and the other kinds fall
  // through to the loop for unlisted articles.
  if (!VersionAvant(version, 6, 0, 99)) {
    // Every IDENT looked up before any change, so that the table's look-up
    // array serves them all.
    std::vector<uint32_t> trouves(lues.size(), 0);
    for (size_t i = 0; i < lues.size(); ++i) table->ChercherArticleIdent(lues[i].Ident, trouves[i]);
    for (size_t i = 0; i < lues.size(); ++i) {
      const TMarqueLue& m = lues[i];
      const uint32_t article = trouves[i];
      if (!article || article >= listes.size()) continue;
      // For a repeated IDENT the first record wins among links; for the other kinds a later record
      // overwrites the earlier one.
      if (t.Genre == TypeTableMarques::Liens && listes[article]) continue;
      listes[article] = true;
      if (t.Genre != TypeTableMarques::Cours) {
        EcrireOctet(xi, article, t.Drapeau, m.Premier, tampon);
        continue;
      }
      EcrireOctet(xi, article, offsetof(TypeCoursMemoire, DrapeauUtilisateur), m.Second, tampon);
      // Fetched after EcrireOctet, which may have rewritten the record. A child course takes only
      // its second flag from the list, in step with EcrireListe, which stores 0 as its first.
      const auto* c = reinterpret_cast<const TypeCoursMemoire*>(Enregistrement(xi, article));
      if (c && c->Parente != CoursFils) SetExtractionCoursEtFilsDe(base, article, m.Premier != 0, true);
    }
  }
  if (t.Genre == TypeTableMarques::Liens) return;
  for (uint32_t article : articles) {
    if (listes[article]) continue;
    if (t.Genre != TypeTableMarques::Cours) {
      EcrireOctet(xi, article, t.Drapeau, 1, tampon);
      continue;
    }
    EcrireOctet(xi, article, offsetof(TypeCoursMemoire, DrapeauUtilisateur), 0, tampon);
    const auto* c = reinterpret_cast<const TypeCoursMemoire*>(Enregistrement(xi, article));
    if (c && c->Parente != CoursFils) SetExtractionCoursEtFilsDe(base, article, true, true);
  }
}

// The flags of the links that carry a resource's choice spread over the
// links of that resource, in the order of index 3.
void RepandreMarquesLiens(TSupNetBase* base) {
  TNetRelationRessources* liens = TableRelationsRessourcesDe(base);
  TNetRessource* ressources = TableRessourcesDe(base);
  if (!liens || !liens->GetXi() || !ressources || !ressources->GetXi()) return;
  struct TRepandre {
    uint32_t Ressource;
    bool Marque;
  };
  // Filled completely before anything is applied, so the walk over the links has ended when
  // ExtraireRessourceCourante is first called.
  std::vector<TRepandre> aRepandre;
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, liens->GetXi(), kIndexRelationRessourcesContenance);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    const auto& l = *static_cast<const TypeRelationRessourcesMemoire*>(adresse);
    const bool partition1 = l.Genre1 == GenreTD || l.Genre1 == GenreOption;
    const bool partition2 = l.Genre2 == GenreTD || l.Genre2 == GenreOption;
    // Three kinds of link give Ressource1 and its flag: a non-partition linked to a TD or option,
    // a group linked to a class, and a room linked to itself. Group 12 linked to class 7 yields
    // 12; a link between two different rooms yields nothing.
    if ((partition2 && !partition1) || (l.Genre2 == GenreClasse && l.Genre1 == GenreGroupe) ||
        (l.Genre1 == GenreSalle && l.Genre2 == GenreSalle && l.Ressource1 == l.Ressource2))
      aRepandre.push_back({l.Ressource1, l.Extrait != 0});
  }
  TBaseRendueCourante courante(base);
  TPositionGardee gardeRessources(ressources);
  // ExtraireRessourceCourante receives only the flag, so XiLire has to read the resource just
  // before it. A resource that cannot be read is skipped, and one with several such links is
  // handled once per link.
  for (const TRepandre& r : aRepandre)
    if (XiLire(ressources->GetXi(), r.Ressource)) ExtraireRessourceCourante(r.Marque);
}

void EcrireListe(const TTableMarques& t, TNetXi* table, std::vector<uint8_t>& sortie) {
  void* xi = table ? table->GetXi() : nullptr;
  const std::vector<uint32_t> articles = xi ? Articles(xi) : std::vector<uint32_t>();
  const size_t debut = sortie.size();
  // New bytes start at zero, which covers the record bytes not written below. A missing table
  // still gets its 8-byte header with count 0, so the number of lists is fixed; 3 articles give 8
  // + 24 = 32 bytes.
  sortie.resize(debut + 8 + articles.size() * kTailleMarque, 0);
  uint8_t* p = sortie.data() + debut;
  EcrireCardinalLE(p, static_cast<uint32_t>(articles.size()));
  EcrireCardinalLE(p + 4, kTailleMarque);
  p += 8;
  for (uint32_t article : articles) {
    const uint8_t* e = Enregistrement(xi, article);
    EcrireCardinalLE(p, TNetXi::IdentDe(e));
    if (t.Genre == TypeTableMarques::Cours) {
      const auto* c = reinterpret_cast<const TypeCoursMemoire*>(e);
      p[4] = c->Parente != CoursFils ? c->Extrait : 0;
      p[5] = c->DrapeauUtilisateur;
    } else {
      p[4] = e[t.Drapeau];
    }
    p += kTailleMarque;
  }
}

// The flag of a link by the genres of its resources (the defaults).
uint8_t MarqueParDefautLien(const TypeRelationRessourcesMemoire& l, const TypeMarquesGenres& m) {
  if (l.Genre2 == GenreTD || l.Genre2 == GenreOption) {
    if (l.Genre1 == GenreGroupe) return m[GenreGroupe];
    if (l.Genre1 == GenreClasse) return m[GenreClasse];
    return 0;
  }
  if (l.Genre1 == GenreSalle && l.Genre2 == GenreSalle) {
    // The conditional spans the whole && test: the result is 0 only when the room has a nonzero
    // group and the room default is off. Group 3 with default 0 gives 0; group 0 with default 0
    // gives 1.
    if (l.Ressource1 == l.Ressource2) return GetGroupeSallesDeSalle(l.Ressource1) != 0 && !m[GenreSalle] ? 0 : 1;
    return m[GenreSalle];
  }
  if (l.Genre1 == GenreGroupe && l.Genre2 == GenreClasse) return m[GenreGroupe];
  return 1;
}

}  // namespace

bool LireMarquesArticles(TSupNetBase* base, TStream& flux, const TypeVersion& version) {
  if (!base) return false;
  TBaseRendueCourante courante(base);
  bool complet = true;
  for (const TTableMarques& t : kTablesMarques) {
    // Nothing may be read here: a stream that old does not hold the list, and the bytes taken
    // would belong to what follows.
    if (VersionAvant(version, t.Majeur, t.Mineur, t.Release)) continue;
    LireListeTable(base, t, flux, version, complet);
    if (t.Genre == TypeTableMarques::Liens) RepandreMarquesLiens(base);
  }
  return complet;
}

bool EcrireMarquesArticles(TSupNetBase* base, TStream& flux) {
  std::vector<uint8_t> sortie;
  for (const TTableMarques& t : kTablesMarques)
    EcrireListe(t, base ? base->ChercherTable(t.Nom) : nullptr, sortie);
  const auto taille = static_cast<int32_t>(sortie.size());
  return flux.Write(sortie.data(), taille) == taille;
}

void InitialiserMarquesArticles(TSupNetBase* base) {
  if (!base) return;
  // MarqueParDefautLien calls GetGroupeSallesDeSalle without naming a base, so this base has to be
  // the current one before the links are walked.
  TBaseRendueCourante courante(base);
  std::vector<uint8_t> tampon;
  const TypeMarquesGenres& m = ParametresUtilisateurDe(base).GetMarquesParDefautGenres();
  if (TNetRelationRessources* liens = TableRelationsRessourcesDe(base); liens && liens->GetXi()) {
    void* xi = liens->GetXi();
    for (uint32_t lien : Articles(xi)) {
      const auto* l = reinterpret_cast<const TypeRelationRessourcesMemoire*>(Enregistrement(xi, lien));
      if (l) EcrireOctet(xi, lien, offsetof(TypeRelationRessourcesMemoire, Extrait), MarqueParDefautLien(*l, m), tampon);
    }
  }
  if (TNetCours* cours = TableCoursDe(base); cours && cours->GetXi()) {
    void* xi = cours->GetXi();
    for (uint32_t c : Articles(xi)) {
      // Travail is set here but is not carried by the lists. DrapeauUtilisateur keeps its value,
      // and child courses are written directly like the others.
      EcrireOctet(xi, c, offsetof(TypeCoursMemoire, Travail), 1, tampon);
      EcrireOctet(xi, c, offsetof(TypeCoursMemoire, Extrait), 1, tampon);
    }
  }
  for (const TTableMarques& t : kTablesMarques) {
    // Links and courses are done above; the flags of students, modules, curricula and reservation
    // requests are left untouched.
    if (std::strcmp(t.Nom, "MATIERE") != 0 && std::strcmp(t.Nom, "PRO") != 0) continue;
    TNetXi* table = base->ChercherTable(t.Nom);
    if (!table || !table->GetXi()) continue;
    for (uint32_t article : Articles(table->GetXi())) EcrireOctet(table->GetXi(), article, t.Drapeau, 1, tampon);
  }
}

}  // namespace tq
