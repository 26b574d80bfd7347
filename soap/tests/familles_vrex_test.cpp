/*
 * Exercises the templates shared by the service's operations (key checks, reads, writes,
 * deletions, relations, lookup, creation, validators) on a small table that SetUp builds anew for
 * each test. The templates reach it through TCleEssaiVrex, whose static buffer is also what the
 * fixture and the creation routines write to. Failures are read as text through FauteVrex, so the
 * sentence obtained also tells which check came first. The routine of kLibelle records its calls
 * in globals that outlive a test, so a test that reads them must reset them first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/chaines/chaine_courte.h"
#include "base/tests/langue_essai.h"
#include "soap/tests/faute_vrex_essai.h"
#include "platform/tests/chemins_essai.h"
#include "soap/catalogue/messages_vrex.h"
#include "soap/familles/familles_vrex.h"
#include "soap/familles/validateurs_vrex.h"

namespace tq {
namespace {

struct TFicheEssaiVrex {
  Type_ChaineCourte30 Nom;
  Type_ChaineCourte16 Code;
  uint8_t Extrait;
  uint8_t Reserve;  // records are an even number of bytes
};

// A key kind over a small record table, with the subjects' sentences.
struct TCleEssaiVrex {
  using Enregistrement = TFicheEssaiVrex;
  // Both the record buffer and the handle by which the Xi calls designate the table; testing a key
  // loads its article here.
  static inline TFicheEssaiVrex* tampon = nullptr;
  // Number of the article that key checks refuse although it exists. SetUp sets it to 1, the empty
  // article.
  static inline uint32_t exclu = 0;
  static void* Tampon() { return tampon; }
  static uint32_t ArticleExclu() { return exclu; }
  // One sentence each for one key, two keys and more, as "98", "98 et 99" and "97, 98, 1 et 7"
  // below show.
  static inline const TFormesVrex Invalides{SupVrexMatieresUneMatiereInvalide, SupVrexMatieresDeuxMatieresInvalides,
                                            SupVrexMatieresTroisMatieresInvalides};
  static inline const TFormesVrex NonSupprimables{SupVrexMatieresUneMatiereNonSupprimable,
                                                  SupVrexMatieresDeuxMatieresNonSupprimables,
                                                  SupVrexMatieresTroisMatieresNonSupprimables};
  static bool EstArticleVide(const TFicheEssaiVrex& f) { return f.Nom.Longueur() == 0 && f.Code.Longueur() == 0; }
  // Returned by reference, so one accessor serves both to read the flag and to set it in the
  // record.
  static uint8_t& Extrait(TFicheEssaiVrex& f) { return f.Extrait; }
};
using A = TCleEssaiVrex;
// TrierVrex takes this number to sort by name and code; 0 sorts by article number instead.
constexpr int kIndexNom = 1;

std::string Nom(const TFicheEssaiVrex& f) { return ChaineCourte30VersChaine(f.Nom); }

// Articles 1 (the empty one, excluded) and 2..6 named "e".."a": index 1 sorts
// them backwards; article 7 deleted.
class FamillesVrex : public essai::TLangueEssai {
 protected:
  void SetUp() override {
    essai::TLangueEssai::SetUp();
    TChangementDeLangue::DefinirRepertoireExecutable(CheminEssai("langues"));
    XiCreer(A::tampon, 0, sizeof(TFicheEssaiVrex), 1);
    // Two fields, name then code, declared one by one below. A lookup therefore has to fill both
    // of them.
    XiCreerIndex(A::tampon, kIndexNom, 2, true);
    XiDefinirChampIndex(A::tampon, kIndexNom, 1, &A::tampon->Nom, TParametreChamp{30}, ComparerChainesCourtes);
    XiDefinirChampIndex(A::tampon, kIndexNom, 2, &A::tampon->Code, TParametreChamp{16}, ComparerChainesCourtes);
    // Articles are numbered as they are added: "" is 1, "e" 2, "d" 3, "c" 4, "b" 5, "a" 6 and "z"
    // 7. The expected keys in the tests rest on this order.
    for (const char* nom : {"", "e", "d", "c", "b", "a", "z"}) {
      *A::tampon = {};
      A::tampon->Nom = ChaineVersChaineCourte30(nom);
      ASSERT_TRUE(XiAjouterTampon(A::tampon));
    }
    // Leaves a number that was once used but has no article, a different case from 8, which was
    // never given.
    ASSERT_TRUE(XiSupprimer(A::tampon, 7));
    A::exclu = 1;
  }
  void TearDown() override {
    XiDetruire(A::tampon);
    essai::TLangueEssai::TearDown();
  }
};

using essai::FauteVrex;

// What the failure of a service call adds after the operation's own sentence: a line break and a
// translated text. Refused keys and values come without it.
std::string Serveur() { return "\r\n" + TraduireDefaut("SupVrexImplementationsErreurServeur"); }

using Cles = std::vector<uint32_t>;

TEST_F(FamillesVrex, KeyChecksAndFilters) {
  // No key, the excluded article, the deleted one, the first number past the end and the largest
  // value.
  for (uint32_t cle : {0u, 1u, 7u, 8u, 0xFFFFFFFFu}) EXPECT_FALSE(EstCleValideVrex<A>(cle)) << cle;
  EXPECT_TRUE(EstCleValideVrex<A>(3));
  // Testing a key has a lasting effect: article 3 is now in the buffer. The write routine below
  // depends on this to know which article it changes.
  EXPECT_EQ(Nom(CourantVrex<A>()), "d") << "the tested article is current";
  // Duplicates stay at their places; the flag chooses between the valid keys and the invalid ones.
  EXPECT_EQ(FiltrerClesVrex<A>({3, 3, 99}, true), (Cles{3, 3}));
  EXPECT_EQ(FiltrerClesVrex<A>({3, 3, 99}, false), (Cles{99}));
  EXPECT_EQ(FiltrerClesVrex<A>({}, true), Cles{});
  EXPECT_EQ(FiltrerClesVrex<A>({}, false), Cles{});
  // Seven articles were added and one deleted, which leaves six; true also leaves out the empty
  // article.
  EXPECT_EQ(NombreVrex<A>(true), 5u);
  EXPECT_EQ(NombreVrex<A>(false), 6u);
  // The argument is how many keys to give, taken from the lowest number up.
  EXPECT_EQ(TousLesVrex<A>(5), (Cles{2, 3, 4, 5, 6}));
  EXPECT_EQ(TousLesVrex<A>(2), (Cles{2, 3}));
  EXPECT_EQ(FauteVrex([] { VerifierCleVrex<A>(1); }), "Clé de matière invalide : 1.");
}

TEST_F(FamillesVrex, CollectedChecksKeepWhatWasDone) {
  struct Cas {
    Cles cles;
    const char* faute;
  };
  // The last case names its invalid keys in the order met, unsorted, with the excluded article 1
  // and the deleted article 7 among them.
  for (const Cas& k : std::vector<Cas>{
           {{2, 98, 3}, "Clé de matière invalide : 98."},
           {{2, 98, 99}, "Clés de matières invalides : 98 et 99."},
           {{97, 2, 98, 1, 7}, "Clés de matières invalides : 97, 98, 1 et 7."},
       }) {
    Cles vues;
    // The fault is raised once the walk is over: with {2, 98, 3}, key 3 is still visited after 98,
    // so vues holds 2 and 3 although the call throws.
    EXPECT_EQ(FauteVrex([&] { PourChaqueCleValideVrex<A>(k.cles, [&](size_t, uint32_t c) { vues.push_back(c); }); }),
              k.faute);
    EXPECT_EQ(vues, FiltrerClesVrex<A>(k.cles, true)) << "valid keys processed during the walk";
  }
  // Array and value reads answer nothing on an invalid key; duplicates answer at each place.
  EXPECT_EQ(LireTableauVrex<A>({2, 5, 2}, Nom), (std::vector<std::string>{"e", "b", "e"}));
  EXPECT_EQ(FauteVrex([] { LireTableauVrex<A>({2, 98, 99}, Nom); }), "Clés de matières invalides : 98 et 99.");
  EXPECT_EQ(LireValeurVrex<A>(6, Nom), "a");
  EXPECT_EQ(FauteVrex([] { LireValeurVrex<A>(99, Nom); }), "Clé de matière invalide : 99.");
}

TEST_F(FamillesVrex, SortRestrictAndExtract) {
  // Index 0 orders by number and keeps duplicates.
  EXPECT_EQ(TrierVrex<A>({5, 2, 5}, 0), (Cles{2, 5, 5}));
  // By name: 6 is "a", 4 is "c" and 2 is "e", given twice.
  EXPECT_EQ(TrierVrex<A>({2, 6, 4, 2}, kIndexNom), (Cles{6, 4, 2, 2}));
  EXPECT_EQ(FauteVrex([] { TrierVrex<A>({2, 1}, 0); }), "Clé de matière invalide : 1.");
  // The flag of the valid key is written before the invalid one is reported.
  EXPECT_EQ(FauteVrex([] { ExtraireTableauVrex<A>({3, 99, 3}, true); }), "Clé de matière invalide : 99.");
  EXPECT_TRUE(EstExtraitVrex<A>(3));
  EXPECT_FALSE(EstExtraitVrex<A>(4));
  TFicheEssaiVrex lue{};
  // Read into a separate record, because a flag set in the shared buffer alone would look the same
  // from there.
  ASSERT_TRUE(XiLireDans(A::tampon, 3, &lue));
  EXPECT_EQ(lue.Extrait, 1) << "written into the table";
  // Only article 3 carries the flag; both of its occurrences stay, in the order given.
  EXPECT_EQ(RestreindreVrex<A>({4, 3, 2, 3}, [](const TFicheEssaiVrex& f) { return f.Extrait != 0; }),
            (Cles{3, 3}));
  ExtraireTableauVrex<A>({3}, false);
  EXPECT_FALSE(EstExtraitVrex<A>(3));
  EXPECT_EQ(FauteVrex([] { EstExtraitVrex<A>(1); }), "Clé de matière invalide : 1.");
}

// A property whose change routine records what it is sent.
Cles envois;
std::vector<std::string> valeursEnvoyees;
// What the change routine answers. It keeps its last value from one test to the next.
bool reussir = true;

// In order: the sentence for an empty text, the one for spaces at the ends, the greatest length
// and the sentence beyond it. A null first sentence lets an empty text through.
const TRegleTexteVrex kRegleLibelle{&SupVrexMatieresLibelleVide, &SupVrexMatieresLibelleAvecEspaces, 30,
                                    &SupVrexMatieresLibelleTropLong_D};
// The steps of a write, in order: read the stored value, validate the text, convert it, compare,
// send, and the sentence for a failed sending. The routine only records and never touches the
// table, so article 4 remains "c" after each call.
const TProprieteVrex<A, std::string> kLibelle{
    [](const TFicheEssaiVrex& f) { return Nom(f); },
    [](std::string_view v) { VerifierTexteVrex(kRegleLibelle, v); },
    [](std::string_view v) { return std::string(v); },
    [](const std::string& a, const std::string& b) { return a == b; },
    [](const std::string& v) {
      valeursEnvoyees.push_back(v);
      // The routine is given no key: the current article, set by the key check, tells which one is
      // meant.
      envois.push_back(XiArticleCourant(A::tampon));
      return reussir;
    },
    SupVrexMatieresEchecModificationLibelle_D};

TEST_F(FamillesVrex, ValueWriteSendsOnlyAChange) {
  // The recorders are global, so whatever an earlier test sent is still in them.
  envois.clear();
  valeursEnvoyees.clear();
  reussir = true;
  EcrireValeurVrex(kLibelle, 4, "c");  // already stored
  EXPECT_TRUE(envois.empty());
  EcrireValeurVrex(kLibelle, 4, "neuf");
  EXPECT_EQ(envois, Cles{4}) << "sent for the tested article";
  EXPECT_EQ(valeursEnvoyees, std::vector<std::string>{"neuf"});
  reussir = false;
  // The table still holds "c", so "autre" is a change and is sent; the false answer then becomes
  // the fault.
  EXPECT_EQ(FauteVrex([] { EcrireValeurVrex(kLibelle, 4, "autre"); }),
            "Échec de la modification du libellé de la matière 4." + Serveur());
  // The key first, then the validator, both before anything is sent.
  envois.clear();
  // Both the key and the text are wrong here; the sentence about the key shows that it is checked
  // first.
  EXPECT_EQ(FauteVrex([] { EcrireValeurVrex(kLibelle, 99, ""); }), "Clé de matière invalide : 99.");
  EXPECT_EQ(FauteVrex([] { EcrireValeurVrex(kLibelle, 4, ""); }), "Le libellé ne doit pas être vide.");
  EXPECT_TRUE(envois.empty());
}

// Compares three ways of deleting several keys. A sends them as given once all are valid, B sends
// a sorted set with invalid keys included and then looks at what still exists, and C sends a
// sorted set once all are valid.
TEST_F(FamillesVrex, DeletionVariants) {
  // A: the service's answer, in its order.
  Cles recus;
  auto serviceA = [&](Cles reponse, bool resultat) {
    // The answer and the result are copied into the inner lambda because they are parameters that
    // are gone when it runs; recus is a reference, so the test sees which keys arrived.
    return [&recus, reponse, resultat](const Cles& cles, Cles& restes) {
      recus = cles;
      restes = reponse;
      return resultat;
    };
  };
  // An unknown key is refused as the port's other operations refuse it,
  // before anything is sent.
  recus = {0};
  EXPECT_EQ(FauteVrex([&] { SupprimerVarianteAVrex<A>({6, 99, 6}, serviceA({}, true)); }),
            "Clé de matière invalide : 99.");
  // The 0 put there beforehand is still in place, so the service was not called.
  EXPECT_EQ(recus, Cles{0});
  SupprimerVarianteAVrex<A>({6, 2, 6}, serviceA({}, true));
  EXPECT_EQ(recus, (Cles{6, 2, 6})) << "every key goes, in order";
  // The sentence follows the order of the service's answer, 3 then 2, and not that of the request.
  EXPECT_EQ(FauteVrex([&] { SupprimerVarianteAVrex<A>({2, 3}, serviceA({3, 2}, false)); }),
            "Impossible de supprimer les matières de clés 3 et 2.");
  // A failed call that names nothing is not a success.
  EXPECT_EQ(FauteVrex([&] { SupprimerVarianteAVrex<A>({4, 2, 4}, serviceA({}, false)); }),
            "Impossible de supprimer les matières de clés 2 et 4.");
  // B: a sorted set; then every key that still exists, ascending.
  EXPECT_EQ(FauteVrex([&] {
              // The routine deletes article 3 and leaves 2 and 6, which are then reported. 99 was
              // sent too, but it never existed and so is not reported as remaining.
              SupprimerVarianteBVrex<A>({6, 99, 2, 6, 3}, [&](const Cles& cles) {
                recus = cles;
                XiSupprimer(A::tampon, 3);
              });
            }),
            "Impossible de supprimer les matières de clés 2 et 6.");
  EXPECT_EQ(recus, (Cles{2, 3, 6, 99}));
  // C: nothing is deleted while a key is invalid.
  recus = {0};
  EXPECT_EQ(FauteVrex([&] { SupprimerVarianteCVrex<A>({2, 99}, serviceA({}, true)); }),
            "Clé de matière invalide : 99.");
  EXPECT_EQ(recus, Cles{0});
  // The keys go out as the set {2, 4, 6}. The service's answer also names 99, which was not sent
  // and has no article, and the sentence leaves it out.
  EXPECT_EQ(FauteVrex([&] { SupprimerVarianteCVrex<A>({6, 2, 6, 4}, serviceA({4, 99, 6}, false)); }),
            "Impossible de supprimer les matières de clés 4 et 6.");
  EXPECT_EQ(recus, (Cles{2, 4, 6}));
}

TEST_F(FamillesVrex, RelationsSendOnlyAChange) {
  int appels = 0;
  auto changer = [&](bool resultat) {
    return [&appels, resultat](uint32_t, uint32_t) {
      ++appels;
      return resultat;
    };
  };
  // The only relation that exists is 2 with 3, in that order.
  auto existe = [](uint32_t a, uint32_t b) { return a == 2 && b == 3; };
  // Adding 2-3, which exists, and removing 2-4, which does not, would change nothing, so neither
  // reaches the service.
  ChangerRelationVrex<A, A>(2, 3, true, existe, changer(true), SupVrexMatieresEchecAjoutImcompatibilite_DD);
  ChangerRelationVrex<A, A>(2, 4, false, existe, changer(true), SupVrexMatieresEchecSuppressionImcompatibilite_DD);
  EXPECT_EQ(appels, 0);
  EXPECT_EQ(FauteVrex([&] {
              ChangerRelationVrex<A, A>(2, 4, true, existe, changer(false), SupVrexMatieresEchecAjoutImcompatibilite_DD);
            }),
            "Échec de l'ajout de l'incompatibilité entre les matières 2 et 4." + Serveur());
  EXPECT_EQ(FauteVrex([&] {
              // Both keys are invalid, but only the first is named.
              ChangerRelationVrex<A, A>(98, 99, true, existe, changer(true), SupVrexMatieresEchecAjoutImcompatibilite_DD);
            }),
            "Clé de matière invalide : 98.");
  // The one call is the failed addition of 2-4; the invalid keys were refused before the service.
  EXPECT_EQ(appels, 1);
  // The result is sorted and without duplicates, whatever the reader filled in: {6, 3, 6} gives
  // {3, 6}.
  EXPECT_EQ(RelationVrex<A>(2, [](uint32_t, Cles& r) { r = {6, 3, 6}; }), (Cles{3, 6}));
}

TEST_F(FamillesVrex, LookupAndCreation) {
  // The first lambda writes the sought name and an empty code into the record, one value per field
  // of the index; the second runs when no article matches and must raise.
  auto acceder = [](const char* nom) {
    return AccederVrex<A>(
        kIndexNom,
        [&](TFicheEssaiVrex& f) {
          f.Nom = ChaineVersChaineCourte30(nom);
          f.Code = {};
        },
        [&] { LeverEchecVrex(SupVrexMatieresIntrouvable_SS, nom, ""); });
  };
  EXPECT_EQ(acceder("c"), 4u);
  // "cc" does not fall back on "c" or on a neighbour in the index: the match is exact.
  EXPECT_EQ(FauteVrex([&] { acceder("cc"); }), "Aucune matière ne porte le nom « cc » et le code «  ».");
  // The created article stays when its identifier cannot be set.
  auto creer = [](bool reussie, const char* nom = "neuve") {
    return [reussie, nom] {
      A::tampon->Nom = ChaineVersChaineCourte30(nom);
      // With reussie false nothing is added, so the creation fails with the table unchanged.
      return reussie && XiAjouterTampon(A::tampon);
    };
  };
  auto echec = [] { LeverEchecServiceVrex(SupVrexMatieresCreationImpossible_SS, "neuve", ""); };
  const uint32_t creee = CreerVrex<A>(creer(true), echec);
  EXPECT_EQ(LireValeurVrex<A>(creee, Nom), "neuve");
  EXPECT_EQ(FauteVrex([&] { CreerVrex<A>(creer(false), echec); }),
            "Impossible de créer la matière « neuve » (code «  »)." + Serveur());
  const uint32_t avant = XiNombreArticles(A::tampon);
  // The creation succeeds and only the identifier step answers false, which is why the count below
  // is one higher despite the fault.
  EXPECT_EQ(FauteVrex([&] {
              CreerAvecIdentifiantVrex<A>(
                  creer(true, "autre"), echec, [] { return false; },
                  [] { LeverEchecServiceVrex(SupVrexMatieresCreationIdentifiantImpossible_SS, "ID", "neuve", ""); });
            }),
            "La matière « neuve » (code «  ») est créée, mais l'identifiant « ID » n'a pas pu lui être donné." +
                Serveur());
  EXPECT_EQ(XiNombreArticles(A::tampon), avant + 1);
}

// The statements the catalogue's generator writes for family rows, on keys
// that are enumerations.
enum class TCleEnumEssaiVrex : uint32_t {};
using TableauEnumEssaiVrex = std::vector<TCleEnumEssaiVrex>;

TEST_F(FamillesVrex, GeneratedFormsOnEnumeratedKeys) {
  const TableauEnumEssaiVrex tableau{TCleEnumEssaiVrex{5}, TCleEnumEssaiVrex{2}, TCleEnumEssaiVrex{5}};
  const TCleEnumEssaiVrex cle{3};
  EXPECT_TRUE(EstCleValideVrex<A>(static_cast<uint32_t>(cle)));
  // Enumerated keys become plain numbers for the template and are converted back afterwards: {5,
  // 2, 5} gives {2, 5, 5}.
  const TableauEnumEssaiVrex tries = ClesDeNumerosVrex<TCleEnumEssaiVrex>(TrierVrex<A>(NumerosVrex(tableau), 0));
  EXPECT_EQ(tries, (TableauEnumEssaiVrex{TCleEnumEssaiVrex{2}, TCleEnumEssaiVrex{5}, TCleEnumEssaiVrex{5}}));
  EXPECT_EQ(ClesDeNumerosVrex<TCleEnumEssaiVrex>(FiltrerClesVrex<A>(NumerosVrex(tableau), true)), tableau);
  ExtraireTableauVrex<A>(std::vector<uint32_t>{static_cast<uint32_t>(cle)}, true);
  EXPECT_TRUE(EstExtraitVrex<A>(static_cast<uint32_t>(cle)));
  // Article 3 is already named "d", so nothing is sent and the value left in reussir does not
  // matter.
  EcrireValeurVrex(kLibelle, static_cast<uint32_t>(cle), std::string("d"));
  EXPECT_EQ(LireValeurVrex<A>(static_cast<uint32_t>(cle), Nom), "d");
}

TEST_F(FamillesVrex, TextAndDurationValidators) {
  // No sentence for an empty text, so a code may be empty; 16 characters at most.
  const TRegleTexteVrex code{nullptr, &SupVrexMatieresCodeAvecEspaces, 16, &SupVrexMatieresCodeTropLong_D};
  struct Cas {
    const TRegleTexteVrex* regle;
    std::string texte;
    const char* faute;  // nullptr: accepted
  };
  // The cases also fix the order of the checks: a space followed by 31 letters breaks two rules,
  // and the one about spaces is reported. A tab counts as a space, and exactly 30 characters are
  // accepted.
  for (const Cas& k : std::vector<Cas>{
           {&kRegleLibelle, "", "Le libellé ne doit pas être vide."},
           {&kRegleLibelle, " a", "Le libellé ne doit ni commencer ni finir par un espace."},
           {&kRegleLibelle, "a\t", "Le libellé ne doit ni commencer ni finir par un espace."},
           {&kRegleLibelle, std::string(31, 'x'), "Le libellé ne doit pas dépasser 30 caractères."},
           {&kRegleLibelle, " " + std::string(31, 'x'), "Le libellé ne doit ni commencer ni finir par un espace."},
           {&kRegleLibelle, std::string(30, 'x'), nullptr},
           {&kRegleLibelle, "a b", nullptr},
           {&code, "", nullptr},
           {&code, std::string(17, 'c'), "Le code ne doit pas dépasser 16 caractères."},
       }) {
    const std::string faute = FauteVrex([&] { VerifierTexteVrex(*k.regle, k.texte); });
    EXPECT_EQ(faute, k.faute ? k.faute : "(nothing raised)") << "[" << k.texte << "]";
  }
  // The daily maximum of subjects: one place of 30 minutes, 20 places a day.
  const TRegleDureeVrex jour{&SupVrexMatieresMHAvecEspaces,
                             [] { return 0; },
                             [] { return 20; },
                             nullptr,
                             &SupVrexMatieresSeuilJourDepasse,
                             &SupVrexMatieresMHChampMalForme,
                             &SupVrexMatieresMHNonCompatiblepasHoraire};
  // 1h30 is 90 minutes, or three places of 30. 1h15 is not a whole number of places, and 11 hours
  // would be 22 places, above the 20 allowed.
  EXPECT_EQ(LireDureeValideeVrex(jour, "1h30"), 3);
  EXPECT_EQ(LireDureeValideeVrex(jour, "-2"), 0) << "below the minimum: clamped, no fault";
  EXPECT_EQ(LireDureeValideeVrex(jour, ""), 0);
  EXPECT_EQ(FauteVrex([&] { LireDureeValideeVrex(jour, "1h15"); }), TraduireDefaut("SupVrexMatieresMHNonCompatiblepasHoraire"));
  EXPECT_EQ(FauteVrex([&] { LireDureeValideeVrex(jour, "11"); }), TraduireDefaut("SupVrexMatieresSeuilJourDepasse"));
  EXPECT_EQ(FauteVrex([&] { LireDureeValideeVrex(jour, "1h60"); }), TraduireDefaut("SupVrexMatieresMHChampMalForme"));
  EXPECT_EQ(FauteVrex([&] { LireDureeValideeVrex(jour, " 1"); }), TraduireDefaut("SupVrexMatieresMHAvecEspaces"));
  // Here the answer is in minutes and no minimum applies, so a negative duration is kept, its sign
  // counting even with zero hours.
  EXPECT_EQ(LireMinutesValideesVrex(nullptr, &SupVrexMatieresMHChampMalForme, "-0h45"), -45);
  EXPECT_EQ(FauteVrex([&] { LireMinutesValideesVrex(nullptr, &SupVrexMatieresMHChampMalForme, "1h2h"); }),
            TraduireDefaut("SupVrexMatieresMHChampMalForme"));
}

}  // namespace
}  // namespace tq
