// The base-parameter stream: the content of the "PARAM" section of the
// timetable base file. Written in the layout of version 7; read in that
// layout or in the one of versions 1 to 6.
//
// A read goes into copies of the sets and of the last-run record, which
// start as the base's own; once the whole stream has read, their values are
// handed to the base's sets. A damaged stream so changes none of them (the
// grid is put back). While reading, changes of the sets stay local (nothing
// is sent).
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "base/chaines/methodes_chaine.h"
#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/flux/flux.h"
#include "base/resultats/exceptions_net.h"
#include "base/resultats/resultat.h"
#include "base/serialisation/binary_formatter.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/settings/parametres_configuration.h"
#include "model/settings/parametres_demi_pension.h"
#include "model/settings/parametres_libelle_heure.h"
#include "model/settings/parametres_site.h"
#include "net/ordres/exceptions_reseau.h"
#include "replica/base/net_xi.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/parametres_etablissement_entete.h"
#include "replica/parameters/parametres_statut_professeur.h"
#include "replica/parameters/parametres_taches.h"
#include "replica/parameters/parametres_temps.h"

namespace tq {

TQ_RESSOURCE(FluxParametresBase, RS_ParametresIncomplets, "Paramètres de base incomplets");
TQ_RESSOURCE(FluxParametresBase, RS_GrilleIncorrecte,
             "Grille des paramètres de base incorrecte : %d places par jour, %d heures par jour");
TQ_RESSOURCE(FluxParametresBase, RS_EnsembleAbsent, "Ensemble de paramètres de base absent : %s");

namespace {

// Twelve 16-bit words, low byte first, taken apart with Mot16.
constexpr int32_t kTailleEntete = 24;
// Twenty 16-bit words that follow the header only in versions 1 to 6.
constexpr int32_t kTailleBlocAncien = 40;
// Two literals because a hexadecimal escape takes every hexadecimal digit that follows it: in a
// single literal the F of FIN would be read as part of the number.
constexpr char kBaliseFin[] = "\x03"
                              "FIN";
// One length byte, then room for up to 255 bytes of text.
constexpr int32_t kTailleNomEtablissementSPR = 256;

// The sets a read or a write goes through, and the last-run record.
struct TEnsemblesFlux {
  // These pointers own nothing. They designate either the base's own sets or the copies, which
  // lets Recopier work in both directions with one type.
  TParametresTemps* Temps = nullptr;
  TParametresDemiPension* DemiPension = nullptr;
  TParametresLibelleHeure* Libelles = nullptr;
  TParametresSite* Site = nullptr;
  TParametresStatutProfesseur* Statut = nullptr;
  TParametresConfiguration* Configuration = nullptr;
  TParametresParametresTaches* Taches = nullptr;
  TParametresEtablissementEntete* Etablissement = nullptr;
  TContexteModele* Contexte = nullptr;
};

// Throws when the set is missing under its name or has another type, so callers use the result
// without testing for null.
template <class T>
T* EnsembleDe(TNetBase* base) {
  auto* e = dynamic_cast<T*>(base->Parametres()->Chercher(T::kNom));
  if (!e)
    throw EExceptionLectureFichier(Ref<IResultat>(
        TErreur::Create(Formater(ChargerRessource(FluxParametresBase_RS_EnsembleAbsent), {T::kNom}))));
  return e;
}

// The base must be a TSupNetBase, which holds the context, and must have its sets. If either is
// lacking, the error names PARAM instead of one set.
TEnsemblesFlux EnsemblesDeLaBase(TNetBase* base) {
  auto* sup = dynamic_cast<TSupNetBase*>(base);
  if (!sup || !base->Parametres())
    throw EExceptionLectureFichier(Ref<IResultat>(
        TErreur::Create(Formater(ChargerRessource(FluxParametresBase_RS_EnsembleAbsent), {"PARAM"}))));
  return {EnsembleDe<TParametresTemps>(base),         EnsembleDe<TParametresDemiPension>(base),
          EnsembleDe<TParametresLibelleHeure>(base),  EnsembleDe<TParametresSite>(base),
          EnsembleDe<TParametresStatutProfesseur>(base), EnsembleDe<TParametresConfiguration>(base),
          EnsembleDe<TParametresParametresTaches>(base), EnsembleDe<TParametresEtablissementEntete>(base),
          &sup->Contexte()};
}

// Sets of the base beside its own, which a first reading fills; kept by the
// base's context from one read to the next.
struct TCopiesEnsembles : TObject {
  explicit TCopiesEnsembles(TNetBase* base)
      : temps(base), demiPension(base), libelles(base), site(base), statut(base), configuration(base),
        taches(base), etablissement(base) {
    // What Nouveau would do after construction.
    for (TParametresBase* e : std::initializer_list<TParametresBase*>{&temps, &demiPension, &libelles, &site, &statut,
                                                                      &configuration, &taches, &etablissement})
      e->ApresConstruction();
  }
  // The pointers lead into this object and are valid only as long as it lives.
  TEnsemblesFlux Ensembles() {
    return {&temps, &demiPension, &libelles, &site, &statut, &configuration, &taches, &etablissement, &contexte};
  }
  TParametresTemps temps;
  TParametresDemiPension demiPension;
  TParametresLibelleHeure libelles;
  TParametresSite site;
  TParametresStatutProfesseur statut;
  TParametresConfiguration configuration;
  TParametresParametresTaches taches;
  TParametresEtablissementEntete etablissement;
  // A context of the copies' own: of its contents, only the record of the last verification is
  // exchanged with the base's context.
  TContexteModele contexte;
};

// The changes of the sets stay here while reading: the base out of
// connection (nothing sent) and in state 0 (its session not marked).
class TLectureLocale {
 public:
  // Notes the connection and state 0 as they were found, so that the destructor can restore them
  // even when a read throws.
  explicit TLectureLocale(TNetBase* base)
      : base_(base), connecte_(base->GetConnecte()), etat0_(base->EstDansEtat(0)) {
    base_->SetConnecte(0);
    if (!etat0_) base_->EntrerDansEtat(0);
  }
  // Undoes the constructor in reverse order. State 0 is left only if this object entered it, so
  // one guard inside another does not end the outer one's state.
  ~TLectureLocale() {
    if (!etat0_) base_->SortirDeEtat(0);
    base_->SetConnecte(connecte_);
  }
  TLectureLocale(const TLectureLocale&) = delete;
  TLectureLocale& operator=(const TLectureLocale&) = delete;

 private:
  TNetBase* base_;
  uint8_t connecte_;
  bool etat0_;
};

// All or nothing: a missing binary access and a short read are both reported as a failed read, so
// the zone is never used half filled.
void LireBrut(IFormatter* r, void* zone, int32_t taille) {
  Ref<IBinaryFormatter> garde;
  IBinaryFormatter* b = AccesBinaire(r, garde);
  if (!b || b->LireValeur(zone, taille) != taille) VerifierLecture(-1);
}

// The header and the 40-byte block: a short read abandons the read.
void LireBlocOuAbandonner(IFormatter* r, uint8_t* zone, int32_t taille) {
  Ref<IBinaryFormatter> garde;
  IBinaryFormatter* b = AccesBinaire(r, garde);
  if (!b || b->LireValeur(zone, taille) != taille)
    throw EExceptionAbandonLecture(
        6, Ref<IResultat>(TErreur::Create(ChargerRessource(FluxParametresBase_RS_ParametresIncomplets))));
}

// Reads and discards, in pieces of at most 256 bytes: 300 would go as 256, then 44. A size of 0
// skips nothing.
void SauterOctets(IFormatter* r, int32_t taille) {
  uint8_t zone[256];
  while (taille > 0) {
    const int32_t n = std::min<int32_t>(taille, sizeof zone);
    LireBrut(r, zone, n);
    taille -= n;
  }
}

// position is a byte offset, not a word number, and the low byte comes first: 0x90 followed by
// 0x00 gives 144.
uint16_t Mot16(const uint8_t* o, int position) {
  return static_cast<uint16_t>(o[position] | o[position + 1] << 8);
}

// Without worked days in the base, the count comes from a default TJoursOuvres.
int32_t NombreJoursOuvres(TNetBase* base) {
  const TJoursOuvres* jours = JoursOuvresDe(base);
  return jours ? jours->GetNombreJoursOuvres() : TJoursOuvres().GetNombreJoursOuvres();
}

// 1 <= hours <= places <= 144, else the format error; then the derived values.
void AppliquerGrille(TNetBase* base, uint32_t places, uint32_t heures) {
  if (places < 1 || places > kMaxPlacesParJour || heures < 1 || heures > places)
    throw EExceptionLectureFichier(Ref<IResultat>(TErreur::Create(Formater(
        ChargerRessource(FluxParametresBase_RS_GrilleIncorrecte), {static_cast<int64_t>(places), static_cast<int64_t>(heures)}))));
  TGrille* g = GrilleDe(base);
  // The hours drop to 1 first so that they never exceed the places between two calls. Going from 8
  // places and 8 hours to 4 and 4, setting the places first would leave 8 hours in 4 places.
  g->SetNbHeuresParJour(1);
  g->SetNbPlacesParJour(static_cast<int32_t>(places));
  g->SetNbHeuresParJour(static_cast<int32_t>(heures));
  // Comes last, because the derived values need both new numbers as well as the count of worked
  // days.
  g->RecalculerGrille(NombreJoursOuvres(base));
}

// ---------------------------------------------------------------- version 7

void LireFlux7(TNetBase* base, IFormatter* r, const TEnsemblesFlux& e) {
  // The calls below follow the order in which EcrireParametresBase writes. A set added or moved on
  // one side only would shift what is read after it.
  uint32_t places = 0, heures = 0;
  VerifierLecture(r->LireCardinal(places));
  VerifierLecture(r->LireCardinal(heures));
  e.Temps->Lire(r);
  e.DemiPension->Lire(r);
  // The grid goes straight into the base, not into a copy, which is why LireParametresBase has to
  // put the old one back after a failure. In both layouts it is in place before CorrigerValeurs
  // runs.
  AppliquerGrille(base, places, heures);
  e.DemiPension->CorrigerValeurs(1);
  e.Libelles->Lire(r);
  e.Site->Lire(r);
  e.Statut->Lire(r);
  e.Configuration->Lire(r);
  e.Taches->Lire(r);
  // The last verification record stands between two markers, written the same way by
  // EcrireParametresBase.
  TParametresBase::LireCanari(r);
  if (!e.Contexte->LireInfosDerniereVerification(r)) VerifierLecture(-1);
  TParametresBase::LireCanari(r);
  e.Etablissement->Lire(r);
  std::string fin;
  // Reading the closing string shows that the stream does not stop right after the last set.
  VerifierLecture(r->LireChaine(fin));
}

// ---------------------------------------------------------------- versions 1 to 6

void LireFluxAncien(TNetBase* base, IFormatter* r, const uint8_t* entete, const TypeVersion& v,
                    const TEnsemblesFlux& e) {
  // The old layout spreads the values over three places: the header, this block, then the stream
  // itself. The stream part has to be consumed in exact order, including the bytes that are only
  // skipped.
  uint8_t bloc[kTailleBlocAncien];
  LireBlocOuAbandonner(r, bloc, kTailleBlocAncien);
  const bool avant4099 = VersionAvant(v, 4, 0, 99);

  // Bytes 6 and 7 of the header are the places per day here; from version 7 on the same bytes hold
  // the build, and the grid follows the header.
  AppliquerGrille(base, Mot16(entete, 6), Mot16(entete, 10));
  const int32_t places = GrilleDe(base)->NbPlacesParJour();
  uint32_t placeDemiJournee = Mot16(entete, 14);
  // One bit per day. Streams before 4.0.99 start at bit 0 and are shifted to start at bit 1: five
  // days, 0x1F, become 0x3E.
  uint32_t jours = Mot16(entete, 12);
  // Days were numbered from 0.
  if (avant4099) jours = (jours & 0x7F) << 1;
  e.Temps->JoursOuvres().SetJoursOuvres(static_cast<TypeEnsembleJours>(jours));
  // A half-day place beyond the end of the day falls back to the middle: with 20 places, 25
  // becomes 10, while 20 itself is kept.
  if (placeDemiJournee > static_cast<uint32_t>(places)) placeDemiJournee = static_cast<uint32_t>(places / 2);
  e.DemiPension->SetPlaceDemiJournee(placeDemiJournee);
  // The defaults come before the stored values set below; called after them, it could overwrite
  // what the stream gave.
  e.DemiPension->InitialiserValeurs();
  e.DemiPension->SetEspacementMinimumClasse(Mot16(entete, 18));
  e.DemiPension->SetEspacementMinimumProfesseur(Mot16(entete, 20));

  e.Configuration->SetGestionParEleves(Mot16(bloc, 24) != 0);
  // Before 4.0.3 the word at 26 is not consulted and the setting is on.
  e.Configuration->SetGestionEffectifSaisi(VersionAvant(v, 4, 0, 3) || Mot16(bloc, 26) != 0);
  e.Statut->SetApportEnAnnuel(Mot16(bloc, 4) == 1);
  e.DemiPension->SetActivation(Mot16(bloc, 10) != 0);
  e.DemiPension->SetDebut(Mot16(bloc, 12));
  e.DemiPension->SetFin(Mot16(bloc, 14));
  e.DemiPension->SetDuree(Mot16(bloc, 16));
  // True unless the low byte is exactly 1: 0 ^ 1 is 1, so true; 1 ^ 1 is 0, so false.
  e.Configuration->SetOldEffectifDesCoursCalcule(((Mot16(bloc, 18) & 0xFF) ^ 1) != 0);
  e.DemiPension->SetRegroupementAutourDP(Mot16(bloc, 20) != 0);
  // Run once activation, start, end and duration are all set, so that the correction sees the
  // values together.
  e.DemiPension->CorrigerValeurs(1);

  int32_t entiers[7];
  // The seven integers are read in one go, then handed out by index below; the number of months
  // set among them comes from the block instead.
  for (int32_t& n : entiers) VerifierLecture(r->LireInteger(n));
  e.Statut->SetApportParDefaut(entiers[0]);
  e.Statut->SetNbMoisParDefaut(Mot16(bloc, 8));
  e.Statut->SetSeuilHSS(entiers[1]);
  e.Statut->SetMaxHSS(entiers[2]);
  e.Statut->SetSeuilHSA(entiers[3]);
  e.Statut->SetMaxHSA(entiers[4]);
  e.Statut->SetCycleT1(entiers[5]);
  e.Statut->SetT3Min(entiers[6]);
  // The block's words at 36 and 38 leave the configuration as it is.
  GrilleDe(base)->RecalculerGrille(NombreJoursOuvres(base));

  double premiere = 0;
  VerifierLecture(r->LireDouble(premiere));
  e.Temps->SetPremiereDate(premiere);
  TypeDomaineHebdomadaire verrouillage;
  LireBrut(r, verrouillage.Octets, sizeof verrouillage.Octets);
  e.Temps->SetDomaineVerrouillage(verrouillage);
  // 21 bytes that only streams before 4.0.99 hold. Left unread, they would be taken for the start
  // of the last verification record.
  if (avant4099) SauterOctets(r, 7 + 14);
  if (!e.Contexte->LireInfosDerniereVerification(r)) VerifierLecture(-1);
  e.Libelles->Lire(r);
  // The size to skip depends on the version, and the tests must go from oldest to newest: 4.0.5
  // satisfies all three conditions but has to skip 140. From 6.0.99 on there is nothing to skip.
  if (VersionAvant(v, 4, 0, 6)) SauterOctets(r, 140);
  else if (avant4099) SauterOctets(r, 144);
  else if (VersionAvant(v, 6, 0, 99)) SauterOctets(r, 168);

  uint8_t genres = 0;
  VerifierLecture(r->LireOctet(genres));
  e.DemiPension->SetGenresRessources(genres);
  std::string html;
  VerifierLecture(r->LireChaine(html));
  // The copy without spaces serves only the test: a name made of spaces counts as empty and gives
  // the default name, while any other is kept as stored, spaces included.
  std::string rogne = html;
  TMethodesChaine::SupprimerEspaces(rogne);
  e.Configuration->SetNomFichierCompletHTML(rogne.empty() ? GetNomFichierHTMLParDefaut(base->GetNomFichier()) : html);
  if (!VersionAvant(v, 4, 0, 12)) {
    bool suivi = false;
    VerifierLecture(r->LireBooleen(suivi));
    e.Configuration->SetSuiviModificationPageHTML(suivi);
  }
  uint8_t spr[kTailleNomEtablissementSPR];
  LireBrut(r, spr, kTailleNomEtablissementSPR);
  // The first byte is the length, at most 255, so the text taken from spr + 1 stays within the 256
  // bytes.
  e.Configuration->SetNomEtablissementSPR(std::string(reinterpret_cast<const char*>(spr + 1), spr[0]));
  e.Taches->LireBlocSauvegarde(r);
  e.Taches->LireBlocArchivage(r);

  // These initial values are what a stream older than 4.0.5 ends up with: both flags off and 5
  // days.
  bool cloture = false, trace = false;
  uint32_t joursJournaux = 5;
  if (!VersionAvant(v, 4, 0, 5)) {
    VerifierLecture(r->LireBooleen(cloture));
    VerifierLecture(r->LireBooleen(trace));
    VerifierLecture(r->LireCardinal(joursJournaux));
  }
  e.Temps->SetClotureAutomatique(cloture);
  e.Configuration->SetConserverTrace(trace);
  e.Configuration->SetJoursConservationJournaux(joursJournaux);
  // One byte that exists only from 4.0.7 up to, but not including, 4.0.99.
  if (!VersionAvant(v, 4, 0, 7) && avant4099) SauterOctets(r, 1);

  bool liens = false;
  if (avant4099) {
    // Old streams hold no site set, and the copy started with the base's values: it is reset here
    // so that the result does not depend on what the base held before.
    e.Site->InitialiserValeurs();
  } else {
    e.Site->Lire(r);
    e.Taches->LireBlocSauvegardeLocale(r);
    uint8_t octet = 0;
    VerifierLecture(r->LireOctet(octet));
    liens = octet != 0;
  }
  e.Configuration->SetLienSelonAutresClasses(liens);
  e.Taches->LireBlocExportationVornexa(r);
  // Before 5.0.6 the copy keeps the value it took from the base. The flag read after it behaves
  // differently: when absent it is set to false.
  if (!VersionAvant(v, 5, 0, 6)) {
    bool modules = false;
    VerifierLecture(r->LireBooleen(modules));
    e.Configuration->SetModulesEtCursusActives(modules);
  }
  bool cfa = false;
  if (!VersionAvant(v, 5, 0, 99)) VerifierLecture(r->LireBooleen(cfa));
  e.Configuration->SetActivationCFA(cfa);
}

// The stream's version from its header: the build at word 3 from major 7,
// at word 11 before.
TypeVersion VersionDeEntete(const uint8_t* entete) {
  TypeVersion v{};
  v.Majeur = Mot16(entete, 0);
  v.Mineur = Mot16(entete, 2);
  v.Release = Mot16(entete, 4);
  v.Build = v.Majeur >= 7 ? Mot16(entete, 6) : Mot16(entete, 22);
  return v;
}

// Every value of the sets of source and its last-run record into cible.
void Recopier(const TEnsemblesFlux& cible, const TEnsemblesFlux& source) {
  // The grid is not among these values. It lives in the base itself, and LireParametresBase saves
  // and restores it separately.
  cible.Temps->RecopierValeurs(*source.Temps);
  cible.DemiPension->RecopierValeurs(*source.DemiPension);
  cible.Libelles->RecopierValeurs(*source.Libelles);
  cible.Site->RecopierValeurs(*source.Site);
  cible.Statut->RecopierValeurs(*source.Statut);
  cible.Configuration->RecopierValeurs(*source.Configuration);
  cible.Taches->RecopierValeurs(*source.Taches);
  cible.Etablissement->RecopierValeurs(*source.Etablissement);
  cible.Contexte->InfosDerniereVerification() = source.Contexte->InfosDerniereVerification();
}

// Only the major number chooses the layout; LireFluxAncien settles the finer differences between
// versions itself.
void LireCorps(TNetBase* base, IFormatter* r, const uint8_t* entete, const TEnsemblesFlux& e) {
  const TypeVersion v = VersionDeEntete(entete);
  if (v.Majeur >= 7) LireFlux7(base, r, e);
  else LireFluxAncien(base, r, entete, v, e);
}

}  // namespace

// The sets are looked up first, so a missing one throws before a single byte is written. The order
// of the writes below is the one LireFlux7 expects.
void EcrireParametresBase(TNetBase* base, IFormatter* w) {
  const TEnsemblesFlux e = EnsemblesDeLaBase(base);
  // The numbers of the file's own version record: the layout that follows.
  TypeVersion programme{};
  base->GetVersionProgramme(programme);
  uint8_t entete[kTailleEntete] = {};
  const uint32_t numeros[4] = {programme.Majeur, programme.Mineur, programme.Release, programme.Build};
  // Fills 8 of the 24 bytes, low byte first: 7.0.7 build 5 gives 07 00 00 00 07 00 05 00. The
  // other 16 bytes stay zero.
  for (int i = 0; i < 4; ++i) {
    entete[2 * i] = static_cast<uint8_t>(numeros[i]);
    entete[2 * i + 1] = static_cast<uint8_t>(numeros[i] >> 8);
  }
  Ref<IBinaryFormatter> garde;
  IBinaryFormatter* b = AccesBinaire(w, garde);
  if (!b || b->EcrireValeur(entete, kTailleEntete) != kTailleEntete)
    throw EWriteError("Paramètres de base : écriture impossible");  // Developer text, not translated.
  const TGrille& g = *GrilleDe(base);
  w->EcrireCardinal(static_cast<uint32_t>(g.NbPlacesParJour()));
  w->EcrireCardinal(static_cast<uint32_t>(g.NbHeuresParJour()));
  e.Temps->Ecrire(w);
  e.DemiPension->Ecrire(w);
  e.Libelles->Ecrire(w);
  e.Site->Ecrire(w);
  e.Statut->Ecrire(w);
  e.Configuration->Ecrire(w);
  e.Taches->Ecrire(w);
  TParametresBase::EcrireCanari(w);
  e.Contexte->EcrireInfosDerniereVerification(w);
  TParametresBase::EcrireCanari(w);
  e.Etablissement->Ecrire(w);
  w->EcrireChaine(kBaliseFin);
}

void LireParametresBase(TNetBase* base, IFormatter* r) {
  const TEnsemblesFlux e = EnsemblesDeLaBase(base);
  // Declared before any change, so its destructor runs after the last one, or while an exception
  // unwinds: the setters called in between send nothing.
  TLectureLocale locale(base);
  // Left first so that the state of an earlier read does not linger; it is entered again only for
  // a stream whose major version is 1.
  base->SortirDeEtat(3);
  uint8_t entete[kTailleEntete];
  LireBlocOuAbandonner(r, entete, kTailleEntete);
  if (Mot16(entete, 0) == 1) base->EntrerDansEtat(3);

  TGrille& g = *GrilleDe(base);
  // The read changes the grid in the base directly, so the old numbers are kept for the catch
  // block.
  const int32_t places = g.NbPlacesParJour(), heures = g.NbHeuresParJour();
  std::unique_ptr<TObject>& copies = e.Contexte->CopiesParametres();
  // Made at the first read and then owned by the context. The cast below relies on this being the
  // only kind of object stored there.
  if (!copies) copies = std::make_unique<TCopiesEnsembles>(base);
  const TEnsemblesFlux c = static_cast<TCopiesEnsembles&>(*copies).Ensembles();
  // The copies start as the base's sets: what a stream leaves unread keeps
  // the base's value.
  Recopier(c, e);
  try {
    LireCorps(base, r, entete, c);
  } catch (...) {
    // Only the copies have changed by now, so the grid is recomputed with the base's own worked
    // days, as it was before the read.
    AppliquerGrille(base, static_cast<uint32_t>(places), static_cast<uint32_t>(heures));
    throw;
  }
  // Reached only when the whole stream has been read; until here the base's sets are untouched.
  Recopier(e, c);
  // The grid was counted with the days the base had before the read.
  g.RecalculerGrille(NombreJoursOuvres(base));
}

// The unnamed Boolean has no effect. A null base, or one without sets, is left as it is.
void ReinitialiserParametresBase(TNetBase* base, bool) {
  if (!base || !base->Parametres()) return;
  GrilleDe(base)->InitialiserGrille(NombreJoursOuvres(base));
  const TEnsemblesFlux e = EnsemblesDeLaBase(base);
  // The time set is absent from this list and keeps its values; the status set is reset
  // separately, after the midday place.
  for (TParametresBase* ensemble : std::initializer_list<TParametresBase*>{e.Configuration, e.Taches, e.Etablissement,
                                                                          e.DemiPension, e.Site, e.Libelles})
    ensemble->InitialiserValeurs();
  {
    // Limits the guard to the one change below: the new midday place is set out of connection,
    // then the former state returns.
    TLectureLocale locale(base);
    e.DemiPension->SetPlaceDemiJournee(e.DemiPension->ChercherPlaceMidi());
  }
  e.Statut->InitialiserValeurs();
  e.Contexte->ViderInfosDerniereVerification();
}

}  // namespace tq
