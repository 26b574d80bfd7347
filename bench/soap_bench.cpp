// SOAP runtime: reading requests, writing answers, the whole call, and the
// DOM reduction of answers to XML Schema base types.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/soap/invocateur_soap.h"
#include "platform/xml/document_xml.h"
#include "tools/essai_soap/port_essai.h"

using namespace tq;

namespace {

// Times the SOAP reader, writer and invoker separately and together, on requests built as strings
// around this envelope opening and kFin. Reading benchmarks load the text into a TLecteurSoap,
// take the first child of the body as the operation, and decode its named accessors into C++
// values. The Invoquer benchmarks pass the same kinds of request through the whole path, and the
// last one rewrites an answer as a DOM. Requests are built before the timed loops. The ns1 prefix
// is for types and ns2 for operations, so the request builders depend on both declarations.
const std::string kEntete =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope"
    " xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
    " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\""
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
    " xmlns:ns1=\"urn:TqEssai\" xmlns:ns2=\"urn:TqEssai-PortEssai\"><SOAP-ENV:Body>";
const std::string kFin = "</SOAP-ENV:Body></SOAP-ENV:Envelope>";

std::string RequeteTousLesCles(int64_t n) {
  return kEntete + "<ns2:TousLesCles><n xsi:type=\"xsd:int\">" + std::to_string(n) + "</n></ns2:TousLesCles>" + kFin;
}

// The size in arrayType has to match the number of items: n = 3 announces "[3]" and sends 1, 2 and
// 3. All values reach the AMinimum of 1.
std::string RequeteFiltrer(int64_t n) {
  std::string r = kEntete + "<ns2:FiltrerCles><ATableau xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"ns1:TTqEssaiCle[" +
                  std::to_string(n) + "]\">";
  for (int64_t i = 0; i < n; ++i) r += "<item>" + std::to_string(i + 1) + "</item>";
  return r + "</ATableau><AMinimum>1</AMinimum></ns2:FiltrerCles>" + kFin;
}

// Members are built in declaration order, so both registries exist before invocateur receives
// them; moving it above them would hand it objects not yet constructed. They are still empty at
// that point and are filled in the constructor's body.
struct TPorts {
  TPorts() : invocateur(invocables, types) {
    EnregistrerPortsEssai(invocables, types, "iso-8859-1", ioHasNamespace);
  }
  TRegistreInvocables invocables;
  TRegistreTypes types;
  TInvocateurSoap invocateur;
};

}  // namespace

static void BM_Soap_LireTousLesCles(benchmark::State& state) {
  TPorts p;
  const std::string requete = RequeteTousLesCles(100);
  // Interface(0) is the first registered, and the operation found is dereferenced directly, so
  // that interface must offer TousLesCles.
  const TDescriptionOperation& op = *p.invocables.Interface(0).ChercherOperation("TousLesCles");
  TLecteurSoap lecteur;
  for (auto _ : state) {
    // Loading is inside the loop, so the time covers parsing the XML as well as decoding.
    lecteur.Charger(requete);
    const int e = lecteur.PremierEnfant(lecteur.Body());
    int32_t n = 0;
    lecteur.Decoder(lecteur.Accesseur(e, "n"), *op.Parties[0].Type, &n, p.types, "n");
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_Soap_LireTousLesCles);

static void BM_Soap_LireTableau(benchmark::State& state) {
  TPorts p;
  const std::string requete = RequeteFiltrer(state.range(0));
  TLecteurSoap lecteur;
  std::vector<TTqEssaiCle> cles;
  for (auto _ : state) {
    lecteur.Charger(requete);
    const int e = lecteur.PremierEnfant(lecteur.Body());
    // Here the type comes from the C++ vector, not from the operation's description as in
    // BM_Soap_LireTousLesCles.
    lecteur.Decoder(lecteur.Accesseur(e, "ATableau"), TypeCpp<std::vector<TTqEssaiCle>>(), &cles, p.types, "ATableau");
    benchmark::DoNotOptimize(cles.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Soap_LireTableau)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oN);

// n items that all name the head of a chain of n references, read whole:
// each reference is followed once (the aim at 30,000 by 30,000: well under
// 100 ms).
static void BM_Soap_LireChaineReferences(benchmark::State& state) {
  TPorts p;
  const int64_t n = state.range(0);
  std::string r = kEntete + "<ns2:FiltrerCles><ATableau>";
  for (int64_t i = 0; i < n; ++i) r += "<i href=\"#c0\"/>";
  r += "</ATableau><AMinimum>1</AMinimum></ns2:FiltrerCles>";
  // Writes the n - 1 links, the value itself being added after the loop. With n = 3, c0 points to
  // c1, c1 to c2, and c2 holds 5, so the three items all decode to 5. Walking the chain afresh for
  // each item would take about n * n steps, 900 million at n = 30,000.
  for (int64_t k = 0; k + 1 < n; ++k) r += "<x id=\"c" + std::to_string(k) + "\" href=\"#c" + std::to_string(k + 1) + "\"/>";
  r += "<x id=\"c" + std::to_string(n - 1) + "\">5</x>" + kFin;
  TLecteurSoap lecteur;
  std::vector<TTqEssaiCle> cles;
  for (auto _ : state) {
    lecteur.Charger(r);
    const int e = lecteur.PremierEnfant(lecteur.Body());
    lecteur.Decoder(lecteur.Accesseur(e, "ATableau"), TypeCpp<std::vector<TTqEssaiCle>>(), &cles, p.types, "ATableau");
    benchmark::DoNotOptimize(cles.data());
  }
  state.SetComplexityN(n);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * r.size()));
}
BENCHMARK(BM_Soap_LireChaineReferences)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

static void BM_Soap_EcrireCles(benchmark::State& state) {
  TPorts p;
  const TDescriptionInterface& i = p.invocables.Interface(0);
  const TDescriptionOperation& op = *i.ChercherOperation("TousLesCles");
  // The port is called directly, once, so the loop times only the writing.
  const std::vector<TTqEssaiCle> cles = TPortEssai().TousLesCles(static_cast<int32_t>(state.range(0)));
  TEcrivainSoap ecrivain;
  std::string sortie;
  int32_t n = 0;
  // The writer takes parameters as untyped pointers, so each must point to the C++ type that the
  // operation describes.
  const void* valeurs[] = {&n};
  for (auto _ : state) {
    ecrivain.Ecrire(sortie, i, op, &cles, valeurs, p.types, true);
    benchmark::DoNotOptimize(sortie.data());
  }
  state.SetComplexityN(state.range(0));
  // Each iteration writes the same keys, so the size of the last answer stands for all of them.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sortie.size()));
}
BENCHMARK(BM_Soap_EcrireCles)->Arg(100)->Arg(1000)->Arg(50000)->Arg(500000)->Complexity(benchmark::oN);

// The whole call: read the request, create the port, call it, write the answer.
static void BM_Soap_InvoquerTousLesCles(benchmark::State& state) {
  TPorts p;
  const std::string requete = RequeteTousLesCles(state.range(0));
  std::string reponse;
  for (auto _ : state) {
    // The action joins the namespace bound to ns2 in kEntete and the operation's name; it must
    // follow if either changes.
    p.invocateur.Invoquer("urn:TqEssai-PortEssai#TousLesCles", requete, reponse);
    benchmark::DoNotOptimize(reponse.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Soap_InvoquerTousLesCles)->RangeMultiplier(10)->Range(100, 1000000)->Complexity(benchmark::oN);

static void BM_Soap_InvoquerFiltrerCles(benchmark::State& state) {
  TPorts p;
  const std::string requete = RequeteFiltrer(state.range(0));
  std::string reponse;
  for (auto _ : state) {
    p.invocateur.Invoquer("", requete, reponse);
    benchmark::DoNotOptimize(reponse.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Soap_InvoquerFiltrerCles)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oN);

// A text of n bytes in and out (Renverser): French text with accents, a
// euro sign and markup characters, sent in UTF-8 as clients do.
std::string RequeteRenverser(int64_t n) {
  // In C++20 a u8 literal is made of char8_t, hence the cast to build a std::string from its
  // bytes. Whole copies are appended, so the text reaches at least n bytes, exceeds n by less than
  // one copy, and never cuts a multibyte character.
  static const std::string kMotif = reinterpret_cast<const char*>(u8"Le cours de mathématiques a lieu à 8 h 30 en salle « B½ » & coûte 5 € ; ");
  std::string texte;
  texte.reserve(static_cast<size_t>(n) + kMotif.size());
  while (static_cast<int64_t>(texte.size()) < n) texte += kMotif;
  std::string echappe;
  for (char c : texte) {
    // The ampersand is the one character of kMotif that must be escaped in element text; adding a
    // "<" to it would need another case here.
    if (c == '&') echappe += "&amp;";
    else echappe += c;
  }
  return kEntete + "<ns2:Renverser><ATexte>" + echappe + "</ATexte></ns2:Renverser>" + kFin;
}

static void BM_Soap_InvoquerRenverser(benchmark::State& state) {
  TPorts p;
  const std::string requete = RequeteRenverser(state.range(0));
  std::string reponse;
  for (auto _ : state) {
    p.invocateur.Invoquer("", requete, reponse);
    benchmark::DoNotOptimize(reponse.data());
  }
  state.SetComplexityN(state.range(0));
  // Counts the n bytes asked for, not the slightly longer escaped request. BM_Soap_LireTexte
  // counts the same way, so the two rates can be compared.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
// Reading the same request alone: what libxml2 and the reader's table cost.
static void BM_Soap_LireTexte(benchmark::State& state) {
  const std::string requete = RequeteRenverser(state.range(0));
  TLecteurSoap lecteur;
  for (auto _ : state) {
    lecteur.Charger(requete);
    benchmark::DoNotOptimize(lecteur.Body());
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Soap_LireTexte)->RangeMultiplier(16)->Range(1 << 10, 1 << 20)->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

BENCHMARK(BM_Soap_InvoquerRenverser)->RangeMultiplier(16)->Range(1 << 10, 1 << 20)->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// Parse an answer of n structures into a DOM, rewrite every attribute that
// names a service key type to its base type, save it in ISO-8859-1.
static void BM_Soap_ReductionDom(benchmark::State& state) {
  TPorts p;
  std::string reponse;
  // The answer is produced once, outside the loop; only the DOM work is timed.
  p.invocateur.Invoquer("", kEntete + "<ns2:Seances><n>" + std::to_string(state.range(0)) + "</n></ns2:Seances>" + kFin,
                        reponse);
  for (auto _ : state) {
    TDocumentXml doc;
    doc.Charger(reponse);
    // Finds the prefix from the namespace it is bound to, since the answer chooses its own: the
    // name of an XPath namespace node is its prefix, for example "ns1", which becomes "ns1:".
    const std::string prefixe = doc.Selectionner("//namespace::node()[.=\"urn:TqEssai\"]").Noeud(0).NomLocal() + ":";
    // Matches on the value, whatever the attribute's name, so plain types and array types are both
    // found.
    TSelectionXml attributs = doc.Selectionner("//@*[starts-with (., \"" + prefixe + "\")]");
    for (size_t i = 0; i < attributs.Nombre(); ++i) {
      TNoeudXml a = attributs.Noeud(i);
      const std::string v = a.Texte();
      const size_t crochet = v.find('[', prefixe.size());
      // With "ns1:TTqEssaiCle[3]" the bracket is at 15 and the prefix has 4 characters, so nom is
      // the 11 characters between them and the value becomes "xsd:unsignedInt[3]". Without a
      // bracket, npos minus the prefix length is still a huge count, which substr cuts at the end
      // of the string.
      const std::string nom = v.substr(prefixe.size(), crochet - prefixe.size());
      if (nom == "TTqEssaiCle") a.DefinirValeur("xsd:unsignedInt" + (crochet == std::string::npos ? "" : v.substr(crochet)));
    }
    // Saving is part of the measured work; using the size keeps the result from being discarded.
    benchmark::DoNotOptimize(doc.Texte("ISO-8859-1", false).size());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Soap_ReductionDom)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
