/*
 * Keeps the lunch window, the spacings and the four pauses of a base. CorrigerValeurs is the one
 * method that enforces relations between the values, using the grid of places per day and per
 * hour, which must be set first; the setters store each value alone, so a start after the end can
 * stand until it runs. Changes carry an index that AppliquerModification maps back to the same
 * setter. The stream and the SQL table are two further forms, each with its own field order.
 */
#include "model/settings/parametres_demi_pension.h"

#include <string>

#include "model/settings/grille_ensemble.h"
#include "model/settings/parametres_libelle_heure.h"

namespace tq {

namespace {

constexpr const char* kTableDemiPension = "TVQ_PARAMETRESBASES_DEMIPENS";
// The genres' names, in genre order.
constexpr const char* kNomsGenresDemiPension[] = {"Professeur", "Groupe", "Classe", "TD", "Option", "Salle"};
// Teacher, class, TD group, option.
constexpr TypeListeGenreRessource kGenresParDefaut = 29;

// Pauses are numbered 1 to 4 while the arrays start at 0. This test has to come before any use of
// pause - 1, or pause 0 would index -1.
bool PauseDemiPensionValide(int32_t pause) { return pause >= 1 && pause <= TParametresDemiPension::kNombrePauses; }

std::string TexteGenres(TypeListeGenreRessource genres) {
  std::string texte;
  // Bit g stands for name g, so the default mask 29 (1 + 4 + 8 + 16) gives "Professeur, Classe,
  // TD, Option". Higher bits are ignored and an empty mask gives an empty text.
  for (int g = 0; g < 6; ++g) {
    if (!(genres >> g & 1)) continue;
    if (!texte.empty()) texte += ", ";
    texte += kNomsGenresDemiPension[g];
  }
  return texte;
}

}  // namespace

bool TParametresDemiPension::EstPauseActive(int32_t pause) const {
  return PauseDemiPensionValide(pause) && v_.PauseActive[pause - 1];
}

uint8_t TParametresDemiPension::GetPausePlace(int32_t pause) const {
  return PauseDemiPensionValide(pause) ? v_.PausePlace[pause - 1] : 0;
}

void TParametresDemiPension::InitialiserValeurs() {
  v_.Regroupement = true;
  // Mode 0 fills the activation, the window, the duration and the genres from the grid. The
  // half-day place is only brought back into range there, not reset.
  CorrigerValeurs(0);
  v_.EspacementClasse = v_.EspacementProfesseur = 0;
  for (int i = 0; i < kNombrePauses; ++i) {
    v_.PauseActive[i] = false;
    v_.PausePlace[i] = 0;
  }
}

void TParametresDemiPension::CorrigerValeurs(int32_t mode) {
  const TGrille& g = GrilleEnsemble(Base());
  // Signed and wide: P - 2 may be negative, stored places any cardinal.
  const int64_t P = g.NbPlacesParJour(), H = g.NbPlacesParHeure();
  int64_t debut = v_.Debut, fin = v_.Fin, duree = v_.Duree;
  if (mode == 0) v_.Activation = false;
  // A start of 0 counts as unset, and P - 2 is the last start that leaves room for an end below P.
  // With P = 10 and H = 1 the default is 5, moved back one hour to 4; when H is at least P / 2 it
  // stays in the middle.
  if (mode == 0 || debut == 0 || debut > P - 2) {
    debut = P / 2;
    if (H < P / 2) debut = P / 2 - H;
  }
  // The end must lie after the start and below P. With P = 10, H = 3, start 8 and end 5, it first
  // becomes 5 + 3 = 8, not after the start, then 11, past the day, and finally 8 + 1 = 9.
  if (mode == 0 || debut >= fin || fin >= P) {
    fin = P / 2 + H;
    if (debut >= fin) fin = debut + H;
    if (fin >= P) fin = debut + 1;
  }
  // The duration must fit in the window and not be 0. With H = 2 and a window from 8 to 9, a
  // stored 3 becomes 2, then 1 / 2 = 0, and at last 1. A mode other than 1 recomputes it even when
  // it was valid.
  if (mode != 1 || duree == 0 || fin - debut < duree) {
    duree = H;
    if (fin - debut < H) duree = (fin - debut) / 2;
    if (duree == 0) duree = 1;
  }
  if (mode != 1) v_.Genres = kGenresParDefaut;
  // A place equal to P is kept; with P = 10, a stored 12 becomes 5.
  if (v_.PlaceDemiJournee > P) v_.PlaceDemiJournee = static_cast<uint32_t>(P / 2);
  v_.Debut = static_cast<uint32_t>(debut);
  v_.Fin = static_cast<uint32_t>(fin);
  v_.Duree = static_cast<uint32_t>(duree);
}

uint32_t TParametresDemiPension::ChercherPlaceMidi() const {
  const int32_t places = GrilleEnsemble(Base()).NbPlacesParJour();
  auto* libelles = Base() && Base()->Parametres()
                       ? dynamic_cast<TParametresLibelleHeure*>(
                             Base()->Parametres()->Chercher(TParametresLibelleHeure::kNom))
                       : nullptr;
  // Calling rfind at position 0 tests only the beginning of a label. With labels from 8h00 and two
  // places per hour, place 8 is found, with 12h00. The scan stops at the last place of the day.
  if (libelles)
    for (int32_t p = 0; p < places; ++p)
      if (libelles->GetLibelle(TParametresLibelleHeure::kDebut, p).rfind("12", 0) == 0)
        return static_cast<uint32_t>(p);
  return static_cast<uint32_t>(places / 2);
}

// ---------------------------------------------------------------- setters

void TParametresDemiPension::SetActivation(bool valeur) {
  Modifier(v_.Activation, valeur, 0, [&] { return std::vector<TCustomParametre*>{CreerParametreBooleen(valeur, "")}; });
}

void TParametresDemiPension::SetCardinal(uint32_t& champ, uint32_t valeur, int32_t index) {
  Modifier(champ, valeur, index, [&] { return std::vector<TCustomParametre*>{CreerParametreCardinal(valeur, "")}; });
}

void TParametresDemiPension::SetDebut(uint32_t valeur) { SetCardinal(v_.Debut, valeur, 1); }
void TParametresDemiPension::SetFin(uint32_t valeur) { SetCardinal(v_.Fin, valeur, 2); }
void TParametresDemiPension::SetDuree(uint32_t valeur) { SetCardinal(v_.Duree, valeur, 3); }

void TParametresDemiPension::SetGenresRessources(TypeListeGenreRessource valeur) {
  Modifier(v_.Genres, valeur, 4, [&] {
    return std::vector<TCustomParametre*>{CreerParametreCardinal(valeur, "")};
  });
}

void TParametresDemiPension::SetRegroupementAutourDP(bool valeur) {
  Modifier(v_.Regroupement, valeur, 5,
           [&] { return std::vector<TCustomParametre*>{CreerParametreBooleen(valeur, "")}; });
}

void TParametresDemiPension::SetEspacementMinimumClasse(uint32_t valeur) {
  SetCardinal(v_.EspacementClasse, valeur, 6);
}
void TParametresDemiPension::SetEspacementMinimumProfesseur(uint32_t valeur) {
  SetCardinal(v_.EspacementProfesseur, valeur, 7);
}
void TParametresDemiPension::SetPlaceDemiJournee(uint32_t valeur) { SetCardinal(v_.PlaceDemiJournee, valeur, 8); }

void TParametresDemiPension::SetPauseActive(int32_t pause, bool valeur) {
  if (!PauseDemiPensionValide(pause)) return;
  // Two named parameters are sent because index 9 alone does not tell which pause changed; the
  // number sent is the one counted from 1.
  Modifier(v_.PauseActive[pause - 1], valeur, 9, [&] {
    return std::vector<TCustomParametre*>{CreerParametreCardinal(static_cast<uint32_t>(pause), "APause"),
                                          CreerParametreBooleen(valeur, "AActive")};
  });
}

void TParametresDemiPension::SetPausePlace(int32_t pause, uint8_t place) {
  if (!PauseDemiPensionValide(pause)) return;
  Modifier(v_.PausePlace[pause - 1], place, 10, [&] {
    return std::vector<TCustomParametre*>{CreerParametreCardinal(static_cast<uint32_t>(pause), "APause"),
                                          CreerParametreCardinal(place, "APlace")};
  });
}

void TParametresDemiPension::RecopierValeurs(const TParametresBase& source) {
  v_ = MemeClasse<TParametresDemiPension>(source).v_;
}

void TParametresDemiPension::AppliquerModification(int32_t index, const TDictionnaireParametres& p) {
  const std::string sansNom;
  switch (index) {
    case 0: SetActivation(p.LireBooleen(sansNom)); break;
    case 1: SetDebut(p.LireCardinal(sansNom)); break;
    case 2: SetFin(p.LireCardinal(sansNom)); break;
    case 3: SetDuree(p.LireCardinal(sansNom)); break;
    case 4: SetGenresRessources(static_cast<TypeListeGenreRessource>(p.LireCardinal(sansNom))); break;
    case 5: SetRegroupementAutourDP(p.LireBooleen(sansNom)); break;
    case 6: SetEspacementMinimumClasse(p.LireCardinal(sansNom)); break;
    case 7: SetEspacementMinimumProfesseur(p.LireCardinal(sansNom)); break;
    case 8: SetPlaceDemiJournee(p.LireCardinal(sansNom)); break;
    case 9: {
      const uint32_t pause = p.LireCardinal("APause");
      // Checked while still unsigned, before the cast to a signed number. For a refused pause the
      // second parameter is not even read.
      if (pause >= 1 && pause <= kNombrePauses) SetPauseActive(static_cast<int32_t>(pause), p.LireBooleen("AActive"));
      break;
    }
    case 10: {
      const uint32_t pause = p.LireCardinal("APause");
      if (pause >= 1 && pause <= kNombrePauses)
        SetPausePlace(static_cast<int32_t>(pause), static_cast<uint8_t>(p.LireCardinal("APlace")));
      break;
    }
    default: break;
  }
}

// ---------------------------------------------------------------- stored form

void TParametresDemiPension::Ecrire(IFormatter* w) {
  TParametresBase::Ecrire(w);
  w->EcrireBooleen(v_.Activation);
  w->EcrireCardinal(v_.Debut);
  w->EcrireCardinal(v_.Fin);
  w->EcrireCardinal(v_.Duree);
  w->EcrireCardinal(v_.Genres);
  w->EcrireBooleen(v_.Regroupement);
  // The teachers' spacing precedes the classes' here, while the indexes and the columns have them
  // the other way round. Lire must keep this order: both are cardinals, so a swap would exchange
  // them without any read error.
  w->EcrireCardinal(v_.EspacementProfesseur);
  w->EcrireCardinal(v_.EspacementClasse);
  w->EcrireCardinal(v_.PlaceDemiJournee);
  for (int i = 0; i < kNombrePauses; ++i) {
    w->EcrireBooleen(v_.PauseActive[i]);
    w->EcrireOctet(v_.PausePlace[i]);
  }
}

void TParametresDemiPension::Lire(IFormatter* r) {
  TParametresBase::Lire(r);
  TValeurs lu = v_;
  uint32_t genres = 0;
  VerifierLecture(r->LireBooleen(lu.Activation));
  VerifierLecture(r->LireCardinal(lu.Debut));
  VerifierLecture(r->LireCardinal(lu.Fin));
  VerifierLecture(r->LireCardinal(lu.Duree));
  VerifierLecture(r->LireCardinal(genres));
  VerifierLecture(r->LireBooleen(lu.Regroupement));
  VerifierLecture(r->LireCardinal(lu.EspacementProfesseur));
  VerifierLecture(r->LireCardinal(lu.EspacementClasse));
  VerifierLecture(r->LireCardinal(lu.PlaceDemiJournee));
  lu.Genres = static_cast<TypeListeGenreRessource>(genres);
  // For a stream older than 7.0.0 the pauses keep the values copied from v_; they are not cleared.
  if (!VersionInferieureAuxNumeros(VersionLueEnsemble(Base()), 7, 0, 0, 0, 3))
    for (int i = 0; i < kNombrePauses; ++i) {
      VerifierLecture(r->LireBooleen(lu.PauseActive[i]));
      VerifierLecture(r->LireOctet(lu.PausePlace[i]));
    }
  v_ = lu;
}

// ---------------------------------------------------------------- SQL

bool TParametresDemiPension::DecrireStructureSQL(const TStructuresParNom&, TStructureTable& t) {
  t.SetNom(kTableDemiPension);
  t.AjouterChamp<TStructureChampBoolean>("ACTIVATION");
  t.AjouterChamp<TStructureChampCardinal>("DEBUT");
  t.AjouterChamp<TStructureChampCardinal>("FIN");
  t.AjouterChamp<TStructureChampCardinal>("DUREE");
  // The longest text, all six names with their separators, has 45 characters and fits the width of
  // 50. A longer name or a seventh genre has to respect that limit.
  t.AjouterChamp<TStructureChampChaine>("GENRESRESSOURCES", 50);
  t.AjouterChamp<TStructureChampBoolean>("REGROUPEMENTAUTOURDP");
  t.AjouterChamp<TStructureChampCardinal>("ESPACEMENTMINIMUMCLASSE");
  t.AjouterChamp<TStructureChampCardinal>("ESPACEMENTMINIMUMPROFESSEUR");
  t.AjouterChamp<TStructureChampCardinal>("PLACEDEMIJOURNEE");
  for (int n = 1; n <= kNombrePauses; ++n) {
    t.AjouterChamp<TStructureChampBoolean>("PAUSEACTIVE" + std::to_string(n));
    t.AjouterChamp<TStructureChampInteger>("PAUSEPLACE" + std::to_string(n));
  }
  return true;
}

void TParametresDemiPension::RemplirLigneSQL(TLigneSQL& ligne, uint32_t) {
  TRemplissageLigneSQL r(ligne);
  r.Booleen("ACTIVATION", v_.Activation);
  r.Cardinal("DEBUT", v_.Debut);
  r.Cardinal("FIN", v_.Fin);
  r.Cardinal("DUREE", v_.Duree);
  r.Chaine("GENRESRESSOURCES", TexteGenres(v_.Genres));
  r.Booleen("REGROUPEMENTAUTOURDP", v_.Regroupement);
  r.Cardinal("ESPACEMENTMINIMUMCLASSE", v_.EspacementClasse);
  r.Cardinal("ESPACEMENTMINIMUMPROFESSEUR", v_.EspacementProfesseur);
  r.Cardinal("PLACEDEMIJOURNEE", v_.PlaceDemiJournee);
  // The columns are numbered 1 to 4 like the pauses, hence n - 1 for the arrays.
  // DecrireStructureSQL builds the same names with the same loop.
  for (int n = 1; n <= kNombrePauses; ++n) {
    r.Booleen("PAUSEACTIVE" + std::to_string(n), v_.PauseActive[n - 1]);
    r.Entier("PAUSEPLACE" + std::to_string(n), v_.PausePlace[n - 1]);
  }
}

}  // namespace tq
