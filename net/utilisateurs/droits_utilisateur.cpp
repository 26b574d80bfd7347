/*
 * Works out which of the 50 rights hold for a user on the current server profile. A question about
 * the logged-in user first moves the user table to that user, then moves the profile table to the
 * applicable record, and finally turns a bit set into the Boolean array. Each path that finds no
 * user or no assignment ends in the consultation limit, while a local base skips the look-ups. The
 * look-ups work by moving shared table positions, so guards put them back on exit.
 */
#include "net/utilisateurs/droits_utilisateur.h"

namespace tq {

namespace {

// Null until a routine is installed, which BaseCouranteLocale answers as not local.
TRoutineBaseCouranteLocale baseLocale = nullptr;

TypeEnsembleDroits TousLesDroits() { return EnsembleDroitsParDefaut(); }

void Droits(const TypeEnsembleDroits& ensemble, TypeDroitsUtilisateur& droits) { EnsembleVersDroits(ensemble, droits); }

// Keeps a table's current record across a look-up that moves it.
class TGardePosition {
 public:
  // The push must precede the look-up. The destructor then pops on every exit, early returns
  // included; a copy would pop twice, hence the deleted copy operations.
  explicit TGardePosition(void* tampon) : tampon_(tampon) { XiEmpilerPosition(tampon_); }
  ~TGardePosition() { XiDepilerPosition(tampon_); }
  TGardePosition(const TGardePosition&) = delete;
  TGardePosition& operator=(const TGardePosition&) = delete;

 private:
  void* tampon_;
};

}  // namespace

TypeEnsembleDroits LimiteAdministrationModification() {
  TypeEnsembleDroits e;
  e.InclurePlage(1, 35);
  e.InclurePlage(50, 61);
  return e;
}

TypeEnsembleDroits LimiteConsultation() {
  TypeEnsembleDroits e;
  // Bit 61 (entry 48, editing calendars) changes the planning: never a
  // consultation right.
  e.InclurePlage(50, 60);
  e.InclurePlage(100, 103);
  return e;
}

TypeEnsembleDroits LimiteDuGenre(uint8_t genre) {
  return genre == GG_Administration || genre == GG_Modification ? LimiteAdministrationModification()
                                                                 : LimiteConsultation();
}

// Clears the target first because Inclure only adds bits. Entry 5, for example, sets bit 100. When
// entry 49 is false, bit 54 stays out, and converting the set back goes through the upgrade.
void DroitsVersEnsemble(const TypeDroitsUtilisateur& droits, TypeEnsembleDroits& ensemble) {
  ensemble = TypeEnsembleDroits{};
  for (int i = 0; i < kNombreDroits; ++i)
    if (droits.Droits[i]) ensemble.Inclure(kBitsDroits[i]);
}

void EnsembleVersDroits(const TypeEnsembleDroits& source, TypeDroitsUtilisateur& droits) {
  // Works on a copy so that the upgrade never reaches the caller's set.
  TypeEnsembleDroits ensemble = source;
  // Entry 49 maps to bit 54. A set holding only bit 2 lacks it, so it gains 6 to 23, 26, 30, 31,
  // 32, 54 and 103, then 24 and 25 because of bit 2.
  if (!ensemble.Contient(kBitsDroits[kDroitFormeCourante])) {
    // Sets written before these rights were split off the older ones.
    ensemble.InclurePlage(6, 23);
    for (int bit : {26, 30, 31, 32, 54, 103}) ensemble.Inclure(bit);
    if (ensemble.Contient(1)) {
      ensemble.Inclure(27);
      ensemble.Inclure(33);
    }
    if (ensemble.Contient(2)) {
      ensemble.Inclure(24);
      ensemble.Inclure(25);
    }
  }
  for (int i = 0; i < kNombreDroits; ++i) droits.Droits[i] = ensemble.Contient(kBitsDroits[i]);
}

void InstallerBaseCouranteLocale(TRoutineBaseCouranteLocale routine) { baseLocale = routine; }

bool BaseCouranteLocale() { return baseLocale && baseLocale(); }

void DroitsDuGroupeCourant(TypeDroitsUtilisateur& droits, TBaseUtilisateurs& base) {
  if (BaseCouranteLocale()) return Droits(TousLesDroits(), droits);
  const TypeGroupeUtilisateurs& g = *base.Groupe();
  Droits(g.Droits.Intersection(LimiteDuGenre(g.Genre)), droits);
}

void DroitsUtilisateurCourantSurServeur(TypeDroitsUtilisateur& droits, TBaseUtilisateurs& base) {
  if (BaseCouranteLocale()) return Droits(TousLesDroits(), droits);
  // The branches below may move the profile table. The rights are copied into droits before this
  // guard restores the position.
  TGardePosition garde(base.TamponGroupes());
  if (base.EstUtilisateurCourantSuperviseur()) {
    if (base.ChercherGroupeParDefaut()) return DroitsDuGroupeCourant(droits, base);
    return Droits(LimiteAdministrationModification(), droits);
  }
  if (!base.EstUtilisateurCourantInvite() &&
      base.EstUtilisateurAffecteAuProfilServeur(base.Utilisateur()->Numero, base.GetNumeroProfilServeurCourant()))
    return DroitsDuGroupeCourant(droits, base);
  Droits(LimiteConsultation(), droits);
}

void GetDroitsUtilisateurCourant(TypeDroitsUtilisateur& droits, TBaseUtilisateurs& base) {
  if (BaseCouranteLocale()) return Droits(TousLesDroits(), droits);
  // A base without a current user and a user number of 0 are treated alike.
  const uint32_t numero = base.AvecUtilisateurCourant() ? base.GetNumeroUtilisateurCourant() : 0;
  if (numero == 0) return Droits(LimiteConsultation(), droits);
  TGardePosition garde(base.TamponUtilisateurs());
  // The tests in DroitsUtilisateurCourantSurServeur use the user table's current record, so this
  // search has to succeed before that call.
  if (!base.ChercherUtilisateur(numero)) return Droits(LimiteConsultation(), droits);
  DroitsUtilisateurCourantSurServeur(droits, base);
}

TypeGenreGroupe GenreGroupeUtilisateurConnecte(TBaseUtilisateurs& base) {
  if (BaseCouranteLocale()) return GG_Administration;
  const uint32_t numero = base.AvecUtilisateurCourant() ? base.GetNumeroUtilisateurCourant() : 0;
  if (numero == 0) return GG_Consultation;
  TGardePosition utilisateurs(base.TamponUtilisateurs());
  TGardePosition groupes(base.TamponGroupes());
  if (!base.ChercherUtilisateur(numero) || base.EstUtilisateurCourantInvite()) return GG_Consultation;
  if (base.EstUtilisateurCourantSuperviseur()) return GG_Administration;
  if (!base.EstUtilisateurAffecteAuProfilServeur(numero, base.GetNumeroProfilServeurCourant())) return GG_Consultation;
  const uint8_t genre = base.Groupe()->Genre;
  // A stored kind above 2 becomes consultation, in line with LimiteDuGenre; a 7, say, is never
  // cast to the enum.
  return genre <= GG_Consultation ? static_cast<TypeGenreGroupe>(genre) : GG_Consultation;
}

// Runs the whole look-up on each call, so fetch the array once when testing several entries. An n
// outside 0 to 49 gives false.
bool AvecDroitUtilisateurCourant(int n, TBaseUtilisateurs& base) {
  TypeDroitsUtilisateur droits;
  GetDroitsUtilisateurCourant(droits, base);
  return droits[n];
}

bool AvecDroitCreerCours(TBaseUtilisateurs& base) { return BaseCouranteLocale() || AvecDroitUtilisateurCourant(30, base); }

// Does no search for the logged-in user: the caller must already have placed the user table. Entry
// 35 is bit 28, which the consultation limit lacks.
bool AvecDroitServeurCourant35(TBaseUtilisateurs& base) {
  TypeDroitsUtilisateur droits;
  DroitsUtilisateurCourantSurServeur(droits, base);
  return droits[35];
}

}  // namespace tq
