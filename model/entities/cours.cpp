/*
 * Holds the courses of a base: their stored layouts, their reading and writing, the reactions to a
 * change, the checks with their repairs, the SQL export and the questions asked about fathers,
 * children, states and weeks. On reading, the field list of the matching layout fills most of a
 * record, then ApresLireEnregistrement resolves what such a list cannot express;
 * ApresEcrireEnregistrement completes the way back. Changes under a non-local application base
 * queue resources to recount and refresh visibility, and applied courses gather in a sorted list
 * of the base's context until TraiterCoursRecus empties it. The helpers at the end work on the
 * current base, several of them on the table's cursor, which SauverPositionCours and
 * RestaurerPositionCours protect.
 */
#include "model/entities/cours.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/journal/journal_evenements.h"
#include "base/resultats/chainage_erreurs.h"
#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/walks/parcours_relations.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/operations_utilisateur.h"
#include "model/entities/placement_cours.h"
#include "model/entities/relation_parente_cours.h"
#include "model/entities/memo_cours.h"
#include "model/entities/typologie_cours.h"
#include "model/entities/visibilite.h"
#include "model/walks/totaux_occupation.h"
#include "net/ordres/exceptions_reseau.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/base/application_netlib.h"
#include "replica/base/octets_stockes.h"
#include "replica/parameters/grille.h"
#include "replica/sql/structure_table.h"

namespace tq {

TQ_RESSOURCE(Cours, RS_CoursLocal, "Cours local");
TQ_RESSOURCE(Cours, RS_ProprietaireVide, "Propriètaire du cours vide");
TQ_RESSOURCE(Cours, RS_Deserialiser, "Deserialiser TNetCours");
TQ_RESSOURCE(Cours, RS_TypologieInaccessible, "Impossible d'accèder au type no = ");
TQ_RESSOURCE(Cours, RS_MemoInaccessible, "Impossible d'accèder au mémo cours n° = ");
TQ_RESSOURCE(Cours, RS_EtatIncorrect, "Problème avec l'état du cours n° = ");
TQ_RESSOURCE(Cours, RS_RespecterPausesPere, "Problème avec du RespecterPauses différent du père");

namespace {

using MemCours = TypeCoursMemoire;

// Index key on a whole user reference, ordered by its own comparison function instead of by a
// plain integer; indexes 7 and 9 of the table use it.
TCleIndex CleReferenceUtilisateur(size_t memoire) { return {Off(memoire), &ComparerReferenceUtilisateurChamp, 0}; }

// With the default article 1 passed beside it, a subject or weighting that cannot be resolved
// becomes article 1. ApresLireEnregistrement relies on this when it looks for replaced references.
constexpr uint8_t kMatiere = kReferenceZeroErreur | kReferenceParDefaut;

// Where an older layout puts its fields.
struct TDecalagesAnciensCours {
  // Start of each field in the stored bytes. Some starts stand for a group: Mobile is followed by
  // two one-byte fields, Place by two 2-byte ones, and Matiere by the two weightings at +4 and +8.
  uint16_t Mobile, Place, Matiere, Typologie, Regroupement, Couleur, Protection, Proprietaire, Memo, Effectif,
      Modificateur, Date, Operation, Site;
};
// Matiere at 28 puts the first weighting at 32 and the second at 36, just before the typology at
// 40. Site is 0 because this layout has none: avecSite is false for it and the value is not used.
constexpr TDecalagesAnciensCours kAvant4_0_99{17, 20, 28, 40, 48, 69, 74, 75, 79, 83, 87, 91, 99, 0};
// From Mobile on, the fields start one byte earlier than in the layout above, and more from
// Couleur on; the subject at 27 puts the second weighting at 35.
constexpr TDecalagesAnciensCours kAvant7_0_0{16, 19, 27, 39, 47, 64, 69, 70, 74, 78, 82, 86, 94, 98};

// Working fields that exist in memory only. Both the current and the older layouts add them, so
// that a record read from any layout starts with them at zero.
std::vector<TChampStocke> ChampsNonStockes() {
  return {ChampConstante(Off(offsetof(MemCours, Travail)), 1, 0),
          ChampConstante(Off(offsetof(MemCours, Tri)), sizeof(MemCours::Tri), 0),
          ChampConstante(Off(offsetof(MemCours, Local)), 1, 0),
          ChampConstante(Off(offsetof(MemCours, ValeurTravail)), 4, 0)};
}

// Builds one older layout from its offsets. The typology, the second weighting, the owner and the
// last modifier are left out on purpose: ApresLireEnregistrement reads them from the stored bytes.
// avecSite tells the two layouts apart, and decides the memo's flags as well as the site.
TDispositionStockee DispositionAncienneCours(const TDecalagesAnciensCours& d, int32_t taille, uint32_t majeur,
                                             const char* classe, bool avecSite) {
  // The domains take 7 stored bytes for an 8-byte field, and place, duration and number of weeks
  // take 2 bytes for 4-byte ones. Subjects and weightings are referenced by number here, not by
  // IDENT as in the current layout.
  std::vector<TChampStocke> c = {
      ChampOctets(0, 1, Off(offsetof(MemCours, Parente))),
      ChampOctets(1, 1, Off(offsetof(MemCours, Etat))),
      ChampOctets(2, 7, Off(offsetof(MemCours, DomaineCours)), 8),
      ChampOctets(9, 7, Off(offsetof(MemCours, DomainePotentiel)), 8),
      ChampOctets(d.Mobile, 1, Off(offsetof(MemCours, Mobile))),
      ChampOctets(d.Mobile + 1, 1, Off(offsetof(MemCours, Compactabilite))),
      ChampOctets(d.Mobile + 2, 1, Off(offsetof(MemCours, Fractionnement))),
      ChampEntier(d.Place, 2, Off(offsetof(MemCours, Place)), 4),
      ChampEntier(d.Place + 2, 2, Off(offsetof(MemCours, Duree)), 4),
      ChampEntier(d.Place + 4, 2, Off(offsetof(MemCours, NombreSemaines)), 4),
      ChampReferenceNumero(d.Matiere, Off(offsetof(MemCours, Matiere)), "MATIERE", kMatiere, 1),
      ChampReferenceNumero(d.Matiere + 4, Off(offsetof(MemCours, Ponderation)), "PONDERATION", kMatiere, 1),
      ChampReferenceNumero(d.Regroupement, Off(offsetof(MemCours, Regroupement)), "REGROUPEMENTCOURS",
                           kReferenceParDefaut, 0),
      ChampOctets(d.Couleur, 4, Off(offsetof(MemCours, Couleur))),
      ChampOctets(d.Protection, 1, Off(offsetof(MemCours, Protection))),
      // The 4.0.99 reader reports an absent memo, the 7.0.0 one leaves none.
      ChampReference(d.Memo, Off(offsetof(MemCours, Memo)), "MEMOCOURS", avecSite ? kReferenceParDefaut : 0, 0),
      ChampEntier(d.Effectif, 4, Off(offsetof(MemCours, Effectif))),
      ChampOctets(d.Date, 8, Off(offsetof(MemCours, DateModif))),
      ChampEntier(d.Operation, 4, Off(offsetof(MemCours, DerniereModif))),
      ChampConstante(Off(offsetof(MemCours, StatusExportation)), 1, 0),
      ChampConstante(Off(offsetof(MemCours, RespecterPauses)), 1, 0),
  };
  // A layout without a site gives 0, which stands for no site.
  if (avecSite) c.push_back(ChampReference(d.Site, Off(offsetof(MemCours, Site)), "SITE"));
  else c.push_back(ChampConstante(Off(offsetof(MemCours, Site)), 4, 0));
  for (const TChampStocke& n : ChampsNonStockes()) c.push_back(n);
  // SansIdent: these records do not begin with an IDENT, their first byte is already the
  // parentage.
  TDispositionStockee r{.Taille = taille, .Champs = std::move(c), .NomClasse = classe, .SansIdent = true};
  // The version bound of the layout, 4.0.99 or 6.0.99 depending on majeur.
  r.Avant[0] = majeur;
  r.Avant[1] = 0;
  r.Avant[2] = 99;
  return r;
}

// The current layout, IDENT first. The second weighting (45) and the typology (49) are absent from
// the list because the two hooks after reading and writing handle them. RemplirLigneSQL repeats
// these offsets as plain numbers, and ApresLireEnregistrement repeats those of the references it
// checks, so a field moved here must be moved there too.
TDispositionStockee DispositionCouranteCours() {
  std::vector<TChampStocke> c = {
      ChampIdent(0),
      ChampOctets(4, 1, Off(offsetof(MemCours, Parente))),
      ChampOctets(5, 1, Off(offsetof(MemCours, Etat))),
      ChampOctets(6, 8, Off(offsetof(MemCours, DomaineCours))),
      ChampOctets(14, 8, Off(offsetof(MemCours, DomainePotentiel))),
      ChampOctets(22, 1, Off(offsetof(MemCours, Mobile))),
      ChampOctets(23, 1, Off(offsetof(MemCours, Compactabilite))),
      ChampOctets(24, 1, Off(offsetof(MemCours, Fractionnement))),
      ChampEntier(25, 4, Off(offsetof(MemCours, Place))),
      ChampEntier(29, 4, Off(offsetof(MemCours, Duree))),
      ChampEntier(33, 4, Off(offsetof(MemCours, NombreSemaines))),
      ChampReference(37, Off(offsetof(MemCours, Matiere)), "MATIERE", kMatiere, 1),
      ChampReference(41, Off(offsetof(MemCours, Ponderation)), "PONDERATION", kMatiere, 1),
      ChampReference(57, Off(offsetof(MemCours, Regroupement)), "REGROUPEMENTCOURS", kReferenceParDefaut, 0),
      ChampOctets(62, 4, Off(offsetof(MemCours, Couleur))),
      ChampOctets(67, 1, Off(offsetof(MemCours, Protection))),
      ChampOctets(68, 36, Off(offsetof(MemCours, Proprietaire))),
      ChampReference(104, Off(offsetof(MemCours, Memo)), "MEMOCOURS"),
      ChampEntier(108, 4, Off(offsetof(MemCours, Effectif))),
      ChampOctets(112, 36, Off(offsetof(MemCours, DernierModificateur))),
      ChampOctets(148, 8, Off(offsetof(MemCours, DateModif))),
      ChampEntier(156, 4, Off(offsetof(MemCours, DerniereModif))),
      ChampReference(160, Off(offsetof(MemCours, Site)), "SITE"),
      ChampOctets(164, 1, Off(offsetof(MemCours, StatusExportation))),
      ChampOctets(165, 1, Off(offsetof(MemCours, RespecterPauses))),
  };
  // Added last, without a stored position, so they do not count in the stored size.
  for (const TChampStocke& n : ChampsNonStockes()) c.push_back(n);
  return {.Taille = kTailleCoursStocke, .Champs = std::move(c)};
}

// The supervisor's reference; the user table's cursor is kept.
void AffecterSuperviseur(TypeReferenceUtilisateur& reference) {
  // The search for the supervisor moves the current user, so the number is noted first and looked
  // up again afterwards. With no supervisor found, the reference is made from number 0.
  TBaseUtilisateurs& utilisateurs = BaseUtilisateurs();
  const uint32_t courant = utilisateurs.Utilisateur()->Numero;
  uint32_t superviseur = 0;
  if (utilisateurs.ChercherSuperviseur()) superviseur = utilisateurs.Utilisateur()->Numero;
  if (courant) utilisateurs.ChercherUtilisateur(courant);
  AffecterReferenceUtilisateurParNumero(reference, superviseur);
}

// A null base gives a null table, which callers test like a table that is not declared.
TNetXi* TableNommee(TNetBase* base, const char* nom) { return base ? base->ChercherTable(nom) : nullptr; }

// The referenced tables that no declared field names, looked up once.
constexpr TChampStocke kTableTypologie = ChampReference(0, 0, "TYPOLOGIECOURS");
// The two zero offsets are not read: these descriptors serve to give TableReferencee a table name,
// and to name the table in the journal message.
constexpr TChampStocke kTableMatiere = ChampReference(0, 0, "MATIERE");
constexpr TChampStocke kTablePonderation = ChampReference(0, 0, "PONDERATION");

}  // namespace

// ------------------------------------------------------------------ the table

const TDescriptionTable& TNetCours::Description() {
  // Built once, at the first call. Two orders matter in it. CompterCoursNonPeresParMarques counts
  // on index 3 ending with state then parentage. The older layouts are numbered from 1 in the
  // order of Anciennes, and ApresLireEnregistrement picks its offsets by that number, so swapping
  // them would read the wrong bytes.
  static const TDescriptionTable d{
      .Nom = "COURS",
      .Fichier = ".CRS",
      .NomClasse = "TNetCours",
      .TailleMemoire = sizeof(TypeCoursMemoire),
      .Index =
          {
              // 3
              {.Cles = {CleOctetInverse(Off(offsetof(MemCours, Filtre))),
                        CleOctetInverse(Off(offsetof(MemCours, Travail))),
                        CleOctetInverse(Off(offsetof(MemCours, Extrait))), CleOctet(Off(offsetof(MemCours, Etat))),
                        CleOctet(Off(offsetof(MemCours, Parente)))}},
              // 4
              {.Cles = {CleCardinal(Off(offsetof(MemCours, Matiere)))}},
              // 5
              {.Cles = {CleOctetInverse(Off(offsetof(MemCours, Filtre))),
                        CleOctetInverse(Off(offsetof(MemCours, Travail))),
                        CleOctetInverse(Off(offsetof(MemCours, Extrait))), CleEntier(Off(offsetof(MemCours, Tri))),
                        CleEntier(Off(offsetof(MemCours, Tri) + 4)), CleEntier(Off(offsetof(MemCours, Tri) + 8)),
                        CleOctet(Off(offsetof(MemCours, Parente))), CleEntier(Off(offsetof(MemCours, Tri) + 12)),
                        CleEntier(Off(offsetof(MemCours, Tri) + 16))}},
              // 6
              {.Cles = {CleOctetInverse(Off(offsetof(MemCours, Filtre))),
                        CleOctetInverse(Off(offsetof(MemCours, Extrait))),
                        CleCardinal(Off(offsetof(MemCours, Place)))}},
              // 7
              {.Cles = {CleReferenceUtilisateur(offsetof(MemCours, DernierModificateur))}},
              // 8
              {.Cles = {CleOctet(Off(offsetof(MemCours, Parente)))}},
              // 9
              {.Cles = {CleReferenceUtilisateur(offsetof(MemCours, Proprietaire)),
                        CleOctet(Off(offsetof(MemCours, Protection)))}},
              // 10
              {.Cles = {CleCardinal(Off(offsetof(MemCours, Memo)))}},
          },
      .Courante = DispositionCouranteCours(),
      .Anciennes = {DispositionAncienneCours(kAvant4_0_99, kTailleCoursStockeAvant4_0_99, 4, "TNetCoursAvant4_0_99",
                                             false),
                    DispositionAncienneCours(kAvant7_0_0, kTailleCoursStockeAvant7, 6, "TNetCoursAvant7_0_0", true)},
  };
  return d;
}

TNetCours* DeclarerTableCours(TNetBase* base, const TypeVersion& version) {
  TNetCours* t = DeclarerTableEntite<TNetCours>(base, version);
  // Clears the operation mark, so that a freshly declared table has no operation under way.
  if (t) t->TerminerOperation(true);
  return t;
}

// The same declaration under the general table type, for callers that handle tables of different
// entities alike.
TNetXi* DeclarerTableCoursModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableCours(base, version);
}

TNetCours* TableCoursDe(TNetBase* base) {
  return TableEntiteDe<TNetCours>(base);
}

// Null when the current base has no course table; the functions below test for it before use.
TNetCours* TableCoursCourante() { return TableCoursDe(GetBaseCourante()); }

// The users remembered during one load must not serve the next, where the same identifier may have
// another number. Both caches are therefore emptied here and in LireEntete, before the inherited
// work starts.
int32_t TNetCours::CreerTableXi() {
  numerosLus_.clear();
  superviseurLu_.reset();
  return TNetXiTQ::CreerTableXi();
}

// Same reset as in CreerTableXi, for a read that starts at the header.
TResultat* TNetCours::LireEntete(IFormatter* reader) {
  numerosLus_.clear();
  superviseurLu_.reset();
  return TNetXiTQ::LireEntete(reader);
}

// Finds the number of a user from the identifier, remembering the answer while the base is being
// read. With 5000 courses owned by 3 users, the user base is searched 3 times. In another state
// the users may change, so the search is done afresh.
void TNetCours::AffecterUtilisateur(TypeReferenceUtilisateur& reference, const TypeIdentifiantCrypte& identifiant) {
  // The user base does not change while a base is read (state 0).
  if (!Base() || !Base()->EstDansEtat(0)) return AffecterReferenceUtilisateur(reference, identifiant);
  // One lookup both finds a known identifier and reserves a place for a new one. An identifier
  // that gave number 0 is remembered as well, so an unknown user is not searched again for the
  // next course.
  auto [it, nouveau] = numerosLus_.try_emplace(identifiant, 0);
  if (nouveau) {
    AffecterReferenceUtilisateur(reference, identifiant);
    it->second = reference.Numero;
    return;
  }
  // A known identifier skips the user base, so both halves of the reference have to be filled
  // here.
  reference.Identifiant = identifiant;
  reference.Numero = it->second;
}

// Completes a record after its field list was applied. indice is the layout: 0 the current one, 1
// and 2 the older ones in the order of Description. It resolves the typology, the owner, the last
// modifier and the second weighting, converts old values, and last reports the references replaced
// by article 1. The order counts: the second weighting may copy the first, and the report needs
// the three resolved articles.
void TNetCours::ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre, int indice,
                                        TErreur*& erreurs) {
  auto& c = *reinterpret_cast<TypeCoursMemoire*>(memoire);
  const TDecalagesAnciensCours* ancien = indice == 1 ? &kAvant4_0_99 : indice == 2 ? &kAvant7_0_0 : nullptr;
  TNetBase* base = Base();

  // Typology: absent gives "Aucun"; in older layouts 0 or less too, and the
  // 7.0.0 reader reports an absent one.
  c.Typologie = 0;
  // Without a typology table the field stays 0.
  if (TNetXi* typologies = TableReferencee(kTableTypologie)) {
    // "Aucun" is looked up only when it is the answer.
    constexpr uint32_t kAucun = UINT32_MAX;
    // In the current layout a stored 0 stays 0 and is not turned into "Aucun";
    // TVerificateurTypologieCours reports it later. An IDENT that is not found gives the marker,
    // replaced below.
    if (!ancien) {
      const uint32_t ident = Lire32(stocke + 49);
      if (ident) c.Typologie = typologies->ResoudreReferenceIdent(ident, false, this, erreurs, true, kAucun);
    } else {
      // Read as signed, so that a negative number counts as no typology instead of becoming a huge
      // one.
      const auto valeur = static_cast<int32_t>(Lire32(stocke + ancien->Typologie));
      auto* tq = dynamic_cast<TNetXiTQ*>(typologies);
      // A number can be resolved only by a TNetXiTQ; with another kind of table the answer is
      // "Aucun" too.
      if (valeur <= 0 || !tq) c.Typologie = kAucun;
      else if (indice == 1) c.Typologie = tq->ResoudreReferenceNumero(static_cast<uint32_t>(valeur), false, this, erreurs, true, kAucun);
      else c.Typologie = tq->ResoudreReferenceNumero(static_cast<uint32_t>(valeur), true, this, erreurs, false, 0);
    }
    // The marker must not outlive this line: it is no article, and is swapped here for the real
    // one.
    if (c.Typologie == kAucun) c.Typologie = ArticleTypologieAucun(base);
  }

  // Owner and last modifier: identifiers, or 3-character login codes.
  if (!ancien) {
    // Copies are needed: AffecterUtilisateur takes the identifier by reference and writes into the
    // very record field that holds it.
    const TypeIdentifiantCrypte proprietaire = c.Proprietaire.Identifiant;
    const TypeIdentifiantCrypte modificateur = c.DernierModificateur.Identifiant;
    AffecterUtilisateur(c.Proprietaire, proprietaire);
    AffecterUtilisateur(c.DernierModificateur, modificateur);
  } else {
    AffecterReferenceUtilisateurParNom(c.Proprietaire, ChaineStockee(stocke + ancien->Proprietaire, 3));
    AffecterReferenceUtilisateurParNom(c.DernierModificateur, ChaineStockee(stocke + ancien->Modificateur, 3));
  }
  // An owner that is no user becomes the supervisor (the number was just
  // looked up).
  if (c.Proprietaire.Numero == 0) {
    // The error is chained, not thrown: the course is still loaded, with the supervisor as owner.
    ChainerErreur(TErreur::Create(ChargerRessource(Cours_RS_ProprietaireVide)), erreurs,
                  ChargerRessource(Cours_RS_Deserialiser));
    // Looked up once per read of a base, as the owners are.
    if (!Base() || !Base()->EstDansEtat(0)) {
      // Outside a base read nothing is remembered, since the supervisor may have changed since the
      // last call.
      AffecterSuperviseur(c.Proprietaire);
    } else {
      // emplace makes the remembered reference and hands it over to be filled; later courses
      // without an owner copy it.
      if (!superviseurLu_) AffecterSuperviseur(superviseurLu_.emplace());
      c.Proprietaire = *superviseurLu_;
    }
  }

  if (ancien) {
    // Older layouts could hold state 5, beyond the five states named below (0 to 4). It becomes
    // Pose, otherwise TVerificateurEtatCours would find the state out of range.
    if (c.Etat == 5) c.Etat = Pose;
    c.DerniereModif = TOperationUtilisateur::ConvertirAncienneOperation(c.DerniereModif);
  }
  // For genre 0 the extraction mark and the placement data start afresh, and the reference place
  // is the one just read. For another genre these fields are left as they stand.
  if (genre == 0) {
    c.Extrait = 0;
    c.PlaceReference = c.Place;
    c.EntierPlacement = 0;
    c.DrapeauxPlacement = 0;
  }

  // The second weighting (mostly the first one's): mandatory, article 1
  // when absent.
  const uint16_t decalageT2 = static_cast<uint16_t>(ancien ? ancien->Matiere + 8 : 45);
  // The stored value is read raw, since no field list covers it: offset 45 in the current layout,
  // 36 or 35 in the older ones.
  const uint32_t identT2 = Lire32(stocke + decalageT2);
  // The first weighting sits in the 4 bytes just before. Equal stored values mean the same
  // weighting, so its resolved article is copied and a search is saved; if the first was missing
  // and became article 1, so does the second.
  if (identT2 == Lire32(stocke + decalageT2 - 4)) {
    c.PonderationT2 = c.Ponderation;
  } else if (TNetXi* ponderations = TableReferencee(kTablePonderation)) {
    auto* tq = dynamic_cast<TNetXiTQ*>(ponderations);
    // By IDENT in the current layout, by number in the older ones, which needs a TNetXiTQ; failing
    // that the field is 0.
    c.PonderationT2 = !ancien ? ponderations->ResoudreReferenceIdent(identT2, true, this, erreurs, true, 1)
                      : tq    ? tq->ResoudreReferenceNumero(identT2, true, this, erreurs, true, 1)
                              : 0;
  } else {
    c.PonderationT2 = 0;
  }

  // A subject or weighting not found became article 1 without error: said
  // in the journal, with the course.
  const uint16_t decalages[3] = {static_cast<uint16_t>(ancien ? ancien->Matiere : 37),
                                 static_cast<uint16_t>(ancien ? ancien->Matiere + 4 : 41),
                                 static_cast<uint16_t>(ancien ? ancien->Matiere + 8 : 45)};
  // Article 1 may be the real target or the replacement for a missing one, and the record cannot
  // tell them apart. Only those cases are looked up again from the stored value. A course whose
  // three articles are 7, 3 and 3 costs no further search.
  const uint32_t articles[3] = {c.Matiere, c.Ponderation, c.PonderationT2};
  const TChampStocke* tables[3] = {&kTableMatiere, &kTablePonderation, &kTablePonderation};
  for (int i = 0; i < 3; ++i) {
    if (articles[i] != 1) continue;
    TNetXi* t = TableReferencee(*tables[i]);
    const uint32_t valeur = Lire32(stocke + decalages[i]);
    bool trouve = false;
    if (t && !ancien) {
      // A stored 0 counts as not found without a search.
      uint32_t article = 0;
      trouve = valeur && t->ChercherArticleIdent(valeur, article);
    } else if (auto* tq = dynamic_cast<TNetXiTQ*>(t)) {
      // This second resolution is just a question: its errors go to a separate chain, released by
      // garde, so that the caller's chain does not receive them.
      TErreur* ignorees = nullptr;
      trouve = valeur && tq->ResoudreReferenceNumero(valeur, false, this, ignorees, false, 0) != 0;
      Ref<IResultat> garde(ignorees);
    }
    // The message gives the stored value, not the article, since article 1 would say nothing about
    // which reference was lost.
    if (!trouve)
      TSingletonJournalEvenements::AjouterEvenement(
          "Base", ChargerRessource(I_JournalEvenements_RS_PrioriteErreur), "Référence absente (COURS)",
          Formater("Cours IDENT = %d : %s %d absent(e), article 1", {c.Ident, tables[i]->Table, valeur}), 1);
  }
}

// A course marked Local must not leave memory. The exception stops the writing before a byte of
// the record is produced.
TResultat* TNetCours::EcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, int drapeau, uint32_t article) {
  if (reinterpret_cast<const TypeCoursMemoire*>(memoire)->Local)
    throw EExceptionSerialisationArticle(Ref<IResultat>(TErreur::Create(ChargerRessource(Cours_RS_CoursLocal))));
  return TNetXiTQ::EcrireEnregistrement(memoire, stocke, drapeau, article);
}

// Mirrors the reading hook for the two references missing from the field list, at the same offsets
// 49 and 45.
void TNetCours::ApresEcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, uint32_t, TErreur*& erreurs) {
  // Typology: none accepted; the second weighting: mandatory.
  const auto& c = *reinterpret_cast<const TypeCoursMemoire*>(memoire);
  // Stays 0 when the course has no typology or the table is not there, so the stored bytes are
  // written in both cases.
  uint32_t ident = 0;
  if (c.Typologie)
    if (TNetXi* t = TableReferencee(kTableTypologie)) ident = t->GetIdentReference(c.Typologie, false, this, erreurs, false, 0);
  Ecrire32(stocke + 49, ident);
  // Reset before the second use, or a missing weighting table would store the typology's IDENT as
  // a weighting.
  ident = 0;
  if (TNetXi* t = TableReferencee(kTablePonderation)) ident = t->GetIdentReference(c.PonderationT2, true, this, erreurs, false, 0);
  Ecrire32(stocke + 45, ident);
}

// Lets one operation at a time hold the table; 0 means that it is free, so an operation must have
// another number. The caller passes the answer on to TerminerOperation: if operation 3 holds the
// table, a second caller gets false, and its TerminerOperation(false) leaves the 3 in place.
bool TNetCours::DebuterOperation(uint8_t operation) {
  if (operation_ != 0) return false;
  operation_ = operation;
  return true;
}

// Frees the table only for the caller that took it, which lets both outcomes end with the same
// call.
void TNetCours::TerminerOperation(bool pris) {
  if (pris) operation_ = 0;
}

// On failure the record is zero-filled, so that a caller ignoring the answer does not read the
// data of an earlier course. Article 0 means no course and is refused without a search.
bool TNetCours::LireCours(uint32_t cours, TypeCoursMemoire& enregistrement) const {
  if (cours && GetArticle(cours, &enregistrement)) return true;
  enregistrement = TypeCoursMemoire{};
  return false;
}

// ------------------------------------------------------------- the reactions

namespace {

// The application's base (the current base index's) is local.
bool BaseApplicationLocale() {
  // It asks the current base, not the base of the table being changed, and answers false when
  // there is none yet.
  TNetBase* base = BaseCouranteExistante();
  return base && base->EstLocale();
}

}  // namespace

// After a change is applied, aligns a child's extraction with its father's and notes the course
// for TraiterCoursRecus. Nothing is done for genre 2, a deletion, as the record is gone, nor when
// the application's base is local.
void TNetCours::ApresAppliquerModification(int genre, uint32_t article) {
  TNetXiTQ::ApresAppliquerModification(genre, article);
  if (genre == 2 || BaseApplicationLocale()) return;
  TypeCoursMemoire c{};
  if (!LireCours(article, c)) return;
  auto* base = dynamic_cast<TSupNetBase*>(Base());
  // A child is marked extracted only if its father is both filtered and extracted; a child without
  // a father loses the mark.
  if (c.Parente == CoursFils) {
    TypeCoursMemoire pere{};
    const uint32_t p = ChercherCoursPere(Base(), article);
    const bool extrait = p && LireCours(p, pere) && pere.Filtre && pere.Extrait;
    SetExtractionCoursEtFilsDe(Base(), article, extrait, false);
  }
  if (base) {
    // The list is kept ascending without duplicates, which the binary search in TraiterCoursRecus
    // requires. With {4, 9}, receiving 7 gives {4, 7, 9} and receiving 9 again changes nothing.
    std::vector<uint32_t>& recus = base->Contexte().CoursRecus();
    auto it = std::lower_bound(recus.begin(), recus.end(), article);
    if (it == recus.end() || *it != article) recus.insert(it, article);
  }
}

namespace {

// The fields that no occupation total reads: what the course shows and who
// changed it last, and what is never stored.
constexpr std::pair<size_t, size_t> kChampsHorsTotaux[] = {
    {offsetof(TypeCoursMemoire, Numero), sizeof(int32_t)},
    {offsetof(TypeCoursMemoire, Travail), 3},  // Travail, Extrait, Filtre
    {offsetof(TypeCoursMemoire, Tri), sizeof(TypeCoursMemoire::Tri)},
    {offsetof(TypeCoursMemoire, Couleur), sizeof(int32_t)},
    {offsetof(TypeCoursMemoire, DrapeauUtilisateur), 1},
    {offsetof(TypeCoursMemoire, Reserve), sizeof(TypeCoursMemoire::Reserve)},
    {offsetof(TypeCoursMemoire, Memo), sizeof(uint32_t)},
    {offsetof(TypeCoursMemoire, DernierModificateur), sizeof(TypeReferenceUtilisateur)},
    {offsetof(TypeCoursMemoire, DateModif), sizeof(double)},
    {offsetof(TypeCoursMemoire, DerniereModif), sizeof(uint32_t)},
    {offsetof(TypeCoursMemoire, Local), 1},
    {offsetof(TypeCoursMemoire, ValeurTravail), sizeof(uint32_t)},
    {offsetof(TypeCoursMemoire, StatusExportation), 1},
    {offsetof(TypeCoursMemoire, PlaceReference), sizeof(TypeCoursMemoire) - offsetof(TypeCoursMemoire, PlaceReference)},
};
// The last range above runs from PlaceReference to the end of the record. A field added after
// PlaceReference is thus taken as unread by the totals; if a total comes to read it, the table
// above must be cut accordingly.
static_assert(offsetof(TypeCoursMemoire, Anomalies) + sizeof(TypeCoursMemoire::Anomalies) <= sizeof(TypeCoursMemoire));

// The runs of bytes outside those fields, as (start, length).
const std::vector<std::pair<size_t, size_t>>& OctetsDesTotaux() {
  // Computed once, as the complement of the table above. A new field that nobody lists there, or
  // padding between fields, falls in the compared bytes: the worst effect is a needless recount,
  // not a missed one.
  static const std::vector<std::pair<size_t, size_t>> plages = [] {
    bool hors[sizeof(TypeCoursMemoire)] = {};
    for (auto [debut, taille] : kChampsHorsTotaux) std::fill_n(hors + debut, taille, true);
    std::vector<std::pair<size_t, size_t>> p;
    // Gathers neighbouring bytes into runs, to compare them in a few calls. With bytes 0, 1 and 3
    // to compare and byte 2 excluded, the result is (0, 2) and (3, 1).
    for (size_t i = 0; i < sizeof hors;) {
      if (hors[i]) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < sizeof hors && !hors[j]) ++j;
      p.emplace_back(i, j - i);
      i = j;
    }
    return p;
  }();
  return plages;
}

// The change from ancien to nouveau touches no occupation total: it leaves
// every resource's count as it was.
bool ChangementHorsTotaux(const TypeCoursMemoire& ancien, const void* nouveau) {
  // Compares raw bytes, run by run, and stops at the first difference.
  const uint8_t* a = reinterpret_cast<const uint8_t*>(&ancien);
  const uint8_t* n = static_cast<const uint8_t*>(nouveau);
  for (auto [debut, taille] : OctetsDesTotaux())
    if (std::memcmp(a + debut, n + debut, taille) != 0) return false;
  return true;
}

}  // namespace

// Collects the course's resources for recounting before a change or a deletion, while its links
// can still be read; after a deletion they could not. The inherited reaction runs last, on both
// paths.
void TNetCours::AvantModification(int genre, uint32_t article, const void* enregistrement) {
  TypeCoursMemoire ancien{};
  // Shortcut for a change such as a new colour or memo, which leaves the counts as they were. It
  // needs both the new record and a readable old one; lacking either, the resources are queued.
  if (genre == 1 && enregistrement && LireCours(article, ancien) && ChangementHorsTotaux(ancien, enregistrement)) {
    TNetXiTQ::AvantModification(genre, article, enregistrement);
    return;
  }
  // A creation (genre 0) has no links to read yet; ApresModification collects its resources
  // instead.
  if ((genre == 1 || genre == 2) && !BaseApplicationLocale()) {
    std::vector<uint32_t> ressources;
    CollecterRessourcesDuCoursDomaine(Base(), article, true, TypeDomaine{}, ressources);
    AjouterRessourcesARecompter(ressources);
  }
  TNetXiTQ::AvantModification(genre, article, enregistrement);
}

// The other half of AvantModification: a new course has its resources collected here, now that it
// exists. A new or changed one also has its visibility worked out again.
void TNetCours::ApresModification(int genre, uint32_t article) {
  TNetXiTQ::ApresModification(genre, article);
  if (BaseApplicationLocale()) return;
  if (genre == 0) {
    std::vector<uint32_t> ressources;
    CollecterRessourcesDuCoursDomaine(Base(), article, true, TypeDomaine{}, ressources);
    AjouterRessourcesARecompter(ressources);
  }
  if (genre == 0 || genre == 1) {
    // The visibility update works on the table's current course, so the cursor is moved to this
    // article, then put back for the caller.
    SauverPosition();
    if (XiLire(GetXi(), article)) MettreAJourVisibiliteCoursCourant(Base());
    RestaurerPosition();
  }
}

// Settles the extraction and visibility of the courses noted by ApresAppliquerModification, by
// family where father and child were both received.
void TraiterCoursRecus(TSupNetBase* base) {
  if (!base) return;
  auto* table = dynamic_cast<TNetCours*>(base->ChercherTable(TNetCours::Description().Nom));
  std::vector<uint32_t> recus;
  // The list is taken out before the work starts: courses noted while the loop runs go into the
  // emptied list and wait for the next call. It is emptied even when the base has no course table.
  recus.swap(base->Contexte().CoursRecus());
  if (!table) return;
  table->SauverPosition();
  for (uint32_t cours : recus) {
    TypeCoursMemoire c{};
    // A course received and then deleted can no longer be read, and is skipped.
    if (!table->LireCours(cours, c)) continue;
    // A child whose father is listed is done with its father.
    if (c.Parente == CoursFils) {
      // Treating both would do the same family twice. Received {4, 12} with 12 a child of 4: 12 is
      // skipped and 4 covers it. Had 12 come alone, it would be treated itself.
      const uint32_t pere = ChercherCoursPere(base, cours);
      if (pere && std::binary_search(recus.begin(), recus.end(), pere)) continue;
    }
    // One member both extracted and filtered is enough to extract the whole family, so the
    // children are looked at even if the father itself is not extracted.
    bool extrait = c.Extrait && c.Filtre;
    for (uint32_t fils : ListerCoursFils(base, cours)) {
      TypeCoursMemoire f{};
      if (table->LireCours(fils, f) && f.Extrait && f.Filtre) extrait = true;
    }
    SetExtractionCoursEtFilsDe(base, cours, extrait, true);
    // The cursor is placed on the course after the extraction was set, because the visibility
    // update reads the current one.
    if (XiLire(table->GetXi(), cours)) MettreAJourVisibiliteCoursCourant(base);
  }
  table->RestaurerPosition();
}

// ------------------------------------------------------------- the verifiers

bool TCoursAIgnorerCoursLocal::AIgnorer(uint32_t, const void* enregistrement) {
  // Local courses are not stored, as EcrireEnregistrement refuses them, so the verifiers leave
  // them alone. A null record is not ignored here; the verifiers test for it themselves.
  return enregistrement && static_cast<const TypeCoursMemoire*>(enregistrement)->Local != 0;
}

// Adds the course checks to the inherited ones. Each verifier gets its own filter object, so none
// depends on the life of another.
void TNetCours::DeclarerVerificateurs() {
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurTypologieCours(Nouveau<TCoursAIgnorerCoursLocal>()));
  AjouterVerificateur(new TVerificateurMemoCours(Nouveau<TCoursAIgnorerCoursLocal>()));
  AjouterVerificateur(new TVerificateurEtatCours(Nouveau<TCoursAIgnorerCoursLocal>()));
  AjouterVerificateur(new TVerificateurRespecterPausesCours(Nouveau<TCoursAIgnorerCoursLocal>()));
}

namespace {

// Null when there is no current record, which the Verifier methods test. The Corriger methods that
// copy the record need one, so they are to follow a Verifier that found an error on the same
// article.
const TypeCoursMemoire* CoursVerifie(const TVerificationArticle& v) {
  return static_cast<const TypeCoursMemoire*>(v.EnregistrementCourant());
}

// Writes the corrected copy through the table's own modification.
TErreur* ModifierCoursCorrige(TVerificationArticle& v, TOptionsVerificationArticle* options, TypeCoursMemoire& c) {
  // options may be null; the correction is then made all the same.
  if (options) options->ContinuerAvecCetArticle = false;
  return v.CorrigerParModification(&c);
}

}  // namespace

// Typology 0, an article that no longer exists and a missing typology table are all errors, since
// even a course without a type must point to "Aucun".
TErreur* TVerificateurTypologieCours::Verifier(TOptionsVerification*) {
  const TypeCoursMemoire* c = CoursVerifie(*this);
  if (!c) return nullptr;
  TNetXi* typologies = TableNommee(GetBase(), "TYPOLOGIECOURS");
  if (c->Typologie && typologies && typologies->ExisteArticle(c->Typologie)) return nullptr;
  return CreerErreur(ChargerRessource(Cours_RS_TypologieInaccessible) + std::to_string(c->Typologie));
}

TErreur* TVerificateurTypologieCours::Corriger(TOptionsVerificationArticle* options) {
  if (options) options->ContinuerAvecCetArticle = false;
  // Goes through the typology service, over the whole range of valid weeks, instead of rewriting
  // the record as the other corrections do. It reports no error of its own.
  ModifierTypologieCoursParService(ArticleCourant(), ArticleTypologieAucun(GetBase()),
                                   TypeDomaine{MASQUE_SEMAINES_VALIDES});
  return nullptr;
}

TErreur* TNetCours::TVerificateurMemoCours::Verifier(TOptionsVerification*) {
  const TypeCoursMemoire* c = CoursVerifie(*this);
  // Memo 0 means no memo and is correct; only a number without its memo is reported.
  if (!c || !c->Memo || ExisteMemoCours(GetBase(), c->Memo)) return nullptr;
  return CreerErreur(ChargerRessource(Cours_RS_MemoInaccessible) + std::to_string(c->Memo));
}

TErreur* TNetCours::TVerificateurMemoCours::Corriger(TOptionsVerificationArticle* options) {
  TypeCoursMemoire c = *CoursVerifie(*this);
  // The lost text cannot be recovered, so the course is left without a memo.
  c.Memo = 0;
  return ModifierCoursCorrige(*this, options, c);
}

TErreur* TVerificateurEtatCours::Verifier(TOptionsVerification*) {
  const TypeCoursMemoire* c = CoursVerifie(*this);
  // The whole byte is compared, high bit included: 0x82 is reported, although NomEtatCours would
  // name it "Pose".
  if (!c || c->Etat <= NonPlacable) return nullptr;
  return CreerErreur(ChargerRessource(Cours_RS_EtatIncorrect) + std::to_string(ArticleCourant()));
}

TErreur* TVerificateurEtatCours::Corriger(TOptionsVerificationArticle* options) {
  TypeCoursMemoire c = *CoursVerifie(*this);
  // The place tells which state is plausible: a course at the "not placed" value becomes APoser,
  // one at a real place becomes Pose.
  c.Etat = c.Place == GetPlaceNonPlace(GetBase()) ? APoser : Pose;
  return ModifierCoursCorrige(*this, options, c);
}

namespace {

// The father's flag of a child course; false when it has no father.
bool RespecterPausesDuPere(TNetBase* base, TNetXi* table, uint32_t cours, uint8_t& drapeau) {
  // When it returns false, drapeau keeps the caller's value, so the answer must be tested before
  // the flag is used.
  const uint32_t pere = ChercherCoursPere(base, cours);
  TypeCoursMemoire p{};
  if (!pere || !table || !table->GetArticle(pere, &p)) return false;
  drapeau = p.RespecterPauses;
  return true;
}

}  // namespace

TErreur* TVerificateurRespecterPausesCours::Verifier(TOptionsVerification*) {
  const TypeCoursMemoire* c = CoursVerifie(*this);
  uint8_t pere = 0;
  // Fathers, simple courses and children without a readable father have nothing to compare with,
  // and pass.
  if (!c || c->Parente != CoursFils || !RespecterPausesDuPere(GetBase(), Table(), ArticleCourant(), pere) ||
      pere == c->RespecterPauses)
    return nullptr;
  return CreerErreur(ChargerRessource(Cours_RS_RespecterPausesPere));
}

TErreur* TVerificateurRespecterPausesCours::Corriger(TOptionsVerificationArticle* options) {
  TypeCoursMemoire c = *CoursVerifie(*this);
  uint8_t pere = 0;
  // The father's flag wins. If the father cannot be read, the child keeps its own flag.
  if (RespecterPausesDuPere(GetBase(), Table(), ArticleCourant(), pere)) c.RespecterPauses = pere;
  return ModifierCoursCorrige(*this, options, c);
}

// -------------------------------------------------------------------- names

namespace {

// In these tables the position is the stored value, and the text goes into the SQL export.
// Inserting or moving a name would therefore change the meaning of exported rows.
constexpr const char* kNomsParente[] = {"CoursPere", "CoursFils", "CoursSimple"};
constexpr const char* kNomsEtat[] = {"EnEchec", "Impose", "Pose", "APoser", "NonPlacable"};
constexpr const char* kNomsFractionnement[] = {"NonFractionnable", "SansSuperposition", "Superposable"};
constexpr const char* kNomsRaison[] = {"Indetermine",    "AucuneSolution", "TropDIndisponibilites",
                                       "PasAssezPlacesDisponibles", "DebordementMHH", "DebordementMHJ",
                                       "DebordementMMH", "DebordementMMJ", "TropDeCoursMemeMatiere"};
constexpr const char* kNomsProtection[] = {"AccesLibre", "AccesProtege"};
constexpr const char* kNomsStatus[] = {"SPN_ExporterNotation", "SPN_ExporterKRW", "SPN_NonExporte",
                                       "SPN_ExporterSeulementNotation"};
constexpr const char* kNomsCompactabilite[] = {"NonIdentique", "NonCompactable", "NonEvaluable"};

}  // namespace

std::string NomParenteCours(uint8_t v) { return NomDans(kNomsParente, v); }
// The high bit is not part of the state and is removed before the name is looked up: 0x82 gives 2,
// "Pose". NomRaisonEchec does the same.
std::string NomEtatCours(uint8_t v) { return NomDans(kNomsEtat, v & 0x7F); }
std::string NomFractionnementCours(uint8_t v) { return NomDans(kNomsFractionnement, v); }
std::string NomRaisonEchec(uint8_t v) { return NomDans(kNomsRaison, v & 0x7F); }
std::string NomProtectionAcces(uint8_t v) { return NomDans(kNomsProtection, v); }
std::string NomStatusExportationVornexa(uint8_t v) { return NomDans(kNomsStatus, v); }
std::string NomCompactabilite(uint8_t v) { return NomDans(kNomsCompactabilite, v); }

// Names the set's members in bit order: 5 (bits 0 and 2) gives "NonIdentique, NonEvaluable". An
// empty set gives an empty text, and bits beyond the third are ignored.
std::string TexteEnsembleCompactabilite(TypeEnsembleCompactabilite ensemble) {
  std::string texte;
  for (uint8_t b = 0; b < 3; ++b) {
    if (!(ensemble >> b & 1)) continue;
    if (!texte.empty()) texte += ", ";
    texte += kNomsCompactabilite[b];
  }
  return texte;
}

// ---------------------------------------------------------------------- SQL

bool TNetCours::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  t.SetNom("TVQ_COURS");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  t.AjouterChamp<TStructureChampChaine>("PARENTECOURS", 50);
  t.AjouterChamp<TStructureChampChaine>("ETAT", 50);
  t.AjouterChamp<TStructureChampDomaine>("DOMAINECOURS");
  t.AjouterChamp<TStructureChampDomaine>("DOMAINEPOTENTIEL");
  t.AjouterChamp<TStructureChampBoolean>("COURSMOBILE");
  t.AjouterChamp<TStructureChampChaine>("COMPACTABILITE", 255);
  t.AjouterChamp<TStructureChampChaine>("FRACTIONNEMENT", 50);
  t.AjouterChamp<TStructureChampCardinal>("PLACE");
  t.AjouterChamp<TStructureChampCardinal>("DUREE");
  t.AjouterChamp<TStructureChampCardinal>("NOMBRESEMAINES");
  struct TCle {
    const char* Contrainte;
    const char* Colonne;
    const char* Table;
    bool NonNul;
  };
  // Taken by position below: the first five together, then the memo (5) and the site (6) at their
  // own places among the columns. Inserting an entry means adjusting those numbers. The last three
  // may be null, as a course may lack them.
  const TCle cles[] = {{"FK_COURSMATIERE", "IDENTMATIERE", "TVQ_MATIERE", true},
                       {"FK_COURSPONDERATION", "IDENTPONDERATION", "TVQ_PONDERATION", true},
                       {"FK_COURSPONDERATIONT2", "IDENTPONDERATIONT2", "TVQ_PONDERATION", true},
                       {"FK_COURSTYPOLOGIE", "IDENTTYPOLOGIE", "TVQ_TYPOLOGIECOURS", true},
                       {"FK_COURSREGROUPEMENT", "IDENTREGROUPEMENT", "TVQ_REGROUPEMENTCOURS", false},
                       {"FK_COURSMEMO", "IDENTMEMO", "TVQ_MEMOCOURS", false},
                       {"FK_COURSSITE", "IDENTSITE", "TVQ_SITE", false}};
  std::vector<std::pair<const TCle*, TStructureChamp*>> references;
  // Adds the column at once but puts its constraint aside, because the target table may not be
  // described.
  auto reference = [&](const TCle& cle) {
    auto* champ = t.AjouterChamp<TStructureChampReference>(cle.Colonne);
    champ->SetNonNul(cle.NonNul);
    references.emplace_back(&cle, champ);
  };
  for (int i = 0; i < 5; ++i) reference(cles[i]);
  t.AjouterChamp<TStructureChampChaine>("RAISONECHEC", 50);
  t.AjouterChamp<TStructureChampCouleur>("COULEUR");
  t.AjouterChamp<TStructureChampChaine>("PROTECTION", 50);
  reference(cles[5]);
  t.AjouterChamp<TStructureChampCardinal>("EFFECTIFCOURS");
  t.AjouterChamp<TStructureChampDate>("DATEMODIF");
  t.AjouterChamp<TStructureChampCardinal>("DERNIEREMODIF");
  reference(cles[6]);
  t.AjouterChamp<TStructureChampChaine>("STATUSEXPORTATIONVORNEXA", 50);
  t.AjouterChamp<TStructureChampBoolean>("RESPECTERPAUSES");
  t.SetContraintePK(std::make_unique<TStructureContraintePK>("PK_TVQ_COURS", std::vector<TStructureChamp*>{ident}));
  // Towards the tables already described only.
  for (const auto& [cle, champ] : references) {
    // The order of description matters: a table not yet in decrites gets no constraint, while the
    // column itself remains.
    auto trouvee = decrites.find(cle->Table);
    if (trouvee == decrites.end() || !trouvee->second) continue;
    t.AjouterContrainteFK(std::make_unique<TStructureContrainteFK>(cle->Contrainte, champ, trouvee->second,
                                                                   trouvee->second->ChercherChamp("IDENT")));
  }
  return true;
}

// Fills a row straight from the stored bytes in the current layout, not from memory, so references
// appear as IDENT values, which the foreign keys need, and not as articles.
void TNetCours::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  auto domaine = [&](uint16_t o) {
    TypeDomaine d;
    // Copied byte by byte, because offsets 6 and 14 are not aligned for a 64-bit read.
    std::memcpy(&d.Bits, s + o, 8);
    return DomaineVersHebdomadaire(d);
  };
  r.Cardinal("IDENT", Lire32(s));
  r.Chaine("PARENTECOURS", NomParenteCours(s[4]));
  r.Chaine("ETAT", NomEtatCours(s[5]));
  r.Domaine("DOMAINECOURS", domaine(6));
  r.Domaine("DOMAINEPOTENTIEL", domaine(14));
  r.Booleen("COURSMOBILE", s[22] != 0);
  r.Chaine("COMPACTABILITE", TexteEnsembleCompactabilite(s[23]));
  r.Chaine("FRACTIONNEMENT", NomFractionnementCours(s[24]));
  r.Cardinal("PLACE", Lire32(s + 25));
  r.Cardinal("DUREE", Lire32(s + 29));
  r.Cardinal("NOMBRESEMAINES", Lire32(s + 33));
  r.Cardinal("IDENTMATIERE", Lire32(s + 37));
  r.Cardinal("IDENTPONDERATION", Lire32(s + 41));
  r.Cardinal("IDENTPONDERATIONT2", Lire32(s + 45));
  r.Cardinal("IDENTTYPOLOGIE", Lire32(s + 49));
  r.Cardinal("IDENTREGROUPEMENT", Lire32(s + 57));
  r.Chaine("RAISONECHEC", NomRaisonEchec(s[61]));
  r.Entier("COULEUR", static_cast<int32_t>(Lire32(s + 62)));
  r.Chaine("PROTECTION", NomProtectionAcces(s[67]));
  r.Cardinal("IDENTMEMO", Lire32(s + 104));
  r.Cardinal("EFFECTIFCOURS", Lire32(s + 108));
  double date;
  // Offset 148 is not a multiple of 8 either, hence the copy instead of a direct read.
  std::memcpy(&date, s + 148, 8);
  r.Reel("DATEMODIF", date);
  r.Cardinal("DERNIEREMODIF", Lire32(s + 156));
  r.Cardinal("IDENTSITE", Lire32(s + 160));
  r.Chaine("STATUSEXPORTATIONVORNEXA", NomStatusExportationVornexa(s[164]));
  r.Booleen("RESPECTERPAUSES", s[165] != 0);
}

// ------------------------------------------------------------------ helpers

uint32_t GetPlaceNonPlace(TNetBase* base) {
  const TGrille* grille = base ? GrilleDe(base) : nullptr;
  return static_cast<uint32_t>(grille ? grille->NbPlacesParSemaine() : GrilleCourante().NbPlacesParSemaine());
}

// A placed course occupies its actual weeks; one that is not placed has just the weeks it could
// take.
TypeDomaine GetDomaineEffectif(const TypeCoursMemoire& c) {
  return EstCoursPlace(c.Etat) ? c.DomaineCours : c.DomainePotentiel;
}

// Gives the state to show for two courses together, by rank and not by numeric value: EnEchec with
// Pose gives EnEchec, Impose with Pose gives Pose. An unknown value ranks 0 and yields to a known
// one; on equal ranks b is returned.
TypeEtatCours ChoisirEtatPrioritaire(TypeEtatCours a, TypeEtatCours b) {
  auto rang = [](TypeEtatCours e) {
    switch (e) {
      case EnEchec: return 5;
      case APoser: return 4;
      case Pose: return 3;
      case Impose: return 2;
      case NonPlacable: return 1;
    }
    return 0;
  };
  return rang(a) > rang(b) ? a : b;
}

// Counts children and simple courses from positions in index 3, without reading the courses: two
// searches for each combination of marks and state, however large the table. It works because
// parentage is the index's last key and fathers come first within a state. A state beyond
// NonPlacable is not counted.
TComptesCoursNonPeres CompterCoursNonPeresParMarques(TNetCours* cours) {
  TComptesCoursNonPeres r;
  TOldXi* xi = cours ? XiObjet(cours->GetXi()) : nullptr;
  TIndexXi* index = xi ? xi->IndexNumero(3) : nullptr;
  if (!index) return r;
  TypeCoursMemoire cle{};
  for (uint8_t filtre = 0; filtre < 2; ++filtre)
    for (uint8_t travail = 0; travail < 2; ++travail)
      for (uint8_t extrait = 0; extrait < 2; ++extrait)
        for (uint8_t etat = 0; etat <= NonPlacable; ++etat) {
          cle.Filtre = filtre;
          cle.Travail = travail;
          cle.Extrait = extrait;
          cle.Etat = etat;
          cle.Parente = CoursFils;
          // First position past the fathers of this state. If its fathers are at 10 to 12, its
          // children at 13 to 17 and its simple courses at 18 and 19, debut is 13, fin is 20 and 7
          // courses are counted.
          const uint32_t debut = index->ChercherPosition(&cle, 0);
          // The next key: the next state, parentage 0.
          cle.Etat = static_cast<uint8_t>(etat + 1);
          cle.Parente = CoursPere;
          const uint32_t fin = index->ChercherPosition(&cle, 0);
          // The positions are unsigned, so an inverted range is taken as empty instead of wrapping
          // to a huge count.
          const uint32_t n = fin > debut ? fin - debut : 0;
          // Each total narrows the one before it, so a course with the three marks counts in all
          // four.
          r.Tous += n;
          if (filtre) r.Filtres += n;
          if (filtre && travail) r.FiltresEtTravail += n;
          if (filtre && travail && extrait) r.FiltresTravailEtExtraits += n;
        }
  return r;
}

TComptesCoursNonPeres CompterCoursNonPeresParMarques() { return CompterCoursNonPeresParMarques(TableCoursCourante()); }

// ------------------------------------------------------------------- TCours

bool TCours::Lire(uint32_t cours, TypeCoursMemoire& enregistrement) {
  TNetCours* t = TableCoursCourante();
  if (t) return t->LireCours(cours, enregistrement);
  // Without a course table the record is zero-filled, as LireCours does for a missing course.
  enregistrement = TypeCoursMemoire{};
  return false;
}

bool TCours::Existe(uint32_t cours) {
  TNetCours* t = TableCoursCourante();
  return t && cours && t->ExisteArticle(cours);
}

bool TCours::EstCoursPere(uint32_t cours) {
  TypeCoursMemoire c{};
  return Lire(cours, c) && c.Parente == CoursPere;
}

// 0 for a father, a simple course or a missing one; the parentage is tested first, which spares
// the search for a father.
uint32_t TCours::GetCoursPere(uint32_t cours) {
  TypeCoursMemoire c{};
  if (!Lire(cours, c) || c.Parente != CoursFils) return 0;
  return ChercherCoursPere(GetBaseCourante(), cours);
}

// The course that stands for the family: a child 12 of father 4 gives 4, while 4 itself or a
// simple course 9 comes back unchanged, as does an article that does not exist.
uint32_t TCours::GetCoursPereOuSoi(uint32_t cours) {
  const uint32_t pere = GetCoursPere(cours);
  return pere ? pere : cours;
}

std::vector<uint32_t> TCours::GetCoursFils(uint32_t pere) {
  if (!Existe(pere)) return {};
  return ListerCoursFils(GetBaseCourante(), pere);
}

// The other children of the same father. The result is empty for an only child as well as for a
// course that is not a child.
std::vector<uint32_t> TCours::GetCoursFreres(uint32_t cours) {
  const uint32_t pere = GetCoursPere(cours);
  if (!pere) return {};
  std::vector<uint32_t> freres = GetCoursFils(pere);
  freres.erase(std::remove(freres.begin(), freres.end(), cours), freres.end());
  return freres;
}

std::vector<uint32_t> TCours::GetCoursFilsSelonEtatEtDomaine(uint32_t pere, TypeEnsembleEtatCours etats,
                                                             const TypeDomaine& semaines) {
  std::vector<uint32_t> r;
  for (uint32_t fils : GetCoursFils(pere)) {
    TypeCoursMemoire c{};
    // The range is tested before the state is turned into a set member, so a damaged value cannot
    // be taken for one of the requested states.
    if (!Lire(fils, c) || c.Etat > NonPlacable || !(etats & EnsembleEtatCours(static_cast<TypeEtatCours>(c.Etat))))
      continue;
    // Compares the actual weeks, even for a child that is not placed, and not the effective domain
    // of GetDomaineEffectif. Bits outside the valid weeks cannot cause a match.
    if ((c.DomaineCours.Bits & semaines.Bits & MASQUE_SEMAINES_VALIDES) != 0) r.push_back(fils);
  }
  return r;
}

uint32_t TCours::GetNombreCoursFils(uint32_t pere) { return static_cast<uint32_t>(GetCoursFils(pere).size()); }

// The tq:: prefix is needed: without it the name would mean this same method, which would call
// itself without end.
TypeDomaine TCours::GetDomaineCours(uint32_t cours) { return tq::GetDomaineCours(cours); }

// Goes with RestaurerPositionCours. Both act on the current base's table, so the current base must
// be the same at the two calls.
void SauverPositionCours() {
  if (TNetCours* t = TableCoursCourante()) t->SauverPosition();
}

void RestaurerPositionCours() {
  if (TNetCours* t = TableCoursCourante()) t->RestaurerPosition();
}

TypeDomaine GetDomaineCoursCourant() {
  TNetCours* t = TableCoursCourante();
  // An empty domain is returned when the cursor stands on no course.
  if (!t || !t->Courant() || !XiArticleCourant(t->GetXi())) return {};
  return GetDomaineEffectif(*t->Courant());
}

TypeDomaine GetDomaineCours(uint32_t cours) {
  TypeCoursMemoire c{};
  return TCours::Lire(cours, c) ? GetDomaineEffectif(c) : TypeDomaine{};
}

namespace {

// Reads the whole table, because no index of Description covers the fields asked for. The field is
// given as a member pointer, so one loop serves the five lists below. The old content of articles
// is dropped, even without a table, and a value of 0 lists the courses that have no such
// reference.
int32_t ListerCoursSelon(uint32_t MemCours::*champ, uint32_t valeur, std::vector<uint32_t>& articles) {
  articles.clear();
  TNetCours* t = TableCoursCourante();
  if (!t || !t->GetXi()) return 0;
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, t->GetXi(), 0);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse))
    if (static_cast<const MemCours*>(adresse)->*champ == valeur) articles.push_back(it.Article);
  return static_cast<int32_t>(articles.size());
}

}  // namespace

int32_t ListerCoursDePonderation(uint32_t p, std::vector<uint32_t>& a) {
  return ListerCoursSelon(&MemCours::Ponderation, p, a);
}
int32_t ListerCoursDePonderationT2(uint32_t p, std::vector<uint32_t>& a) {
  return ListerCoursSelon(&MemCours::PonderationT2, p, a);
}
int32_t ListerCoursDeRegroupement(uint32_t r, std::vector<uint32_t>& a) {
  return ListerCoursSelon(&MemCours::Regroupement, r, a);
}
int32_t ListerCoursDeSite(uint32_t s, std::vector<uint32_t>& a) { return ListerCoursSelon(&MemCours::Site, s, a); }
int32_t ListerCoursDeTypologie(uint32_t t, std::vector<uint32_t>& a) {
  return ListerCoursSelon(&MemCours::Typologie, t, a);
}

// Replaces each course by its father, or keeps it if it has none. With 12 and 15 children of 4,
// and 9 a simple course, {12, 9, 15} gives {4, 9, 4}, or {4, 9} when trier is set. Without
// sorting, the result keeps the input's order and length, so the two lists can be read side by
// side.
std::vector<uint32_t> ListerPeresOuSoi(const std::vector<uint32_t>& cours, bool trier) {
  std::vector<uint32_t> r;
  r.reserve(cours.size());
  for (uint32_t c : cours) r.push_back(TCours::GetCoursPereOuSoi(c));
  if (trier) {
    std::sort(r.begin(), r.end());
    r.erase(std::unique(r.begin(), r.end()), r.end());
  }
  return r;
}

bool EstCoursExtraitEtFiltre() {
  TNetCours* t = TableCoursCourante();
  return t && t->Courant() && t->Courant()->Extrait && t->Courant()->Filtre;
}

// False for a father even if its state is Impose, and false when there is no current course.
bool EstCoursNonPereImpose() {
  TNetCours* t = TableCoursCourante();
  return t && t->Courant() && t->Courant()->Parente != CoursPere && t->Courant()->Etat == Impose;
}

// liste must already be ascending, as the binary search depends on it; the insertion keeps it so
// and adds no duplicate.
void AjouterCoursCourantTrie(std::vector<uint32_t>& liste) {
  TNetCours* t = TableCoursCourante();
  const uint32_t cours = t ? XiArticleCourant(t->GetXi()) : 0;
  if (!cours) return;
  auto it = std::lower_bound(liste.begin(), liste.end(), cours);
  if (it == liste.end() || *it != cours) liste.insert(it, cours);
}

// Appends without looking at the content: the list keeps the order of the calls, and a course
// added twice appears twice.
void AjouterCoursCourant(std::vector<uint32_t>& liste) {
  TNetCours* t = TableCoursCourante();
  if (const uint32_t cours = t ? XiArticleCourant(t->GetXi()) : 0) liste.push_back(cours);
}

}  // namespace tq
