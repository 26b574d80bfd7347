// The test bench of the business services: a table of cases, each a few
// calls through the services of a planning, run on every road to them from
// the same written planning. On each road a case must give the journal the
// table expects (results and out values, in call order), and every base the
// road changes must be written with the same bytes as on the other roads;
// a case that changes nothing leaves them as the planning was. Test support
// only.
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "base/containers/arrays.h"
#include "base/resultats/resultat.h"
#include "base/resultats/resultat_operation_tableau.h"
#include "model/base/sup_net_base.h"
#include "model/tests/modele_essai.h"
#include "net/cryptage/cryptage.h"
#include "net/ordres/ordre_declencher_exception.h"
#include "net/proxies/proxy_service.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "replica/base/application_netlib.h"

namespace tq::essai {

// Who calls: a user of an administration profile (every right) or of a
// modification profile without any right, both assigned to the planning's
// server profile.
enum class TActeurBanc : uint8_t { Administrateur, SansDroit };

inline const char* IdentifiantActeurBanc(TActeurBanc a) {
  return a == TActeurBanc::Administrateur ? "BANCADMIN" : "BANCSANSDROIT";
}
// Its login scrambled once for the process: every road's user has these
// bytes, which a record the user makes is stamped with.
inline const TypeIdentifiantCrypte& IdentifiantCrypteActeurBanc(TActeurBanc a) {
  static const TypeIdentifiantCrypte admin = CrypterIdentifiant(IdentifiantActeurBanc(TActeurBanc::Administrateur));
  static const TypeIdentifiantCrypte sansDroit = CrypterIdentifiant(IdentifiantActeurBanc(TActeurBanc::SansDroit));
  return a == TActeurBanc::Administrateur ? admin : sansDroit;
}

// A road to the services of a planning.
class TRouteServices {
 public:
  virtual ~TRouteServices() = default;
  virtual std::string Nom() const = 0;
  // The planning's bytes loaded (with every right, as a host loads it),
  // then the acting user logged in.
  virtual void Ouvrir(const std::string& planning, TActeurBanc acteur) = 0;
  // The list whose services the case calls.
  virtual TListeProxiesServicesInvocables* Services() = 0;
  // The written bytes of each base the road holds.
  virtual std::vector<std::string> BasesEcrites() = 0;
  virtual void Fermer() = 0;
};

// What a case's calls gave, as text: "nil", the class of a result, an
// array result with its successes and articles in error, "! class" for a
// raised result, "! message" for another exception (raised here, or by the
// server and carried back as an error); out values as numbers.
class TJournalBanc {
 public:
  template <class F>
  void Appel(F&& f) {
    try {
      if constexpr (std::is_void_v<decltype(f())>) {
        f();
        Noter("-");
      } else {
        Noter(Resultat(Ref<IResultat>(f())));
      }
    } catch (EResultat& e) {
      // Another exception the server met comes back as an error of its text.
      const Ref<IResultat> r = Deballer(e.GetResultat());
      auto* erreur = dynamic_cast<TErreur*>(r.get());
      Noter("! " + (erreur && std::string(erreur->ClassName()) == "TErreur" ? r->GetMessage() : Resultat(r)));
    } catch (std::exception& e) {
      // As a server carries it back.
      Noter("! " + NomClasseException(e) + " : " + e.what());
    }
  }
  void Valeur(uint64_t v) { Noter(std::to_string(v)); }
  void Noter(const std::string& t) { texte_ += (texte_.empty() ? "" : "; ") + t; }
  const std::string& Texte() const { return texte_; }

  // A result as it was raised, out of what carried it back from a server.
  static Ref<IResultat> Deballer(Ref<IResultat> r) {
    while (auto* w = dynamic_cast<TWrapperResultat*>(r.get())) r = w->Resultat();
    return r;
  }
  static std::string Resultat(Ref<IResultat> r) {
    r = Deballer(std::move(r));
    if (!r) return "nil";
    auto* o = dynamic_cast<TObject*>(r.get());
    std::string t = o ? o->ClassName() : "?";
    if (auto* tableau = dynamic_cast<TResultatOperationTableau*>(r.get())) {
      t += "(" + std::to_string(tableau->GetNombreSucces()) + " [";
      if (TArrayOfNumero* e = tableau->GetArticlesEnErreur())
        for (int32_t i = 0; i < e->GetNombreElements(); ++i) t += (i ? " " : "") + std::to_string(e->GetElements(i));
      t += "])";
    }
    return t;
  }

 private:
  std::string texte_;
};

struct TCasBanc {
  std::string nom;
  TActeurBanc acteur;
  std::function<void(TListeProxiesServicesInvocables*, TJournalBanc&)> appels;
  std::string attendu;
  // The bases are written as the planning was.
  bool inchangee;
};

// Each case on each road, from the planning.
inline void PasserCasBanc(const std::string& planning, const std::vector<TCasBanc>& cas,
                          const std::vector<TRouteServices*>& routes) {
  for (const TCasBanc& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<std::string> reference;
    std::string routeReference;
    for (TRouteServices* route : routes) {
      SCOPED_TRACE(route->Nom());
      route->Ouvrir(planning, c.acteur);
      TJournalBanc journal;
      c.appels(route->Services(), journal);
      EXPECT_EQ(journal.Texte(), c.attendu);
      const std::vector<std::string> ecrites = route->BasesEcrites();
      route->Fermer();
      for (size_t i = 0; i < ecrites.size(); ++i) {
        EXPECT_EQ(ecrites[i] == planning, c.inchangee) << "base " << i;
        if (!reference.empty()) {
          EXPECT_TRUE(ecrites[i] == reference[0]) << "base " << i << " differs from " << routeReference;
        }
      }
      if (reference.empty()) {
        reference = ecrites;
        routeReference = route->Nom();
      }
    }
  }
}

// The kind and the rights of the acting user's profile; a set without the
// current-form bit would be upgraded, granting the rights added since.
inline uint8_t GenreGroupeActeurBanc(TActeurBanc a) {
  return a == TActeurBanc::Administrateur ? GG_Administration : GG_Modification;
}
inline TypeEnsembleDroits DroitsActeurBanc(TActeurBanc a) {
  TypeEnsembleDroits d = a == TActeurBanc::Administrateur ? EnsembleDroitsParDefaut() : TypeEnsembleDroits{};
  d.Inclure(kBitsDroits[kDroitFormeCourante]);
  return d;
}

// The bench's users on server profile kProfilBanc of BaseUtilisateurs(),
// added once; the acting one logged in there.
inline constexpr uint32_t kProfilBanc = 760;

inline void ConnecterActeurBanc(TActeurBanc acteur) {
  TBaseUtilisateurs& b = BaseUtilisateurs();
  // (each record on its own: a server's user stream may have replaced some)
  for (TActeurBanc a : {TActeurBanc::Administrateur, TActeurBanc::SansDroit}) {
    const uint32_t numero = kProfilBanc + static_cast<uint32_t>(a);
    TypeUtilisateur u;
    InitialiserEnregistrementUtilisateur(u);
    u.Numero = numero;
    u.Identifiant = IdentifiantCrypteActeurBanc(a);
    u.Administrateur = a == TActeurBanc::Administrateur;
    if (!b.ChercherUtilisateur(numero)) { ASSERT_TRUE(b.AjouterUtilisateur(u)); }
    if (b.ChercherGroupe(numero) && b.ChercherAffectation(numero)) continue;
    TypeGroupeUtilisateurs g;
    InitialiserEnregistrementGroupe(g);
    g.Numero = numero;
    g.Genre = GenreGroupeActeurBanc(a);
    g.Nom = Type_ChaineCourte32::DepuisTexte(IdentifiantActeurBanc(a));
    g.Droits = DroitsActeurBanc(a);
    if (!b.ChercherGroupe(numero)) { ASSERT_TRUE(b.AjouterGroupe(g)); }
    TypeAffectationUtilisateur f;
    InitialiserEnregistrementAffectation(f);
    f.Numero = numero;
    f.ProfilServeur = kProfilBanc;
    f.GroupeUtilisateurs = numero;
    f.Utilisateur = numero;
    if (!b.ChercherAffectation(numero)) { ASSERT_TRUE(b.AjouterAffectation(f)); }
  }
  b.SetNumeroProfilServeurCourant(kProfilBanc);
  b.DefinirUtilisateurCourant(CrypterIdentifiant(IdentifiantActeurBanc(acteur)));
}

inline bool BaseBancLocale() { return true; }
inline bool BaseBancNonLocale() { return false; }

// The local road: the planning read into a base of index kIndex made
// current, working locally while it loads; then the hook answers that it
// does not, so the acting user's rights apply.
class TRouteLocale : public TRouteServices {
 public:
  static constexpr int32_t kIndex = 1;

  std::string Nom() const override { return "local"; }
  void Ouvrir(const std::string& planning, TActeurBanc acteur) override {
    if (ExisteNetBaseApplication(kIndex)) LibererNetBaseApplication(kIndex);
    base_ = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(kIndex));
    ASSERT_NE(base_, nullptr);
    SetIndexBaseCourante(kIndex);
    InstallerBaseCouranteLocale(&BaseBancLocale);
    Ref<IResultat> r = RelireBaseModele(*base_, planning);
    ASSERT_FALSE(r && r->EstErreur());
    InstallerBaseCouranteLocale(&BaseBancNonLocale);
    ConnecterActeurBanc(acteur);
  }
  TListeProxiesServicesInvocables* Services() override { return base_->GetListeProxiesServices(); }
  std::vector<std::string> BasesEcrites() override { return {EcrireBaseModele(*base_)}; }
  void Fermer() override {
    BaseUtilisateurs().EffacerUtilisateurCourant();
    InstallerBaseCouranteLocale(nullptr);
    SetIndexBaseCourante(0);
    LibererNetBaseApplication(kIndex);
    base_ = nullptr;
  }

 private:
  TSupNetBase* base_ = nullptr;
};

}  // namespace tq::essai
