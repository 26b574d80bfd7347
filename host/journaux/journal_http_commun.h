// The HTTP server's two journals, one file per day each: the event log (an
// HTML page, one script line per answer sent, which a browser shows as a
// table) and the trace (the full text of each request and answer). Each file
// is opened for appending at each event and closed right after, so another
// program may read it between events. Both start inactive. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/core/objet_interfacable.h"
#include "base/core/ressources.h"
#include "base/temps/date_heure.h"
#include "host/http/evenements_http.h"

namespace tq {

TQ_RESSOURCE(JournalHttp, RS_DossierImpossible_S, "Impossible de créer le dossier %s");
TQ_RESSOURCE(JournalHttp, RS_FichierImpossible_S, "Impossible d'ouvrir le fichier %s");

class TJournalHttpCommun : public TObjetInterfacable, public virtual IJournalHttp {
 public:
  TQ_CLASSE(TJournalHttpCommun, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IJournalHttp)

  // "journaux" goes into dossierDonnees; empty: the application's data
  // folder, asked at each event.
  explicit TJournalHttpCommun(std::string dossierDonnees = {});

  bool GetActif() override { return actif_; }
  void SetActif(bool actif) override { actif_ = actif; }

  // The "journaux" folder, with its trailing "/", created when missing
  // (EFCreateError when it cannot be).
  virtual std::string GetRepertoire();
  // Today's file; empty here.
  virtual std::string GetNomFichierCourant();
  virtual std::string GetNomFichier(TDateTime date) { return {}; }

  // The local date and time of the moment of writing (tests set another).
  std::function<TDateTime()> Horloge = Maintenant;

 protected:
  // The folder "journaux/<nom>/", each level created when missing.
  std::string SousRepertoire(std::string_view nom);
  // "yyyy-mm-dd" of the date.
  static std::string NomDuJour(TDateTime date);
  // "hh:nn:ss" of the time of day.
  static std::string HeureLongue(TDateTime moment);
  // Appends texte to the file; a file made here first gets entete. Raises
  // EFOpenError or EWriteError.
  static void AjouterAuFichier(const std::string& nom, std::string_view texte, const std::string* entete);

 private:
  std::string dossierDonnees_;
  bool actif_ = false;
};

// The event log: journaux/evenements/yyyy-mm-dd.log, an HTML page whose
// head (EcrireEntete) shows the lines below it as a sortable table.
class TLogHttpCommun : public TJournalHttpCommun {
 public:
  TQ_CLASSE(TLogHttpCommun, TJournalHttpCommun)
  using TJournalHttpCommun::TJournalHttpCommun;

  std::string GetNomFichier(TDateTime date) override;
  // Server events and answers sent; only an answer writes a line.
  bool Accepte(const TEvenementHttp& e) override;
  void Ecrire(const TEvenementHttp& e) override;

  // The page head, CR LF between lines; the criteria form hidden unless
  // formulaireVisible.
  static std::string EcrireEntete(bool formulaireVisible);
  // The line of one answer, CR LF included. Every item is escaped for a
  // JavaScript string; the path's "/" become the two bytes "\\".
  static std::string LigneEvenement(std::string_view heure, std::string_view ip, std::string_view methode,
                                    std::string_view chemin, int32_t statut, std::string_view texteSupplementaire);
};

// The trace: journaux/traces/yyyy-mm-dd.txt, one block per request header,
// request body and answer. The values of the credential and cookie headers,
// and the passwords a request carries, are written masked.
class TTraceHttpCommun : public TJournalHttpCommun {
 public:
  TQ_CLASSE(TTraceHttpCommun, TJournalHttpCommun)
  using TJournalHttpCommun::TJournalHttpCommun;

  static constexpr std::string_view kMasque = "<masqué>";

  std::string GetNomFichier(TDateTime date) override;
  bool Accepte(const TEvenementHttp& e) override;
  void Ecrire(const TEvenementHttp& e) override;

  // A header line as written: the value of Authorization,
  // Proxy-Authorization and Cookie replaced by kMasque.
  static std::string LigneMasquee(std::string_view ligne);

  // A request body as written: the content of every element whose local
  // name is a password parameter's ("AMotDePasse") replaced by kMasque.
  static std::string CorpsMasque(std::string_view corps);
};

}  // namespace tq
