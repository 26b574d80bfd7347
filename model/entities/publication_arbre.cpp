// The built-in tree of the web-publication settings, as data: the tables
// below mirror the publication's sections, and ArbreParDefaut lays them out
// once, in their order of declaration, as one list of variables.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/entities/publication_internet.h"

namespace tq {

namespace {

using TSource = TVariableParDefaut::TSource;

// What a row holds: a cardinal, a Boolean ("true"/"false"), a text, the text
// of a translation key, a colour ("#RRGGBB"), every week, a translation key.
enum class G : uint8_t { Cardinal, Booleen, Texte, Cle, Couleur, Semaines, Traduction };

// A row for a category whose variables carry index 0 and take their text from the table: Lignes
// passes nothing else on. Cache true ends up as Publie false in the variable.
struct TLigne {
  const char* Nom;
  G Genre;
  const char* Valeur;
  bool Cache = false;
};

// Takes only 0-9 and capital A-F: 'F' gives 70 - 65 + 10 = 15. A lowercase letter would yield a
// number above 15 and spill into the neighbouring colour bytes, so the tables write their colours
// in capitals.
constexpr int Hexa(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }
// "#RRGGBB" as a TColor (blue, green, red from the high byte down).
constexpr TColor Rgb(const char* t) {
  // Reads characters 1 to 6 without looking at the length, so the text must be a full "#RRGGBB".
  // "#FDDBBA" gives r = 253, g = 219, b = 186.
  const int r = Hexa(t[1]) * 16 + Hexa(t[2]), g = Hexa(t[3]) * 16 + Hexa(t[4]), b = Hexa(t[5]) * 16 + Hexa(t[6]);
  // The shifts bind tighter than the bitwise or, so no inner parentheses are needed. "#FDDBBA"
  // becomes 0xBADBFD, red in the low byte.
  return static_cast<TColor>(b << 16 | g << 8 | r);
}

// ---- the sections

constexpr TLigne kPageAccueil[] = {
    {"NombreAccesEspace", G::Cardinal, "3", true},
    {"TexteIntroductif", G::Cle, "EcrParametreInternetPublicationTexteIntroductif"},
    {"AvecEnteteHauteurFixe", G::Booleen, "true"},
    {"EnteteHauteurFixe", G::Cardinal, "150"},
    {"EnteteHauteurPourcentage", G::Cardinal, "10"},
    {"Entete.CouleurFond", G::Couleur, "#990000"},
    {"Corps.CouleurFond", G::Couleur, "#FFFFFF"},
    {"NomEtablissementCouleurTexte", G::Couleur, "#FFFFFF"},
    {"NomEtablissementTailleTexte", G::Cardinal, "26"},
    {"AdresseLogoEtablissement", G::Texte, "http://"},
};

// Indexed by space number and used twice: as the header name in kEspaces and as the name on the
// home page's access entries. A change here shows in both places.
constexpr const char* kClesEspaces[] = {"SupPublicationSurInternetEspaceEnseignant",
                                        "SupPublicationSurInternetEspaceEtudiant",
                                        "SupPublicationSurInternetEspaceInvite"};
constexpr const char* kCouleursAccesEspace[] = {"#631F03", "#340F57", "#1F5310"};

// The spaces 0, 1 and 2; nullptr: the space does not declare it. The
// password length's value is the base's (see TSource).
struct TLigneEspace {
  const char* Nom;
  G Genre;
  // A null pointer and an empty text differ here: nullptr leaves the variable out of that space,
  // while "" still declares it.
  std::array<const char*, 3> Valeurs;
  bool Cache = false;
  TSource Source = TSource::Texte;
};
// The rows' order is the order of the variables inside a space. Where the value is "", the text
// does not come from the row: LongueurMotDePasse names another source, and a Semaines row gets the
// complete domain whatever it holds.
const TLigneEspace kEspaces[] = {
    {"NombreCouleurs", G::Cardinal, {"4", "3", "3"}},
    {"CouleurFond", G::Couleur, {"#FDDBBA", "#CCCCFF", "#CEF2D5"}},
    {"CouleurTexte", G::Couleur, {"#631E03", "#340F57", "#1F5310"}},
    {"CouleurIntermediaire", G::Couleur, {"#EFD2B7", "#D6D6E8", "#CBE1CF"}},
    {"CouleurListe", G::Couleur, {"#FFF7E5", "#F2F4FF", "#CEF2D5"}},
    {"NumeroGenreEspace", G::Cardinal, {"0", "1", "2"}},
    {"NumeroGenreRessource", G::Cardinal, {"0", "2", nullptr}},
    {"AvecRecherche", G::Booleen, {"true", "true", "true"}},
    {"AfficherOnglets", G::Booleen, {"true", "true", "true"}},
    {"AvecIdentification", G::Booleen, {"true", "false", "false"}},
    {"LongueurMotDePasse", G::Cardinal, {"", nullptr, nullptr}, false, TSource::LongueurMotDePasse},
    {"NumeroGenreRecherche", G::Cardinal, {"1", nullptr, nullptr}},
    {"SaisieNomDansListe", G::Booleen, {"false", nullptr, nullptr}},
    {"Entete.CouleurFond", G::Couleur, {"#FFFFFF", "#FFFFFF", "#FFFFFF"}},
    {"Entete.CouleurTexte", G::Couleur, {"#631E03", "#340F57", "#1F5310"}},
    {"EnteteRappelNom", G::Booleen, {"true", "true", "true"}},
    {"EnteteNom", G::Cle, {kClesEspaces[0], kClesEspaces[1], kClesEspaces[2]}},
    {"EnteteNomTailleTexte", G::Cardinal, {"18", "18", "18"}},
    {"NombreOnglets", G::Cardinal, {"5", "4", "4"}},
    {"AvecConsultationIndispos", G::Booleen, {"true", nullptr, nullptr}, true},
    {"PeriodeConsultationIndispos", G::Semaines, {"", nullptr, nullptr}},
};

constexpr TLigne kReservationDeSalle[] = {{"AfficherDiagnostic", G::Booleen, "true"},
                                          {"AutoriserSaisieInvalide", G::Booleen, "true"}};

// Shared by four tabs of space 0 (6, 10, 8 and 9), so a row added here appears under each of them.
constexpr TLigne kAvecSaisie[] = {{"AvecSaisie", G::Booleen, "true"}};
// For tabs 2 and 5 of space 0. The password's own row is hidden, while the switch that says
// whether there is one is published.
constexpr TLigne kMotDePasse[] = {{"AvecMotDePasse", G::Booleen, "false"}, {"MotDePasse", G::Texte, "", true}};
constexpr TLigne kFiltre[] = {{"FiltreEditable", G::Booleen, "true", true}, {"AvecFiltre", G::Booleen, "false", true}};

// One tab of one space. The space's rows are laid out in table order, so a parent tab's row has to
// come before those of its sub-tabs.
struct TOnglet {
  int Espace;
  uint32_t Indice;
  // Refers to the parent's Indice, not to its row number: the two sub-tabs with 7 hang under the
  // tab of index 7. The parent must itself lie directly under the space, since only such tabs are
  // remembered.
  int Sous;  // the tab index of its parent tab, -1 under the space
  bool Publie;
  // Written by hand and restarting at 0 under each parent: the tabs under tab 7 hold 0 and 1.
  // Inserting a row means renumbering the siblings after it.
  const char* Position;
  const char* Numero;
  const char* Actif;
  const char* ActifEditable;
  const char* Libelle;
  // Extra rows added after the tab's five common variables. Left out, the pointer is null and the
  // count 0, so the loop over them never reads the pointer.
  const TLigne* Autres = nullptr;
  size_t NombreAutres = 0;
};
// Expands to the last two initialisers of a TOnglet, the pointer and its count. std::size needs a
// real array, so a plain pointer would not compile instead of giving a wrong count.
#define TQ_AUTRES(t) t, std::size(t)
// In space 0 the index 0 stands twice, for a tab under the space and for a sub-tab of it, so an
// index alone does not identify a tab; its parent is needed too.
const TOnglet kOnglets[] = {
    {0, 0, -1, false, "0", "0", "false", "false", "SupHttp.Onglet.MesDonnees"},
    {0, 0, 0, false, "0", "0", "false", "false", "SupHttp.Onglet.EmploiDuTemps"},
    {0, 6, 0, false, "1", "6", "false", "false", "SupHttp.Onglet.Indisponibilite", TQ_AUTRES(kAvecSaisie)},
    {0, 10, 0, false, "2", "10", "false", "false", "SupHttp.Onglet.Programme", TQ_AUTRES(kAvecSaisie)},
    {0, 1, 0, false, "3", "1", "false", "false", "SupHttp.Onglet.Compte"},
    {0, 7, -1, false, "1", "7", "false", "false", "SupHttp.Onglet.MesDemandes"},
    {0, 8, 7, false, "0", "8", "false", "false", "SupHttp.Onglet.ReservationDeSalle.ReserverSalle",
     TQ_AUTRES(kAvecSaisie)},
    {0, 9, 7, false, "1", "9", "false", "false", "SupHttp.Onglet.ReservationDeSalle.Historique",
     TQ_AUTRES(kAvecSaisie)},
    {0, 2, -1, false, "2", "2", "true", "true", "EcrParametreInternetPublicationOngletAutresEnseignants",
     TQ_AUTRES(kMotDePasse)},
    {0, 3, -1, true, "3", "3", "true", "true", "EcrParametreInternetPublicationOngletDiplomes", TQ_AUTRES(kFiltre)},
    {0, 4, -1, false, "4", "4", "true", "true", "EcrParametreInternetPublicationOngletEtudiants", TQ_AUTRES(kFiltre)},
    {0, 5, -1, true, "5", "5", "true", "true", "EcrParametreInternetPublicationOngletSalles", TQ_AUTRES(kMotDePasse)},
    {1, 2, -1, false, "0", "2", "true", "false", "EcrParametreInternetPublicationOngletAutresEnseignants"},
    {1, 4, -1, true, "1", "4", "true", "false", "EcrParametreInternetPublicationOngletEtudiants"},
    {1, 3, -1, true, "2", "3", "true", "false", "EcrParametreInternetPublicationOngletDiplomes"},
    {1, 5, -1, true, "3", "5", "true", "false", "EcrParametreInternetPublicationOngletSalles"},
    {2, 2, -1, false, "0", "2", "true", "false", "EcrParametreInternetPublicationOngletAutresEnseignants"},
    {2, 3, -1, true, "1", "3", "true", "false", "EcrParametreInternetPublicationOngletDiplomes"},
    {2, 4, -1, false, "2", "4", "true", "false", "EcrParametreInternetPublicationOngletEtudiants"},
    {2, 5, -1, true, "3", "5", "true", "false", "EcrParametreInternetPublicationOngletSalles"},
};
#undef TQ_AUTRES

// The tabs of space 4: index, then its three colours.
struct TOngletEspace4 {
  uint32_t Indice;
  std::array<const char*, 3> Couleurs;
};
// Position is not stored here but counted from the row order, so these four get 0 to 3 while their
// numbers run from 2 to 5. Moving a row moves the tab.
constexpr TOngletEspace4 kOngletsEspace4[] = {{2, {"#FDDBBA", "#631E03", "#EFD2B7"}},
                                              {3, {"#CEF2D5", "#1F5310", "#CBE1CF"}},
                                              {4, {"#CCCCFF", "#340F57", "#D6D6E8"}},
                                              {5, {"#CEF2D5", "#1F5310", "#CBE1CF"}}};

// The last row's empty text is ignored: a Semaines row is written as the complete domain.
constexpr TLigne kPlanningGeneral[] = {
    {"ConserverNumerosCalendaires", G::Booleen, "true"},
    {"PeriodeConsultation.Genre", G::Cardinal, "0", true},
    {"PeriodeConsultation.Semaines", G::Cardinal, "4", true},
    {"PeriodeConsultation.Ressource", G::Booleen, "false", true},
    {"PeriodeConsultation", G::Semaines, "", true},
};

// The published resources 0 to 3. Pour: the resources that declare a row
// (bit i for resource i); Autre: those that take the second value.
constexpr uint8_t kTous = 0xF;
// Bit i stands for resource i: BitDrapeau(2) is 4, so kTous & ~BitDrapeau(2) is 15 & ~4 = 11, the
// resources 0, 1 and 3. That expression is an int, accepted in the braced tables only because it
// is a constant that fits in eight bits.
constexpr uint8_t BitDrapeau(int i) { return static_cast<uint8_t>(1u << i); }
struct TLigneRessource {
  const char* Nom;
  G Genre;
  const char* Valeur;
  bool Cache = false;
  uint8_t Pour = kTous;
  uint8_t Autre = 0;
  // Must be given as soon as Autre has a bit that Pour has too: it is then turned into a
  // std::string, which a null pointer must not reach.
  const char* ValeurAutre = nullptr;
};
struct TRecherche {
  const char* Nom;
  uint32_t Indice;
  uint8_t Pour;
  const char* Position;
  const char* NumeroGenreRecherche;
};
// Resource 0 and resource 3 get the first two searches, resource 1 gets all three, resource 2 the
// first and the third. The two named "Recherche" are told apart by their index, and index 1 takes
// position 0.
constexpr TRecherche kRecherches[] = {{"Recherche", 1, kTous, "0", "1"},
                                      {"Recherche", 0, kTous & ~BitDrapeau(2), "1", "0"},
                                      {"RechercheSecondaire", 1, BitDrapeau(1) | BitDrapeau(2), "0", "1"}};
// The resource's rows are split in two tables because the search message, whose key depends on the
// resource, is laid between them.
constexpr TLigneRessource kRessourceAvantMessage[] = {
    {"AvecAffichageEnListe", G::Booleen, "true"},
    {"AvecChoixRecherche", G::Booleen, "true", true, kTous, BitDrapeau(2), "false"},
    {"AvecChoixRechercheSecondaire", G::Booleen, "false", true, kTous, BitDrapeau(1) | BitDrapeau(2), "true"},
    {"AvecLesCoursDuDiplome", G::Booleen, "false", true},
};
constexpr TLigneRessource kRessourceApresMessage[] = {
    {"SaisieNomDansListe", G::Booleen, "false"},
    {"AfficherDomainePresence", G::Booleen, "true"},
    {"NePasAfficherSequences", G::Booleen, "false"},
    {"DebutJournee", G::Booleen, "true"},
    {"FinJournee", G::Booleen, "true"},
    {"NePasAfficherDemiJournee", G::Booleen, "false"},
    {"AvecLibelleLongSurBandeau", G::Booleen, "false", true, kTous, BitDrapeau(3), "true"},
    {"AfficherLibelleLongSurBandeau", G::Booleen, "false", true},
    {"AvecZonesIndisponibilites", G::Booleen, "true", true, kTous, BitDrapeau(2), "false"},
    {"AfficherZonesIndisponibilites", G::Booleen, "true", false, kTous, BitDrapeau(2), "false"},
    {"ActiverPeriodeConsultation", G::Booleen, "false", false, kTous & ~BitDrapeau(2)},
    {"PeriodeConsultation.Semaines", G::Cardinal, "4", true, kTous & ~BitDrapeau(2)},
    {"PeriodeConsultation.Genre", G::Cardinal, "0", true, kTous & ~BitDrapeau(2)},
    {"PeriodeConsultation.Ressource", G::Booleen, "false", true, kTous & ~BitDrapeau(2), BitDrapeau(1), "true"},
    {"PeriodeConsultation", G::Semaines, "", true, kTous & ~BitDrapeau(2)},
    {"GenreCouleurCours", G::Cardinal, "0", true},
    {"AvecExportICAL", G::Booleen, "true"},
};
// Suffixes for the key of the search message, indexed by resource number; the order must stay that
// of resources 0 to 3.
constexpr const char* kPagesRessources[] = {"Enseignants", "Diplomes", "Etudiants", "Salles"};

// A display's genre: its index and whether it is hidden.
struct TGenreAffichage {
  uint32_t Indice;
  bool Cache;
};
// One display, laid out again under each of the four resources. Only the editable count and the
// "Autre" marks vary with the resource.
struct TAffichage {
  uint32_t Indice;
  bool Publie;
  // NombreGenresEditable, and its value for the rooms (resource 3).
  const char* NombreGenres;
  // A text given by hand like NombreGenres, not computed from Genres: changing that list does not
  // update either of them.
  const char* NombreGenresSalles;
  const char* PositionGenre;
  // The order matters: it gives the genres their Position, counted from 1.
  std::vector<TGenreAffichage> Genres;
  // The resources whose "Autre" goes under that genre.
  std::vector<std::pair<uint32_t, uint8_t>> Autres;
};
// The vectors keep this table from being constexpr, so it is filled during the program's static
// initialisation. ArbreParDefaut reads it and must therefore not be called from the initialiser of
// a global in another source file.
const TAffichage kAffichages[] = {
    {0,
     true,
     "10",
     "10",
     "0",
     {{8, true},
      {0, false},
      {1, false},
      {2, false},
      {3, false},
      {10, true},
      {4, true},
      {5, true},
      {6, true},
      {7, true}},
     {{1, BitDrapeau(0)}, {2, BitDrapeau(1)}}},
    {1,
     false,
     "10",
     "9",
     "0",
     {{0, false},
      {1, false},
      {2, false},
      {3, false},
      {10, true},
      {4, true},
      {5, true},
      {6, true},
      {7, true},
      {11, true}},
     {{1, BitDrapeau(0)}, {2, BitDrapeau(1)}, {3, BitDrapeau(3)}}},
    {2,
     true,
     "10",
     "9",
     "1",
     {{9, false},
      {0, false},
      {1, false},
      {2, false},
      {3, false},
      {10, true},
      {4, false},
      {5, false},
      {6, false},
      {7, false},
      {11, true}},
     {{1, BitDrapeau(0)}, {2, BitDrapeau(1)}, {3, BitDrapeau(3)}}},
    {3,
     true,
     "7",
     "6",
     "0",
     {{0, false}, {1, false}, {2, false}, {3, false}, {10, true}, {7, true}, {11, true}},
     {{1, BitDrapeau(0)}, {2, BitDrapeau(1)}, {3, BitDrapeau(3)}}},
};
// Added under the display of index 2 only, for each of the four resources.
constexpr TLigne kAffichage2[] = {{"AfficherCoursNonPlace", G::Booleen, "true"},
                                  {"AfficherEnseignantCivilite", G::Booleen, "true", true},
                                  {"AfficherSalleLibelleLong", G::Booleen, "true", true}};

struct TOngletGeneral {
  const char* AvecRecherche;
  const char* NumeroGenreRessource;
};
// The row number is the category's index. The first two have no search yet still carry resource
// genre "0"; the last four have one, for the genres 0 to 3.
constexpr TOngletGeneral kOngletsGeneraux[] = {{"false", "0"}, {"false", "0"}, {"true", "0"},
                                               {"true", "1"},  {"true", "2"},  {"true", "3"}};

constexpr const char* kRecherchesGenerales[][2] = {
    {"EcrParametreInternetPublicationRechercheParCodeLibelle",
     "EcrParametreInternetPublicationRechercheParCodeMessageAucunElement"},
    {"EcrParametreInternetPublicationRechercheParNomLibelle",
     "EcrParametreInternetPublicationRechercheParNomMessageAucunElement"}};

// A command's label and the labels of its two states (one or two each).
struct TCommande {
  const char* Libelle;
  // Entry 0 holds the labels of the inactive state, entry 1 those of the active one. The place in
  // the array becomes both the index and the NumeroGenre of the "Actif" category.
  std::vector<const char*> Actif[2];
};
// The row number becomes the command's index and its NumeroGenre, so reordering the rows renumbers
// the commands. The empty inactive label of the disconnection command still counts as an element
// and produces a variable.
const TCommande kCommandes[] = {
    {"SupHttp.CommandeValidation.Libelle",
     {{"SupHttp.CommandeValidation.Inactif.Libelle"}, {"SupHttp.CommandeValidation.Actif.Libelle"}}},
    {"SupHttp.CommandeImpression.Libelle",
     {{"SupHttp.CommandeImpression.Inactif.Libelle"}, {"SupHttp.CommandeImpression.Actif.Libelle"}}},
    {"SupHttp.CommandeZoom.Libelle",
     {{"SupHttp.CommandeZoom.Inactif.LibellePlus", "SupHttp.CommandeZoom.Inactif.LibelleMoins"},
      {"SupHttp.CommandeZoom.Actif.LibellePlus", "SupHttp.CommandeZoom.Actif.LibelleMoins"}}},
    {"SupHttp.CommandeDeconnexion.Libelle", {{""}, {"SupHttp.CommandeDeconnexion.Actif.Libelle"}}},
};

// ---- the layout

class TArbre {
 public:
  // Parent holds a place in this vector. Entries are only appended, a category before what it
  // contains; removing or reordering some would make the later Parent values point at the wrong
  // entries.
  std::vector<TVariableParDefaut> Variables;

  // Returns the place of the new category, to be passed as parent of its contents; -1 as parent
  // means the top level. An index stays valid when the vector grows, where a pointer or a
  // reference would not.
  int Categorie(int parent, const char* nom, uint32_t indice, bool publie = true) {
    Ajouter(parent, nom, indice, TypeHttpCategorie, publie, TSource::Texte, "");
    return static_cast<int>(Variables.size()) - 1;
  }
  // Turns a table's plain text into the variable's type and its THttpChaine form, then appends it.
  // The value must suit the genre: a colour is read as "#RRGGBB", and any Boolean text other than
  // "true" counts as false.
  void Variable(int parent, const char* nom, uint32_t indice, G genre, const std::string& valeur, bool cache = false,
                TSource source = TSource::Texte) {
    TypeHttpVariable type = TypeHttpString;
    std::string texte = valeur;
    switch (genre) {
      case G::Cardinal: type = TypeHttpCardinal; break;
      case G::Booleen:
        type = TypeHttpBoolean;
        texte = THttpChaine::BooleenEnChaine(valeur == "true");
        break;
      case G::Texte: type = TypeHttpString; break;
      case G::Cle:
        type = TypeHttpString;
        // The text stays the key and the source says that it is to be translated. A source given
        // explicitly by the caller is left alone.
        if (source == TSource::Texte) source = TSource::TexteTraduit;
        break;
      case G::Couleur:
        type = TypeHttpColor;
        texte = THttpChaine::CouleurEnChaine(Rgb(valeur.c_str()));
        break;
      case G::Semaines:
        type = TypeHttpDomaine;
        // The value passed in is not used; the tables give "" for such rows.
        texte = THttpChaine::DomaineEnChaine(DOMAINE_COMPLET);
        break;
      // Unlike Cle, the key keeps the plain text source and it is the type that marks it as a
      // translation.
      case G::Traduction: type = TypeHttpTraduction; break;
    }
    // The number is rewritten through an integer so that it has the form THttpChaine produces. A
    // cardinal with another source is skipped: the password length has no number in its row, only
    // an empty text.
    if (genre == G::Cardinal && source == TSource::Texte)
      texte = THttpChaine::EntierEnChaine(THttpChaine::ChaineEnEntier(valeur), 0);
    Ajouter(parent, nom, indice, type, !cache, source, texte);
  }
  void Lignes(int parent, const TLigne* lignes, size_t nombre) {
    for (size_t i = 0; i < nombre; ++i) Variable(parent, lignes[i].Nom, 0, lignes[i].Genre, lignes[i].Valeur, lignes[i].Cache);
  }
  // For a set of bits, which the text tables cannot express; always published.
  void Ensemble(int parent, const char* nom, const TypeChampsDeBits& valeur) {
    Ajouter(parent, nom, 0, TypeHttpEnsemble, true, TSource::Texte, THttpChaine::ChampsDeBitsEnChaine(valeur, 80));
  }

 private:
  // The one place where Variables grows, so the numbering that Categorie relies on is settled
  // here.
  void Ajouter(int parent, const char* nom, uint32_t indice, TypeHttpVariable type, bool publie, TSource source,
               std::string valeur) {
    TVariableParDefaut v;
    v.Parent = parent;
    v.Nom = nom;
    v.Indice = indice;
    v.Type = type;
    v.Publie = publie;
    // The password length, once made, is the user's.
    v.Modifie = source == TSource::LongueurMotDePasse;
    v.Source = source;
    v.Valeur = std::move(valeur);
    Variables.push_back(std::move(v));
  }
};

// Lays out spaces 0 to 2 from kEspaces and kOnglets, then space 4, which has its own shorter
// layout and takes nothing from those two tables.
void PoserEspaces(TArbre& a) {
  for (int e = 0; e < 3; ++e) {
    const int espace = a.Categorie(-1, "Espace", static_cast<uint32_t>(e));
    for (const TLigneEspace& l : kEspaces)
      if (const char* valeur = l.Valeurs[static_cast<size_t>(e)])
        a.Variable(espace, l.Nom, 0, l.Genre, valeur, l.Cache, l.Source);
    if (e == 0) {
      const int reservation = a.Categorie(espace, "ReservationDeSalle", 0);
      a.Lignes(reservation, kReservationDeSalle, std::size(kReservationDeSalle));
    }
    // The tabs of the space, a tab under its parent tab.
    int parents[16];
    // Maps a tab's index to its place in the tree, afresh for each space. An index must stay below
    // 16 (the highest now is 10). A sub-tab met before its parent would find -1 and land at the
    // top level.
    for (int& p : parents) p = -1;
    for (const TOnglet& o : kOnglets) {
      if (o.Espace != e) continue;
      const int parent = o.Sous < 0 ? espace : parents[o.Sous];
      const int onglet = a.Categorie(parent, "Onglet", o.Indice, o.Publie);
      // Only tabs directly under the space are recorded. Without the test, the sub-tab of index 0
      // would replace its parent of the same index, and the sub-tabs 6, 10 and 1 that follow would
      // hang under it.
      if (o.Sous < 0) parents[o.Indice] = onglet;
      a.Variable(onglet, "Position", 0, G::Cardinal, o.Position);
      a.Variable(onglet, "Numero", 0, G::Cardinal, o.Numero);
      a.Variable(onglet, "Actif", 0, G::Booleen, o.Actif);
      a.Variable(onglet, "ActifEditable", 0, G::Booleen, o.ActifEditable, true);
      a.Variable(onglet, "Libelle", 0, G::Cle, o.Libelle);
      a.Lignes(onglet, o.Autres, o.NombreAutres);
    }
  }
  // Index 3 is not used: the spaces go from 2 to 4.
  const int espace4 = a.Categorie(-1, "Espace", 4);
  a.Variable(espace4, "NumeroGenreEspace", 0, G::Cardinal, "4");
  uint32_t position = 0;
  for (const TOngletEspace4& o : kOngletsEspace4) {
    const int onglet = a.Categorie(espace4, "Onglet", o.Indice);
    a.Variable(onglet, "Position", 0, G::Cardinal, std::to_string(position++));
    a.Variable(onglet, "Numero", 0, G::Cardinal, std::to_string(o.Indice));
    // Three variables share the name "Couleur" and differ by their index 0 to 2, the place in
    // Couleurs.
    for (uint32_t c = 0; c < 3; ++c) a.Variable(onglet, "Couleur", c, G::Couleur, o.Couleurs[c]);
  }
}

// Lays out the rows that resource i declares, where ressource is the place of its category in the
// tree and i its number, used for the bit tests.
void PoserLignesRessource(TArbre& a, int ressource, int i, const TLigneRessource* lignes, size_t nombre) {
  for (size_t k = 0; k < nombre; ++k) {
    const TLigneRessource& l = lignes[k];
    if (!(l.Pour & BitDrapeau(i))) continue;
    // For AvecChoixRecherche, Pour is 15 and Autre is 4: resource 2 gives 4 & 4 and takes "false",
    // the other three take "true".
    a.Variable(ressource, l.Nom, 0, l.Genre, (l.Autre & BitDrapeau(i)) ? l.ValeurAutre : l.Valeur, l.Cache);
  }
}

// Builds the four resources one after the other, in the order searches, first rows, message,
// second rows, displays. The tables' masks decide what differs between them.
void PoserRessources(TArbre& a) {
  TypeChampsDeBits modeAffichage;
  // The same set, with bit 2 alone, serves for each genre that carries a ModeAffichage.
  modeAffichage.set(2);
  for (int i = 0; i < 4; ++i) {
    const int ressource = a.Categorie(-1, "Ressource", static_cast<uint32_t>(i));
    for (const TRecherche& r : kRecherches) {
      if (!(r.Pour & BitDrapeau(i))) continue;
      const int recherche = a.Categorie(ressource, r.Nom, r.Indice);
      a.Variable(recherche, "Position", 0, G::Cardinal, r.Position);
      a.Variable(recherche, "NumeroGenreRecherche", 0, G::Cardinal, r.NumeroGenreRecherche);
    }
    PoserLignesRessource(a, ressource, i, kRessourceAvantMessage, std::size(kRessourceAvantMessage));
    // The key is assembled: resource 3 gives
    // "EcrParametreInternetPublicationMessageRechercheSalles". Searching the sources for the whole
    // key will not find it.
    a.Variable(ressource, "MessageRecherche", 0, G::Cle,
               std::string("EcrParametreInternetPublicationMessageRecherche") + kPagesRessources[i]);
    PoserLignesRessource(a, ressource, i, kRessourceApresMessage, std::size(kRessourceApresMessage));
    for (const TAffichage& d : kAffichages) {
      const int affichage = a.Categorie(ressource, "Affichage", d.Indice, d.Publie);
      a.Variable(affichage, "NumeroAffichage", 0, G::Cardinal, std::to_string(d.Indice));
      if (d.Indice == 2) a.Lignes(affichage, kAffichage2, std::size(kAffichage2));
      a.Variable(affichage, "NombreGenresEditable", 0, G::Cardinal, i == 3 ? d.NombreGenresSalles : d.NombreGenres,
                 true);
      a.Variable(affichage, "PositionGenreEditable", 0, G::Cardinal, d.PositionGenre, true);
      // Genres count from 1, unlike the tabs, which count from 0. Hidden genres take a number too:
      // in display 0 the hidden genre 8 gets 1 and genre 0 gets 2.
      uint32_t position = 1;
      for (const TGenreAffichage& g : d.Genres) {
        // A hidden genre is unpublished on its category only; the variables placed under it keep
        // their own published flag.
        const int genre = a.Categorie(affichage, "Genre", g.Indice, !g.Cache);
        a.Variable(genre, "Position", 0, G::Cardinal, std::to_string(position++));
        a.Variable(genre, "NumeroGenre", 0, G::Cardinal, std::to_string(g.Indice));
        if (g.Indice <= 3) a.Ensemble(genre, "ModeAffichage", modeAffichage);
        // In display 0, genre 1 gets "Autre" for resource 0 and genre 2 for resource 1; displays 1
        // to 3 add genre 3 for resource 3. No mask names resource 2, so it never gets one.
        for (const auto& [sous, pour] : d.Autres)
          if (sous == g.Indice && (pour & BitDrapeau(i))) a.Variable(genre, "Autre", 0, G::Booleen, "true");
      }
    }
  }
}

// Lays out the general tabs, the general searches and the command labels. The labels of the last
// two are of genre Traduction, so they stay translation keys in the tree.
void PoserTraductions(TArbre& a) {
  for (uint32_t k = 0; k < std::size(kOngletsGeneraux); ++k) {
    const int onglet = a.Categorie(-1, "OngletGeneral", k);
    a.Variable(onglet, "AvecRecherche", 0, G::Booleen, kOngletsGeneraux[k].AvecRecherche);
    a.Variable(onglet, "NumeroGenreRessource", 0, G::Cardinal, kOngletsGeneraux[k].NumeroGenreRessource);
  }
  for (uint32_t k = 0; k < std::size(kRecherchesGenerales); ++k) {
    const int recherche = a.Categorie(-1, "RechercheGenerale", k);
    a.Variable(recherche, "Libelle", 0, G::Traduction, kRecherchesGenerales[k][0]);
    a.Variable(recherche, "MessageAucunElement", 0, G::Traduction, kRecherchesGenerales[k][1]);
  }
  const int traduction = a.Categorie(-1, "TraductionGenerale", 0);
  for (uint32_t c = 0; c < std::size(kCommandes); ++c) {
    const int commande = a.Categorie(traduction, "Commande", c);
    a.Variable(commande, "NumeroGenre", 0, G::Cardinal, std::to_string(c));
    a.Variable(commande, "Libelle", 0, G::Traduction, kCommandes[c].Libelle);
    for (uint32_t e = 0; e < 2; ++e) {
      const int actif = a.Categorie(commande, "Actif", e);
      a.Variable(actif, "NumeroGenre", 0, G::Cardinal, std::to_string(e));
      const std::vector<const char*>& libelles = kCommandes[c].Actif[e];
      // The index tells several labels of one state apart: the zoom command gives "Libelle" 0 and
      // 1 in each state, the other commands only 0.
      for (uint32_t l = 0; l < libelles.size(); ++l) a.Variable(actif, "Libelle", l, G::Traduction, libelles[l]);
    }
  }
}

// Fixes the order of the top-level categories: Divers, PageAccueil, the spaces, PlanningGeneral,
// the resources, then the general tabs, searches and translations. Moving a call changes the order
// of the list and the Parent numbers.
std::vector<TVariableParDefaut> PoserArbre() {
  TArbre a;
  const int divers = a.Categorie(-1, "Divers", 0);
  // The text is left empty because the source, not the table, says where the name comes from.
  a.Variable(divers, "NomEtablissement", 0, G::Texte, "", false, TSource::NomEtablissement);

  const int accueil = a.Categorie(-1, "PageAccueil", 0);
  a.Lignes(accueil, kPageAccueil, std::size(kPageAccueil));
  // The entries 0 to 2 match the spaces 0 to 2 laid out by PoserEspaces, and kClesEspaces and
  // kCouleursAccesEspace must have an element for each.
  for (uint32_t e = 0; e < 3; ++e) {
    const int acces = a.Categorie(accueil, "AccesEspace", e);
    a.Variable(acces, "NumeroGenreEspace", 0, G::Cardinal, std::to_string(e));
    a.Variable(acces, "BoutonAccesEspaceLongueur", 0, G::Cardinal, "250");
    a.Variable(acces, "BoutonAccesEspaceHauteur", 0, G::Cardinal, "100");
    a.Variable(acces, "CouleurFond", 0, G::Couleur, "#FFFFFF");
    a.Variable(acces, "NomEspace", 0, G::Cle, kClesEspaces[e]);
    a.Variable(acces, "CouleurTexte", 0, G::Couleur, kCouleursAccesEspace[e]);
    a.Variable(acces, "NomEspaceTailleTexte", 0, G::Cardinal, "14");
    a.Variable(acces, "TexteInformatif", 0, G::Texte, "");
  }

  PoserEspaces(a);

  const int planning = a.Categorie(-1, "PlanningGeneral", 0);
  a.Lignes(planning, kPlanningGeneral, std::size(kPlanningGeneral));

  PoserRessources(a);
  PoserTraductions(a);
  // A member of a local object is not moved implicitly on return; without std::move the whole list
  // would be copied.
  return std::move(a.Variables);
}

}  // namespace

// The tree is built at the first call and kept until the program ends, so the reference can be
// held. The language guarantees a single construction even if several threads make that first call
// together.
const std::vector<TVariableParDefaut>& ArbreParDefaut() {
  static const std::vector<TVariableParDefaut> arbre = PoserArbre();
  return arbre;
}

}  // namespace tq
