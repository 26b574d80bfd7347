// The article table: local changes and their typed failures, the IDENT
// counter, received modifications, reading and writing the stored records.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "base/containers/arrays.h"
#include "base/flux/flux.h"
#include "base/resultats/resultat_base.h"
#include "net/ordres/exceptions_reseau.h"
#include "replica/tests/entites_essai.h"

namespace tq::essai {
namespace {

// Flattens a result into one string, its own message first and then each nested one after " | ",
// so a test can compare or search the whole text at once. A null result gives an empty string,
// which the callers use to mean that no error was raised.
std::string Messages(IResultat* r) {
  if (!r) return {};
  std::string s = r->GetMessage();
  for (auto& e : r->GetTousLesResultats()) s += " | " + e->GetMessage();
  return s;
}

// Builds a record in its stored form: the IDENT in the first 4 bytes, the name from offset 4. The
// vector starts zeroed, so bytes that EcrireNom leaves alone are 0.
std::vector<uint8_t> NomStocke(uint32_t ident, const std::string& nom) {
  std::vector<uint8_t> s(kTailleNomStocke);
  std::memcpy(s.data(), &ident, 4);
  EcrireNom(s.data() + 4, nom);
  return s;
}

// Null from a change means success; a refusal comes back as a result whose class tells which
// change failed and whose fields tell why.
TEST(TableArticles, CreationsLocalesDonnentLesIdentsSuivantsEtLesRefusSontTypes) {
  auto b = BaseOuverte();
  TNetXi* t = b->noms;
  // The next creation takes the counter plus one, so 41 here gives 42 to Alpha and 43 to Beta.
  t->SetPlusGrandIdent(41);
  uint32_t a1 = CreerNom(t, "Alpha"), a2 = CreerNom(t, "Beta");
  ASSERT_NE(a1, 0u);
  ASSERT_NE(a2, 0u);
  uint32_t ident = 0;
  EXPECT_TRUE(t->GetIdentArticle(a1, ident));
  EXPECT_EQ(ident, 42u);
  EXPECT_TRUE(t->GetIdentArticle(a2, ident));
  EXPECT_EQ(ident, 43u);

  // A name equal but for case is refused by the unique index 3, and does not
  // consume an IDENT.
  TypeNomMemoire r = Nom("ALPHA");
  // Starts at a value no creation here would give, so the 0 checked below proves that the refused
  // call wrote to it.
  uint32_t article = 99;
  // The Ref holds the result while the raw pointer from the cast is read; without it nothing here
  // would keep the object for the checks.
  Ref<IResultat> echec(t->CreerArticle(&r, article));
  auto* creation = dynamic_cast<TResultatBaseCreationImpossible*>(echec.get());
  ASSERT_NE(creation, nullptr);
  EXPECT_EQ(creation->Index(), 3);
  EXPECT_TRUE(creation->EstAnnulation());
  EXPECT_EQ(creation->Table(), t->Handle());
  EXPECT_EQ(article, 0u);
  // The counter stayed at 43 through the refusal, which is why Gamma gets 44 and not 45.
  EXPECT_EQ(t->PlusGrandIdent(), 43u);
  uint32_t a3 = CreerNom(t, "Gamma");
  EXPECT_TRUE(t->GetIdentArticle(a3, ident));
  EXPECT_EQ(ident, 44u);

  // Re-keying onto another's name.
  TypeNomMemoire m{};
  // The record is read back first so that only the name differs when it is written: m still
  // carries IDENT 43.
  t->GetArticle(a2, &m);
  EcrireNom(m.Nom, "gamma");
  Ref<IResultat> modif(t->ModifierArticle(a2, &m));
  auto* mi = dynamic_cast<TResultatBaseModificationImpossible*>(modif.get());
  ASSERT_NE(mi, nullptr);
  EXPECT_EQ(mi->Index(), 3);
  // The refused change must leave the article as it was, so the old name is read from the table
  // and not from m, which already holds "gamma".
  EXPECT_EQ(NomDe(t, a2), "Beta");
  EcrireNom(m.Nom, "Delta");
  EXPECT_EQ(Ref<IResultat>(t->ModifierArticle(a2, &m)).get(), nullptr);
  EXPECT_EQ(NomDe(t, a2), "Delta");
  // A modification of a missing article: no index is known, it is an error only.
  Ref<IResultat> absent(t->ModifierArticle(77, &m));
  auto* ma = dynamic_cast<TResultatBaseModificationImpossible*>(absent.get());
  ASSERT_NE(ma, nullptr);
  EXPECT_FALSE(ma->AIndex());
  EXPECT_FALSE(ma->EstAnnulation());
  EXPECT_TRUE(ma->EstErreur());

  // The first removal succeeds with null; the second finds no article under that number and
  // returns its own failure type instead of passing silently.
  EXPECT_EQ(Ref<IResultat>(t->SupprimerArticle(a1)).get(), nullptr);
  EXPECT_FALSE(t->ExisteArticle(a1));
  Ref<IResultat> sup(t->SupprimerArticle(a1));
  EXPECT_NE(dynamic_cast<TResultatBaseSuppressionImpossible*>(sup.get()), nullptr);
}

// Looked up by IDENT many times, then changed between look-ups (names,
// IDENTs, deletions, creations in freed places): every IDENT still gives its
// article, and a missing one none.
TEST(TableArticles, LaRechercheParIdentSuitLesChangementsEntreLesRecherches) {
  // The map holds what the table should answer, IDENT to article, and is updated by hand beside
  // each change; verifier then compares the two.
  auto b = BaseOuverte();
  TNetXi* t = b->noms;
  std::map<uint32_t, uint32_t> attendus;
  // Creates a name and records the IDENT the table gave it. The ASSERT leaves the lambda alone,
  // not the test, so a failed creation is reported and the loop goes on without an entry for it.
  auto creer = [&](const std::string& nom) {
    const uint32_t a = CreerNom(t, nom);
    uint32_t ident = 0;
    ASSERT_TRUE(a && t->GetIdentArticle(a, ident)) << nom;
    attendus[ident] = a;
  };
  for (int i = 0; i < 300; ++i) creer("Nom " + std::to_string(i));
  // The IDENTs a change touched first, before enough look-ups build the
  // table again, then all of them.
  auto verifier = [&](const char* etape, std::vector<uint32_t> idents) {
    // Runs from 0 to three past the highest expected IDENT, so gaps left by deletions and IDENTs
    // never given are asked for too. The map must not be empty here, since rbegin is read.
    for (uint32_t ident = 0; ident <= attendus.rbegin()->first + 3; ++ident) idents.push_back(ident);
    for (uint32_t ident : idents) {
      // A miss must write 0 into the output, not leave it alone; the 77 would show through
      // otherwise.
      uint32_t a = 77;
      const auto it = attendus.find(ident);
      EXPECT_EQ(t->ChercherArticleIdent(ident, a), it != attendus.end()) << etape << " " << ident;
      EXPECT_EQ(a, it != attendus.end() ? it->second : 0u) << etape << " " << ident;
    }
  };
  verifier("built", {});
  verifier("built again", {});
  for (int k = 0; k < 40; ++k) {
    // Steps of 37 spread the changes over the table, and the modulo wraps them: k = 9 gives 333 %
    // 300 = 33, the 34th entry in IDENT order.
    auto it = std::next(attendus.begin(), (k * 37) % attendus.size());
    // Copies the pair instead of referring to it, because two of the cases erase the map entry and
    // still use the old IDENT afterwards.
    const auto [ident, article] = *it;
    TypeNomMemoire m{};
    ASSERT_TRUE(t->GetArticle(article, &m));
    switch (k % 4) {
      case 0:
        EcrireNom(m.Nom, "Renommé " + std::to_string(k));
        EXPECT_FALSE(Ref<IResultat>(t->ModifierArticle(article, &m)));
        verifier("renamed", {ident});
        break;
      case 1:
        // 5000 lies far above the 300 IDENTs given at the start, and k differs at each turn, so
        // two re-keyed articles cannot end up with the same IDENT.
        m.Ident = 5000 + static_cast<uint32_t>(k);
        EXPECT_FALSE(Ref<IResultat>(t->ModifierArticle(article, &m)));
        attendus.erase(it);
        attendus[m.Ident] = article;
        // The old IDENT must now be missing and the new one must lead to the same article number;
        // both are asked first, right after the change.
        verifier("IDENT changed", {ident, m.Ident});
        break;
      case 2:
        // Removes the article from the table before the map entry. Together with the creation of
        // the next turn this brings the map back to 300 entries after every four turns.
        EXPECT_FALSE(Ref<IResultat>(t->SupprimerArticle(article)));
        attendus.erase(it);
        verifier("deleted", {ident});
        break;
      default:
        creer("Nouveau " + std::to_string(k));
        verifier("created", {attendus.rbegin()->first});
    }
  }
}

TEST(TableArticles, ApresLeDernierIdentLaCreationEstRefusee) {
  // A stored record may carry the last IDENT; the next would be 0.
  auto b = BaseOuverte();
  TNetXi* t = b->noms;
  // Leaves room for exactly one creation: Alpha takes 4294967295, and Beta finds nothing left. The
  // refusal must leave both the counter and the number of articles where they were.
  t->SetPlusGrandIdent(UINT32_MAX - 1);
  const uint32_t dernier = CreerNom(t, "Alpha");
  uint32_t ident = 0;
  ASSERT_TRUE(t->GetIdentArticle(dernier, ident));
  EXPECT_EQ(ident, UINT32_MAX);
  TypeNomMemoire r = Nom("Beta");
  uint32_t article = 99;
  Ref<IResultat> echec(t->CreerArticle(&r, article));
  EXPECT_NE(dynamic_cast<TResultatBaseCreationImpossible*>(echec.get()), nullptr);
  EXPECT_EQ(article, 0u);
  EXPECT_EQ(t->NombreArticles(), 1u);
  EXPECT_EQ(t->PlusGrandIdent(), UINT32_MAX);
  // Had the counter wrapped, Beta would sit under IDENT 0; this look-up shows that no article
  // does.
  uint32_t zero = 0;
  EXPECT_FALSE(t->ChercherArticleIdent(0, zero));
}

// Once ViderTable has run, each kind of change must return an error result with the same message,
// whether it names an article or works on the current one.
TEST(TableArticles, UneTableVideeDitQuElleNAPlusDArticles) {
  auto b = BaseOuverte();
  TNetXi* t = b->noms;
  const uint32_t alpha = CreerNom(t, "Alpha");
  ASSERT_NE(alpha, 0u);
  t->ViderTable();
  TypeNomMemoire r = Nom("Beta");
  uint32_t article = 99;
  // One way of changing the table, with a name for the failure trace. The function returns the raw
  // result, which the loop puts in a Ref.
  struct Cas {
    const char* nom;
    std::function<TResultat*()> changer;
  };
  const std::vector<Cas> cas = {
      {"creation", [&] { return t->CreerArticle(&r, article); }},
      {"modification", [&] { return t->ModifierArticle(alpha, &r); }},
      {"suppression", [&] { return t->SupprimerArticle(alpha); }},
      {"creation du courant", [&] { return t->CreerArticleCourant(); }},
      {"modification du courant", [&] { return t->ModifierArticleCourant(); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Ref<IResultat> echec(c.changer());
    // Stops here on null, since the next two checks read through the pointer.
    ASSERT_TRUE(echec);
    EXPECT_TRUE(echec->EstErreur());
    EXPECT_EQ(echec->GetMessage(), "La table NOMS n'a pas de table d'articles");
  }
  // The creation case ran with article at 99; the failure set it to 0 even though there was no
  // table to insert into.
  EXPECT_EQ(article, 0u);
  // Created again, it takes changes.
  t->CreerTableXi();
  EXPECT_NE(CreerNom(t, "Beta"), 0u);
}

// Covers the checked conversions between article numbers and IDENTs: the single ones throw on an
// unknown value, the list ones drop it.
TEST(TableArticles, ConversionsControlees) {
  auto b = BaseOuverte();
  TNetXi* t = b->noms;
  uint32_t a = CreerNom(t, "Alpha");
  // With flags 0 a known value converts as usual: Alpha is the first article, so its IDENT is 1.
  // kAccepterNul makes 0 convert to 0 in either direction.
  EXPECT_EQ(t->GetIdentArticleControle(a, 0), 1u);
  EXPECT_EQ(t->GetArticleIdentControle(1, 0), a);
  EXPECT_EQ(t->GetArticleIdentControle(0, kAccepterNul), 0u);
  EXPECT_EQ(t->GetIdentArticleControle(0, kAccepterNul), 0u);
  // Without kAccepterNul, 0 is refused just as the unknown 55 is. The thrown exception carries the
  // typed result, and ADD_FAILURE is reached if the call returns normally.
  for (uint32_t ident : {0u, 55u}) {
    try {
      t->GetArticleIdentControle(ident, 0);
      ADD_FAILURE() << ident;
    } catch (EResultat& e) {
      EXPECT_NE(dynamic_cast<TResultatBaseArticleInexistant*>(e.GetResultat().get()), nullptr);
    }
  }
  std::vector<uint32_t> articles, idents;
  // Unknown values are left out, while order and repeats are kept: 9 disappears from {1, 9, 1} and
  // both 1s become a.
  t->ConvertirIdentsEnArticles({1, 9, 1}, articles);
  EXPECT_EQ(articles, (std::vector<uint32_t>{a, a}));
  t->ConvertirArticlesEnIdents({a, 40}, idents);
  EXPECT_EQ(idents, (std::vector<uint32_t>{1}));
}

// Checks how a reference held by a REFS record is turned into an article number on reading and
// back into an IDENT on writing, with the fallbacks for 0 and for unknown values.
TEST(TableArticles, ReferencesResoluesALaLectureEtALEcriture) {
  auto b = BaseOuverte();
  TNetXi* t = b->noms;
  uint32_t a = CreerNom(t, "Alpha");  // IDENT 1
  const std::string manque = "Article inexistant NOMS (TNetNoms)";
  struct Cas {
    // An IDENT in the reading cases, an article number in the writing cases.
    uint32_t valeur;
    // zeroErreur makes 0 count as a failure instead of a plain empty reference. defaut turns a
    // failure into the default value passed by the caller, and then no error is produced.
    bool zeroErreur, defaut;
    uint32_t attendu;
    std::string erreur;  // empty: none
  };
  // The default passed below is 77. So 0 gives 0 while it is allowed, an error with 0 once
  // zeroErreur is set, and 77 without error when defaut is set as well; 99 fails whatever
  // zeroErreur says.
  const Cas lecture[] = {
      {1, false, false, a, ""},
      {0, false, false, 0, ""},
      {0, true, false, 0, "Erreur conversion déserialisation REFS (TNetRefs) | " + manque + " - IDENT = 0"},
      {0, true, true, 77, ""},
      {99, false, true, 77, ""},
      {99, false, false, 0, "Erreur conversion déserialisation REFS (TNetRefs) | " + manque + " - IDENT = 99"},
  };
  for (const Cas& c : lecture) {
    // Null before each case, so that a case without an error leaves it null and Messages gives the
    // empty string expected.
    TErreur* erreurs = nullptr;
    EXPECT_EQ(t->ResoudreReferenceIdent(c.valeur, c.zeroErreur, b->refs, erreurs, c.defaut, 77), c.attendu);
    Ref<IResultat> tenu(erreurs);
    EXPECT_EQ(Messages(erreurs), c.erreur) << c.valeur;
  }
  // The same rules in the other direction, with 5 as the default. The heading here names REFS
  // without its class, and the detail gives the Numero, not the IDENT.
  const Cas ecriture[] = {
      {a, false, false, 1, ""},
      {0, false, false, 0, ""},
      {0, true, true, 5, ""},
      {40, false, false, 0, "Erreur conversion sérialisation REFS | " + manque + " - Numero = 40"},
  };
  for (const Cas& c : ecriture) {
    TErreur* erreurs = nullptr;
    EXPECT_EQ(t->GetIdentReference(c.valeur, c.zeroErreur, b->refs, erreurs, c.defaut, 5), c.attendu);
    Ref<IResultat> tenu(erreurs);
    EXPECT_EQ(Messages(erreurs), c.erreur) << c.valeur;
  }
}

// Converts whole arrays. The return value says whether everything was found, and the output array
// is created either way.
TEST(TableArticles, TableauxDArticlesEtDIdents) {
  auto b = BaseOuverte();
  TNetXi* t = b->noms;
  uint32_t a = CreerNom(t, "Alpha"), c = CreerNom(t, "Beta");
  std::unique_ptr<TArrayOfNumero> idents(TArrayOfNumero::CreateAvecTaille(0, 10));
  idents->Ajouter(2);
  idents->Ajouter(8);
  idents->Ajouter(1);
  TArrayOfNumero* sortie = nullptr;
  // False because no article has IDENT 8. The array still holds what was found, in the order
  // asked: {2, 8, 1} gives Beta then Alpha.
  EXPECT_FALSE(t->CreerTableauArticlesDIdents(*idents, sortie));
  // The caller owns the array created. It is taken over here, before the next call puts another
  // pointer in sortie.
  std::unique_ptr<TArrayOfNumero> articles(sortie);
  ASSERT_EQ(articles->GetNombreElements(), 2);
  EXPECT_EQ(articles->GetElements(0), c);
  EXPECT_EQ(articles->GetElements(1), a);
  EXPECT_TRUE(t->CreerTableauIdentsDArticles(*articles, sortie));
  std::unique_ptr<TArrayOfNumero> retour(sortie);
  EXPECT_EQ(retour->GetElements(0), 2u);
  std::unique_ptr<TArrayOfNumero> tous(t->CreerTableauTousArticles());
  ASSERT_EQ(tous->GetNombreElements(), 2);
  EXPECT_EQ(tous->GetElements(0), a);
}

// Merges a record of another base's names by creating it here.
class TNomsFusion : public TNetNoms {
 public:
  using TNetNoms::TNetNoms;
  // Copies the record into a local one, because the one received is const and CreerArticle takes a
  // pointer to a record it may change. Returns 0 when created and 1 when refused; that number
  // reaches the caller's report as "Erreur = 1".
  int32_t FusionnerArticle(const void* enregistrement, TOptionsFusion&) override {
    TypeNomMemoire r;
    std::memcpy(&r, enregistrement, sizeof r);
    uint32_t article = 0;
    Ref<IResultat> echec(CreerArticle(&r, article));
    return echec ? 1 : 0;
  }
};

// Fusionner passes the source's records to FusionnerArticle, and a refused one does not stop the
// merge or undo what went in.
TEST(TableArticles, FusionParArticleSelonLeMode) {
  auto source = BaseOuverte();
  CreerNom(source->noms, "Alpha");
  CreerNom(source->noms, "Beta");
  TBaseEssai cible;
  auto* noms = new TNomsFusion(&cible);
  // The base is built directly here and not through BaseOuverte, so the table is created by hand
  // before the first article goes in.
  noms->CreerTableXi();
  CreerNom(noms, "beta");  // the unique index refuses "Beta"
  TOptionsFusion options;
  options.Source = source->noms;
  options.Mode = 2;  // not accepted
  // Null is also what success returns elsewhere, so the count below is what shows that nothing was
  // merged.
  EXPECT_EQ(noms->Fusionner(nullptr, options), nullptr);
  EXPECT_EQ(noms->NombreArticles(), 1u);
  options.Mode = 1;
  // Alpha is created and Beta is refused because of "beta", which makes 1 + 1 = 2 articles and one
  // error in the report.
  Ref<IResultat> resultat(noms->Fusionner(nullptr, options));
  EXPECT_EQ(Messages(resultat.get()), "Erreur pendant la fusion | Erreur = 1");
  EXPECT_EQ(noms->NombreArticles(), 2u);
}

// The list of articles for a partial write exists while the mode is on: turning it on creates the
// list, turning it off drops it.
TEST(TableArticles, EcriturePartielleParLInterfaceDesDonnees) {
  auto b = BaseOuverte();
  Ref<INetDonnee> donnee = Interroger<INetDonnee>(b->noms->InterfaceDonnee());
  ASSERT_TRUE(donnee);
  donnee->SetEcriturePartielle(true);
  b->noms->AjouterAEcriturePartielle(5);
  donnee->SetEcriturePartielle(true);  // no new list
  ASSERT_NE(b->noms->ListeEcriturePartielle(), nullptr);
  // Still the one entry added before the mode was turned on a second time; a fresh list would have
  // size 0.
  EXPECT_EQ(b->noms->ListeEcriturePartielle()->size(), 1u);
  donnee->SetEcriturePartielle(false);
  EXPECT_FALSE(donnee->GetEcriturePartielle());
  EXPECT_EQ(b->noms->ListeEcriturePartielle(), nullptr);
}

// TraiterCommande applies a change received from elsewhere: a stored record, a kind (0 creates, 1
// modifies, 2 deletes) and the IDENT concerned. Null means applied or ignored, anything else
// refused.
TEST(TableArticles, CommandesRecues) {
  auto b = BaseOuverte();
  TNetXi* t = b->noms;
  // Genre 0 above the counter raises it; the next local creation follows.
  auto s = NomStocke(100, "Serveur");
  EXPECT_EQ(Ref<IResultat>(t->TraiterCommande(s.data(), 0, 100)).get(), nullptr);
  // The counter has to follow received IDENTs, otherwise local creations would climb towards 100
  // and collide with this record.
  EXPECT_EQ(t->PlusGrandIdent(), 100u);
  uint32_t a = CreerNom(t, "Local");
  uint32_t ident = 0;
  t->GetIdentArticle(a, ident);
  EXPECT_EQ(ident, 101u);

  // Genre 1 renames; an unknown IDENT is ignored.
  s = NomStocke(100, "Renomme");
  EXPECT_EQ(Ref<IResultat>(t->TraiterCommande(s.data(), 1, 100)).get(), nullptr);
  uint32_t article = 0;
  ASSERT_TRUE(t->ChercherArticleIdent(100, article));
  EXPECT_EQ(NomDe(t, article), "Renomme");
  EXPECT_EQ(Ref<IResultat>(t->TraiterCommande(s.data(), 1, 555)).get(), nullptr);
  EXPECT_EQ(Ref<IResultat>(t->TraiterCommande(s.data(), 2, 555)).get(), nullptr);
  // Two articles remain, the received one and the local one: the commands for 555 neither created
  // nor removed anything.
  EXPECT_EQ(t->NombreArticles(), 2u);

  // A modification whose record names another IDENT, and a creation without
  // an IDENT, are refused and change nothing.
  s = NomStocke(101, "Vole");
  EXPECT_NE(Ref<IResultat>(t->TraiterCommande(s.data(), 1, 100)).get(), nullptr);
  // IDENT 101 belongs to "Local", so accepting the record would have given two articles the same
  // IDENT.
  EXPECT_EQ(NomDe(t, article), "Renomme");
  s = NomStocke(0, "Sans");
  Ref<IResultat> zero(t->TraiterCommande(s.data(), 0, 0));
  ASSERT_NE(zero.get(), nullptr);
  EXPECT_NE(zero->GetMessage().find("Impossible de créer un article (NOMS)"), std::string::npos);
  EXPECT_EQ(t->NombreArticles(), 2u);
  // A duplicate name is refused by index 3: status 2.
  s = NomStocke(200, "local");
  Ref<IResultat> double_(t->TraiterCommande(s.data(), 0, 200));
  ASSERT_NE(double_.get(), nullptr);
  EXPECT_EQ(double_->GetMessage(), "Impossible de créer un article (NOMS) - Erreur = 2");

  // Genre 2 deletes.
  EXPECT_EQ(Ref<IResultat>(t->TraiterCommande(nullptr, 2, 100)).get(), nullptr);
  // The deletion passed no record at all; the IDENT alone is enough for this kind.
  EXPECT_FALSE(t->ChercherArticleIdent(100, article));
}

// Stored records 5, 0xFF, 2, 9 read back: three articles, the filler
// reported by its rank; written in state 12 they come out 2, 5, 9 and each
// takes its new position as Numero.
TEST(TableArticles, LectureEtEcritureDesEnregistrementsStockes) {
  auto b = BaseOuverte();
  TNetXi* t = b->noms;
  TMemoryStream flux;
  // The order is deliberately not that of the IDENTs, so that sorting on writing can be told from
  // copying. The record given IDENT 0 is then overwritten with 0xFF as the filler.
  for (auto [ident, nom] : {std::pair{5u, "Cinq"}, {0u, ""}, {2u, "Deux"}, {9u, "Neuf"}}) {
    auto s = NomStocke(ident, nom);
    if (ident == 0) std::fill(s.begin(), s.end(), 0xFF);
    flux.Write(s.data(), static_cast<int32_t>(s.size()));
  }
  flux.Seek(0, TSeekOrigin::soBeginning);
  {
    std::unique_ptr<TBinaryFormatter> lecteur(Nouveau<TBinaryFormatter>(&flux, false));
    // Sets how many records the read will try to take, the filler included, so it must be called
    // before LireDonnees.
    t->SetNombreEnregistrements(4);
    TResultat* r = nullptr;
    t->LireDonnees(lecteur.get(), r);
    Ref<IResultat> garde(r);
    ASSERT_NE(r, nullptr);
    // Ranks count from 1 in the stream: the filler is the second of the four records.
    EXPECT_NE(Messages(r).find("Table NOMS : 1 enregistrement(s) non convertible(s) à l'écriture ignoré(s) (rang(s) 2)"),
              std::string::npos)
        << Messages(r);
  }
  ASSERT_EQ(t->NombreArticles(), 3u);
  // Reading raises the counter to the highest IDENT met, so the next creation would take 10.
  EXPECT_EQ(t->PlusGrandIdent(), 9u);
  uint32_t a5 = 0;
  ASSERT_TRUE(t->ChercherArticleIdent(5, a5));
  TypeNomMemoire m{};
  t->GetArticle(a5, &m);
  EXPECT_EQ(m.Numero, 0u);  // its position in the stream read

  TMemoryStream sortie;
  // The state has to be entered before Ecrire and left after it; the sorted order and the new
  // Numero values below are checked for a write made within it.
  b->EntrerDansEtat(12);
  {
    std::unique_ptr<TBinaryFormatter> ecrivain(Nouveau<TBinaryFormatter>(&sortie, false));
    t->Ecrire(ecrivain.get());
  }
  b->SortirDeEtat(12);
  // Three records and not four: the filler that was skipped on reading is not written back.
  ASSERT_EQ(sortie.GetSize(), 3 * kTailleNomStocke);
  const uint8_t* o = reinterpret_cast<const uint8_t*>(sortie.Memory());
  std::vector<uint32_t> ordre;
  for (int i = 0; i < 3; ++i) {
    uint32_t ident;
    // Copied byte by byte because a record's offset in the buffer need not be aligned for a 32-bit
    // read.
    std::memcpy(&ident, o + i * kTailleNomStocke, 4);
    ordre.push_back(ident);
    uint32_t article = 0;
    ASSERT_TRUE(t->ChercherArticleIdent(ident, article));
    t->GetArticle(article, &m);
    // Numero is a byte offset in the stream, not a rank: 0, then one record size, then two. IDENT
    // 5 was at 0 when read and moves to the second place here.
    EXPECT_EQ(m.Numero, static_cast<uint32_t>(i * kTailleNomStocke));
    uint32_t parNumero = 0;
    EXPECT_TRUE(t->GetIdentDeNumero(m.Numero, parNumero));
    EXPECT_EQ(parNumero, ident);
  }
  EXPECT_EQ(ordre, (std::vector<uint32_t>{2, 5, 9}));
}

// A table read whole into a table that holds an article: the records whose
// IDENT or name (case ignored) another holds are refused at their rank and
// reported, the others numbered in turn; the indexes list them in order.
TEST(TableArticles, LesDoublonsDUnIndexUniqueSontRefusesALaLecture) {
  auto b = BaseOuverte();
  TNetXi* t = b->noms;
  const uint32_t omega = CreerNom(t, "Omega");
  ASSERT_EQ(omega, 1u);
  TMemoryStream flux;
  // Taken in turn: 5 Alpha and 3 Beta become articles 2 and 3; 5 Gamma repeats an IDENT, 7 ALPHA a
  // name, 8 omega the name already in the table; 2 Delta becomes article 4.
  for (auto [ident, nom] : {std::pair{5u, "Alpha"}, {3u, "Beta"}, {5u, "Gamma"}, {7u, "ALPHA"}, {8u, "omega"}, {2u, "Delta"}}) {
    auto s = NomStocke(ident, nom);
    flux.Write(s.data(), static_cast<int32_t>(s.size()));
  }
  flux.Seek(0, TSeekOrigin::soBeginning);
  std::unique_ptr<TBinaryFormatter> lecteur(Nouveau<TBinaryFormatter>(&flux, false));
  t->SetNombreEnregistrements(6);
  TResultat* r = nullptr;
  t->LireDonnees(lecteur.get(), r);
  Ref<IResultat> garde(r);
  ASSERT_NE(r, nullptr);
  const std::string m = Messages(r);
  // Counts every occurrence of the phrase. Three records are refused and each leaves it twice,
  // hence 6.
  size_t refus = 0;
  for (size_t p = m.find("LireArticle NOMS : Erreur de création"); p != std::string::npos;
       p = m.find("LireArticle NOMS : Erreur de création", p + 1))
    ++refus;
  EXPECT_EQ(refus, 2 * 3u) << m;  // each refusal: a heading and its error
  ASSERT_EQ(t->NombreArticles(), 4u);
  EXPECT_EQ(NomDe(t, 2), "Alpha");
  EXPECT_EQ(NomDe(t, 3), "Beta");
  EXPECT_EQ(NomDe(t, 4), "Delta");
  // Lists the article numbers in the order of one index, to show that refused records left no
  // entry behind.
  auto liste = [&](int n) {
    std::vector<uint32_t> l;
    XiObjet(t->GetXi())->IndexNumero(n)->ListerArticles(l);
    return l;
  };
  // By IDENT 1, 2, 3, 5 the articles are Omega, Delta, Beta, Alpha, that is 1, 4, 3, 2. By name,
  // Alpha, Beta, Delta, Omega give 2, 3, 4, 1.
  EXPECT_EQ(liste(1), (std::vector<uint32_t>{1, 4, 3, 2}));
  EXPECT_EQ(liste(3), (std::vector<uint32_t>{2, 3, 4, 1}));
  uint32_t a = 0;
  EXPECT_FALSE(t->ChercherArticleIdent(7, a));
  // The unique index keeps working after the bulk read: a local creation that differs from Alpha
  // by case alone is refused.
  TypeNomMemoire n = Nom("alpha");
  Ref<IResultat> echec(t->CreerArticle(&n, a));
  EXPECT_NE(dynamic_cast<TResultatBaseCreationImpossible*>(echec.get()), nullptr);
}

// Look-ups by IDENT in numbers, then after each change: the answers follow
// the table.
TEST(TableArticles, LesRecherchesParIdentSuiventLesChangements) {
  auto b = BaseOuverte();
  TNetXi* t = b->noms;
  std::vector<uint32_t> articles;
  for (int i = 0; i < 50; ++i) articles.push_back(CreerNom(t, "N" + std::to_string(i)));
  // Compares the look-up with a plain scan that asks each known article for its IDENT. Deleted
  // articles are 0 in the list and skipped; 52 is past the 51 IDENTs the test ever gives out.
  auto tous = [&] {
    for (uint32_t ident = 0; ident <= 52; ++ident) {
      uint32_t a = 0;
      const bool trouve = t->ChercherArticleIdent(ident, a);
      uint32_t attendu = 0;
      for (uint32_t x : articles) {
        uint32_t i = 0;
        if (x && t->GetIdentArticle(x, i) && i == ident) attendu = x;
      }
      EXPECT_EQ(trouve, attendu != 0) << ident;
      EXPECT_EQ(a, attendu) << ident;
    }
  };
  tous();
  // A second full pass on an unchanged table must answer as the first did, however many look-ups
  // came before it.
  tous();
  ASSERT_EQ(Ref<IResultat>(t->SupprimerArticle(articles[10])).get(), nullptr);
  articles[10] = 0;
  tous();
  articles.push_back(CreerNom(t, "Nouveau"));
  tous();
  TypeNomMemoire m{};
  t->GetArticle(articles[3], &m);
  EcrireNom(m.Nom, "Renomme");
  ASSERT_EQ(Ref<IResultat>(t->ModifierArticle(articles[3], &m)).get(), nullptr);
  tous();
  // Saves the state before the deletion, so that the look-ups are also tested against a table that
  // goes back and not just one that changes forward.
  EXPECT_EQ(t->MemoriserEtat(), 0);
  ASSERT_EQ(Ref<IResultat>(t->SupprimerArticle(articles[4])).get(), nullptr);
  // Kept aside because the list entry is zeroed: the restored article comes back under the same
  // number.
  const uint32_t quatre = articles[4];
  articles[4] = 0;
  tous();
  t->RestaurerEtat(false);
  articles[4] = quatre;
  tous();
}

// A record that is well formed except for IDENT 0 is reported by its own message and skipped,
// since 0 stands for no article.
TEST(TableArticles, UnEnregistrementSansIdentEstSignaleEtNonInsere) {
  auto b = BaseOuverte();
  TNetXi* t = b->noms;
  TMemoryStream flux;
  auto s = NomStocke(0, "Zero");
  flux.Write(s.data(), static_cast<int32_t>(s.size()));
  flux.Seek(0, TSeekOrigin::soBeginning);
  std::unique_ptr<TBinaryFormatter> lecteur(Nouveau<TBinaryFormatter>(&flux, false));
  t->SetNombreEnregistrements(2);  // the second read meets the end: no error
  TResultat* r = nullptr;
  t->LireDonnees(lecteur.get(), r);
  Ref<IResultat> garde(r);
  EXPECT_NE(Messages(r).find("LireArticle NOMS : Ident = 0"), std::string::npos) << Messages(r);
  EXPECT_EQ(t->NombreArticles(), 0u);
}

// An article that cannot be converted must still take up its full place in the output, filled with
// 0xFF, and the failure is raised to the caller as well.
TEST(TableArticles, UnEnregistrementInconvertibleEstEcritEnOctetsFF) {
  auto b = BaseOuverte();
  uint32_t nom = CreerNom(b->noms, "Alpha");
  TypeRefMemoire r{};
  // In memory the reference is an article number; it becomes an IDENT when written.
  r.Nom = nom;
  uint32_t article = 0;
  ASSERT_EQ(Ref<IResultat>(b->refs->CreerArticle(&r, article)).get(), nullptr);
  // Leaves the REFS record pointing at an article that no longer exists, so no IDENT can be found
  // for it on writing.
  ASSERT_EQ(Ref<IResultat>(b->noms->SupprimerArticle(nom)).get(), nullptr);
  TMemoryStream sortie;
  std::unique_ptr<TBinaryFormatter> ecrivain(Nouveau<TBinaryFormatter>(&sortie, false));
  try {
    b->refs->Ecrire(ecrivain.get());
    ADD_FAILURE();
  } catch (EExceptionSerializationNetDonnee& e) {
    EXPECT_NE(Messages(e.GetResultat().get()).find("Erreur de sérialisation NetDonnee REFS"), std::string::npos);
  }
  // The exception did not cut the output short: one whole record is there.
  ASSERT_EQ(sortie.GetSize(), kTailleRefStocke);
  EXPECT_TRUE(TNetXi::EstZoneVide(reinterpret_cast<const uint8_t*>(sortie.Memory()), kTailleRefStocke));
}

}  // namespace
}  // namespace tq::essai
