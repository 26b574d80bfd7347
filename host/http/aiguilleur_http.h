// The router: for each of four method indexes (0: GET and HEAD, 1: POST; 2
// and 3 are kept, no request reaches them) the routes by exact path, kept
// sorted, the filter routes in registration order, and a default handler.
// Filled before the server starts; main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/objet_interfacable.h"
#include "host/http/traitement_requete_http.h"

namespace tq {

// '\' becomes '/', the text is lower-cased (code page 1252) and starts with '/'.
std::string NormaliserCheminUrl(std::string_view chemin);
// Each '%' followed by two hexadecimal digits becomes that byte; '+' stays.
std::string DecoderCheminUrl(std::string_view chemin);

// A route owns its handler.
class TAiguillageTraitementRequeteHttp {
 public:
  TAiguillageTraitementRequeteHttp(uint8_t methode, std::unique_ptr<TTraitementRequeteHttp> traitement)
      : methode_(methode), traitement_(std::move(traitement)) {}
  virtual ~TAiguillageTraitementRequeteHttp() = default;
  uint8_t Methode() const { return methode_; }
  TTraitementRequeteHttp* Traitement() const { return traitement_.get(); }

 private:
  uint8_t methode_;
  std::unique_ptr<TTraitementRequeteHttp> traitement_;
};

class TLienUrlTraitementRequeteHttp : public TAiguillageTraitementRequeteHttp {
 public:
  TLienUrlTraitementRequeteHttp(uint8_t methode, std::string_view chemin, std::unique_ptr<TTraitementRequeteHttp> t)
      : TAiguillageTraitementRequeteHttp(methode, std::move(t)), chemin_(NormaliserCheminUrl(chemin)) {}
  const std::string& Chemin() const { return chemin_; }  // normalised

 private:
  std::string chemin_;
};

// Serves every path its subclass accepts (raw, neither decoded nor normalised).
class TFiltreTraitementRequeteHttp : public TAiguillageTraitementRequeteHttp {
 public:
  using TAiguillageTraitementRequeteHttp::TAiguillageTraitementRequeteHttp;
  virtual bool Accepte(std::string_view chemin) = 0;
};

// Sorted by path with the names' comparison; no two routes with one path.
class TListeLiensUrlTraitementRequeteHttp {
 public:
  // False (the route is freed) when its path is there already.
  bool Ajouter(std::unique_ptr<TLienUrlTraitementRequeteHttp> lien);
  // cheminNormalise as NormaliserCheminUrl gives it.
  TLienUrlTraitementRequeteHttp* Chercher(std::string_view cheminNormalise) const;
  size_t Nombre() const { return liens_.size(); }
  const TLienUrlTraitementRequeteHttp& Lien(size_t i) const { return *liens_[i]; }

 private:
  // The first route whose path does not sort before chemin.
  size_t Position(std::string_view chemin) const;
  std::vector<std::unique_ptr<TLienUrlTraitementRequeteHttp>> liens_;
};

class TListeFiltresTraitementRequeteHttp {
 public:
  void Ajouter(std::unique_ptr<TFiltreTraitementRequeteHttp> filtre) { filtres_.push_back(std::move(filtre)); }
  TFiltreTraitementRequeteHttp* Chercher(std::string_view chemin) const;
  size_t Nombre() const { return filtres_.size(); }

 private:
  std::vector<std::unique_ptr<TFiltreTraitementRequeteHttp>> filtres_;
};

class TAiguilleurHttp : public TObjetInterfacable {
 public:
  TQ_CLASSE(TAiguilleurHttp, TObjetInterfacable)
  static constexpr uint8_t kNombreMethodes = 4;
  static constexpr uint8_t kMethodeGet = 0;   // GET and HEAD
  static constexpr uint8_t kMethodePost = 1;

  // False when the path has a route already (the first one stays; the
  // handler given is freed).
  bool AjouterLienUrl(uint8_t methode, std::string_view chemin, std::unique_ptr<TTraitementRequeteHttp> t);
  bool AjouterAiguillage(std::unique_ptr<TAiguillageTraitementRequeteHttp> route);
  TTraitementRequeteHttp* GetTraitementParDefaut(uint8_t methode) const;
  // Hands the previous default back to the caller, who frees it.
  std::unique_ptr<TTraitementRequeteHttp> SetTraitementParDefaut(uint8_t methode,
                                                                 std::unique_ptr<TTraitementRequeteHttp> t);
  // The route of the decoded, normalised path, else the first filter that
  // accepts the raw path, else the default; null when none.
  TTraitementRequeteHttp* ChercherTraitement(uint8_t methode, std::string_view chemin) const;

  const TListeLiensUrlTraitementRequeteHttp& Liens(uint8_t methode) const { return Methode(methode).liens; }
  const TListeFiltresTraitementRequeteHttp& Filtres(uint8_t methode) const { return Methode(methode).filtres; }

 private:
  struct TMethode {
    TListeLiensUrlTraitementRequeteHttp liens;
    TListeFiltresTraitementRequeteHttp filtres;
    std::unique_ptr<TTraitementRequeteHttp> defaut;
  };
  const TMethode& Methode(uint8_t m) const;
  TMethode& Methode(uint8_t m);
  std::array<TMethode, kNombreMethodes> methodes_;
};

}  // namespace tq
