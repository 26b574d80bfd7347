/*
 * Keeps a logo, its display values and five text lines in one struct, v_. The setters hand a field
 * and its change index to the base's Modifier, while SetLogo does its own rollback copy and
 * sending. AppliquerModification turns a received index back into the same setter, so the numbers
 * on both sides must agree. Ecrire and Lire share one field order, and the two SQL methods share
 * their column names. InitialiserValeurs fills v_ directly, without sending a change.
 */
#include "replica/parameters/parametres_etablissement_entete.h"

#include <cmath>
#include <string_view>
#include <type_traits>

#include "base/core/format.h"
#include "base/flux/flux.h"
#include "base/serialisation/flux_serialisable.h"

namespace tq {

TQ_RESSOURCE(ParametresEtablissement, RS_LogoIllisible, "Logo illisible : %s");

namespace {

constexpr const char* kTableEtablissement = "TVQ_PARAMETRESBASES_ETABL";
constexpr int32_t kPremierIndexLigne = 9;

// The width that goes with a display height, cut down to a whole number: a 45 x 40 picture at
// height 84 gives 1.125 x 84 = 94.5, so 94. The cast comes before the division, which would
// otherwise drop the fraction of the ratio. A picture without height gives 0 instead of a division
// by zero.
uint32_t LargeurProportionnelle(const TBitmap& image, uint32_t hauteur) {
  if (image.Hauteur() <= 0) return 0;
  return static_cast<uint32_t>(std::trunc(static_cast<double>(image.Largeur()) / image.Hauteur() * hauteur));
}

std::string NumeroLigne(const char* prefixe, int ligne) { return prefixe + std::to_string(ligne); }

const TLigneEntete kLigneParDefaut{};

}  // namespace

const char* NomAlignementTexte(uint8_t alignement) {
  switch (alignement) {
    case at_Gauche: return "at_Gauche";
    case at_Centre: return "at_Centre";
    case at_Droit: return "at_Droit";
    default: return "";
  }
}

const TLigneEntete& TParametresEtablissementEntete::Ligne(int ligne) const {
  return ligne >= 1 && ligne <= kNombreLignes ? v_.Lignes[static_cast<size_t>(ligne - 1)] : kLigneParDefaut;
}

TLigneEntete* TParametresEtablissementEntete::LigneModifiable(int ligne) {
  return ligne >= 1 && ligne <= kNombreLignes ? &v_.Lignes[static_cast<size_t>(ligne - 1)] : nullptr;
}

void TParametresEtablissementEntete::InitialiserValeurs() {
  v_.AfficherLeLogo = true;
  SetLogoParDefaut();
  v_.AfficherLeTexte = true;
  v_.AffichageADroite = true;
  v_.AlignementTexte = at_Gauche;
  for (int l = 1; l <= kNombreLignes; ++l) {
    TLigneEntete& ligne = v_.Lignes[static_cast<size_t>(l - 1)];
    // A second call must wipe earlier texts and settings, so the line is reset first and the font
    // given afterwards.
    ligne = TLigneEntete{};
    if (l <= 2) ligne.Police = "Arial";
  }
  v_.AffichageCadre = true;
}

void TParametresEtablissementEntete::SetLogoParDefaut() {
  std::unique_ptr<IGraphique> graphique = ChargerImageRessource(TGenreGraphique::Png, "LogoParDefaut");
  TBitmap image;
  // The cast of a null pointer gives null, so a resource that was not found fails both tests and
  // leaves the picture empty.
  if (const auto* bitmap = dynamic_cast<const TGraphiqueBitmap*>(graphique.get())) {
    image = bitmap->Image();
  } else if (graphique) {
    image.SetTaille(graphique->Largeur(), graphique->Hauteur());
  }
  if (image.Vide()) image.SetTaille(2, 2);
  v_.Logo = std::move(image);
  v_.Proportions = true;
  v_.TailleVerticale = kTailleVerticaleParDefaut;
  // Reads v_.Logo because image has been moved from. The blank 2 x 2 picture gives 2 / 2 x 84 =
  // 84, a square.
  v_.TailleHorizontale = LargeurProportionnelle(v_.Logo, kTailleVerticaleParDefaut);
}

void TParametresEtablissementEntete::SetLogo(const TBitmap& image) {
  // The rollback copy must be taken before either branch writes v_. Nothing compares the picture
  // with the current logo, so setting the same one again is kept and sent too.
  MemoriserPourAnnulation();
  if (image.Vide()) {
    SetLogoParDefaut();
  } else {
    v_.Logo = image;
  }
  if (EstModificationLocale()) return;
  // Taken from v_ and not from image, so that an empty argument sends the default logo that
  // replaced it. A new picture leaves the display sizes alone; they have setters of their own.
  const std::vector<uint8_t> octets = v_.Logo.EnregistrerEnOctets();
  auto* flux = new TFluxSerialisable;
  if (!octets.empty()) flux->WriteBuffer(octets.data(), static_cast<int32_t>(octets.size()));
  flux->SetPosition(0);
  TParametreObject* p = TParametreObject::CreateAvecNom(std::string(), false);
  p->SetValeur(flux);
  p->SetLibererValeur(true);
  EnvoyerModification(0, {p});
}

// The type of the field chooses the kind of parameter, and AppliquerModification must read that
// same kind: booleans, strings, cardinals for uint32_t and uint8_t, integers for the rest, which
// here means uint16_t and int32_t. Field and value share T, so their types must match exactly.
template <class T>
void TParametresEtablissementEntete::ModifierValeur(T& champ, const T& valeur, int32_t index) {
  // The return type is spelled out because a braced list gives a lambda nothing to deduce from. No
  // parameter is allocated unless Modifier calls it.
  Modifier(champ, valeur, index, [&]() -> std::vector<TCustomParametre*> {
    if constexpr (std::is_same_v<T, bool>) {
      return {CreerParametreBooleen(valeur, std::string())};
    } else if constexpr (std::is_same_v<T, std::string>) {
      return {CreerParametreString(valeur, std::string())};
    } else if constexpr (std::is_same_v<T, uint32_t> || std::is_same_v<T, uint8_t>) {
      return {CreerParametreCardinal(valeur, std::string())};
    } else {
      return {CreerParametreInteger(static_cast<int32_t>(valeur), std::string())};
    }
  });
}

// The last argument is the change index, matched by cases 1 to 8 of AppliquerModification. Each
// setter passes one field: a new height does not adjust the width here, even when Proportions is
// true.
void TParametresEtablissementEntete::SetAfficherLeLogo(bool v) { ModifierValeur(v_.AfficherLeLogo, v, 1); }
void TParametresEtablissementEntete::SetTailleVerticale(uint32_t v) { ModifierValeur(v_.TailleVerticale, v, 2); }
void TParametresEtablissementEntete::SetTailleHorizontale(uint32_t v) { ModifierValeur(v_.TailleHorizontale, v, 3); }
void TParametresEtablissementEntete::SetAfficherLeTexte(bool v) { ModifierValeur(v_.AfficherLeTexte, v, 4); }
void TParametresEtablissementEntete::SetProportions(bool v) { ModifierValeur(v_.Proportions, v, 5); }
void TParametresEtablissementEntete::SetAffichageADroite(bool v) { ModifierValeur(v_.AffichageADroite, v, 6); }
void TParametresEtablissementEntete::SetAffichageCadre(bool v) { ModifierValeur(v_.AffichageCadre, v, 7); }
void TParametresEtablissementEntete::SetAlignementTexte(uint8_t v) { ModifierValeur(v_.AlignementTexte, v, 8); }

void TParametresEtablissementEntete::SetTexte(int ligne, const std::string& v) {
  if (TLigneEntete* l = LigneModifiable(ligne)) ModifierValeur(l->Texte, v, 6 * ligne + 3);
}
void TParametresEtablissementEntete::SetAutorisationTexte(int ligne, bool v) {
  if (TLigneEntete* l = LigneModifiable(ligne)) ModifierValeur(l->AutorisationTexte, v, 6 * ligne + 4);
}
void TParametresEtablissementEntete::SetPolice(int ligne, const std::string& v) {
  if (ligne > 2) return;
  if (TLigneEntete* l = LigneModifiable(ligne)) ModifierValeur(l->Police, v, 6 * ligne + 5);
}
void TParametresEtablissementEntete::SetHeight(int ligne, uint16_t v) {
  if (TLigneEntete* l = LigneModifiable(ligne)) ModifierValeur(l->Height, v, 6 * ligne + 6);
}
void TParametresEtablissementEntete::SetStyle(int ligne, uint16_t v) {
  if (TLigneEntete* l = LigneModifiable(ligne)) ModifierValeur(l->Style, v, 6 * ligne + 7);
}
void TParametresEtablissementEntete::SetCouleur(int ligne, int32_t v) {
  if (TLigneEntete* l = LigneModifiable(ligne)) ModifierValeur(l->Couleur, v, 6 * ligne + 8);
}

// The struct is copied whole, logo included, so a field added to TValeurs needs no work here.
void TParametresEtablissementEntete::RecopierValeurs(const TParametresBase& source) {
  v_ = MemeClasse<TParametresEtablissementEntete>(source).v_;
}

void TParametresEtablissementEntete::AppliquerModification(int32_t index, const TDictionnaireParametres& p) {
  const std::string sansNom;
  switch (index) {
    case 0: {
      auto* objet = dynamic_cast<TParametreObject*>(p.Parametre(sansNom));
      if (!objet) return;
      auto* flux = dynamic_cast<TStream*>(objet->GetValeur());
      if (!flux) throw EFluxEndommage(Formater(ChargerRessource(ParametresEtablissement_RS_LogoIllisible), {objet->GetValeur() ? objet->GetValeur()->ClassName() : std::string("NIL")}));
      std::vector<uint8_t> octets(static_cast<size_t>(flux->GetSize()));
      flux->SetPosition(0);
      if (!octets.empty()) flux->ReadBuffer(octets.data(), static_cast<int32_t>(octets.size()));
      TBitmap image;
      std::string erreur;
      // No bytes leave image empty and SetLogo then puts the default logo, whereas in Lire a count
      // of 0 keeps the current one. A decoding failure throws before SetLogo, so nothing has
      // changed yet.
      if (!octets.empty() && !image.ChargerDepuisOctets(octets, &erreur))
        throw EFluxEndommage(Formater(ChargerRessource(ParametresEtablissement_RS_LogoIllisible), {erreur}));
      SetLogo(image);
      return;
    }
    case 1: SetAfficherLeLogo(p.LireBooleen(sansNom)); return;
    case 2: SetTailleVerticale(p.LireCardinal(sansNom)); return;
    case 3: SetTailleHorizontale(p.LireCardinal(sansNom)); return;
    case 4: SetAfficherLeTexte(p.LireBooleen(sansNom)); return;
    case 5: SetProportions(p.LireBooleen(sansNom)); return;
    case 6: SetAffichageADroite(p.LireBooleen(sansNom)); return;
    case 7: SetAffichageCadre(p.LireBooleen(sansNom)); return;
    case 8: SetAlignementTexte(static_cast<uint8_t>(p.LireCardinal(sansNom))); return;
    default: break;
  }
  // Indexes 0 to 8 have returned, so this stops negative ones before the division, which would
  // round them toward zero.
  if (index < kPremierIndexLigne) return;
  const int ligne = (index - kPremierIndexLigne) / 6 + 1;
  const int decalage = index - kPremierIndexLigne - 6 * (ligne - 1);
  if (ligne > kNombreLignes) return;
  switch (decalage) {
    case 0: SetTexte(ligne, p.LireChaine(sansNom)); break;
    case 1: SetAutorisationTexte(ligne, p.LireBooleen(sansNom)); break;
    case 2: SetPolice(ligne, p.LireChaine(sansNom)); break;
    case 3: SetHeight(ligne, static_cast<uint16_t>(p.LireInteger(sansNom))); break;
    case 4: SetStyle(ligne, static_cast<uint16_t>(p.LireInteger(sansNom))); break;
    default: SetCouleur(ligne, p.LireInteger(sansNom)); break;
  }
}

// Lire reads these fields back in this order with no version test, so a field added, moved or
// removed here must change there too, and data already stored would no longer fit.
void TParametresEtablissementEntete::Ecrire(IFormatter* w) {
  TParametresBase::Ecrire(w);
  const std::vector<uint8_t> octets = v_.Logo.EnregistrerEnOctets();
  w->EcrireCardinal(static_cast<uint32_t>(octets.size()));
  if (!octets.empty()) w->GetFlux()->WriteBuffer(octets.data(), static_cast<int32_t>(octets.size()));
  w->EcrireBooleen(v_.AfficherLeLogo);
  w->EcrireCardinal(v_.TailleVerticale);
  w->EcrireCardinal(v_.TailleHorizontale);
  w->EcrireBooleen(v_.AfficherLeTexte);
  w->EcrireBooleen(v_.Proportions);
  w->EcrireBooleen(v_.AffichageADroite);
  w->EcrireBooleen(v_.AffichageCadre);
  w->EcrireCardinal(v_.AlignementTexte);
  for (int l = 1; l <= kNombreLignes; ++l) {
    const TLigneEntete& ligne = v_.Lignes[static_cast<size_t>(l - 1)];
    w->EcrireChaine(ligne.Texte);
    w->EcrireBooleen(ligne.AutorisationTexte);
    w->EcrireChaine(l <= 2 ? ligne.Police : std::string());
    w->EcrireWord(ligne.Height);
    w->EcrireWord(ligne.Style);
    w->EcrireInteger(ligne.Couleur);
  }
}

void TParametresEtablissementEntete::Lire(IFormatter* r) {
  TParametresBase::Lire(r);
  TValeurs lu = v_;
  uint32_t taille = 0;
  VerifierLecture(r->LireCardinal(taille));
  if (taille != 0) {
    // Checked before the allocation, so a damaged count cannot ask for up to 4 GB.
    if (static_cast<int64_t>(taille) > OctetsRestants(r)) throw EReadError(ChargerRessource(Flux_RS_ErreurLecture));
    std::vector<uint8_t> octets(taille);
    r->GetFlux()->ReadBuffer(octets.data(), static_cast<int32_t>(taille));
    std::string erreur;
    if (!lu.Logo.ChargerDepuisOctets(octets, &erreur))
      throw EFluxEndommage(Formater(ChargerRessource(ParametresEtablissement_RS_LogoIllisible), {erreur}));
  }
  uint32_t alignement = 0;
  VerifierLecture(r->LireBooleen(lu.AfficherLeLogo));
  VerifierLecture(r->LireCardinal(lu.TailleVerticale));
  VerifierLecture(r->LireCardinal(lu.TailleHorizontale));
  VerifierLecture(r->LireBooleen(lu.AfficherLeTexte));
  VerifierLecture(r->LireBooleen(lu.Proportions));
  VerifierLecture(r->LireBooleen(lu.AffichageADroite));
  VerifierLecture(r->LireBooleen(lu.AffichageCadre));
  VerifierLecture(r->LireCardinal(alignement));
  lu.AlignementTexte = static_cast<uint8_t>(alignement);
  for (int l = 1; l <= kNombreLignes; ++l) {
    TLigneEntete& ligne = lu.Lignes[static_cast<size_t>(l - 1)];
    std::string police;
    VerifierLecture(r->LireChaine(ligne.Texte));
    VerifierLecture(r->LireBooleen(ligne.AutorisationTexte));
    VerifierLecture(r->LireChaine(police));
    if (l <= 2) ligne.Police = police;
    VerifierLecture(r->LireWord(ligne.Height));
    VerifierLecture(r->LireWord(ligne.Style));
    VerifierLecture(r->LireInteger(ligne.Couleur));
  }
  v_ = std::move(lu);
}

// The logo has no column. The names must agree with those in RemplirLigneSQL, which finds its
// columns by name.
bool TParametresEtablissementEntete::DecrireStructureSQL(const TStructuresParNom&, TStructureTable& t) {
  t.SetNom(kTableEtablissement);
  t.AjouterChamp<TStructureChampBoolean>("AFFICHERLELOGO");
  t.AjouterChamp<TStructureChampCardinal>("TAILLEVERTICALE");
  t.AjouterChamp<TStructureChampCardinal>("TAILLEHORIZONTALE");
  t.AjouterChamp<TStructureChampBoolean>("AFFICHERLETEXTE");
  t.AjouterChamp<TStructureChampBoolean>("PROPORTIONS");
  t.AjouterChamp<TStructureChampBoolean>("AFFICHAGEADROITE");
  t.AjouterChamp<TStructureChampBoolean>("AFFICHAGECADRE");
  t.AjouterChamp<TStructureChampChaine>("ALIGNEMENTTEXTE", 50);
  for (int l = 1; l <= 2; ++l) t.AjouterChamp<TStructureChampChaine>(NumeroLigne("POLICE_L", l), 255);
  for (int l = 1; l <= kNombreLignes; ++l) {
    t.AjouterChamp<TStructureChampChaine>(NumeroLigne("TEXTE_L", l), 255);
    t.AjouterChamp<TStructureChampBoolean>(NumeroLigne("AUTORISATIONTEXTE_L", l));
    t.AjouterChamp<TStructureChampInteger>(NumeroLigne("HEIGHT_L", l));
    t.AjouterChamp<TStructureChampInteger>(NumeroLigne("STYLE_L", l));
    t.AjouterChamp<TStructureChampCouleur>(NumeroLigne("COULEUR_L", l));
  }
  return true;
}

// The row number is ignored because the set keeps the single row of TParametresBaseTQ. The
// alignment goes out by name, empty if the value has none.
void TParametresEtablissementEntete::RemplirLigneSQL(TLigneSQL& ligne, uint32_t) {
  TRemplissageLigneSQL r(ligne);
  r.Booleen("AFFICHERLELOGO", v_.AfficherLeLogo);
  r.Cardinal("TAILLEVERTICALE", v_.TailleVerticale);
  r.Cardinal("TAILLEHORIZONTALE", v_.TailleHorizontale);
  r.Booleen("AFFICHERLETEXTE", v_.AfficherLeTexte);
  r.Booleen("PROPORTIONS", v_.Proportions);
  r.Booleen("AFFICHAGEADROITE", v_.AffichageADroite);
  r.Booleen("AFFICHAGECADRE", v_.AffichageCadre);
  r.Chaine("ALIGNEMENTTEXTE", NomAlignementTexte(v_.AlignementTexte));
  for (int l = 1; l <= 2; ++l) r.Chaine(NumeroLigne("POLICE_L", l), v_.Lignes[static_cast<size_t>(l - 1)].Police);
  for (int l = 1; l <= kNombreLignes; ++l) {
    const TLigneEntete& x = v_.Lignes[static_cast<size_t>(l - 1)];
    r.Chaine(NumeroLigne("TEXTE_L", l), x.Texte);
    r.Booleen(NumeroLigne("AUTORISATIONTEXTE_L", l), x.AutorisationTexte);
    r.Entier(NumeroLigne("HEIGHT_L", l), x.Height);
    r.Entier(NumeroLigne("STYLE_L", l), x.Style);
    r.Entier(NumeroLigne("COULEUR_L", l), x.Couleur);
  }
}

}  // namespace tq
