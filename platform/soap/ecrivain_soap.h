// TEcrivainSoap: writes the SOAP 1.1 answer of an operation, ISO-8859-1, into
// a buffer that the caller reuses from call to call (its capacity is kept).
// Every namespace is declared once, on the Envelope, each with one prefix.
// The wire shapes are described with TInvocateurSoap.
#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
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

  // Appends a code page 1252 text escaped for ISO-8859-1 XML: "&", "<", ">"
  // (and '"' in an attribute) as entities, CR as "&#13;", characters outside
  // Latin-1 as "&#N;", characters that XML 1.0 forbids as "?".
  static void AjouterTexte(std::string& sortie, std::string_view texte, bool attribut = false);

 private:
  struct TReference {
    const void* Valeur;
    const TTypeEnregistre* Type;
  };
  void Preparer(const TTypeCpp& type, int profondeur);
  const TTypeEnregistre& Enregistre(const TTypeCpp& type) const;
  const std::string& NomQualifie(const TTypeCpp& type);
  void EcrireValeur(std::string_view nom, const TTypeCpp& type, const void* valeur, bool avecType);
  void EcrireSimple(const TTypeCpp& type, const void* valeur);
  void EcrireChamps(const TTypeEnregistre& t, const void* valeur);

  std::string* s_ = nullptr;
  const TRegistreTypes* types_ = nullptr;
  bool litteral_ = false, multiRef_ = false;
  std::vector<std::pair<std::string, std::string>> prefixes_;  // namespace, prefix
  std::unordered_map<std::type_index, std::string> noms_;      // qualified names of this answer
  std::vector<TReference> references_;
};

}  // namespace tq
