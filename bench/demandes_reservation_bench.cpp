// The reservation requests at a university's size: every request of given
// states and weeks among n (what the base check deletes; aim: 10^5 under
// 20 ms), the rooms not yet assigned of each of 1000 requests of three lines
// among n lines (aim: under 2 ms), and n requests with one line, one
// recipient and one sub-family each read again from the data server's
// stream value (aim: 10^5 under 1 s).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "base/flux/flux.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/serialisation/binary_formatter.h"
#include "bench/modele_base_mesure.h"
#include "model/entities/demande_reservation.h"
#include "model/entities/demande_reservation_destinataire.h"
#include "model/entities/demande_reservation_famille.h"
#include "model/entities/demande_reservation_ressource.h"
#include "model/entities/famille.h"
#include "model/entities/ressource.h"
#include "model/entities/sous_famille.h"

namespace tq {
namespace {

// The current base with 200 teachers, 100 rooms, a sub-family and n
// requests of random weeks and states; with lignes, three room lines each
// (one assigned), a recipient and the sub-family.
struct TDemandesBench {
  mesure::TApplicationModeleEnCours application;
  std::vector<uint32_t> demandes;

  TDemandesBench(int64_t n, bool lignes) {
    TNetBase* b = application.base;
    TNetRessource* ressources = TableRessourcesDe(b);
    std::vector<uint32_t> professeurs, salles;
    for (int i = 0; i < 300; ++i) {
      TypeRessourceMemoire r{};
      r.Genre = i < 200 ? GenreProfesseur : GenreSalle;
      r.Nom = Type_ChaineCourte30::DepuisTexte("R" + std::to_string(i));
      r.Code = Type_ChaineCourte16::DepuisTexte("R" + std::to_string(i));
      if (r.Genre == GenreSalle) r.Salle.NombreSalles = 1;
      uint32_t article = 0;
      Ref<IResultat>(ressources->CreerArticle(&r, article));
      (i < 200 ? professeurs : salles).push_back(article);
    }
    TypeFamilleMemoire f;
    InitialiserFamille(f);
    SetNomFamille(f, "Equipements");
    f.Genres = GenresFamilles(GF_Salles);
    uint32_t famille = 0, sousFamille = 0;
    Ref<IResultat>(b->ChercherTable("FAMILLE")->CreerArticle(&f, famille));
    TypeSousFamilleMemoire s;
    InitialiserSousFamille(s);
    s.Famille = famille;
    s.Nom = Type_ChaineCourte30::DepuisTexte("Video");
    Ref<IResultat>(TableSousFamillesDe(b)->CreerArticle(&s, sousFamille));

    std::mt19937 alea(45);
    TNetXi* tDemandes = b->ChercherTable("DEMRESERVATION");
    TNetXi* tLignes = b->ChercherTable("DEMRESERVATIONRESSOURCE");
    TNetXi* tDestinataires = b->ChercherTable("DEMRESERVATIONDESTINATAIRE");
    TNetXi* tFamilles = b->ChercherTable("DEMRESERVATIONFAMILLE");
    for (int64_t i = 0; i < n; ++i) {
      TypeDemandeReservationMemoire d;
      InitialiserDemandeReservation(d);
      d.Demandeur = professeurs[alea() % professeurs.size()];
      d.Duree = 2;
      d.Domaine.Bits = (uint64_t{alea()} << 21 ^ alea()) & static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES);
      d.EtatDemande = static_cast<uint8_t>(alea() % 4);
      d.EstChargee = static_cast<uint8_t>(alea() % 2);
      uint32_t demande = 0;
      Ref<IResultat>(tDemandes->CreerArticle(&d, demande));
      demandes.push_back(demande);
      if (!lignes) continue;
      for (int k = 0; k < 3; ++k) {
        TypeDemandeReservationRessourceMemoire l;
        ViderEnregistrementDemandeRessource(l);
        l.Demande = demande;
        l.Ressource = salles[alea() % salles.size()];
        l.Etat = static_cast<uint8_t>(k);
        uint32_t article = 0;
        Ref<IResultat>(tLignes->CreerArticle(&l, article));
      }
      TypeDemandeReservationDestinataireMemoire r;
      InitialiserDemandeReservationDestinataire(r);
      r.Demande = demande;
      SetNomGroupeDesignation(r.Designation, "Logistique");
      uint32_t article = 0;
      Ref<IResultat>(tDestinataires->CreerArticle(&r, article));
      TypeDemandeReservationFamilleMemoire lf;
      InitialiserDemandeReservationFamille(lf);
      lf.Demande = demande;
      lf.SousFamille = sousFamille;
      Ref<IResultat>(tFamilles->CreerArticle(&lf, article));
    }
  }
};

void BM_ListerToutesDemandes(benchmark::State& state) {
  TDemandesBench b(state.range(0), false);
  TypeDomaine semaines{static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES)};
  std::vector<uint32_t> liste;
  // The indexes settle at their first use after the creations.
  TDemandeReservation::ListerToutesDemandes(kTousEtatsDemandeReservation, semaines, liste);
  for (auto _ : state) {
    TDemandeReservation::ListerToutesDemandes(kTousEtatsDemandeReservation, semaines, liste);
    benchmark::DoNotOptimize(liste.data());
  }
  if (liste.size() > b.demandes.size()) state.SkipWithError("too many requests");
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ListerToutesDemandes)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

// The unassigned rooms of 1000 requests, the table holding 3n lines.
void BM_ListerRessourcesDemandes(benchmark::State& state) {
  TDemandesBench b(state.range(0), true);
  std::vector<uint32_t> salles;
  constexpr TypeListeGenreRessource kSalles = 1u << GenreSalle;
  for (auto _ : state) {
    for (size_t i = 0; i < 1000; ++i) {
      TDemandeReservationRessource::ListerRessources(b.demandes[i * b.demandes.size() / 1000], kSalles, salles,
                                                     0x03);
      benchmark::DoNotOptimize(salles.data());
    }
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ListerRessourcesDemandes)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_RelireDemandes(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::string valeur;
  {
    TDemandesBench b(n, true);
    valeur = mesure::ValeurEcrite(*b.application.base);
  }
  mesure::TBaseModeleMesure b;
  TMemoryStream flux;
  flux.Write(valeur.data(), static_cast<int32_t>(valeur.size()));
  for (auto _ : state) {
    flux.SetPosition(0);
    TBinaryFormatter f(&flux, false, nullptr);
    Ref<IResultat> r(b.Relire(&f, nullptr));
    if (r && r->EstErreur()) state.SkipWithError(TexteResultatDetaille(r.get()).c_str());
    if (b.ChercherTable("DEMRESERVATIONRESSOURCE")->NombreArticles() != static_cast<uint32_t>(3 * n))
      state.SkipWithError("lines lost");
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_RelireDemandes)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
