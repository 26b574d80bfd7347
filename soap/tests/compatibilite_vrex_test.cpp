/*
 * Checks the layer between the SOAP runtime and its clients: the version segment is taken out of
 * the SOAPAction header, the version selects a filter, and the filter holds one conversion for
 * requests and one for answers. A null conversion lets the body through as it stands. With the
 * reduction on, answers are parsed and their attribute values naming simple types of the service
 * are rewritten to the schema base types read from the embedded WSDL. The fixture at the end
 * writes real answers with the runtime, so the reduction is tried on what the service sends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/core/exception.h"
#include "base/fichiers/ressource_texte.h"
#include "platform/soap/ecrivain_soap.h"
#include "soap/catalogue/ports_vrex.h"
#include "soap/compatibilite/compatibilite_vrex.h"
#include "soap/enregistrement_ports.h"

namespace tq {
namespace {

std::string DescriptionVrex() { return TRessourceTexte("VrexDocumentWSDL", "RCDATA").LireTexte(); }

// The version is what stands between the first two colons, and it goes out with one of them: "::"
// gives the action ":" and an empty version. With a single colon nothing is removed. Blanks and
// enclosing quotes are dropped first and a doubled quote becomes one, so "a""b:c" in quotes reads
// as a"b:c.
TEST(CompatibiliteVrex, TheActionLosesItsVersionSegment) {
  TCompatibiliteVrexTq c("", false);
  const struct {
    const char* Valeur;
    const char* Action;
    const char* Version;
  } cas[] = {
      {"urn:TqVrex2009:TqVrexDonnees-PortSalles#NombreSalles", "urn:TqVrexDonnees-PortSalles#NombreSalles",
       "TqVrex2009"},
      {"urn:tqvrex2009:TqVrexDonnees-PortSalles#NombreSalles", "urn:TqVrexDonnees-PortSalles#NombreSalles",
       "tqvrex2009"},
      {"urn:TqVrexDonnees-PortSalles#NombreSalles", "urn:TqVrexDonnees-PortSalles#NombreSalles", ""},
      {"  \"urn:TqVrex2009:TqVrexDonnees-PortSalles#NombreSalles\"\t\r\n",
       "urn:TqVrexDonnees-PortSalles#NombreSalles", "TqVrex2009"},
      {"\"urn:TqVrexDonnees-PortSalles#NombreSalles\"", "urn:TqVrexDonnees-PortSalles#NombreSalles", ""},
      {"\"a\"\"b:c\"", "a\"b:c", ""},
      {"\"urn:sans:fin", "\"urn:fin", "sans"},  // no closing quote: the text as it stands
      {"urn:TqVrex2008:TqVrexDonnees-PortSalles#NombreSalles", "urn:TqVrexDonnees-PortSalles#NombreSalles",
       "TqVrex2008"},
      {"", "", ""},
      {"::", ":", ""},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.Valeur);
    // Both outputs start non-empty, so a row expecting "" proves that the call writes them even
    // when there is no version.
    std::string action = "x", version = "x";
    c.AnalyserSOAPAction(k.Valeur, action, version);
    EXPECT_EQ(action, k.Action);
    EXPECT_EQ(version, k.Version);
  }
}

// The comparison ignores case but not blanks: " TqVrex2009" is refused although the header reader
// would have trimmed its ends. An accepted version has no request conversion and shares the answer
// conversion of FiltreCourant.
TEST(CompatibiliteVrex, OnlyTheCurrentVersionOrNoneIsAccepted) {
  TCompatibiliteVrexTq c(DescriptionVrex(), true);
  for (const char* v : {"TqVrex2009", "tqvrex2009", "TQVREX2009", ""}) {
    SCOPED_TRACE(v);
    TypeFiltreMessagesVrex f = c.GetFiltre(v);
    EXPECT_EQ(f.ConversionRequete, nullptr);
    EXPECT_EQ(f.ConversionReponse, c.FiltreCourant.ConversionReponse);
    EXPECT_NE(f.ConversionReponse, nullptr);
  }
  for (const char* v : {"TqVrex2008", "TqVrex2010", " TqVrex2009", "x"}) {
    SCOPED_TRACE(v);
    try {
      c.GetFiltre(v);
      FAIL();
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "En-tête http SOAPAction incorrect, veuillez vous référer au document WSDL");
    }
  }
  // The base class answers its filter whatever the version.
  TCompatibiliteVrex base("", false);
  EXPECT_EQ(base.GetFiltre("TqVrex1999").ConversionReponse, nullptr);
}

// Appends its letter to the root element's text, to see the order.
class TConversionLettre : public TConversionMessageVrex {
 public:
  explicit TConversionLettre(char c) : c_(c) {}
  void Convertir(TDocumentXml& d) override { d.Racine().DefinirTexte(d.Racine().Texte() + c_); }

 private:
  char c_;
};

// The conversion works on a parsed "<r/>", and the result is written anew with an XML declaration,
// which is why the expected texts begin with one.
std::string Appliquer(const Ref<IConversionMessageVrex>& c) {
  std::string sortie;
  AppliquerConversionMessage("<r/>", sortie, c);
  return sortie;
}

TEST(CompatibiliteVrex, CompositionsRunInTheirOrder) {
  const Ref<IConversionMessageVrex> a(Nouveau<TConversionLettre>('a')), b(Nouveau<TConversionLettre>('b')),
      c(Nouveau<TConversionLettre>('c'));
  const std::string debut = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><r>";
  // The second argument runs first, as in the composition of functions: b appends its letter, then
  // a, hence "ba".
  EXPECT_EQ(Appliquer(ComposerConversions(a, b)), debut + "ba</r>");
  // A null side adds no wrapper: the other conversion comes back as the same object, and two nulls
  // stay null, which keeps the unparsed path open.
  EXPECT_EQ(ComposerConversions(a, nullptr), a);
  EXPECT_EQ(ComposerConversions(nullptr, b), b);
  EXPECT_EQ(ComposerConversions(nullptr, nullptr), nullptr);
  // Requests through A then B then C; answers through C, B, A.
  const TypeFiltreMessagesVrex fa{a, a}, fb{b, b}, fc{c, c};
  const TypeFiltreMessagesVrex f = ComposerFiltres(ComposerFiltres(fa, fb), fc);
  EXPECT_EQ(Appliquer(f.ConversionRequete), debut + "abc</r>");
  EXPECT_EQ(Appliquer(f.ConversionReponse), debut + "cba</r>");
}

TEST(CompatibiliteVrex, WithoutReductionBodiesPassByteForByteUnparsed) {
  TCompatibiliteVrexTq c(DescriptionVrex(), false);
  const TypeFiltreMessagesVrex f = c.GetFiltre("");
  // Not even well-formed: nothing parses it.
  const std::string corps = std::string("<a \xE9\0 & <", 9) + "\r\n";
  // Starting from "avant" shows that the body replaces the output and is not appended to it. The
  // second call starts from the first one's result for the same reason.
  std::string sortie = "avant";
  c.ConvertirRequete(corps, sortie, f);
  EXPECT_EQ(sortie, corps);
  c.ConvertirReponse(corps, sortie, f);
  EXPECT_EQ(sortie, corps);
}

TEST(CompatibiliteVrex, AnAnswerTheParserRefusesRaisesItsReason) {
  TCompatibiliteVrexTq c(DescriptionVrex(), true);
  std::string sortie;
  try {
    c.ConvertirReponse("<a><b></a>", sortie, c.GetFiltre(""));
    FAIL();
  } catch (const Exception& e) {
    EXPECT_FALSE(e.Message().empty());
  }
  // The output is written after a successful parse, so a refused answer leaves no partial text
  // behind.
  EXPECT_TRUE(sortie.empty());
}

TEST(CompatibiliteVrex, TheReductionReadsTheNineteenSimpleTypesOfTheDescription) {
  TReductionTypesSimples r(DescriptionVrex());
  EXPECT_EQ(r.EspaceDeNomsCible, kEspaceServiceVrex);
  EXPECT_EQ(r.TypesDeBase->NombreClefs(), 19);
  EXPECT_EQ(r.TypesDeBase->Valeur("TTqVrexCleMatiere"), "unsignedInt");
  EXPECT_EQ(r.TypesDeBase->Valeur("TTqVrexPlacementSeances"), "NMTOKEN");
  EXPECT_EQ(r.TypesDeBase->Valeur("TTqVrexDuree"), "double");
  EXPECT_EQ(r.TypesDeBase->Valeur("TTqVrexSemaine"), "unsignedShort");
  // An array type is not a simple type and has no entry; looking up an absent name gives the empty
  // string.
  EXPECT_EQ(r.TypesDeBase->Valeur("ArrayOfTTqVrexCleMatiere"), "");
  // A text lacking the elements reduces nothing.
  TReductionTypesSimples vide("<xsd:schema targetNamespace=\"urn:x\"><xsd:simpleType name=\"T\">");
  EXPECT_EQ(vide.EspaceDeNomsCible, "urn:x");
  EXPECT_EQ(vide.TypesDeBase->NombreClefs(), 0);
}

// The answers the runtime writes for operations of the catalogue, one per
// shape of value.
class ReductionReponses : public ::testing::Test {
 protected:
  void SetUp() override { EnregistrerPortsService(invocables_, types_, "iso-8859-1", ioHasNamespace); }

  // Writes an answer as the runtime would. The values are passed as untyped pointers, padded with
  // null to one entry more than the operation has parts, so callers list the leading ones they
  // need. Interface and operation must be registered, since the pointers found are used directly.
  std::string Reponse(const char* interface, const char* operation, const void* retour,
                      std::vector<const void*> valeurs = {}) {
    const TDescriptionInterface* itf = invocables_.Chercher(interface);
    const TDescriptionOperation* op = itf->ChercherOperation(operation);
    valeurs.resize(op->Parties.size() + 1, nullptr);
    std::string s;
    TEcrivainSoap().Ecrire(s, *itf, *op, retour, valeurs.data(), types_, true);
    return s;
  }
  std::string Reduire(const std::string& reponse) {
    TCompatibiliteVrexTq c(description_, true);
    std::string sortie;
    c.ConvertirReponse(reponse, sortie, c.GetFiltre("TqVrex2009"));
    return sortie;
  }

  TRegistreInvocables invocables_;
  TRegistreTypes types_;
  const std::string description_ = DescriptionVrex();
};

// The search resumes after the inserted text, so a replacement containing the searched text is not
// replaced again. The searched text must not be empty, or the loop would not end.
std::string Remplacer(std::string s, const std::string& de, const std::string& par) {
  for (size_t i = s.find(de); i != std::string::npos; i = s.find(de, i + par.size())) s.replace(i, de.size(), par);
  return s;
}

// The expected answer is derived from the unreduced one by plain text replacement, independently
// of the parser. A change anywhere else in the answer therefore shows up as a difference.
TEST_F(ReductionReponses, SimpleTypesOfTheServiceBecomeTheirBaseTypesAndNothingElseChanges) {
  const ArrayOfTTqVrexCleMatiere cles{TTqVrexCleMatiere{3}, TTqVrexCleMatiere{7}};
  const TTqVrexCleMatiere cle{3};
  const double duree = 0.0625;
  const ArrayOfTTqVrexSemaine semaines{TTqVrexSemaine{1}, TTqVrexSemaine{52}};
  const TTqVrexPlacementSeances placement = TTqVrexPlacementSeances::mcPlaceVariable;
  const bool creee = true;
  TTqVrexTypeSeance seance;
  seance.Matiere = cle;
  seance.Duree = duree;
  seance.TableauSalle = {TTqVrexCleSalle{4}};
  seance.TypeCours = "TD";
  const ArrayOfTTqVrexTypeSeance seances{seance};
  const std::string texte = "Génie";
  const struct {
    const char* Interface;
    const char* Operation;
    const void* Retour;
    std::vector<const void*> Valeurs;
  } cas[] = {
      {"ITqVrexMatieres", "ToutesLesMatieres", &cles, {}},
      {"ITqVrexMatieres", "AccederMatiereParIdentifiant", &cle, {}},
      {"ITqVrexCours", "DureeCours", &duree, {}},
      {"ITqVrexCours", "DomaineCours", &semaines, {}},
      {"ITqVrexCours", "PlacementSeancesCours", &placement, {}},
      {"ITqVrexCours", "AccederOuCreerPonderation", &cle, {nullptr, nullptr, &creee}},
      {"ITqVrexCours", "DetailDesSeancesPlaceesDuCours", &seances, {}},
      {"ITqVrexMatieres", "LibelleMatiere", &texte, {}},
  };
  // These three and the sixteen keys added below make up the nineteen entries that the reduction
  // reads from the description.
  std::vector<std::pair<std::string, std::string>> simples = {
      {"TTqVrexDuree", "double"}, {"TTqVrexSemaine", "unsignedShort"}, {"TTqVrexPlacementSeances", "NMTOKEN"}};
  for (const char* cle : {"Matiere", "MatiereType", "Module", "Cursus", "Enseignant", "Promotion", "Diplome",
                          "Partition", "TDOption", "Etudiant", "Regroupement", "Salle", "Cours", "Ponderation",
                          "Famille", "Rubrique"})
    simples.push_back({std::string("TTqVrexCle") + cle, "unsignedInt"});
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Operation);
    const std::string reponse = Reponse(c.Interface, c.Operation, c.Retour, c.Valeurs);
    // The prefix the answer declares for the service namespace.
    // The prefix the answer declares for the service namespace, if it uses it.
    const size_t d = reponse.find("=\"urn:TqVrex\"");
    // Takes the name between the last colon before the declaration's equals sign and that sign:
    // xmlns:NS1="urn:TqVrex" gives "NS1:". An answer that does not declare the namespace gets "-",
    // which makes the replacements below find nothing.
    const std::string prefixe =
        d == std::string::npos ? "-" : reponse.substr(reponse.rfind(":", d) + 1, d - reponse.rfind(":", d) - 1) + ":";
    std::string attendu = reponse;
    for (const auto& [type, base] : simples) {
      // The closing quote, or the bracket of an array dimension, is part of the searched text so
      // that whole names match. Otherwise TTqVrexCleMatiere would also hit the start of
      // TTqVrexCleMatiereType.
      attendu = Remplacer(attendu, "\"" + prefixe + type + "\"", "\"xsd:" + base + "\"");
      attendu = Remplacer(attendu, "\"" + prefixe + type + "[", "\"xsd:" + base + "[");
    }
    // An é that the runtime wrote as one ISO-8859-1 byte leaves the conversion as a character
    // reference, the one difference that does not come from the types.
    attendu = Remplacer(attendu, "\xE9", "&#233;");
    EXPECT_EQ(Reduire(reponse), attendu);
  }
  // The array dimension stays; arrays and structures keep their types.
  const std::string reduite = Reduire(Reponse("ITqVrexMatieres", "ToutesLesMatieres", &cles));
  EXPECT_NE(reduite.find("\"xsd:unsignedInt[2]\""), std::string::npos) << reduite;
  const std::string structure = Reduire(Reponse("ITqVrexCours", "DetailDesSeancesPlaceesDuCours", &seances));
  EXPECT_NE(structure.find("TTqVrexTypeSeance"), std::string::npos);
  EXPECT_NE(structure.find("xsi:type=\"SOAP-ENC:Array\""), std::string::npos);
}

// In the first row the result takes the prefix x that the answer binds to the schema namespace,
// not a fixed "xsd". The undeclared prefix tq, the unknown type and the array type show what must
// stay.
TEST_F(ReductionReponses, PrefixesAreTheAnswersOwnAndOtherPrefixesAreLeftAlone) {
  const struct {
    const char* Reponse;
    const char* Attendu;
  } cas[] = {
      // Other prefixes than the answer's own: the declared ones count.
      {"<e xmlns:s=\"urn:TqVrex\" xmlns:x=\"http://www.w3.org/2001/XMLSchema\" a=\"s:TTqVrexCleCours[2]\" "
       "b=\"tq:TTqVrexCleCours\" c=\"s:TTqVrexCleInconnue\" d=\"s:ArrayOfTTqVrexCleCours\"/>",
       "<e xmlns:s=\"urn:TqVrex\" xmlns:x=\"http://www.w3.org/2001/XMLSchema\" a=\"x:unsignedInt[2]\" "
       "b=\"tq:TTqVrexCleCours\" c=\"s:TTqVrexCleInconnue\" d=\"s:ArrayOfTTqVrexCleCours\"/>"},
      // Declared deeper than an attribute that uses them.
      {"<e a=\"s:TTqVrexSemaine\"><f xmlns:s=\"urn:TqVrex\" xmlns:x=\"http://www.w3.org/2001/XMLSchema\" "
       "b=\"s:TTqVrexSemaine\"/></e>",
       "<e a=\"x:unsignedShort\"><f xmlns:s=\"urn:TqVrex\" xmlns:x=\"http://www.w3.org/2001/XMLSchema\" "
       "b=\"x:unsignedShort\"/></e>"},
      // Without the schema namespace declared, nothing changes.
      {"<e xmlns:s=\"urn:TqVrex\" a=\"s:TTqVrexSemaine\"/>", "<e xmlns:s=\"urn:TqVrex\" a=\"s:TTqVrexSemaine\"/>"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Reponse);
    EXPECT_EQ(Reduire(c.Reponse), std::string("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>") + c.Attendu);
  }
}

}  // namespace
}  // namespace tq
