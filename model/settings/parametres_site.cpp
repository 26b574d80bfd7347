/*
 * Keeps the rules for changing site during a day in one struct, v_, and carries them between
 * memory, the stored stream, modification parameters and an SQL row. The setters go through
 * Modifier with an index and tagged parameters; AppliquerModification takes the same index and
 * tags and calls the setters, so both sides must change together. Pauses are numbered from 1 in
 * calls and from 0 in the arrays. Lire accepts two stored layouts, while Ecrire writes only the
 * newer one.
 */
#include "model/settings/parametres_site.h"

#include <algorithm>

#include "base/serialisation/binary_formatter.h"
#include "model/settings/grille_ensemble.h"
#include "replica/base/net_xi.h"

namespace tq {

namespace {

constexpr const char* kTableParametresSite = "TVQ_PARAMETRESBASES_SITE";
constexpr const char* kNomsActivation[] = {"Aucune", "ToutMoment", "SurPauses"};

bool PauseSiteValide(int32_t pause) { return pause >= 1 && pause <= TParametresSite::kNombrePauses; }

// Joins four bytes, lowest first, whatever the byte order of the machine: 2C 01 00 00 gives 300.
// Each byte is widened to unsigned 32 bits before its shift, so a high top byte cannot run into a
// sign bit.
uint32_t Mot(const uint8_t* o) {
  return uint32_t{o[0]} | uint32_t{o[1]} << 8 | uint32_t{o[2]} << 16 | uint32_t{o[3]} << 24;
}

}  // namespace

// The limit is tested before the table is indexed, since Lire and AppliquerModification cast the
// number they receive to the enum as it comes.
std::string TexteGenreActivation(uint32_t valeur) { return valeur < 3 ? kNomsActivation[valeur] : ""; }

bool TParametresSite::GetPauseActive(int32_t pause) const { return PauseSiteValide(pause) && v_.Actives[pause - 1]; }

int32_t TParametresSite::GetPausePosition(int32_t pause) const {
  return PauseSiteValide(pause) ? static_cast<int32_t>(v_.Positions[pause - 1]) : 0;
}

// With 20 places a day the pauses fall at 1, 10 and 19, the same as the member defaults; with 8
// places, at 1, 4 and 7. The fresh TValeurs also resets the activation, the flags and the maxima.
void TParametresSite::InitialiserValeurs() {
  const int32_t places = GrilleEnsemble(Base()).NbPlacesParJour();
  v_ = TValeurs{};
  const int32_t pause2 = places < 8 ? 3 : places / 2;
  // Within the day: with 4 places the larger of 6 and 4, minus 1, would be 5.
  const int32_t pause3 = std::min(std::max(pause2 + 3, places) - 1, places - 1);
  v_.Positions[0] = 1;
  v_.Positions[1] = static_cast<uint32_t>(pause2);
  // With 0 places pause3 comes out as -1, which the cast alone would turn into a huge cardinal.
  v_.Positions[2] = static_cast<uint32_t>(std::max(pause3, 0));
}

// ---------------------------------------------------------------- setters

void TParametresSite::SetActivation(TypeGenreActivation valeur) {
  Modifier(v_.Activation, valeur, 0, [&] {
    return std::vector<TCustomParametre*>{CreerParametreCardinal(valeur, "")};
  });
}

void TParametresSite::SetPauseActive(int32_t pause, bool valeur) {
  if (!PauseSiteValide(pause)) return;
  // PAU carries the pause number from 1, not the array index, because AppliquerModification hands
  // it straight back to this setter.
  Modifier(v_.Actives[pause - 1], valeur, 1, [&] {
    return std::vector<TCustomParametre*>{CreerParametreCardinal(static_cast<uint32_t>(pause), "PAU"),
                                          CreerParametreBooleen(valeur, "ACT")};
  });
}

void TParametresSite::SetPausePosition(int32_t pause, uint32_t valeur) {
  if (!PauseSiteValide(pause)) return;
  Modifier(v_.Positions[pause - 1], valeur, 2, [&] {
    return std::vector<TCustomParametre*>{CreerParametreCardinal(static_cast<uint32_t>(pause), "PAU"),
                                          CreerParametreCardinal(valeur, "POS")};
  });
}

void TParametresSite::SetMaxChangementsProfesseurs(uint32_t valeur) {
  // Both maxima share index 3; GRES tells them apart, 0 here and 1 for the students.
  Modifier(v_.MaxProfesseurs, valeur, 3, [&] {
    return std::vector<TCustomParametre*>{CreerParametreCardinal(0, "GRES"), CreerParametreCardinal(valeur, "MAX")};
  });
}

void TParametresSite::SetMaxChangementsEleves(uint32_t valeur) {
  Modifier(v_.MaxEleves, valeur, 3, [&] {
    return std::vector<TCustomParametre*>{CreerParametreCardinal(1, "GRES"), CreerParametreCardinal(valeur, "MAX")};
  });
}

void TParametresSite::RecopierValeurs(const TParametresBase& source) {
  v_ = MemeClasse<TParametresSite>(source).v_;
}

void TParametresSite::AppliquerModification(int32_t index, const TDictionnaireParametres& p) {
  switch (index) {
    case 0: SetActivation(static_cast<TypeGenreActivation>(p.LireCardinal(""))); break;
    case 1: {
      const uint32_t pause = p.LireCardinal("PAU");
      // The number is compared while still unsigned, so one too large for int32_t is rejected
      // before the cast.
      if (pause >= 1 && pause <= kNombrePauses) SetPauseActive(static_cast<int32_t>(pause), p.LireBooleen("ACT"));
      break;
    }
    case 2: {
      const uint32_t pause = p.LireCardinal("PAU");
      if (pause >= 1 && pause <= kNombrePauses) SetPausePosition(static_cast<int32_t>(pause), p.LireCardinal("POS"));
      break;
    }
    case 3: {
      const uint32_t groupe = p.LireCardinal("GRES");
      if (groupe == 0) SetMaxChangementsProfesseurs(p.LireCardinal("MAX"));
      else if (groupe == 1) SetMaxChangementsEleves(p.LireCardinal("MAX"));
      break;
    }
    default: break;
  }
}

// ---------------------------------------------------------------- stored form

void TParametresSite::Ecrire(IFormatter* w) {
  // Lire must take the fields back in exactly this order, each pause as its flag and then its
  // place.
  TParametresBase::Ecrire(w);
  w->EcrireCardinal(v_.Activation);
  for (int i = 0; i < kNombrePauses; ++i) {
    w->EcrireBooleen(v_.Actives[i]);
    w->EcrireCardinal(v_.Positions[i]);
  }
  w->EcrireCardinal(v_.MaxProfesseurs);
  w->EcrireCardinal(v_.MaxEleves);
}

void TParametresSite::Lire(IFormatter* r) {
  TValeurs lu = v_;
  if (VersionInferieureAuxNumeros(VersionLueEnsemble(Base()), 7, 0, 0, 0, 2)) {
    uint8_t bloc[kTailleBlocAvant7];
    Ref<IBinaryFormatter> garde;
    IBinaryFormatter* binaire = AccesBinaire(r, garde);
    // The null test comes first so that LireValeur is never called without a binary formatter; a
    // missing formatter and a short block are both handed to VerifierLecture as a failure.
    if (!binaire || binaire->LireValeur(bloc, kTailleBlocAvant7) != kTailleBlocAvant7) VerifierLecture(-1);
    // Booleans and the activation in the low byte of their value.
    lu.Activation = static_cast<TypeGenreActivation>(bloc[0]);
    // After the activation word each pause takes eight bytes, a flag word then a place word. For
    // pause 3, i is 2: flag at byte 20, place at bytes 24 to 27, just before the maxima at 28 and
    // 32.
    for (int i = 0; i < kNombrePauses; ++i) {
      lu.Actives[i] = bloc[4 + 8 * i] != 0;
      lu.Positions[i] = Mot(bloc + 8 + 8 * i);
    }
    lu.MaxProfesseurs = Mot(bloc + 28);
    lu.MaxEleves = Mot(bloc + 32);
  } else {
    TParametresBase::Lire(r);
    uint32_t activation = 0;
    VerifierLecture(r->LireCardinal(activation));
    lu.Activation = static_cast<TypeGenreActivation>(activation);
    for (int i = 0; i < kNombrePauses; ++i) {
      VerifierLecture(r->LireBooleen(lu.Actives[i]));
      VerifierLecture(r->LireCardinal(lu.Positions[i]));
    }
    VerifierLecture(r->LireCardinal(lu.MaxProfesseurs));
    VerifierLecture(r->LireCardinal(lu.MaxEleves));
  }
  v_ = lu;
}

// ---------------------------------------------------------------- SQL

bool TParametresSite::DecrireStructureSQL(const TStructuresParNom&, TStructureTable& t) {
  t.SetNom(kTableParametresSite);
  t.AjouterChamp<TStructureChampChaine>("ACTIVATION", 50);
  // RemplirLigneSQL builds the same names, PAUSE1ACTIVATION to PAUSE3POSITION; a column renamed
  // here must be renamed there.
  for (int n = 1; n <= kNombrePauses; ++n) {
    t.AjouterChamp<TStructureChampBoolean>("PAUSE" + std::to_string(n) + "ACTIVATION");
    t.AjouterChamp<TStructureChampCardinal>("PAUSE" + std::to_string(n) + "POSITION");
  }
  t.AjouterChamp<TStructureChampCardinal>("MAXCHANGEMENTPROF");
  t.AjouterChamp<TStructureChampCardinal>("MAXCHANGEMENTELEVES");
  return true;
}

void TParametresSite::RemplirLigneSQL(TLigneSQL& ligne, uint32_t) {
  TRemplissageLigneSQL r(ligne);
  r.Chaine("ACTIVATION", TexteGenreActivation(v_.Activation));
  for (int n = 1; n <= kNombrePauses; ++n) {
    r.Booleen("PAUSE" + std::to_string(n) + "ACTIVATION", v_.Actives[n - 1]);
    r.Cardinal("PAUSE" + std::to_string(n) + "POSITION", v_.Positions[n - 1]);
  }
  r.Cardinal("MAXCHANGEMENTPROF", v_.MaxProfesseurs);
  r.Cardinal("MAXCHANGEMENTELEVES", v_.MaxEleves);
}

}  // namespace tq
