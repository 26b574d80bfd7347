/*
 * Keeps two tables of the model: the contributions that give a curriculum or a module its
 * subjects, and the links that tie a resource to a contribution, with an optional calendar and
 * period. Each table declares its stored layouts and indexes, then finishes by hand what the
 * declaration does not cover: the contribution's element, whose table depends on the genre, and
 * the period, dropped without a calendar. Checks report bad references and correct them through
 * services, not by touching the records. The listing functions work on the current base and return
 * article numbers, so that callers can change the tables while going through them.
 */
#include "model/entities/apport_matiere.h"

#include <cstring>
#include <string>

#include "base/core/ressources.h"
#include "base/resultats/chainage_erreurs.h"
#include "base/resultats/resultat.h"
#include "base/resultats/resultat_base.h"
#include "base/serialisation/formatter.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/noms_tables.h"
#include "model/entities/ressource.h"
#include "model/entities/typologie_cours.h"
#include "replica/base/octets_stockes.h"
#include "replica/base/verification_article.h"
#include "replica/sql/structure_table.h"

namespace tq {

TQ_RESSOURCE(ApportMatiere, RS_PlusDApportDeClasse, "Plus d'apport de classe dans RelationApportMatiere");
TQ_RESSOURCE(ApportMatiere, RS_Export, "Export TNetRelationApportMatiere");
TQ_RESSOURCE(ApportMatiere, RS_MatiereInaccessible, "Impossible d'accèder à la matière no = ");
TQ_RESSOURCE(ApportMatiere, RS_TypeInaccessible, "Impossible d'accèder au type no = ");
TQ_RESSOURCE(ApportMatiere, RS_StructureIncompatible, "Structure de type incompatible avec l'apport matière");
TQ_RESSOURCE(ApportMatiere, RS_GenreIncompatible, "Genre apport matière incompatible");
TQ_RESSOURCE(ApportMatiere, RS_CursusInaccessible, "Impossible d'accèder au cursus no = ");
TQ_RESSOURCE(ApportMatiere, RS_ModuleInaccessible, "Impossible d'accèder au module no = ");
TQ_RESSOURCE(RelationApportPeriode, RS_RessourceInaccessible, "Impossible d'accèder à la ressource no = ");
TQ_RESSOURCE(RelationApportPeriode, RS_GenreRessourceIncompatible, "Genre de ressource incompatible");
TQ_RESSOURCE(RelationApportPeriode, RS_ApportInaccessible, "Impossible d'accèder à l'apport matière no = ");
TQ_RESSOURCE(RelationApportPeriode, RS_CalendrierInaccessible, "Impossible d'accèder au calendrier no =");
TQ_RESSOURCE(RelationApportPeriode, RS_GenreApportIncompatible, "Genre d'apport période incompatible ");
TQ_RESSOURCE(RelationApportPeriode, RS_StructureApportIncompatible, "Structure d'apport période incompatible");
TQ_RESSOURCE(NumeroEtGenreApport, RS_GenreInvalide, "Genre d'apport invalide : %d");

TQ_DECLARER_CLASSE(TNumeroEtGenreApport);

namespace {

using MemApportMatiere = TypeApportMatiereMemoire;
using MemRelationApportPeriode = TypeRelationApportPeriodeMemoire;

constexpr const char* kTableCalendriers = "CALENDRIER";
constexpr const char* kTableApports = "APPORTMATIERE";

// The element tables, looked up through the table's reference cache.
constexpr TChampStocke kElements[] = {ChampReference(0, 0, "CURSUS"), ChampReference(0, 0, "RESSOURCE"),
                                      ChampReference(0, 0, "MODULE")};

// Either argument may be null; the genre-based callers pass on the null name that
// NomTableElementApport gives for an unknown genre.
TNetXi* TableNommeeDe(TNetBase* base, const char* nom) { return base && nom ? base->ChercherTable(nom) : nullptr; }

// The cast gives none when the base registers a table of another class under this name, so callers
// need a single null test.
TNetApportMatiere* ApportsDe(TNetBase* base) {
  return dynamic_cast<TNetApportMatiere*>(TableNommeeDe(base, TNetApportMatiere::Description().Nom));
}

TNetRelationApportPeriode* RelationsApportPeriodeDe(TNetBase* base) {
  return dynamic_cast<TNetRelationApportPeriode*>(TableNommeeDe(base, TNetRelationApportPeriode::Description().Nom));
}

// Article 0 and a missing table both count as absent, so a check run on a base without the table
// reports the reference as bad.
bool Existe(TNetBase* base, const char* table, uint32_t article) {
  TNetXi* t = TableNommeeDe(base, table);
  return article != 0 && t && t->ExisteArticle(article);
}

// A typology that does not exist counts as a class structure.
uint8_t StructureDe(TNetBase* base, uint32_t typologie) {
  return Existe(base, kTableTypologies, typologie) ? StructureTypologieCours(base, typologie) : uint8_t{ST_Classe};
}

// Calls f(article, record) for the articles of index from cle while
// garder(record) holds.
template <class R, class Garder, class F>
void ParcourirApports(TNetXi* t, int index, const R& cle, Garder garder, F f) {
  if (!t || !t->GetXi()) return;
  TypeIterateurXi it;
  // The fields that the caller leaves at zero in cle sort lowest, so the walk starts at the first
  // entry of the group; it must then stop at the first record that garder refuses, because what
  // follows belongs to other keys.
  XiIterateurDepuisCle(it, t->GetXi(), index, &cle);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    const auto& r = *static_cast<const R*>(adresse);
    if (!garder(r)) break;
    f(it.Article, r);
  }
}

// The articles are copied out before the caller sees them; an absent table gives an empty list and
// 0.
template <class R, class Garder>
int32_t ListerApports(TNetXi* t, int index, const R& cle, Garder garder, std::vector<uint32_t>& articles) {
  articles.clear();
  ParcourirApports(t, index, cle, garder, [&](uint32_t article, const R&) { articles.push_back(article); });
  return static_cast<int32_t>(articles.size());
}

// ---------------------------------------------------------------- verifiers

// Deleted through the contribution service; the article's checks end.
class TVerificateurApportSupprime : public TVerificationArticle {
 public:
  TQ_CLASSE(TVerificateurApportSupprime, TVerificationArticle)
  TErreur* Corriger(TOptionsVerificationArticle* options) override {
    // Taken before the deletion, since the message must name the article that was checked.
    const uint32_t article = ArticleCourant();
    const bool fait = SupprimerApportMatiereCourantParService();
    // Set whether or not the service succeeded: after a deletion no record is left for the
    // remaining checks, and after a refusal this one would only fail again.
    if (options) options->SetAbandon(true);
    return CreerErreur(ChargerRessource(fait ? VerificationArticle_RS_SuppressionEffectuee
                                             : VerificationArticle_RS_SuppressionImpossible),
                       article);
  }

 protected:
  const MemApportMatiere& Apport() const { return *static_cast<const MemApportMatiere*>(EnregistrementCourant()); }
};

// Deleted through the curriculum-personalisation service; the article's
// checks end.
class TVerificateurRelationSupprimee : public TVerificationArticle {
 public:
  TQ_CLASSE(TVerificateurRelationSupprimee, TVerificationArticle)
  TErreur* Corriger(TOptionsVerificationArticle* options) override {
    const uint32_t article = ArticleCourant();
    const bool fait = SupprimerPersonnalisationCursusCouranteParService();
    if (options) options->SetAbandon(true);
    return CreerErreur(ChargerRessource(fait ? VerificationArticle_RS_SuppressionEffectuee
                                             : VerificationArticle_RS_SuppressionImpossible),
                       article);
  }

 protected:
  const MemRelationApportPeriode& Relation() const {
    return *static_cast<const MemRelationApportPeriode*>(EnregistrementCourant());
  }
};

// Modified through the service, then checked once more: a service that
// keeps refusing would otherwise loop. A failed correction ends the
// article's checks.
class TVerificateurRelationModifiee : public TVerificateurRelationSupprimee {
 public:
  TQ_CLASSE(TVerificateurRelationModifiee, TVerificateurRelationSupprimee)
  TErreur* Corriger(TOptionsVerificationArticle* options) override {
    const uint32_t article = ArticleCourant();
    const bool fait = Modifier();
    if (options) {
      // With NombreCorrections at 0 or 1 the article is checked again; from 2 on it is left, even
      // if the service reports success.
      if (!fait) options->SetAbandon(true);
      else options->ContinuerAvecCetArticle = options->NombreCorrections < 2;
    }
    return CreerErreur(ChargerRessource(fait ? VerificationArticle_RS_ModificationEffectuee
                                             : VerificationArticle_RS_ModificationImpossible),
                       article);
  }

 protected:
  virtual bool Modifier() = 0;
};

}  // namespace

// Subject 0 is refused like an absent one; the inherited correction deletes the contribution.
class TVerificateurMatiereApportMatiere : public TVerificateurApportSupprime {
 public:
  TQ_CLASSE(TVerificateurMatiereApportMatiere, TVerificateurApportSupprime)
  TErreur* Verifier(TOptionsVerification*) override {
    const uint32_t matiere = Apport().Matiere;
    if (Existe(GetBase(), kTableMatieres, matiere)) return nullptr;
    return CreerErreur(ChargerRessource(ApportMatiere_RS_MatiereInaccessible) + std::to_string(matiere));
  }
};

class TVerificateurTypeApportMatiere : public TVerificateurApportSupprime {
 public:
  TQ_CLASSE(TVerificateurTypeApportMatiere, TVerificateurApportSupprime)
  TErreur* Verifier(TOptionsVerification*) override {
    const uint32_t typologie = Apport().Typologie;
    // Existence is tested first because StructureDe answers ST_Classe for a missing typology,
    // which would pass the structure test below.
    if (!Existe(GetBase(), kTableTypologies, typologie))
      return CreerErreur(ChargerRessource(ApportMatiere_RS_TypeInaccessible) + std::to_string(typologie));
    if (StructureDe(GetBase(), typologie) == ST_Aucune)
      return CreerErreur(ChargerRessource(ApportMatiere_RS_StructureIncompatible));
    return nullptr;
  }
};

class TVerificateurGenreApportMatiere : public TVerificateurApportSupprime {
 public:
  TQ_CLASSE(TVerificateurGenreApportMatiere, TVerificateurApportSupprime)
  TErreur* Verifier(TOptionsVerification*) override {
    const uint8_t genre = Apport().Genre;
    // Class contributions are refused along with values above ApportModule, so those that
    // ApresLireEnregistrement keeps are deleted when this check corrects.
    if (genre == ApportCursus || genre == ApportModule) return nullptr;
    return CreerErreur(ChargerRessource(ApportMatiere_RS_GenreIncompatible));
  }
};

class TVerificateurNumeroElementApportMatiere : public TVerificateurApportSupprime {
 public:
  TQ_CLASSE(TVerificateurNumeroElementApportMatiere, TVerificateurApportSupprime)
  TErreur* Verifier(TOptionsVerification*) override {
    const MemApportMatiere& a = Apport();
    // A genre other than these two is left to TVerificateurGenreApportMatiere, so that one cause
    // gives one error.
    if (a.Genre != ApportCursus && a.Genre != ApportModule) return nullptr;
    if (Existe(GetBase(), NomTableElementApport(a.Genre), a.Element)) return nullptr;
    return CreerErreur(ChargerRessource(a.Genre == ApportCursus ? ApportMatiere_RS_CursusInaccessible
                                                                : ApportMatiere_RS_ModuleInaccessible) +
                       std::to_string(a.Element));
  }
};

class TVerificateurRessourceRelationApportPeriode : public TVerificateurRelationSupprimee {
 public:
  TQ_CLASSE(TVerificateurRessourceRelationApportPeriode, TVerificateurRelationSupprimee)
  TErreur* Verifier(TOptionsVerification*) override {
    const uint32_t ressource = Relation().Ressource;
    TNetRessource* ressources = TableRessourcesDe(GetBase());
    const bool existe = ressource && ressources && ressources->ExisteArticle(ressource);
    // The genre is read only for an article that exists; 0 stands for no genre and fails the test
    // of the three allowed genres below.
    const uint8_t genre = existe ? ressources->Genre(ressource) : 0;
    // A missing resource has no genre either: the genre's text goes under
    // the first, so that the report, which keeps a message's own text only,
    // still says why.
    TErreur* erreurs = nullptr;
    if (!existe)
      erreurs = CreerErreur(ChargerRessource(RelationApportPeriode_RS_RessourceInaccessible) + std::to_string(ressource));
    if (genre != GenreClasse && genre != GenreTD && genre != GenreOption) {
      TErreur* incompatible = CreerErreur(ChargerRessource(RelationApportPeriode_RS_GenreRessourceIncompatible));
      if (!erreurs) return incompatible;
      ChainerErreur(incompatible, erreurs, ClassName());
    }
    return erreurs;
  }
};

// Contribution 0 is refused too: unlike the calendar, the contribution is mandatory, and the link
// is deleted without it.
class TVerificateurApportMatiereRelationApportPeriode : public TVerificateurRelationSupprimee {
 public:
  TQ_CLASSE(TVerificateurApportMatiereRelationApportPeriode, TVerificateurRelationSupprimee)
  TErreur* Verifier(TOptionsVerification*) override {
    const uint32_t apport = Relation().Apport;
    if (Existe(GetBase(), kTableApports, apport)) return nullptr;
    return CreerErreur(ChargerRessource(RelationApportPeriode_RS_ApportInaccessible) + std::to_string(apport));
  }
};

class TVerificateurCalendrierRelationApportPeriode : public TVerificateurRelationModifiee {
 public:
  TQ_CLASSE(TVerificateurCalendrierRelationApportPeriode, TVerificateurRelationModifiee)
  TErreur* Verifier(TOptionsVerification*) override {
    const uint32_t calendrier = Relation().Calendrier;
    // Calendar 0 is valid and means that the link has none; only a number that leads nowhere is an
    // error.
    if (!calendrier || Existe(GetBase(), kTableCalendriers, calendrier)) return nullptr;
    return CreerErreur(ChargerRessource(RelationApportPeriode_RS_CalendrierInaccessible) +
                       std::to_string(calendrier));
  }

 protected:
  // With the calendar at 0 Verifier passes at the next round, so the link is kept rather than
  // deleted.
  bool Modifier() override { return MettreA0CalendrierPersonnalisationCursusCouranteParService(); }
};

class TVerificateurCocheRelationApportPeriode : public TVerificateurRelationModifiee {
 public:
  TQ_CLASSE(TVerificateurCocheRelationApportPeriode, TVerificateurRelationModifiee)
  TErreur* Verifier(TOptionsVerification*) override {
    const MemRelationApportPeriode& r = Relation();
    // An unticked link has nothing to check here, which is why unticking is enough as a
    // correction.
    if (!r.Coche) return nullptr;
    TNetRessource* ressources = TableRessourcesDe(GetBase());
    const uint8_t genre = ressources && ressources->ExisteArticle(r.Ressource) ? ressources->Genre(r.Ressource) : 0;
    if (genre != GenreTD && genre != GenreOption)
      return CreerErreur(ChargerRessource(RelationApportPeriode_RS_GenreApportIncompatible));
    MemApportMatiere apport{};
    TNetXi* apports = TableNommeeDe(GetBase(), kTableApports);
    // An absent contribution gives typology 0, which StructureDe turns into ST_Classe; that
    // matches neither ST_Td nor ST_Option, so the link is reported. A TD resource therefore needs
    // a contribution of TD structure, an option one of option structure.
    const uint32_t typologie = apports && apports->GetArticle(r.Apport, &apport) ? apport.Typologie : 0;
    if (StructureDe(GetBase(), typologie) == (genre == GenreTD ? ST_Td : ST_Option)) return nullptr;
    return CreerErreur(ChargerRessource(RelationApportPeriode_RS_StructureApportIncompatible));
  }

 protected:
  bool Modifier() override {
    const MemRelationApportPeriode& r = Relation();
    // Only the tick is taken off (false); the pair of resource and contribution identifies the
    // link, as in the unique index.
    return CreerOuModifierCochePersonnalisationCursusParService(r.Ressource, r.Apport, false);
  }
};

// ------------------------------------------------------------ contributions

const char* NomTableElementApport(uint8_t genre) { return genre <= ApportModule ? kElements[genre].Table : nullptr; }

// Stored now: IDENT at 0, Apport at 4, Matiere at 8, Genre at 12, the element at 13, Typologie at
// 17. The order of Anciennes matters: ApresLireEnregistrement receives 0 for the current layout, 1
// for the first old one, which has no typology, and 2 for the second. The unique index begins with
// Genre and Element, so the contributions of one element lie side by side, which the listings rely
// on.
const TDescriptionTable& TNetApportMatiere::Description() {
  // The element is read and written by hand: its table follows the genre.
  static const TDescriptionTable d{
      .Nom = "APPORTMATIERE",
      .Fichier = ".PAM",
      .NomClasse = "TNetApportMatiere",
      .TailleMemoire = sizeof(MemApportMatiere),
      .Index = {{.Cles = {CleOctet(offsetof(MemApportMatiere, Genre)), CleCardinal(offsetof(MemApportMatiere, Element)),
                          CleCardinal(offsetof(MemApportMatiere, Matiere)),
                          CleCardinal(offsetof(MemApportMatiere, Typologie))},
                 .Unique = true},
                {.Cles = {CleCardinal(offsetof(MemApportMatiere, Matiere))}}},
      .Courante = {.Taille = kTailleApportMatiereStocke,
                   .Champs = {ChampIdent(0), ChampEntierSigne(4, 4, offsetof(MemApportMatiere, Apport)),
                              ChampReference(8, offsetof(MemApportMatiere, Matiere), kTableMatieres),
                              ChampEntier(12, 1, offsetof(MemApportMatiere, Genre)),
                              ChampReference(17, offsetof(MemApportMatiere, Typologie), kTableTypologies,
                                             kReferenceParDefaut)}},
      .Anciennes = {{.Taille = kTailleApportMatiereStockeAvant4_0_99,
                     .Champs = {ChampEntierSigne(0, 4, offsetof(MemApportMatiere, Apport)),
                                ChampReferenceNumero(4, offsetof(MemApportMatiere, Matiere), kTableMatieres),
                                ChampEntier(8, 1, offsetof(MemApportMatiere, Genre))},
                     .Avant = {4, 0, 99, 0},
                     .NomClasse = "TNetApportMatiereAvant4_0_99",
                     .SansIdent = true},
                    {.Taille = kTailleApportMatiereStockeAvant7_0_0,
                     .Champs = {ChampEntierSigne(0, 4, offsetof(MemApportMatiere, Apport)),
                                ChampReferenceNumero(4, offsetof(MemApportMatiere, Matiere), kTableMatieres),
                                ChampEntier(8, 1, offsetof(MemApportMatiere, Genre)),
                                ChampReferenceNumero(16, offsetof(MemApportMatiere, Typologie), kTableTypologies,
                                                     kReferenceParDefaut)},
                     .Avant = {6, 0, 99, 0},
                     .NomClasse = "TNetApportMatiereAvant7_0_0",
                     .SansIdent = true}},
  };
  return d;
}

TNetApportMatiere* DeclarerTableApportMatiere(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetApportMatiere>(base, version);
}

TNetXi* DeclarerTableApportMatiereModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableApportMatiere(base, version);
}

TNetApportMatiere* TableApportMatiereCourante() { return ApportsDe(GetBaseCourante()); }

// Runs once the declared fields are filled and completes what depends on the layout: the default
// typology and the element. Whatever path is taken, the record itself is kept.
void TNetApportMatiere::ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int, int indice,
                                                TErreur*& erreurs) {
  MemApportMatiere& a = *reinterpret_cast<MemApportMatiere*>(memoire);
  // The oldest layout stores no typology, so the record takes the one that ArticleTypologieCours
  // gives for this table's base, which need not be the current one.
  if (indice == 1) a.Typologie = ArticleTypologieCours(Base());
  // Zero first, so that the early returns below leave a contribution without element instead of an
  // undefined one.
  a.Element = 0;
  // In the oldest layout a class contribution passes without this message and its element is
  // sought in RESSOURCE; in the later two it is an error, with the element left at 0.
  if (a.Genre == ApportClasse && indice != 1) {
    ChainerErreur(TErreur::Create(ChargerRessource(ApportMatiere_RS_PlusDApportDeClasse)), erreurs,
                  ChargerRessource(ApportMatiere_RS_Export));
    return;
  }
  // Another genre has no element: its check deletes the contribution.
  if (a.Genre > ApportModule) return;
  TNetXi* elements = TableReferencee(kElements[a.Genre]);
  if (!elements) return;
  // Only the current layout stores the element's IDENT, at byte 13; the old ones store its Numero,
  // at byte 12.
  if (indice == 0) {
    a.Element = elements->ResoudreReferenceIdent(Lire32(stocke + 13), false, this, erreurs, false, 0);
  } else if (auto* tq = dynamic_cast<TNetXiTQ*>(elements)) {
    a.Element = tq->ResoudreReferenceNumero(Lire32(stocke + 12), false, this, erreurs, false, 0);
  } else {
    // A table not built yet keeps its Numeros as they are.
    a.Element = Lire32(stocke + 12);
  }
}

void TNetApportMatiere::ApresEcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, uint32_t,
                                                  TErreur*& erreurs) {
  const MemApportMatiere& a = *reinterpret_cast<const MemApportMatiere*>(memoire);
  // Stays 0, no element, when the genre is out of range, Element is 0 or the table is absent. It
  // is written even then, as no declared field covers bytes 13 to 16.
  uint32_t ident = 0;
  if (a.Genre <= ApportModule && a.Element)
    if (TNetXi* elements = TableReferencee(kElements[a.Genre]))
      ident = elements->GetIdentReference(a.Element, false, this, erreurs, false, 0);
  Ecrire32(stocke + 13, ident);
}

void TNetApportMatiere::DeclarerVerificateurs() {
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurMatiereApportMatiere);
  AjouterVerificateur(new TVerificateurTypeApportMatiere);
  AjouterVerificateur(new TVerificateurGenreApportMatiere);
  AjouterVerificateur(new TVerificateurNumeroElementApportMatiere);
}

namespace {

// Returns the field itself so that a column can be declared, marked mandatory and kept for the
// keys in one statement.
template <class Champ>
Champ* NonNul(Champ* champ) {
  champ->SetNonNul(true);
  return champ;
}

}  // namespace

// IDENTELEMENT has no foreign key, because it points into another table according to GENREAPPORT.
// The unique index has the same four columns, in the same order, as the table's first memory
// index. Column names must match those that RemplirLigneSQL fills.
bool TNetApportMatiere::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  t.SetNom("TVQ_APPORTMATIERE");
  auto* ident = NonNul(t.AjouterChamp<TStructureChampCardinal>("IDENT"));
  t.AjouterChamp<TStructureChampInteger>("APPORT");
  auto* matiere = NonNul(t.AjouterChamp<TStructureChampReference>("IDENTMATIERE"));
  auto* genre = t.AjouterChamp<TStructureChampChaine>("GENREAPPORT", 50);
  auto* element = NonNul(t.AjouterChamp<TStructureChampReference>("IDENTELEMENT"));
  auto* type = NonNul(t.AjouterChamp<TStructureChampReference>("IDENTTYPE"));
  t.SetContraintePK(std::make_unique<TStructureContraintePK>("PK_TVQ_APPORTMATIERE", std::vector<TStructureChamp*>{ident}));
  AjouterCleEtrangereVersIdent(t, decrites, "TVQ_MATIERE", "FK_APPORTMATIEREMATIERE", matiere);
  AjouterCleEtrangereVersIdent(t, decrites, "TVQ_TYPOLOGIECOURS", "FK_APPORTMATIERETYPE", type);
  t.AjouterIndex(std::make_unique<TStructureIndex>(
      "IX_TVQ_APPORTMATIERE", std::vector<TStructureChamp*>{genre, element, matiere, type}, true));
  return true;
}

// s is a record in the current stored layout, so the references are already IDENTs and the offsets
// are those of Courante, plus 13 for the element.
void TNetApportMatiere::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  static constexpr const char* kGenres[] = {"ApportCursus", "ApportClasse", "ApportModule"};
  TRemplissageLigneSQL r(ligne);
  r.Cardinal("IDENT", Lire32(s));
  r.Entier("APPORT", static_cast<int32_t>(Lire32(s + 4)));
  r.Cardinal("IDENTMATIERE", Lire32(s + 8));
  // The genre is exported as text: 2 gives ApportModule; 3 or more, outside kGenres, gives an
  // empty text.
  r.Chaine("GENREAPPORT", s[12] <= ApportModule ? kGenres[s[12]] : "");
  r.Cardinal("IDENTELEMENT", Lire32(s + 13));
  r.Cardinal("IDENTTYPE", Lire32(s + 17));
}

// Zero everywhere means genre 0, a curriculum contribution, with no element, subject or typology
// yet; the caller must fill these for the checks to pass.
void InitialiserApportMatiere(TypeApportMatiereMemoire& apport) { std::memset(&apport, 0, sizeof apport); }

// Pair with RestaurerPositionApportsMatiere while the same base is current: each call looks the
// table up afresh. Without a table neither does anything.
void SauverPositionApportsMatiere() {
  if (TNetApportMatiere* t = TableApportMatiereCourante()) t->SauverPosition();
}

void RestaurerPositionApportsMatiere() {
  if (TNetApportMatiere* t = TableApportMatiereCourante()) t->RestaurerPosition();
}

namespace {

// Valid as a stop condition only on kIndexElement, where the records of one genre and element are
// contiguous.
auto DeLElement(uint32_t element, uint8_t genre) {
  return [element, genre](const MemApportMatiere& a) { return a.Genre == genre && a.Element == element; };
}

// Subject and typology stay 0, which places the key ahead of the element's contributions.
MemApportMatiere CleApportElement(uint32_t element, uint8_t genre) {
  MemApportMatiere cle{};
  cle.Genre = genre;
  cle.Element = element;
  return cle;
}

}  // namespace

// The articles come in index order, by subject and then by typology, not by number.
int32_t ListerApportsMatiere(uint32_t element, uint8_t genre, std::vector<uint32_t>& apports) {
  return ListerApports(TableApportMatiereCourante(), TNetApportMatiere::kIndexElement, CleApportElement(element, genre),
                       DeLElement(element, genre), apports);
}

int32_t ListerApportsDeMatiere(uint32_t matiere, std::vector<uint32_t>& apports) {
  MemApportMatiere cle{};
  cle.Matiere = matiere;
  return ListerApports(
      TableApportMatiereCourante(), TNetApportMatiere::kIndexMatiere, cle,
      [matiere](const MemApportMatiere& a) { return a.Matiere == matiere; }, apports);
}

int32_t ListerApportsDeTypologie(uint32_t typologie, std::vector<uint32_t>& apports) {
  apports.clear();
  TNetApportMatiere* t = TableApportMatiereCourante();
  if (!t || !t->GetXi()) return 0;
  TypeIterateurXi it;
  // No index starts with the typology, so the whole table is read, by subject (index 2), and
  // filtered: the cost grows with the table and not with the result.
  XiIterateurDepuisDebut(it, t->GetXi(), 2);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse))
    if (static_cast<const MemApportMatiere*>(adresse)->Typologie == typologie) apports.push_back(it.Article);
  return static_cast<int32_t>(apports.size());
}

// Examines a single record. The key has typology 0, so the walk starts at the first contribution
// of this subject; a match sets trouve to its article, anything else to UINT32_MAX, and either
// value stops the walk. If the subject appears with typologies 3 (article 12) and 7 (article 9),
// 12 is returned.
uint32_t ChercherApportMatiere(uint32_t matiere, uint32_t element, uint8_t genre) {
  MemApportMatiere cle = CleApportElement(element, genre);
  cle.Matiere = matiere;
  uint32_t trouve = 0;
  ParcourirApports(
      TableApportMatiereCourante(), TNetApportMatiere::kIndexElement, cle,
      [&](const MemApportMatiere&) { return !trouve; },
      [&](uint32_t article, const MemApportMatiere& a) {
        if (a.Genre == genre && a.Element == element && a.Matiere == matiere)
          trouve = article;
        else
          trouve = UINT32_MAX;
      });
  return trouve == UINT32_MAX ? 0 : trouve;
}

// Returns true only when the routine asked to stop; an absent table or routine, an empty list or a
// complete run gives false.
bool PourChaqueApportMatiere(uint32_t element, uint8_t genre, TRoutineApportMatiere routine, void* argument) {
  TSupNetBase* base = GetBaseCourante();
  TNetApportMatiere* t = ApportsDe(base);
  if (!t || !t->GetXi() || !routine) return false;
  // The routine may move the positions of these tables; they are put back at the end, after a full
  // run as after an early stop.
  TNetXi* gardees[] = {TableNommeeDe(base, "CURSUS"), TableNommeeDe(base, kTableRessources), t};
  for (TNetXi* g : gardees)
    if (g) g->SauverPosition();
  // The articles are taken first: the routine may delete or add some.
  std::vector<uint32_t> apports;
  ListerApportsMatiere(element, genre, apports);
  bool arrete = false;
  MemApportMatiere a{};
  for (uint32_t apport : apports) {
    // Read again at each turn: an earlier call may have deleted this contribution or moved it to
    // another element, and it is then skipped.
    if (!t->GetArticle(apport, &a) || a.Genre != genre || a.Element != element) continue;
    // The routine receives only its argument, so the contribution is made the table's current
    // record for it.
    XiLire(t->GetXi(), apport);
    if ((arrete = routine(argument))) break;
  }
  for (TNetXi* g : gardees)
    if (g) g->RestaurerPosition();
  return arrete;
}

// ------------------------------------------------------------ the pair

void TNumeroEtGenreApport::Serialiser(IFormatter* formatter, TClasseFormat format) {
  TObjetSerialisable::Serialiser(formatter, format);
  // The element goes out as its IDENT, which Deserialiser turns back into an article number;
  // without table, number or record, 0 is written.
  uint32_t ident = 0;
  TNetXi* elements = TableNommeeDe(GetBaseCourante(), NomTableElementApport(Genre));
  if (!elements || !Numero || !elements->GetIdentArticle(Numero, ident)) ident = 0;
  formatter->EcrireCardinal(ident);
  formatter->EcrireCardinal(Genre);
}

void TNumeroEtGenreApport::Deserialiser(IFormatter* formatter, TClasseFormat format) {
  TObjetSerialisable::Deserialiser(formatter, format);
  uint32_t ident = 0;
  uint32_t genre = 0;
  // Both values are read before any lookup, because the table to search depends on the genre,
  // which comes second.
  VerifierLecture(formatter->LireCardinal(ident));
  VerifierLecture(formatter->LireCardinal(genre));
  // Tested on the full 32 bits, before the narrowing below: 256 would otherwise become 0 and pass
  // as a curriculum.
  if (genre > ApportModule)
    throw EFluxEndommage(Formater(ChargerRessource(NumeroEtGenreApport_RS_GenreInvalide), {genre}));
  Genre = static_cast<uint8_t>(genre);
  Numero = 0;
  TNetXi* elements = TableNommeeDe(GetBaseCourante(), NomTableElementApport(Genre));
  // An IDENT unknown in the current base is no error here: the pair ends with Numero 0, which
  // VerifierArticle can then judge.
  if (!elements || !ident || !elements->ChercherArticleIdent(ident, Numero)) Numero = 0;
}

void TNumeroEtGenreApport::VerifierArticle(uint32_t options) const {
  TNetXi* elements = TableNommeeDe(GetBaseCourante(), NomTableElementApport(Genre));
  if (elements) {
    elements->GetIdentArticleControle(Numero, options);
    return;
  }
  // No table of that genre (or no base): only the empty article passes.
  if (Numero == 0 && (options & kAccepterNul)) return;
  // Also reached for a 0 without kAccepterNul, and for any other number when no table can confirm
  // it.
  throw EResultat(Ref<IResultat>(Nouveau<TResultatBaseArticleInexistant>(true, nullptr, false)));
}

// ------------------------------------------------------------- period links

const TDescriptionTable& TNetRelationApportPeriode::Description() {
  // The old layout has the same fields without the leading IDENT, so each offset is 4 lower:
  // Periode is at 16 now and was at 12. The first index is unique on resource and contribution, so
  // a resource has at most one link per contribution.
  static const TDescriptionTable d{
      .Nom = "RELATIONAPPORTPERIODE",
      .Fichier = ".RAP",
      .NomClasse = "TNetRelationApportPeriode",
      .TailleMemoire = sizeof(MemRelationApportPeriode),
      .Index = {{.Cles = {CleCardinal(offsetof(MemRelationApportPeriode, Ressource)),
                          CleCardinal(offsetof(MemRelationApportPeriode, Apport))},
                 .Unique = true},
                {.Cles = {CleCardinal(offsetof(MemRelationApportPeriode, Apport))}},
                {.Cles = {CleCardinal(offsetof(MemRelationApportPeriode, Calendrier))}}},
      .Courante = {.Taille = kTailleRelationApportPeriodeStockee,
                   .Champs = {ChampIdent(0),
                              ChampReference(4, offsetof(MemRelationApportPeriode, Ressource), kTableRessources),
                              ChampReference(8, offsetof(MemRelationApportPeriode, Apport), kTableApports),
                              ChampReference(12, offsetof(MemRelationApportPeriode, Calendrier), kTableCalendriers,
                                             kReferenceParDefaut),
                              ChampEntier(16, 4, offsetof(MemRelationApportPeriode, Periode)),
                              ChampEntier(20, 1, offsetof(MemRelationApportPeriode, Coche))}},
      .Anciennes =
          {{.Taille = kTailleRelationApportPeriodeStockeeAvant7_0_0,
            .Champs = {ChampReferenceNumero(0, offsetof(MemRelationApportPeriode, Ressource), kTableRessources),
                       ChampReferenceNumero(4, offsetof(MemRelationApportPeriode, Apport), kTableApports),
                       ChampReferenceNumero(8, offsetof(MemRelationApportPeriode, Calendrier), kTableCalendriers),
                       ChampEntier(12, 4, offsetof(MemRelationApportPeriode, Periode)),
                       ChampEntier(16, 1, offsetof(MemRelationApportPeriode, Coche))},
            .Avant = {6, 0, 99, 0},
            .NomClasse = "TNetRelationApportPeriodeAvant7_0_0",
            .SansIdent = true}},
      .Version = {5, 0, 0, 0},
  };
  return d;
}

TNetRelationApportPeriode* DeclarerTableRelationApportPeriode(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetRelationApportPeriode>(base, version);
}

TNetXi* DeclarerTableRelationApportPeriodeModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableRelationApportPeriode(base, version);
}

TNetRelationApportPeriode* TableRelationApportPeriodeCourante() { return RelationsApportPeriodeDe(GetBaseCourante()); }

void TNetRelationApportPeriode::ApresLireEnregistrement(const uint8_t*, uint8_t* memoire, int, int,
                                                        TErreur*&) {
  MemRelationApportPeriode& r = *reinterpret_cast<MemRelationApportPeriode*>(memoire);
  // A period has meaning only with a calendar. The test is on the memory reference, after its
  // resolution: whenever that is 0, the stored period is dropped.
  if (!r.Calendrier) r.Periode = 0;
}

void TNetRelationApportPeriode::ApresEcrireEnregistrement(const uint8_t*, uint8_t* stocke, uint32_t, TErreur*&) {
  // The same rule on the stored side: bytes 12 to 15 hold the calendar's IDENT, 16 to 19 the
  // period. An IDENT of 0 clears the period even if the memory record has one.
  if (!Lire32(stocke + 12)) Ecrire32(stocke + 16, 0);
}

void TNetRelationApportPeriode::DeclarerVerificateurs() {
  // Of the checks added after the inherited ones, the first two delete the link, the last two
  // change it and have it checked again.
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurRessourceRelationApportPeriode);
  AjouterVerificateur(new TVerificateurApportMatiereRelationApportPeriode);
  AjouterVerificateur(new TVerificateurCalendrierRelationApportPeriode);
  AjouterVerificateur(new TVerificateurCocheRelationApportPeriode);
}

// IDENTCALENDRIER is not marked mandatory, as a link need not have a calendar. IDENTPERIODE is a
// plain number without foreign key. The unique index repeats the pair that is unique in memory.
bool TNetRelationApportPeriode::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  t.SetNom("TVQ_RELATIONAPPORTPERIODE");
  auto* ident = NonNul(t.AjouterChamp<TStructureChampCardinal>("IDENT"));
  auto* ressource = NonNul(t.AjouterChamp<TStructureChampReference>("IDENTRESSOURCE"));
  auto* apport = NonNul(t.AjouterChamp<TStructureChampReference>("IDENTAPPORTMATIERE"));
  auto* calendrier = t.AjouterChamp<TStructureChampReference>("IDENTCALENDRIER");
  t.AjouterChamp<TStructureChampCardinal>("IDENTPERIODE");
  t.AjouterChamp<TStructureChampBoolean>("ESTCOCHE");
  t.SetContraintePK(
      std::make_unique<TStructureContraintePK>("PK_TVQ_RELATIONAPPORTPERIODE", std::vector<TStructureChamp*>{ident}));
  AjouterCleEtrangereVersIdent(t, decrites, "TVQ_RESSOURCE", "FK_RELATIONAPPORTPERIODERESS", ressource);
  AjouterCleEtrangereVersIdent(t, decrites, "TVQ_APPORTMATIERE", "FK_RELATIONAPPORTPERIODEMAT", apport);
  AjouterCleEtrangereVersIdent(t, decrites, "TVQ_CALENDRIER", "FK_RELATIONAPPORTPERIODECALEN", calendrier);
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_TVQ_RELATIONAPPORTPERIODE",
                                                   std::vector<TStructureChamp*>{ressource, apport}, true));
  return true;
}

void TNetRelationApportPeriode::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  r.Cardinal("IDENT", Lire32(s));
  r.Cardinal("IDENTRESSOURCE", Lire32(s + 4));
  r.Cardinal("IDENTAPPORTMATIERE", Lire32(s + 8));
  r.Cardinal("IDENTCALENDRIER", Lire32(s + 12));
  r.Cardinal("IDENTPERIODE", Lire32(s + 16));
  r.Booleen("ESTCOCHE", s[20] != 0);
}

// The resource is the first field of this index and the contribution stays 0 in the key, so the
// links come out together, ordered by contribution.
int32_t ListerRelationsApportPeriodeDeRessource(uint32_t ressource, std::vector<uint32_t>& relations) {
  MemRelationApportPeriode cle{};
  cle.Ressource = ressource;
  return ListerApports(
      TableRelationApportPeriodeCourante(), TNetRelationApportPeriode::kIndexRessourceApport, cle,
      [ressource](const MemRelationApportPeriode& r) { return r.Ressource == ressource; }, relations);
}

int32_t ListerRelationsApportPeriodeDApport(uint32_t apport, std::vector<uint32_t>& relations) {
  MemRelationApportPeriode cle{};
  cle.Apport = apport;
  return ListerApports(
      TableRelationApportPeriodeCourante(), TNetRelationApportPeriode::kIndexApport, cle,
      [apport](const MemRelationApportPeriode& r) { return r.Apport == apport; }, relations);
}

// Calendar 0 is a usable key: it lists the links that have no calendar.
int32_t ListerRelationsApportPeriodeDeCalendrier(uint32_t calendrier, std::vector<uint32_t>& relations) {
  MemRelationApportPeriode cle{};
  cle.Calendrier = calendrier;
  return ListerApports(
      TableRelationApportPeriodeCourante(), TNetRelationApportPeriode::kIndexCalendrier, cle,
      [calendrier](const MemRelationApportPeriode& r) { return r.Calendrier == calendrier; }, relations);
}

// The pair is the whole unique key, so a direct lookup is enough where ChercherApportMatiere has
// to start a walk; the answer is 0 without a table.
uint32_t ChercherRelationApportPeriode(uint32_t ressource, uint32_t apport) {
  TNetRelationApportPeriode* t = TableRelationApportPeriodeCourante();
  MemRelationApportPeriode cle{};
  cle.Ressource = ressource;
  cle.Apport = apport;
  return t && t->GetXi() ? XiChercherNumero(t->GetXi(), TNetRelationApportPeriode::kIndexRessourceApport, &cle) : 0;
}

}  // namespace tq
