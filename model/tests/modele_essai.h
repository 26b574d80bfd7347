// A timetable base for the tests of the settings and the entities: of the
// program's version or an older one, connected with its changes collected,
// and the translated texts that the sets and the sites read.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/ressources.h"
#include "base/digests/hexa.h"
#include "base/flux/flux.h"
#include "base/resultats/affichage_resultat.h"
#include "base/serialisation/binary_formatter.h"
#include "base/tests/reference_python.h"
#include "model/base/controle_base_tq.h"
#include "model/base/sup_net_base.h"
#include "replica/base/commandes_modification.h"
#include "replica/files/version_produit.h"
#include "replica/parameters/parametres_base.h"
#include "replica/parameters/parametres_base_tq.h"
#include "replica/sql/structure_table.h"
#include "replica/parameters/horloge_parametres.h"

namespace tq::essai {

inline TNetControleBase* FabriquerControleModeleEssai(TBaseDesFichiers* base, TClasse classeFlux) {
  return TSupNetControleBaseAvecParametres::Fabriquer(base, classeFlux);
}

// The program's version without an application object; an index other
// than 0 makes a local working base.
class TBaseModeleEssai : public TSupNetBase {
 public:
  TQ_CLASSE(TBaseModeleEssai, TSupNetBase)
  explicit TBaseModeleEssai(int32_t index = 0) : TSupNetBase(index, &FabriquerControleModeleEssai) {}
  TNetBase* CreerSemblable() override { return new TBaseModeleEssai(Index()); }
  void GetVersionProgramme(TypeVersion& version) override { RemplirVersionProduit(version); }
};

inline TypeVersion VersionModeleEssai(uint32_t majeur, uint32_t mineur, uint32_t release, uint32_t build) {
  TypeVersion v{};
  v.Nom = ChaineVersChaineCourte("TAVERNOQUILIX");
  v.Majeur = majeur;
  v.Mineur = mineur;
  v.Release = release;
  v.Build = build;
  return v;
}

// "SupConstH" is "h", the default site "Site principal".
struct TTraducteurModeleEssai : ITraducteur {
  TTraducteurModeleEssai() : avant(InstallerTraducteur(this)) {}
  ~TTraducteurModeleEssai() override { InstallerTraducteur(avant); }
  bool TraduireRessource(const TChaineRessource&, std::string&) override { return false; }
  bool TraduireCle(std::string_view cle, std::string& t) override {
    if (cle == "SupConstH") t = "h";
    else if (cle == "SupEtatNomSiteDefaut") t = "Site principal";
    else return false;
    return true;
  }
  ITraducteur* avant;
};

// A base of that stored version, tables and parameters made, connected:
// the changes that its sets send are collected.
struct TBaseModeleConnectee {
  explicit TBaseModeleConnectee(TypeVersion version = VersionModeleEssai(7, 0, 7, 5))
      : base(std::make_unique<TBaseModeleEssai>()) {
    base->SetVersionBase(version, true);
    base->CreerParametresBase();
    base->SetConnecte(1);
    base->SetEnregistrementCommandes(true);
    base->SetEmetteurCommandes([this](TNetBaseTrans&, TListeCommandes& commandes) {
      for (auto& c : commandes)
        if (auto* mp = dynamic_cast<TCommandeModificationParametreBase*>(c.get())) {
          c.release();
          envoyees.emplace_back(mp);
        }
      commandes.clear();
    });
  }
  template <class T>
  T& Ensemble() {
    return *dynamic_cast<T*>(base->Parametres()->Chercher(T::kNom));
  }
  TTraducteurModeleEssai traducteur;
  std::unique_ptr<TBaseModeleEssai> base;
  std::vector<std::unique_ptr<TCommandeModificationParametreBase>> envoyees;
};

inline std::string StockerEnsembleModele(TParametresBase& ensemble) {
  TMemoryStream flux;
  TBinaryFormatter f(&flux, false, nullptr);
  ensemble.Ecrire(&f);
  return std::string(flux.Memory(), static_cast<size_t>(flux.GetSize()));
}

// Reads the bytes into the set; false unless every byte was read.
inline bool RelireEnsembleModele(TParametresBase& ensemble, const std::string& octets) {
  TMemoryStream flux;
  flux.Write(octets.data(), static_cast<int32_t>(octets.size()));
  flux.SetPosition(0);
  TBinaryFormatter f(&flux, false, nullptr);
  ensemble.Lire(&f);
  return flux.Position() == flux.GetSize();
}

// The SQL row of a set, its values joined by "|".
inline std::string LigneSqlEnsemble(TParametresBaseTQ& e, TStructureTable& t) {
  e.RemplirLigneSQL(t, 1);
  std::string ligne, v;
  for (int32_t i = 0; i < t.NombreChamps(); ++i) {
    t.Champ(i)->GetValeurSQL(v);
    ligne += (i ? "|" : "") + v;
  }
  return ligne;
}
// The clock of the parameter sets stopped at t while it lives.
struct THorlogeModeleEssai {
  explicit THorlogeModeleEssai(TDateTime t) { InstallerHorlogeParametres([t] { return t; }); }
  ~THorlogeModeleEssai() { InstallerHorlogeParametres({}); }
};

// The base as the data server's stream value; its write must not fail.
inline std::string EcrireBaseModele(TSupNetBase& b) {
  TMemoryStream flux;
  TBinaryFormatter f(&flux, false, nullptr);
  Ref<IResultat> r(b.Ecrire(&f, nullptr));
  EXPECT_FALSE(r && r->EstErreur()) << TexteResultatDetaille(r.get());
  return std::string(flux.Memory(), static_cast<size_t>(flux.GetSize()));
}

inline Ref<IResultat> RelireBaseModele(TSupNetBase& b, const std::string& valeur) {
  TMemoryStream flux;
  flux.Write(valeur.data(), static_cast<int32_t>(valeur.size()));
  flux.SetPosition(0);
  TBinaryFormatter f(&flux, false, nullptr);
  return Ref<IResultat>(b.Relire(&f, nullptr));
}

// One line of the model's Python references.
inline std::string LignePythonModele(const std::string& script, const std::string& arguments,
                                     const std::string& entree) {
  const std::vector<std::string> l = LignesPython(script, arguments, entree, "model/tests/tools");
  return l.size() == 1 ? l[0] : std::string("(" + std::to_string(l.size()) + " lines)");
}

}  // namespace tq::essai
