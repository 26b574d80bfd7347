#include "platform/soap/lecteur_soap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/soap/remotable_exception.h"

namespace tq {
namespace {

std::string EnveloppeReferences(const std::string& corps) {
  return "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>" + corps +
         "</s:Body></s:Envelope>";
}

// n items that all name the head of a chain of n references.
std::string ChaineReferences(int n) {
  std::string s = "<p:Op xmlns:p=\"urn:p\"><A>";
  for (int i = 0; i < n; ++i) s += "<i href=\"#c0\"/>";
  s += "</A></p:Op>";
  for (int k = 0; k + 1 < n; ++k) s += "<x id=\"c" + std::to_string(k) + "\" href=\"#c" + std::to_string(k + 1) + "\"/>";
  s += "<x id=\"c" + std::to_string(n - 1) + "\">7</x>";
  return EnveloppeReferences(s);
}

// Each reference is followed once, however many items share its chain:
// the chain's length times the items' count was minutes of one thread.
TEST(LecteurSoap, ReferenceChainsAreResolvedOnceAndBounded) {
  TRegistreTypes types;
  TLecteurSoap l;
  l.Charger(ChaineReferences(30000));
  const int op = l.PremierEnfant(l.Body());
  std::vector<int32_t> v;
  l.Decoder(l.Accesseur(op, "A"), TypeCpp<std::vector<int32_t>>(), &v, types, "A");
  EXPECT_EQ(v, std::vector<int32_t>(30000, 7));

  struct Cas {
    const char* nom;
    std::string corps;
    const char* message;
  };
  // 300 rows that are each the same array of 300 items: 90,000 values from
  // a document of 600 elements.
  std::string partage = "<p:Op xmlns:p=\"urn:p\"><A>";
  for (int i = 0; i < 300; ++i) partage += "<r href=\"#t\"/>";
  partage += "</A></p:Op><t id=\"t\">";
  for (int i = 0; i < 300; ++i) partage += "<i>1</i>";
  partage += "</t>";
  const Cas cas[] = {
      {"cycle", "<p:Op xmlns:p=\"urn:p\"><A><i href=\"#a\"/><i href=\"#b\"/></A></p:Op><x id=\"a\" href=\"#b\"/>"
                "<y id=\"b\" href=\"#c\"/><z id=\"c\" href=\"#a\"/>",
       "références cycliques"},
      {"chain into a cycle", "<p:Op xmlns:p=\"urn:p\"><A><i href=\"#d\"/></A></p:Op><w id=\"d\" href=\"#a\"/>"
                             "<x id=\"a\" href=\"#b\"/><y id=\"b\" href=\"#a\"/>",
       "références cycliques"},
      {"dangling end", "<p:Op xmlns:p=\"urn:p\"><A><i href=\"#a\"/><i href=\"#a\"/></A></p:Op><x id=\"a\" href=\"#z\"/>",
       "« #z » est introuvable"},
      {"shared rows", partage, "multiplient trop"},
  };
  for (const Cas& c : cas) {
    l.Charger(EnveloppeReferences(c.corps));
    const int e = l.Accesseur(l.PremierEnfant(l.Body()), "A");
    try {
      if (c.corps == partage) {
        std::vector<std::vector<int32_t>> m;
        l.Decoder(e, TypeCpp<std::vector<std::vector<int32_t>>>(), &m, types, "A");
      } else {
        l.Decoder(e, TypeCpp<std::vector<int32_t>>(), &v, types, "A");
      }
      ADD_FAILURE() << c.nom << " accepted";
    } catch (const ERemotableException& x) {
      EXPECT_NE(x.Message().find(c.message), std::string::npos) << c.nom << ": " << x.Message();
    }
  }
}

}  // namespace
}  // namespace tq
