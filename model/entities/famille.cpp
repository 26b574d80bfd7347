/*
 * Declares the FAMILLE table with its current and older stored layouts, converts old records as
 * they are read, and answers searches and walks over the families of a genre. The free functions
 * work on the current base's table and treat a missing one as nothing found. Some searches also
 * move the table's cursor, and the rank and the rename of the current family start from that
 * cursor. Creating, renaming and deleting go through the hooks of CrochetsModele().ServiceFamille,
 * whose failures and exceptions come back as false. The work done after a load uses those same
 * routines to keep the family "CFA".
 */
#include "model/entities/famille.h"

#include <algorithm>
#include <cstring>

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/digests/nom_copie.h"
#include "base/resultats/chainage_erreurs.h"
#include "base/resultats/resultat.h"
#include "base/resultats/resultat_operation_tableau.h"
#include "base/text/collation.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/settings/parametres_configuration.h"
#include "replica/base/octets_stockes.h"
#include "replica/sql/structure_table.h"

namespace tq {

// The placeholders take the name, then the genre code, in the order ApresLireEnregistrement passes
// them.
TQ_RESSOURCE(Famille, RS_GenreIncorrect, "Famille \"%s\" : genre %d inconnu, la famille n'a plus de genre");
TQ_RESSOURCE(Famille, RS_Deserialiser, "Deserialiser TNetFamille");

namespace {

using MemFamille = TypeFamilleMemoire;

// Indexed by genre value, so the order must follow TypeGenreFamilles. These texts also go into the
// SQL column GENRES.
constexpr const char* kNomsGenresFamilles[kNombreGenresFamilles] = {
    "GF_Matieres", "GF_Professeurs", "GF_Classes", "GF_Eleves", "GF_Salles", "GF_Cursus", "GF_Modules"};

// The genre of an old code, by layout index (1: before 4.0.3, 2: before
// 4.0.99); codes 7 and above give the subjects.
constexpr TypeGenreFamilles kGenresAnciens[2][7] = {
    {GF_Matieres, GF_Professeurs, GF_Classes, GF_Classes, GF_Salles, GF_Salles, GF_Professeurs},
    {GF_Matieres, GF_Professeurs, GF_Classes, GF_Eleves, GF_Professeurs, GF_Salles, GF_Professeurs}};
// Position, counted from 1, of the last entry of Anciennes in Description(). From this layout on
// the stored code is the genre's own value; the layouts before it go through kGenresAnciens.
constexpr int kIndiceAvant7 = 3;
constexpr int kCandidatsNomCopie = 100;

// An old record is one genre byte, a length byte and 13 characters: 1 + 1 + 13 = 15 bytes. The
// name lands in the 30-character field in memory, which leaves room for a longer copy name.
TDispositionStockee DispositionAncienneFamille(uint32_t majeur, uint32_t mineur, uint32_t release, const char* classe) {
  return {.Taille = kTailleFamilleStockeeAvant7,
          // The genre code is read from the stored byte after the fields.
          .Champs = {ChampChaine(1, 13, Off(offsetof(MemFamille, Nom)), 30)},
          .Avant = {majeur, mineur, release, 0},
          .NomClasse = classe,
          .SansIdent = true};
}

// The service's answer: true for none or one that is no failure.
bool EstSucces(IResultat* resultat) { return !resultat || !(resultat->EstErreur() || resultat->EstAnnulation()); }

}  // namespace

// A cast of a null pointer gives null, so a null base, a base of another class or a missing
// parameter set all end in false.
bool ActivationCFA(TNetBase* base) {
  auto* b = dynamic_cast<TSupNetBase*>(base);
  auto* cfg = b ? dynamic_cast<TParametresConfiguration*>(b->EnsembleParametres(TParametresConfiguration::kNom))
                : nullptr;
  return cfg && cfg->ActivationCFA();
}

// Built once, at the first call. The current layout is 4 bytes of ident, 1 of genres and 31 of
// name (length byte included), 36 in all. The order of Anciennes is part of the contract:
// ApresLireEnregistrement picks its conversion by that position, so an entry inserted or moved
// there needs the same change in kGenresAnciens and kIndiceAvant7.
const TDescriptionTable& TNetFamille::Description() {
  static const TDescriptionTable d{
      .Nom = "FAMILLE",
      .Fichier = ".FMR",
      .NomClasse = "TNetFamille",
      .TailleMemoire = sizeof(MemFamille),
      .Index = {{.Cles = {CleChaine(Off(offsetof(MemFamille, Nom)), 30)}, .Unique = true}},
      .Courante = {.Taille = kTailleFamilleStockee,
                   .Champs = {ChampIdent(0), ChampOctets(4, 1, Off(offsetof(MemFamille, Genres))),
                              ChampChaine(5, 30, Off(offsetof(MemFamille, Nom)))}},
      .Anciennes = {DispositionAncienneFamille(4, 0, 3, "TNetFamilleAvant4_0_2"),
                    DispositionAncienneFamille(4, 0, 99, "TNetFamilleAvant4_0_6"),
                    DispositionAncienneFamille(6, 0, 99, "TNetFamilleAvant7_0_0")},
  };
  return d;
}

TNetFamille* DeclarerTableFamille(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetFamille>(base, version);
}

TNetXi* DeclarerTableFamilleModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableFamille(base, version);
}

TNetFamille* TableFamilleDe(TNetBase* base) { return TableEntiteDe<TNetFamille>(base); }
TNetFamille* TableFamilleCourante() { return TableFamilleDe(GetBaseCourante()); }

// Turns the single old code into the set of genres, then settles name clashes. For example code 3
// gives GF_Classes (bit 2, set 4) in layout 1 but GF_Eleves (bit 3, set 8) in layouts 2 and 3.
// Code 9 gives the subjects in layouts 1 and 2; in layout 3 it gives an empty set and a chained
// error, and the record is still kept.
void TNetFamille::ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int, int indice,
                                          TErreur*& erreurs) {
  if (indice == 0) return;
  auto& f = *reinterpret_cast<MemFamille*>(memoire);
  const uint8_t code = stocke[0];
  if (indice < kIndiceAvant7) {
    f.Genres = GenresFamilles(code < 7 ? kGenresAnciens[indice - 1][code] : GF_Matieres);
  } else if (code < kNombreGenresFamilles) {
    f.Genres = GenresFamilles(static_cast<TypeGenreFamilles>(code));
  } else {
    // No genre rather than a value that names none.
    f.Genres = 0;
    ChainerErreur(TErreur::Create(Formater(ChargerRessource(Famille_RS_GenreIncorrect), {NomFamille(f), static_cast<int32_t>(code)})),
                  erreurs, ChargerRessource(Famille_RS_Deserialiser));
  }
  // Old names of 13 characters may meet: the later ones take copy names.
  const std::string nom = NomFamille(f);
  // 0 means that the table holds no such name, so the name stays as read.
  if (!NumeroFamilleDeNom(nom)) return;
  TNomCopie copie;
  copie.Initialiser(nom, {}, {}, true, kCandidatsNomCopie, 30);
  // The first candidate not yet in the table is taken. If the candidates run out or an empty one
  // comes, the name stays as read.
  while (!copie.EstEpuise()) {
    const std::string candidat = copie.NomSuivant();
    if (candidat.empty()) break;
    if (!NumeroFamilleDeNom(candidat)) {
      SetNomFamille(f, candidat);
      return;
    }
  }
}

// On failure the record is zeroed, so a caller that ignores the answer reads an empty name and no
// genre. Article 0 stands for no family and is not looked up.
bool TNetFamille::LireFamille(uint32_t famille, TypeFamilleMemoire& enregistrement) const {
  if (famille && GetArticle(famille, &enregistrement)) return true;
  std::memset(&enregistrement, 0, sizeof enregistrement);
  return false;
}

// The key is a whole record in which only the name is set. SetNomFamille cuts it at 30 bytes, so a
// longer name is searched by its first 30.
uint32_t TNetFamille::NumeroFamilleDeNom(const std::string& nom) const {
  MemFamille cle{};
  SetNomFamille(cle, nom);
  return GetXi() ? XiChercherNumero(GetXi(), kIndexNom, &cle) : 0;
}

bool TNetFamille::EstEnregistrementParDefaut(const void* enregistrement) {
  return enregistrement && ActivationCFA(Base()) &&
         TextesEgaux(NomFamille(*static_cast<const MemFamille*>(enregistrement)), kNomFamilleCFA);
}

// The record is left uninitialised on purpose: LireFamille fills it, and a failed read stops the
// test.
bool TNetFamille::EstArticleParDefaut(uint32_t article) {
  MemFamille f;
  return LireFamille(article, f) && EstEnregistrementParDefaut(&f);
}

// The "CCCA" step comes first and does not depend on the CFA counters. When it applies it ends the
// work whatever the service answers, so no second "CFA" is created beside the family being
// renamed.
void TNetFamille::ApresChargement() {
  TNetXiTQ::ApresChargement();
  MemFamille f;
  const uint32_t ccca = NumeroFamilleDeNom("CCCA");
  if (ccca && LireFamille(ccca, f) && FamilleADuGenre(f, GF_Matieres)) {
    ModifierNomFamilleParService(ccca, kNomFamilleCFA);
    return;
  }
  if (!ActivationCFA(Base())) return;
  const uint32_t cfa = NumeroFamilleDeNom(kNomFamilleCFA);
  if (!cfa) {
    CreerFamilleParService(GenresFamilles(GF_Matieres), kNomFamilleCFA);
  } else if (LireFamille(cfa, f) && !FamilleADuGenre(f, GF_Matieres)) {
    // A refusal is ignored.
    if (const auto& ajouter = CrochetsModele().ServiceFamille.AjouterGenre) {
      // An exception from the service must not leave the load; the family then simply lacks the
      // genre.
      try {
        Ref<IResultat> r(ajouter(cfa, GF_Matieres));
      } catch (...) {
      }
    }
  }
}

// The field names must stay those that RemplirLigneSQL fills. GENRES is not marked non-null,
// unlike the two others.
bool TNetFamille::DecrireStructureSQL(const TStructuresParNom&, TStructureTable& t) {
  t.SetNom("TVQ_FAMILLE");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  t.AjouterChamp<TStructureChampChaine>("GENRES", 255);
  auto* nom = t.AjouterChamp<TStructureChampChaine>("NOM", 30);
  nom->SetNonNul(true);
  t.SetContraintePK(std::make_unique<TStructureContraintePK>("PK_TVQ_FAMILLE", std::vector<TStructureChamp*>{ident}));
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_TVQ_FAMILLE", std::vector<TStructureChamp*>{nom}, true));
  return true;
}

// Reads the current 36-byte layout: ident at 0, genres at 4, name from its length byte at 5. The
// ident is copied bytewise because the buffer need not be aligned. A genres byte of 5 (bits 0 and
// 2) is written as "GF_Matieres, GF_Classes".
void TNetFamille::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  uint32_t ident;
  std::memcpy(&ident, s, 4);
  r.Cardinal("IDENT", ident);
  r.Chaine("GENRES", TexteGenresFamilles(s[4]));
  r.Chaine("NOM", ChaineStockee(s + 5, 30));
}

// ----------------------------------------------------------------- records

void InitialiserFamille(TypeFamilleMemoire& f) { std::memset(&f, 0, sizeof f); }

std::string NomFamille(const TypeFamilleMemoire& f) { return ChaineStockee(f.Nom, 30); }

// The first byte holds the length, the text follows without a terminator. The field is cleared
// first so that no end of a longer old name remains. The cut counts bytes: a name of 35 keeps its
// first 30.
void SetNomFamille(TypeFamilleMemoire& f, const std::string& nom) {
  const size_t n = std::min<size_t>(nom.size(), 30);
  std::memset(f.Nom, 0, sizeof f.Nom);
  f.Nom[0] = static_cast<uint8_t>(n);
  std::memcpy(f.Nom + 1, nom.data(), n);
}

std::string NomGenreFamille(uint8_t genre) {
  return genre < kNombreGenresFamilles ? kNomsGenresFamilles[genre] : std::string();
}

// Bit 7 names no genre and is skipped; an empty set gives an empty text.
std::string TexteGenresFamilles(TypeGenresFamilles genres) {
  std::string texte;
  for (uint8_t g = 0; g < kNombreGenresFamilles; ++g) {
    if (!(genres >> g & 1)) continue;
    if (!texte.empty()) texte += ", ";
    texte += kNomsGenresFamilles[g];
  }
  return texte;
}

// ------------------------------------------------------------------- walks

void SauverPositionFamilles() {
  if (TNetFamille* t = TableFamilleCourante()) t->SauverPosition();
}

void RestaurerPositionFamilles() {
  if (TNetFamille* t = TableFamilleCourante()) t->RestaurerPosition();
}

// Names are unique, so one search finds the only candidate and the genre is checked afterwards.
// The test of famille also protects t, since a null table gives 0.
uint32_t ChercherFamilleParNom(const std::string& nom, TypeGenreFamilles genre) {
  TNetFamille* t = TableFamilleCourante();
  const uint32_t famille = t ? t->NumeroFamilleDeNom(nom) : 0;
  MemFamille f;
  return famille && t->LireFamille(famille, f) && FamilleADuGenre(f, genre) ? famille : 0;
}

bool ChercherFamilleDeGenre(const std::string& nom, TypeGenreFamilles genre) {
  TNetFamille* t = TableFamilleCourante();
  const uint32_t famille = ChercherFamilleParNom(nom, genre);
  return famille && XiLire(t->GetXi(), famille);
}

uint32_t ChercherFamilleDeNom(const std::string& nom) {
  TNetFamille* t = TableFamilleCourante();
  const uint32_t famille = t ? t->NumeroFamilleDeNom(nom) : 0;
  return famille && XiLire(t->GetXi(), famille) ? famille : 0;
}

namespace {

// The argument of EstDuGenre. tampon is the table's GetXi() pointer, where the current record
// lies, so the filter sees whichever article the walk has made current.
struct TFiltreGenre {
  const void* tampon;
  TypeGenreFamilles genre;
};

bool EstDuGenre(void* argument) {
  auto* f = static_cast<TFiltreGenre*>(argument);
  return FamilleADuGenre(*static_cast<const MemFamille*>(f->tampon), f->genre);
}

// Calls f(article, record) for each family of the genre in the index's order.
template <class Action>
void PourFamillesDuGenre(int index, TypeGenreFamilles genre, Action action) {
  TNetFamille* t = TableFamilleCourante();
  if (!t || !t->GetXi()) return;
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, t->GetXi(), index);
  const void* adresse = nullptr;
  // Records are read in place by address, without loading them into the current record. The action
  // runs only for families of the genre, and its true answer ends the walk.
  while (XiIterateurSuivantAdresse(it, adresse))
    if (FamilleADuGenre(*static_cast<const MemFamille*>(adresse), genre) && action(it.Article)) break;
}

}  // namespace

bool PourChaqueFamilleDeGenre(TypeGenreFamilles genre, TRoutineXi routine, void* argument, bool garderPosition) {
  TNetFamille* t = TableFamilleCourante();
  if (!t || !t->GetXi()) return false;
  TFiltreGenre filtre{t->GetXi(), genre};
  return XiPourChaque(t->GetXi(), TNetFamille::kIndexNom, routine, argument, &EstDuGenre, &filtre, garderPosition);
}

uint32_t CompterFamillesDeGenre(TypeGenreFamilles genre) {
  uint32_t n = 0;
  // Index 0 will do, as the order does not change a count.
  PourFamillesDuGenre(0, genre, [&](uint32_t) {
    ++n;
    return false;
  });
  return n;
}

int32_t ListerFamillesDeGenre(TypeGenreFamilles genre, std::vector<uint32_t>& familles) {
  familles.clear();
  PourFamillesDuGenre(0, genre, [&](uint32_t f) {
    familles.push_back(f);
    return false;
  });
  return static_cast<int32_t>(familles.size());
}

// With families 12, 5 and 9 of the genre in name order and 5 current, the walk stops at the second
// and answers 2. When the current family lacks the genre, the walk reaches its end with trouvee
// still false, and the count is dropped for 0.
uint32_t GetRangFamilleDeGenre(TypeGenreFamilles genre) {
  TNetFamille* t = TableFamilleCourante();
  const uint32_t courante = t ? XiArticleCourant(t->GetXi()) : 0;
  if (!courante) return 0;
  uint32_t rang = 0;
  bool trouvee = false;
  PourFamillesDuGenre(TNetFamille::kIndexNom, genre, [&](uint32_t f) {
    ++rang;
    return trouvee = f == courante;
  });
  return trouvee ? rang : 0;
}

// ------------------------------------------------------- the client routines

bool CreerFamilleParService(TypeGenresFamilles genres, const std::string& nom) {
  const auto& creer = CrochetsModele().ServiceFamille.Creer;
  if (!creer) return false;
  try {
    uint32_t creee = 0;
    Ref<IResultat> r(creer(genres, nom.substr(0, 30), creee));
    TNetFamille* t = TableFamilleCourante();
    // True needs a result that is no failure, a number from the service, and a successful read
    // that makes the family current. False therefore does not prove that nothing was created.
    return EstSucces(r.get()) && creee && t && XiLire(t->GetXi(), creee);
  } catch (...) {
    return false;
  }
}

bool ModifierNomFamilleParService(uint32_t famille, const std::string& nom) {
  const auto& modifier = CrochetsModele().ServiceFamille.ModifierNom;
  if (!modifier) return false;
  try {
    Ref<IResultat> r(modifier(famille, nom.substr(0, 30)));
    return EstSucces(r.get());
  } catch (...) {
    return false;
  }
}

bool ModifierNomFamilleCouranteParService(const std::string& nom) {
  TNetFamille* t = TableFamilleCourante();
  const uint32_t courante = t ? XiArticleCourant(t->GetXi()) : 0;
  return courante && ModifierNomFamilleParService(courante, nom);
}

// refus is only appended to, never emptied here, so the caller passes it empty to get this call's
// refusals alone. It stays unchanged when the failure carries no list of articles.
bool SupprimerFamillesParService(const std::vector<uint32_t>& familles, std::vector<uint32_t>& refus) {
  if (familles.empty()) return true;
  const auto& supprimer = CrochetsModele().ServiceFamille.SupprimerTableau;
  if (!supprimer) return false;
  try {
    Ref<IResultat> r(supprimer(familles, static_cast<uint8_t>(OOT_ContinuerSiErreur)));
    if (EstSucces(r.get())) return true;
    if (auto tableau = Interroger<IResultatOperationTableau>(r.get()))
      if (TArrayOfNumero* enErreur = tableau->GetArticlesEnErreur())
        for (int32_t i = 0; i < enErreur->GetNombreElements(); ++i) refus.push_back(enErreur->GetElements(i));
    return false;
  } catch (...) {
    return false;
  }
}

}  // namespace tq
