/*
 * Checks parameter objects, which join a name and an ownership flag to one typed value: their byte
 * layout, reading back, copying, tracing, the links between value types and parameter classes, and
 * above all who frees a held object. Most stream tests write through a Banc, rewind it and read it
 * again, either in the whole format or in the one that keeps only the class name and the value. A
 * global counter of destructor runs is compared after deletes and replacements, so the order of
 * those steps and the expected numbers must change together.
 */
#include "base/valeurs/parametres.h"

#include <gtest/gtest.h>

#include "base/collecteur/ramasse_miettes.h"
#include "base/tests/banc_formatter.h"
#include "base/tests/collecteur_essai.h"
#include "base/tests/octets_hex.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/serialisation/binary_formatter.h"
#include "base/tests/reference_python.h"

namespace tq {
namespace {

int gDetruitsParametres = 0;

// A serialisable object that counts its destructions.
class TObjetCompteParametres : public TObjetSerialisable {
 public:
  TQ_CLASSE_SERIALISABLE(TObjetCompteParametres, TObjetSerialisable)
  using TObjetSerialisable::TObjetSerialisable;
  ~TObjetCompteParametres() override { ++gDetruitsParametres; }
};

class Parametres : public ::testing::Test {
 protected:
  void SetUp() override {
    gDetruitsParametres = 0;
    InstallerCollecteurTemporaires(&collecteur);
    // Streams designate a class by its name, so the class information is obtained before a read
    // has to find this class.
    ObtenirMetaInfo(TObjetCompteParametres::ClasseStatique());
  }
  void TearDown() override {
    collecteur.Collecter();
    InstallerRamasseMiettes();
  }
  TCollecteurEssai collecteur;
};

TEST_F(Parametres, CardinalWholeAndValueOnlyBytes) {
  TParametreCardinal* p = TParametreCardinal::CreateAvecNom("X", false);
  p->SetValeur(5);
  Banc b;
  b.f->EcrireObjetNatif(p, TFSComplet::Format());
  // 12 00 00 00 is the length 18, low byte first, followed by the class name. Then come the
  // temporary flag (00), the name with its own length (01 00 00 00 58), the ownership flag (00),
  // four reserved bytes and the value 5 on four bytes.
  EXPECT_EQ(Hex(b.Octets()),
            "12 00 00 00 54 50 41 52 41 4D 45 54 52 45 43 41 52 44 49 4E 41 4C "  // TPARAMETRECARDINAL
            "00 01 00 00 00 58 00 00 00 00 00 05 00 00 00");
  b.flux->Clear();
  b.f->EcrireObjetNatif(p, TFSElements::Format());
  // The value-only format keeps the class name, which the reader needs to create the object, and
  // drops the 11 bytes between it and the value.
  EXPECT_EQ(Hex(b.Octets()), "12 00 00 00 54 50 41 52 41 4D 45 54 52 45 43 41 52 44 49 4E 41 4C 05 00 00 00");
  delete p;
}

TEST_F(Parametres, ReadBackWholeAndValueOnly) {
  TParametreString* p = TParametreString::CreateAvecNom("Nom", false);
  p->SetValeur("élève");
  p->SetLibererValeur(true);
  Banc b;
  b.f->EcrireObjetNatif(p, TFSComplet::Format());
  b.f->EcrireObjetNatif(p, TFSElements::Format());
  b.Rembobiner();
  // The reads must follow the order and the formats of the writes, as the bytes of the two formats
  // differ and carry no mark of which one was used.
  auto* complet = Comme<TParametreString>(b.f->LireObjetNatif(TFSComplet::Format()));
  auto* valeur = Comme<TParametreString>(b.f->LireObjetNatif(TFSElements::Format()));
  ASSERT_TRUE(complet && valeur);
  EXPECT_EQ(complet->Nom(), "Nom");
  EXPECT_TRUE(complet->LibererValeur());
  EXPECT_EQ(complet->GetValeur(), "élève");
  EXPECT_FALSE(complet->GetTemporaire());
  EXPECT_EQ(valeur->Nom(), "");
  EXPECT_EQ(valeur->GetValeur(), "élève");
  // Both reads together consumed exactly what was written, with no byte left over.
  EXPECT_EQ(b.flux->Position(), b.flux->GetSize());
  delete complet;
  delete valeur;
  delete p;
}

// A value-only read brings no ownership flag: the object it makes belongs to
// the parameter read, which frees it.
TEST_F(Parametres, ObjectReadValueOnlyBelongsToTheParameter) {
  TParametreObject* p = TParametreObject::CreateAvecNom("o", false);
  // Neither temporary nor freed at zero: such an object goes only when its owner or the test
  // deletes it, which keeps the counter predictable.
  TObjetCompteParametres* objet = Nouveau<TObjetCompteParametres>(false, nullptr, false);
  p->SetValeur(objet);
  Banc b;
  b.f->EcrireObjetNatif(p, TFSElements::Format());
  b.Rembobiner();
  auto* lu = Comme<TParametreObject>(b.f->LireObjetNatif(TFSElements::Format()));
  ASSERT_TRUE(lu);
  ASSERT_NE(lu->GetValeur(), nullptr);
  EXPECT_NE(lu->GetValeur(), objet);
  EXPECT_TRUE(lu->LibererValeur());
  delete lu;
  EXPECT_EQ(gDetruitsParametres, 1);
  delete p;  // does not own objet
  EXPECT_EQ(gDetruitsParametres, 1);
  delete objet;
}

TEST_F(Parametres, SetValeurReleasesTheOldObjectOnlyWhenOwned) {
  TParametreObject* p = TParametreObject::CreateAvecNom("o", false);
  p->SetValeur(Nouveau<TObjetCompteParametres>(false, nullptr, false));
  p->SetLibererValeur(true);
  // The flag is set by now, so the first object is destroyed as the second takes its place. The
  // very first SetValeur had nothing to release.
  p->SetValeur(Nouveau<TObjetCompteParametres>(false, nullptr, false));
  EXPECT_EQ(gDetruitsParametres, 1);
  // Storing the held object again keeps it.
  p->SetValeur(p->GetValeur());
  EXPECT_EQ(gDetruitsParametres, 1);

  TObjetCompteParametres* ailleurs = Nouveau<TObjetCompteParametres>(false, nullptr, false);
  p->SetLibererValeur(false);
  // Kept because the flag is now clear: the next SetValeur drops this object without freeing it,
  // and the test has to delete it.
  TObject* possede = p->GetValeur();
  p->SetValeur(ailleurs);
  EXPECT_EQ(gDetruitsParametres, 1);
  delete possede;
  delete p;  // does not own ailleurs
  EXPECT_EQ(gDetruitsParametres, 2);
  delete ailleurs;
}

TEST_F(Parametres, CopyHoldsTheSameValue) {
  TParametreObject* source = TParametreObject::CreateAvecNom("source", false);
  TObjetCompteParametres* objet = Nouveau<TObjetCompteParametres>(false, nullptr, false);
  source->SetValeur(objet);
  TParametreObject* copie = TParametreObject::CreateAvecNom("copie", false);
  // Copies the pointer and not the object, and takes the name as well: "copie" becomes "source".
  copie->Copier(*source);
  EXPECT_EQ(copie->GetValeur(), objet);
  EXPECT_EQ(copie->Nom(), "source");
  EXPECT_FALSE(copie->LibererValeur());

  // The owner stays the only one to free the object.
  source->SetLibererValeur(true);
  copie->Copier(*source);
  EXPECT_FALSE(copie->LibererValeur());
  delete copie;
  EXPECT_EQ(gDetruitsParametres, 0);
  // Deleting the copy left the counter at 0; the object goes with its only owner.
  delete source;
  EXPECT_EQ(gDetruitsParametres, 1);

  // Other value types take the flag as it is; an interface gains a reference.
  TParametreInterface* i1 = TParametreInterface::CreateAvecNom("i", false);
  // Created with free-at-zero, so here the references decide when the object is destroyed.
  auto* compte = Nouveau<TObjetCompteParametres>(false, nullptr, true);
  i1->SetValeur(Ref<IInterface>(static_cast<IObjetSerialisable*>(compte)));
  i1->SetLibererValeur(true);
  TParametreInterface* i2 = TParametreInterface::CreateAvecNom("", false);
  i2->Copier(*i1);
  EXPECT_TRUE(i2->LibererValeur());
  // One reference for each parameter. Deleting i1 leaves one, so the object survives although i1
  // had its flag set, and deleting i2 destroys it.
  EXPECT_EQ(compte->CompteurReferences(), 2);
  delete i1;
  EXPECT_EQ(gDetruitsParametres, 1);
  delete i2;
  EXPECT_EQ(gDetruitsParametres, 2);
}

TEST_F(Parametres, CopyFromAnotherTypeRaisesAndChangesNothing) {
  TParametreCardinal* c = TParametreCardinal::CreateAvecNom("c", false);
  c->SetValeur(3);
  TParametreInteger* i = TParametreInteger::CreateAvecNom("i", false);
  // Makes i differ from c in its flag as well as its name, so the checks below would catch a copy
  // that changed a field before raising.
  i->SetLibererValeur(true);
  EXPECT_THROW(c->Copier(*i), EInvalidCast);
  EXPECT_EQ(c->Nom(), "c");
  EXPECT_FALSE(c->LibererValeur());
  EXPECT_EQ(c->GetValeur(), 3u);
  delete c;
  delete i;
}

TEST_F(Parametres, ParameterFromAValueIsTemporary) {
  TParametreObject* p = TParametreObject::CreateAvecValeur(nullptr);
  EXPECT_TRUE(p->GetTemporaire());
  EXPECT_EQ(p->Nom(), "");
  TParametreInteger* garde = TParametreInteger::CreateAvecValeur(-4);
  // Withdraws garde from the collector, so it outlives the collection and has to be deleted at the
  // end.
  garde->SetTemporaire(false);  // taken back
  gDetruitsParametres = 0;
  TObjetCompteParametres* objet = Nouveau<TObjetCompteParametres>(false, nullptr, false);
  TParametreObject* possedant = TParametreObject::CreateAvecValeur(objet);
  possedant->SetLibererValeur(true);
  // Only p and possedant are left: garde was taken back, and objet was never temporary.
  EXPECT_EQ(collecteur.objets.size(), 2u);
  collecteur.Collecter();
  EXPECT_EQ(gDetruitsParametres, 1);  // with the parameter that owned it
  EXPECT_EQ(garde->GetValeur(), -4);
  delete garde;
}

TEST_F(Parametres, FactoriesCreateNamedEmptyParameters) {
  Ref<IMetaInfoClasse> meta = ObtenirMetaInfo(TParametreReal::ClasseStatique());
  // The class information is itself the factory, reached by a query for another interface.
  Ref<IInstanciateurParametre> parNom = Interroger<IInstanciateurParametre>(meta);
  ASSERT_TRUE(parNom);
  TCustomParametre* p = parNom->InstancierParametre("r", false);
  ASSERT_TRUE(Comme<TParametreReal>(p));
  EXPECT_EQ(p->Nom(), "r");
  EXPECT_FALSE(p->LibererAZero());
  void* adresse = nullptr;
  // Gives the address of the stored value itself, so a write through it shows in GetValeur. The
  // caller must use the right type, a double here.
  EXPECT_TRUE(p->GetAdresseValeur(adresse));
  *static_cast<double*>(adresse) = 2.5;
  EXPECT_EQ(Comme<TParametreReal>(p)->GetValeur(), 2.5);
  delete p;

  ObtenirMetaInfo(TParametreDomaine::ClasseStatique());
  TObject* vide = CreerObjetDeNom("TPARAMETREDOMAINE");
  ASSERT_TRUE(Comme<TParametreDomaine>(vide));
  EXPECT_EQ(Comme<TParametreDomaine>(vide)->Nom(), "");
  EXPECT_FALSE(Comme<TParametreDomaine>(vide)->GetTemporaire());
  delete vide;
  // A name from which no object can be created gives null and does not raise.
  EXPECT_EQ(CreerObjetDeNom("TCUSTOMPARAMETRE"), nullptr);
}

// A second parameter class of the Cardinal type: it links forward only.
class TParametreCardinalBis : public TParametre<TMethodesCardinal, TParametreCardinalBis> {
 public:
  TQ_CLASSE_PARAMETRE(TParametreCardinalBis, TCustomParametre)
  using TParametre::TParametre;
};

TEST_F(Parametres, TypeLinksBothWays) {
  for (TClasse c : {TParametreCardinal::ClasseStatique(), TParametreInteger::ClasseStatique(),
                    TParametreInt64::ClasseStatique(), TParametreBooleen::ClasseStatique(),
                    TParametreSingle::ClasseStatique(), TParametreReal::ClasseStatique(),
                    TParametreDuree::ClasseStatique(), TParametreString::ClasseStatique(),
                    TParametreWideString::ClasseStatique(), TParametreDateTime::ClasseStatique(),
                    TParametreObject::ClasseStatique()})
    ObtenirMetaInfo(c);
  // Comes after TParametreCardinal on purpose: the check on LONGWORD below then shows that a
  // second class for the same type does not displace the first.
  ObtenirMetaInfo(TParametreCardinalBis::ClasseStatique());

  // Goes from a type name to its parameter class. A type that lacks the link interface, or whose
  // link is empty, gives null.
  auto ClasseDuType = [](const char* nom) -> TClasse {
    Ref<IAvecClasseParametre> lien = Interroger<IAvecClasseParametre>(TSingletonMetaInfo::MetaInfoDeNom(nom));
    Ref<IMetaInfoClasse> classe = lien ? lien->GetClasseParametre() : nullptr;
    return classe ? classe->GetClasse() : nullptr;
  };
  // The lookup name is not always the label used in traces: this type is found as LONGWORD but
  // traced as CARDINAL.
  EXPECT_EQ(ClasseDuType("LONGWORD"), TParametreCardinal::ClasseStatique());
  EXPECT_EQ(ClasseDuType("DOUBLE"), TParametreReal::ClasseStatique());
  EXPECT_EQ(ClasseDuType("TOBJECT"), TParametreObject::ClasseStatique());
  EXPECT_EQ(ClasseDuType("TypeDureeStockee"), TParametreDuree::ClasseStatique());

  Ref<IAvecMetaInfoTypeDonnee> type =
      Interroger<IAvecMetaInfoTypeDonnee>(ObtenirMetaInfo(TParametreCardinalBis::ClasseStatique()));
  ASSERT_TRUE(type);
  // The second class still leads to its value type, both from the class information and from an
  // instance, even though the type leads back to the first class.
  EXPECT_EQ(type->GetMetaInfoTypeDonnee(), TMethodesCardinal::MetaInfo());
  TParametreCardinalBis* bis = TParametreCardinalBis::CreateAvecNom("", false);
  EXPECT_EQ(bis->MetaInfoTypeDonnee(), TMethodesCardinal::MetaInfo());
  delete bis;
}

TEST_F(Parametres, TraceOfTheValueInsideTheClassSection) {
  TParametreCardinal* p = TParametreCardinal::CreateAvecNom("X", false);
  p->SetValeur(5);
  TCustomTraceur t;
  // The class name opens a section; the label and the value follow, indented by two blanks. Lines
  // end with CR LF.
  EXPECT_EQ(p->Tracer(0, &t), "TParametreCardinal\r\n  CARDINAL\r\n  Valeur = 5\r\n");
  // The level is back to 0, so the section opened by the trace was closed again.
  EXPECT_EQ(t.Niveau(), 0);
  EXPECT_EQ(p->GetTrace(), p->Tracer(0, nullptr));
  p->SetTracable(false);
  EXPECT_EQ(p->Tracer(0, &t), "");
  EXPECT_EQ(p->GetTrace(), "");
  // The route through the interface must obey the flag too. The references made here are gone at
  // the end of the statement, and p is still used below, so it must not free itself at zero.
  EXPECT_EQ(Interroger<ITracable>(Ref<IParametre>(p))->Tracer(0, &t), "");

  // Objects: their own trace, NIL, or the message; the address in 16 digits.
  p->SetTracable(true);
  TParametreObject* o = TParametreObject::CreateAvecNom("o", false);
  o->SetValeur(p);
  o->SetLibererValeur(true);
  char adresse[24];
  std::snprintf(adresse, sizeof adresse, "$%016llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p)));
  // The held object's trace is nested one level deeper: its class name after two blanks, its label
  // and value after four.
  EXPECT_EQ(o->Tracer(0, &t), std::string("TParametreObject\r\n  TOBJECT\r\n  Valeur = ") + adresse +
                                  "\r\n  TParametreCardinal\r\n    CARDINAL\r\n    Valeur = 5\r\n");
  // o owns p by now, so storing null destroys p, which must not be used after this line.
  o->SetValeur(nullptr);
  EXPECT_EQ(o->Tracer(0, &t), "TParametreObject\r\n  TOBJECT\r\n  Valeur = $0000000000000000\r\n  NIL\r\n");
  TObjetCompteParametres* simple = Nouveau<TObjetCompteParametres>(false, nullptr, false);
  // The ownership flag is still set from before, so this object is freed along with o.
  o->SetValeur(simple);
  EXPECT_NE(o->Tracer(0, &t).find("\r\n  Objet non traçable\r\n"), std::string::npos);
  delete o;

  TParametreInterface* i = TParametreInterface::CreateAvecNom("i", false);
  i->SetValeur(Ref<IInterface>(static_cast<IObjetSerialisable*>(Nouveau<TObjetCompteParametres>())));
  const std::string trace = i->Tracer(0, &t);
  // 33 characters: 19 for the class name, 2 for the line end, 2 blanks and 10 for IINTERFACE.
  EXPECT_EQ(trace.substr(0, 33), "TParametreInterface\r\n  IINTERFACE");
  EXPECT_NE(trace.find("\r\n  Interface non traçable\r\n"), std::string::npos);
  delete i;
}

TEST_F(Parametres, ValueTracesNameTheirLabel) {
  TCustomTraceur t;
  // Called on the value type directly, the trace has no class section around it and therefore no
  // indentation.
  EXPECT_EQ(TMethodesWideString::Tracer(u"a", &t), "WideString\r\nValeur = a\r\n");
  EXPECT_EQ(TMethodesClass::Tracer(TParametreClass::ClasseStatique(), &t), "TClass\r\nValeur = TParametreClass\r\n");
  TypeDureeStockee d;
  // Durations are in days, so 1.5 reads as 1 day and 12 hours.
  d.Valeur = 1.5;
  EXPECT_EQ(TMethodesDuree::Tracer(d, &t), "TypeDureeStockee\r\nValeur = 1.5 soit 1 jour 12 heures\r\n");
  EXPECT_EQ(TMethodesBooleen::Tracer(false, &t), "BOOLEAN\r\nValeur = FALSE\r\n");
}

// ------------------------------------------------- ownership on re-read

// A stream of one TParametreObject whose flag is liberer and whose value is
// a new counted object.
std::string FluxObjet(bool liberer) {
  TParametreObject* p = TParametreObject::CreateAvecNom("o", false);
  TObjetCompteParametres* objet = Nouveau<TObjetCompteParametres>(false, nullptr, false);
  p->SetValeur(objet);
  p->SetLibererValeur(liberer);
  Banc b;
  // Serialiser is matched by Deserialiser on an existing parameter, whereas EcrireObjetNatif is
  // matched by LireObjetNatif, which creates the object it reads.
  p->Serialiser(b.f, TFSComplet::Format());
  delete p;  // frees objet when it owns it
  // The flag decides which of the two deletes frees the object; without this test it would be
  // freed twice or not at all.
  if (!liberer) delete objet;
  return b.Octets();
}

TEST_F(Parametres, ReadReleasesTheOldValueUnderTheFlagItHadBefore) {
  const std::string neNourritPas = FluxObjet(false), possede = FluxObjet(true);
  Banc v;
  TObject* objet = Nouveau<TObjetCompteParametres>(false, nullptr, false);
  // The value of an object parameter is itself a native object, so a stream holding just an object
  // can feed DeserialiserValeur further down.
  v.f->EcrireObjetNatif(objet, TFSComplet::Format());
  delete objet;
  // Preparing the streams has already destroyed three counted objects; counting starts again here.
  gDetruitsParametres = 0;
  Banc b;

  // Owned before: the old object goes. The object read has no other owner, so the
  // parameter owns it whatever the stream's flag says (else a peer makes it leak).
  TParametreObject* p = TParametreObject::CreateAvecNom("", false);
  p->SetValeur(Nouveau<TObjetCompteParametres>(false, nullptr, false));
  p->SetLibererValeur(true);
  b.Remplacer(neNourritPas);
  p->Deserialiser(b.f, TFSComplet::Format());
  EXPECT_EQ(gDetruitsParametres, 1);
  EXPECT_TRUE(p->LibererValeur());
  TObject* lu = p->GetValeur();
  ASSERT_TRUE(Comme<TObjetCompteParametres>(lu));

  // Not owned before (lu is handed to this test), owned after: lu stays.
  p->SetLibererValeur(false);
  b.Remplacer(possede);
  p->Deserialiser(b.f, TFSComplet::Format());
  EXPECT_EQ(gDetruitsParametres, 1);
  EXPECT_TRUE(p->LibererValeur());
  // Still valid, because the flag was clear when the second read replaced it. This delete accounts
  // for the step from 1 to 2.
  delete lu;
  EXPECT_EQ(gDetruitsParametres, 2);

  // Value only, owned: the old one goes.
  v.Rembobiner();
  // The object from the second read is owned and goes now, 2 to 3. The one read here goes with p,
  // 3 to 4.
  p->DeserialiserValeur(v.f, TFSComplet::Format());
  EXPECT_EQ(gDetruitsParametres, 3);
  delete p;
  EXPECT_EQ(gDetruitsParametres, 4);
}

TEST_F(Parametres, InterfaceReadLivesByItsReferences) {
  TParametreInterface* p = TParametreInterface::CreateAvecNom("i", false);
  Banc b;
  TObjetCompteParametres* objet = Nouveau<TObjetCompteParametres>(false, nullptr, false);
  // The same object is written twice so that the two reads below produce two separate objects.
  b.f->EcrireObjetNatif(objet, TFSComplet::Format());
  b.f->EcrireObjetNatif(objet, TFSComplet::Format());
  delete objet;
  gDetruitsParametres = 0;
  b.Rembobiner();
  p->DeserialiserValeur(b.f, TFSComplet::Format());
  // Holds the first object while the second read replaces it in the parameter, so the counter
  // stays at 0 until garde is emptied. The second object then goes with p.
  Ref<IInterface> garde = p->GetValeur();
  p->DeserialiserValeur(b.f, TFSComplet::Format());
  EXPECT_EQ(gDetruitsParametres, 0);
  garde.Vider();
  EXPECT_EQ(gDetruitsParametres, 1);
  delete p;
  EXPECT_EQ(gDetruitsParametres, 2);
}

TEST_F(Parametres, DamagedStreamLeavesNothingBehind) {
  TParametreObject* p = TParametreObject::CreateAvecNom("o", false);
  p->SetValeur(TParametreString::CreateAvecNom("dedans", false));
  p->SetLibererValeur(true);
  Banc b;
  b.f->EcrireObjetNatif(p, TFSComplet::Format());
  delete p;
  const std::string complet = b.Octets();
  b.f->SetLeverExceptions(true);
  // Every cut inside the nested object is a clean error, never a leak.
  for (size_t n = 40; n < complet.size(); ++n) {
    b.Remplacer(complet.substr(0, n));
    // The delete matters only if a read wrongly succeeds: the object is then freed and the failure
    // reports the cut length n.
    EXPECT_THROW(delete b.f->LireObjetNatif(TFSComplet::Format()), Exception) << n;
  }
}

// ---------------------------------------------- independent decoder

// A parameter read value only brings no ownership flag: its reader takes
// ownership of the objects it holds.
void Posseder(TObject* lu) {
  // Goes down through nested object parameters and sets the flags from the inside out. Any other
  // kind of object, or null, ends the descent, and one delete of the outermost then frees the
  // whole chain.
  if (auto* p = Comme<TParametreObject>(lu)) {
    Posseder(p->GetValeur());
    p->SetLibererValeur(true);
  }
}

// The decoder's lines, joined with line feeds.
std::string DecoderParametres(const std::string& octets, bool elements) {
  std::string texte;
  // The decoder has to be told which format to expect, since the bytes do not say.
  for (const std::string& l : LignesPython("flux_objets.py", elements ? "--elements" : "", octets)) texte += l + "\n";
  return texte;
}

TEST_F(Parametres, IndependentDecoderReadsWhatIsWritten) {
  std::vector<TCustomParametre*> ps;
  // Generic because each parameter class has its own value type. Parameters pile up in ps, whose
  // order must match the lines of both expected texts, and are deleted at the end of the test.
  auto Ajouter = [&ps](auto* p, auto v, const char* nom) {
    p->SetNom(nom);
    p->SetValeur(std::move(v));
    ps.push_back(p);
  };
  Ajouter(TParametreBooleen::CreateAvecNom("", false), true, "b");
  // The largest 32-bit unsigned value, which would show as negative if it were treated as signed.
  Ajouter(TParametreCardinal::CreateAvecNom("", false), 4294967295u, "c");
  Ajouter(TParametreInteger::CreateAvecNom("", false), -2, "i");
  // Equals -1099511627776, which does not fit in 32 bits, so a value cut to its low half would be
  // noticed.
  Ajouter(TParametreInt64::CreateAvecNom("", false), int64_t{-1} << 40, "l");
  Ajouter(TParametreReal::CreateAvecNom("", false), 0.1, "r");
  Ajouter(TParametreSingle::CreateAvecNom("", false), 0.5f, "s");
  Ajouter(TParametreString::CreateAvecNom("", false), std::string("Été"), "t");
  Ajouter(TParametreWideString::CreateAvecNom("", false), std::u16string(u"\u4E2D€"), "w");
  Ajouter(TParametreDateTime::CreateAvecNom("", false), 45000.25, "d");
  TypeDureeStockee duree;
  duree.Valeur = -1.5;
  Ajouter(TParametreDuree::CreateAvecNom("", false), duree, "du");
  Ajouter(TParametreClass::CreateAvecNom("", false), TParametreCardinal::ClasseStatique(), "k");
  Ajouter(TParametreDomaine::CreateAvecNom("", false), TypeDomaine{0x001FFFFFFFFFFFFEull}, "dom");
  TParametreCardinal* interne = TParametreCardinal::CreateAvecNom("interne", false);
  interne->SetValeur(7);
  TParametreObject* milieu = TParametreObject::CreateAvecNom("milieu", false);
  milieu->SetValeur(interne);
  // milieu owns interne, and the flag set on ps.back() makes the outer parameter own milieu, so
  // the final loop frees all three. These flags are also the two liberer=1 in the expected text.
  milieu->SetLibererValeur(true);
  Ajouter(TParametreObject::CreateAvecNom("", false), static_cast<TObject*>(milieu), "o");
  ps.back()->SetLibererValeur(true);
  // A null interface and a null object are both decoded as NIL.
  Ajouter(TParametreInterface::CreateAvecNom("", false), Ref<IInterface>(), "vide");
  Ajouter(TParametreObject::CreateAvecNom("", false), static_cast<TObject*>(nullptr), "nil");

  for (bool elements : {false, true}) {
    Banc b;
    const TClasseFormat format = elements ? TFSElements::Format() : TFSComplet::Format();
    for (TCustomParametre* p : ps) b.f->EcrireObjetNatif(p, format);
    // A null object can be written by itself; it closes the stream, is decoded as the last NIL
    // line and is read back as nullptr.
    b.f->EcrireObjetNatif(nullptr, format);
    const std::string attendu = elements ?
        "TPARAMETREBOOLEEN(1)\n"
        "TPARAMETRECARDINAL(4294967295)\n"
        "TPARAMETREINTEGER(-2)\n"
        "TPARAMETREINT64(-1099511627776)\n"
        "TPARAMETREREAL(0.1)\n"
        "TPARAMETRESINGLE(0.5)\n"
        "TPARAMETRESTRING('\\xc9t\\xe9')\n"
        "TPARAMETREWIDESTRING('\\u4e2d\\u20ac')\n"
        "TPARAMETREDATETIME(45000.25)\n"
        "TPARAMETREDUREE(-1.5)\n"
        "TPARAMETRECLASS(TPARAMETRECARDINAL)\n"
        "TPARAMETREDOMAINE(001FFFFFFFFFFFFE)\n"
        "TPARAMETREOBJECT(TPARAMETREOBJECT(TPARAMETRECARDINAL(7)))\n"
        "TPARAMETREINTERFACE(NIL)\n"
        "TPARAMETREOBJECT(NIL)\n"
        "NIL\n" :
        "TPARAMETREBOOLEEN(temporaire=0, nom='b', liberer=0, reserve=0, valeur=1)\n"
        "TPARAMETRECARDINAL(temporaire=0, nom='c', liberer=0, reserve=0, valeur=4294967295)\n"
        "TPARAMETREINTEGER(temporaire=0, nom='i', liberer=0, reserve=0, valeur=-2)\n"
        "TPARAMETREINT64(temporaire=0, nom='l', liberer=0, reserve=0, valeur=-1099511627776)\n"
        "TPARAMETREREAL(temporaire=0, nom='r', liberer=0, reserve=0, valeur=0.1)\n"
        "TPARAMETRESINGLE(temporaire=0, nom='s', liberer=0, reserve=0, valeur=0.5)\n"
        "TPARAMETRESTRING(temporaire=0, nom='t', liberer=0, reserve=0, valeur='\\xc9t\\xe9')\n"
        "TPARAMETREWIDESTRING(temporaire=0, nom='w', liberer=0, reserve=0, valeur='\\u4e2d\\u20ac')\n"
        "TPARAMETREDATETIME(temporaire=0, nom='d', liberer=0, reserve=0, valeur=45000.25)\n"
        "TPARAMETREDUREE(temporaire=0, nom='du', liberer=0, reserve=0, valeur=-1.5)\n"
        "TPARAMETRECLASS(temporaire=0, nom='k', liberer=0, reserve=0, valeur=TPARAMETRECARDINAL)\n"
        "TPARAMETREDOMAINE(temporaire=0, nom='dom', liberer=0, reserve=0, valeur=001FFFFFFFFFFFFE)\n"
        "TPARAMETREOBJECT(temporaire=0, nom='o', liberer=1, reserve=0, valeur="
        "TPARAMETREOBJECT(temporaire=0, nom='milieu', liberer=1, reserve=0, valeur="
        "TPARAMETRECARDINAL(temporaire=0, nom='interne', liberer=0, reserve=0, valeur=7)))\n"
        "TPARAMETREINTERFACE(temporaire=0, nom='vide', liberer=0, reserve=0, valeur=NIL)\n"
        "TPARAMETREOBJECT(temporaire=0, nom='nil', liberer=0, reserve=0, valeur=NIL)\n"
        "NIL\n";
    EXPECT_EQ(DecoderParametres(b.Octets(), elements), attendu);

    // And the C++ reader agrees with what it wrote.
    b.Rembobiner();
    for (TCustomParametre* p : ps) {
      TObject* lu = b.f->LireObjetNatif(format);
      ASSERT_TRUE(lu);
      EXPECT_EQ(lu->ClassType(), p->ClassType());
      // Writes the object read and the original again and compares the bytes, which checks every
      // parameter type without a comparison of its own. In the value-only format, names and flags
      // are not part of this comparison.
      Banc relu, original;
      relu.f->EcrireObjetNatif(lu, format);
      original.f->EcrireObjetNatif(p, format);
      EXPECT_EQ(relu.Octets(), original.Octets()) << p->ClassName();
      // Must come after the comparison: it sets ownership flags, which the whole format writes.
      // Without it, the delete after a value-only read could miss a nested object.
      Posseder(lu);
      delete lu;
    }
    EXPECT_EQ(b.f->LireObjetNatif(format), nullptr);
    EXPECT_EQ(b.flux->Position(), b.flux->GetSize());
  }
  // The explicit length is needed because the text contains zero bytes. Its 23 bytes are 4 for the
  // length, 18 for the class name and 1 of content, so the stream ends before the parameter's
  // name, and the decoder must report damage.
  EXPECT_EQ(DecoderParametres(std::string("\x12\x00\x00\x00TPARAMETRECARDINAL\x00", 23), false).substr(0, 8), "damaged:");
  for (TCustomParametre* p : ps) delete p;
}

}  // namespace
}  // namespace tq
