/*
 * Separates the version from a SOAP action, chooses the message filter for that version and
 * rewrites XML messages through the filter's conversions. The action is analysed first, its
 * version selects the filter, and that same filter then serves both the request and its answer.
 * Each conversion edits one parsed document in place, so composed conversions share a single parse
 * and a single write. The type reduction reads the service description once, when it is built, and
 * afterwards only consults what it gathered.
 */
#include "soap/compatibilite/compatibilite_vrex.h"

#include <algorithm>
#include <vector>

#include "base/core/exception.h"
#include "base/text/collation.h"

namespace tq {

namespace {

constexpr std::string_view kEspaceSchema = "http://www.w3.org/2001/XMLSchema";
constexpr std::string_view kDeclarationReponse = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>";

// Blanks and control characters off both ends.
std::string_view SansBlancs(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// One pair of enclosing double quotes removed, a doubled quote inside read
// as one; a text without its closing quote stays as it is.
std::string SansGuillemets(std::string_view s) {
  if (s.empty() || s.front() != '"') return std::string(s);
  std::string r;
  // Starts after the opening quote: "a""b" in quotes reads as a"b once the doubled quote is
  // merged.
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i] != '"') {
      r += s[i];
    } else if (i + 1 < s.size() && s[i + 1] == '"') {
      r += '"';
      ++i;
    } else {
      // The closing quote ends the value; whatever follows it is dropped.
      return r;
    }
  }
  // No closing quote was reached, so the partial result is discarded and the opening quote stays.
  return std::string(s);
}

// The document as the runtime writes its answers: ISO-8859-1 declared, every
// character outside ASCII as a character reference, no line break added.
std::string TexteReponse(const TDocumentXml& document) {
  // ASCII output is also valid ISO-8859-1, so the declaration can be exchanged below without
  // converting the body.
  const std::string ascii = document.Texte("ASCII", false);
  // Cuts off the declaration already written, if there is one, with the line break after it;
  // otherwise the body starts at 0.
  size_t debut = ascii.find("?>");
  debut = debut == std::string::npos ? 0 : debut + 2;
  if (debut < ascii.size() && ascii[debut] == '\n') ++debut;
  size_t fin = ascii.size();
  if (fin > debut && ascii[fin - 1] == '\n') --fin;
  std::string r(kDeclarationReponse);
  r.append(ascii, debut, fin - debut);
  return r;
}

}  // namespace

void TConversionMessageVrexComposee::Convertir(TDocumentXml& document) {
  if (Seconde) Seconde->Convertir(document);
  if (Premiere) Premiere->Convertir(document);
}

// Searches the text for exact spellings and does not parse XML: name must directly follow
// xsd:simpleType, and one blank must precede the xsd:restriction. Each simple type is expected to
// have its restriction before the next one begins. An early return keeps the types gathered so
// far.
TReductionTypesSimples::TReductionTypesSimples(std::string_view description)
    : TypesDeBase(Nouveau<TAssociationStringString>(std::string())) {
  constexpr std::string_view kSchema = "<xsd:schema targetNamespace=\"";
  constexpr std::string_view kSimple = "<xsd:simpleType name=\"";
  constexpr std::string_view kBase = " <xsd:restriction base=\"xsd:";
  size_t p = description.find(kSchema);
  // The target namespace stays empty here, which makes Convertir leave every document alone.
  if (p == std::string_view::npos) return;
  p += kSchema.size();
  const size_t q = description.find('"', p);
  if (q == std::string_view::npos) return;
  EspaceDeNomsCible = std::string(description.substr(p, q - p));
  for (p = description.find(kSimple, q); p != std::string_view::npos; p = description.find(kSimple, p)) {
    p += kSimple.size();
    const size_t finNom = description.find('"', p);
    if (finNom == std::string_view::npos) return;
    size_t b = description.find(kBase, finNom);
    if (b == std::string_view::npos) return;
    b += kBase.size();
    const size_t finBase = description.find('"', b);
    if (finBase == std::string_view::npos) return;
    TypesDeBase->Associer(std::string(description.substr(p, finNom - p)),
                          std::string(description.substr(b, finBase - b)));
    p = finBase;
  }
}

void TReductionTypesSimples::Convertir(TDocumentXml& document) {
  // One walk in document order: the first declarations of the target and
  // schema namespaces give the prefixes, then every attribute is looked at.
  // Attributes met before both are known are looked at again after the walk.
  std::string service, schema;
  bool serviceTrouve = false, schemaTrouve = false, attributsAvant = false;
  auto reduire = [&](TNoeudXml a) {
    const std::string valeur = a.Texte();
    if (valeur.compare(0, service.size(), service) != 0) return;
    const size_t crochet = valeur.find('[', service.size());
    // With the prefixes "ns1:" and "xsd:", "ns1:TCle[2]" has its bracket at 8, so the name is the
    // 4 characters "TCle"; if its base is "int", the value becomes "xsd:int[2]".
    const size_t fin = crochet == std::string::npos ? valeur.size() : crochet;
    const std::string base = TypesDeBase->Valeur(valeur.substr(service.size(), fin - service.size()));
    // An empty base means that the name is not a known simple type, and the value stays.
    if (!base.empty()) a.DefinirValeur(schema + base + valeur.substr(fin));
  };
  // An explicit stack, so that deeply nested documents do not deepen the call stack.
  std::vector<TNoeudXml> pile;
  auto parcourir = [&](bool declarations) {
    pile.assign(1, document.Racine());
    while (!pile.empty()) {
      const TNoeudXml n = pile.back();
      pile.pop_back();
      if (!n.EstElement()) continue;
      // Declarations are read before the element's own attributes, so an element that declares the
      // last missing prefix is reduced in the same visit.
      if (declarations && !(serviceTrouve && schemaTrouve)) {
        std::string prefixe;
        if (!serviceTrouve && n.DeclareEspace(EspaceDeNomsCible, prefixe)) {
          service = prefixe + ":";
          serviceTrouve = true;
        }
        if (!schemaTrouve && n.DeclareEspace(kEspaceSchema, prefixe)) {
          schema = prefixe + ":";
          schemaTrouve = true;
        }
      }
      if (TNoeudXml a = n.PremierAttribut()) {
        if (serviceTrouve && schemaTrouve) {
          for (; a; a = a.Suivant()) reduire(a);
        } else {
          attributsAvant = true;
        }
      }
      const size_t taille = pile.size();
      for (TNoeudXml e = n.PremierEnfant(); e; e = e.Suivant())
        if (e.EstElement()) pile.push_back(e);
      // Reverses only the children just pushed, so that the first child is popped first: A, B, C
      // are stacked as C, B, A. Without this the walk would leave document order and another
      // declaration could be met first.
      std::reverse(pile.begin() + static_cast<std::ptrdiff_t>(taille), pile.end());
    }
  };
  if (EspaceDeNomsCible.empty()) return;
  parcourir(true);
  // Without both prefixes nothing can be rewritten; with no attribute met too early, the first
  // walk has already done everything.
  if (!(serviceTrouve && schemaTrouve) || !attributsAvant) return;
  // Attributes seen before the prefixes were known: once more, all of them
  // (those already reduced name the schema prefix now, which is not the
  // service's).
  parcourir(false);
}

Ref<IConversionMessageVrex> ComposerConversions(const Ref<IConversionMessageVrex>& premiere,
                                                const Ref<IConversionMessageVrex>& seconde) {
  if (premiere && seconde) return Ref<IConversionMessageVrex>(Nouveau<TConversionMessageVrexComposee>(premiere, seconde));
  if (premiere) return premiere;
  return seconde;
}

TypeFiltreMessagesVrex ComposerFiltres(const TypeFiltreMessagesVrex& a, const TypeFiltreMessagesVrex& b) {
  // ComposerConversions runs its second argument first, hence the swapped arguments for requests:
  // they go through a then b, and answers come back through b then a.
  return {ComposerConversions(b.ConversionRequete, a.ConversionRequete),
          ComposerConversions(a.ConversionReponse, b.ConversionReponse)};
}

void AppliquerConversionMessage(std::string_view entree, std::string& sortie,
                                const Ref<IConversionMessageVrex>& conversion) {
  // Emptied before entree is read, so entree must not be a view of sortie. When parsing fails,
  // sortie stays empty.
  sortie.clear();
  if (!conversion) {
    sortie.assign(entree);
    return;
  }
  TDocumentXml document;
  std::string erreur;
  if (!document.Charger(entree, &erreur)) throw Exception(erreur);
  conversion->Convertir(document);
  sortie = TexteReponse(document);
}

void ConvertirRequeteAvecFiltre(const TypeFiltreMessagesVrex& filtre, std::string_view entree, std::string& sortie) {
  AppliquerConversionMessage(entree, sortie, filtre.ConversionRequete);
}

void ConvertirReponseAvecFiltre(const TypeFiltreMessagesVrex& filtre, std::string_view entree, std::string& sortie) {
  AppliquerConversionMessage(entree, sortie, filtre.ConversionReponse);
}

TCompatibiliteVrex::TCompatibiliteVrex(std::string_view description, bool uniquementTypesSimples) {
  // Only answers get a conversion; ConversionRequete stays null, so requests are copied unparsed.
  if (uniquementTypesSimples)
    FiltreCourant.ConversionReponse = Ref<IConversionMessageVrex>(Nouveau<TReductionTypesSimples>(description));
}

void TCompatibiliteVrex::AnalyserSOAPAction(std::string_view valeur, std::string& action, std::string& version) {
  const std::string texte = SansGuillemets(SansBlancs(valeur));
  const size_t p1 = texte.find(':');
  const size_t p2 = p1 == std::string::npos ? std::string::npos : texte.find(':', p1 + 1);
  if (p2 == std::string::npos) {
    action = texte;
    version.clear();
    return;
  }
  // For "urn:TqVrex2009:X#Op", p1 is 3 and p2 is 14, so the version is the 10 characters from 4.
  // The action keeps the second colon and gives "urn:X#Op".
  version = texte.substr(p1 + 1, p2 - p1 - 1);
  action = texte.substr(0, p1) + texte.substr(p2);
}

TypeFiltreMessagesVrex TCompatibiliteVrex::GetFiltre(std::string_view) { return FiltreCourant; }

void TCompatibiliteVrex::ConvertirRequete(std::string_view requete, std::string& sortie,
                                          const TypeFiltreMessagesVrex& filtre) {
  ConvertirRequeteAvecFiltre(filtre, requete, sortie);
}

void TCompatibiliteVrex::ConvertirReponse(std::string_view reponse, std::string& sortie,
                                          const TypeFiltreMessagesVrex& filtre) {
  ConvertirReponseAvecFiltre(filtre, reponse, sortie);
}

TypeFiltreMessagesVrex TCompatibiliteVrexTq::GetFiltre(std::string_view version) {
  if (TextesEgaux(version, kVersionCourante)) return FiltreCourant;
  // Requests pass FiltrePrecedent2, FiltrePrecedent1, then FiltreCourant, and answers the reverse.
  // While both older filters are empty, this yields the conversions of FiltreCourant themselves.
  TypeFiltreMessagesVrex filtre = ComposerFiltres(ComposerFiltres(FiltrePrecedent2, FiltrePrecedent1), FiltreCourant);
  // Only an action without a version gets the composed filter.
  if (!version.empty()) throw Exception(ChargerRessource(SupVrexCompat_RS_VersionInconnue));
  return filtre;
}

}  // namespace tq
