// The process-wide registry of interlocutors: five slots, each one or none:
// the local interlocutor (made at start), two slots this system only reads
// (notifications and another kind, always none here), the server
// interlocutor and a second server interlocutor. The application installs
// the server interlocutors; all five are freed at the end of the program.
//
// Main thread only: the slots have no lock.
#pragma once

#include "base/meta/classes_finalisables.h"

namespace tq {

class TInterlocuteur;
class TInterlocuteurLocal;
class TInterlocuteurServeur;

class TGestionnaireInterlocuteurs : public TClasseFinalisable<TGestionnaireInterlocuteurs> {
 public:
  static TInterlocuteurLocal* GetInterlocuteurLocal();
  // Setting a slot does not free what it held: the registry owns what it
  // holds at the end only.
  static TInterlocuteurServeur* GetInterlocuteurServeur();
  static void SetInterlocuteurServeur(TInterlocuteurServeur* i);
  static TInterlocuteurServeur* GetInterlocuteurServeurBis();
  static void SetInterlocuteurServeurBis(TInterlocuteurServeur* i);
  static TInterlocuteur* GetInterlocuteurNotifications();
  static TInterlocuteur* GetInterlocuteurAutre();

  // The server interlocutor, unless there is none or it is in exclusive
  // mode: then the local one. Every order made without an interlocutor
  // takes this one.
  static TInterlocuteur* InterlocuteurParDefaut();
  // With both server slots set, the second when it is connected, else the
  // first; with one set, that one; with none, the local interlocutor.
  static TInterlocuteur* InterlocuteurServeurActif();

  // Frees the five slots and clears them (a later use makes a new local one).
  static void Finaliser();
};

// The process-wide server interlocutor (none until the application sets it).
inline TInterlocuteurServeur* GetInterlocuteurServeur() { return TGestionnaireInterlocuteurs::GetInterlocuteurServeur(); }

}  // namespace tq
