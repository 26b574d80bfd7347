// Method descriptions built from the declarations: the stdcall frame of each
// kind of parameter and result, the ancestors' methods first, the lookups by
// name, the errors of an interface without type information, the readable
// description, and the serialised form written, read and written again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/banc_formatter.h"
#include "base/tests/octets_hex.h"
#include "services/framework/proxy_auto.h"
#include "services/interfaces/service_calendrier.h"
#include "services/interfaces/service_gestion_proxies.h"
#include "services/tests/descriptions_essai.h"
#include "services/tests/service_essai.h"
#include "services/tests/service_essai_derive.h"

namespace tq {
namespace {

using namespace essai;

// One expected row of a description. The direction values used below combine three bits: 1 for a
// value that goes in, 2 for one that comes out, 4 for one passed by its address. So an out
// parameter is 6, a var 7, a const passed by address 5, and a register result 2.
struct ParametreAttendu {
  const char* nom;
  // Position in the frame. The first stacked item is at 8, above the saved frame pointer and the
  // return address. A result returned in a register has no place on the stack and is listed at 0.
  int32_t decalage;
  uint8_t direction;
  // The text ResumeSerialisateur must give, with an array's element serialiser in parentheses. The
  // number in Raw(n) is a size in bytes.
  const char* serialisateur;
};

struct MethodeAttendue {
  const char* nom;
  // Bytes on the stack, counting the interface pointer and a hidden result pointer as well as the
  // listed parameters. _AddRef has no parameters and still takes 4.
  uint16_t taille;
  bool registre;
  // 8 when the interface pointer comes first, 12 when a hidden result pointer precedes it, and 0
  // for the three methods of the root interface, which are listed without any frame detail.
  int32_t decalageInterface;
  std::vector<ParametreAttendu> parametres;
};

// A failed ASSERT returns from this helper only, so the caller goes on to its next method. The
// traces put the method and parameter names in each failure.
void VerifierMethode(const TProxyAutoServiceInvocable& proxy, const MethodeAttendue& m) {
  SCOPED_TRACE(m.nom);
  TInfoMethode* d = proxy.ChercherMethode(m.nom);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->TailleParametres(), m.taille);
  EXPECT_EQ(d->ResultatDansRegistre(), m.registre);
  EXPECT_EQ(d->DecalageInterface(), m.decalageInterface);
  // Declaring an interface leaves the call flags at zero, even for Contenu, whose type information
  // states 6. A test that needs flags sets them on the description.
  EXPECT_EQ(d->IndicateursAppel(), 0u);
  // Must stop here on a difference, because the loop runs to the description's count and indexes
  // the expected rows with it.
  ASSERT_EQ(d->NombreParametres(), static_cast<int32_t>(m.parametres.size()));
  for (int32_t i = 0; i < d->NombreParametres(); ++i) {
    const ParametreAttendu& a = m.parametres[static_cast<size_t>(i)];
    TInfoParametre* p = d->GetParametre(i);
    SCOPED_TRACE(a.nom);
    EXPECT_EQ(p->Nom(), a.nom);
    EXPECT_EQ(p->Decalage(), a.decalage);
    EXPECT_EQ(p->Direction(), a.direction);
    EXPECT_EQ(ResumeSerialisateur(p->Serialisateur()), a.serialisateur);
  }
}

TEST(DescriptionsMethodes, CalendarCreationAsTheFrameStatesIt) {
  auto proxy = ProxyDe(InfoInterface<IServiceCalendrier>());
  EXPECT_EQ(proxy->NomService(), "IServiceCalendrier");
  // The root interface's three methods take indices 0 to 2, so the service's own first method is
  // at 3.
  ASSERT_EQ(proxy->NombreMethodes(), 3 + 5);
  EXPECT_EQ(proxy->GetMethode(3)->Nom(), "Creer");
  // Five slots of 4 bytes make 20: the hidden result pointer at 8, the interface at 12, then the
  // parameters at 16, 20 and 24.
  VerifierMethode(*proxy, {"Creer", 20, false, 12,
                           {{"Result", 8, 6, "Interface"},
                            {"ALibelle", 16, 1, "String"},
                            {"ANumeroModele", 20, 1, "Cardinal"},
                            {"ANumeroCree", 24, 6, "Cardinal"}}});
  // AOption holds one byte but fills a whole slot, so the frame is 16 bytes and not 13.
  VerifierMethode(*proxy, {"SupprimerTableau", 16, false, 12,
                           {{"Result", 8, 6, "Interface"},
                            {"ATableauCalendriers", 16, 1, "DynArray(Cardinal)"},
                            {"AOption", 20, 1, "Raw(1)"}}});
  // The proxy table comes back as objects.
  auto gestion = ProxyDe(InfoInterface<IServiceGestionProxies>());
  VerifierMethode(*gestion, {"TableauProxies", 12, false, 12,
                             {{"Result", 8, 6, "DynArray(Object)"}, {"ATypeDeClient", 16, 1, "Cardinal"}}});
}

// Compares a whole interface with a table that has one row for each method, both by index and by
// name, so a change in order shows as well as a change in a frame.
TEST(DescriptionsMethodes, EveryKindOfParameterAndResult) {
  auto proxy = ProxyDe(InfoInterface<IServiceEssai>());
  // Rows stand in declaration order, since row i is compared with method i. Two sizes to check by
  // hand: Mesurer has the interface at 8, a Double from 12 to 19, then addresses at 20 and 24,
  // which makes 20 bytes. Lister has four slots from 8 to 23, then a 7-byte set rounded up to 8 at
  // 24, which makes 24 bytes.
  const std::vector<MethodeAttendue> cas = {
      {"QueryInterface", 12, false, 0, {}},
      {"_AddRef", 4, false, 0, {}},
      {"_Release", 4, false, 0, {}},
      {"Creer", 20, false, 12,
       {{"Result", 8, 6, "Interface"}, {"ALibelle", 16, 1, "String"}, {"ANumeroModele", 20, 1, "Cardinal"},
        {"ANumeroCree", 24, 6, "Cardinal"}}},
      // A procedure with one Boolean.
      {"Basculer", 8, false, 8, {{"AActif", 12, 1, "Raw(1)"}}},
      // A register result; a const 7-byte set is passed by its address.
      {"Semaines", 12, true, 8,
       {{"Result", 0, 2, "Cardinal"}, {"ADomaine", 12, 5, "Raw(7)"}, {"AOption", 16, 1, "Raw(1)"}}},
      // A class instance passed by value travels both ways.
      {"Remplir", 12, false, 12, {{"Result", 8, 6, "Interface"}, {"ATableau", 16, 3, "Object"}}},
      // A Double takes 8 bytes; var and out are addresses.
      {"Mesurer", 20, true, 8,
       {{"Result", 0, 2, "Real"}, {"AValeur", 12, 1, "Real"}, {"ATotal", 20, 7, "Int64"},
        {"ATexte", 24, 6, "WideString"}}},
      // A dynamic array comes back through a hidden pointer; a set by value
      // takes its size rounded up.
      {"Lister", 24, false, 12,
       {{"Result", 8, 6, "DynArray(Cardinal)"}, {"ANoms", 16, 1, "DynArray(String)"},
        {"AMarques", 20, 7, "DynArray(Raw(1))"}, {"ADomaine", 24, 1, "Raw(7)"}}},
      // safecall: HResult first, the result last.
      {"Compter", 24, true, 8,
       {{"HResult", 0, 2, "Cardinal"}, {"AMot", 12, 1, "Cardinal"}, {"AOctet", 16, 1, "Cardinal"},
        {"AEntier", 20, 1, "Cardinal"}, {"AAutre", 24, 1, "Cardinal"}, {"Result", 28, 6, "Cardinal"}}},
      {"Transmettre", 12, true, 8,
       {{"HResult", 0, 2, "Cardinal"}, {"AFlux", 12, 3, "Object"}, {"AResultat", 16, 1, "Interface"}}},
      // An object result is a register result.
      {"Contenu", 8, true, 8, {{"Result", 0, 2, "Object"}, {"ANumero", 12, 1, "Cardinal"}}},
  };
  // A method added to the declaration without a row fails here, and the loop below stays within
  // the proxy's methods.
  ASSERT_EQ(proxy->NombreMethodes(), static_cast<int32_t>(cas.size()));
  for (size_t i = 0; i < cas.size(); ++i) {
    EXPECT_EQ(proxy->GetMethode(static_cast<int32_t>(i))->Nom(), cas[i].nom);
    VerifierMethode(*proxy, cas[i]);
  }
}

TEST(DescriptionsMethodes, AncestorsMethodsComeFirst) {
  auto proxy = ProxyDe(InfoInterface<IServiceEssaiDerive>());
  EXPECT_EQ(proxy->NomService(), "IServiceEssaiDerive");
  // Three root methods, nine from the parent at 3 to 11, and the derived interface's single one at
  // 12.
  ASSERT_EQ(proxy->NombreMethodes(), 3 + 9 + 1);
  EXPECT_EQ(proxy->GetMethode(3)->Nom(), "Creer");
  EXPECT_EQ(proxy->GetMethode(11)->Nom(), "Contenu");
  EXPECT_EQ(proxy->GetMethode(12)->Nom(), "Annuler");
  // Declaring again replaces the methods.
  proxy->DeclarerInterface(InfoInterface<IServiceCalendrier>());
  // The count would be 21 if the new declaration were appended to the 13 methods already there.
  EXPECT_EQ(proxy->NombreMethodes(), 3 + 5);
  EXPECT_EQ(proxy->NomService(), "IServiceCalendrier");
}

// Case is ignored but the whole name must match: the prefix ANumero and the longer Creerr both
// find nothing. A failed lookup gives null and raises no error.
TEST(DescriptionsMethodes, NamesAreFoundInTheCollationOfNames) {
  auto proxy = ProxyDe(InfoInterface<IServiceCalendrier>());
  TInfoMethode* creer = proxy->ChercherMethode("creer");
  ASSERT_NE(creer, nullptr);
  EXPECT_EQ(creer->Nom(), "Creer");
  ASSERT_NE(creer->ChercherParametre("anumerocree"), nullptr);
  EXPECT_EQ(creer->ChercherParametre("anumerocree")->Nom(), "ANumeroCree");
  EXPECT_EQ(creer->ChercherParametre("ANumero"), nullptr);
  EXPECT_EQ(proxy->ChercherMethode("Creerr"), nullptr);

  // Assigned through the lower-case name and read back through the declared one, to show that both
  // reach the same parameter.
  creer->AffecterSerialisateur("anumerocree", TSerialisateurNumeroArticle::Creer("CALENDRIER", kAccepterNul));
  EXPECT_EQ(ResumeSerialisateur(creer->ChercherParametre("ANumeroCree")->Serialisateur()), "NumeroArticle");
  // A name the method lacks is a programming error; the serialiser is freed.
  EXPECT_THROW(creer->AffecterSerialisateur("ANumeroInconnu", Nouveau<TSerialisateurParametreCardinal>(false, nullptr, false)),
               Exception);
  // Creer has four parameters, Result included, at 0 to 3. An index out of range raises, unlike an
  // unknown name in a lookup.
  EXPECT_THROW(creer->GetParametre(4), Exception);
}

TEST(DescriptionsMethodes, InterfacesWithoutTypeInformationAreRefused) {
  // These descriptors are static because they point at one another, and the address of a local
  // variable is not a constant expression.
  static constexpr TInfoType kCardinal{.Nom = "Cardinal", .Genre = TypeGenreType::Entier};
  static constexpr TInfoParametreInterface kSansType[] = {{"AValeur", 0, nullptr}};
  static constexpr TInfoParametreInterface kAvecType[] = {{"AValeur", 0, &kCardinal}};
  // The sound method comes first, so the error arises with one method already examined. That gives
  // weight to the later check that the proxy kept its old methods.
  static constexpr TInfoMethodeInterface kMethodesSansType[] = {
      {"Bonne", TypeConventionAppel::Stdcall, nullptr, kAvecType}, {"Mauvaise", TypeConventionAppel::Stdcall, nullptr, kSansType}};
  // The false after the parent pointer marks an interface without type information.
  static constexpr TInfoInterfaceService kParentMuet{"IParent", "Unite_Parent", TGUID{}, nullptr, false, {}};
  // The child has type information and only its parent lacks it. The expected message names the
  // parent, so the check has to climb the ancestors.
  static constexpr TInfoInterfaceService kEnfant{"IEnfant", "Unite_Enfant", TGUID{}, &kParentMuet, true, {}};
  static constexpr TInfoInterfaceService kParametreMuet{"IMuet", "Unite_Muet", TGUID{}, nullptr, true, kMethodesSansType};
  struct Cas {
    const TInfoInterfaceService* info;
    const char* message;
  } cas[] = {
      {&kParentMuet, "L'interface Unite_Parent.IParent n'a pas de RTTI."},
      {&kEnfant, "L'interface Unite_Parent.IParent n'a pas de RTTI."},
      {&kParametreMuet, "Le paramètre AValeur de la méthode Mauvaise de l'interface Unite_Muet.IMuet n'a pas de RTTI"},
  };
  for (const Cas& c : cas) {
    // A new proxy for each case, already declared, so that there is a former state to compare with
    // and no case affects the next.
    auto proxy = ProxyDe(InfoInterface<IServiceCalendrier>());
    try {
      proxy->DeclarerInterface(*c.info);
      // Reached only when DeclarerInterface raises nothing.
      ADD_FAILURE() << c.message;
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    // Nothing changed.
    EXPECT_EQ(proxy->NombreMethodes(), 8);
    EXPECT_EQ(proxy->NomService(), "IServiceCalendrier");
  }
}

// Info.Methodes lists the interface's own methods only, so an index here is 3 less than in the
// proxy: Remplir is 3 here and 6 there. Parametres likewise starts at the first declared
// parameter, without Result.
TEST(DescriptionsMethodes, DeclarationAnnotationsReachTheTypeInformation) {
  const TInfoInterfaceService& info = InfoInterface<IServiceEssai>();
  EXPECT_EQ(info.Unite, std::string("ServiceTQ_Essai"));
  EXPECT_EQ(info.Guid, IServiceEssai::IID);
  const TInfoMethodeInterface& remplir = info.Methodes[3];
  EXPECT_EQ(remplir.Parametres[0].Annotation, TypeAnnotationParametre::Tableau);
  // Wrapped in a string so that the text is compared and not the pointer.
  EXPECT_EQ(std::string(remplir.Parametres[0].Table), "CALENDRIER");
  EXPECT_EQ(info.Methodes[7].Parametres[0].Annotation, TypeAnnotationParametre::Flux);
  const TInfoMethodeInterface& contenu = info.Methodes[8];
  EXPECT_EQ(contenu.IndicateursAppel, 6u);
  EXPECT_EQ(contenu.Parametres[0].Annotation, TypeAnnotationParametre::Numero);
  // Compares addresses: the derived interface must point at the very descriptor that InfoInterface
  // returns for its parent.
  EXPECT_EQ(InfoInterface<IServiceEssaiDerive>().Parent, &info);
}

TEST(DescriptionsMethodes, ReadableDescriptionNamesItsBlocks) {
  auto proxy = ProxyDe(InfoInterface<IServiceCalendrier>());
  // The formatter adds to its text at each description, hence the clear calls between the checks.
  TFormatterDescription f(nullptr);
  proxy->ChercherMethode("Supprimer")->Decrire(&f, TFSComplet::Format());
  // Offsets and directions do not appear in the readable form. The doubled braces round the GUID
  // are the block's and the GUID's own.
  EXPECT_EQ(f.texte,
            "Classe{TInfoMethode}Nom{Supprimer}Parametres{"
            "Parametre{Classe{TInfoParametre}Nom{Result}Serialisateur{Classe{TSerialisateurParametreInterface}"
            "Guid{{AC15BF1D-9D54-4066-8558-52E28EF62EC8}}}}"
            "Parametre{Classe{TInfoParametre}Nom{ANumeroCalendrier}Serialisateur{Classe{"
            "TSerialisateurParametreCardinal}}}}");
  f.texte.clear();
  TInfoMethode* creer = proxy->ChercherMethode("Creer");
  // The new serialiser replaces the plain Cardinal one, and the description then shows its table.
  // ANumeroCree is parameter 3 because Result counts as 0.
  creer->AffecterSerialisateur("ANumeroCree", TSerialisateurNumeroArticle::Creer("CALENDRIER", kAccepterNul));
  creer->GetParametre(3)->Decrire(&f, TFSComplet::Format());
  EXPECT_EQ(f.texte, "Classe{TInfoParametre}Nom{ANumeroCree}Serialisateur{Classe{TSerialisateurNumeroArticle}"
                     "NomNetTable{CALENDRIER}}");
  f.texte.clear();
  auto lister = ProxyDe(InfoInterface<IServiceEssai>());
  // Parameter 2 is AMarques, an array of one-byte elements, so the element serialiser is described
  // as a block inside the array's.
  lister->ChercherMethode("Lister")->GetParametre(2)->Serialisateur()->Decrire(&f, TFSComplet::Format());
  EXPECT_EQ(f.texte, "Classe{TSerialisateurParametreDynArray}SerialisateurElements{Classe{"
                     "TSerialisateurParametreRaw}Taille{1}}");
}

// The bytes of every description of a proxy, each as an object.
std::string OctetsDescriptions(const TProxyAutoServiceInvocable& proxy) {
  Banc b;
  // No count is written before the objects, so a reader has to know how many to expect.
  for (int32_t i = 0; i < proxy.NombreMethodes(); ++i)
    b.f->EcrireObjet(static_cast<IObjetSerialisable*>(proxy.GetMethode(i)), TFSComplet::Format());
  return b.Octets();
}

// Gives several parameters specialised serialisers first, so that the round trip covers table
// names and call flags as well as what a plain declaration yields.
TEST(DescriptionsMethodes, WrittenReadAndWrittenAgainGiveTheSameBytes) {
  auto proxy = ProxyDe(InfoInterface<IServiceEssai>());
  TInfoMethode* contenu = proxy->ChercherMethode("Contenu");
  // Set by hand, as the declaration does not carry the flags into the description. A value other
  // than zero makes a lost field visible.
  contenu->SetIndicateursAppel(6);
  contenu->AffecterSerialisateur("Result", Nouveau<TSerialisateurParametreStream>(false, nullptr, false));
  contenu->AffecterSerialisateur("ANumero", TSerialisateurNumeroArticle::Creer("CALENDRIER", kAccepterNul));
  proxy->ChercherMethode("Remplir")->AffecterSerialisateur("ATableau",
                                                           TSerialisateurTableauNumerosArticles::Creer("CALENDRIER"));
  proxy->ChercherMethode("Lister")->AffecterSerialisateur("Result",
                                                          TSerialisateurDynArrayNumerosArticles::Creer("CALENDRIER"));
  const std::string octets = OctetsDescriptions(*proxy);

  Banc b;
  b.Remplacer(octets);
  // What a proxy description holds.
  b.f->SetClassesPermises({TObjetSerialisable::ClasseStatique()});
  b.f->SetLeverExceptions(true);
  // Never given a declaration, so its methods can come only from the bytes.
  Possede<TProxyAutoServiceInvocable> relu(Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false));
  for (int32_t i = 0; i < proxy->NombreMethodes(); ++i) {
    Ref<IInterface> lu = b.f->LireObjet(TFSComplet::Format());
    // The cast gives null if the object read is of another class, and the assertion then ends the
    // test before the list receives it.
    auto* m = dynamic_cast<TInfoMethode*>(static_cast<IObjetSerialisable*>(Interroger<IObjetSerialisable>(lu).get()));
    ASSERT_NE(m, nullptr);
    // The reference lu ends with this turn of the loop, so afterwards the method lives through the
    // list's hold on it.
    relu->Methodes()->Ajouter(m);
  }
  // A reader that stopped short of what was written would leave bytes behind.
  EXPECT_EQ(OctetsRestants(b.f), 0);
  EXPECT_EQ(Hex(OctetsDescriptions(*relu)), Hex(octets));
  // Equal bytes alone would not reveal a field that the writer leaves out both times, so two
  // values are checked directly on the reread methods.
  EXPECT_EQ(relu->ChercherMethode("Contenu")->IndicateursAppel(), 6u);
  EXPECT_EQ(ResumeSerialisateur(relu->ChercherMethode("Lister")->GetParametre(0)->Serialisateur()),
            "DynArrayNumerosArticles(Cardinal)");
}

TEST(DescriptionsMethodes, ParameterDescriptionBytes) {
  auto proxy = ProxyDe(InfoInterface<IServiceEssai>());
  Banc b;
  b.f->EcrireObjet(static_cast<IObjetSerialisable*>(proxy->ChercherMethode("Basculer")->GetParametre(0)),
                   TFSComplet::Format());
  // Name, Temporaire, Nom, Decalage, Direction, then the serialiser object.
  EXPECT_EQ(Hex(b.Octets()), Hex(Chaine("TINFOPARAMETRE") + '\0' + Chaine("AActif") + std::string("\x0C\0\0\0\x01", 5) +
                                 Chaine("TSERIALISATEURPARAMETRERAW") + '\0' + std::string("\x01\0\0\0", 4)));
}

}  // namespace
}  // namespace tq

namespace tq {
namespace {

// Follows ATotal, a var parameter, and AValeur, passed by value, between a frame slot and the
// holder that keeps the value for the serialiser. The flag given to EcrireDansTrame is true on the
// executing side and false on the calling side.
TEST(DescriptionsMethodes, ExecutingSideWritesStraightIntoTheHolders) {
  auto proxy = ProxyDe(InfoInterface<IServiceEssai>());
  TInfoMethode* mesurer = proxy->ChercherMethode("Mesurer");
  TInfoParametre* total = mesurer->ChercherParametre("ATotal");
  TInfoParametre* valeur = mesurer->ChercherParametre("AValeur");
  static constexpr TInfoType kInt64{.Nom = "Int64", .Genre = TypeGenreType::Int64, .Taille = 8};
  static constexpr TInfoType kDouble{.Nom = "Double", .Genre = TypeGenreType::Reel, .Taille = 8};
  // The parameter's own serialiser creates the holder, which is what makes the later static_cast
  // to TParametreInt64 valid.
  TParametrePossede detenteur(total->Serialisateur()->CreerParametre());
  int64_t appelant = 5;
  // By reference in the frame: the slot becomes the holder's own value.
  TValeurTrame v{&appelant, &kInt64};
  // Reading has to come first: the next call redirects the slot, after which it no longer leads to
  // the caller's variable.
  total->LireDepuisTrame(v, detenteur.get());
  total->EcrireDansTrame(v, true, detenteur.get());
  // Must hold before the write below. If the slot still led to the caller's variable, 42 would go
  // there and not into the holder.
  ASSERT_NE(v.Adresse, &appelant);
  *static_cast<int64_t*>(v.Adresse) = 42;
  EXPECT_EQ(static_cast<TParametreInt64*>(detenteur.get())->GetValeur(), 42);
  // On the calling side, and for a value parameter, the value is copied.
  TValeurTrame c{&appelant, &kInt64};
  // The slot keeps its address and the holder's 42 is copied through it, so the caller's variable
  // goes from 5 to 42.
  total->EcrireDansTrame(c, false, detenteur.get());
  EXPECT_EQ(c.Adresse, &appelant);
  EXPECT_EQ(appelant, 42);
  double d = 0;
  TParametrePossede reel(valeur->Serialisateur()->CreerParametre());
  static_cast<TParametreReal*>(reel.get())->SetValeur(2.5);
  TValeurTrame r{&d, &kDouble};
  // Same flag as for ATotal, but the direction is 1 and not 7, so the slot stays on d and receives
  // 2.5.
  valeur->EcrireDansTrame(r, true, reel.get());
  EXPECT_EQ(r.Adresse, &d);
  EXPECT_EQ(d, 2.5);
}

}  // namespace
}  // namespace tq
