#include "base/xi/index_comparaison.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

#include "base/options/options_librairies.h"
#include "base/text/collation.h"

namespace tq {

// Article numbers by a 32-bit hash of their sort key (open addressing,
// linear probing; hash 0 is a free slot, no key has it). The hashes also
// choose the slots (tables stay below 2^32 slots), so the table grows
// without the keys; a probe reads only them, half the memory of hashes and
// articles side by side. The article of slot i is Articles[i].
struct TIndexComparaison::TEmpreintesArticles {
  uint32_t Nombre = 0;
  std::vector<uint32_t> Empreintes;
  std::vector<uint32_t> Articles;

  // prevus: how many the table is to hold, when it grows.
  void Inserer(uint32_t empreinte, uint32_t article, uint32_t prevus = 0) {
    if ((static_cast<size_t>(Nombre) + 1) * 2 > Empreintes.size()) Agrandir(prevus);
    const size_t masque = Empreintes.size() - 1;
    size_t i = empreinte & masque;
    while (Empreintes[i]) i = (i + 1) & masque;
    Empreintes[i] = empreinte;
    Articles[i] = article;
    ++Nombre;
  }
  void Agrandir(uint32_t prevus) {
    size_t taille = 64;
    while (taille < std::max<size_t>(Empreintes.size() * 2, (static_cast<size_t>(std::max(prevus, Nombre)) + 1) * 2))
      taille *= 2;
    std::vector<uint32_t> empreintes(taille), articles(taille);
    empreintes.swap(Empreintes);
    articles.swap(Articles);
    Nombre = 0;
    for (size_t i = 0; i < empreintes.size(); ++i)
      if (empreintes[i]) Inserer(empreintes[i], articles[i]);
  }
  // The slot of (empreinte, article) freed, when there is one: the slots of
  // its run that it no longer separates from their place move back.
  void Retirer(uint32_t empreinte, uint32_t article) {
    if (Empreintes.empty()) return;
    const size_t masque = Empreintes.size() - 1;
    size_t i = empreinte & masque;
    while (Empreintes[i] && !(Empreintes[i] == empreinte && Articles[i] == article)) i = (i + 1) & masque;
    if (!Empreintes[i]) return;
    for (size_t j = (i + 1) & masque; Empreintes[j]; j = (j + 1) & masque) {
      // Slot j stays unless its own place lies outside (i, j].
      const size_t place = Empreintes[j] & masque;
      if (((j - place) & masque) < ((j - i) & masque)) continue;
      Empreintes[i] = Empreintes[j];
      Articles[i] = Articles[j];
      i = j;
    }
    Empreintes[i] = 0;
    --Nombre;
  }
};

// The entries of a run of additions. While every addition comes after the
// greatest entry, one comparison with it is the whole check. Past the first
// that does not, every entry is also in a hash of its sort key: equal keys
// are equal records, so a duplicate is among the articles of the same hash.
// A table of a university's size does not fit the processor's caches: the
// hashes go first into a filter of two bits each, 16 bits per entry
// (a key not seen is told in one cache line, wrongly one time in about 70),
// and into the table only when the filter cannot tell, all at once.
struct TIndexComparaison::TAjoutsEnBloc : TEmpreintesArticles {
  std::vector<uint64_t> Filtre;
  uint32_t NombreFiltre = 0;
  // Hashes and articles in the filter, not yet in the table.
  std::vector<std::pair<uint32_t, uint32_t>> HorsTable;

  static uint32_t PremierBit(uint32_t empreinte, size_t masque) { return empreinte & static_cast<uint32_t>(masque); }
  static uint32_t SecondBit(uint32_t empreinte, size_t masque) {
    return (empreinte * 0x9E3779B1u ^ empreinte >> 15) & static_cast<uint32_t>(masque);
  }
  bool Teste(uint64_t bit) const { return Filtre[bit >> 6] >> (bit & 63) & 1; }
  void Marquer(uint32_t empreinte) {
    const size_t masque = Filtre.size() * 64 - 1;
    const uint32_t a = PremierBit(empreinte, masque), b = SecondBit(empreinte, masque);
    Filtre[a >> 6] |= uint64_t{1} << (a & 63);
    Filtre[b >> 6] |= uint64_t{1} << (b & 63);
    ++NombreFiltre;
  }
  // The filter sized for n entries (remade from every hash noted).
  void DimensionnerFiltre(uint32_t n) {
    size_t bits = 1024;
    while (bits < static_cast<size_t>(std::max<uint32_t>(n, 1)) * 16) bits *= 2;
    Filtre.assign(bits / 64, 0);
    NombreFiltre = 0;
    for (size_t i = 0; i < Empreintes.size(); ++i)
      if (Empreintes[i]) Marquer(Empreintes[i]);
    for (const auto& [empreinte, article] : HorsTable) Marquer(empreinte);
  }
  // Whether a key of that hash may be there; false for certain.
  bool PeutContenir(uint32_t empreinte) const {
    if (Filtre.empty()) return true;
    const size_t masque = Filtre.size() * 64 - 1;
    return Teste(PremierBit(empreinte, masque)) && Teste(SecondBit(empreinte, masque));
  }
  void Noter(uint32_t empreinte, uint32_t article) {
    // Past twice the entries it was made for, the filter is made again.
    if (Filtre.empty() || static_cast<size_t>(NombreFiltre) * 8 >= Filtre.size() * 64)
      DimensionnerFiltre(std::max<uint32_t>(Prevus, (NombreFiltre + 1) * 2));
    Marquer(empreinte);
    HorsTable.emplace_back(empreinte, article);
  }
  // The hashes noted since into the table, before it is searched.
  void Completer() {
    for (const auto& [empreinte, article] : HorsTable) TEmpreintesArticles::Inserer(empreinte, article, Prevus);
    HorsTable.clear();
  }

  uint32_t Plus = 0;  // the greatest entry, 0 for none
  bool Hache = false;   // every entry is in the hash
  bool Accepte = false;  // the addition under way was accepted here
  bool NouveauPlus = false;
  uint32_t EmpreinteEnCours = 0;
  uint32_t Prevus = 0;
  std::string Cle;
  std::string ClePlus;  // while hashing, the greatest entry's key
  // Pending entries of the run, not yet in EnAttente.
  std::vector<uint32_t> Attente;
  // While hashing, the sort key of each pending entry, kept for the final
  // sort: key i is Cles[Debuts[i], Debuts[i + 1]). The addition under way
  // makes its key in place after them (CleEnCours), dropped if it does not
  // come about.
  std::string Cles;
  std::vector<uint32_t> Debuts;
  size_t DebutCle = 0;
  bool CleEnCours = false;

  // Ends the keys kept (their entries leave the run's pending list).
  void OublierCles() {
    Cles.clear();
    Debuts.clear();
    CleEnCours = false;
  }
  void RetirerCleEnCours() {
    if (CleEnCours) Cles.resize(DebutCle);
    CleEnCours = false;
  }
  // The key of the addition under way made after the kept ones.
  void FaireCle(TIndexComparaison& index, const void* enregistrement) {
    RetirerCleEnCours();
    DebutCle = Cles.size();
    index.AjouterCleDeTri(enregistrement, Cles);
    CleEnCours = true;
  }
  std::string_view CleCourante() const { return std::string_view(Cles).substr(DebutCle); }
};

TIndexComparaison::TIndexComparaison(TXi* table, bool unique) : TIndexXi(table), Unique(unique) {}
TIndexComparaison::~TIndexComparaison() = default;

namespace {

// A key 8 bytes at a time, then mixed so that the low bits, which choose
// the slot, depend on every byte.
uint32_t Empreinte(std::string_view cle) {
  const char* p = cle.data();
  size_t n = cle.size();
  uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    h = (h ^ v) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  if (n && cle.size() >= 8) {
    // The last 8 bytes, some of them hashed already.
    uint64_t v;
    std::memcpy(&v, cle.data() + cle.size() - 8, 8);
    h = (h ^ v) * 0xC4CEB9FE1A85EC53ull;
  } else if (n) {
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(p[i])) << (8 * i);
    h = (h ^ v) * 0xC4CEB9FE1A85EC53ull;
  }
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  // 0 marks a free slot.
  return static_cast<uint32_t>(h) ? static_cast<uint32_t>(h) : 1;
}

}  // namespace

uint32_t TIndexComparaison::EmpreinteDe(const void* enregistrement) {
  cleHachage_.clear();
  AjouterCleDeTri(enregistrement, cleHachage_);
  return Empreinte(cleHachage_);
}

void TIndexComparaison::OublierHachage() {
  hachage_.reset();
  recherchesEgales_ = 0;
}

// ---- searches

uint32_t TIndexComparaison::ChercherArticleEgal(const void* cle) {
  if (!hachage_) {
    // Built once the searches since the entries were last replaced whole
    // outnumber a sixteenth of them: a table reloaded between searches never
    // pays for it.
    if (!Unique || bloc_ || Entrees.Taille() + EnAttente.Taille() < 64 || !ACleDeTri())
      return TIndexXi::ChercherArticleEgal(cle);
    if (recherchesEgales_ < UINT32_MAX) ++recherchesEgales_;
    if (recherchesEgales_ < 16 + (Entrees.Taille() + EnAttente.Taille()) / 16)
      return TIndexXi::ChercherArticleEgal(cle);
    IntegrerEnAttente();
    std::vector<uint32_t> articles;
    Entrees.Lister(articles);
    auto h = std::make_unique<TEmpreintesArticles>();
    h->Agrandir(static_cast<uint32_t>(articles.size()));
    for (uint32_t a : articles) h->Inserer(EmpreinteDe(Enregistrement(a)), a);
    hachage_ = std::move(h);
  }
  const TEmpreintesArticles& h = *hachage_;
  const uint32_t empreinte = EmpreinteDe(cle);
  const size_t masque = h.Empreintes.size() - 1;
  for (size_t i = empreinte & masque; h.Empreintes[i]; i = (i + 1) & masque)
    if (h.Empreintes[i] == empreinte && Comparer(cle, Enregistrement(h.Articles[i])) == 0) return h.Articles[i];
  return 0;
}

uint32_t TIndexComparaison::ChercherBorneInf(const void* cle, uint32_t article) {
  TrouveEgal = false;
  // Records are mostly added in key order: one look at the last entry.
  if (const uint32_t taille = Entrees.Taille()) {
    const uint32_t dernier = Entrees.Dernier();
    const int c = Comparer(Enregistrement(dernier), cle);
    if (c < 0 || (c == 0 && dernier < article)) {
      TrouveEgal = c == 0;
      return taille + 1;
    }
  }
  const uint32_t p = Entrees.BorneInf(
      [&](uint32_t v, uint32_t) { return Avant(Enregistrement(v), v, cle, article); });
  // Equal keys are neighbours of the bound.
  if (p < Entrees.Taille() && Comparer(Enregistrement(Entrees.A(p)), cle) == 0) {
    TrouveEgal = true;
    PositionCache = p + 1;
  } else if (p > 0 && Comparer(Enregistrement(Entrees.A(p - 1)), cle) == 0) {
    TrouveEgal = true;
  }
  return p + 1;
}

uint32_t TIndexComparaison::ChercherArticle(const void* enregistrement, uint32_t article) {
  const uint32_t p = Entrees.BorneInf(
      [&](uint32_t v, uint32_t) { return Avant(Enregistrement(v), v, enregistrement, article); });
  return p < Entrees.Taille() && Entrees.A(p) == article ? p + 1 : 0;
}

void TIndexComparaison::IntegrerEnAttente() {
  PrendreAjoutsDuBloc();
  if (EnAttente.EstVide() && (!bloc_ || bloc_->Attente.empty())) return;
  std::vector<uint32_t> attente;
  // A unique index's run alone: its entries rose one after another, or were
  // hashed with their sort keys kept.
  TAjoutsEnBloc* b = bloc_.get();
  const bool seulesDuBloc = b && Unique && EnAttente.EstVide();
  std::string cles;
  std::vector<uint32_t> debuts;
  EnAttente.Lister(attente);
  EnAttente.Vider();
  if (b) {
    attente.insert(attente.end(), b->Attente.begin(), b->Attente.end());
    b->Attente.clear();
    // The key of an addition under way (a copy taken between its two steps)
    // stays for its second step.
    const bool garder = b->CleEnCours && b->Accepte;
    std::string enCours;
    if (garder) enCours = b->CleCourante();
    b->RetirerCleEnCours();
    cles.swap(b->Cles);
    debuts.swap(b->Debuts);
    if (garder) {
      b->Cles = std::move(enCours);
      b->DebutCle = 0;
      b->CleEnCours = true;
    }
  }
  if (attente.size() * 32 < Entrees.Taille()) {
    for (uint32_t v : attente) Entrees.Inserer(ChercherBorneInf(Enregistrement(v), v) - 1, v);
    return;
  }
  // Many: one sort and one merge.
  if (!seulesDuBloc) {
    Trier(attente);
  } else if (b->Hache && debuts.size() == attente.size()) {
    TrierSelonCles(attente, cles, debuts);
  } else if (b->Hache) {
    Trier(attente);
  }
  if (Entrees.EstVide()) {
    Entrees.Construire(attente);
    return;
  }
  auto avant = [this](uint32_t a, uint32_t b) { return Avant(Enregistrement(a), a, Enregistrement(b), b); };
  std::vector<uint32_t> existantes;
  Entrees.Lister(existantes);
  std::vector<uint32_t> fusion;
  fusion.reserve(existantes.size() + attente.size());
  std::merge(existantes.begin(), existantes.end(), attente.begin(), attente.end(), std::back_inserter(fusion), avant);
  Entrees.Construire(fusion);
}

void TIndexComparaison::Trier(std::vector<uint32_t>& articles) {
  auto avant = [this](uint32_t a, uint32_t b) { return Avant(Enregistrement(a), a, Enregistrement(b), b); };
  // Additions often come in order (numbers, IDENTs).
  if (std::is_sorted(articles.begin(), articles.end(), avant)) return;
  if (!ACleDeTri()) {
    // A stable sort stays within bounds even when a comparison routine is
    // not a strict order.
    std::stable_sort(articles.begin(), articles.end(), avant);
    return;
  }
  std::string cles;
  std::vector<uint32_t> debuts;
  debuts.reserve(articles.size());
  for (uint32_t a : articles) {
    debuts.push_back(static_cast<uint32_t>(cles.size()));
    AjouterCleDeTri(Enregistrement(a), cles);
  }
  TrierSelonCles(articles, cles, debuts);
}

namespace {

// 8 bytes of a key from position p, big-endian, zero past its end.
uint64_t HuitOctets(std::string_view cle, size_t p) {
  if (p + 8 <= cle.size()) {
    uint64_t v;
    std::memcpy(&v, cle.data() + p, 8);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    return v;
  }
  uint64_t v = 0;
  for (size_t i = 0; i < 8; ++i) v = v << 8 | (p + i < cle.size() ? static_cast<uint8_t>(cle[p + i]) : 0);
  return v;
}

}  // namespace

namespace {

// The first 8 bytes of a key from a position (HuitOctets), the rank of the
// key, and how many of its bytes are left from there (up to 9: more than 8).
struct Rang {
  uint64_t Debut;
  uint32_t Indice;
  uint32_t Reste;
};

// rangs[i, j): keys that are equal before p, none shorter. By their next 8
// bytes (zero-padded) and the bytes left (where the padded bytes tie, a key
// that ends first is a prefix of the other); keys that go on past them, 8
// bytes further; equal keys by article.
template <class Cle>
void TrierEgaux(std::vector<Rang>& rangs, size_t i, size_t j, size_t p, const Cle& cle,
                const std::vector<uint32_t>& articles) {
  for (size_t k = i; k < j; ++k) {
    const std::string_view c = cle(rangs[k].Indice);
    rangs[k].Debut = HuitOctets(c, p);
    rangs[k].Reste = static_cast<uint32_t>(c.size() > p ? std::min<size_t>(c.size() - p, 9) : 0);
  }
  std::sort(rangs.begin() + static_cast<std::ptrdiff_t>(i), rangs.begin() + static_cast<std::ptrdiff_t>(j),
            [&](const Rang& x, const Rang& y) {
              if (x.Debut != y.Debut) return x.Debut < y.Debut;
              if (x.Reste != y.Reste) return x.Reste < y.Reste;
              return articles[x.Indice] < articles[y.Indice];
            });
  for (size_t a = i; a < j;) {
    size_t b = a + 1;
    while (b < j && rangs[b].Debut == rangs[a].Debut && rangs[b].Reste == rangs[a].Reste) ++b;
    if (b - a > 1 && rangs[a].Reste > 8) TrierEgaux(rangs, a, b, p + 8, cle, articles);
    a = b;
  }
}

}  // namespace

void TIndexComparaison::TrierSelonCles(std::vector<uint32_t>& articles, std::string_view cles,
                                       const std::vector<uint32_t>& debuts) {
  // The part every key shares is skipped; the next 8 bytes (zero-padded,
  // big-endian) decide most comparisons, and where zero-padded bytes differ
  // they order as the keys do. Ties of keys go by article: the order is total.
  const size_t n = articles.size();
  auto cle = [&](size_t i) {
    const size_t fin = i + 1 < n ? debuts[i + 1] : cles.size();
    return cles.substr(debuts[i], fin - debuts[i]);
  };
  size_t commun = n ? cle(0).size() : 0;
  for (size_t i = 1; i < n && commun; ++i) {
    const std::string_view k = cle(i), premiere = cle(0);
    size_t j = 0;
    const size_t m = std::min(commun, k.size());
    while (j < m && k[j] == premiere[j]) ++j;
    commun = j;
  }
  // Only 8 bytes of a key and its rank are moved: the key is read where it
  // lies, 8 bytes further for those that tie.
  std::vector<Rang> rangs(n);
  for (size_t i = 0; i < n; ++i) rangs[i] = {HuitOctets(cle(i), commun), static_cast<uint32_t>(i), 0};
  auto avant = [&](const Rang& x, const Rang& y) {
    if (x.Debut != y.Debut) return x.Debut < y.Debut;
    const int c = cle(x.Indice).substr(commun).compare(cle(y.Indice).substr(commun));
    return c < 0 || (c == 0 && articles[x.Indice] < articles[y.Indice]);
  };
  if (n < 256) {
    std::sort(rangs.begin(), rangs.end(), avant);
  } else {
    // Many: by the first 8 bytes, a byte at a time from the last (a byte that
    // every key shares is skipped; the counts of all bytes in one pass), then
    // each run of equal first bytes by the whole comparison.
    std::vector<Rang> autres(n);
    std::array<std::array<uint32_t, 256>, 8> comptes{};
    for (const Rang& r : rangs)
      for (int octet = 0; octet < 8; ++octet) ++comptes[static_cast<size_t>(octet)][(r.Debut >> (8 * octet)) & 0xFF];
    for (int octet = 0; octet < 8; ++octet) {
      auto& compte = comptes[static_cast<size_t>(octet)];
      const int decalage = 8 * octet;
      if (compte[(rangs[0].Debut >> decalage) & 0xFF] == n) continue;
      uint32_t total = 0;
      for (uint32_t& c : compte) total += std::exchange(c, total);
      for (const Rang& r : rangs) autres[compte[(r.Debut >> decalage) & 0xFF]++] = r;
      rangs.swap(autres);
    }
    for (size_t i = 0; i < n;) {
      size_t j = i + 1;
      while (j < n && rangs[j].Debut == rangs[i].Debut) ++j;
      if (j - i > 1) TrierEgaux(rangs, i, j, commun, cle, articles);
      i = j;
    }
  }
  std::vector<uint32_t> tries(n);
  for (size_t i = 0; i < n; ++i) tries[i] = articles[rangs[i].Indice];
  articles.swap(tries);
}

bool TIndexComparaison::OrdreCorrect() {
  std::vector<uint32_t> e;
  Entrees.Lister(e);
  for (size_t i = 1; i < e.size(); ++i)
    if (!Avant(Enregistrement(e[i - 1]), e[i - 1], Enregistrement(e[i]), e[i])) return false;
  return true;
}

// ---- change protocol

bool TIndexComparaison::AccepterAjout(uint32_t article, const void* enregistrement) {
  enModification_ = 0;
  if (bloc_) bloc_->Accepte = false;
  if (!Unique) return true;
  if (bloc_) return AccepterAjoutEnBloc(enregistrement);
  NouvellePosition = ChercherPosition(enregistrement, article);
  return !TrouveEgal;
}

bool TIndexComparaison::AccepterAjoutEnBloc(const void* enregistrement) {
  TAjoutsEnBloc& b = *bloc_;
  TrouveEgal = false;
  b.NouveauPlus = false;
  // While hashing, the key is made first and compared with the greatest's.
  int c;
  if (b.Hache) {
    b.FaireCle(*this, enregistrement);
    const std::string_view cle = b.CleCourante();
    b.EmpreinteEnCours = Empreinte(cle);
    const int k = b.Plus ? std::string_view(b.ClePlus).compare(cle) : -1;
    c = k < 0 ? -1 : (k > 0 ? 1 : 0);
  } else {
    c = b.Plus ? Comparer(Enregistrement(b.Plus), enregistrement) : -1;
  }
  if (c == 0) {
    TrouveEgal = true;
    return false;
  }
  if (c > 0 && !b.Hache) {
    std::vector<uint32_t> presents;
    Entrees.Lister(presents);
    EnAttente.Lister(presents);
    b.Prevus = std::max<uint32_t>(b.Prevus, static_cast<uint32_t>(presents.size() + b.Attente.size()));
    for (uint32_t a : presents) {
      b.Cle.clear();
      AjouterCleDeTri(Enregistrement(a), b.Cle);
      b.Noter(Empreinte(b.Cle), a);
    }
    b.OublierCles();
    for (uint32_t a : b.Attente) {
      b.Debuts.push_back(static_cast<uint32_t>(b.Cles.size()));
      AjouterCleDeTri(Enregistrement(a), b.Cles);
      b.Noter(Empreinte(std::string_view(b.Cles).substr(b.Debuts.back())), a);
    }
    // Room for the keys of the additions announced, at the size of those
    // made so far: the keys are not moved as they grow.
    if (b.Prevus > b.Debuts.size()) {
      const size_t moyenne = b.Cles.size() / std::max<size_t>(1, b.Debuts.size());
      b.Cles.reserve(static_cast<size_t>(b.Prevus) * (std::max<size_t>(moyenne, 8) + 8));
      b.Debuts.reserve(b.Prevus);
    }
    b.Hache = true;
    b.ClePlus.clear();
    AjouterCleDeTri(Enregistrement(b.Plus), b.ClePlus);
    b.FaireCle(*this, enregistrement);
    b.EmpreinteEnCours = Empreinte(b.CleCourante());
  }
  if (c > 0 && b.PeutContenir(b.EmpreinteEnCours)) {
    b.Completer();
    const size_t masque = b.Empreintes.size() - 1;
    for (size_t i = b.EmpreinteEnCours & masque; !b.Empreintes.empty() && b.Empreintes[i]; i = (i + 1) & masque)
      if (b.Empreintes[i] == b.EmpreinteEnCours && Comparer(Enregistrement(b.Articles[i]), enregistrement) == 0) {
        TrouveEgal = true;
        return false;
      }
  }
  b.NouveauPlus = c < 0;
  b.Accepte = true;
  return true;
}

void TIndexComparaison::ApresAjout(uint32_t article) {
  if (bloc_ && bloc_->Accepte) {
    ApresAjoutEnBloc(article);
    return;
  }
  if (!Unique) {
    if (bloc_) bloc_->Attente.push_back(article);
    else EnAttente.InsererTrie(article);
    return;
  }
  if (NouvellePosition == 0 || NouvellePosition > Entrees.Taille() + 1)
    NouvellePosition = ChercherBorneInf(Enregistrement(article), article);
  Entrees.Inserer(NouvellePosition - 1, article);
  if (hachage_) hachage_->Inserer(EmpreinteDe(Enregistrement(article)), article);
  if (OptionsLibrairies().CheckIndexes) VerifierOrdre();
}

void TIndexComparaison::ApresAjoutEnBloc(uint32_t article) {
  TAjoutsEnBloc& b = *bloc_;
  b.Accepte = false;
  if (b.NouveauPlus) {
    b.Plus = article;
    if (b.Hache) b.ClePlus = b.CleCourante();
  }
  if (b.Hache) {
    b.Noter(b.EmpreinteEnCours, article);
    b.Debuts.push_back(static_cast<uint32_t>(b.DebutCle));
    b.CleEnCours = false;
  }
  b.Attente.push_back(article);
}

bool TIndexComparaison::AccepterModification(uint32_t article, const void* ancien, const void* nouveau) {
  QuitterAjoutsEnBloc();
  // A unique index has pending entries only from a run of additions (or a
  // copy taken during one): they are put in place before a re-keying.
  if (Unique) IntegrerEnAttente();
  AnciennePosition = 0;
  enModification_ = 0;
  if (Comparer(ancien, nouveau) == 0) {
    NouvellePosition = 0;
    return true;
  }
  enModification_ = article;
  if (hachage_) empreinteQuittee_ = EmpreinteDe(ancien);
  // A pending article has no sorted entry: it is found nowhere.
  AnciennePosition = ChercherArticle(ancien, article);
  if (!Unique) {
    NouvellePosition = 1;
    return true;
  }
  NouvellePosition = ChercherPosition(nouveau, article);
  return !TrouveEgal;
}

void TIndexComparaison::ApresModification(uint32_t article) {
  enModification_ = 0;
  if (NouvellePosition == 0) return;
  if (!Unique) {
    if (AnciennePosition) Entrees.Supprimer(AnciennePosition - 1);
    EnAttente.InsererTrie(article);
    return;
  }
  uint32_t cible = NouvellePosition;
  if (AnciennePosition) {
    if (AnciennePosition < NouvellePosition) --cible;
    Entrees.Supprimer(AnciennePosition - 1);  // DeplacerEntree: out of the old place...
  }
  Entrees.Inserer(cible - 1, article);  // ...into the target
  if (hachage_) {
    hachage_->Retirer(empreinteQuittee_, article);
    hachage_->Inserer(EmpreinteDe(Enregistrement(article)), article);
  }
  if (OptionsLibrairies().CheckIndexes) VerifierOrdre();
}

bool TIndexComparaison::AccepterSuppression(uint32_t article, const void* enregistrement) {
  QuitterAjoutsEnBloc();
  enModification_ = 0;
  AnciennePosition = ChercherArticle(enregistrement, article);
  if (hachage_) empreinteQuittee_ = EmpreinteDe(enregistrement);
  return true;
}

void TIndexComparaison::ApresSuppression(uint32_t article) {
  if (AnciennePosition) Entrees.Supprimer(AnciennePosition - 1);
  if (hachage_) hachage_->Retirer(empreinteQuittee_, article);
  AnciennePosition = 0;
  EnAttente.RetirerTrie(article);
}

// ---- reading

uint32_t TIndexComparaison::ArticleALaPosition(uint32_t position) {
  IntegrerEnAttente();
  return position >= 1 && position <= Entrees.Taille() ? Entrees.A(position - 1) : 0;
}

uint32_t TIndexComparaison::PositionDeLArticle(uint32_t article) {
  IntegrerEnAttente();
  if (PositionCache >= 1 && PositionCache <= Entrees.Taille() && Entrees.A(PositionCache - 1) == article)
    return PositionCache;
  if (!Table->EstArticleValide(article)) return 0;
  const uint32_t p = ChercherArticle(Enregistrement(article), article);
  if (p) PositionCache = p;
  return p;
}

uint32_t TIndexComparaison::ChercherPosition(const void* cle, uint32_t article) {
  IntegrerEnAttente();
  return ChercherBorneInf(cle, article);
}

void TIndexComparaison::ListerArticles(std::vector<uint32_t>& liste) {
  IntegrerEnAttente();
  Entrees.Lister(liste);
}

bool TIndexComparaison::DebutAjoutsEnBloc(uint32_t prevus) {
  // A unique index checks each addition by its sort key: without keys it
  // works one addition at a time.
  if (Unique && !ACleDeTri()) return false;
  if (Unique) IntegrerEnAttente();
  // What an earlier run left pending.
  VerserAttente();
  // The run keeps its own hash of its additions.
  OublierHachage();
  bloc_ = std::make_unique<TAjoutsEnBloc>();
  bloc_->Prevus = prevus;
  if (Unique && !Entrees.EstVide()) bloc_->Plus = Entrees.Dernier();
  if (Unique) bloc_->Attente.reserve(prevus);
  // A non-unique index refuses nothing: the table's list of the run is its
  // pending entries, taken at once.
  sansEtapes_ = !Unique;
  ajoutsPris_ = 0;
  return sansEtapes_;
}

void TIndexComparaison::PrendreAjoutsDuBloc() {
  if (!sansEtapes_ || !bloc_ || !Table) return;
  const std::vector<uint32_t>& ajouts = Table->AjoutsDuBloc();
  if (ajoutsPris_ >= ajouts.size()) return;
  bloc_->Attente.insert(bloc_->Attente.end(), ajouts.begin() + static_cast<std::ptrdiff_t>(ajoutsPris_), ajouts.end());
  ajoutsPris_ = ajouts.size();
}

void TIndexComparaison::ReprendreEtapes() {
  PrendreAjoutsDuBloc();
  sansEtapes_ = false;
  ajoutsPris_ = 0;
}

void TIndexComparaison::FinAjoutsEnBloc() {
  // As one by one: a unique index has nothing pending, a non-unique one
  // keeps its additions pending until its next read or change, in the run's
  // list (a table read whole is listed and sorted once, at that read).
  if (Unique) {
    IntegrerEnAttente();
    QuitterAjoutsEnBloc();
    return;
  }
  PrendreAjoutsDuBloc();
  sansEtapes_ = false;
  ajoutsPris_ = 0;
}

uint32_t TIndexComparaison::NombreEnAttente() const {
  return EnAttente.Taille() + (bloc_ ? static_cast<uint32_t>(bloc_->Attente.size()) : 0);
}

void TIndexComparaison::VerserAttente() {
  PrendreAjoutsDuBloc();
  if (!bloc_ || bloc_->Attente.empty()) return;
  std::vector<uint32_t>& attente = bloc_->Attente;
  bloc_->OublierCles();
  if (!std::is_sorted(attente.begin(), attente.end())) std::sort(attente.begin(), attente.end());
  if (attente.size() * 32 < EnAttente.Taille()) {
    for (uint32_t a : attente) EnAttente.InsererTrie(a);
  } else {
    std::vector<uint32_t> existantes, toutes;
    EnAttente.Lister(existantes);
    toutes.reserve(existantes.size() + attente.size());
    std::merge(existantes.begin(), existantes.end(), attente.begin(), attente.end(), std::back_inserter(toutes));
    EnAttente.Construire(toutes);
  }
  attente.clear();
}

void TIndexComparaison::QuitterAjoutsEnBloc() {
  // Every change outside a run asks.
  if (!bloc_) return;
  // For the rest of the run the index works one addition at a time.
  VerserAttente();
  bloc_.reset();
  sansEtapes_ = false;
  ajoutsPris_ = 0;
}

void TIndexComparaison::Vider() {
  // Without steps, the index stays in its run past the additions it drops.
  const bool sansEtapes = sansEtapes_;
  QuitterAjoutsEnBloc();
  OublierHachage();
  Entrees.Vider();
  EnAttente.Vider();
  if (sansEtapes && Table) {
    bloc_ = std::make_unique<TAjoutsEnBloc>();
    sansEtapes_ = true;
    ajoutsPris_ = Table->AjoutsDuBloc().size();
  }
}

std::unique_ptr<TIndexXi> TIndexComparaison::Sauvegarder() {
  // The copy is taken sorted, so that sorting done inside the transaction is
  // not lost by a rollback. This may run between the two steps of a
  // modification, while the article still has its old record: its remembered
  // position is found again.
  PrendreAjoutsDuBloc();
  if (Table && (!EnAttente.EstVide() || (bloc_ && !bloc_->Attente.empty()))) {
    IntegrerEnAttente();
    if (enModification_) AnciennePosition = ChercherArticle(Enregistrement(enModification_), enModification_);
  }
  return Copier(nullptr);
}

void TIndexComparaison::Restaurer(const TIndexXi& sauvegarde) {
  const TIndexComparaison* s = dynamic_cast<const TIndexComparaison*>(&sauvegarde);
  if (!s) return;
  QuitterAjoutsEnBloc();
  OublierHachage();
  Entrees = s->Entrees;
  EnAttente = s->EnAttente;
}

// ---- field comparisons

namespace {

template <class T>
T LireChamp(const void* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <class T>
int SigneComparaison(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Bytes that a routine reads from its field; a routine of the caller's own is
// assumed to read at least one.
uint32_t LargeurChamp(TRoutineComparaisonChamp r, uint32_t parametre) {
  if (r == ComparerOctets || r == ComparerCardinaux || r == ComparerReels) return parametre;
  if (r == ComparerChainesCourtes) return parametre + 1;
  if (r == ComparerCardinal || r == ComparerEntier) return 4;
  return 1;
}

}  // namespace

int ComparerOctets(const void* a, const void* b, uint32_t longueur) {
  if (longueur == 0) return 0;
  int c = std::memcmp(a, b, longueur);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int ComparerChainesCourtes(const void* a, const void* b, uint32_t largeur) {
  const uint8_t* x = static_cast<const uint8_t*>(a);
  const uint8_t* y = static_cast<const uint8_t*>(b);
  const uint32_t lx = std::min<uint32_t>(x[0], largeur);
  const uint32_t ly = std::min<uint32_t>(y[0], largeur);
  return ComparerTextes(std::string_view(reinterpret_cast<const char*>(x + 1), lx),
                        std::string_view(reinterpret_cast<const char*>(y + 1), ly));
}

int ComparerOctet(const void* a, const void* b, uint32_t) {
  return static_cast<int>(*static_cast<const uint8_t*>(a)) - static_cast<int>(*static_cast<const uint8_t*>(b));
}

int ComparerOctetInverse(const void* a, const void* b, uint32_t) { return ComparerOctet(b, a, 0); }

int ComparerCardinal(const void* a, const void* b, uint32_t) {
  return SigneComparaison(LireChamp<uint32_t>(a), LireChamp<uint32_t>(b));
}

int ComparerEntier(const void* a, const void* b, uint32_t) {
  return SigneComparaison(LireChamp<int32_t>(a), LireChamp<int32_t>(b));
}

int ComparerCardinaux(const void* a, const void* b, uint32_t longueur) {
  const uint8_t* x = static_cast<const uint8_t*>(a);
  const uint8_t* y = static_cast<const uint8_t*>(b);
  for (uint32_t i = 0; i + 4 <= longueur; i += 4)
    if (int c = SigneComparaison(LireChamp<uint32_t>(x + i), LireChamp<uint32_t>(y + i))) return c;
  return 0;
}

int ComparerReels(const void* a, const void* b, uint32_t longueur) {
  const uint8_t* x = static_cast<const uint8_t*>(a);
  const uint8_t* y = static_cast<const uint8_t*>(b);
  for (uint32_t i = 0; i + 8 <= longueur; i += 8) {
    const double u = LireChamp<double>(x + i), v = LireChamp<double>(y + i);
    const double tolerance = std::max(1e-12 * std::min(std::fabs(u), std::fabs(v)), 1e-12);
    if (std::fabs(u - v) <= tolerance) continue;
    return u < v ? -1 : 1;
  }
  return 0;
}

// ---- field indexes

TIndexComparaisonChamps::TIndexComparaisonChamps(TXi* table, int numero, int nombreChamps, bool unique)
    : TIndexComparaison(table, unique), numero_(numero), champs_(static_cast<size_t>(std::max(nombreChamps, 0))) {}

bool TIndexComparaisonChamps::DefinirChamp(int k, uint32_t decalage, TParametreChamp parametre,
                                           TRoutineComparaisonChamp routine) {
  if (k < 1 || static_cast<size_t>(k) > champs_.size() || !routine || !Table) return false;
  const uint64_t taille = static_cast<uint64_t>(Table->TailleArticle());
  uint32_t p = parametre.Valeur;
  // A short string without a width is read no further than the record.
  if (routine == ComparerChainesCourtes && p == 0 && decalage < taille)
    p = static_cast<uint32_t>(std::min<uint64_t>(255, taille - decalage - 1));
  if (static_cast<uint64_t>(decalage) + LargeurChamp(routine, p) > taille) return false;
  champs_[static_cast<size_t>(k - 1)] = TypeChamp{routine, decalage, p};
  return true;
}

namespace {

void AjouterGrosBoutiste(uint32_t v, std::string& cle) {
  const char octets[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                          static_cast<char>(v)};
  cle.append(octets, 4);
}

}  // namespace

// The routines whose order is that of a key; a tolerance (reals) or a
// routine of the caller's own has none.
bool TIndexComparaisonChamps::ACleDeTri() const {
  for (const TypeChamp& c : champs_) {
    const auto r = c.Routine;
    if (r && r != ComparerOctets && r != ComparerChainesCourtes && r != ComparerOctet && r != ComparerOctetInverse &&
        r != ComparerCardinal && r != ComparerEntier && r != ComparerCardinaux)
      return false;
  }
  return true;
}

// Fixed widths, and text keys that are no prefix of one another: the keys of
// the fields one after the other order as the fields in turn.
void TIndexComparaisonChamps::AjouterCleDeTri(const void* enregistrement, std::string& cle) const {
  const uint8_t* x = static_cast<const uint8_t*>(enregistrement);
  for (const TypeChamp& c : champs_) {
    const uint8_t* p = x + c.Decalage;
    const auto r = c.Routine;
    if (!r) continue;
    if (r == ComparerOctets) {
      cle.append(reinterpret_cast<const char*>(p), c.Parametre);
    } else if (r == ComparerChainesCourtes) {
      AjouterCleTexte(std::string_view(reinterpret_cast<const char*>(p + 1), std::min<uint32_t>(p[0], c.Parametre)), cle);
    } else if (r == ComparerOctet) {
      cle.push_back(static_cast<char>(p[0]));
    } else if (r == ComparerOctetInverse) {
      cle.push_back(static_cast<char>(255 - p[0]));
    } else if (r == ComparerCardinal) {
      AjouterGrosBoutiste(LireChamp<uint32_t>(p), cle);
    } else if (r == ComparerEntier) {
      AjouterGrosBoutiste(LireChamp<uint32_t>(p) ^ 0x80000000u, cle);
    } else if (r == ComparerCardinaux) {
      for (uint32_t i = 0; i + 4 <= c.Parametre; i += 4) AjouterGrosBoutiste(LireChamp<uint32_t>(p + i), cle);
    }
  }
}

int TIndexComparaisonChamps::Comparer(const void* a, const void* b) {
  const uint8_t* x = static_cast<const uint8_t*>(a);
  const uint8_t* y = static_cast<const uint8_t*>(b);
  for (const TypeChamp& c : champs_) {
    if (!c.Routine) continue;
    if (int r = c.Routine(x + c.Decalage, y + c.Decalage, c.Parametre)) return r;
  }
  return 0;
}

std::unique_ptr<TIndexXi> TIndexComparaisonChamps::Copier(TXi* table) {
  VerserAttente();
  auto copie = std::make_unique<TIndexComparaisonChamps>(table, numero_, 0, Unique);
  copie->Entrees = Entrees;
  copie->EnAttente = EnAttente;
  if (table) {
    copie->champs_ = champs_;
    copie->PositionCache = PositionCache;
    copie->AnciennePosition = AnciennePosition;
    copie->NouvellePosition = NouvellePosition;
  }
  return copie;
}

}  // namespace tq
