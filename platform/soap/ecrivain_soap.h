// TEcrivainSoap: writes the SOAP 1.1 answer of an operation, ISO-8859-1, into
// a buffer that the caller reuses from call to call (its capacity is kept).
// Every namespace is declared once, on the Envelope, each with one prefix.
// The wire shapes are described with TInvocateurSoap.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/soap/registre_invocables.h"
#include "platform/soap/registre_types.h"

namespace tq {

class TEcrivainSoap {
 public:
  // sortie is emptied first. retour is the result (null without one) and
  // valeurs the values of the operation's parts by index. In the encoded
  // form, multiRef puts structures at Body level (else inline). A type
  // without its registration raises ERemotableException.
  void Ecrire(std::string& sortie, const TDescriptionInterface& interface, const TDescriptionOperation& operation,
              const void* retour, const void* const* valeurs, const TRegistreTypes& types, bool multiRef);

  // Appends a code page 1252 text escaped for XML in ASCII: "&", "<", ">"
  // (and '"' in an attribute) as entities, CR and every character outside
  // ASCII as "&#N;", characters that XML 1.0 forbids as "?". An answer so
  // written reads the same whatever encoding a client takes it in.
  static void AjouterTexte(std::string& sortie, std::string_view texte, bool attribut = false);
  // The same, keeping the characters of Latin-1 as they stand (the service
  // description, whose bytes are stored and served as written).
  static void AjouterTexteLatin1(std::string& sortie, std::string_view texte, bool attribut = false);

 private:
  // A type of this answer, resolved once: its registration (null for a
  // simple type of the literal form) and its qualified name.
  struct TTypeReponse {
    const TTypeCpp* Type;
    const TTypeEnregistre* Enregistre;
    std::string Nom;
  };
  struct TReference {
    const void* Valeur;
    const TTypeReponse* Type;
  };
  void Preparer(const TTypeCpp& type, int profondeur);
  const TTypeEnregistre& Enregistre(const TTypeCpp& type) const;
  const TTypeReponse& Resolu(const TTypeCpp& type) const;
  void EcrireValeur(std::string_view nom, const TTypeCpp& type, const void* valeur, bool avecType);
  void EcrireTableauSimple(const TTypeCpp& type, const void* valeur, size_t n);
  void EcrireSimple(const TTypeCpp& type, const TTypeEnregistre* enregistre, const void* valeur);
  void EcrireChamps(const TTypeEnregistre& t, const void* valeur);

  std::string* s_ = nullptr;
  const TRegistreTypes* types_ = nullptr;
  bool litteral_ = false, multiRef_ = false;
  std::vector<std::pair<std::string, std::string>> prefixes_;  // namespace, prefix
  // The answer's types, found by descriptor address: an answer names few.
  std::vector<TTypeReponse> resolus_;
  size_t nombreResolus_ = 0;  // entries of resolus_ in use (their names keep their capacity)
  std::vector<TReference> references_;
  std::string item_;  // the opening tag of the items of one array
  size_t tailleReservee_ = 0;  // the previous answer's size
};

}  // namespace tq
