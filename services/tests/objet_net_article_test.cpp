// The article carried by a service call: its bytes against the reference
// decoder, its round trip through the table of the current base, and the
// refusals that leave the object and the stream's reader as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/resultats/resultat.h"
#include "base/tests/banc_formatter.h"
#include "base/tests/octets_hex.h"
#include "base/tests/reference_python.h"
#include "model/entities/calendrier.h"
#include "model/entities/quotites_professeur.h"
#include "model/entities/relation_matieres.h"
#include "model/tests/application_modele_essai.h"
#include "replica/base/application_netlib.h"
#include "services/framework/objet_net_article.h"

namespace tq {
namespace {

using namespace essai;

// Runs the Python script over the bytes and returns its output as lines, so the layout is checked
// by a second decoder and not only by the C++ reader.
std::vector<std::string> DecoderArticle(const std::string& octets) {
  return LignesPython("objet_net_article.py", "", octets, "services/tests/tools");
}

// Goes through EcrireObjet, which puts the class name in front of the article. Tests that call
// Serialiser directly get the same bytes without that name.
void EcrireArticle(Banc& b, TObjetNetArticle* article) {
  b.f->EcrireObjet(static_cast<IObjetSerialisable*>(article), TFSComplet::Format());
}

// The object read back, or none with the text of what it raised.
Ref<TObjetNetArticle> LireArticle(Banc& b, std::string& erreur) {
  // Writing leaves the bench at the end of its bytes, so the read has to start again from the
  // first one.
  b.Rembobiner();
  try {
    Ref<IInterface> lu = b.f->LireObjet(TFSComplet::Format());
    // An object of another class gives a null reference with erreur left untouched. A failed read
    // also gives null, but with the message in erreur.
    Ref<TObjetNetArticle> article(dynamic_cast<TObjetNetArticle*>(lu.get()));
    // An object read is its reader's to free: this one goes with its last reference.
    if (article) article->SetLibererAZero(true);
    return article;
  } catch (const Exception& e) {
    erreur = e.Message();
  }
  return {};
}

// A calendar whose values differ from the initial ones in each way the tests look at: ident,
// accented label, one period's label and its weeks.
TypeCalendrierMemoire CalendrierEnvoye() {
  TypeCalendrierMemoire c;
  InitialiserCalendrier(c);
  c.Ident = 4242;
  SetLibelleCalendrier(c, "Année");
  // A period label is a length byte followed by its characters: 3, then "Oct" with no terminator.
  c.LibellesPeriodes[2][0] = 3;
  std::memcpy(&c.LibellesPeriodes[2][1], "Oct", 3);
  // Bit n stands for week n, so bits 14 and 15 are read back as weeks 14 and 15.
  c.Periodes[2].Bits = (uint64_t{1} << 14) | (uint64_t{1} << 15);
  return c;
}

class ObjetNetArticle : public EssaiBaseCouranteModele {};

TEST_F(ObjetNetArticle, TheStoredRecordFollowsTheTableNameAndReadsBack) {
  TypeCalendrierMemoire c = CalendrierEnvoye();
  Ref<TObjetNetArticle> envoi(TObjetNetArticle::Creer("CALENDRIER", &c));
  Banc b;
  EcrireArticle(b, envoi.get());
  // 4 + 16 is the length and text of the class name, 1 the temporary flag, 4 + 10 the length and
  // text of "CALENDRIER": 35 bytes before the stored record.
  EXPECT_EQ(b.Octets().size(), 4 + 16 + 1 + 4 + 10 + size_t{kTailleCalendrierStocke});
  // Only period 2 was filled by hand; the weeks of the others are those InitialiserCalendrier
  // gives. The é of the label is stored as the single byte E9.
  const std::vector<std::string> attendu = {
      "table=CALENDRIER temporaire=0",
      "ident=4242",
      "libelle='Ann\\xe9e'",
      "periode0='' [" + [] {
        std::string s;
        for (int w = 1; w <= 52; ++w) s += (w > 1 ? "," : "") + std::to_string(w);
        return s;
      }() + "]",
      "periode1='' [1,2,3,4,5,6,7,8,9,10,11,12,13]",
      "periode2='Oct' [14,15]",
      "periode3='' [27,28,29,30,31,32,33,34,35,36,37,38,39]",
      "periode4='' [40,41,42,43,44,45,46,47,48,49,50,51,52]",
  };
  EXPECT_EQ(DecoderArticle(b.Octets()), attendu);

  std::string erreur;
  Ref<TObjetNetArticle> lu = LireArticle(b, erreur);
  ASSERT_TRUE(lu) << erreur;
  EXPECT_EQ(lu->NomTable(), "CALENDRIER");
  const auto* relu = static_cast<const TypeCalendrierMemoire*>(lu->Enregistrement());
  ASSERT_NE(relu, nullptr);
  // The record read must be the object's own: c is still alive here, and pointing at it would make
  // the value checks below pass for nothing.
  EXPECT_NE(static_cast<const void*>(relu), static_cast<const void*>(&c));
  EXPECT_EQ(relu->Ident, 4242u);
  EXPECT_EQ(LibelleCalendrier(*relu), "Année");
  EXPECT_EQ(LibellePeriodeCalendrier(*relu, 2), "Oct");
  for (int p = 0; p < kNombrePeriodesCalendrier; ++p) EXPECT_EQ(relu->Periodes[p].Bits, c.Periodes[p].Bits) << p;
}

TEST_F(ObjetNetArticle, AReferenceTravelsAsItsIdentAndAFailedConversionIsRaised) {
  TypeRelationMatieresMemoire r{};
  InitialiserRelationMatieres(r);
  r.Ident = 7;
  // No subject 999 exists in the base, so the reference cannot be turned into an ident when the
  // record is written.
  r.Matiere1 = 999;
  r.Matiere2 = 999;
  Ref<TObjetNetArticle> envoi(TObjetNetArticle::Creer("RELATIONMATIERE", &r));
  Banc b;
  EXPECT_THROW(EcrireArticle(b, envoi.get()), EResultat);
  // EcrireObjet has already written the class name when the article fails. The article adds
  // neither its flag nor its table name, so the conversion has to come before its first byte.
  EXPECT_EQ(b.Octets().size(), 4u + 16u) << "only the object's class name";

  // A stored relation whose subjects the base does not hold.
  const std::string nom = "TOBJETNETARTICLE";
  std::string octets = Chaine(nom) + '\0' + Chaine("RELATIONMATIERE");
  // Ident, then the two subjects, each on four bytes with the lowest first: 501 is F5 01 00 00.
  for (uint32_t v : {7u, 501u, 502u})
    for (int i = 0; i < 4; ++i) octets += static_cast<char>(v >> (8 * i));
  EXPECT_EQ(DecoderArticle(octets),
            (std::vector<std::string>{"table=RELATIONMATIERE temporaire=0", "ident=7", "matiere1=501",
                                      "matiere2=502"}));
  Banc lecture;
  // Deserialiser is called on an existing object, so the class name that LireObjet would consume
  // is cut off and the bytes start at the flag.
  lecture.Remplacer(octets.substr(Chaine(nom).size()));
  Ref<TObjetNetArticle> cible(Nouveau<TObjetNetArticle>());
  EXPECT_THROW(cible->Deserialiser(lecture.f, TFSComplet::Format()), EResultat);
  // The table name was readable before the subjects failed, yet the object must not keep it: name
  // and record are taken together or not at all.
  EXPECT_EQ(cible->Enregistrement(), nullptr);
  EXPECT_EQ(cible->NomTable(), "");
}

TEST_F(ObjetNetArticle, AnUnknownTableOrATruncatedRecordBuildsNothing) {
  TypeCalendrierMemoire c = CalendrierEnvoye();
  {
    // Creer accepts an unknown table and a null record alike; both are refused only when the
    // article is written, before any byte goes out.
    Ref<TObjetNetArticle> inconnu(TObjetNetArticle::Creer("TABLEABSENTE", &c));
    Banc b;
    EXPECT_THROW(inconnu->Serialiser(b.f, TFSComplet::Format()), Exception);
    EXPECT_EQ(b.Octets(), "");
    Ref<TObjetNetArticle> vide(TObjetNetArticle::Creer("CALENDRIER", nullptr));
    EXPECT_THROW(vide->Serialiser(b.f, TFSComplet::Format()), Exception);
    EXPECT_EQ(b.Octets(), "");
  }
  Ref<TObjetNetArticle> envoi(TObjetNetArticle::Creer("CALENDRIER", &c));
  Banc b;
  envoi->Serialiser(b.f, TFSComplet::Format());
  const std::string entier = b.Octets();
  // Offset of the record when Serialiser is called directly: flag, name length and ten letters, so
  // 15 with no class name ahead.
  const size_t debutRecord = 1 + 4 + 10;
  // Each case pairs the bytes to read with a text the error message must contain. The last two cut
  // the record by one byte and then leave none of it.
  struct Cas {
    std::string octets;
    std::string texte;
  } cas[] = {
      {std::string(1, '\0') + Chaine("TABLEABSENTE") + entier.substr(debutRecord), "TABLEABSENTE"},
      // A known table's name followed by a NUL is another name.
      {std::string(1, '\0') + Chaine(std::string("CALENDRIER\0\0\0\1", 14)) + entier.substr(debutRecord),
       "CALENDRIER"},
      {entier.substr(0, entier.size() - 1), "tronqué"},
      {entier.substr(0, debutRecord), "tronqué"},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.texte);
    Banc lecture;
    lecture.Remplacer(k.octets);
    // The target already holds a table and a record, so a refusal that cleared or replaced either
    // would show in the checks after the read.
    Ref<TObjetNetArticle> cible(TObjetNetArticle::Creer("CALENDRIER", &c));
    try {
      cible->Deserialiser(lecture.f, TFSComplet::Format());
      ADD_FAILURE() << "read";
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find(k.texte), std::string::npos) << e.Message();
    }
    EXPECT_EQ(cible->Enregistrement(), &c);
    EXPECT_EQ(cible->NomTable(), "CALENDRIER");
  }
}

// A quota record owns its weekly values: a record read holds its own, read
// again or refused it releases them (the sanitizers see a leak otherwise).
TEST_F(ObjetNetArticle, ARecordThatOwnsItsValuesKeepsAndReleasesThem) {
  // Builds the article by hand: flag, table name, ident 9, the teacher, then 52 weekly values of
  // ten times the week number, all on four bytes.
  auto Quotites = [](uint32_t professeur) {
    std::string o = std::string(1, '\0') + Chaine("QUOTITEPROF");
    for (uint32_t v : {9u, professeur})
      for (int i = 0; i < 4; ++i) o += static_cast<char>(v >> (8 * i));
    for (int32_t semaine = 1; semaine <= 52; ++semaine)
      for (int i = 0; i < 4; ++i) o += static_cast<char>((semaine * 10) >> (8 * i));
    return o;
  };
  ASSERT_EQ(Quotites(0).size(), 1 + 4 + 11 + size_t{kTailleQuotitesProfesseurStocke});
  Ref<TObjetNetArticle> lu(Nouveau<TObjetNetArticle>());
  // The second read lands on an object that already owns a record, which it must release before
  // keeping the new one.
  for (int fois = 0; fois < 2; ++fois) {
    Banc b;
    b.Remplacer(Quotites(0));
    lu->Deserialiser(b.f, TFSComplet::Format());
  }
  const auto* q = static_cast<const TypeQuotitesProfesseurMemoire*>(lu->Enregistrement());
  ASSERT_TRUE(q && q->Quotites);
  // Values are indexed by week number from 1, so week 3 holds 3 * 10 = 30.
  EXPECT_EQ(q->Quotites->GetValeur(3), 30);
  Banc ecrit;
  lu->Serialiser(ecrit.f, TFSComplet::Format());
  EXPECT_EQ(Hex(ecrit.Octets()), Hex(Quotites(0)));
  // A teacher the base does not hold: refused, the record read stays.
  Banc refuse;
  refuse.Remplacer(Quotites(77));
  EXPECT_THROW(lu->Deserialiser(refuse.f, TFSComplet::Format()), EResultat);
  // The same pointer shows that the refused record was built apart and dropped, without touching
  // the one held.
  EXPECT_EQ(lu->Enregistrement(), q);
}

TEST_F(ObjetNetArticle, TheTableIsThatOfTheCurrentBase) {
  TypeCalendrierMemoire c = CalendrierEnvoye();
  Ref<TObjetNetArticle> envoi(TObjetNetArticle::Creer("CALENDRIER", &c));
  // The article was created while another base was current. Its table is looked up by name at each
  // write and read, so both must now work on base 1.
  SetIndexBaseCourante(1);
  ASSERT_NE(GetNetBaseApplication(1), nullptr);
  Banc b;
  EcrireArticle(b, envoi.get());
  std::string erreur;
  Ref<TObjetNetArticle> lu = LireArticle(b, erreur);
  ASSERT_TRUE(lu) << erreur;
  EXPECT_EQ(static_cast<const TypeCalendrierMemoire*>(lu->Enregistrement())->Ident, 4242u);
  // No base answers to index 57, so the table name cannot be resolved and the write raises.
  SetIndexBaseCourante(57);
  EXPECT_THROW(EcrireArticle(b, envoi.get()), Exception);
}

}  // namespace
}  // namespace tq
