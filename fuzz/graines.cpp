// Writes the generated seeds of the fuzz targets into the folder given, one
// sub-folder per target: for the object streams, one stream per binary
// formatter holding an object of every class that can be created by name; for
// the property readers, a tree with every kind of value; for the language
// modules, a module and its "CHAINES" text.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/core/exception.h"
#include "base/flux/flux.h"
#include "base/meta/meta_info.h"
#include "base/proprietes/proprietes.h"
#include "base/proprietes/sauvegardeur_tlv.h"
#include "base/proprietes/sauvegardeur_xml.h"
#include "base/serialisation/binary_formatter.h"
#include "base/traduction/module_langue.h"
#include "platform/xml/document_xml.h"

namespace tq {
namespace {

// Objects are written back to back into one stream, with no count or separator between them, so a
// reader has to go on until the end of the stream. nombre is reset here and counts only the
// objects written in full.
std::string FluxDeChaqueClasse(bool avecTaille, int& nombre) {
  auto* flux = new TMemoryStream;
  std::unique_ptr<TBinaryFormatter> f(avecTaille ? Nouveau<TBinaryFormatterWithSize>(flux, true)
                                                 : Nouveau<TBinaryFormatter>(flux, true));
  nombre = 0;
  for (const Ref<IMetaInfo>& meta : TSingletonMetaInfo::MetaInfos()) {
    // A class whose meta info offers no IInstanciateur, or whose factory returns null, is left out
    // of the stream and the count.
    Ref<IInstanciateur> fabrique = Interroger<IInstanciateur>(meta.get());
    if (!fabrique) continue;
    TObject* o = fabrique->Instancier();
    if (!o) continue;
    int64_t avant = flux->Position();
    try {
      f->EcrireObjetNatif(o, TFSComplet::Format());
      ++nombre;
    } catch (const Exception&) {
      // Cuts off whatever the failed write left behind, so that the bytes kept are whole objects
      // only; otherwise a reader would stop at the fragment.
      flux->SetSize(avant);  // a class that cannot write its empty instance
    }
    if (auto* i = dynamic_cast<TObjetInterfacable*>(o))
      i->Liberer();
    else
      delete o;
  }
  // The content is copied into the returned string while the formatter that was handed the stream
  // is still alive.
  return std::string(flux->Contenu());
}

void ArbreDeChaqueGenre(TProprietes& arbre) {
  int32_t i = -7;
  // Above 2147483647, so it fits 32 bits only when unsigned; the next value, -1099511627776, needs
  // 64 bits.
  uint32_t c = 4000000000u;
  int64_t l = -(int64_t{1} << 40);
  Extended e = 2.5;
  TDateTime d = 45000.25;
  std::string t = "texte <&> \"cité\"";
  bool b = true;
  uint8_t n = 3;
  arbre.EchangerInteger("Entier", i, 1);
  arbre.EchangerCardinal("Cardinal", c, 1);
  arbre.EchangerInt64("Int64", l, 1);
  arbre.EchangerExtended("Reel", e, 1);
  arbre.EchangerDateTime("Date", d, 1);
  arbre.EchangerChaine("Texte", t, 1);
  arbre.EchangerBooleen("Booleen", b, 1);
  arbre.EchangerEnumere("Enumere", n, 1);
  arbre.AjouterBloc("Ensemble", "\x05\x01", 2);
  // The length is passed explicitly because the first byte is zero: taken as a C string, this blob
  // would be empty.
  arbre.Placer("Blob", TProprietes::TValeurProp::CreateBlob("\0\1\2\3", 4), false);
  // The dotted names share the prefix "Sous", one with a further level below it.
  arbre.EchangerInteger("Sous.Niveau.Entier", i, 1);
  arbre.EchangerChaine("Sous.Texte", t, 1);
}

// Binary mode keeps the bytes as given, including "\r\n" and zeros; a file of the same name is
// replaced.
void Ecrire(const std::filesystem::path& dossier, const std::string& nom, const std::string& octets) {
  std::filesystem::create_directories(dossier);
  std::ofstream(dossier / nom, std::ios::binary) << octets;
}

}  // namespace
}  // namespace tq

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  using namespace tq;
  std::filesystem::path racine(argv[1]);
  for (bool avecTaille : {false, true}) {
    int nombre = 0;
    // The leading byte is the fuzz target's selector: 0 is even and picks the plain formatter, 1
    // is odd and picks the one with value sizes. It must match the formatter that wrote the rest.
    std::string octets = std::string(1, avecTaille ? '\1' : '\0') + FluxDeChaqueClasse(avecTaille, nombre);
    Ecrire(racine / "flux_objets", avecTaille ? "chaque_classe_avec_tailles" : "chaque_classe", octets);
    std::printf("objects %s value sizes: %d classes\n", avecTaille ? "with" : "without", nombre);
  }

  TProprietes arbre;
  ArbreDeChaqueGenre(arbre);
  TMemoryStream tlv;
  TSauvegardeurTLV::EcrireTLV(&arbre, tlv);
  Ecrire(racine / "proprietes_tlv", "chaque_genre", std::string(tlv.Contenu()));
  TDocumentXml document;
  TSauvegardeurXML::Ecrire(arbre, document.CreerRacine("Proprietes"));
  Ecrire(racine / "proprietes_xml", "chaque_genre", document.Texte(true));

  // Covers escaped characters, a key with blanks around it and a last element that is never
  // closed.
  std::string chaines = "<chaine cle=\"Cle\">Texte &amp; &lt;suite&gt;</chaine>\r\n"
                        "<chaine cle=\" Blanc \">&quot;x&quot;</chaine>\r\n<chaine cle=\"Coupee\">fin";
  // Selector 0 sends the rest to the container reader, after which only "CHAINES" is scanned;
  // selector 1 below hands the same text straight to the scanner.
  Ecrire(racine / "module_langue", "module",
         std::string(1, '\0') + EcrireRessourcesModule({{"CHAINES", chaines}, {"DRC", "x"}}));
  Ecrire(racine / "module_langue", "chaines", std::string(1, '\1') + chaines);
  return 0;
}
