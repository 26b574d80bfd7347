// The user's print definitions: the options common to every print (e-mail
// texts and recipients, print alert, export folder, mail merge) and one
// property tree per print form, carried as one TLV tree at the end of the
// user parameters stream. One object per base, kept in its model context.
//
// This server registers no print form: both lists start empty, so only the
// common options have effect, and the trees of a stream are kept only under
// keys already listed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/core/objet.h"
#include "base/proprietes/proprietes.h"
#include "base/version/version.h"
#include "net/objets/definition_impression.h"

namespace tq {

class TStream;
class TSupNetBase;

// The PDF output's default export folder: the program's folder, then "PDF".
std::string GetRepertoirePDFParDefaut();

// The recipients of the e-mails: (name, address) pairs in the order added. A
// non-empty address occurs at most once; names may repeat.
class TTableEmailDestinataires {
 public:
  void Vider();
  int Nombre() const { return static_cast<int>(destinataires_.size()); }
  // Exact, case-sensitive.
  bool Contient(std::string_view email) const;
  // False, nothing added, when the address is not empty and already there.
  bool Ajouter(std::string_view nom, std::string_view email);
  // 0-based; ERangeError outside.
  const std::string& GetNom(int i) const;
  const std::string& GetEmail(int i) const;

  // Adds the sub-trees of "EmailsDestinataires" (a duplicate address is
  // dropped); the table is not emptied first.
  void Lire(const TProprietes& arbre);
  // "EmailsDestinataires" emptied (made when missing), then "No<i>.Nom" and
  // "No<i>.Email" for recipient i.
  void Ecrire(TProprietes& arbre) const;

 private:
  struct TDestinataire {
    std::string Nom;
    std::string Email;
  };
  std::vector<TDestinataire> destinataires_;
  std::unordered_set<std::string> emails_;
};

// The e-mail texts (all empty by default) and the recipients.
class TOptionsEmailCommun {
 public:
  enum TypeListe { ML_Etudiant, ML_Enseignant, ML_FicheCours, ML_Salle, ML_Intervenant, kNombreListesMail };

  TTableEmailDestinataires& Destinataires() { return destinataires_; }
  const TTableEmailDestinataires& Destinataires() const { return destinataires_; }
  std::string ObjetListe[kNombreListesMail];
  std::string ContenuListe[kNombreListesMail];
  std::string ObjetCoursSansInfos;
  std::string ContenuCoursSansInfos;
  uint32_t IdentCoursSansInfos = 0;

  // Only the keys present are taken.
  void Lire(const TProprietes& arbre);
  void Ecrire(TProprietes& arbre) const;

 private:
  TTableEmailDestinataires destinataires_;
};

inline constexpr int kNombreChoixRessourceCours = 15;

class TOptionsImpressionCommun {
 public:
  TOptionsImpressionCommun();

  TOptionsEmailCommun& OptionsEmail() { return optionsEmail_; }
  const TOptionsEmailCommun& OptionsEmail() const { return optionsEmail_; }
  bool RemonterExceptions = false;
  bool ParametresPlanningPerdus = false;
  bool AlerteDeclencher = false;
  int32_t AlerteLimite = 100;
  std::string Repertoire;
  bool PublipostageAvecEtiquettes = false;

  // n from 0 to 14; another n answers false and is not stored.
  bool GetChoixRessourceCours(int n) const;
  void SetChoixRessourceCours(int n, bool valeur);

  // Only the keys present are taken.
  void Lire(const TProprietes& arbre);
  void Ecrire(TProprietes& arbre) const;

 private:
  TOptionsEmailCommun optionsEmail_;
  std::array<bool, kNombreChoixRessourceCours> choixRessourceCours_;
};

// A print form: the key under which its tree is kept.
class TDefFormImpression : public TObject {
 public:
  TQ_CLASSE(TDefFormImpression, TObject)
  explicit TDefFormImpression(std::string cle) : Cle(std::move(cle)) {}
  std::string Cle;
};

class TDefinitionImpressionClientSW : public TDefinitionImpression {
 public:
  TQ_CLASSE_META(TDefinitionImpressionClientSW, TDefinitionImpression,
                 ::tq::TMetaClasseDefinitionImpressionDe<TDefinitionImpressionClientSW>)

  TDefinitionImpressionClientSW();
  ~TDefinitionImpressionClientSW() override;

  struct TFormulaire {
    std::string Nom;  // the dotted form name ("PROFESSEURS.GRILLEKRW")
    std::unique_ptr<TDefFormImpression> Definition;
  };
  struct TProprietesFormulaire {
    std::string Cle;
    std::unique_ptr<TProprietes> Arbre;  // none until read
  };
  // Looked up without regard to case, as names are.
  std::vector<TFormulaire> Formulaires;
  std::vector<TProprietesFormulaire> ProprietesFormulaires;

  TOptionsImpressionCommun& OptionsCommunes() { return *optionsCommunes_; }
  const TOptionsImpressionCommun& OptionsCommunes() const { return *optionsCommunes_; }

  // Every form tree freed (the keys stay) and the common options back to
  // their defaults.
  void Reinitialiser();
  // version: the stored version of the user parameters being read. False
  // when a part could not be read (the reader of the user parameters then
  // goes on); never raises.
  bool Lire(TStream& flux, const TypeVersion& version);
  bool Ecrire(TStream& flux) const;

 private:
  // One of the four trees of the layout written by 4.0.99 to 4.0.x.
  bool LireArbreAncien(TStream& flux, int genreImpression);
  TProprietesFormulaire* ChercherProprietes(std::string_view cle);

  std::unique_ptr<TOptionsImpressionCommun> optionsCommunes_;
};

// The key of a print target in the layout of 4.0.99 to 4.0.x: "Genre<name>_"
// and "CibleImprimer" (cible 0) or "CiblePublier" (cible 1), nothing after
// "_" for another target; empty for a genre other than 0, 1, 2, 5, 6.
std::string NomCiblePropriete(int genre, int cible);

// The base's print definitions, kept in its context and made on first use
// (those of no base for none); the current base's.
TDefinitionImpressionClientSW& DefinitionImpressionDe(TSupNetBase* base);
TDefinitionImpressionClientSW& GetDefinitionImpression();

}  // namespace tq
