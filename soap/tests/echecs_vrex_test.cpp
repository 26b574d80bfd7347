/*
 * Checks the path from a failure key to the fault a client receives: the key is translated and
 * given its arguments, raised as a remotable exception, and written into the SOAP fault document.
 * Failures of the service add the server's general sentence on a second line, while failures of an
 * argument do not. Sentences about invalid keys go through the composed chain, with a form for one
 * key, two, or more.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/tests/langue_essai.h"
#include "platform/soap/remotable_exception.h"
#include "platform/tests/chemins_essai.h"
#include "soap/catalogue/messages_vrex.h"
#include "soap/messages/cles_messages_vrex.h"

namespace tq {
namespace {

// The texts of the shipped French module.
class EchecsVrex : public essai::TLangueEssai {
 protected:
  // The directory is set after the base class has prepared its state, and before a test translates
  // its first text.
  void SetUp() override {
    essai::TLangueEssai::SetUp();
    TChangementDeLangue::DefinirRepertoireExecutable(CheminEssai("langues"));
  }
};

// Runs the callable and returns a copy of what it raised. If nothing is raised the test is marked
// as failed but goes on with an empty exception; an exception of another type passes through.
template <class F>
ERemotableException Levee(F&& f) {
  try {
    f();
  } catch (const ERemotableException& e) {
    return e;
  }
  ADD_FAILURE() << "nothing raised";
  return ERemotableException("");
}

const TFormesVrex kMatieresInvalides{SupVrexMatieresUneMatiereInvalide, SupVrexMatieresDeuxMatieresInvalides,
                                     SupVrexMatieresTroisMatieresInvalides};

TEST_F(EchecsVrex, ArgumentAndServiceForms) {
  const std::string serveur = TraduireDefaut("SupVrexImplementationsErreurServeur");
  // An empty server sentence would let the comparison of the service form below succeed without
  // proving that it was added.
  ASSERT_FALSE(serveur.empty());
  const ERemotableException argument = Levee([] { LeverEchecVrex(SupVrexMatieresLibelleTropLong_D, 30); });
  EXPECT_EQ(argument.Message(), "Le libellé ne doit pas dépasser 30 caractères.");
  EXPECT_EQ(argument.FaultCode(), "");
  EXPECT_EQ(argument.FaultActor(), "");
  EXPECT_EQ(Levee([] { LeverEchecServiceVrex(SupVrexMatieresCreationImpossible_SS, "Maths", "MA"); }).Message(),
            "Impossible de créer la matière « Maths » (code « MA »).\r\n" + serveur);
  // Without declared arguments the text is used as translated, never formatted.
  EXPECT_EQ(Levee([] { LeverEchecVrex(SupVrexMatieresLibelleVide); }).Message(), "Le libellé ne doit pas être vide.");
  // Declared with more arguments than the suffix says, or fewer.
  EXPECT_EQ(TexteMessageVrex(SupVrexEnseignantsEchecModificationMdPNonAdmin, 7),
            "Seul un administrateur peut modifier le mot de passe de l'enseignant 7.");
  EXPECT_EQ(TexteMessageVrex(SupVrexRegroupementsIdentifiantIntrouvable_SS, "R-1"),
            "Aucun regroupement n'a l'identifiant « R-1 ».");
  // The arguments follow the declaration, not the sentence: "ID" is passed first but appears last
  // in the French text.
  EXPECT_EQ(TexteMessageVrex(SupVrexMatieresCreationIdentifiantImpossible_SS, "ID", "Maths", "MA"),
            "La matière « Maths » (code « MA ») est créée, mais l'identifiant « ID » n'a pas pu lui être donné.");
}

TEST_F(EchecsVrex, ComposedSentencesOfAKeyKind) {
  struct Cas {
    std::initializer_list<uint32_t> cles;
    const char* attendu;
  };
  // Three forms are enough for five keys, as the comma of the third is repeated. The last row is
  // the largest uint32_t, which must not come out as -1.
  for (const Cas& k : {Cas{{12}, "Clé de matière invalide : 12."},
                       Cas{{3, 99}, "Clés de matières invalides : 3 et 99."},
                       Cas{{1, 2, 3, 4, 5}, "Clés de matières invalides : 1, 2, 3, 4 et 5."},
                       Cas{{4294967295u}, "Clé de matière invalide : 4294967295."}}) {
    EXPECT_EQ(PhraseClesVrex(kMatieresInvalides, k.cles), k.attendu);
  }
  TypeChaineComposee chaine;
  InitialiserFormesVrex(kMatieresInvalides, chaine);
  LeverSiClesVrex(chaine);  // no key: nothing raised
  AjouterCleVrex(8, chaine);
  EXPECT_EQ(Levee([&] { LeverSiClesVrex(chaine); }).Message(), "Clé de matière invalide : 8.");
}

// The fault string is the message, escaped once by the fault's writer.
TEST_F(EchecsVrex, FaultDocumentEscapesTheMessage) {
  // The message itself keeps its raw characters, and the document escapes them, so "&" becomes
  // "&amp;" once. The carriage returns must be written as &#13;, because an XML parser turns a
  // literal one into a line feed.
  const std::string texte = TexteMessageVrex(SupVrexMatieresIntrouvable_SS, "a<b&c>", "x\ry");
  EXPECT_EQ(texte, "Aucune matière ne porte le nom « a<b&c> » et le code « x\ry ».");
  const std::string document = DocumentFauteSoap(AvecErreurServeurVrex(texte));
  // Characters outside ASCII as character references.
  EXPECT_NE(document.find("<faultstring>Aucune mati&#232;re ne porte le nom &#171; a&lt;b&amp;c&gt; &#187; et le code "
                          "&#171; x&#13;y &#187;.&#13;\nLe serveur de planification a refus&#233; la demande"),
            std::string::npos)
      << document;
}

}  // namespace
}  // namespace tq
