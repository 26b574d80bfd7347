/*
 * Holds the library's debugging switches in one process-wide record and describes them as an
 * option set. OptionsLibrairies builds the record on its first call and then returns the same one.
 * Declarer lists the switches once, and the base class runs that list in either direction between
 * the record and its trees.
 */
#include "base/options/options_librairies.h"

namespace tq {

void TOptionsLibrairies::PrendrePreReglagesDebug() {
  AsmInt3 = true;
  DebugXi = true;
  VerifXiModifie = true;
  CheckIndexes = false;
  IgnoreCheckCurrent = false;
  NetBaseAffichageTrace = true;
  ResultatBaseTracer = true;
  ResultatBaseTracerPileAppel = false;
  ResultatBaseProfondeurPileAppels = 5;
}

TOptionsLibrairies& OptionsLibrairies() {
  static TOptionsLibrairies* options = [] {
    auto* o = new TOptionsLibrairies;  // lives to the end of the program
    if (o->Debug) {
      o->PrendrePreReglagesDebug();
      // Passes the record explicitly, because the constructor's default argument would call
      // OptionsLibrairies again while its static is still being initialised.
      TOptionsWrapperLibrairies(*o).Charger();
    }
    return o;
  }();
  return *options;
}

// The defaults given here repeat the member initialisers of TOptionsLibrairies, so a change to one
// needs the same change in the other.
void TOptionsWrapperLibrairies::Declarer(bool lecture) {
  TOptionsLibrairies& o = options_;
  DeclarerBooleen("debug", o.Debug, lecture, "active le mode de debug (accès aux menus + infos détaillées)", false);
  DeclarerGroupe("assertions");
  DeclarerBooleen("assertions.asm_int_3", o.AsmInt3, lecture, "point d'arrêt automatique sur assertion fausse", false);
  DeclarerGroupe("trace");
  DeclarerBooleen("trace.actif", o.TraceActif, lecture, "activation des traces", false);
  DeclarerGroupe("xi");
  DeclarerBooleen("xi.debugxi", o.DebugXi, lecture, "debug des xi", false);
  DeclarerBooleen("xi.verifximodifie", o.VerifXiModifie, lecture, "vérification de non validation", false);
  DeclarerBooleen("xi.checkIndexes", o.CheckIndexes, lecture, "vérification des indexes", false);
  DeclarerBooleen("xi.IgnoreCheckCurrent", o.IgnoreCheckCurrent, lecture,
                  "ignore interdiction usage article \"courant\"", true);
  // No group is declared for "netbase": the sub-tree appears when this path is added.
  DeclarerBooleen("netbase.affichageTrace", o.NetBaseAffichageTrace, lecture,
                  "Affichage du compte rendu de la lecture et écriture", false);
  DeclarerGroupe("resultatbase");
  DeclarerBooleen("resultatbase.tracer", o.ResultatBaseTracer, lecture,
                  "trace dans le journal des événements la levée d'un TResultatBase", false);
  DeclarerBooleen("resultatbase.tracerpileappel", o.ResultatBaseTracerPileAppel, lecture,
                  "trace dans le journal des événements la pile d'appels après la levée d'un TResultatBase", false);
  DeclarerInteger("resultatbase.profondeurpileappels", o.ResultatBaseProfondeurPileAppels, lecture,
                  "Profondeur pile d'appels (-1 pour tracer la pile complète)", -1);
}

}  // namespace tq
