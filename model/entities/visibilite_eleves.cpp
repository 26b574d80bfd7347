/*
 * Decides which students a base shows, from the owner of each student and a table of preferences
 * saying whether a user group or a user is visible. Both record tables hang from the base's
 * context, are made on first use, and go to and from a stream as counted blocks of fixed-size
 * records. Preferences have to be filled before students are computed, because a known owner
 * without a preference gives a hidden student. A computed student record is kept as it is, so a
 * later change of preference shows up once the student table has been made again. The typed
 * pointer of a table is both its handle and the buffer of its current record, so searches and
 * additions change what the next field access reads.
 */
#include "model/entities/visibilite_eleves.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/flux/flux.h"
#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/entities/eleve.h"
#include "net/commun/octets.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/base/net_xi.h"
#include "replica/parameters/designation_utilisateur.h"

namespace tq {

namespace {

using MemPreferenceVisibilite = TypePreferenceVisibilite;

// Null when base is null or is not a TSupNetBase, since dynamic_cast gives null in both cases. The
// accessors below pass that null on, and their callers test it before touching a record.
TTablesVisibilite* TablesVisibiliteElevesDe(TNetBase* base) {
  auto* b = dynamic_cast<TSupNetBase*>(base);
  return b ? &b->Contexte().TablesVisibilite() : nullptr;
}

using VE = TypeVisibiliteEleve;

// Replaces the table held by the context: the old one is destroyed with its records, so a VE
// pointer obtained earlier must not be used afterwards.
void CreerTableEleves(void*& table) {
  XiDetruire(table);
  VE* v = nullptr;
  XiCreer(v, 0, sizeof(VE), 1);
  XiCreerIndex(v, 1, 1, true);
  // The IDENT is compared as 4 bytes, not as a number. On a little-endian machine 256 (00 01 00
  // 00) therefore sorts before 1 (01 00 00 00), and blocks are written in that order.
  XiDefinirChampIndex(v, 1, 1, &v->Eleve, TParametreChamp(4), ComparerOctets);
  table = v;
}

TNetXi* ElevesDe(TNetBase* base) { return base ? base->ChercherTable("ELEVE") : nullptr; }

// The IDENT of a student, 0 when it is none.
uint32_t IdentEleve(TNetXi* eleves, uint32_t eleve) {
  // Takes an article number and gives the lasting IDENT that the visibility records store. Callers
  // treat 0 as "no such student" and stop there.
  uint32_t ident = 0;
  return eleves && eleves->GetXi() && eleve && eleves->ExisteArticle(eleve) && eleves->GetIdentArticle(eleve, ident)
             ? ident
             : 0;
}

// Gives the record's number, 0 when there is none, without reading the record. The key is a local
// VE, so the search does not overwrite the fields held in the table's buffer.
uint32_t ArticleVisibiliteEleve(VE* v, uint32_t ident) {
  VE cle{};
  cle.Eleve = ident;
  return v ? XiChercherNumero(v, 1, &cle) : 0;
}

void CreerTablePreferences(void*& table) {
  XiDetruire(table);
  MemPreferenceVisibilite* p = nullptr;
  XiCreer(p, 0, sizeof(MemPreferenceVisibilite), 1);
  // One index of two fields, genre first and then number, so a group and a user sharing the same
  // number have distinct keys. Every search below has to fill both fields.
  XiCreerIndex(p, 1, 2, true);
  XiDefinirChampIndex(p, 1, 1, &p->Genre, SansParametre, ComparerOctet);
  XiDefinirChampIndex(p, 1, 2, &p->Numero, SansParametre, ComparerCardinal);
  table = p;
}

// The cursor of a record table pushed for the lifetime of the object.
class TGardeCurseur {
 public:
  // A null table is accepted and makes the guard do nothing, so callers can build one before
  // knowing whether the table exists.
  explicit TGardeCurseur(void* tampon) : tampon_(tampon) {
    if (tampon_) XiEmpilerPosition(tampon_);
  }
  ~TGardeCurseur() {
    if (tampon_) XiDepilerPosition(tampon_);
  }
  // A copy would pop the same position a second time, so copying is forbidden.
  TGardeCurseur(const TGardeCurseur&) = delete;
  TGardeCurseur& operator=(const TGardeCurseur&) = delete;

 private:
  void* tampon_;
};

bool AjouterPreference(MemPreferenceVisibilite* p, uint8_t genre, uint32_t numero, bool visible) {
  // The new record is built in the table's own buffer, over the fields of the current record. When
  // the addition is refused, XiRelire is called so that the refused values do not stay there as if
  // they were current.
  std::memset(static_cast<void*>(p), 0, sizeof(MemPreferenceVisibilite));
  p->Genre = genre;
  p->Numero = numero;
  p->Visible = visible ? 1 : 0;
  if (XiAjouterTampon(p)) return true;
  XiRelire(p);
  return false;
}

}  // namespace

// ------------------------------------------------------------ stream blocks

bool LireBlocVisibilite(TStream& flux, uint32_t taille, const std::function<void(const uint8_t*)>& garder) {
  // The header is two little-endian numbers, the count and then the record size. If it is cut
  // short the stream is left where the reading stopped, as no end of block can be worked out.
  uint8_t entete[8];
  if (flux.Read(entete, 8) != 8) return false;
  const uint64_t nombre = LireCardinalLE(entete);
  const uint64_t tailleLue = LireCardinalLE(entete + 4);
  const int64_t debut = flux.Position();
  const int64_t fin = flux.Size();
  // Where the block ends, as announced, capped at the stream's end: a
  // following block is then read from its own start.
  const uint64_t annonce = nombre * tailleLue;
  // Both factors fit in 32 bits, so the 64-bit product cannot overflow. With 3 records of 8 bytes
  // starting at position 8 the block ends at 32; if the stream is only 20 bytes long, 24 exceeds
  // the 12 left and the end becomes 20.
  const int64_t finBloc = annonce > static_cast<uint64_t>(fin - debut) ? fin : debut + static_cast<int64_t>(annonce);
  // A block with another record size is skipped whole: the result is false, yet the stream stands
  // at the start of whatever follows.
  if (tailleLue != taille) {
    flux.SetPosition(finBloc);
    return false;
  }
  std::vector<uint8_t> enregistrement(taille);
  for (uint64_t i = 0; i < nombre; ++i) {
    // Records already handed to garder before a short read stay kept; false does not mean that
    // nothing was loaded.
    if (flux.Read(enregistrement.data(), static_cast<int32_t>(taille)) != static_cast<int32_t>(taille)) {
      flux.SetPosition(finBloc);
      return false;
    }
    garder(enregistrement.data());
  }
  return true;
}

bool EcrireBlocVisibilite(TStream& flux, void* table, uint32_t taille,
                          const std::function<void(const void*, uint8_t*)>& coder) {
  // Without a table a valid empty block is still written, count 0, so that a reader finds its
  // header in the expected place.
  const uint32_t nombre = table ? XiNombreArticles(table) : 0;
  uint8_t entete[8];
  EcrireCardinalLE(entete, nombre);
  EcrireCardinalLE(entete + 4, taille);
  bool complet = flux.Write(entete, 8) == 8;
  if (!table) return complet;
  std::vector<uint8_t> stocke(taille);
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, table, 1);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    // Cleared for each record, so bytes the coder does not set are stored as zero and not as
    // leftovers of the previous record.
    std::fill(stocke.begin(), stocke.end(), 0);
    coder(adresse, stocke.data());
    // Write stands to the left of && so that it still runs after a failure; one failed write makes
    // the final result false but does not stop the walk.
    complet = flux.Write(stocke.data(), static_cast<int32_t>(taille)) == static_cast<int32_t>(taille) && complet;
  }
  return complet;
}

// On success the record found becomes the current one and its fields can be read through the table
// pointer. The key must be a separate record, not the table's buffer.
bool ChercherVisibiliteExacte(void* table, const void* cle) {
  const uint32_t article = table ? XiChercherNumero(table, 1, cle) : 0;
  return article && XiLire(table, article);
}

// -------------------------------------------------------------- preferences

TypePreferenceVisibilite* PreferencesVisibilite(TNetBase* base) {
  TTablesVisibilite* tables = TablesVisibiliteElevesDe(base);
  if (!tables) return nullptr;
  if (!tables->Preferences) CreerTablePreferences(tables->Preferences);
  return static_cast<MemPreferenceVisibilite*>(tables->Preferences);
}

void CreerPreferencesVisibilite(TNetBase* base) {
  if (TTablesVisibilite* tables = TablesVisibiliteElevesDe(base)) CreerTablePreferences(tables->Preferences);
}

void LibererPreferencesVisibilite(TNetBase* base) {
  if (TTablesVisibilite* tables = TablesVisibiliteElevesDe(base)) XiDetruire(tables->Preferences);
}

// Clears the buffer of the current record, not the table: the stored records remain. It also makes
// the table if there was none.
void InitialiserPreferenceVisibilite(TNetBase* base) {
  if (MemPreferenceVisibilite* p = PreferencesVisibilite(base))
    std::memset(static_cast<void*>(p), 0, sizeof(MemPreferenceVisibilite));
}

bool LirePreferencesVisibilite(TNetBase* base, TStream& flux) {
  MemPreferenceVisibilite* p = PreferencesVisibilite(base);
  TBaseUtilisateurs& utilisateurs = BaseUtilisateurs();
  // Checking that a group or user exists may move the cursors of those shared tables, so both are
  // put back when the reading ends.
  TGardeCurseur gardeUtilisateurs(utilisateurs.TamponUtilisateurs());
  TGardeCurseur gardeGroupes(utilisateurs.TamponGroupes());
  return LireBlocVisibilite(flux, kTaillePreferenceVisibilite, [&](const uint8_t* stocke) {
    const uint8_t genre = stocke[0];
    const uint32_t numero = LireCardinalLE(stocke + 4);
    // Layout: genre at byte 0, number at byte 4, visible at byte 8. A record of unknown genre, or
    // whose group or user no longer exists, is dropped, but its bytes are still consumed. Records
    // are added to those already in the table, which is not emptied first.
    const bool existe = genre == kPreferenceGroupe       ? utilisateurs.ChercherGroupe(numero)
                        : genre == kPreferenceUtilisateur ? utilisateurs.ExisteUtilisateur(numero)
                                                          : false;
    if (existe && p) AjouterPreference(p, genre, numero, stocke[8] != 0);
  });
}

bool EcrirePreferencesVisibilite(TNetBase* base, TStream& flux) {
  return EcrireBlocVisibilite(flux, PreferencesVisibilite(base), kTaillePreferenceVisibilite,
                              [](const void* a, uint8_t* stocke) {
                                const MemPreferenceVisibilite& p = *static_cast<const MemPreferenceVisibilite*>(a);
                                stocke[0] = p.Genre;
                                EcrireCardinalLE(stocke + 4, p.Numero);
                                stocke[8] = p.Visible ? 1 : 0;
                              });
}

bool AjouterPreferenceVisibilite(TNetBase* base, uint8_t genre, uint32_t article, bool visible) {
  MemPreferenceVisibilite* p = PreferencesVisibilite(base);
  // Any genre above the user one is refused here, because the choices below would otherwise treat
  // it as a group.
  if (!p || genre > kPreferenceUtilisateur) return false;
  TBaseUtilisateurs& utilisateurs = BaseUtilisateurs();
  void* table = genre == kPreferenceUtilisateur ? utilisateurs.TamponUtilisateurs() : utilisateurs.TamponGroupes();
  TGardeCurseur garde(table);
  // article is a record number in the users or groups table, not the Numero that the preference
  // stores. The record is read to get that Numero, and the guard then restores the cursor.
  if (!XiLire(table, article)) return false;
  const uint32_t numero = genre == kPreferenceUtilisateur ? utilisateurs.Utilisateur()->Numero
                                                          : utilisateurs.Groupe()->Numero;
  return AjouterPreference(p, genre, numero, visible);
}

void SetPreferenceVisibiliteCourante(TNetBase* base, bool visible) {
  MemPreferenceVisibilite* p = PreferencesVisibilite(base);
  // Works on the current preference, so a successful search must come first. Visible is not part
  // of the index key, so changing it leaves the record's place in the index alone.
  if (!p || !XiArticleCourant(p)) return;
  p->Visible = visible ? 1 : 0;
  XiModifierCourant(p);
}

bool SupprimerPreferenceVisibiliteCourante(TNetBase* base) {
  MemPreferenceVisibilite* p = PreferencesVisibilite(base);
  return p && XiArticleCourant(p) && XiSupprimerCourant(p);
}

bool SupprimerPreferenceVisibilite(TNetBase* base, uint8_t genre) {
  MemPreferenceVisibilite* p = PreferencesVisibilite(base);
  TBaseUtilisateurs& utilisateurs = BaseUtilisateurs();
  if (!p || genre > kPreferenceUtilisateur || !XiObjet(utilisateurs.TamponGroupes())) return false;
  // The number comes from the user or group that is current in its own table, so the caller must
  // have positioned that table beforehand.
  const uint32_t numero = genre == kPreferenceUtilisateur ? utilisateurs.Utilisateur()->Numero
                                                          : utilisateurs.Groupe()->Numero;
  TGardeCurseur garde(p);
  MemPreferenceVisibilite cle{};
  cle.Genre = genre;
  cle.Numero = numero;
  const uint32_t article = XiChercherNumero(p, 1, &cle);
  return article && XiSupprimer(p, article);
}

// Leaves the preference found as the current record, which callers rely on to read p->Visible
// straight afterwards. When nothing is found the current record is reread and p->Visible says
// nothing about the number asked for.
bool ChercherPreferenceVisibiliteDe(TNetBase* base, uint8_t genre, uint32_t numero) {
  MemPreferenceVisibilite* p = PreferencesVisibilite(base);
  if (!p) return false;
  MemPreferenceVisibilite cle{};
  cle.Genre = genre;
  cle.Numero = numero;
  if (ChercherVisibiliteExacte(p, &cle)) return true;
  XiRelire(p);
  return false;
}

bool ChercherPreferenceVisibilite(TNetBase* base, uint8_t genre) {
  TBaseUtilisateurs& utilisateurs = BaseUtilisateurs();
  const uint32_t numero = genre == kPreferenceUtilisateur ? utilisateurs.Utilisateur()->Numero
                                                          : utilisateurs.Groupe()->Numero;
  return ChercherPreferenceVisibiliteDe(base, genre, numero);
}

void CompleterPreferencesVisibilite(TNetBase* base) {
  MemPreferenceVisibilite* p = PreferencesVisibilite(base);
  if (!p) return;
  TBaseUtilisateurs& utilisateurs = BaseUtilisateurs();
  TGardeCurseur gardeUtilisateurs(utilisateurs.TamponUtilisateurs());
  TGardeCurseur gardeGroupes(utilisateurs.TamponGroupes());
  TGardeCurseur gardePreferences(p);
  // The current user's group: none for the supervisor.
  bool superviseur = false;
  uint32_t groupe = 0;
  // groupe stays 0 when there is no current user, when that user is not found, is the supervisor,
  // or is not assigned on the current server profile. The group number is read right after the
  // assignment test, so the order of these calls matters.
  const uint32_t courant = utilisateurs.AvecUtilisateurCourant() ? utilisateurs.GetNumeroUtilisateurCourant() : 0;
  if (courant && utilisateurs.ChercherUtilisateur(courant)) {
    superviseur = utilisateurs.EstUtilisateurCourantSuperviseur();
    if (!superviseur &&
        utilisateurs.EstUtilisateurAffecteAuProfilServeur(courant, utilisateurs.GetNumeroProfilServeurCourant()))
      groupe = utilisateurs.Groupe()->Numero;
  }
  // The groups in the order of their names (index 2 of the groups table).
  std::vector<uint32_t> groupes;
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, utilisateurs.TamponGroupes(), 2);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse))
    groupes.push_back(static_cast<const TypeGroupeUtilisateurs*>(adresse)->Numero);
  for (uint32_t g : groupes) {
    // A missing preference is added, and an existing one is changed only to show the user's own
    // group again. With groups 3, 5 and 8, no preferences and a user in group 5, group 5 is added
    // visible and 3 and 8 hidden; with groupe at 0 all three are added visible.
    if (!ChercherPreferenceVisibiliteDe(base, kPreferenceGroupe, g))
      AjouterPreference(p, kPreferenceGroupe, g, groupe == 0 || g == groupe);
    else if (g == groupe && !p->Visible)
      SetPreferenceVisibiliteCourante(base, true);
  }
  // The supervisor gets a preference of the user genre, added visible whoever is logged in. If it
  // exists but is hidden, it is made visible again only when the supervisor is the current user.
  if (utilisateurs.ChercherSuperviseur()) {
    const uint32_t numero = utilisateurs.Utilisateur()->Numero;
    if (!ChercherPreferenceVisibiliteDe(base, kPreferenceUtilisateur, numero))
      AjouterPreference(p, kPreferenceUtilisateur, numero, true);
    else if (superviseur && !p->Visible)
      SetPreferenceVisibiliteCourante(base, true);
  }
}

// ------------------------------------------------------- student visibility

TypeVisibiliteEleve* VisibiliteEleves(TNetBase* base) {
  TTablesVisibilite* tables = TablesVisibiliteElevesDe(base);
  if (!tables) return nullptr;
  if (!tables->Eleves) CreerTableEleves(tables->Eleves);
  return static_cast<VE*>(tables->Eleves);
}

void CreerVisibiliteEleves(TNetBase* base) {
  if (TTablesVisibilite* tables = TablesVisibiliteElevesDe(base)) CreerTableEleves(tables->Eleves);
}

void LibererVisibiliteEleves(TNetBase* base) {
  if (TTablesVisibilite* tables = TablesVisibiliteElevesDe(base)) XiDetruire(tables->Eleves);
}

void InitialiserVisibiliteEleve(TNetBase* base) {
  if (VE* v = VisibiliteEleves(base)) std::memset(static_cast<void*>(v), 0, sizeof(VE));
}

bool LireVisibiliteEleves(TNetBase* base, TStream& flux) {
  VE* v = VisibiliteEleves(base);
  TNetXi* eleves = ElevesDe(base);
  return LireBlocVisibilite(flux, kTailleVisibilite, [&](const uint8_t* stocke) {
    uint32_t article = 0;
    // The students must already be loaded: a record whose IDENT is not found among them is
    // dropped, though its bytes are consumed so the stream stays in step.
    if (!v || !eleves || !eleves->ChercherArticleIdent(LireCardinalLE(stocke), article) || !article) return;
    std::memset(static_cast<void*>(v), 0, sizeof(VE));
    v->Eleve = LireCardinalLE(stocke);
    v->Visible = stocke[4] != 0;
    if (!XiAjouterTampon(v)) XiRelire(v);
  });
}

bool EcrireVisibiliteEleves(TNetBase* base, TStream& flux) {
  return EcrireBlocVisibilite(flux, VisibiliteEleves(base), kTailleVisibilite, [](const void* a, uint8_t* stocke) {
    const VE& v = *static_cast<const VE*>(a);
    EcrireCardinalLE(stocke, v.Eleve);
    stocke[4] = v.Visible ? 1 : 0;
  });
}

bool AjouterVisibiliteEleve(TNetBase* base, uint32_t eleve, bool visible) {
  VE* v = VisibiliteEleves(base);
  // The argument is an article number while the record keeps the IDENT. An unknown student gives 0
  // and returns before the buffer is touched.
  const uint32_t ident = IdentEleve(ElevesDe(base), eleve);
  if (!v || !ident) return false;
  std::memset(static_cast<void*>(v), 0, sizeof(VE));
  v->Eleve = ident;
  v->Visible = visible ? 1 : 0;
  if (XiAjouterTampon(v)) return true;
  XiRelire(v);
  return false;
}

bool ChercherVisibiliteEleveCourant(TNetBase* base) {
  TNetXi* eleves = ElevesDe(base);
  // Starts from the current article of the students table. With no current student the IDENT is 0
  // and no search is made; otherwise success leaves the student's visibility record current.
  const uint32_t courant = eleves && eleves->GetXi() ? XiArticleCourant(eleves->GetXi()) : 0;
  VE cle{};
  cle.Eleve = IdentEleve(eleves, courant);
  return cle.Eleve && ChercherVisibiliteExacte(VisibiliteEleves(base), &cle);
}

bool EstVisibiliteEleveConnue(TNetBase* base, uint32_t eleve) {
  const uint32_t ident = IdentEleve(ElevesDe(base), eleve);
  return ident && ArticleVisibiliteEleve(VisibiliteEleves(base), ident) != 0;
}

bool CalculerVisibiliteEleve(TNetBase* base, uint32_t eleve) {
  if (base && base->EstDansEtat(0)) return true;
  VE* v = VisibiliteEleves(base);
  TNetEleve* eleves = TableElevesDe(base);
  const TypeEleveMemoire* e = eleves ? eleves->Adresse(eleve) : nullptr;
  // A student already recorded is left unchanged and gives false, so this does not refresh a value
  // after preferences change.
  if (!v || !e || ArticleVisibiliteEleve(v, e->Ident)) return false;
  const uint32_t ident = e->Ident;
  const uint8_t visible = VisibiliteSelonCreateur(base, e->Proprietaire);
  std::memset(static_cast<void*>(v), 0, sizeof(VE));
  v->Eleve = ident;
  v->Visible = visible;
  if (XiAjouterTampon(v)) return true;
  XiRelire(v);
  return false;
}

void CalculerVisibiliteTousEleves(TNetBase* base) {
  TNetEleve* eleves = TableElevesDe(base);
  VE* v = VisibiliteEleves(base);
  if (!eleves || !eleves->GetXi() || !v) return;
  TPositionGardee garde(eleves);
  TGardeCurseur gardeVisibilite(v);
  // The article numbers are collected in IDENT order before any computing, so the walk over the
  // students is finished when CalculerVisibiliteEleve starts using the tables.
  std::vector<uint32_t> articles;
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, eleves->GetXi(), kIndexEleveIdent);
  while (XiIterateurSuivant(it)) articles.push_back(it.Article);
  for (uint32_t article : articles) CalculerVisibiliteEleve(base, article);
}

uint8_t VisibiliteSelonCreateur(TNetBase* base, const TypeReferenceUtilisateur& createur) {
  TBaseUtilisateurs& utilisateurs = BaseUtilisateurs();
  const uint32_t numero = GetNumeroReferenceUtilisateur(createur);
  // A student with no owner, or whose owner is no longer a known user, is visible: there is no
  // preference that could hide it.
  if (!numero || !utilisateurs.ExisteUtilisateur(numero)) return 1;
  MemPreferenceVisibilite* p = PreferencesVisibilite(base);
  // The three guards last until the return value has been worked out, so p->Visible is read from
  // the record found before the cursors go back.
  TGardeCurseur gardeUtilisateurs(utilisateurs.TamponUtilisateurs());
  TGardeCurseur gardeGroupes(utilisateurs.TamponGroupes());
  TGardeCurseur gardePreferences(p);
  if (!utilisateurs.ChercherUtilisateur(numero)) return 1;
  // In the supervisor case the preference is looked up under the owner's own number and not under
  // a group; a missing one gives 0.
  if (utilisateurs.EstUtilisateurCourantSuperviseur())
    return ChercherPreferenceVisibiliteDe(base, kPreferenceUtilisateur, numero) && p->Visible ? 1 : 0;
  // An owner not assigned on the current server profile has no group to look up there, so the
  // result is hidden.
  if (!utilisateurs.EstUtilisateurAffecteAuProfilServeur(numero, utilisateurs.GetNumeroProfilServeurCourant()))
    return 0;
  // The group read is the one current after the assignment test above. If the owner's group is 5,
  // the result is the Visible flag of the preference for group 5, or 0 without one. p is
  // dereferenced only after a successful search, which a null p cannot give.
  return ChercherPreferenceVisibiliteDe(base, kPreferenceGroupe, utilisateurs.Groupe()->Numero) && p->Visible ? 1
                                                                                                             : 0;
}

}  // namespace tq
