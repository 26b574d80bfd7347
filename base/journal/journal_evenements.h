// The event journal: notable events of the program appended, one script
// line each, to a file that is also a web page. The page's own head (style
// sheet and script, written once at the start of each file) shows the
// events as a filterable table, newest first. The file is written in UTF-8
// and rotated past a size limit, the last ten copies kept.
//
// Events belong to declared categories; an event is recorded when its level
// is at most its category's NiveauMax, and a category of level 0 is
// inactive. Recording never raises: a failure loses the event. Main thread
// only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/containers/associations.h"
#include "base/core/objet_interfacable.h"
#include "base/meta/classes_finalisables.h"
#include "base/core/ressources.h"

namespace tq {

TQ_RESSOURCE(I_JournalEvenements, RS_PrioriteInfo, "Informations");
TQ_RESSOURCE(I_JournalEvenements, RS_PrioriteErreur, "Anomalie");
TQ_RESSOURCE(JournalEvenements, RS_TailleMaximale, "Taille maximale atteinte");
TQ_RESSOURCE(JournalEvenements, RS_SauvegardeDans, "Sauvegarde dans le fichier : ");

class TCategorie : public TObject {
 public:
  TQ_CLASSE(TCategorie, TObject)

  std::string Nom;
  std::string Libelle;  // written into each event line
  // Kept as declared; the journal does not use them.
  std::string Texte;
  bool Booleen = false;
  int Entier = 0;
  int NiveauMax = 0;
};

struct IJournalEvenements : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{BE4C30A3-9420-45EA-9283-8518D5A630CE}");
  // Texts in code page 1252.
  virtual void AjouterEvenement(const std::string& categorie, const std::string& priorite,
                                const std::string& description, const std::string& detail, int niveau) = 0;
};

class TJournalEvenements : public TObjetInterfacable, public virtual IJournalEvenements {
 public:
  TQ_CLASSE(TJournalEvenements, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IJournalEvenements)

  static constexpr int64_t kTailleMaximale = 1000000;
  static constexpr int kNombreCopies = 10;

  // Empty texts take their defaults: the application's data folder, the
  // sub-folder "JournalEvenements", the base name "Journal". Paths in code
  // page 1252. When the data folder cannot be had, the reason goes to the
  // standard error and nothing is ever recorded.
  explicit TJournalEvenements(const std::string& dossier = {}, const std::string& sousDossier = {},
                              const std::string& nomBase = {});
  ~TJournalEvenements() override;

  // One signature for every declaring unit: name (the key), label, then the
  // text, flag and integer kept unused, then the level (0: inactive).
  // Declaring a name again replaces its category.
  void DeclarerCategorie(const std::string& nom, const std::string& libelle, const std::string& texte = {},
                         bool booleen = false, int entier = 0, int niveauMax = 1);
  const TCategorie* Categorie(const std::string& nom) const;

  void AjouterEvenement(const std::string& categorie, const std::string& priorite,
                        const std::string& description, const std::string& detail, int niveau) override;

  // The journal file; empty when there is no folder.
  std::string NomFichier() const;
  std::string Dossier() const { return dossier_; }
  void SetTailleMaximale(int64_t t) { tailleMaximale_ = t; }

  // The text of a JavaScript string literal inside an HTML script element:
  // backslash, quotes, "<", every control character, U+2028 and U+2029 are
  // escaped. utf8 is UTF-8; a malformed sequence becomes U+FFFD.
  static std::string EchapperJavaScript(std::string_view utf8);
  // One event line, CR LF included: the seven fields (UTF-8) escaped.
  static std::string LigneEvenement(const std::array<std::string, 7>& champs);
  // The page head, UTF-8, CR LF included.
  static const std::string& EnTete();

 private:
  // An event line with the given stamp; false when it could not be written.
  bool Ecrire(const TCategorie& c, const std::string& priorite, const std::string& description,
              const std::string& detail, const std::string& processus, const std::string& date,
              const std::string& heure);
  bool Ouvrir();
  void Fermer();
  void Sauvegarder(const std::string& processus, const std::string& date, const std::string& heure,
                   const std::string& horodatage);

  std::string dossier_;
  std::string nomBase_ = "Journal";
  std::string extension_ = ".log";
  std::string prefixeCopie_ = "Backup";
  int64_t tailleMaximale_ = kTailleMaximale;
  int nombreCopies_ = kNombreCopies;
  TAssociationStringObject categories_{true};
  int fichier_ = -1;
};

// The journal of the program.
class TSingletonJournalEvenements : public TClasseFinalisable<TSingletonJournalEvenements> {
 public:
  // Created on first use with every default.
  static TJournalEvenements* Instance();
  static void DeclarerCategorie(const std::string& nom, const std::string& libelle, const std::string& texte = {},
                                bool booleen = false, int entier = 0, int niveauMax = 1);
  // Only when the journal exists: an event never creates it.
  static void AjouterEvenement(const std::string& categorie, const std::string& priorite,
                               const std::string& description, const std::string& detail, int niveau);
  static bool Existe();
  static void Finaliser();
};

}  // namespace tq
