// The letter templates "LETTRETYPE" and the letters sent "COURRIERENVOYE",
// both kept in the base file from layout 7.0.0.0 on (no older layout). A
// template names its attached file (kind 2 of the attached-file store), its
// recipient kind (0 teachers, 1 students) and category; a letter sent names
// its recipient in the table of its kind (resources for 0, students for 1,
// none for any other kind), its file (kind 3) and the template it came from.
//
// After a load the templates table asks the letter template service for the
// built-in password letter, read from the program's own folder
// ("Courrier/ENS_MOTDEPASSE.COU"), unless a non-modifiable template of its
// label exists; outside input never chooses that path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/chaines/chaine_courte.h"
#include "base/temps/date_heure.h"
#include "base/meta/classes_finalisables.h"
#include "replica/base/net_xi_tq.h"

namespace tq {

// Recipient kinds of letters and SMS.
inline constexpr int32_t kDestinataireRessource = 0;
inline constexpr int32_t kDestinataireEleve = 1;

struct TypeLettreTypeMemoire {
  int32_t Numero;
  uint32_t Ident;
  Type_ChaineCourte40 Libelle;
  int32_t Destinataire;     // 0 resources, 1 students
  int32_t Categorie;
  uint32_t FichierExterne;  // article of "FICHIEREXTERNE"
  TDateTime DateCreation;
  uint8_t EstModifiable;
  uint8_t EstDefaut;
};
static_assert(offsetof(TypeLettreTypeMemoire, Destinataire) == 52);
static_assert(offsetof(TypeLettreTypeMemoire, DateCreation) == 64);
static_assert(sizeof(TypeLettreTypeMemoire) == 80);

struct TypeCourrierEnvoyeMemoire {
  int32_t Numero;
  uint32_t Ident;
  int32_t GenreDestinataire;  // 0 a resource, 1 a student
  uint32_t Destinataire;      // article of the table of its kind; 0 for other kinds
  TDateTime Date;
  Type_ChaineCourte50 Commentaire;
  uint32_t FichierExterne;  // article of "FICHIEREXTERNE"
  uint32_t LettreType;      // article of "LETTRETYPE", 0 for none
};
static_assert(offsetof(TypeCourrierEnvoyeMemoire, FichierExterne) == 76);
static_assert(sizeof(TypeCourrierEnvoyeMemoire) == 88);

inline constexpr int32_t kTailleLettreTypeStockee = 67;
inline constexpr int32_t kTailleCourrierEnvoyeStockee = 79;

inline int64_t TailleEnregistrementLettreType(int64_t nombre) { return nombre * int64_t{sizeof(TypeLettreTypeMemoire)}; }
inline int64_t TailleEnregistrementCourrierEnvoye(int64_t nombre) {
  return nombre * int64_t{sizeof(TypeCourrierEnvoyeMemoire)};
}

// The built-in template: its file under the program's folder, its category.
inline constexpr const char* kDossierCourriers = "Courrier";
inline constexpr const char* kFichierLettreTypeMotDePasse = "ENS_MOTDEPASSE.COU";
inline constexpr int32_t kCategorieLettreTypeMotDePasse = 1;

class TNetLettreType : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetLettreType, TNetXiTQ)
  // Index 3 (label, recipient kind, modifiable descending), unique; index 4
  // (recipient kind, category, label, modifiable).
  static constexpr int kIndexLibelle = 3;
  static constexpr int kIndexDestinataireCategorie = 4;

  TNetLettreType(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  void DeclarerVerificateurs() override;
  // CreerLettreTypeParDefaut from the program's folder.
  void ApresChargement() override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  // The built-in template, asked of the letter template service unless a
  // non-modifiable template of its label and recipient kind 0 exists, from
  // dossier + "Courrier/ENS_MOTDEPASSE.COU" (dossier ends with "/"): a
  // missing or unreadable file makes nothing. It becomes the default unless a
  // template of kind 0 and category 1 whose file exists is the default.
  void CreerLettreTypeParDefaut(const std::string& dossier);
  // The built-in template's label: the translation of
  // "SupLettreTypeDefautMotDePasse", empty when it has none.
  static std::string LibelleLettreTypeParDefaut();

  bool LireLettreType(uint32_t article, TypeLettreTypeMemoire& enregistrement) const;
  // Index 4 order.
  void ListerLettresTypes(int32_t destinataire, int32_t categorie, std::vector<uint32_t>& articles) const;
  bool ExisteNonModifiable(const std::string& libelle, int32_t destinataire) const;
  // Empty when the template does not exist.
  std::string GetNomFichier(uint32_t article) const;
  bool FichierExiste(uint32_t article) const;

  // The name under which a letter file is stored: the name itself. A name
  // that is empty, absolute, or holds "/", "\", ".." or NUL raises EResultat.
  static std::string GetNomFichierStocke(const std::string& nomFichier);
};

class TNetCourrierEnvoye : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetCourrierEnvoye, TNetXiTQ)
  // Index 3 the template; 4 (recipient kind, date); 5 (recipient kind,
  // recipient).
  static constexpr int kIndexLettreType = 3;
  static constexpr int kIndexDestinataireDate = 4;
  static constexpr int kIndexDestinataire = 5;

  TNetCourrierEnvoye(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  void DeclarerVerificateurs() override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  static std::string GetNomFichierStocke(const std::string& nomFichier) {
    return TNetLettreType::GetNomFichierStocke(nomFichier);
  }
  // The table of a recipient kind's articles ("RESSOURCE", "ELEVE"); none
  // for another kind.
  TNetXi* TableDestinataires(int32_t genre) const;

 protected:
  // The recipient through the table of its kind.
  void ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre, int indice,
                               TErreur*& erreurs) override;
  void ApresEcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, uint32_t article,
                                 TErreur*& erreurs) override;
};

// Registers the two tables in the base file (one layout whatever the version).
TNetLettreType* DeclarerTableLettreType(TNetBase* base, const TypeVersion& version);
TNetCourrierEnvoye* DeclarerTableCourrierEnvoye(TNetBase* base, const TypeVersion& version);
TNetLettreType* TableLettresTypesDe(TNetBase* base);
TNetCourrierEnvoye* TableCourriersEnvoyesDe(TNetBase* base);
TNetLettreType* TableLettresTypesCourante();
TNetCourrierEnvoye* TableCourriersEnvoyesCourante();

// Zero-filled.
void InitialiserLettreType(TypeLettreTypeMemoire& enregistrement);
void InitialiserCourrierEnvoye(TypeCourrierEnvoyeMemoire& enregistrement);
// On the current base; no cursor moves. The letters sent from a template /
// to that recipient of that kind, ascending, each once.
void ListerCourriersDeLettreType(uint32_t lettreType, std::vector<uint32_t>& courriers);
void ListerCourriersDeDestinataire(int32_t genre, uint32_t destinataire, std::vector<uint32_t>& courriers);
inline void ListerCourriersDeRessource(int32_t genre, uint32_t destinataire, std::vector<uint32_t>& courriers) {
  ListerCourriersDeDestinataire(genre, destinataire, courriers);
}

// The templates of the current base; no cursor moves.
class TLettreType : public TClasseNonInstanciable {
 public:
  static bool Lire(uint32_t lettreType, TypeLettreTypeMemoire& enregistrement);
  static std::string GetNomFichier(uint32_t lettreType);
  // The file name of an attached file (without folder).
  static std::string GetNomFichierExterne(uint32_t fichierExterne);
  static bool FichierExiste(uint32_t lettreType);
  static void ListerLettresTypes(int32_t destinataire, int32_t categorie, std::vector<uint32_t>& lettresTypes);
  static bool ExisteNonModifiable(const std::string& libelle, int32_t destinataire);
};

}  // namespace tq
