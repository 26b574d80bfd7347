/*
 * Checks the two registries that map C++ types and service interfaces to their names in SOAP
 * messages. The type tests register, replace and remove entries, then look them up by C++ type and
 * by name with namespace to see that both routes agree. The interface tests derive operations from
 * C++ method signatures and tie an implementing class to an interface. Each test builds its own
 * registry, so they do not depend on the order in which they run.
 */
#include <gtest/gtest.h>

#include "platform/soap/registre_invocables.h"
#include "platform/soap/registre_types.h"

namespace tq {
namespace {

// A distinct type from uint32_t for typeid, so it can have an entry and a name of its own.
enum class TCleRegistres : uint32_t {};
enum class TCouleur { Rouge, Vert };
struct TPoint {
  int32_t X = 0, Y = 0;
};

// Supplies signatures for the registry to analyse. The tests create an instance but call none of
// these methods, so the bodies return placeholders.
class TPortRegistre : public TInvokableClass {
 public:
  std::vector<TCleRegistres> Lister(int32_t n, const std::string& filtre) { return {}; }
  int32_t Diviser(int32_t a, int32_t b, int32_t& reste) const { return 0; }
  void Rien() {}
};

TEST(RegistreTypes, XmlSchemaTypesComeFirstAndDoubleCanTakeTheServiceName) {
  TRegistreTypes types;
  std::vector<std::string> noms;
  for (size_t i = 0; i < types.Nombre(); ++i) {
    EXPECT_EQ(types.Entree(i).EspaceDeNoms, kEspaceXsd);
    noms.push_back(types.Entree(i).Nom);
  }
  EXPECT_EQ(noms, (std::vector<std::string>{"string", "boolean", "int", "unsignedInt", "unsignedShort", "double",
                                            "date", "dateTime"}));
  // The first removal finds the built-in entry and the second finds nothing, which the two results
  // tell apart.
  EXPECT_TRUE(types.Desenregistrer<double>());
  EXPECT_FALSE(types.Desenregistrer<double>());
  EXPECT_EQ(types.Chercher(typeid(double)), nullptr);
  types.RegistrerBase<double>("TDuree", "urn:s");
  ASSERT_NE(types.Chercher(typeid(double)), nullptr);
  EXPECT_EQ(types.Chercher(typeid(double))->Nom, "TDuree");
  // Addresses can be compared because TypeCpp<T>() returns one static descriptor per type.
  EXPECT_EQ(types.Chercher("TDuree", "urn:s")->Type, &TypeCpp<double>());
  EXPECT_EQ(types.Chercher("double", kEspaceXsd), nullptr);
  // The new entry goes to the end, not into the slot that xsd:double held.
  EXPECT_EQ(types.Entree(types.Nombre() - 1).Nom, "TDuree");
}

TEST(RegistreTypes, RegisteringATypeAgainReplacesItsOnlyEntry) {
  TRegistreTypes types;
  const size_t base = types.Nombre();
  types.RegistrerRestriction<TCleRegistres>("TCle", "urn:a");
  types.RegistrerTableau<std::vector<TCleRegistres>>("ArrayOfTCle", "urn:a");
  types.RegistrerEnumeration<TCouleur>("TCouleur", "urn:a", {"rouge", "vert"});
  types.RegistrerStructure<TPoint>("TPoint", "urn:a").Champ("X", &TPoint::X).Champ("Y", &TPoint::Y);
  types.RegistrerRestriction<TCleRegistres>("TCle", "urn:b");
  // Five registrations add four entries, because the second one for TCleRegistres takes the place
  // of the first.
  EXPECT_EQ(types.Nombre(), base + 4);
  EXPECT_EQ(types.Chercher(typeid(TCleRegistres))->EspaceDeNoms, "urn:b");
  EXPECT_EQ(types.Chercher("TCle", "urn:a"), nullptr);
  EXPECT_EQ(types.Chercher(typeid(TCouleur))->Valeurs, (std::vector<std::string>{"rouge", "vert"}));
  const TTypeEnregistre* point = types.Chercher(typeid(TPoint));
  ASSERT_EQ(point->Champs.size(), 2u);
  const TPoint p{3, 4};
  // Champs keeps the order of the Champ calls, so index 1 is Y, and Acces gives the address of
  // that member inside p.
  EXPECT_EQ(*static_cast<const int32_t*>(point->Champs[1].Acces(&p)), 4);
  EXPECT_EQ(TypeCpp<std::vector<TCleRegistres>>().TypeElement, &TypeCpp<TCleRegistres>());
}

TEST(RegistreInvocables, OperationsTakeTheirPartsFromTheSignatureInOrder) {
  TRegistreInvocables registre;
  TDescriptionInterface& i = registre.RegistrerInterface("IPort", "urn:Port", "iso-8859-1");
  TQ_OPERATION_SOAP(i, TPortRegistre, Lister, "n", "AFiltre");
  TQ_OPERATION_SOAP(i, TPortRegistre, Diviser, "A", "B", "AReste");
  i.AjouterOperation("Rien", &TPortRegistre::Rien, {});
  ASSERT_EQ(i.NombreOperations(), 3u);
  EXPECT_EQ(i.Operation(0).Nom, "Lister");
  EXPECT_EQ(i.Operation(2).Nom, "Rien");
  const TDescriptionOperation* d = i.ChercherOperation("Diviser");
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->Parties.size(), 3u);
  // A parameter taken by value is an input; the non-const int32_t& at index 2 is what makes that
  // part an output.
  EXPECT_FALSE(d->Parties[0].Sortie);
  EXPECT_TRUE(d->Parties[2].Sortie);
  EXPECT_EQ(d->Parties[2].Nom, "AReste");
  EXPECT_EQ(d->Retour, &TypeCpp<int32_t>());
  EXPECT_EQ(i.ChercherOperation("Lister")->Parties[1].Type, &TypeCpp<std::string>());
  EXPECT_EQ(i.ChercherOperation("Lister")->Retour, &TypeCpp<std::vector<TCleRegistres>>());
  // A void method has no return descriptor, so code that reads Retour must allow for null.
  EXPECT_EQ(i.ChercherOperation("Rien")->Retour, nullptr);
  EXPECT_EQ(i.ChercherOperation("lister"), nullptr);
  // The name Lister is already taken in this interface, and a duplicate throws instead of
  // replacing.
  EXPECT_THROW(TQ_OPERATION_SOAP(i, TPortRegistre, Lister, "n", "AFiltre"), Exception);
  // Lister has two parameters, so a list of one name is refused.
  EXPECT_THROW(i.AjouterOperation("Autre", &TPortRegistre::Lister, {"n"}), Exception);
}

TEST(RegistreInvocables, InterfacesAndClassesAreReplacedAndUnregistered) {
  TRegistreInvocables registre;
  registre.RegistrerInterface("IA", "urn:A", "iso-8859-1");
  registre.RegistrerInterface("IB", "urn:B", "iso-8859-1");
  // A class can be attached only to an interface that is already registered, and IC is not.
  EXPECT_THROW(registre.RegistrerClasse<TPortRegistre>("IC"), Exception);
  registre.RegistrerClasse<TPortRegistre>("IA");
  EXPECT_TRUE(registre.AClasse("IA"));
  EXPECT_FALSE(registre.AClasse("IB"));
  ASSERT_NE(registre.ChercherParEspace("urn:B"), nullptr);
  EXPECT_NE(registre.Creer(*registre.ChercherParEspace("urn:A")), nullptr);
  // An interface without a class gives a null object, not an exception.
  EXPECT_EQ(registre.Creer(*registre.ChercherParEspace("urn:B")), nullptr);

  // A new registration of IA replaces it, without its class, after IB.
  registre.RegistrerInterface("IA", "urn:A2", "utf-8");
  ASSERT_EQ(registre.NombreInterfaces(), 2u);
  EXPECT_EQ(registre.Interface(1).EspaceDeNoms, "urn:A2");
  EXPECT_FALSE(registre.AClasse("IA"));
  EXPECT_EQ(registre.ChercherParEspace("urn:A"), nullptr);

  registre.RegistrerClasse<TPortRegistre>("IB");
  EXPECT_TRUE(registre.DesenregistrerClasse("IB"));
  EXPECT_FALSE(registre.DesenregistrerClasse("IB"));
  // Removing the class left the interface itself registered, so this call still finds it.
  EXPECT_TRUE(registre.DesenregistrerInterface("IB"));
  EXPECT_FALSE(registre.DesenregistrerInterface("IB"));
  EXPECT_EQ(registre.NombreInterfaces(), 1u);
}

}  // namespace
}  // namespace tq
