/*
 * Checks the identity and the stream forms of network objects, then the zip compressor and the
 * printing definition. A network object receives an identifier entered in a shared table, through
 * which it can be found until it is removed or destroyed. The serialisation formats decide whether
 * the stream holds just its class name and identifier or its published values too. Objects of
 * other kinds are written whole by the same formats.
 */
#include "net/objets/objet_reseau.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/dialogue/message.h"
#include "base/resultats/resultat.h"
#include "base/tests/octets_hex.h"
#include "net/objets/compresseur_zip.h"
#include "net/objets/definition_impression.h"
#include "base/tests/banc_formatter.h"

namespace tq {
namespace {

class TObjetReseauEssai : public TObjetReseau {
 public:
  TQ_CLASSE_SERIALISABLE(TObjetReseauEssai, TObjetReseau)
  TQ_PROPRIETES_PUBLIEES(TObjetReseau, Publier<int32_t>("N", 0))
  using TObjetReseau::TObjetReseau;
};
// The stream names the class as text, so the class must be declared for the reader to build an
// object from that name.
TQ_DECLARER_CLASSE(TObjetReseauEssai);

// Can describe itself but is no network object. Its fixed text makes a call to Decrire
// recognisable in the stream.
class TDescriptibleEssai : public TObjetSerialisable, public virtual IDescriptible {
 public:
  TQ_CLASSE_SERIALISABLE(TDescriptibleEssai, TObjetSerialisable)
  TQ_INTERFACES(TObjetSerialisable, IDescriptible)
  using TObjetSerialisable::TObjetSerialisable;
  void Decrire(IFormatter* f, TClasseFormat) override { f->EcrireChaine("description"); }
};

// The 16 bytes as they stand in a stream. The length is given because an identifier may contain
// zero bytes.
std::string OctetsGuid(const TGUID& g) {
  uint8_t o[16];
  g.VersOctets(o);
  return std::string(reinterpret_cast<char*>(o), 16);
}

TEST(ObjetsReseau, IdentifiantsUniquesRetrouvesPuisOublies) {
  std::unique_ptr<TObjetReseau> a(Nouveau<TObjetReseau>(false, nullptr, false));
  std::unique_ptr<TObjetReseau> b(Nouveau<TObjetReseau>(false, nullptr, false));
  // Copied now because a is destroyed below, and its identifier is still needed to check that the
  // table has forgotten it.
  const TGUID ga = a->GetIdentifiant(), gb = b->GetIdentifiant();
  EXPECT_NE(ga, GUID_NULL);
  EXPECT_NE(ga, gb);
  EXPECT_EQ(TGestionnaireIdentificationReseau::Chercher(ga), a.get());
  EXPECT_EQ(TGestionnaireIdentificationReseau::ChercherObjet(gb), b.get());
  a.reset();
  EXPECT_EQ(TGestionnaireIdentificationReseau::Chercher(ga), nullptr);
  EXPECT_EQ(TGestionnaireIdentificationReseau::Chercher(gb), b.get());

  // An object that is not a network object is refused with false, both when entered and when
  // removed.
  std::unique_ptr<TErreur> pasReseau(Nouveau<TErreur>(false, nullptr, false));
  EXPECT_FALSE(TGestionnaireIdentificationReseau::Enregistrer(pasReseau.get()));
  EXPECT_FALSE(TGestionnaireIdentificationReseau::Retirer(pasReseau.get()));
  EXPECT_TRUE(TGestionnaireIdentificationReseau::Retirer(b.get()));
  // Removal leaves the object alive but without an identifier, so a pointer to it can no longer be
  // obtained from the old one.
  EXPECT_EQ(b->GetIdentifiant(), GUID_NULL);
  EXPECT_EQ(TGestionnaireIdentificationReseau::Chercher(gb), nullptr);
}

// Reading gives the copy the identifier of the original, while the table still counts an entry for
// each of them. Destroying the copy must remove its own entry: going by the identifier it now
// carries would remove the original's.
TEST(ObjetsReseau, IdentifiantLuNeLaissePasDEntreeOrpheline) {
  std::unique_ptr<TObjetReseau> original(Nouveau<TObjetReseau>(false, nullptr, false));
  Banc b;
  b.f->EcrireObjet(static_cast<IObjetSerialisable*>(original.get()), TFSDeclarationObjet::Format());
  b.flux->SetPosition(0);
  std::unique_ptr<TObject> lu(b.f->LireObjetNatif(TFSDeclarationObjet::Format()));
  auto* copie = dynamic_cast<TObjetReseau*>(lu.get());
  ASSERT_NE(copie, nullptr);
  // The copy carries the original's identifier; the table still names the
  // original under it.
  EXPECT_EQ(copie->GetIdentifiant(), original->GetIdentifiant());
  EXPECT_EQ(TGestionnaireIdentificationReseau::Chercher(original->GetIdentifiant()), original.get());
  const int32_t avant = TGestionnaireIdentificationReseau::Nombre();
  lu.reset();
  EXPECT_EQ(TGestionnaireIdentificationReseau::Nombre(), avant - 1);
  EXPECT_EQ(TGestionnaireIdentificationReseau::Chercher(original->GetIdentifiant()), original.get());
}

TEST(ObjetsReseau, DeclarationEtContenu) {
  std::unique_ptr<TObjetReseauEssai> o(Nouveau<TObjetReseauEssai>(false, nullptr, false));
  // Four different bytes make the order visible: the value is written as 04 03 02 01.
  o->SetInteger(0, 0x01020304);
  const std::string entete = Chaine("TOBJETRESEAUESSAI") + OctetsGuid(o->GetIdentifiant());
  // Both formats write the header alone, the class name in capitals followed by the identifier, so
  // the value of N does not appear.
  for (TClasseFormat format : {TFSDeclarationObjet::Format(), TFSObjetParReference::Format()}) {
    Banc b;
    b.f->EcrireObjet(static_cast<IObjetSerialisable*>(o.get()), format);
    EXPECT_EQ(Hex(b.Octets()), Hex(entete)) << format->ClassName();
  }
  Banc b;
  b.f->EcrireObjet(static_cast<IObjetSerialisable*>(o.get()), TFSContenuObjet::Format());
  // The parameter whole, without a header: Temporaire, name, LibererValeur,
  // the reserved integer, the value.
  const std::string parametre = std::string(1, '\0') + Chaine("N") + std::string(1, '\0') + std::string(4, '\0') +
                                std::string("\x04\x03\x02\x01", 4);
  EXPECT_EQ(Hex(b.Octets()), Hex(entete + parametre));

  b.flux->SetPosition(0);
  std::unique_ptr<TObject> lu(b.f->LireObjetNatif(TFSContenuObjet::Format()));
  auto* copie = dynamic_cast<TObjetReseauEssai*>(lu.get());
  ASSERT_NE(copie, nullptr);
  EXPECT_EQ(copie->GetInteger(0), 0x01020304);
  EXPECT_EQ(copie->GetIdentifiant(), o->GetIdentifiant());
}

// The network formats shorten network objects only. An error has no identifier by which the other
// side could find it, so each of the four must give the same bytes as the complete format.
TEST(ObjetsReseau, AutresObjetsEcritsEnEntier) {
  std::unique_ptr<TErreur> e(Nouveau<TErreur>(false, nullptr, false));
  e->SetLeMessage("m");
  Banc complet;
  complet.f->EcrireObjet(static_cast<IResultat*>(e.get()), TFSComplet::Format());
  for (TClasseFormat format : {TFSDeclarationObjet::Format(), TFSObjetParReference::Format(),
                               TFSContenuObjet::Format(), TFSTraceInfoInvocation::Format()}) {
    Banc b;
    b.f->EcrireObjet(static_cast<IResultat*>(e.get()), format);
    EXPECT_EQ(Hex(b.Octets()), Hex(complet.Octets())) << format->ClassName();
  }
}

// The trace format writes what Decrire produces, with no class name before it. Reading leaves the
// position at 0, so a trace cannot be used to rebuild an object.
TEST(ObjetsReseau, TraceDecritEtNeLitRien) {
  std::unique_ptr<TDescriptibleEssai> d(Nouveau<TDescriptibleEssai>(false, nullptr, false));
  Banc b;
  TFSTraceInfoInvocation::Format()->EcrireObjet(static_cast<IDescriptible*>(d.get()), b.f);
  EXPECT_EQ(Hex(b.Octets()), Hex(Chaine("description")));
  b.flux->SetPosition(0);
  TFSTraceInfoInvocation::Format()->LireObjet(static_cast<IDescriptible*>(d.get()), b.f);
  EXPECT_EQ(b.flux->Position(), 0);
}

// Records the archive name it is given. A virtual call made by the base constructor would not
// reach this override, and nom_ would not exist yet, so the name has to arrive once the object is
// complete.
class TCompresseurEssai : public TCompresseurZip {
 public:
  using TCompresseurZip::TCompresseurZip;
  void SetNomArchive(const std::string& nom) override { nom_ = nom; }
  void AjouterFichier(const std::string&) override {}
  std::string nom_;
};

TEST(ObjetsReseau, CompresseurNommeALaCreation) {
  std::unique_ptr<TCompresseurEssai> c(Nouveau<TCompresseurEssai>("a.zip"));
  c->SetLibererAZero(false);
  EXPECT_EQ(c->nom_, "a.zip");
  TMemoryStream flux;
  // The class does not override AjouterFlux, so the answer is the inherited one: a stream is
  // refused with false.
  EXPECT_FALSE(c->AjouterFlux(flux, "x"));
}

TEST(ObjetsReseau, ImpressionSansImprimanteLeDit) {
  std::vector<TMessagePresente> vus;
  // Diverts messages into a local vector. The hook is global and refers to vus, so it must be
  // taken out before the test returns.
  InstallerJournalMessages([&](const TMessagePresente& m) { vus.push_back(m); });
  std::unique_ptr<TDefinitionImpression> d(CreerDefinitionImpression(TDefinitionImpression::ClasseStatique()));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Imprimer(nullptr, "", 0), nullptr);
  // The message waits in a queue until this call, so checking earlier would find nothing.
  AfficherMessagesEnAttente();
  ASSERT_EQ(vus.size(), 1u);
  EXPECT_EQ(vus[0].Texte, "Aucune imprimante n'est disponible");
  EXPECT_EQ(vus[0].Resultat, kResultatOk);

  // With one printer listed the check passes and adds no message, so the count stays at the 1 left
  // by the failed printing.
  InstallerListeImprimantes([] { return std::vector<std::string>{"PDF"}; });
  EXPECT_TRUE(VerifierImprimanteDisponible());
  AfficherMessagesEnAttente();
  EXPECT_EQ(vus.size(), 1u);
  // Both hooks are shared by the whole process; left in place, they would affect later tests, and
  // the journal would write to a vector that no longer exists.
  InstallerListeImprimantes({});
  InstallerJournalMessages({});
}

}  // namespace
}  // namespace tq
