/*
 * Gives each place of the day a start and an end label, made of a short text, a screen flag and a
 * print flag. The labels are generated from a starting hour or read from a raw block whose length
 * follows the number of places, so the grid must be right before Lire or Ecrire runs. Lire
 * normalises the entries and aligns the flags in a copy before replacing the table. Edits send
 * genre, place and value, and AppliquerModification brings them back to the same setters.
 */
#include "model/settings/parametres_libelle_heure.h"

#include <cstring>

#include "base/chaines/methodes_chaine.h"
#include "base/core/exception.h"
#include "base/serialisation/binary_formatter.h"
#include "model/settings/grille_ensemble.h"
#include "model/settings/heures.h"
#include "replica/base/net_xi.h"

namespace tq {

namespace {

constexpr const char* kTableLibelleHeure = "TVQ_PARAMETRESBASES_LIBELHEURE";

bool GenreEtPlaceValides(int32_t genre, int32_t place) {
  return genre >= 0 && genre <= 1 && place >= 0 && place < TParametresLibelleHeure::kNombreLibelles;
}

// The binary side of the formatter, found once per set: the entries go as
// raw 9-byte values.
IBinaryFormatter* CoteBinaire(IFormatter* f, Ref<IBinaryFormatter>& garde) {
  IBinaryFormatter* b = AccesBinaire(f, garde);
  // A formatter without a binary side is reported as a failed read, even when writing. The caller
  // owns garde and has to keep it as long as it uses the pointer.
  if (!b) VerifierLecture(-1);
  return b;
}

// The entries of the places as stored, the start and the end label of each
// in turn, as one raw block (bytes: nothing to construct first).
constexpr size_t kTailleEntree = sizeof(TLibelleHeure);
using TBlocLibelles = uint8_t[2 * TParametresLibelleHeure::kNombreLibelles * kTailleEntree];

void BlocBrut(IBinaryFormatter* b, TBlocLibelles& bloc, int32_t places, bool lire) {
  // For 10 places this is 2 * 9 * 10 = 180 bytes. Any other count returned is a failure, in
  // writing as in reading.
  const auto taille = static_cast<int32_t>(2 * kTailleEntree) * places;
  const int32_t n = lire ? b->LireValeur(bloc, taille) : b->EcrireValeur(bloc, taille);
  if (n != taille) VerifierLecture(-1);
}

// An entry as written: its text's length (at most 6), the characters, zeros
// after them, the two flags.
void EntreeEcrite(const TLibelleHeure& e, uint8_t* o) {
  const auto n = static_cast<unsigned>(e.Texte.Longueur());
  uint64_t mot = 0;
  std::memcpy(&mot, e.Texte.Octets, sizeof e.Texte.Octets);
  // The mask keeps the length byte and n characters, then the length is put anew into the lowest
  // byte: "08h00" has n = 5, so 48 bits remain. This relies on little-endian order, where the
  // first byte in memory is the lowest. n must not exceed 6, since 7 would shift by 64 bits, which
  // is undefined.
  mot = (mot & ((uint64_t{1} << (8 * (n + 1))) - 1) & ~uint64_t{0xFF}) | n;
  std::memcpy(o, &mot, sizeof e.Texte.Octets);
  o[sizeof e.Texte.Octets] = e.VisibleEcran;
  o[sizeof e.Texte.Octets + 1] = e.VisibleImpression;
}

// A stored text, in place: cut to 6 characters, blanks cut at the end, a
// blank left in first position made "0" (" 8h00" reads "08h00"); the bytes
// after it zero.
void TexteLu(TypeChaineCourte6& texte) {
  // Trimming comes before the test for a leading blank, so a text of blanks only becomes empty
  // instead of "0".
  const size_t n = TMethodesChaine::SansEspacesFin(texte.Vue()).size();
  texte.Octets[0] = static_cast<uint8_t>(n);
  for (size_t i = n + 1; i < sizeof texte.Octets; ++i) texte.Octets[i] = 0;
  if (n && texte.Octets[1] == ' ') texte.Octets[1] = '0';
}

}  // namespace

const TLibelleHeure& TParametresLibelleHeure::Libelle(int32_t genre, int32_t place) const {
  // Developer text, not translated: a caller's index.
  if (!GenreEtPlaceValides(genre, place)) throw ERangeError("Libellé d'heure hors limites");
  return libelles_[genre][place];
}

TLibelleHeure& TParametresLibelleHeure::Entree(int32_t genre, int32_t place) {
  // Reuses the range check of Libelle. Removing const is allowed because this method runs on a
  // non-const object.
  return const_cast<TLibelleHeure&>(Libelle(genre, place));
}

void TParametresLibelleHeure::InitialiserValeurs() { GenererLibelles(0, "8" + SeparateurHeure()); }

void TParametresLibelleHeure::GenererLibelles(int32_t premiere, const std::string& texte) {
  const TGrille& g = GrilleEnsemble(Base());
  const int32_t places = g.NbPlacesParJour();
  const int32_t parHeure = g.NbPlacesParHeure();
  // A first place equal to the number of places is accepted, as the loop below also fills the
  // entry just after the day. The table thus needs room for places + 1 entries per genre.
  if (premiere < 0 || premiere > places) return;
  const int32_t creneau = 60 / parHeure;
  int32_t h = 0, m = 0;
  LireHeure(texte, h, m);
  auto heure = [&](int32_t k) {
    // Minutes are carried into hours: from 8h30 with 15-minute slots, k = 3 gives 30 + 45 = 75,
    // hence 9h15.
    const int64_t minutes = int64_t{m} + int64_t{k} * creneau;
    return TypeChaineCourte6::DepuisTexte(
        FormaterHeure(static_cast<int32_t>(h + minutes / 60), static_cast<int32_t>(minutes % 60), '0'));
  };
  for (int32_t k = 0, p = premiere; p <= places; ++k, ++p) {
    TLibelleHeure& debut = libelles_[kDebut][p];
    TLibelleHeure& fin = libelles_[kFin][p];
    // Labels show only on the grid's hour boundaries, counted from place 0 and not from premiere.
    // With four places per hour, starts show at 0, 4, 8 and ends at 3, 7, 11.
    debut.VisibleEcran = debut.VisibleImpression = p % parHeure == 0;
    fin.VisibleEcran = fin.VisibleImpression = (p + 1) % parHeure == 0;
    debut.Texte = heure(k);
    fin.Texte = heure(k + 1);
  }
}

void TParametresLibelleHeure::AppliquerVisibilite(TLibelles& l) const {
  const int32_t derniere = GrilleEnsemble(Base()).NbPlacesParJour() - 1;
  l[kDebut][0].VisibleEcran = l[kDebut][0].VisibleImpression = 1;
  l[kFin][derniere].VisibleEcran = l[kFin][derniere].VisibleImpression = 1;
  // The end of a place and the start of the next share a boundary, so the end takes the flags of
  // that start. With three places, ends 0 and 1 follow starts 1 and 2, while start 0 and end 2
  // were forced visible above.
  for (int32_t p = 0; p < derniere; ++p) {
    l[kFin][p].VisibleEcran = l[kDebut][p + 1].VisibleEcran;
    l[kFin][p].VisibleImpression = l[kDebut][p + 1].VisibleImpression;
  }
}

void TParametresLibelleHeure::Lire(IFormatter* r) {
  // Before 7.0.0 the labels come first in the stream; reading the common part there would shift
  // the block.
  if (!VersionInferieureAuxNumeros(VersionLueEnsemble(Base()), 7, 0, 0, 0, 4)) TParametresBase::Lire(r);
  const int32_t places = GrilleEnsemble(Base()).NbPlacesParJour();
  TLibelles lu;
  // The copy starts from the present table, so entries past the day's last place keep their
  // values.
  std::memcpy(lu, libelles_, sizeof lu);
  Ref<IBinaryFormatter> garde;
  TBlocLibelles bloc;
  BlocBrut(CoteBinaire(r, garde), bloc, places, true);
  for (int32_t p = 0; p < places; ++p)
    for (int genre : {kDebut, kFin}) {
      TLibelleHeure& e = lu[genre][p];
      // The entry number is 2 * p + genre: the end label of place 3 is entry 7, at byte 63.
      std::memcpy(&e, bloc + (2 * p + genre) * kTailleEntree, kTailleEntree);
      TexteLu(e.Texte);
      e.VisibleEcran = e.VisibleEcran != 0;
      e.VisibleImpression = e.VisibleImpression != 0;
    }
  AppliquerVisibilite(lu);
  std::memcpy(libelles_, lu, sizeof lu);
}

void TParametresLibelleHeure::Ecrire(IFormatter* w) {
  TParametresBase::Ecrire(w);
  const int32_t places = GrilleEnsemble(Base()).NbPlacesParJour();
  Ref<IBinaryFormatter> garde;
  TBlocLibelles bloc;
  for (int32_t p = 0; p < places; ++p)
    for (int genre : {kDebut, kFin}) EntreeEcrite(libelles_[genre][p], bloc + (2 * p + genre) * kTailleEntree);
  BlocBrut(CoteBinaire(w, garde), bloc, places, false);
}

void TParametresLibelleHeure::SetLibelle(int32_t genre, int32_t place, const std::string& texte) {
  TLibelleHeure& e = Entree(genre, place);
  // Converted before the comparison, so the test, the stored text and the sent text all use the
  // same form.
  const TypeChaineCourte6 valeur = TypeChaineCourte6::DepuisTexte(texte);
  if (e.Texte.Egale(valeur)) return;
  MemoriserPourAnnulation();
  e.Texte = valeur;
  if (!EstModificationLocale())
    EnvoyerModification(0, {CreerParametreCardinal(static_cast<uint32_t>(genre), "POS"),
                            CreerParametreCardinal(static_cast<uint32_t>(place), "PLA"),
                            CreerParametreString(valeur.Texte(), "H")});
}

void TParametresLibelleHeure::SetVisibleEcran(int32_t genre, int32_t place, bool valeur) {
  TLibelleHeure& e = Entree(genre, place);
  if ((e.VisibleEcran != 0) == valeur) return;
  MemoriserPourAnnulation();
  // Only this flag changes. The label on the other side of the same boundary is left alone; Lire
  // is what aligns the two.
  e.VisibleEcran = valeur;
  if (!EstModificationLocale())
    EnvoyerModification(1, {CreerParametreCardinal(static_cast<uint32_t>(genre), "POS"),
                            CreerParametreCardinal(static_cast<uint32_t>(place), "PLA"),
                            CreerParametreBooleen(valeur, "VE")});
}

void TParametresLibelleHeure::SetVisibleImpression(int32_t genre, int32_t place, bool valeur) {
  TLibelleHeure& e = Entree(genre, place);
  if ((e.VisibleImpression != 0) == valeur) return;
  MemoriserPourAnnulation();
  e.VisibleImpression = valeur;
  if (!EstModificationLocale())
    EnvoyerModification(2, {CreerParametreCardinal(static_cast<uint32_t>(genre), "POS"),
                            CreerParametreCardinal(static_cast<uint32_t>(place), "PLA"),
                            CreerParametreBooleen(valeur, "VI")});
}

void TParametresLibelleHeure::RecopierValeurs(const TParametresBase& source) {
  std::memcpy(libelles_, MemeClasse<TParametresLibelleHeure>(source).libelles_, sizeof libelles_);
}

void TParametresLibelleHeure::AppliquerModification(int32_t index, const TDictionnaireParametres& p) {
  if (index < 0 || index > 2) return;
  const uint32_t genre = p.LireCardinal("POS");
  const uint32_t place = p.LireCardinal("PLA");
  // The setters throw ERangeError on a bad genre or place; a received change with one is dropped
  // here instead. The test on unsigned values comes before the casts.
  if (genre > 1 || place >= static_cast<uint32_t>(kNombreLibelles)) return;
  const auto g = static_cast<int32_t>(genre), pl = static_cast<int32_t>(place);
  switch (index) {
    case 0: SetLibelle(g, pl, p.LireChaine("H")); break;
    case 1: SetVisibleEcran(g, pl, p.LireBooleen("VE")); break;
    // Only index 2 arrives here, as the guard at the top refuses anything outside 0 to 2.
    default: SetVisibleImpression(g, pl, p.LireBooleen("VI")); break;
  }
}

bool TParametresLibelleHeure::DecrireStructureSQL(const TStructuresParNom&, TStructureTable& t) {
  t.SetNom(kTableLibelleHeure);
  t.AjouterChamp<TStructureChampInteger>("H_PLACE");
  t.AjouterChamp<TStructureChampChaine>("H_DEBUT", 6);
  t.AjouterChamp<TStructureChampBoolean>("H_DEBUT_VISIBLEECRAN");
  t.AjouterChamp<TStructureChampBoolean>("H_DEBUT_VISIBLEIMPRESSION");
  t.AjouterChamp<TStructureChampChaine>("H_FIN", 6);
  t.AjouterChamp<TStructureChampBoolean>("H_FIN_VISIBLEECRAN");
  t.AjouterChamp<TStructureChampBoolean>("H_FIN_VISIBLEIMPRESSION");
  return true;
}

uint32_t TParametresLibelleHeure::GetNombreLignesSQL() {
  return static_cast<uint32_t>(GrilleEnsemble(Base()).NbPlacesParJour());
}

void TParametresLibelleHeure::RemplirLigneSQL(TLigneSQL& ligne, uint32_t numero) {
  // Rows are numbered from 1, so row 1 is place 0. A number outside the table leaves the row
  // unfilled.
  if (numero < 1 || numero > static_cast<uint32_t>(kNombreLibelles)) return;
  const auto place = static_cast<int32_t>(numero - 1);
  const TLibelleHeure& d = libelles_[kDebut][place];
  const TLibelleHeure& f = libelles_[kFin][place];
  TRemplissageLigneSQL r(ligne);
  r.Entier("H_PLACE", place);
  r.Chaine("H_DEBUT", d.Texte.Texte());
  r.Booleen("H_DEBUT_VISIBLEECRAN", d.VisibleEcran != 0);
  r.Booleen("H_DEBUT_VISIBLEIMPRESSION", d.VisibleImpression != 0);
  r.Chaine("H_FIN", f.Texte.Texte());
  r.Booleen("H_FIN_VISIBLEECRAN", f.VisibleEcran != 0);
  r.Booleen("H_FIN_VISIBLEIMPRESSION", f.VisibleImpression != 0);
}

}  // namespace tq
