// Writes a demonstration planning into a new base file:
//   generer-planning --cours N [--eleves E] --graine S FICHIER.tvq
// N courses (0 to 1,000,000) with N/10 teachers and rooms, N/40 classes,
// N/400 groupings and 200 subjects, E students (0 to 1,000,000, none by
// default) in the classes and their TD groups, drawn from the seed S (0 to
// 4294967295): the same seed gives the same records. The file must not
// exist. On success one line tells what was written; errors go to the
// standard error with exit code 1 (2 for a bad command line).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "base/application/application_quorv.h"
#include "base/core/exception.h"
#include "base/core/format.h"
#include "base/fichiers/fichier.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/text/conversion.h"
#include "base/text/nom_systeme.h"
#include "platform/fichiers/fichier_partage.h"
#include "model/base/controle_base_tq.h"
#include "model/base/sup_net_base.h"
#include "replica/base/application_netlib.h"
#include "replica/files/version_produit.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq {
namespace {

// The planning is made on a working base of its own (index 1), not the
// application's connected one.
constexpr int32_t kIndexBasePlanning = 1;

class TBasePlanning : public TSupNetBase {
 public:
  TQ_CLASSE(TBasePlanning, TSupNetBase)
  explicit TBasePlanning(int32_t index) : TSupNetBase(index, &TSupNetControleBaseAvecParametres::Fabriquer) {}
  TNetBase* CreerSemblable() override { return new TBasePlanning(Index()); }
  void GetVersionProgramme(TypeVersion& version) override { RemplirVersionProduit(version); }
};

class TApplicationGenerateurPlanning : public TApplicationNetlib {
 public:
  TQ_CLASSE_APPLICATION(TApplicationGenerateurPlanning, TApplicationNetlib)

 protected:
  TNetBase* CreerNetBase(int32_t index) override { return new TBasePlanning(index); }
};

struct TLigneDeCommande {
  TOptionsPlanning Options;
  std::string Fichier;
};

bool LireNombre(const char* texte, unsigned long long maximum, uint32_t& valeur) {
  if (*texte < '0' || *texte > '9') return false;
  char* fin = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(texte, &fin, 10);
  if (errno || *fin || v > maximum) return false;
  valeur = static_cast<uint32_t>(v);
  return true;
}

bool LireLigneDeCommande(int argc, char** argv, TLigneDeCommande& l) {
  bool cours = false, graine = false, eleves = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--cours" && i + 1 < argc && !cours) {
      if (!LireNombre(argv[++i], kMaxCoursPlanning, l.Options.NombreCours)) return false;
      cours = true;
    } else if (a == "--eleves" && i + 1 < argc && !eleves) {
      if (!LireNombre(argv[++i], kMaxElevesPlanning, l.Options.NombreEleves)) return false;
      eleves = true;
    } else if (a == "--graine" && i + 1 < argc && !graine) {
      if (!LireNombre(argv[++i], 0xFFFFFFFFull, l.Options.Graine)) return false;
      graine = true;
    } else if (!a.empty() && a[0] != '-' && l.Fichier.empty()) {
      l.Fichier = NomInterne(a);
    } else {
      return false;
    }
  }
  return cours && graine && !l.Fichier.empty();
}

// A long detail (one line per refused record) is cut after its first lines.
void Erreur(const std::string& texte) {
  constexpr int kLignesMontrees = 20;
  size_t fin = 0;
  int lignes = 0;
  while (fin < texte.size() && lignes < kLignesMontrees) {
    fin = texte.find('\n', fin);
    fin = fin == std::string::npos ? texte.size() : fin + 1;
    ++lignes;
  }
  std::string montre = texte.substr(0, fin);
  if (fin < texte.size()) {
    size_t reste = 0;
    for (size_t i = fin; i < texte.size(); ++i) reste += texte[i] == '\n';
    montre += Formater("... (%u lignes de plus)", {static_cast<uint32_t>(reste + 1)});
  }
  std::fprintf(stderr, "generer-planning: %s\n", Cp1252VersUtf8(montre).c_str());
}

// The base file written. Whatever fails after the file was made deletes it
// (it did not exist before) and raises.
void Ecrire(const TLigneDeCommande& l, TBilanPlanning& bilan) {
  SetIndexBaseCourante(kIndexBasePlanning);
  auto* base = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(kIndexBasePlanning));
  if (!base) throw Exception("base de travail impossible à créer");
  TypeVersion version{};
  RemplirVersionProduit(version);
  base->SetVersionBase(version, true);
  // The first write of a new base file holds the parameters.
  base->CreerParametresBase();
  try {
    base->CreerBase(l.Fichier, {GOF_LectureEcriture}, nullptr);
    bilan = GenererPlanning(*base, l.Options);
    Ref<IResultat> resultat(base->Enregistrer(nullptr));
    if (resultat && resultat->EstErreur()) throw EResultat(resultat);
    base->Fermer(false, nullptr);
  } catch (...) {
    try {
      base->Fermer(false, nullptr);
    } catch (...) {
    }
    TFile::Supprimer(l.Fichier);
    TFile::Supprimer(NomInterne(TFichierPartage::CheminVerrou(NomSysteme(l.Fichier))));
    throw;
  }
}

}  // namespace
}  // namespace tq

int main(int argc, char** argv) {
  using namespace tq;
  TLigneDeCommande l;
  if (!LireLigneDeCommande(argc, argv, l)) {
    std::fprintf(stderr,
                 "usage: generer-planning --cours N [--eleves E] --graine S FICHIER.tvq\n"
                 "  N: the number of courses (0 to %u); E: the number of students (0 to %u,\n"
                 "  0 by default); S: the seed (0 to 4294967295);\n"
                 "  FICHIER.tvq: the base file to create (it must not exist)\n",
                 kMaxCoursPlanning, kMaxElevesPlanning);
    return 2;
  }
  if (TFile::Existe(l.Fichier)) {
    Erreur("le fichier " + l.Fichier + " existe déjà");
    return 1;
  }
  DefinirClasseApplication(TApplicationGenerateurPlanning::ClasseStatique());
  int code = 0;
  TBilanPlanning bilan;
  try {
    GetApplicationQuorv();
    Ecrire(l, bilan);
  } catch (const EResultat& e) {
    Ref<IResultat> r = const_cast<EResultat&>(e).GetResultat();
    Erreur(r ? TexteResultatDetaille(r.get()) : std::string(e.what()));
    code = 1;
  } catch (const std::exception& e) {
    Erreur(e.what());
    code = 1;
  }
  SetIndexBaseCourante(0);
  TInstanceApplicationQuorv::Finaliser();
  if (code == 0)
    std::printf("%s\n", Cp1252VersUtf8(Formater("%s : %d cours dont %d non placés, %d enseignants, %d salles, "
                                                "%d groupes de salles, %d classes, %d regroupements, %d matières, "
                                                "%d élèves",
                                                {l.Fichier, bilan.Cours, bilan.CoursNonPlaces, bilan.Professeurs,
                                                 bilan.Salles, bilan.GroupesDeSalles, bilan.Classes,
                                                 bilan.Regroupements, bilan.Matieres, bilan.Eleves}))
                            .c_str());
  return code;
}
