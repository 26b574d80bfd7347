// The settings of the user logged in to a base (TParametresUtilisateur) and
// the week set of the current treatment (TParametresTraitement), one of
// each per base, kept in its model context. The user-parameter stream
// recreates both before it reads, then fills the user's settings through the
// setters below and reads them back to write.
//
// A setter stores its value and raises the modified flag: "changed" setters
// only when the value differs, "always" setters whatever the value; the flag
// then stays raised until SetModifie(false). Settings that no stream carries
// (the creation headcounts, the placement on holidays, two column switches)
// live in memory only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/chaines/chaine_courte.h"
#include "base/core/objet.h"
#include "base/domaines/type_domaine.h"
#include "model/entities/etats_cours.h"
#include "model/settings/archives_defaut.h"
#include "model/settings/parametres_affichage.h"
#include "model/settings/reglages_utilisateur.h"
#include "platform/images/couleurs.h"

namespace tq {

class TProprietes;
class TStream;
class TSupNetBase;

inline constexpr int kNombreCouleursPersonnalisees = 16;
using TypeCouleursPersonnalisees = std::array<TColor, kNombreCouleursPersonnalisees>;
using TypeTableauEntiers = std::array<int32_t, 9>;
// One flag per resource genre (0 to 5).
using TypeMarquesGenres = std::array<bool, 6>;

class TParametresTraitement : public TObject {
 public:
  TQ_CLASSE(TParametresTraitement, TObject)
  // The own week set empty. base may be none: no locked weeks.
  explicit TParametresTraitement(TSupNetBase* base) : base_(base) {}

  // The own set when asked for and not empty, else the user's weeks; less
  // the base's locked weeks, within the weeks 1 to 52.
  void GetDomaineTraitement(bool avecDomainePropre, TypeDomaine& domaine) const;
  const TypeDomaine& GetDomainePropre() const { return domainePropre_; }
  // Kept within the user's weeks.
  void SetDomainePropre(const TypeDomaine& domaine);

 private:
  friend class TParametresUtilisateur;
  TSupNetBase* base_;
  TypeDomaine domainePropre_;
};

class TParametresUtilisateur : public TObject {
 public:
  TQ_CLASSE(TParametresUtilisateur, TObject)
  // The defaults; the first and last days shown and their count from the
  // base's working days (0 when the base has none). base may be none.
  explicit TParametresUtilisateur(TSupNetBase* base);
  ~TParametresUtilisateur() override;
  TParametresUtilisateur(const TParametresUtilisateur&) = delete;
  TParametresUtilisateur& operator=(const TParametresUtilisateur&) = delete;

  // The flag or that of the display parameters.
  bool EstModifie() const;
  // false also clears the display parameters' flag.
  void SetModifie(bool valeur);
  void SetBaseChargee(bool valeur) { SetModifie(valeur); }

  // ---- the user's weeks (also named DomaineSemaines)
  const TypeDomaine& GetDomaine() const { return domaine_; }
  // Within the weeks 1 to 52; narrows the treatment's own set and moves the
  // sixteen dates of PlagesDates and PeriodesArchives to the first and last
  // week of the new set, keeping their weekdays (all 0 for no week).
  void SetDomaine(const TypeDomaine& domaine);

  // ---- days shown
  uint8_t GetPremierJour() const { return premierJour_; }
  uint8_t GetDernierJour() const { return dernierJour_; }
  int32_t GetNombreJours() const { return nombreJours_; }
  // A day off becomes the first (last) working day.
  void SetPremierJour(uint8_t jour);
  void SetDernierJour(uint8_t jour);
  // At most the number of working days.
  void SetNombreJours(int32_t nombre);

  // ---- memory only
  bool GetPlacementSurJourFerie() const { return placementSurJourFerie_; }
  void SetPlacementSurJourFerie(bool valeur) { Changer(placementSurJourFerie_, valeur); }
  int32_t GetEffectifClasseParDefaut() const { return effectifClasseParDefaut_; }
  void SetEffectifClasseParDefaut(int32_t valeur) { Changer(effectifClasseParDefaut_, valeur); }
  int32_t GetEffectifSalleParDefaut() const { return effectifSalleParDefaut_; }
  void SetEffectifSalleParDefaut(int32_t valeur) { Changer(effectifSalleParDefaut_, valeur); }
  // The column catalogue reads these two.
  bool GetAvecColonneMatiereSM() const { return avecColonneMatiereSM_; }
  void SetAvecColonneMatiereSM(bool valeur) { Changer(avecColonneMatiereSM_, valeur); }
  bool GetParametre17() const { return parametre17_; }
  void SetParametre17(bool valeur) { Changer(parametre17_, valeur); }

  // ---- lock states: the first set (EtatsVerrouillageActif), the second
  // (EtatsVerrouillageActifEnMono)
  TypeEnsembleEtatCours GetEtatsVerrouillageActif(bool premier) const {
    return premier ? etatsVerrouillageActif1_ : etatsVerrouillageActif2_;
  }
  void SetEtatsVerrouillageActif1(TypeEnsembleEtatCours valeur) { Changer(etatsVerrouillageActif1_, valeur); }
  void SetEtatsVerrouillageActif2(TypeEnsembleEtatCours valeur) { Changer(etatsVerrouillageActif2_, valeur); }

  // ---- per-genre flags (MarquesParDefautGenres); by default only the rooms'
  const TypeMarquesGenres& GetMarquesParDefautGenres() const { return marquesParDefautGenres_; }
  void SetMarquesParDefautGenres(const TypeMarquesGenres& valeur) { Changer(marquesParDefautGenres_, valeur); }

  // ---- date ranges (always)
  const TypePlagesDates& GetPlagesDates() const { return plagesDates_; }
  void SetPlagesDates(const TypePlagesDates& valeur) { Remplacer(plagesDates_, valeur); }
  const TypePlagesDates& GetPeriodesArchives() const { return periodesArchives_; }
  void SetPeriodesArchives(const TypePlagesDates& valeur) { Remplacer(periodesArchives_, valeur); }
  const TypeReglagesArchives& GetOptionsArchives() const { return optionsArchives_; }
  void SetOptionsArchives(const TypeReglagesArchives& valeur) { Remplacer(optionsArchives_, valeur); }
  const TypeColonnesTriArchives& GetTrisArchives() const { return trisArchives_; }
  void SetTrisArchives(const TypeColonnesTriArchives& valeur) { Remplacer(trisArchives_, valeur); }

  // ---- the other named settings
  const TypeTableauEntiers& GetTableauEntiers() const { return tableauEntiers_; }
  void SetTableauEntiers(const TypeTableauEntiers& valeur) { Changer(tableauEntiers_, valeur); }
  // ModeSites (Reglage05); 2 reads as 0 while the base's sites are not active.
  uint8_t GetModeSites() const;
  void SetModeSites(uint8_t valeur) { SetReglage(kReglageModeSites, valeur); }
  // An article of the calendar table, 0 for none.
  uint32_t GetCalendrierCourant() const { return calendrierCourant_; }
  void SetCalendrierCourant(uint32_t calendrier) { Changer(calendrierCourant_, calendrier); }
  void GetChaine1(std::string& valeur) const { valeur = chaine1_.Texte(); }
  void GetChaine2(std::string& valeur) const { valeur = chaine2_.Texte(); }
  // Cut to 255 characters.
  void SetChaine1(std::string_view valeur);
  void SetChaine2(std::string_view valeur);
  const TypeCouleursPersonnalisees& GetCouleursPersonnalisees() const { return couleursPersonnalisees_; }
  void SetCouleursPersonnalisees(const TypeCouleursPersonnalisees& valeur) {
    Remplacer(couleursPersonnalisees_, valeur);
  }
  TColor GetCouleurFond() const { return couleurFond_; }
  void SetCouleurFond(TColor valeur) { Changer(couleurFond_, valeur); }
  // OptionsAffichage (Reglage72): elements 2 and 3 go together, and are
  // then both removed.
  uint8_t GetOptionsAffichage() const { return GetReglage72(); }
  void SetOptionsAffichage(uint8_t valeur) { SetReglage(kReglageOptionsAffichage, valeur); }

  // ---- the two property trees (also named ProprietesUtilisateur1 and 2),
  // as TLV: the read answers its count of skipped entries.
  TProprietes& Proprietes1() { return *proprietes1_; }
  TProprietes& Proprietes2() { return *proprietes2_; }
  int LireProprietes1(TStream& flux);
  int LireProprietes2(TStream& flux);
  void EcrireProprietes1(TStream& flux) const;
  void EcrireProprietes2(TStream& flux) const;

  // ---- display parameters by resource category
  TParametresAffichage& ParametresAffichage() { return parametresAffichage_; }
  const TParametresAffichage& ParametresAffichage() const { return parametresAffichage_; }
  void LireParametresAffichage(TStream& flux) { tq::LireParametresAffichage(parametresAffichage_, flux); }
  void EcrireParametresAffichage(TStream& flux) const { tq::EcrireParametresAffichage(parametresAffichage_, flux); }
  void InitialiserParametresAffichage() { tq::InitialiserParametresAffichage(parametresAffichage_); }

  // Gives skinned area numeroSkin the colours of the application's colour
  // scheme named nom (exact name), through the host; nothing when the host
  // has no such scheme, or headless.
  void AppliquerJeuCouleurs(uint8_t numeroSkin, const std::string& nom);

  // ---- the numbered settings, by number (1 to 72, ERangeError outside):
  // the value as the table's width holds it.
  int32_t GetReglage(int numero) const;
  // A Boolean stores value != 0, a byte its low byte.
  void SetReglage(int numero, int32_t valeur);
#define TQ_ACCESSEURS_REGLAGE(nom, numero, largeur, defaut, regle)                                  \
  TTypeReglage<TypeLargeurReglage::largeur>::Type GetReglage##nom() const {                         \
    return static_cast<TTypeReglage<TypeLargeurReglage::largeur>::Type>(reglages_[numero]);         \
  }                                                                                                 \
  void SetReglage##nom(TTypeReglage<TypeLargeurReglage::largeur>::Type valeur) { SetReglage(numero, valeur); }
  TQ_REGLAGES_UTILISATEUR(TQ_ACCESSEURS_REGLAGE)
#undef TQ_ACCESSEURS_REGLAGE

  // ---- the same settings under their other names
  const TypeDomaine& GetDomaineSemaines() const { return GetDomaine(); }
  void SetDomaineSemaines(const TypeDomaine& domaine) { SetDomaine(domaine); }
  TypeEnsembleEtatCours GetEtatsVerrouillageActif1() const { return etatsVerrouillageActif1_; }
  TypeEnsembleEtatCours GetEtatsVerrouillageActif2() const { return etatsVerrouillageActif2_; }
  const TypePlagesDates& GetPlagesDates1() const { return GetPlagesDates(); }
  void SetPlagesDates1(const TypePlagesDates& valeur) { SetPlagesDates(valeur); }
  const TypePlagesDates& GetPlagesDates2() const { return GetPeriodesArchives(); }
  void SetPlagesDates2(const TypePlagesDates& valeur) { SetPeriodesArchives(valeur); }
  const TypeReglagesArchives& GetTableauReglages4() const { return GetOptionsArchives(); }
  void SetTableauReglages4(const TypeReglagesArchives& valeur) { SetOptionsArchives(valeur); }
  const TypeColonnesTriArchives& GetColonnesTriArchives() const { return GetTrisArchives(); }
  void SetColonnesTriArchives(const TypeColonnesTriArchives& valeur) { SetTrisArchives(valeur); }
  const TypeTableauEntiers& GetTableauReglages9() const { return GetTableauEntiers(); }
  void SetTableauReglages9(const TypeTableauEntiers& valeur) { SetTableauEntiers(valeur); }
  uint32_t GetCalendrier() const { return GetCalendrierCourant(); }
  void SetCalendrier(uint32_t calendrier) { SetCalendrierCourant(calendrier); }
  void GetTexteReglage1(std::string& valeur) const { GetChaine1(valeur); }
  void GetTexteReglage2(std::string& valeur) const { GetChaine2(valeur); }
  void SetTexteReglage1(std::string_view valeur) { SetChaine1(valeur); }
  void SetTexteReglage2(std::string_view valeur) { SetChaine2(valeur); }
  TColor GetCouleurReglage() const { return GetCouleurFond(); }
  void SetCouleurReglage(TColor valeur) { SetCouleurFond(valeur); }
  int32_t GetParametre12() const { return GetReglage19(); }
  void SetParametre12(int32_t valeur) { SetReglage19(valeur); }
  int32_t GetParametre13() const { return GetReglage20(); }
  void SetParametre13(int32_t valeur) { SetReglage20(valeur); }
  uint8_t GetParametre16() const { return GetReglage27(); }
  void SetParametre16(uint8_t valeur) { SetReglage27(valeur); }
  uint8_t GetParametre24() const { return GetReglage02(); }
  void SetParametre24(uint8_t valeur) { SetReglage02(valeur); }
  uint8_t GetParametre60() const { return GetReglage66(); }
  void SetParametre60(uint8_t valeur) { SetReglage66(valeur); }

 private:
  // The two rules.
  template <class T>
  void Changer(T& champ, const T& valeur) {
    SetModifie(EstModifie() || !(champ == valeur));
    champ = valeur;
  }
  template <class T>
  void Remplacer(T& champ, const T& valeur) {
    SetModifie(true);
    champ = valeur;
  }
  // The dates of a range moved to the first and last week of domaine.
  void DeplacerPlages(TypePlagesDates& plages, const TypeDomaine& domaine) const;

  TSupNetBase* base_;
  bool modifie_ = false;
  TypeDomaine domaine_;
  uint8_t premierJour_ = 0;
  uint8_t dernierJour_ = 0;
  int32_t nombreJours_ = 0;
  bool placementSurJourFerie_ = false;
  int32_t effectifClasseParDefaut_ = 0;
  int32_t effectifSalleParDefaut_ = 0;
  bool avecColonneMatiereSM_ = true;
  bool parametre17_ = false;
  TypeEnsembleEtatCours etatsVerrouillageActif1_ = 0;
  TypeEnsembleEtatCours etatsVerrouillageActif2_ = EnsembleEtatCours(TypeEtatCours::Impose);
  TypePlagesDates plagesDates_{};
  TypePlagesDates periodesArchives_{};
  TypeReglagesArchives optionsArchives_{};
  TypeColonnesTriArchives trisArchives_{};
  TypeTableauEntiers tableauEntiers_ = {10, 30, -10, -10, 50, 0, 15, 50, -10};
  TypeMarquesGenres marquesParDefautGenres_ = {false, false, false, false, false, true};
  uint32_t calendrierCourant_ = 0;
  Type_ChaineCourte255 chaine1_;
  Type_ChaineCourte255 chaine2_;
  TypeCouleursPersonnalisees couleursPersonnalisees_{};
  // Light grey (red, green and blue 240).
  TColor couleurFond_ = 0xF0F0F0;
  std::unique_ptr<TProprietes> proprietes1_;
  std::unique_ptr<TProprietes> proprietes2_;
  TParametresAffichage parametresAffichage_;
  // Index n for Reglage n; index 0 unused.
  std::array<int32_t, kNombreReglages + 1> reglages_{};
};

// The objects of base, made on first use; those of no base for none.
TParametresUtilisateur& ParametresUtilisateurDe(TSupNetBase* base);
TParametresTraitement& ParametresTraitementDe(TSupNetBase* base);
// The current base's.
TParametresUtilisateur& GetParametresUtilisateur();
TParametresTraitement& GetParametresTraitement();
// Frees both objects of base and makes them again with their defaults (the
// user-parameter stream does it before each read).
void RecreerParametresUtilisateur(TSupNetBase* base);

}  // namespace tq
