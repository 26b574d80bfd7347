/*
 * Keeps a table of file records in step with the files themselves, which lie in one folder per
 * kind beside the base file. An operation turns an article into its record, has the record's path
 * checked and made absolute by CheminSurDisque, then changes the record and the disk so that a
 * failure on one side can hold back the other. On a base that is not connected, the content of
 * before is read first and stored under the record's Ident once the change has succeeded.
 * ApresLecture writes those copies back and ApresEcriture discards them. The kinds, with their
 * folders, are built lazily and dropped by these same two hooks.
 */
#include "model/entities/fichier_externe.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/digests/empreintes.h"
#include "base/digests/hexa.h"
#include "base/fichiers/chemin.h"
#include "base/fichiers/dossier.h"
#include "base/fichiers/fichier.h"
#include "base/flux/flux.h"
#include "base/flux/flux_fichier.h"
#include "base/xi/curseur_xi.h"
#include "base/resultats/resultat.h"
#include "base/resultats/resultat_base.h"
#include "base/serialisation/formatter.h"
#include "base/text/conversion.h"
#include "base/text/nom_systeme.h"
#include "model/base/documents_joints.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "platform/crypto/crypto.h"
#include "platform/fichiers/fichier_partage.h"
#include "replica/base/octets_stockes.h"
#include "replica/base/transactions.h"
#include "replica/sql/structure_table.h"

namespace tq {

// The first ten texts are reached by result code through the array in GetMessage. RS_CheminRefuse
// has no code: LeverCheminRefuse formats it with the path.
TQ_RESSOURCE(FichierExterne, RS_Succes, "Succès");
TQ_RESSOURCE(FichierExterne, RS_Indeterminee, "Erreur indéterminée");
TQ_RESSOURCE(FichierExterne, RS_Inexistant, "Le fichier externe n'existe pas dans la base");
TQ_RESSOURCE(FichierExterne, RS_Utilise, "Le fichier externe est utilisé par un autre processus");
TQ_RESSOURCE(FichierExterne, RS_Desynchronise, "Le fichier physique est desynchronisé des informations de la base");
TQ_RESSOURCE(FichierExterne, RS_CopieFlux, "Erreur de copie de flux");
TQ_RESSOURCE(FichierExterne, RS_ArticleInexistant, "L'article n'existe pas dans la base");
TQ_RESSOURCE(FichierExterne, RS_CreationRepertoires, "Erreur lors de la création des répertoires");
TQ_RESSOURCE(FichierExterne, RS_Renommage, "Erreur lors du renommage du fichier physique");
TQ_RESSOURCE(FichierExterne, RS_Suppression, "Erreur lors de la suppression du fichier physique");
TQ_RESSOURCE(FichierExterne, RS_CheminRefuse, "Chemin de fichier externe refusé : %s");

TQ_DECLARER_CLASSE(TResultatFichierExterne);

namespace {

using MemFichierExterne = TypeFichierExterneMemoire;
namespace fs = std::filesystem;

// Indexed by kind minus one in DeclarerGenres, so the order of the keys is the numbering of the
// kinds: kind 2 takes the second key.
constexpr const char* kClesGenres[] = {"SupDocJointNomRepartoire", "SupLettreTypeNomRepartoire",
                                       "SupCourrierEnvoyeNomRepartoire"};

// Raised as a plain TErreur and not as a TResultatFichierExterne, so a caller that looks for a
// code finds none here.
[[noreturn]] void LeverCheminRefuse(const std::string& chemin) {
  throw EResultat(Ref<IResultat>(TErreur::Create(Formater(ChargerRessource(FichierExterne_RS_CheminRefuse), {chemin}))));
}

// Takes hold of the result, so it is released even when Declencher raises. A null result counts as
// success, like one that is neither an error nor a cancellation.
void LeverSiEchec(TResultat* resultat) {
  Ref<IResultat> r(resultat);
  if (r && (r->EstErreur() || r->EstAnnulation())) r->Declencher();
}

// The lock companion of a shared file: "." + name + ".verrou".
bool EstCompagnonVerrou(const std::string& nom) {
  static const std::string suffixe = ".verrou";
  // At least one character must stand between the dot and the suffix: ".a.verrou" has 9
  // characters, more than 7 + 1, and matches, while "..verrou" has 8 and is an ordinary name.
  return nom.size() > suffixe.size() + 1 && nom[0] == '.' &&
         nom.compare(nom.size() - suffixe.size(), suffixe.size(), suffixe) == 0;
}

fs::path Systeme(const std::string& chemin) { return fs::path(NomSysteme(chemin)); }

// The files under a folder (links to folders not followed), as paths
// relative to it with "\" between components, lock companions left out.
// Each sub-folder is given to apresDossier once its content was walked.
template <class F, class D>
void ParcourirDossier(const std::string& dossier, F fichier, D apresDossier) {
  // The error codes keep the walk from throwing: a folder that is missing gives no calls at all,
  // and an error while advancing ends the loop.
  std::error_code e;
  const fs::path racine = Systeme(dossier);
  if (!fs::is_directory(racine, e)) return;
  std::vector<fs::path> dossiers;
  for (fs::recursive_directory_iterator it(racine, e), fin; !e && it != fin; it.increment(e)) {
    std::error_code ee;
    // is_directory follows links, hence the second test. A link to a folder falls through and is
    // handed to the callback as a file entry, without its content being walked.
    if (it->is_directory(ee) && !it->is_symlink(ee)) {
      // Held back until the walk is over, so that apresDossier may delete a folder without
      // disturbing the iterator.
      dossiers.push_back(it->path());
      continue;
    }
    if (EstCompagnonVerrou(it->path().filename().string())) continue;
    // Brings the name to the form compared with the records: code page 1252 and "\" separators, so
    // "a/b.txt" on disk becomes "a\b.txt".
    std::string relatif = Utf8VersCp1252(it->path().lexically_relative(racine).string());
    std::replace(relatif.begin(), relatif.end(), '/', '\\');
    fichier(relatif, it->path());
  }
  // Deepest first.
  std::sort(dossiers.begin(), dossiers.end(), [](const fs::path& a, const fs::path& b) {
    // A sub-folder's path contains its parent's path and more, so it is longer and comes first.
    // The order between unrelated folders does not matter.
    return a.string().size() > b.string().size();
  });
  for (const fs::path& d : dossiers) apresDossier(d);
}

// A transaction of the base, cancelled unless validated.
class TGardeTransaction {
 public:
  // With no base, or no transaction given by it, the guard holds null and its methods do nothing.
  explicit TGardeTransaction(TNetBaseTrans* base) : t_(base ? base->DebuterTransaction() : nullptr) {}
  ~TGardeTransaction() { Annuler(); }
  // Two guards on one transaction would both try to end it, so copying is forbidden.
  TGardeTransaction(const TGardeTransaction&) = delete;
  TGardeTransaction& operator=(const TGardeTransaction&) = delete;
  void Valider() {
    // The pointer is cleared before the call, so the destructor does not cancel a transaction
    // already handed to Valider, even when that call raises.
    TNetTransaction* t = t_;
    t_ = nullptr;
    if (t) t->Valider();
  }
  void Annuler() {
    TNetTransaction* t = t_;
    t_ = nullptr;
    if (t) t->Annuler();
  }

 private:
  TNetTransaction* t_;
};

// Writes through a replacement stream: the content takes the file's place at Valider, so an
// exception during the copy comes before that step.
void EcrireFichier(const std::string& chemin, TStream& contenu) {
  TFileStream f(chemin, static_cast<TModeFichier>(fmOpenReadWrite | fmShareExclusive), TRemplacerFichier{});
  f.CopyFrom(contenu, 0);
  f.Valider();
}

// A stored file that cannot be written (a full disk, a name taken by a
// folder) is the store's own failure, undetermined, with the system's
// reason: a result any caller, remote ones too, can read.
template <class F>
void EcritureStockee(F&& ecrire) {
  // Only stream errors are turned into code 1. Other exceptions go through unchanged.
  try {
    ecrire();
  } catch (const EStreamError& e) {
    LeverResultatFichierExterne(1, e.Message());
  }
}

std::string DossierDe(const std::string& chemin) {
  // Expects the disk form with "/" given by CheminSurDisque: "/b/x/doc.pdf" gives "/b/x".
  const size_t p = chemin.find_last_of('/');
  return p == std::string::npos ? std::string() : chemin.substr(0, p);
}

}  // namespace

// ------------------------------------------------------------ the results

std::string TResultatFichierExterne::GetMessage() {
  // The position in the array is the result code, so a new code needs its text at the same rank.
  static const TChaineRessource* textes[] = {
      &FichierExterne_RS_Succes,         &FichierExterne_RS_Indeterminee,  &FichierExterne_RS_Inexistant,
      &FichierExterne_RS_Utilise,        &FichierExterne_RS_Desynchronise, &FichierExterne_RS_CopieFlux,
      &FichierExterne_RS_ArticleInexistant, &FichierExterne_RS_CreationRepertoires, &FichierExterne_RS_Renommage,
      &FichierExterne_RS_Suppression};
  // A code read back from a stream may lie past the end of the array; it then gets the text of the
  // undetermined error.
  return ChargerRessource(code_ < std::size(textes) ? *textes[code_] : FichierExterne_RS_Indeterminee);
}

void TResultatFichierExterne::Serialiser(IFormatter* formatter, TClasseFormat format) {
  // The inherited fields come first here and in Deserialiser; both must keep the same order or the
  // code is read from the wrong place.
  TResultat::Serialiser(formatter, format);
  formatter->EcrireCardinal(code_);
}

void TResultatFichierExterne::Deserialiser(IFormatter* formatter, TClasseFormat format) {
  TResultat::Deserialiser(formatter, format);
  uint32_t code = 0;
  formatter->LireCardinal(code);
  code_ = static_cast<uint8_t>(code);
}

void LeverResultatFichierExterne(uint8_t code, const std::string& raison) {
  auto* r = Nouveau<TResultatFichierExterne>();
  r->SetCode(code);
  // The reference takes hold of the result before the child error is made, so nothing is lost if
  // that step raises.
  Ref<IResultat> garde(r);
  if (!raison.empty()) garde->AjouterResultat(TErreur::Create(raison));
  garde->Declencher();
  throw EResultat(garde);  // not reached: Declencher raises
}

// Walks the components one by one: "a\b.pdf" gives "a", then "b.pdf", and is accepted. "a\\b" and
// "a\" both yield an empty component and are refused, as is "a\..\b". Both separators count, since
// the path is later rewritten with "/".
bool EstCheminRelatifAccepte(const std::string& chemin) {
  if (chemin.empty() || chemin[0] == '\\' || chemin[0] == '/') return false;
  if (chemin.size() >= 2 && chemin[1] == ':') return false;
  // System calls taking C strings stop at a NUL, so the file opened would not be the one whose
  // name was checked.
  if (chemin.find('\0') != std::string::npos) return false;
  size_t debut = 0;
  while (true) {
    const size_t fin = chemin.find_first_of("\\/", debut);
    const std::string_view composante(chemin.data() + debut, (fin == std::string::npos ? chemin.size() : fin) - debut);
    if (composante.empty() || composante == "..") return false;
    if (fin == std::string::npos) return true;
    debut = fin + 1;
  }
}

std::string TInfosGenreFichierExterne::DossierGenre() const {
  return NomDossier.empty() ? TPath::Developper(DossierBase) : TPath::Combiner(DossierBase, NomDossier);
}

std::string ChecksumFlux(TStream& flux) {
  const int64_t position = flux.Position();
  // A memory stream is hashed in one piece from its buffer, whatever its position. Other streams
  // are rewound and read in blocks of 65536 bytes.
  if (auto* memoire = dynamic_cast<TMemoryStream*>(&flux)) {
    flux.SetPosition(position);
    return Md5Hexa(std::string_view(memoire->Memory(), static_cast<size_t>(memoire->GetSize())));
  }
  TContexteMd5 md5;
  std::vector<char> tampon(1 << 16);
  flux.SetPosition(0);
  for (int32_t n; (n = flux.Read(tampon.data(), static_cast<int32_t>(tampon.size()))) > 0;)
    md5.Ajouter(tampon.data(), static_cast<size_t>(n));
  // Callers go on using the stream after the checksum, as AjouterFichier does when it writes the
  // file, so the position must be put back.
  flux.SetPosition(position);
  uint8_t e[kTailleMd5];
  md5.Terminer(e);
  return ChaineEnHexa(std::string_view(reinterpret_cast<const char*>(e), sizeof e));
}

// --------------------------------------------------------------- the table

const TDescriptionTable& TNetFichierExterne::Description() {
  // Describes two layouts. The stored record is packed: Ident at 0, Genre at 4, the path at 8 with
  // its length byte (8 + 256 = 264), Taille at 264, Checksum at 272, which ends at 272 + 66 = 338,
  // the declared size. The memory record starts with Numero and has padding, hence the offsetof
  // values. RemplirLigneSQL reads the stored offsets directly and must change with them.
  static const TDescriptionTable d{
      .Nom = "FICHIEREXTERNE",
      .Fichier = ".SFX",
      .NomClasse = "TNetTableFichiersExternes",
      .TailleMemoire = sizeof(MemFichierExterne),
      .Index = {{.Cles = {CleCardinal(Off(offsetof(MemFichierExterne, Genre))),
                          CleChaine(Off(offsetof(MemFichierExterne, CheminRelatif)), 255)},
                 .Unique = true}},
      .Courante = {.Taille = kTailleFichierExterneStocke,
                   .Champs = {ChampIdent(0), ChampEntier(4, 4, Off(offsetof(MemFichierExterne, Genre))),
                              ChampChaine(8, 255, Off(offsetof(MemFichierExterne, CheminRelatif))),
                              ChampEntierSigne(264, 8, Off(offsetof(MemFichierExterne, Taille))),
                              ChampChaine(272, 65, Off(offsetof(MemFichierExterne, Checksum)))}},
      .Version = {7, 0, 0, 0},
  };
  return d;
}

TNetTableFichiersExternes* DeclarerTableTableFichiersExternes(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetTableFichiersExternes>(base, version);
}

TNetXi* DeclarerTableFichiersExternesModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableTableFichiersExternes(base, version);
}

TNetFichierExterne* TableFichiersExternesDe(TNetBase* base) {
  static const std::string nom = TNetFichierExterne::Description().Nom;
  // Null for no base, for a base without this table, and for a table of that name of another
  // class.
  return base ? dynamic_cast<TNetFichierExterne*>(base->ChercherTable(nom)) : nullptr;
}

TNetFichierExterne* TableFichiersExternesCourante() { return TableFichiersExternesDe(GetBaseCourante()); }

void PurgerDossiersFichiersExternes(TNetBase* base) {
  if (TNetFichierExterne* t = TableFichiersExternesDe(base)) t->PurgerDossiers();
}

void TNetTableFichiersExternes::DeclarerGenres() {
  const std::string dossier = GetDossierBase();
  // A base of another class is not asked to configure the kinds, which then keep the translated
  // folder names and Options at 0, so PurgerDossiers passes over them.
  auto* sup = dynamic_cast<TSupNetBase*>(Base());
  for (uint32_t genre = 1; genre <= 3; ++genre) {
    auto infos = std::make_unique<TInfosGenreFichierExterne>(genre, dossier, TraduireDefaut(kClesGenres[genre - 1]));
    // Called before the kind is registered, so the map receives the folder name and options as the
    // base has settled them.
    if (sup) sup->ConfigurerGenreFichierExterne(*infos);
    AjouterGenre(std::move(infos));
  }
}

std::string TNetTableFichiersExternes::GetDossierBase() {
  return Base() ? DossierDocumentsJoints(Base()->GetNomFichier()) : std::string();
}

void TNetFichierExterne::AjouterGenre(std::unique_ptr<TInfosGenreFichierExterne> infos) {
  // std::move is only a cast here, so Genre is read before the assignment empties infos. A kind
  // added twice keeps the later entry, and pointers to the earlier one become invalid.
  if (infos) genres_[infos->Genre] = std::move(infos);
}

const TNetFichierExterne::TGenres& TNetFichierExterne::GetGenres() {
  if (!genresDeclares_) {
    // Set before the call, so that a use of the kinds from inside DeclarerGenres sees the map as
    // filled so far instead of starting the declaration again.
    genresDeclares_ = true;
    DeclarerGenres();
  }
  return genres_;
}

// The map keeps ownership. The pointer must not be held across ApresLecture or ApresEcriture,
// which may clear the map.
TInfosGenreFichierExterne* TNetFichierExterne::GetInfosGenre(uint32_t genre) {
  const TGenres& g = GetGenres();
  auto it = g.find(genre);
  return it == g.end() ? nullptr : it->second.get();
}

void TNetFichierExterne::GetDossierGenre(uint32_t genre, std::string& chemin) {
  const TInfosGenreFichierExterne* i = GetInfosGenre(genre);
  chemin = i ? i->DossierGenre() : std::string();
}

void TNetFichierExterne::GetNomDossierGenre(uint32_t genre, std::string& nom) {
  const TInfosGenreFichierExterne* i = GetInfosGenre(genre);
  nom = i ? i->NomDossier : std::string();
}

std::string TNetFichierExterne::DossierTransaction() {
  const std::string base = GetDossierBase();
  // An empty result means that there is nowhere to keep copies; the methods that use this folder
  // then return at once.
  return base.empty() ? std::string() : TPath::Combiner(base, kDossierTransaction);
}

// Points into the table's own storage, without a copy. Null for article 0, for an article that
// does not exist, and when the table has no underlying object.
const MemFichierExterne* TNetFichierExterne::Adresse(uint32_t article) const {
  const TOldXi* xi = XiObjet(GetXi());
  return xi && article && ExisteArticle(article)
             ? reinterpret_cast<const MemFichierExterne*>(xi->AdresseArticle(article))
             : nullptr;
}

bool TNetFichierExterne::LireArticle(uint32_t article, TypeFichierExterneMemoire& enregistrement) const {
  const MemFichierExterne* r = Adresse(article);
  // Copied out, so the file operations can alter their record freely before giving it to
  // ModifierArticle. When there is no article the caller's record is left as it was.
  if (r) enregistrement = *r;
  return r != nullptr;
}

void TNetFichierExterne::GetCheminRelatif(uint32_t article, std::string& chemin) const {
  const MemFichierExterne* r = Adresse(article);
  chemin = r ? r->CheminRelatif.Texte() : std::string();
}

void TNetFichierExterne::GetNomFichier(uint32_t article, std::string& nom) const {
  GetCheminRelatif(article, nom);
  // Without a separator the whole path is the name; "lettres\avis.doc" gives "avis.doc".
  const size_t p = nom.find_last_of("\\/");
  if (p != std::string::npos) nom.erase(0, p + 1);
}

bool TNetFichierExterne::ExisteFichier(uint32_t genre, const std::string& chemin) const {
  if (!GetXi()) return false;
  // Only the two fields of the index need a value. The search is in the table alone and says
  // nothing about the disk.
  MemFichierExterne cle{};
  cle.Genre = genre;
  cle.CheminRelatif = TChaineCourte<255>::DepuisTexte(chemin);
  return XiChercherNumero(GetXi(), kIndexGenreChemin, &cle) != 0;
}

void TNetFichierExterne::GetFichiersDuGenre(uint32_t genre, std::vector<uint32_t>& articles) const {
  articles.clear();
  if (!GetXi()) return;
  // The path stays empty and sorts before the others, so for kind 2 the iteration starts at the
  // first article of kind 2.
  MemFichierExterne cle{};
  cle.Genre = genre;
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, GetXi(), kIndexGenreChemin, &cle);
  const void* adresse = nullptr;
  // The index orders by kind first, so the first record of another kind ends the list.
  while (XiIterateurSuivantAdresse(it, adresse) && static_cast<const MemFichierExterne*>(adresse)->Genre == genre)
    articles.push_back(it.Article);
}

std::string TNetFichierExterne::CheminSurDisque(uint32_t genre, const std::string& chemin) {
  const TInfosGenreFichierExterne* infos = GetInfosGenre(genre);
  // A base without a file has no folder: never the current directory.
  if (!infos || infos->DossierBase.empty() || !EstCheminRelatifAccepte(chemin)) LeverCheminRefuse(chemin);
  // The record's separators become those of the disk only after the check: under "/b/Docs/",
  // "x\y.pdf" becomes "/b/Docs/x/y.pdf". The root loses its trailing "/" so that the comparison
  // below has one form to deal with.
  std::string relatif = chemin;
  std::replace(relatif.begin(), relatif.end(), '\\', '/');
  std::string racine = infos->DossierGenre();
  while (racine.size() > 1 && racine.back() == '/') racine.pop_back();
  // The joined path is checked again as text. It must begin with the root, go on past it, and have
  // "/" right after it: with the root "/b/Docs", a path "/b/Docs2/y" shares the prefix but is
  // refused.
  const std::string complet = TPath::Combiner(racine, relatif);
  if (complet.size() <= racine.size() + 1 || complet.compare(0, racine.size(), racine) != 0 ||
      (racine != "/" && complet[racine.size()] != '/'))
    LeverCheminRefuse(chemin);
  return complet;
}

// ------------------------------------------------------------ the copies

std::unique_ptr<TMemoryStream> TNetFichierExterne::CopierContenuAvantModification(uint32_t article) {
  // Only a base that is not connected keeps copies: the server keeps those
  // of a connected one.
  if (!Base() || Base()->GetConnecte() != 0) return nullptr;
  // Must run before the record changes, because LireFichier uses the article's current path, size
  // and checksum. A file that is unreadable or disagrees with its article gives no copy, and the
  // change goes on without one.
  std::unique_ptr<TMemoryStream> copie;
  try {
    LireFichier(article, copie);
  } catch (...) {
    copie.reset();
  }
  return copie;
}

void TNetFichierExterne::SauvegarderContenu(uint32_t ident, TStream& contenu) {
  const std::string dossier = DossierTransaction();
  if (dossier.empty() || !TDirectory::Creer(dossier)) return;
  // The name is the Ident in decimal, "57" for Ident 57, which RestaurerDepuisTransaction parses
  // to find the article again.
  const std::string chemin = TPath::Combiner(dossier, std::to_string(ident));
  // The first copy wins: when a content A is replaced by B and then by C, the folder keeps A, the
  // state the saved base describes.
  if (TFile::Existe(chemin)) return;
  // The change has already been made by now, so a copy that cannot be written does not turn it
  // into a failure.
  try {
    EcrireFichier(chemin, contenu);
  } catch (...) {
  }
}

void TNetFichierExterne::ViderDossierTransaction() {
  const std::string dossier = DossierTransaction();
  if (dossier.empty()) return;
  // Listed once and gone through twice, copies first and companions second. For ".57.verrou" the
  // substring starts at 1 and has 10 - 1 - 7 = 2 characters, "57", whose absence allows the
  // companion to go.
  const std::vector<std::string> noms = TDirectory::ListerFichiers(dossier);
  for (const std::string& nom : noms)
    if (!EstCompagnonVerrou(nom)) TFile::Supprimer(TPath::Combiner(dossier, nom));
  // The lock files of the copies go with them; one whose file remains stays.
  for (const std::string& nom : noms)
    if (EstCompagnonVerrou(nom) &&
        !TFile::Existe(TPath::Combiner(dossier, nom.substr(1, nom.size() - 1 - std::strlen(".verrou")))))
      TFile::Supprimer(TPath::Combiner(dossier, nom));
}

void TNetFichierExterne::RestaurerDepuisTransaction() {
  const std::string dossier = DossierTransaction();
  if (dossier.empty()) return;
  for (const std::string& nom : TDirectory::ListerFichiers(dossier)) {
    // Only names that SauvegarderContenu can have made are taken. The largest 32-bit number has 10
    // digits, so this limit also keeps stoull from overflowing.
    if (EstCompagnonVerrou(nom) || nom.empty() || nom.size() > 10 ||
        nom.find_first_not_of("0123456789") != std::string::npos)
      continue;
    const unsigned long long ident = std::stoull(nom);
    uint32_t article = 0;
    // Ten digits can still exceed 32 bits, so the range is tested before the cast. A copy whose
    // Ident is not in the table just read is skipped.
    if (ident > UINT32_MAX || !ChercherArticleIdent(static_cast<uint32_t>(ident), article)) continue;
    try {
      TFileStream copie(TPath::Combiner(dossier, nom), static_cast<TModeFichier>(fmOpenRead | fmShareDenyWrite));
      // The article just read already holds the size and checksum of this content, so only the
      // file is written. Restoration mode also avoids making new copies in the folder being read.
      RemplacerFichier(article, copie, true);
    } catch (...) {
    }
  }
  ViderDossierTransaction();
}

TResultat* TNetFichierExterne::ApresLecture() {
  TResultat* resultat = TNetXiTQ::ApresLecture();
  // Dropped before the restoration, whose calls to CheminSurDisque declare the kinds again for the
  // base as it now stands.
  genres_.clear();
  genresDeclares_ = false;
  if (Base() && !Base()->EstDansEtat(10)) RestaurerDepuisTransaction();
  return resultat;
}

TResultat* TNetFichierExterne::ApresEcriture() {
  TResultat* resultat = TNetXiTQ::ApresEcriture();
  // Once the base is written, its records describe the present files, and the earlier contents no
  // longer match them.
  if (Base() && !Base()->EstDansEtat(8)) ViderDossierTransaction();
  if (Base() && Base()->EstDansEtat(14)) {
    // The next use declares the kinds again and asks GetDossierBase for the folder at that time.
    genres_.clear();
    genresDeclares_ = false;
  }
  return resultat;
}

// ------------------------------------------------------ file operations

void TNetFichierExterne::AjouterFichier(const std::string& chemin, uint32_t genre, uint32_t& article,
                                        TStream& contenu) {
  // Stays 0 for the caller if anything below raises; the new number is given only after the
  // transaction is validated.
  article = 0;
  // The field holds 255 characters. The cut comes before the check, so the text checked, the text
  // stored and the name on disk are the same.
  const std::string relatif = chemin.substr(0, 255);
  if (!EstCheminRelatifAccepte(relatif)) LeverCheminRefuse(chemin);
  TGardeTransaction transaction(BaseTrans());
  MemFichierExterne r{};
  r.Genre = genre;
  r.CheminRelatif = TChaineCourte<255>::DepuisTexte(relatif);
  r.Taille = contenu.GetSize();
  r.Checksum = TChaineCourte<65>::DepuisTexte(ChecksumFlux(contenu));
  uint32_t cree = 0;
  // The record comes before the file: if the table refuses it, for instance because the unique
  // index already has this kind and path, the disk has not been touched.
  LeverSiEchec(CreerArticle(&r, cree));
  const std::string complet = CheminSurDisque(genre, relatif);
  if (!TDirectory::Creer(DossierDe(complet))) LeverResultatFichierExterne(7);
  // A failed write leaves by an exception, and the guard then cancels the creation of the article.
  EcritureStockee([&] { EcrireFichier(complet, contenu); });
  transaction.Valider();
  article = cree;
}

void TNetFichierExterne::RenommerFichier(uint32_t article, const std::string& nouveauChemin) {
  MemFichierExterne r{};
  if (!LireArticle(article, r))
    GetIdentArticleControle(article, 0);  // raises: no such article
  const std::string relatif = nouveauChemin.substr(0, 255);
  if (!EstCheminRelatifAccepte(relatif)) LeverCheminRefuse(nouveauChemin);
  // Both full paths are worked out before the transaction starts, so a refused path leaves the
  // record and the file as they were.
  const std::string ancien = CheminSurDisque(r.Genre, r.CheminRelatif.Texte());
  const std::string nouveau = CheminSurDisque(r.Genre, relatif);
  TGardeTransaction transaction(BaseTrans());
  std::unique_ptr<TMemoryStream> copie = CopierContenuAvantModification(article);
  // Only the path changes: the content is the same, so its size and checksum still hold.
  r.CheminRelatif = TChaineCourte<255>::DepuisTexte(relatif);
  LeverSiEchec(ModifierArticle(article, &r));
  std::error_code e;
  // The error_code form does not throw, which lets the record's change be cancelled before code 8
  // is raised.
  fs::rename(Systeme(ancien), Systeme(nouveau), e);
  if (e) {
    transaction.Annuler();
    LeverResultatFichierExterne(8);
  }
  transaction.Valider();
  // Kept under the Ident, which a rename does not alter. If the base is read again unsaved, the
  // content goes back to the path in the record read.
  if (copie) SauvegarderContenu(r.Ident, *copie);
}

void TNetFichierExterne::RemplacerFichier(uint32_t article, TStream& contenu, bool restauration) {
  MemFichierExterne r{};
  if (!LireArticle(article, r))
    GetIdentArticleControle(article, 0);  // raises: no such article
  const std::string complet = CheminSurDisque(r.Genre, r.CheminRelatif.Texte());
  std::unique_ptr<TMemoryStream> copie;
  // When restoring, the stream is itself the copy of before, so there is nothing further to keep.
  if (!restauration) copie = CopierContenuAvantModification(article);
  if (!TDirectory::Creer(DossierDe(complet))) LeverResultatFichierExterne(7);
  // The new content goes to a file beside the old one, which takes its
  // place only once the article agrees with it.
  std::unique_ptr<TFileStream> f;
  EcritureStockee([&] {
    f = std::make_unique<TFileStream>(complet, static_cast<TModeFichier>(fmOpenReadWrite | fmShareExclusive),
                                      TRemplacerFichier{});
    f->CopyFrom(contenu, 0);
  });
  if (!restauration) {
    // The copy above has moved the stream, so it is rewound before it is measured.
    contenu.SetPosition(0);
    r.Taille = contenu.GetSize();
    r.Checksum = TChaineCourte<65>::DepuisTexte(ChecksumFlux(contenu));
    // If the table refuses the change, the exception destroys f without Valider, and the old file
    // keeps its place.
    LeverSiEchec(ModifierArticle(article, &r));
  }
  // The switch to the new content. The stream has been held open since the copy so that this step
  // can wait for the record.
  EcritureStockee([&] { f->Valider(); });
  if (copie) SauvegarderContenu(r.Ident, *copie);
}

void TNetFichierExterne::SupprimerFichier(uint32_t article, bool fichierManquant) {
  MemFichierExterne r{};
  if (!LireArticle(article, r))
    GetIdentArticleControle(article, 0);  // raises: no such article
  const std::string complet = CheminSurDisque(r.Genre, r.CheminRelatif.Texte());
  TGardeTransaction transaction(BaseTrans());
  std::unique_ptr<TMemoryStream> copie = CopierContenuAvantModification(article);
  // The article goes inside the transaction: a file that stays keeps it.
  LeverSiEchec(SupprimerArticle(article));
  // A successful deletion passes. Otherwise fichierManquant excuses only a path that no longer
  // exists: a file still present, for example held open, gives code 9 either way.
  if (!TFile::Supprimer(complet) && (!fichierManquant || TPath::Existe(complet))) {
    transaction.Annuler();
    LeverResultatFichierExterne(9);
  }
  transaction.Valider();
  if (copie) SauvegarderContenu(r.Ident, *copie);
}

void TNetFichierExterne::LireFichier(uint32_t article, std::unique_ptr<TMemoryStream>& flux) {
  // Emptied first and filled only after the last check, so a caller never receives a partial or
  // unverified content.
  flux.reset();
  MemFichierExterne r{};
  if (!LireArticle(article, r)) LeverResultatFichierExterne(6);
  try {
    const std::string complet = CheminSurDisque(r.Genre, r.CheminRelatif.Texte());
    TFichierPartage fichier;
    if (!fichier.Ouvrir(NomSysteme(complet), static_cast<TModeFichier>(fmOpenRead | fmShareDenyWrite), false)) {
      // Sharing is tested before existence, so a file that is present but held reports 3; a
      // missing one reports 2 and other causes report 1.
      if (fichier.Echec() == TEchecOuverture::Partage) LeverResultatFichierExterne(3);
      if (!TPath::Existe(complet)) LeverResultatFichierExterne(2);
      LeverResultatFichierExterne(1);
    }
    auto lu = std::make_unique<TMemoryStream>();
    const int64_t taille = fichier.Taille();
    // Sizes above 2147483647 bytes are not loaded and give code 5, like a negative size.
    if (taille < 0 || taille > INT32_MAX) LeverResultatFichierExterne(5);
    lu->SetSize(taille);
    int64_t fait = 0;
    // A read may return fewer bytes than asked, so it is repeated until the size is reached or
    // nothing more comes.
    while (fait < taille) {
      const int64_t n = fichier.Lire(lu->Memory() + fait, taille - fait);
      if (n <= 0) break;
      fait += n;
    }
    char octet;
    // One more byte is asked for to notice a file longer than announced. With a size of 100,
    // stopping at 80 gives code 5, while 100 bytes followed by another gives code 4.
    if (fait != taille || fichier.Lire(&octet, 1) != 0) LeverResultatFichierExterne(fait != taille ? 5 : 4);
    lu->SetPosition(0);
    // The size is compared first, which spares the checksum when it already differs.
    if (lu->GetSize() != r.Taille || ChecksumFlux(*lu) != r.Checksum.Texte()) LeverResultatFichierExterne(4);
    flux = std::move(lu);
  } catch (EResultat& e) {
    // The codes raised above go on unchanged. Another result, such as a refused path from
    // CheminSurDisque, becomes code 1.
    if (Interroger<IResultatFichierExterne>(e.GetResultat())) throw;
    LeverResultatFichierExterne(1);
  } catch (...) {
    LeverResultatFichierExterne(1);
  }
}

void TNetFichierExterne::GetFichiersObsoletesDuGenre(uint32_t genre, std::vector<uint32_t>& articles) {
  articles.clear();
  std::vector<uint32_t> tous;
  GetFichiersDuGenre(genre, tous);
  if (tous.empty()) return;
  // The folder is walked once and the names found are collected, instead of testing the disk for
  // each article.
  std::set<std::string> chemins, trouves;
  for (uint32_t a : tous) chemins.insert(Adresse(a)->CheminRelatif.Texte());
  std::string dossier;
  GetDossierGenre(genre, dossier);
  // Without a base folder the kind's folder would be a relative path, looked up from the current
  // directory.
  if (GetDossierBase().empty()) dossier.clear();
  ParcourirDossier(
      dossier,
      [&](const std::string& relatif, const fs::path&) {
        if (chemins.count(relatif)) trouves.insert(relatif);
      },
      [](const fs::path&) {});
  for (uint32_t a : tous)
    if (!trouves.count(Adresse(a)->CheminRelatif.Texte())) articles.push_back(a);
  // The articles were gathered in path order, from the index; callers are promised ascending
  // numbers.
  std::sort(articles.begin(), articles.end());
}

void TNetFichierExterne::PurgerDossiers() {
  for (const auto& [genre, infos] : GetGenres()) {
    // An empty folder name is the base folder itself: never purged.
    if (!(infos->Options & kOptionPurgerDossierGenre) || infos->NomDossier.empty() || infos->DossierBase.empty())
      continue;
    std::vector<uint32_t> articles;
    GetFichiersDuGenre(genre, articles);
    std::set<std::string> chemins;
    for (uint32_t a : articles) {
      std::string c = Adresse(a)->CheminRelatif.Texte();
      // ParcourirDossier reports names with "\", so a record written with "/" must take the same
      // form or its file would be deleted as unknown.
      std::replace(c.begin(), c.end(), '/', '\\');
      chemins.insert(c);
    }
    ParcourirDossier(
        infos->DossierGenre(),
        [&](const std::string& relatif, const fs::path& p) {
          std::error_code e;
          // A file that cannot be removed is left without an error, and the walk goes on.
          if (!chemins.count(relatif)) fs::remove(p, e);
        },
        [](const fs::path& d) {
          // Removed only when empty (lock companions included: a held lock
          // keeps its folder).
          std::error_code e;
          // Sub-folders come deepest first, so a parent left empty by the removal of its children
          // goes in the same pass. The kind's own folder is not among them. is_empty answers false
          // on an error, which keeps the folder.
          if (fs::is_empty(d, e)) fs::remove(d, e);
        });
  }
}

// --------------------------------------------------------------------- SQL

bool TNetFichierExterne::DecrireStructureSQL(const TStructuresParNom&, TStructureTable& t) {
  // The column names must stay the same as those RemplirLigneSQL fills.
  t.SetNom("TVQ_FICHIEREXTERNE");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* genre = t.AjouterChamp<TStructureChampCardinal>("GENRE");
  genre->SetNonNul(true);
  auto* chemin = t.AjouterChamp<TStructureChampChaine>("CHEMINRELATIF", 255);
  chemin->SetNonNul(true);
  t.AjouterChamp<TStructureChampInteger>("TAILLE");
  t.AjouterChamp<TStructureChampChaine>("CHECKSUM", 65);
  t.SetContraintePK(std::make_unique<TStructureContraintePK>("PK_TVQ_FICHIEREXTERNE", std::vector<TStructureChamp*>{ident}));
  // The SQL counterpart of the table's own index on kind and path.
  t.AjouterIndex(
      std::make_unique<TStructureIndex>("IX_TVQ_FICHIEREXTERNE", std::vector<TStructureChamp*>{genre, chemin}, true));
  return true;
}

namespace {
}  // namespace

void TNetFichierExterne::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  uint32_t ident, genre;
  int64_t taille;
  // Here s is the stored record, not the memory one. memcpy is used because the bytes may not be
  // aligned for the integer types.
  std::memcpy(&ident, s, 4);
  std::memcpy(&genre, s + 4, 4);
  std::memcpy(&taille, s + 264, 8);
  r.Cardinal("IDENT", ident);
  r.Cardinal("GENRE", genre);
  r.Chaine("CHEMINRELATIF", ChaineStockee(s + 8, 255));
  // The column holds 32 bits: a larger size reads as the largest.
  r.Entier("TAILLE", static_cast<int32_t>(std::clamp<int64_t>(taille, INT32_MIN, INT32_MAX)));
  r.Chaine("CHECKSUM", ChaineStockee(s + 272, 65));
}

}  // namespace tq
