/*
 * Holds the built-in declarations of the list columns as constant data: title texts, sets of eight
 * sizes, one table of columns for each list or pair of lists, and tables of exceptions to the
 * flags. A row of kDeclarationsListes ties list numbers and a flag value to a column table, whose
 * rows tie a name to its titles and sizes. The exception tables refer to columns by name, some
 * with a mask of lists. Nothing checks these names against each other at compile time, so a
 * renamed or added column has to be followed by hand through the exception tables.
 */
#include "model/settings/colonnes_declarees.h"

namespace tq {

// Titles: the short title (up to 8 characters), then the title (up to 40).
TQ_RESSOURCE(CatalogueColonnes, RS_Cours, "Cours");
// A title longer than 8 characters needs a second, short text beside it, here with the suffix
// Court. "Regroupement" has 12 characters and would be cut to "Regroupe" as a short title, hence
// "Regr.". The macro's two names joined by an underscore give the identifier used in the tables
// below, such as CatalogueColonnes_RS_RegroupementCourt.
TQ_RESSOURCE(CatalogueColonnes, RS_RegroupementCourt, "Regr.");
TQ_RESSOURCE(CatalogueColonnes, RS_Regroupement, "Regroupement");
TQ_RESSOURCE(CatalogueColonnes, RS_Duree, "Durée");
// This short text takes exactly 8 characters, counting the points and the space. A longer wording
// would lose its end when the title is set.
TQ_RESSOURCE(CatalogueColonnes, RS_DureePlaceePeriodeCourt, "Dur. pl.");
TQ_RESSOURCE(CatalogueColonnes, RS_DureePlaceePeriode, "Durée placée sur la période");
TQ_RESSOURCE(CatalogueColonnes, RS_DureeAnnuelleCourt, "Dur. an.");
TQ_RESSOURCE(CatalogueColonnes, RS_DureeAnnuelle, "Durée annuelle");
// One text serves as both titles when it fits in 8 characters, as this one does with 7. It is
// shared by ColCoursPeriode and ColPeriodeDC, so a new wording shows in lists 14, 15 and 28, and
// has to stay within the short limit.
TQ_RESSOURCE(CatalogueColonnes, RS_Periode, "Période");
TQ_RESSOURCE(CatalogueColonnes, RS_JourHeureCourt, "Jour/h");
TQ_RESSOURCE(CatalogueColonnes, RS_JourHeure, "Jour et heure");
TQ_RESSOURCE(CatalogueColonnes, RS_FractionnementCourt, "Fract.");
TQ_RESSOURCE(CatalogueColonnes, RS_Fractionnement, "Fractionnement");
TQ_RESSOURCE(CatalogueColonnes, RS_Mobile, "Mobile");
TQ_RESSOURCE(CatalogueColonnes, RS_NbSeancesCourt, "Séances");
TQ_RESSOURCE(CatalogueColonnes, RS_NbSeances, "Nombre de séances");
// Shared by the state columns of three tables: ColCoursEtat, ColArcSMSEtat and ColEtatDR.
TQ_RESSOURCE(CatalogueColonnes, RS_Etat, "État");
TQ_RESSOURCE(CatalogueColonnes, RS_TypologieCourt, "Typo.");
TQ_RESSOURCE(CatalogueColonnes, RS_Typologie, "Typologie");
TQ_RESSOURCE(CatalogueColonnes, RS_CouleurCourt, "Coul.");
TQ_RESSOURCE(CatalogueColonnes, RS_Couleur, "Couleur");
TQ_RESSOURCE(CatalogueColonnes, RS_MatiereCourt, "Mat.");
TQ_RESSOURCE(CatalogueColonnes, RS_Matiere, "Matière");
TQ_RESSOURCE(CatalogueColonnes, RS_ProfesseurCourt, "Prof.");
TQ_RESSOURCE(CatalogueColonnes, RS_Professeur, "Professeur");
TQ_RESSOURCE(CatalogueColonnes, RS_Classe, "Classe");
TQ_RESSOURCE(CatalogueColonnes, RS_Salle, "Salle");
TQ_RESSOURCE(CatalogueColonnes, RS_Site, "Site");
TQ_RESSOURCE(CatalogueColonnes, RS_EffectifCourt, "Eff.");
TQ_RESSOURCE(CatalogueColonnes, RS_Effectif, "Effectif");
TQ_RESSOURCE(CatalogueColonnes, RS_EffectifCalculeCourt, "Eff. c.");
TQ_RESSOURCE(CatalogueColonnes, RS_EffectifCalcule, "Effectif calculé");
TQ_RESSOURCE(CatalogueColonnes, RS_EffectifSaisiCourt, "Eff. s.");
TQ_RESSOURCE(CatalogueColonnes, RS_EffectifSaisi, "Effectif saisi");
TQ_RESSOURCE(CatalogueColonnes, RS_PonderationCourt, "Pond.");
TQ_RESSOURCE(CatalogueColonnes, RS_Ponderation, "Pondération");
TQ_RESSOURCE(CatalogueColonnes, RS_PonderationT2Court, "Pond. T2");
TQ_RESSOURCE(CatalogueColonnes, RS_PonderationT2, "Pondération T2");
// Six column tables take this pair of titles: those of lists 0/1, 4/5, 6/7, 8/9, 12/13 and 14/15.
// The table of lists 10/11 has no such column.
TQ_RESSOURCE(CatalogueColonnes, RS_ProprietaireCourt, "Propr.");
TQ_RESSOURCE(CatalogueColonnes, RS_Proprietaire, "Propriétaire");
TQ_RESSOURCE(CatalogueColonnes, RS_Profil, "Profil");
TQ_RESSOURCE(CatalogueColonnes, RS_Memo, "Mémo");
// The short form stops after "rés" without a point, because the point would be a ninth character.
TQ_RESSOURCE(CatalogueColonnes, RS_DemandeReservationCourt, "Dem. rés");
TQ_RESSOURCE(CatalogueColonnes, RS_DemandeReservation, "Demande de réservation");
TQ_RESSOURCE(CatalogueColonnes, RS_ExportVornexaCourt, "Export");
TQ_RESSOURCE(CatalogueColonnes, RS_ExportVornexa, "État de l'export Vornexa");
TQ_RESSOURCE(CatalogueColonnes, RS_DernierModifiantCourt, "Modif.");
TQ_RESSOURCE(CatalogueColonnes, RS_DernierModifiant, "Dernier modifiant");
// This pair and the next one belong to two separate columns, ColCoursDateModif and
// ColCoursDerniereModif. Both short forms use the full 8 characters, and their first word is what
// tells them apart in a narrow heading.
TQ_RESSOURCE(CatalogueColonnes, RS_DateModificationCourt, "Date mod");
TQ_RESSOURCE(CatalogueColonnes, RS_DateModification, "Date de modification");
TQ_RESSOURCE(CatalogueColonnes, RS_DerniereModificationCourt, "Dern. mo");
TQ_RESSOURCE(CatalogueColonnes, RS_DerniereModification, "Dernière modification");
TQ_RESSOURCE(CatalogueColonnes, RS_RespecterPauseCourt, "Pause");
TQ_RESSOURCE(CatalogueColonnes, RS_RespecterPause, "Respecter la pause");
// Serves as both titles of the code column in six tables, those of lists 0/1, 2/3, 4/5, 6/7, 8/9
// and 10/11.
TQ_RESSOURCE(CatalogueColonnes, RS_Code, "Code");
TQ_RESSOURCE(CatalogueColonnes, RS_Libelle, "Libellé");
// The most widely shared text here: eleven column tables use it for both titles. It has 7
// characters, so a replacement has one character to spare before the short title would be cut.
TQ_RESSOURCE(CatalogueColonnes, RS_Famille, "Famille");
TQ_RESSOURCE(CatalogueColonnes, RS_ImprimableCourt, "Impr.");
TQ_RESSOURCE(CatalogueColonnes, RS_Imprimable, "Imprimable");
TQ_RESSOURCE(CatalogueColonnes, RS_CoefficientCourt, "Coeff.");
TQ_RESSOURCE(CatalogueColonnes, RS_Coefficient, "Coefficient");
TQ_RESSOURCE(CatalogueColonnes, RS_MHJCourt, "MHJ");
TQ_RESSOURCE(CatalogueColonnes, RS_MHJ, "Max. hor. jour");
TQ_RESSOURCE(CatalogueColonnes, RS_MHHCourt, "MHH");
TQ_RESSOURCE(CatalogueColonnes, RS_MHH, "Max. hor. hebdo.");
// Written without a space after the point to stay at 8 characters; "Lib. long" would be 9 and lose
// its last letter.
TQ_RESSOURCE(CatalogueColonnes, RS_LibelleLongCourt, "Lib.long");
TQ_RESSOURCE(CatalogueColonnes, RS_LibelleLong, "Libellé long");
TQ_RESSOURCE(CatalogueColonnes, RS_VisibleCourt, "Vis.");
TQ_RESSOURCE(CatalogueColonnes, RS_Visible, "Visible");
TQ_RESSOURCE(CatalogueColonnes, RS_PubliableCourt, "Publ.");
TQ_RESSOURCE(CatalogueColonnes, RS_Publiable, "Publiable");
TQ_RESSOURCE(CatalogueColonnes, RS_IdentifiantCourt, "Ident.");
TQ_RESSOURCE(CatalogueColonnes, RS_Identifiant, "Identifiant");
TQ_RESSOURCE(CatalogueColonnes, RS_CategorieCourt, "Catég.");
TQ_RESSOURCE(CatalogueColonnes, RS_Categorie, "Catégorie");
TQ_RESSOURCE(CatalogueColonnes, RS_DefautCourt, "Défaut");
TQ_RESSOURCE(CatalogueColonnes, RS_Defaut, "Par défaut");
TQ_RESSOURCE(CatalogueColonnes, RS_DestinataireCourt, "Dest.");
TQ_RESSOURCE(CatalogueColonnes, RS_Destinataire, "Destinataire");
TQ_RESSOURCE(CatalogueColonnes, RS_Date, "Date");
TQ_RESSOURCE(CatalogueColonnes, RS_Modele, "Modèle");
TQ_RESSOURCE(CatalogueColonnes, RS_Cumul, "Cumul");
TQ_RESSOURCE(CatalogueColonnes, RS_TelephoneCourt, "Tél.");
TQ_RESSOURCE(CatalogueColonnes, RS_Telephone, "Téléphone");
// Same wording as RS_NombreSalles further down, but a separate entry: this one titles
// ColArcSMSNombre, the other ColSalleNb, so either can change without the other.
TQ_RESSOURCE(CatalogueColonnes, RS_Nombre, "Nombre");
TQ_RESSOURCE(CatalogueColonnes, RS_Cout, "Coût");
TQ_RESSOURCE(CatalogueColonnes, RS_CiviliteCourt, "Civ.");
TQ_RESSOURCE(CatalogueColonnes, RS_Civilite, "Civilité");
TQ_RESSOURCE(CatalogueColonnes, RS_Nom, "Nom");
// The full title has 11 characters; the short form is simply its first 8, which is also what
// cutting the full title would give.
TQ_RESSOURCE(CatalogueColonnes, RS_NomCompletCourt, "Nom comp");
TQ_RESSOURCE(CatalogueColonnes, RS_NomComplet, "Nom complet");
TQ_RESSOURCE(CatalogueColonnes, RS_Prenom, "Prénom");
TQ_RESSOURCE(CatalogueColonnes, RS_EmailCourt, "E-mail");
TQ_RESSOURCE(CatalogueColonnes, RS_Email, "Adresse e-mail");
TQ_RESSOURCE(CatalogueColonnes, RS_Apport, "Apport");
TQ_RESSOURCE(CatalogueColonnes, RS_NbMoisCourt, "Mois");
TQ_RESSOURCE(CatalogueColonnes, RS_NbMois, "Nombre de mois");
TQ_RESSOURCE(CatalogueColonnes, RS_QuotiteMensuelleCourt, "Quot. m.");
TQ_RESSOURCE(CatalogueColonnes, RS_QuotiteMensuelle, "Quotité mensuelle");
TQ_RESSOURCE(CatalogueColonnes, RS_ModeCalculCourt, "Calcul");
TQ_RESSOURCE(CatalogueColonnes, RS_ModeCalcul, "Mode de calcul");
TQ_RESSOURCE(CatalogueColonnes, RS_Statut, "Statut");
// This short form and RS_T1MaxCycleCourt both fill the 8 characters and differ in the last letter
// alone, h for the weekly maximum and c for the one per cycle. Shortening either would make the
// two headings alike.
TQ_RESSOURCE(CatalogueColonnes, RS_T1MaxHebdoCourt, "T1 max h");
TQ_RESSOURCE(CatalogueColonnes, RS_T1MaxHebdo, "T1 maximum hebdomadaire");
TQ_RESSOURCE(CatalogueColonnes, RS_T1MaxCycleCourt, "T1 max c");
TQ_RESSOURCE(CatalogueColonnes, RS_T1MaxCycle, "T1 maximum par cycle");
TQ_RESSOURCE(CatalogueColonnes, RS_T1AnnuelCourt, "T1 an.");
TQ_RESSOURCE(CatalogueColonnes, RS_T1Annuel, "T1 annuel");
TQ_RESSOURCE(CatalogueColonnes, RS_T2ThAnnuelCourt, "T2 an.");
TQ_RESSOURCE(CatalogueColonnes, RS_T2ThAnnuel, "T2 conventionnel annuel");
TQ_RESSOURCE(CatalogueColonnes, RS_T3MinCourt, "T3 min");
TQ_RESSOURCE(CatalogueColonnes, RS_T3Min, "T3 minimum");
TQ_RESSOURCE(CatalogueColonnes, RS_T3AnnuelCourt, "T3 an.");
TQ_RESSOURCE(CatalogueColonnes, RS_T3Annuel, "T3 annuel");
TQ_RESSOURCE(CatalogueColonnes, RS_T3AnnuelPourHSCourt, "T3 HS");
TQ_RESSOURCE(CatalogueColonnes, RS_T3AnnuelPourHS, "T3 annuel pour les heures sup.");
// Short and full title are the same text here, as for RS_A2: the column tables pass the one
// constant twice.
TQ_RESSOURCE(CatalogueColonnes, RS_A1, "A1");
TQ_RESSOURCE(CatalogueColonnes, RS_Total1, "Total 1");
TQ_RESSOURCE(CatalogueColonnes, RS_T1DisponibleCourt, "T1 disp.");
TQ_RESSOURCE(CatalogueColonnes, RS_T1Disponible, "T1 disponible");
TQ_RESSOURCE(CatalogueColonnes, RS_T3DisponibleCourt, "T3 disp.");
TQ_RESSOURCE(CatalogueColonnes, RS_T3Disponible, "T3 disponible");
TQ_RESSOURCE(CatalogueColonnes, RS_TempsDisponibleCourt, "Disp.");
TQ_RESSOURCE(CatalogueColonnes, RS_TempsDisponible, "Temps disponible");
TQ_RESSOURCE(CatalogueColonnes, RS_HSSCourt, "HSS");
TQ_RESSOURCE(CatalogueColonnes, RS_HSS, "Heures sup. à la semaine");
TQ_RESSOURCE(CatalogueColonnes, RS_HSACourt, "HSA");
TQ_RESSOURCE(CatalogueColonnes, RS_HSA, "Heures sup. à l'année");
TQ_RESSOURCE(CatalogueColonnes, RS_A2, "A2");
TQ_RESSOURCE(CatalogueColonnes, RS_HCCourt, "HC");
TQ_RESSOURCE(CatalogueColonnes, RS_HC, "Heures complémentaires");
// The titles of the T1, A1 and A2 columns of this kind are resources, while the matching T2
// column, ColProfT2ThRealise, has its "T2 r" and "T2 réal." written in the column table. A change
// of wording here has to be made there as well to keep the headings alike.
TQ_RESSOURCE(CatalogueColonnes, RS_T1RealiseCourt, "T1 r");
TQ_RESSOURCE(CatalogueColonnes, RS_T1Realise, "T1 réal.");
TQ_RESSOURCE(CatalogueColonnes, RS_A1RealiseCourt, "A1 r");
TQ_RESSOURCE(CatalogueColonnes, RS_A1Realise, "A1 réal.");
TQ_RESSOURCE(CatalogueColonnes, RS_Total1RealiseCourt, "Tot.1 r");
TQ_RESSOURCE(CatalogueColonnes, RS_Total1Realise, "Total 1 réalisé");
TQ_RESSOURCE(CatalogueColonnes, RS_A2RealiseCourt, "A2 r");
TQ_RESSOURCE(CatalogueColonnes, RS_A2Realise, "A2 réal.");
// Exactly 8 characters with its space, so it can still serve as the short title too.
TQ_RESSOURCE(CatalogueColonnes, RS_EcartT3, "Écart T3");
TQ_RESSOURCE(CatalogueColonnes, RS_T1RestantCourt, "T1 rest.");
TQ_RESSOURCE(CatalogueColonnes, RS_T1Restant, "T1 restant");
TQ_RESSOURCE(CatalogueColonnes, RS_T2ThRestantCourt, "T2 rest.");
TQ_RESSOURCE(CatalogueColonnes, RS_T2ThRestant, "T2 conv. restant");
TQ_RESSOURCE(CatalogueColonnes, RS_T3RestantCourt, "T3 rest.");
TQ_RESSOURCE(CatalogueColonnes, RS_T3Restant, "T3 restant");
TQ_RESSOURCE(CatalogueColonnes, RS_A1RestantCourt, "A1 rest.");
TQ_RESSOURCE(CatalogueColonnes, RS_A1Restant, "A1 restant");
// The space after the point is left out to keep the text at 8 characters, unlike
// RS_Total1RealiseCourt, which has room for the figure 1.
TQ_RESSOURCE(CatalogueColonnes, RS_Total1RestantCourt, "Tot.rest");
TQ_RESSOURCE(CatalogueColonnes, RS_Total1Restant, "Total 1 restant");
TQ_RESSOURCE(CatalogueColonnes, RS_A2RestantCourt, "A2 rest.");
TQ_RESSOURCE(CatalogueColonnes, RS_A2Restant, "A2 restant");
TQ_RESSOURCE(CatalogueColonnes, RS_ApportAnnuelCourt, "App. an.");
TQ_RESSOURCE(CatalogueColonnes, RS_ApportAnnuel, "Apport annuel");
// Shared by the annual occupation columns of four tables (lists 4/5, 6/7, 8/9 and 10/11), whose
// names do not all end alike: ColProfOccAnnuel and ColClasseOccAnnuel, but ColGroupeOccAnnuelle
// and ColSalleOccAnnuelle.
TQ_RESSOURCE(CatalogueColonnes, RS_OccupationAnnuelleCourt, "Occ. an.");
TQ_RESSOURCE(CatalogueColonnes, RS_OccupationAnnuelle, "Occupation annuelle");
TQ_RESSOURCE(CatalogueColonnes, RS_OccupationPondereeCourt, "Occ. p.");
TQ_RESSOURCE(CatalogueColonnes, RS_OccupationPonderee, "Occupation pondérée");
TQ_RESSOURCE(CatalogueColonnes, RS_EcartAnnuelCourt, "Écart an");
TQ_RESSOURCE(CatalogueColonnes, RS_EcartAnnuel, "Écart annuel");
TQ_RESSOURCE(CatalogueColonnes, RS_OccupationPeriodeCourt, "Occ. pér");
TQ_RESSOURCE(CatalogueColonnes, RS_OccupationPeriode, "Occupation sur la période");
TQ_RESSOURCE(CatalogueColonnes, RS_NbJoursPresenceCourt, "Jours");
TQ_RESSOURCE(CatalogueColonnes, RS_NbJoursPresence, "Nombre de jours de présence");
TQ_RESSOURCE(CatalogueColonnes, RS_PresentsCourt, "Prés.");
TQ_RESSOURCE(CatalogueColonnes, RS_Presents, "Présents");
TQ_RESSOURCE(CatalogueColonnes, RS_MotDePasseCourt, "MdP");
TQ_RESSOURCE(CatalogueColonnes, RS_MotDePasse, "Mot de passe");
TQ_RESSOURCE(CatalogueColonnes, RS_JoursParAnMaximumCourt, "J/an max");
TQ_RESSOURCE(CatalogueColonnes, RS_JoursParAnMaximum, "Jours par an au maximum");
TQ_RESSOURCE(CatalogueColonnes, RS_JoursParSemaineMaximumCourt, "J/sem mx");
TQ_RESSOURCE(CatalogueColonnes, RS_JoursParSemaineMaximum, "Jours par semaine au maximum");
// The full title that goes with this one is the longest of the catalogue, 36 of the 40 characters
// allowed.
TQ_RESSOURCE(CatalogueColonnes, RS_DemiJoursParSemaineMaximumCourt, "DJ/sem.");
TQ_RESSOURCE(CatalogueColonnes, RS_DemiJoursParSemaineMaximum, "Demi-journées par semaine au maximum");
// The same short text as RS_DiplomeCourt. The plural pair titles ColProfDiplomes, the singular
// pair the columns of the statistics lists and ColDiplomeDR.
TQ_RESSOURCE(CatalogueColonnes, RS_DiplomesCourt, "Dipl.");
TQ_RESSOURCE(CatalogueColonnes, RS_Diplomes, "Diplômes");
TQ_RESSOURCE(CatalogueColonnes, RS_SMS, "SMS");
TQ_RESSOURCE(CatalogueColonnes, RS_Cursus, "Cursus");
TQ_RESSOURCE(CatalogueColonnes, RS_CalendrierCourt, "Cal.");
TQ_RESSOURCE(CatalogueColonnes, RS_Calendrier, "Calendrier");
TQ_RESSOURCE(CatalogueColonnes, RS_HeuresElevesCourt, "HE");
TQ_RESSOURCE(CatalogueColonnes, RS_HeuresEleves, "Heures élèves");
TQ_RESSOURCE(CatalogueColonnes, RS_LiensElevesCourt, "Élèves");
TQ_RESSOURCE(CatalogueColonnes, RS_LiensEleves, "Liens avec les élèves");
TQ_RESSOURCE(CatalogueColonnes, RS_NaissanceCourt, "Naiss.");
TQ_RESSOURCE(CatalogueColonnes, RS_Naissance, "Date de naissance");
TQ_RESSOURCE(CatalogueColonnes, RS_Sexe, "Sexe");
TQ_RESSOURCE(CatalogueColonnes, RS_TD, "TD");
TQ_RESSOURCE(CatalogueColonnes, RS_Option, "Option");
TQ_RESSOURCE(CatalogueColonnes, RS_Majeur, "Majeur");
TQ_RESSOURCE(CatalogueColonnes, RS_NumeroNationalCourt, "N° nat.");
TQ_RESSOURCE(CatalogueColonnes, RS_NumeroNational, "Numéro national");
TQ_RESSOURCE(CatalogueColonnes, RS_Groupes, "Groupes");
TQ_RESSOURCE(CatalogueColonnes, RS_NombreSallesCourt, "Nb");
TQ_RESSOURCE(CatalogueColonnes, RS_NombreSalles, "Nombre");
TQ_RESSOURCE(CatalogueColonnes, RS_Acces, "Accès");
// The final r is what keeps this short title apart from RS_EmailCourt, and it is the eighth
// character.
TQ_RESSOURCE(CatalogueColonnes, RS_EmailResponsableCourt, "E-mail r");
TQ_RESSOURCE(CatalogueColonnes, RS_EmailResponsable, "E-mail du responsable");
TQ_RESSOURCE(CatalogueColonnes, RS_DiplomeCourt, "Dipl.");
TQ_RESSOURCE(CatalogueColonnes, RS_Diplome, "Diplôme");
TQ_RESSOURCE(CatalogueColonnes, RS_DureeEnseigneeCourt, "Enseign.");
TQ_RESSOURCE(CatalogueColonnes, RS_DureeEnseignee, "Durée enseignée");
TQ_RESSOURCE(CatalogueColonnes, RS_DureeSurFeriesCourt, "Fériés");
TQ_RESSOURCE(CatalogueColonnes, RS_DureeSurFeries, "Durée sur les jours fériés");
// Used by four statistics tables. In three of them the column is named ColDureeNonPlaces with a
// suffix, in the fourth ColNonPlacesSS.
TQ_RESSOURCE(CatalogueColonnes, RS_DureeNonPlaceeCourt, "Non pl.");
TQ_RESSOURCE(CatalogueColonnes, RS_DureeNonPlacee, "Durée non placée");
TQ_RESSOURCE(CatalogueColonnes, RS_DureePondereeCourt, "Pondérée");
TQ_RESSOURCE(CatalogueColonnes, RS_DureePonderee, "Durée pondérée");
TQ_RESSOURCE(CatalogueColonnes, RS_DureeTotaleCourt, "Total");
TQ_RESSOURCE(CatalogueColonnes, RS_DureeTotale, "Durée totale");
TQ_RESSOURCE(CatalogueColonnes, RS_EcartApportCourt, "Éc. app.");
TQ_RESSOURCE(CatalogueColonnes, RS_EcartApport, "Écart sur l'apport");
TQ_RESSOURCE(CatalogueColonnes, RS_ComposanteCourt, "Comp.");
TQ_RESSOURCE(CatalogueColonnes, RS_Composante, "Composante");
TQ_RESSOURCE(CatalogueColonnes, RS_EnseignantCourt, "Ens.");
TQ_RESSOURCE(CatalogueColonnes, RS_Enseignant, "Enseignant");
TQ_RESSOURCE(CatalogueColonnes, RS_SemainesCourt, "Sem.");
TQ_RESSOURCE(CatalogueColonnes, RS_Semaines, "Semaines");
TQ_RESSOURCE(CatalogueColonnes, RS_Place, "Place");
TQ_RESSOURCE(CatalogueColonnes, RS_CapaciteCourt, "Capac.");
TQ_RESSOURCE(CatalogueColonnes, RS_Capacite, "Capacité");
TQ_RESSOURCE(CatalogueColonnes, RS_ComparaisonSallesCourt, "Compar.");
TQ_RESSOURCE(CatalogueColonnes, RS_ComparaisonSalles, "Comparaison des salles");
TQ_RESSOURCE(CatalogueColonnes, RS_SallesAffecteesCourt, "Affect.");
TQ_RESSOURCE(CatalogueColonnes, RS_SallesAffectees, "Salles affectées");
// The same text as RS_Cours, kept as its own entry: RS_Cours titles the placeholder ColCoursBidon,
// this one the real column ColCoursAssocieDR.
TQ_RESSOURCE(CatalogueColonnes, RS_CoursAssocieCourt, "Cours");
TQ_RESSOURCE(CatalogueColonnes, RS_CoursAssocie, "Cours associé");
TQ_RESSOURCE(CatalogueColonnes, RS_DateTraitementCourt, "Traité");
TQ_RESSOURCE(CatalogueColonnes, RS_DateTraitement, "Date de traitement");
// Titles ColTraiterPar, whose name is spelled differently from this constant. Tables and stored
// settings go by the column's name, not by the name of its text.
TQ_RESSOURCE(CatalogueColonnes, RS_TraiteParCourt, "Par");
TQ_RESSOURCE(CatalogueColonnes, RS_TraitePar, "Traité par");
TQ_RESSOURCE(CatalogueColonnes, RS_PromotionCourt, "Promo");
TQ_RESSOURCE(CatalogueColonnes, RS_Promotion, "Promotion");
// This text and the next one are used by the table of list 28 alone.
TQ_RESSOURCE(CatalogueColonnes, RS_Debut, "Début");
TQ_RESSOURCE(CatalogueColonnes, RS_Fin, "Fin");

namespace {

using TTailles = std::array<int32_t, 8>;
// Sizes of the placeholder rows of the ordinary lists. Size 8 counts beyond the placeholder
// itself: TailleImpressionParDefaut falls back on the placeholder's when a name is not declared in
// the list, so 100 is the printed size an undeclared column gets there. In every set of this
// group, sizes 4 to 7 are equal.
constexpr TTailles kTaillesBidon{40, 40, 40, 40, 40, 40, 40, 100};
// The placeholders of lists 16 to 23 take zeros, so the fallback printed size of an undeclared
// column in those lists is 0 instead of 100.
constexpr TTailles kTaillesBidonStatistique{0, 0, 0, 0, 0, 0, 0, 0};
// Used by the two colour columns, ColCoursCouleur and ColMatiereCouleur. These are the narrowest
// display sizes of the real columns.
constexpr TTailles kTaillesCouleur{18, 22, 22, 30, 30, 30, 30, 80};
// Serves short texts of a fairly fixed length, beyond the codes themselves: identifiers, telephone
// numbers, passwords, titles of address and the national number.
constexpr TTailles kTaillesCode{60, 70, 80, 100, 100, 100, 100, 300};
// The general set for a named thing: subjects, teachers, classes and rooms shown in a row of
// another list take it, as do the labels of the lists' own items. Its printed size, 750, is the
// largest here, equal to that of kTaillesNom.
constexpr TTailles kTaillesLibelle{120, 130, 150, 170, 170, 170, 170, 750};
// For free or long text: long labels, memos and the complete names of teachers, classes and rooms.
// On screen it is the widest set, but its printed size of 500 stays below the 750 of
// kTaillesLibelle, so the two cannot be ranked by one size.
constexpr TTailles kTaillesLibelleLong{270, 230, 300, 490, 490, 490, 490, 500};
// For the name column of people, classes, groups and rooms, and for recipients. It is wider on
// screen than kTaillesLibelle, 250 against 170 at size 4, and prints at the same 750.
constexpr TTailles kTaillesNom{150, 170, 205, 250, 250, 250, 250, 750};
// The set most columns of lists 4 and 5 take, for figures and also for short states such as
// ColCoursEtat. Changing it therefore moves many columns at once.
constexpr TTailles kTaillesNombre{50, 55, 60, 70, 70, 70, 70, 150};
// Each display size is 10 more than in kTaillesNombre (60 against 50 at size 1, 80 against 70 at
// size 4), and the printed size is 200 against 150.
constexpr TTailles kTaillesDuree{60, 65, 70, 80, 80, 80, 80, 200};
// For the figures of lists 16 to 23. The printed size, 40, is smaller than any of the display
// sizes, so it must not be derived from them.
constexpr TTailles kTaillesStatistique{70, 80, 90, 110, 110, 110, 110, 40};
// The text columns of lists 16 to 23 have the display sizes of kTaillesLibelle, but print at 300
// instead of 750. This is why the two sets are separate.
constexpr TTailles kTaillesTexteStatistique{120, 130, 150, 170, 170, 170, 170, 300};
// For yes or no columns and other very short contents, such as ColEleveSexe and
// ColCoursRegroupement. It prints at 80, like the colour columns.
constexpr TTailles kTaillesCase{30, 35, 40, 45, 45, 45, 45, 80};
// Also used by columns that hold a moment or a place in time and not a plain date, such as
// ColCoursJourHeure, ColPeriodeDC and ColPlaceDR.
constexpr TTailles kTaillesDate{70, 80, 90, 100, 100, 100, 100, 200};
// For secondary text such as families, profiles, owners and sites; narrower than kTaillesLibelle
// on screen (100 against 120 at size 1) and in print (500 against 750).
constexpr TTailles kTaillesTexte{100, 110, 130, 150, 150, 150, 150, 500};
// Close to kTaillesNom on screen, differing at size 3 only (200 against 205), but printed at 600
// instead of 750.
constexpr TTailles kTaillesEmail{150, 170, 200, 250, 250, 250, 250, 600};

// A title taken from a resource. The address of the string is kept, not its text, so the argument
// has to be an object that outlives the tables, as the resources above do. A title given as {} in
// the tables has neither a resource nor a fixed text.
constexpr TTitreColonne R(const TChaineRessource& r) { return {&r, nullptr}; }
// A title written directly in the table, with no resource behind it. Used just for some T1, T2 and
// T3 columns of lists 4 and 5. The pointer is kept, so the argument should be a literal.
constexpr TTitreColonne F(const char* texte) { return {nullptr, texte}; }

// Each row gives the name, the short title, the title and the sizes. The name matters most: the
// catalogue is keyed on list and name, and a stored record carries the name, so a renamed row no
// longer matches what users have saved. ColCoursBidon is the one placeholder with titles; those of
// the other tables have none. Of the real columns, ColCoursDuree, ColCoursMatiere and ColCoursProf
// cannot be hidden in list 14 but can be in list 15, and ColCoursJourHeure alone is named in
// kConsultation.
const TDeclarationColonne kColonnes14_15[] = {
    {"ColCoursBidon", R(CatalogueColonnes_RS_Cours), R(CatalogueColonnes_RS_Cours), kTaillesBidon},
    {"ColCoursRegroupement", R(CatalogueColonnes_RS_RegroupementCourt),
     R(CatalogueColonnes_RS_Regroupement), kTaillesCase},
    {"ColCoursDuree", R(CatalogueColonnes_RS_Duree), R(CatalogueColonnes_RS_Duree), kTaillesDuree},
    {"ColCoursDureePlaceeSurPeriode", R(CatalogueColonnes_RS_DureePlaceePeriodeCourt),
     R(CatalogueColonnes_RS_DureePlaceePeriode), kTaillesDuree},
    {"ColCoursDureeAnnuelle", R(CatalogueColonnes_RS_DureeAnnuelleCourt),
     R(CatalogueColonnes_RS_DureeAnnuelle), kTaillesDuree},
    {"ColCoursPeriode", R(CatalogueColonnes_RS_Periode), R(CatalogueColonnes_RS_Periode), kTaillesDate},
    {"ColCoursJourHeure", R(CatalogueColonnes_RS_JourHeureCourt), R(CatalogueColonnes_RS_JourHeure), kTaillesDate},
    {"ColCoursFractionnement", R(CatalogueColonnes_RS_FractionnementCourt),
     R(CatalogueColonnes_RS_Fractionnement), kTaillesNombre},
    {"ColCoursMobile", R(CatalogueColonnes_RS_Mobile), R(CatalogueColonnes_RS_Mobile), kTaillesCase},
    {"ColCoursNbSeance", R(CatalogueColonnes_RS_NbSeancesCourt), R(CatalogueColonnes_RS_NbSeances), kTaillesNombre},
    {"ColCoursEtat", R(CatalogueColonnes_RS_Etat), R(CatalogueColonnes_RS_Etat), kTaillesNombre},
    {"ColCoursTypologie", R(CatalogueColonnes_RS_TypologieCourt), R(CatalogueColonnes_RS_Typologie), kTaillesTexte},
    {"ColCoursCouleur", R(CatalogueColonnes_RS_CouleurCourt), R(CatalogueColonnes_RS_Couleur), kTaillesCouleur},
    {"ColCoursMatiere", R(CatalogueColonnes_RS_MatiereCourt), R(CatalogueColonnes_RS_Matiere), kTaillesLibelle},
    {"ColCoursProf", R(CatalogueColonnes_RS_ProfesseurCourt), R(CatalogueColonnes_RS_Professeur), kTaillesLibelle},
    {"ColCoursClasse", R(CatalogueColonnes_RS_Classe), R(CatalogueColonnes_RS_Classe), kTaillesLibelle},
    {"ColCoursSalle", R(CatalogueColonnes_RS_Salle), R(CatalogueColonnes_RS_Salle), kTaillesLibelle},
    {"ColCoursSite", R(CatalogueColonnes_RS_Site), R(CatalogueColonnes_RS_Site), kTaillesTexte},
    {"ColCoursEff", R(CatalogueColonnes_RS_EffectifCourt), R(CatalogueColonnes_RS_Effectif), kTaillesNombre},
    {"ColCoursEffCalcule", R(CatalogueColonnes_RS_EffectifCalculeCourt),
     R(CatalogueColonnes_RS_EffectifCalcule), kTaillesNombre},
    {"ColCoursPond", R(CatalogueColonnes_RS_PonderationCourt), R(CatalogueColonnes_RS_Ponderation), kTaillesNombre},
    {"ColCoursPondT2", R(CatalogueColonnes_RS_PonderationT2Court),
     R(CatalogueColonnes_RS_PonderationT2), kTaillesNombre},
    {"ColCoursProprietaire", R(CatalogueColonnes_RS_ProprietaireCourt),
     R(CatalogueColonnes_RS_Proprietaire), kTaillesTexte},
    {"ColCoursProfil", R(CatalogueColonnes_RS_Profil), R(CatalogueColonnes_RS_Profil), kTaillesTexte},
    {"ColCoursMemo", R(CatalogueColonnes_RS_Memo), R(CatalogueColonnes_RS_Memo), kTaillesLibelleLong},
    {"ColCoursDemandeReservation", R(CatalogueColonnes_RS_DemandeReservationCourt),
     R(CatalogueColonnes_RS_DemandeReservation), kTaillesCase},
    {"ColCoursStatusExportVornexa", R(CatalogueColonnes_RS_ExportVornexaCourt),
     R(CatalogueColonnes_RS_ExportVornexa), kTaillesNombre},
    {"ColCoursDernierModifiant", R(CatalogueColonnes_RS_DernierModifiantCourt),
     R(CatalogueColonnes_RS_DernierModifiant), kTaillesTexte},
    {"ColCoursDateModif", R(CatalogueColonnes_RS_DateModificationCourt),
     R(CatalogueColonnes_RS_DateModification), kTaillesDate},
    {"ColCoursDerniereModif", R(CatalogueColonnes_RS_DerniereModificationCourt),
     R(CatalogueColonnes_RS_DerniereModification), kTaillesTexte},
    {"ColCoursRespecterPause", R(CatalogueColonnes_RS_RespecterPauseCourt),
     R(CatalogueColonnes_RS_RespecterPause), kTaillesCase},
};
// Of the fourteen real columns, kAffichees names four for both lists: colour, code, label and
// family. The others are declared but start unshown, as the flag value of this pair lacks the
// shown bit. The label is also in kNonMasquables for list 0, and ColMatiereVisible is the one
// column kept for consultation.
const TDeclarationColonne kColonnes0_1[] = {
    {"ColMatiereBidon", {}, {}, kTaillesBidon},
    {"ColMatiereCouleur", R(CatalogueColonnes_RS_CouleurCourt), R(CatalogueColonnes_RS_Couleur), kTaillesCouleur},
    {"ColMatiereCode", R(CatalogueColonnes_RS_Code), R(CatalogueColonnes_RS_Code), kTaillesCode},
    {"ColMatiereLibelle", R(CatalogueColonnes_RS_Libelle), R(CatalogueColonnes_RS_Libelle), kTaillesLibelle},
    {"ColMatiereFamille", R(CatalogueColonnes_RS_Famille), R(CatalogueColonnes_RS_Famille), kTaillesTexte},
    {"ColMatiereImprimable", R(CatalogueColonnes_RS_ImprimableCourt),
     R(CatalogueColonnes_RS_Imprimable), kTaillesCase},
    {"ColMatiereCoeff", R(CatalogueColonnes_RS_CoefficientCourt),
     R(CatalogueColonnes_RS_Coefficient), kTaillesNombre},
    {"ColMatiereMHJ", R(CatalogueColonnes_RS_MHJCourt), R(CatalogueColonnes_RS_MHJ), kTaillesNombre},
    {"ColMatiereMHH", R(CatalogueColonnes_RS_MHHCourt), R(CatalogueColonnes_RS_MHH), kTaillesNombre},
    {"ColMatiereLibelleLong", R(CatalogueColonnes_RS_LibelleLongCourt),
     R(CatalogueColonnes_RS_LibelleLong), kTaillesLibelleLong},
    {"ColMatiereProprietaire", R(CatalogueColonnes_RS_ProprietaireCourt),
     R(CatalogueColonnes_RS_Proprietaire), kTaillesTexte},
    {"ColMatiereProfil", R(CatalogueColonnes_RS_Profil), R(CatalogueColonnes_RS_Profil), kTaillesTexte},
    {"ColMatiereVisible", R(CatalogueColonnes_RS_VisibleCourt), R(CatalogueColonnes_RS_Visible), kTaillesCase},
    {"ColMatierePubliable", R(CatalogueColonnes_RS_PubliableCourt), R(CatalogueColonnes_RS_Publiable), kTaillesCase},
    {"ColMatiereIdentifiant", R(CatalogueColonnes_RS_IdentifiantCourt),
     R(CatalogueColonnes_RS_Identifiant), kTaillesCode},
};
// The flag value of lists 2 and 3 already has the shown bit, so these columns need no row in
// kAffichees. The label cannot be hidden in list 2. None of the names is in kConsultation, so in
// consultation mode the whole pair loses its consultation flag.
const TDeclarationColonne kColonnes2_3[] = {
    {"ColModuleBidon", {}, {}, kTaillesBidon},
    {"ColModuleCode", R(CatalogueColonnes_RS_Code), R(CatalogueColonnes_RS_Code), kTaillesCode},
    {"ColModuleLibelle", R(CatalogueColonnes_RS_Libelle), R(CatalogueColonnes_RS_Libelle), kTaillesLibelle},
    {"ColModuleFamille", R(CatalogueColonnes_RS_Famille), R(CatalogueColonnes_RS_Famille), kTaillesTexte},
    {"ColModuleDuree", R(CatalogueColonnes_RS_Duree), R(CatalogueColonnes_RS_Duree), kTaillesDuree},
};
// A single list, without a partner. Its three real columns are all in kNonMasquables, so none of
// them can be hidden. In consultation mode the label and the category keep their flag, and
// ColCourrierDefaut does not.
const TDeclarationColonne kColonnes26[] = {
    {"ColCourrierBidon", {}, {}, kTaillesBidon},
    {"ColCourrierLibelle", R(CatalogueColonnes_RS_Libelle), R(CatalogueColonnes_RS_Libelle), kTaillesLibelle},
    {"ColCourrierCategorie", R(CatalogueColonnes_RS_CategorieCourt),
     R(CatalogueColonnes_RS_Categorie), kTaillesTexte},
    {"ColCourrierDefaut", R(CatalogueColonnes_RS_DefautCourt), R(CatalogueColonnes_RS_Defaut), kTaillesCase},
};
// The six real columns of list 27 are all in kNonMasquables. None is in kConsultation, so a new
// column here needs a row in the first table to behave like its neighbours, and none in the
// second.
const TDeclarationColonne kColonnes27[] = {
    {"ColArcCourrierBidon", {}, {}, kTaillesBidon},
    {"ColArcCourrierClasse", R(CatalogueColonnes_RS_Classe), R(CatalogueColonnes_RS_Classe), kTaillesLibelle},
    {"ColArcCourrierDestinataire", R(CatalogueColonnes_RS_DestinataireCourt),
     R(CatalogueColonnes_RS_Destinataire), kTaillesNom},
    {"ColArcCourrierDate", R(CatalogueColonnes_RS_Date), R(CatalogueColonnes_RS_Date), kTaillesDate},
    {"ColArcCourrierModele", R(CatalogueColonnes_RS_Modele), R(CatalogueColonnes_RS_Modele), kTaillesLibelle},
    {"ColArcCourrierCategorie", R(CatalogueColonnes_RS_CategorieCourt),
     R(CatalogueColonnes_RS_Categorie), kTaillesTexte},
    {"ColArcCourrierCumul", R(CatalogueColonnes_RS_Cumul), R(CatalogueColonnes_RS_Cumul), kTaillesNombre},
};
// Built like the table of list 27: one list, and eight real columns that are all in
// kNonMasquables. The names carry their own prefix, ColArcSMS, so that ColArcSMSDate and
// ColArcCourrierDate stay distinct in the tables that go by name alone.
const TDeclarationColonne kColonnes29[] = {
    {"ColArcSMSBidon", {}, {}, kTaillesBidon},
    {"ColArcSMSDate", R(CatalogueColonnes_RS_Date), R(CatalogueColonnes_RS_Date), kTaillesDate},
    {"ColArcSMSClasse", R(CatalogueColonnes_RS_Classe), R(CatalogueColonnes_RS_Classe), kTaillesLibelle},
    {"ColArcSMSDestinataire", R(CatalogueColonnes_RS_DestinataireCourt),
     R(CatalogueColonnes_RS_Destinataire), kTaillesNom},
    {"ColArcSMSModele", R(CatalogueColonnes_RS_Modele), R(CatalogueColonnes_RS_Modele), kTaillesLibelle},
    {"ColArcSMSTelephone", R(CatalogueColonnes_RS_TelephoneCourt), R(CatalogueColonnes_RS_Telephone), kTaillesCode},
    {"ColArcSMSEtat", R(CatalogueColonnes_RS_Etat), R(CatalogueColonnes_RS_Etat), kTaillesNombre},
    {"ColArcSMSNombre", R(CatalogueColonnes_RS_Nombre), R(CatalogueColonnes_RS_Nombre), kTaillesNombre},
    {"ColArcSMSCout", R(CatalogueColonnes_RS_Cout), R(CatalogueColonnes_RS_Cout), kTaillesNombre},
};
// The largest table. Titles do not identify a column here: ColProfT1 and ColProfT1Periode are both
// headed "T1", and just their names tell them apart, so a search has to go by name.
// ColProfDemiJoursParSemaineMaxi ends in Maxi because the record's name holds 30 characters and
// this one uses them all; a longer name would be cut and no longer equal its declaration.
// ColProfNom and ColProfPresents cannot be hidden in list 4.
const TDeclarationColonne kColonnes4_5[] = {
    {"ColProfBidon", {}, {}, kTaillesBidon},
    {"ColProfCivilite", R(CatalogueColonnes_RS_CiviliteCourt), R(CatalogueColonnes_RS_Civilite), kTaillesCode},
    {"ColProfCode", R(CatalogueColonnes_RS_Code), R(CatalogueColonnes_RS_Code), kTaillesCode},
    {"ColProfNom", R(CatalogueColonnes_RS_Nom), R(CatalogueColonnes_RS_Nom), kTaillesNom},
    {"ColProfNomComplet", R(CatalogueColonnes_RS_NomCompletCourt),
     R(CatalogueColonnes_RS_NomComplet), kTaillesLibelleLong},
    {"ColProfPrenom", R(CatalogueColonnes_RS_Prenom), R(CatalogueColonnes_RS_Prenom), kTaillesLibelle},
    {"ColProfEmail", R(CatalogueColonnes_RS_EmailCourt), R(CatalogueColonnes_RS_Email), kTaillesEmail},
    {"ColProfApport", R(CatalogueColonnes_RS_Apport), R(CatalogueColonnes_RS_Apport), kTaillesNombre},
    {"ColProfNbMois", R(CatalogueColonnes_RS_NbMoisCourt), R(CatalogueColonnes_RS_NbMois), kTaillesNombre},
    {"ColProfQuotiteMensuelle", R(CatalogueColonnes_RS_QuotiteMensuelleCourt),
     R(CatalogueColonnes_RS_QuotiteMensuelle), kTaillesNombre},
    {"ColProfModeCalcul", R(CatalogueColonnes_RS_ModeCalculCourt),
     R(CatalogueColonnes_RS_ModeCalcul), kTaillesNombre},
    {"ColProfT1", F("T1"), F("T1"), kTaillesNombre},
    {"ColProfStatut", R(CatalogueColonnes_RS_Statut), R(CatalogueColonnes_RS_Statut), kTaillesTexte},
    {"ColProfCoefficient", R(CatalogueColonnes_RS_CoefficientCourt),
     R(CatalogueColonnes_RS_Coefficient), kTaillesNombre},
    {"ColProfT2Th", F("T2 cv"), F("T2 conv."), kTaillesNombre},
    {"ColProfT3", F("T3"), F("T3"), kTaillesNombre},
    {"ColProfT1MaxHebdo", R(CatalogueColonnes_RS_T1MaxHebdoCourt),
     R(CatalogueColonnes_RS_T1MaxHebdo), kTaillesNombre},
    {"ColProfT1MaxCycle", R(CatalogueColonnes_RS_T1MaxCycleCourt),
     R(CatalogueColonnes_RS_T1MaxCycle), kTaillesNombre},
    {"ColProfT1Annuel", R(CatalogueColonnes_RS_T1AnnuelCourt), R(CatalogueColonnes_RS_T1Annuel), kTaillesNombre},
    {"ColProfT2ThAnnuel", R(CatalogueColonnes_RS_T2ThAnnuelCourt),
     R(CatalogueColonnes_RS_T2ThAnnuel), kTaillesNombre},
    {"ColProfT3Min", R(CatalogueColonnes_RS_T3MinCourt), R(CatalogueColonnes_RS_T3Min), kTaillesNombre},
    {"ColProfT3Annuel", R(CatalogueColonnes_RS_T3AnnuelCourt), R(CatalogueColonnes_RS_T3Annuel), kTaillesNombre},
    {"ColProfT3AnnuelPourHS", R(CatalogueColonnes_RS_T3AnnuelPourHSCourt),
     R(CatalogueColonnes_RS_T3AnnuelPourHS), kTaillesNombre},
    {"ColProfA1", R(CatalogueColonnes_RS_A1), R(CatalogueColonnes_RS_A1), kTaillesNombre},
    {"ColProfTotal1", R(CatalogueColonnes_RS_Total1), R(CatalogueColonnes_RS_Total1), kTaillesNombre},
    {"ColProfT1Disponible", R(CatalogueColonnes_RS_T1DisponibleCourt),
     R(CatalogueColonnes_RS_T1Disponible), kTaillesNombre},
    {"ColProfT3Disponible", R(CatalogueColonnes_RS_T3DisponibleCourt),
     R(CatalogueColonnes_RS_T3Disponible), kTaillesNombre},
    {"ColProfTempDisponible", R(CatalogueColonnes_RS_TempsDisponibleCourt),
     R(CatalogueColonnes_RS_TempsDisponible), kTaillesNombre},
    {"ColProfHSS", R(CatalogueColonnes_RS_HSSCourt), R(CatalogueColonnes_RS_HSS), kTaillesNombre},
    {"ColProfHSA", R(CatalogueColonnes_RS_HSACourt), R(CatalogueColonnes_RS_HSA), kTaillesNombre},
    {"ColProfA2", R(CatalogueColonnes_RS_A2), R(CatalogueColonnes_RS_A2), kTaillesNombre},
    {"ColProfHC", R(CatalogueColonnes_RS_HCCourt), R(CatalogueColonnes_RS_HC), kTaillesNombre},
    {"ColProfT1Realise", R(CatalogueColonnes_RS_T1RealiseCourt), R(CatalogueColonnes_RS_T1Realise), kTaillesNombre},
    {"ColProfT2ThRealise", F("T2 r"), F("T2 réal."), kTaillesNombre},
    {"ColProfT3Realise", F("T3"), F("T3"), kTaillesNombre},
    {"ColProfA1Realise", R(CatalogueColonnes_RS_A1RealiseCourt), R(CatalogueColonnes_RS_A1Realise), kTaillesNombre},
    {"ColProfTotal1Realise", R(CatalogueColonnes_RS_Total1RealiseCourt),
     R(CatalogueColonnes_RS_Total1Realise), kTaillesNombre},
    {"ColProfA2Realise", R(CatalogueColonnes_RS_A2RealiseCourt), R(CatalogueColonnes_RS_A2Realise), kTaillesNombre},
    {"ColProfEcartT3", R(CatalogueColonnes_RS_EcartT3), R(CatalogueColonnes_RS_EcartT3), kTaillesNombre},
    {"ColProfT1Restant", R(CatalogueColonnes_RS_T1RestantCourt), R(CatalogueColonnes_RS_T1Restant), kTaillesNombre},
    {"ColProfT2ThRestant", R(CatalogueColonnes_RS_T2ThRestantCourt),
     R(CatalogueColonnes_RS_T2ThRestant), kTaillesNombre},
    {"ColProfT3Restant", R(CatalogueColonnes_RS_T3RestantCourt), R(CatalogueColonnes_RS_T3Restant), kTaillesNombre},
    {"ColProfA1Restant", R(CatalogueColonnes_RS_A1RestantCourt), R(CatalogueColonnes_RS_A1Restant), kTaillesNombre},
    {"ColProfTotal1Restant", R(CatalogueColonnes_RS_Total1RestantCourt),
     R(CatalogueColonnes_RS_Total1Restant), kTaillesNombre},
    {"ColProfA2Restant", R(CatalogueColonnes_RS_A2RestantCourt), R(CatalogueColonnes_RS_A2Restant), kTaillesNombre},
    {"ColProfFamille", R(CatalogueColonnes_RS_Famille), R(CatalogueColonnes_RS_Famille), kTaillesTexte},
    {"ColProfMHJ", R(CatalogueColonnes_RS_MHJCourt), R(CatalogueColonnes_RS_MHJ), kTaillesNombre},
    {"ColProfMHH", R(CatalogueColonnes_RS_MHHCourt), R(CatalogueColonnes_RS_MHH), kTaillesNombre},
    {"ColProfApportAnnuel", R(CatalogueColonnes_RS_ApportAnnuelCourt),
     R(CatalogueColonnes_RS_ApportAnnuel), kTaillesNombre},
    {"ColProfOccAnnuel", R(CatalogueColonnes_RS_OccupationAnnuelleCourt),
     R(CatalogueColonnes_RS_OccupationAnnuelle), kTaillesNombre},
    {"ColProfPond", R(CatalogueColonnes_RS_PonderationCourt), R(CatalogueColonnes_RS_Ponderation), kTaillesNombre},
    {"ColProfOccPond", R(CatalogueColonnes_RS_OccupationPondereeCourt),
     R(CatalogueColonnes_RS_OccupationPonderee), kTaillesNombre},
    {"ColProfEcartAnnuel", R(CatalogueColonnes_RS_EcartAnnuelCourt),
     R(CatalogueColonnes_RS_EcartAnnuel), kTaillesNombre},
    {"ColProfOccPeriode", R(CatalogueColonnes_RS_OccupationPeriodeCourt),
     R(CatalogueColonnes_RS_OccupationPeriode), kTaillesNombre},
    {"ColProfNbJoursPresent", R(CatalogueColonnes_RS_NbJoursPresenceCourt),
     R(CatalogueColonnes_RS_NbJoursPresence), kTaillesNombre},
    {"ColProfPresents", R(CatalogueColonnes_RS_PresentsCourt), R(CatalogueColonnes_RS_Presents), kTaillesCase},
    {"ColProfMotDePasse", R(CatalogueColonnes_RS_MotDePasseCourt), R(CatalogueColonnes_RS_MotDePasse), kTaillesCode},
    {"ColProfT1Periode", F("T1"), F("T1"), kTaillesNombre},
    {"ColProfT2ThPeriode", F("T2 cv"), F("T2 conv."), kTaillesNombre},
    {"ColProfT2ThRealisePeriode", F("T2 r"), F("T2 réal."), kTaillesNombre},
    {"ColProfT3RealisePeriode", F("T3"), F("T3"), kTaillesNombre},
    {"ColProfProprietaire", R(CatalogueColonnes_RS_ProprietaireCourt),
     R(CatalogueColonnes_RS_Proprietaire), kTaillesTexte},
    {"ColProfProfil", R(CatalogueColonnes_RS_Profil), R(CatalogueColonnes_RS_Profil), kTaillesTexte},
    {"ColProfMatiere", R(CatalogueColonnes_RS_MatiereCourt), R(CatalogueColonnes_RS_Matiere), kTaillesLibelle},
    {"ColProfVisible", R(CatalogueColonnes_RS_VisibleCourt), R(CatalogueColonnes_RS_Visible), kTaillesCase},
    {"ColProfPubliable", R(CatalogueColonnes_RS_PubliableCourt), R(CatalogueColonnes_RS_Publiable), kTaillesCase},
    {"ColProfIdentifiant", R(CatalogueColonnes_RS_IdentifiantCourt),
     R(CatalogueColonnes_RS_Identifiant), kTaillesCode},
    {"ColProfJoursParAnMaximum", R(CatalogueColonnes_RS_JoursParAnMaximumCourt),
     R(CatalogueColonnes_RS_JoursParAnMaximum), kTaillesNombre},
    {"ColProfJoursParSemaineMaximum", R(CatalogueColonnes_RS_JoursParSemaineMaximumCourt),
     R(CatalogueColonnes_RS_JoursParSemaineMaximum), kTaillesNombre},
    {"ColProfDemiJoursParSemaineMaxi", R(CatalogueColonnes_RS_DemiJoursParSemaineMaximumCourt),
     R(CatalogueColonnes_RS_DemiJoursParSemaineMaximum), kTaillesNombre},
    {"ColProfDiplomes", R(CatalogueColonnes_RS_DiplomesCourt), R(CatalogueColonnes_RS_Diplomes), kTaillesTexte},
    {"ColProfSMS", R(CatalogueColonnes_RS_SMS), R(CatalogueColonnes_RS_SMS), kTaillesCase},
};
// Three head counts stand side by side, ColClasseEffectif, ColClasseEffSaisi and
// ColClasseEffCalcule, each with its own titles, and all three start shown. The name and
// ColClassePresents cannot be hidden in list 8. In consultation mode ColClasseNom and
// ColClasseVisible keep their flag, the others lose it.
const TDeclarationColonne kColonnes8_9[] = {
    {"ColClasseBidon", {}, {}, kTaillesBidon},
    {"ColClasseCode", R(CatalogueColonnes_RS_Code), R(CatalogueColonnes_RS_Code), kTaillesCode},
    {"ColClasseNom", R(CatalogueColonnes_RS_Nom), R(CatalogueColonnes_RS_Nom), kTaillesNom},
    {"ColClasseNomComplet", R(CatalogueColonnes_RS_NomCompletCourt),
     R(CatalogueColonnes_RS_NomComplet), kTaillesLibelleLong},
    {"ColClasseCursus", R(CatalogueColonnes_RS_Cursus), R(CatalogueColonnes_RS_Cursus), kTaillesTexte},
    {"ColClasseFamille", R(CatalogueColonnes_RS_Famille), R(CatalogueColonnes_RS_Famille), kTaillesTexte},
    {"ColClasseEffectif", R(CatalogueColonnes_RS_EffectifCourt), R(CatalogueColonnes_RS_Effectif), kTaillesNombre},
    {"ColClasseEffSaisi", R(CatalogueColonnes_RS_EffectifSaisiCourt),
     R(CatalogueColonnes_RS_EffectifSaisi), kTaillesNombre},
    {"ColClasseEffCalcule", R(CatalogueColonnes_RS_EffectifCalculeCourt),
     R(CatalogueColonnes_RS_EffectifCalcule), kTaillesNombre},
    {"ColClasseMHJ", R(CatalogueColonnes_RS_MHJCourt), R(CatalogueColonnes_RS_MHJ), kTaillesNombre},
    {"ColClasseMHH", R(CatalogueColonnes_RS_MHHCourt), R(CatalogueColonnes_RS_MHH), kTaillesNombre},
    {"ColClasseOccAnnuel", R(CatalogueColonnes_RS_OccupationAnnuelleCourt),
     R(CatalogueColonnes_RS_OccupationAnnuelle), kTaillesNombre},
    {"ColClasseOccPeriode", R(CatalogueColonnes_RS_OccupationPeriodeCourt),
     R(CatalogueColonnes_RS_OccupationPeriode), kTaillesNombre},
    {"ColClasseCalendrier", R(CatalogueColonnes_RS_CalendrierCourt),
     R(CatalogueColonnes_RS_Calendrier), kTaillesTexte},
    {"ColClasseHE", R(CatalogueColonnes_RS_HeuresElevesCourt), R(CatalogueColonnes_RS_HeuresEleves), kTaillesNombre},
    {"ColClasseNbJoursPresent", R(CatalogueColonnes_RS_NbJoursPresenceCourt),
     R(CatalogueColonnes_RS_NbJoursPresence), kTaillesNombre},
    {"ColClassePresents", R(CatalogueColonnes_RS_PresentsCourt), R(CatalogueColonnes_RS_Presents), kTaillesCase},
    {"ColClasseLibelleLong", R(CatalogueColonnes_RS_LibelleLongCourt),
     R(CatalogueColonnes_RS_LibelleLong), kTaillesLibelleLong},
    {"ColClasseProprietaire", R(CatalogueColonnes_RS_ProprietaireCourt),
     R(CatalogueColonnes_RS_Proprietaire), kTaillesTexte},
    {"ColClasseProfil", R(CatalogueColonnes_RS_Profil), R(CatalogueColonnes_RS_Profil), kTaillesTexte},
    {"ColClasseLiensEleve", R(CatalogueColonnes_RS_LiensElevesCourt),
     R(CatalogueColonnes_RS_LiensEleves), kTaillesNombre},
    {"ColClasseVisible", R(CatalogueColonnes_RS_VisibleCourt), R(CatalogueColonnes_RS_Visible), kTaillesCase},
    {"ColClassePubliable", R(CatalogueColonnes_RS_PubliableCourt), R(CatalogueColonnes_RS_Publiable), kTaillesCase},
    {"ColClasseIdentifiant", R(CatalogueColonnes_RS_IdentifiantCourt),
     R(CatalogueColonnes_RS_Identifiant), kTaillesCode},
};
// Close to the table of lists 8 and 9 but shorter; it has, for instance, no family and no
// publishable column, so code that handles both kinds of list cannot expect the same set of
// suffixes. Six of its ten real columns start shown: code, name, the two occupations and the two
// head counts.
const TDeclarationColonne kColonnes6_7[] = {
    {"ColGroupeBidon", {}, {}, kTaillesBidon},
    {"ColGroupeCode", R(CatalogueColonnes_RS_Code), R(CatalogueColonnes_RS_Code), kTaillesCode},
    {"ColGroupeNom", R(CatalogueColonnes_RS_Nom), R(CatalogueColonnes_RS_Nom), kTaillesNom},
    {"ColGroupeOccAnnuelle", R(CatalogueColonnes_RS_OccupationAnnuelleCourt),
     R(CatalogueColonnes_RS_OccupationAnnuelle), kTaillesNombre},
    {"ColGroupeOccPeriode", R(CatalogueColonnes_RS_OccupationPeriodeCourt),
     R(CatalogueColonnes_RS_OccupationPeriode), kTaillesNombre},
    {"ColGroupeEffSaisi", R(CatalogueColonnes_RS_EffectifSaisiCourt),
     R(CatalogueColonnes_RS_EffectifSaisi), kTaillesNombre},
    {"ColGroupeEffCalcule", R(CatalogueColonnes_RS_EffectifCalculeCourt),
     R(CatalogueColonnes_RS_EffectifCalcule), kTaillesNombre},
    {"ColGroupeProprietaire", R(CatalogueColonnes_RS_ProprietaireCourt),
     R(CatalogueColonnes_RS_Proprietaire), kTaillesTexte},
    {"ColGroupeProfil", R(CatalogueColonnes_RS_Profil), R(CatalogueColonnes_RS_Profil), kTaillesTexte},
    {"ColGroupeVisible", R(CatalogueColonnes_RS_VisibleCourt), R(CatalogueColonnes_RS_Visible), kTaillesCase},
    {"ColGroupeIdentifiant", R(CatalogueColonnes_RS_IdentifiantCourt),
     R(CatalogueColonnes_RS_Identifiant), kTaillesCode},
};
// Five columns cannot be hidden in list 12: name, first name, birth date, sex and
// ColElevePresents. List 13 lets the user hide each of them. ColEleveNoNation is the spelling to
// use for the national number, although its text constant is RS_NumeroNational; ColEleveVisible is
// the one column kept for consultation.
const TDeclarationColonne kColonnes12_13[] = {
    {"ColEleveBidon", {}, {}, kTaillesBidon},
    {"ColEleveNom", R(CatalogueColonnes_RS_Nom), R(CatalogueColonnes_RS_Nom), kTaillesNom},
    {"ColElevePrenom", R(CatalogueColonnes_RS_Prenom), R(CatalogueColonnes_RS_Prenom), kTaillesLibelle},
    {"ColEleveNaissance", R(CatalogueColonnes_RS_NaissanceCourt), R(CatalogueColonnes_RS_Naissance), kTaillesDate},
    {"ColEleveSexe", R(CatalogueColonnes_RS_Sexe), R(CatalogueColonnes_RS_Sexe), kTaillesCase},
    {"ColEleveClasse", R(CatalogueColonnes_RS_Classe), R(CatalogueColonnes_RS_Classe), kTaillesLibelle},
    {"ColEleveTD", R(CatalogueColonnes_RS_TD), R(CatalogueColonnes_RS_TD), kTaillesTexte},
    {"ColEleveOption", R(CatalogueColonnes_RS_Option), R(CatalogueColonnes_RS_Option), kTaillesTexte},
    {"ColEleveMajeur", R(CatalogueColonnes_RS_Majeur), R(CatalogueColonnes_RS_Majeur), kTaillesCase},
    {"ColEleveNoNation", R(CatalogueColonnes_RS_NumeroNationalCourt),
     R(CatalogueColonnes_RS_NumeroNational), kTaillesCode},
    {"ColEleveFamille", R(CatalogueColonnes_RS_Famille), R(CatalogueColonnes_RS_Famille), kTaillesTexte},
    {"ColEleveGroupes", R(CatalogueColonnes_RS_Groupes), R(CatalogueColonnes_RS_Groupes), kTaillesTexte},
    {"ColEleveProprietaire", R(CatalogueColonnes_RS_ProprietaireCourt),
     R(CatalogueColonnes_RS_Proprietaire), kTaillesTexte},
    {"ColEleveProfil", R(CatalogueColonnes_RS_Profil), R(CatalogueColonnes_RS_Profil), kTaillesTexte},
    {"ColEleveNbJoursPresent", R(CatalogueColonnes_RS_NbJoursPresenceCourt),
     R(CatalogueColonnes_RS_NbJoursPresence), kTaillesNombre},
    {"ColElevePresents", R(CatalogueColonnes_RS_PresentsCourt), R(CatalogueColonnes_RS_Presents), kTaillesCase},
    {"ColEleveVisible", R(CatalogueColonnes_RS_VisibleCourt), R(CatalogueColonnes_RS_Visible), kTaillesCase},
    {"ColElevePubliable", R(CatalogueColonnes_RS_PubliableCourt), R(CatalogueColonnes_RS_Publiable), kTaillesCase},
    {"ColEleveEmail", R(CatalogueColonnes_RS_EmailCourt), R(CatalogueColonnes_RS_Email), kTaillesEmail},
    {"ColEleveIdentifiant", R(CatalogueColonnes_RS_IdentifiantCourt),
     R(CatalogueColonnes_RS_Identifiant), kTaillesCode},
    {"ColEleveSMS", R(CatalogueColonnes_RS_SMS), R(CatalogueColonnes_RS_SMS), kTaillesCase},
    {"ColEleveCivilite", R(CatalogueColonnes_RS_CiviliteCourt), R(CatalogueColonnes_RS_Civilite), kTaillesCode},
};
// ColSalleNb counts rooms and ColSalleEff gives a head count; both are numbers and both start
// shown. ColSalleSite and ColSalleAcces are declared but start unshown. The name is the one column
// that cannot be hidden in list 10, and it keeps its consultation flag together with
// ColSalleVisible.
const TDeclarationColonne kColonnes10_11[] = {
    {"ColSalleBidon", {}, {}, kTaillesBidon},
    {"ColSalleCode", R(CatalogueColonnes_RS_Code), R(CatalogueColonnes_RS_Code), kTaillesCode},
    {"ColSalleNom", R(CatalogueColonnes_RS_Nom), R(CatalogueColonnes_RS_Nom), kTaillesNom},
    {"ColSalleNomComplet", R(CatalogueColonnes_RS_NomCompletCourt),
     R(CatalogueColonnes_RS_NomComplet), kTaillesLibelleLong},
    {"ColSalleSite", R(CatalogueColonnes_RS_Site), R(CatalogueColonnes_RS_Site), kTaillesTexte},
    {"ColSalleLibelleLong", R(CatalogueColonnes_RS_LibelleLongCourt),
     R(CatalogueColonnes_RS_LibelleLong), kTaillesLibelleLong},
    {"ColSalleFamille", R(CatalogueColonnes_RS_Famille), R(CatalogueColonnes_RS_Famille), kTaillesTexte},
    {"ColSalleEff", R(CatalogueColonnes_RS_EffectifCourt), R(CatalogueColonnes_RS_Effectif), kTaillesNombre},
    {"ColSalleNb", R(CatalogueColonnes_RS_NombreSallesCourt), R(CatalogueColonnes_RS_NombreSalles), kTaillesNombre},
    {"ColSalleOccAnnuelle", R(CatalogueColonnes_RS_OccupationAnnuelleCourt),
     R(CatalogueColonnes_RS_OccupationAnnuelle), kTaillesNombre},
    {"ColSalleOccPeriode", R(CatalogueColonnes_RS_OccupationPeriodeCourt),
     R(CatalogueColonnes_RS_OccupationPeriode), kTaillesNombre},
    {"ColSalleAcces", R(CatalogueColonnes_RS_Acces), R(CatalogueColonnes_RS_Acces), kTaillesTexte},
    {"ColSalleProfil", R(CatalogueColonnes_RS_Profil), R(CatalogueColonnes_RS_Profil), kTaillesTexte},
    {"ColSalleVisible", R(CatalogueColonnes_RS_VisibleCourt), R(CatalogueColonnes_RS_Visible), kTaillesCase},
    {"ColSallePubliable", R(CatalogueColonnes_RS_PubliableCourt), R(CatalogueColonnes_RS_Publiable), kTaillesCase},
    {"ColSalleIdentifiant", R(CatalogueColonnes_RS_IdentifiantCourt),
     R(CatalogueColonnes_RS_Identifiant), kTaillesCode},
    {"ColSalleEmailResp", R(CatalogueColonnes_RS_EmailResponsableCourt),
     R(CatalogueColonnes_RS_EmailResponsable), kTaillesEmail},
};
// The first of four statistics tables whose columns are told apart by a suffix: SM here, then SP,
// SC and SS. The suffix is needed because kConsultation gives names without a list. The two lists
// of the pair differ in one fixed rule: ColDureeEnseigneeSM cannot be hidden in list 17, but can
// be in list 16. With Parametre17, ColDureeSurFeriesSM joins it.
const TDeclarationColonne kColonnes16_17[] = {
    {"ColBidonSM", {}, {}, kTaillesBidonStatistique},
    {"ColFamilleSM", R(CatalogueColonnes_RS_Famille), R(CatalogueColonnes_RS_Famille), kTaillesTexteStatistique},
    {"ColMatiereSM", R(CatalogueColonnes_RS_MatiereCourt), R(CatalogueColonnes_RS_Matiere), kTaillesTexteStatistique},
    {"ColProfesseurSM", R(CatalogueColonnes_RS_ProfesseurCourt),
     R(CatalogueColonnes_RS_Professeur), kTaillesTexteStatistique},
    {"ColDiplomeSM", R(CatalogueColonnes_RS_DiplomeCourt), R(CatalogueColonnes_RS_Diplome), kTaillesTexteStatistique},
    {"ColDureeEnseigneeSM", R(CatalogueColonnes_RS_DureeEnseigneeCourt),
     R(CatalogueColonnes_RS_DureeEnseignee), kTaillesStatistique},
    {"ColDureeSurFeriesSM", R(CatalogueColonnes_RS_DureeSurFeriesCourt),
     R(CatalogueColonnes_RS_DureeSurFeries), kTaillesStatistique},
    {"ColDureeNonPlacesSM", R(CatalogueColonnes_RS_DureeNonPlaceeCourt),
     R(CatalogueColonnes_RS_DureeNonPlacee), kTaillesStatistique},
    {"ColDureePondereeSM", R(CatalogueColonnes_RS_DureePondereeCourt),
     R(CatalogueColonnes_RS_DureePonderee), kTaillesStatistique},
    {"ColDureeTotaleSM", R(CatalogueColonnes_RS_DureeTotaleCourt),
     R(CatalogueColonnes_RS_DureeTotale), kTaillesStatistique},
};
// Has the nine real columns of the SM table under the suffix SP, with teacher and subject in the
// opposite order, and two more: the contribution and the difference from it. The four text columns
// cannot be hidden in either list; all the durations can.
const TDeclarationColonne kColonnes18_19[] = {
    {"ColBidonSP", {}, {}, kTaillesBidonStatistique},
    {"ColFamilleSP", R(CatalogueColonnes_RS_Famille), R(CatalogueColonnes_RS_Famille), kTaillesTexteStatistique},
    {"ColProfesseurSP", R(CatalogueColonnes_RS_ProfesseurCourt),
     R(CatalogueColonnes_RS_Professeur), kTaillesTexteStatistique},
    {"ColMatiereSP", R(CatalogueColonnes_RS_MatiereCourt), R(CatalogueColonnes_RS_Matiere), kTaillesTexteStatistique},
    {"ColDiplomeSP", R(CatalogueColonnes_RS_DiplomeCourt), R(CatalogueColonnes_RS_Diplome), kTaillesTexteStatistique},
    {"ColDureeEnseigneeSP", R(CatalogueColonnes_RS_DureeEnseigneeCourt),
     R(CatalogueColonnes_RS_DureeEnseignee), kTaillesStatistique},
    {"ColDureeSurFeriesSP", R(CatalogueColonnes_RS_DureeSurFeriesCourt),
     R(CatalogueColonnes_RS_DureeSurFeries), kTaillesStatistique},
    {"ColDureeNonPlacesSP", R(CatalogueColonnes_RS_DureeNonPlaceeCourt),
     R(CatalogueColonnes_RS_DureeNonPlacee), kTaillesStatistique},
    {"ColDureePondereeSP", R(CatalogueColonnes_RS_DureePondereeCourt),
     R(CatalogueColonnes_RS_DureePonderee), kTaillesStatistique},
    {"ColDureeTotaleSP", R(CatalogueColonnes_RS_DureeTotaleCourt),
     R(CatalogueColonnes_RS_DureeTotale), kTaillesStatistique},
    {"ColApportSP", R(CatalogueColonnes_RS_Apport), R(CatalogueColonnes_RS_Apport), kTaillesStatistique},
    {"ColEcartApportSP", R(CatalogueColonnes_RS_EcartApportCourt),
     R(CatalogueColonnes_RS_EcartApport), kTaillesStatistique},
};
// Adds ColComposanteSC, which cannot be hidden in list 21 but can be in list 20, and has no
// weighted duration, unlike the SM and SP tables. A loop over suffixes therefore cannot assume
// that ColDureePonderee exists with each of them.
const TDeclarationColonne kColonnes20_21[] = {
    {"ColBidonSC", {}, {}, kTaillesBidonStatistique},
    {"ColFamilleSC", R(CatalogueColonnes_RS_Famille), R(CatalogueColonnes_RS_Famille), kTaillesTexteStatistique},
    {"ColDiplomeSC", R(CatalogueColonnes_RS_DiplomeCourt), R(CatalogueColonnes_RS_Diplome), kTaillesTexteStatistique},
    {"ColComposanteSC", R(CatalogueColonnes_RS_ComposanteCourt),
     R(CatalogueColonnes_RS_Composante), kTaillesTexteStatistique},
    {"ColMatiereSC", R(CatalogueColonnes_RS_MatiereCourt), R(CatalogueColonnes_RS_Matiere), kTaillesTexteStatistique},
    {"ColProfesseurSC", R(CatalogueColonnes_RS_ProfesseurCourt),
     R(CatalogueColonnes_RS_Professeur), kTaillesTexteStatistique},
    {"ColDureeEnseigneeSC", R(CatalogueColonnes_RS_DureeEnseigneeCourt),
     R(CatalogueColonnes_RS_DureeEnseignee), kTaillesStatistique},
    {"ColDureeSurFeriesSC", R(CatalogueColonnes_RS_DureeSurFeriesCourt),
     R(CatalogueColonnes_RS_DureeSurFeries), kTaillesStatistique},
    {"ColDureeNonPlacesSC", R(CatalogueColonnes_RS_DureeNonPlaceeCourt),
     R(CatalogueColonnes_RS_DureeNonPlacee), kTaillesStatistique},
    {"ColDureeTotaleSC", R(CatalogueColonnes_RS_DureeTotaleCourt),
     R(CatalogueColonnes_RS_DureeTotale), kTaillesStatistique},
};
// The shortest statistics table: it has neither a duration on holidays nor a weighted one. The
// name ColNonPlacesSS leaves out the Duree found in ColDureeNonPlacesSM, SP and SC, so it cannot
// be formed by changing the suffix. Its five text columns cannot be hidden in either list.
const TDeclarationColonne kColonnes22_23[] = {
    {"ColBidonSS", {}, {}, kTaillesBidonStatistique},
    {"ColFamilleSS", R(CatalogueColonnes_RS_Famille), R(CatalogueColonnes_RS_Famille), kTaillesTexteStatistique},
    {"ColSalleSS", R(CatalogueColonnes_RS_Salle), R(CatalogueColonnes_RS_Salle), kTaillesTexteStatistique},
    {"ColMatiereSS", R(CatalogueColonnes_RS_MatiereCourt), R(CatalogueColonnes_RS_Matiere), kTaillesTexteStatistique},
    {"ColProfesseurSS", R(CatalogueColonnes_RS_ProfesseurCourt),
     R(CatalogueColonnes_RS_Professeur), kTaillesTexteStatistique},
    {"ColDiplomeSS", R(CatalogueColonnes_RS_DiplomeCourt), R(CatalogueColonnes_RS_Diplome), kTaillesTexteStatistique},
    {"ColDureeEnseigneeSS", R(CatalogueColonnes_RS_DureeEnseigneeCourt),
     R(CatalogueColonnes_RS_DureeEnseignee), kTaillesStatistique},
    {"ColNonPlacesSS", R(CatalogueColonnes_RS_DureeNonPlaceeCourt),
     R(CatalogueColonnes_RS_DureeNonPlacee), kTaillesStatistique},
    {"ColDureeTotaleSS", R(CatalogueColonnes_RS_DureeTotaleCourt),
     R(CatalogueColonnes_RS_DureeTotale), kTaillesStatistique},
};
// Although the names have a suffix like those of the statistics tables, the placeholder takes
// kTaillesBidon, so an undeclared column falls back on a printed size of 100 here.
// ColDateTraitement and ColTraiterPar have no DR suffix and must be looked up as they stand. These
// two and ColSemaineDR are the real columns that start unshown in both lists.
const TDeclarationColonne kColonnes24_25[] = {
    {"ColBidonDR", {}, {}, kTaillesBidon},
    {"ColDateDR", R(CatalogueColonnes_RS_Date), R(CatalogueColonnes_RS_Date), kTaillesDate},
    {"ColEnseignantDR", R(CatalogueColonnes_RS_EnseignantCourt), R(CatalogueColonnes_RS_Enseignant), kTaillesLibelle},
    {"ColDureeDR", R(CatalogueColonnes_RS_Duree), R(CatalogueColonnes_RS_Duree), kTaillesDuree},
    {"ColSemaineDR", R(CatalogueColonnes_RS_SemainesCourt), R(CatalogueColonnes_RS_Semaines), kTaillesTexte},
    {"ColPlaceDR", R(CatalogueColonnes_RS_Place), R(CatalogueColonnes_RS_Place), kTaillesDate},
    {"ColTypologieDR", R(CatalogueColonnes_RS_TypologieCourt), R(CatalogueColonnes_RS_Typologie), kTaillesTexte},
    {"ColDiplomeDR", R(CatalogueColonnes_RS_DiplomeCourt), R(CatalogueColonnes_RS_Diplome), kTaillesLibelle},
    {"ColMatiereDR", R(CatalogueColonnes_RS_MatiereCourt), R(CatalogueColonnes_RS_Matiere), kTaillesLibelle},
    {"ColCapaciteDR", R(CatalogueColonnes_RS_CapaciteCourt), R(CatalogueColonnes_RS_Capacite), kTaillesNombre},
    {"ColFamilleDR", R(CatalogueColonnes_RS_Famille), R(CatalogueColonnes_RS_Famille), kTaillesTexte},
    {"ColSiteDR", R(CatalogueColonnes_RS_Site), R(CatalogueColonnes_RS_Site), kTaillesTexte},
    {"ColSalleDR", R(CatalogueColonnes_RS_Salle), R(CatalogueColonnes_RS_Salle), kTaillesLibelle},
    {"ColCompareSalleDR", R(CatalogueColonnes_RS_ComparaisonSallesCourt),
     R(CatalogueColonnes_RS_ComparaisonSalles), kTaillesCase},
    {"ColSalleAffecteesDR", R(CatalogueColonnes_RS_SallesAffecteesCourt),
     R(CatalogueColonnes_RS_SallesAffectees), kTaillesLibelle},
    {"ColDestinataireDR", R(CatalogueColonnes_RS_DestinataireCourt),
     R(CatalogueColonnes_RS_Destinataire), kTaillesNom},
    {"ColEtatDR", R(CatalogueColonnes_RS_Etat), R(CatalogueColonnes_RS_Etat), kTaillesNombre},
    {"ColCoursAssocieDR", R(CatalogueColonnes_RS_CoursAssocieCourt),
     R(CatalogueColonnes_RS_CoursAssocie), kTaillesTexte},
    {"ColDateTraitement", R(CatalogueColonnes_RS_DateTraitementCourt),
     R(CatalogueColonnes_RS_DateTraitement), kTaillesDate},
    {"ColTraiterPar", R(CatalogueColonnes_RS_TraiteParCourt), R(CatalogueColonnes_RS_TraitePar), kTaillesTexte},
};
// No column of this table appears in the exception tables below: its flags come entirely from its
// row in kDeclarationsListes. A column added here thus behaves like the others with no further
// entry.
const TDeclarationColonne kColonnes28[] = {
    {"ColBidonDC", {}, {}, kTaillesBidon},
    {"ColPromoDC", R(CatalogueColonnes_RS_PromotionCourt), R(CatalogueColonnes_RS_Promotion), kTaillesLibelle},
    {"ColMatiereDC", R(CatalogueColonnes_RS_MatiereCourt), R(CatalogueColonnes_RS_Matiere), kTaillesLibelle},
    {"ColDebutDC", R(CatalogueColonnes_RS_Debut), R(CatalogueColonnes_RS_Debut), kTaillesDate},
    {"ColPeriodeDC", R(CatalogueColonnes_RS_Periode), R(CatalogueColonnes_RS_Periode), kTaillesDate},
    {"ColFinDC", R(CatalogueColonnes_RS_Fin), R(CatalogueColonnes_RS_Fin), kTaillesDate},
    {"ColDureeDC", R(CatalogueColonnes_RS_Duree), R(CatalogueColonnes_RS_Duree), kTaillesDuree},
    {"ColNbSeanceDC", R(CatalogueColonnes_RS_NbSeancesCourt), R(CatalogueColonnes_RS_NbSeances), kTaillesNombre},
};

// The bit of one list in a mask: L(16) | L(17) is 65536 + 131072 = 196608. The lists go up to 29,
// so their bits fit in 32; the argument has to stay between 0 and 31, a larger or negative shift
// being undefined. The shift is made on an unsigned 1 so that the high bits raise no question of
// sign.
constexpr uint32_t L(int liste) { return uint32_t{1} << liste; }

// The columns that the user cannot hide, with the lists where this holds. For the pairs up to list
// 15, and for 24/25, a row names the even list alone, so the same column stays hideable in the odd
// one: ColMatiereLibelle is fixed in list 0 and free in list 1. The statistics rows mostly name
// both lists. With the flag bits of the catalogue, a column starting at 13 that is also shown by
// default comes to 13 + 2 - 8 = 7 in the fixed list and to 15 in the other.
const TColonneDeListes kNonMasquables[] = {
    {L(0), "ColMatiereLibelle"},
    {L(2), "ColModuleLibelle"},
    {L(4), "ColProfNom"},
    {L(4), "ColProfPresents"},
    {L(6), "ColGroupeNom"},
    {L(8), "ColClasseNom"},
    {L(8), "ColClassePresents"},
    {L(10), "ColSalleNom"},
    {L(12), "ColEleveNom"},
    {L(12), "ColElevePrenom"},
    {L(12), "ColEleveNaissance"},
    {L(12), "ColEleveSexe"},
    {L(12), "ColElevePresents"},
    {L(14), "ColCoursDuree"},
    {L(14), "ColCoursMatiere"},
    {L(14), "ColCoursProf"},
    {L(16) | L(17), "ColFamilleSM"},
    {L(16) | L(17), "ColMatiereSM"},
    {L(16) | L(17), "ColProfesseurSM"},
    {L(16) | L(17), "ColDiplomeSM"},
    {L(17), "ColDureeEnseigneeSM"},
    {L(18) | L(19), "ColFamilleSP"},
    {L(18) | L(19), "ColProfesseurSP"},
    {L(18) | L(19), "ColMatiereSP"},
    {L(18) | L(19), "ColDiplomeSP"},
    {L(20) | L(21), "ColFamilleSC"},
    {L(20) | L(21), "ColDiplomeSC"},
    {L(20) | L(21), "ColMatiereSC"},
    {L(20) | L(21), "ColProfesseurSC"},
    {L(21), "ColComposanteSC"},
    {L(22) | L(23), "ColFamilleSS"},
    {L(22) | L(23), "ColSalleSS"},
    {L(22) | L(23), "ColMatiereSS"},
    {L(22) | L(23), "ColProfesseurSS"},
    {L(22) | L(23), "ColDiplomeSS"},
    {L(24), "ColEnseignantDR"},
    {L(24), "ColDestinataireDR"},
    {L(24), "ColEtatDR"},
    {L(26), "ColCourrierLibelle"},
    {L(26), "ColCourrierCategorie"},
    {L(26), "ColCourrierDefaut"},
    {L(27), "ColArcCourrierClasse"},
    {L(27), "ColArcCourrierDestinataire"},
    {L(27), "ColArcCourrierDate"},
    {L(27), "ColArcCourrierModele"},
    {L(27), "ColArcCourrierCategorie"},
    {L(27), "ColArcCourrierCumul"},
    {L(29), "ColArcSMSDate"},
    {L(29), "ColArcSMSClasse"},
    {L(29), "ColArcSMSDestinataire"},
    {L(29), "ColArcSMSModele"},
    {L(29), "ColArcSMSTelephone"},
    {L(29), "ColArcSMSEtat"},
    {L(29), "ColArcSMSNombre"},
    {L(29), "ColArcSMSCout"},
};
// Kept apart from the table above because it depends on the Parametre17 option. It concerns list
// 17 alone: in list 16 the same column stays hideable whatever the option says.
const TColonneDeListes kNonMasquablesSiParametre17[] = {
    {L(17), "ColDureeSurFeriesSM"},
};
// The columns shown by default, needed above all for the lists whose flag value lacks bit 2. A
// pair usually shares one row through a two-bit mask, but lists 24 and 25 have separate rows
// because they differ: ColSiteDR is shown in 24 and not in 25, which gives 16 names against 15.
// Lists 2, 3, 16 to 23 and 28 have no row, their flag value containing bit 2 already. A new column
// in lists 0/1 or 4 to 15 starts unshown until it is named here.
const TColonneDeListes kAffichees[] = {
    {L(0) | L(1), "ColMatiereCouleur"},
    {L(0) | L(1), "ColMatiereCode"},
    {L(0) | L(1), "ColMatiereLibelle"},
    {L(0) | L(1), "ColMatiereFamille"},
    {L(4) | L(5), "ColProfCivilite"},
    {L(4) | L(5), "ColProfCode"},
    {L(4) | L(5), "ColProfNom"},
    {L(4) | L(5), "ColProfPrenom"},
    {L(4) | L(5), "ColProfFamille"},
    {L(4) | L(5), "ColProfApportAnnuel"},
    {L(4) | L(5), "ColProfOccAnnuel"},
    {L(4) | L(5), "ColProfPond"},
    {L(4) | L(5), "ColProfOccPond"},
    {L(4) | L(5), "ColProfEcartAnnuel"},
    {L(4) | L(5), "ColProfMatiere"},
    {L(4) | L(5), "ColProfPresents"},
    {L(4) | L(5), "ColProfQuotiteMensuelle"},
    {L(4) | L(5), "ColProfNbMois"},
    {L(4) | L(5), "ColProfModeCalcul"},
    {L(4) | L(5), "ColProfT1"},
    {L(4) | L(5), "ColProfStatut"},
    {L(4) | L(5), "ColProfCoefficient"},
    {L(4) | L(5), "ColProfT2Th"},
    {L(4) | L(5), "ColProfT3"},
    {L(4) | L(5), "ColProfT1MaxHebdo"},
    {L(4) | L(5), "ColProfT1MaxCycle"},
    {L(4) | L(5), "ColProfT1Annuel"},
    {L(4) | L(5), "ColProfT2ThAnnuel"},
    {L(4) | L(5), "ColProfT3Min"},
    {L(4) | L(5), "ColProfT3Annuel"},
    {L(4) | L(5), "ColProfT3AnnuelPourHS"},
    {L(4) | L(5), "ColProfA1"},
    {L(4) | L(5), "ColProfTotal1"},
    {L(4) | L(5), "ColProfT1Disponible"},
    {L(4) | L(5), "ColProfT3Disponible"},
    {L(4) | L(5), "ColProfTempDisponible"},
    {L(4) | L(5), "ColProfHSS"},
    {L(4) | L(5), "ColProfHSA"},
    {L(4) | L(5), "ColProfHC"},
    {L(4) | L(5), "ColProfT1Realise"},
    {L(4) | L(5), "ColProfT2ThRealise"},
    {L(4) | L(5), "ColProfT3Realise"},
    {L(4) | L(5), "ColProfA1Realise"},
    {L(4) | L(5), "ColProfTotal1Realise"},
    {L(4) | L(5), "ColProfA2Realise"},
    {L(4) | L(5), "ColProfEcartT3"},
    {L(4) | L(5), "ColProfT1Restant"},
    {L(4) | L(5), "ColProfT2ThRestant"},
    {L(4) | L(5), "ColProfT3Restant"},
    {L(4) | L(5), "ColProfA1Restant"},
    {L(4) | L(5), "ColProfTotal1Restant"},
    {L(4) | L(5), "ColProfA2Restant"},
    {L(4) | L(5), "ColProfT1Periode"},
    {L(4) | L(5), "ColProfT2ThPeriode"},
    {L(4) | L(5), "ColProfT2ThRealisePeriode"},
    {L(4) | L(5), "ColProfT3RealisePeriode"},
    {L(4) | L(5), "ColProfA2"},
    {L(6) | L(7), "ColGroupeCode"},
    {L(6) | L(7), "ColGroupeNom"},
    {L(6) | L(7), "ColGroupeOccAnnuelle"},
    {L(6) | L(7), "ColGroupeOccPeriode"},
    {L(6) | L(7), "ColGroupeEffSaisi"},
    {L(6) | L(7), "ColGroupeEffCalcule"},
    {L(8) | L(9), "ColClasseCode"},
    {L(8) | L(9), "ColClasseNom"},
    {L(8) | L(9), "ColClasseFamille"},
    {L(8) | L(9), "ColClasseEffSaisi"},
    {L(8) | L(9), "ColClasseEffCalcule"},
    {L(8) | L(9), "ColClasseEffectif"},
    {L(8) | L(9), "ColClasseOccAnnuel"},
    {L(8) | L(9), "ColClasseOccPeriode"},
    {L(8) | L(9), "ColClasseCalendrier"},
    {L(8) | L(9), "ColClassePresents"},
    {L(10) | L(11), "ColSalleCode"},
    {L(10) | L(11), "ColSalleNom"},
    {L(10) | L(11), "ColSalleEff"},
    {L(10) | L(11), "ColSalleNb"},
    {L(10) | L(11), "ColSalleFamille"},
    {L(10) | L(11), "ColSalleOccAnnuelle"},
    {L(10) | L(11), "ColSalleOccPeriode"},
    {L(12) | L(13), "ColEleveNom"},
    {L(12) | L(13), "ColElevePrenom"},
    {L(12) | L(13), "ColEleveNaissance"},
    {L(12) | L(13), "ColEleveSexe"},
    {L(12) | L(13), "ColEleveClasse"},
    {L(12) | L(13), "ColEleveTD"},
    {L(12) | L(13), "ColEleveOption"},
    {L(12) | L(13), "ColEleveFamille"},
    {L(12) | L(13), "ColElevePresents"},
    {L(14) | L(15), "ColCoursDuree"},
    {L(14) | L(15), "ColCoursPeriode"},
    {L(14) | L(15), "ColCoursJourHeure"},
    {L(14) | L(15), "ColCoursFractionnement"},
    {L(14) | L(15), "ColCoursMobile"},
    {L(14) | L(15), "ColCoursEtat"},
    {L(14) | L(15), "ColCoursTypologie"},
    {L(14) | L(15), "ColCoursMatiere"},
    {L(14) | L(15), "ColCoursProf"},
    {L(14) | L(15), "ColCoursClasse"},
    {L(14) | L(15), "ColCoursSalle"},
    {L(24), "ColDateDR"},
    {L(24), "ColEnseignantDR"},
    {L(24), "ColDureeDR"},
    {L(24), "ColPlaceDR"},
    {L(24), "ColTypologieDR"},
    {L(24), "ColDiplomeDR"},
    {L(24), "ColMatiereDR"},
    {L(24), "ColCapaciteDR"},
    {L(24), "ColFamilleDR"},
    {L(24), "ColSiteDR"},
    {L(24), "ColSalleDR"},
    {L(24), "ColCompareSalleDR"},
    {L(24), "ColSalleAffecteesDR"},
    {L(24), "ColDestinataireDR"},
    {L(24), "ColEtatDR"},
    {L(24), "ColCoursAssocieDR"},
    {L(25), "ColDateDR"},
    {L(25), "ColEnseignantDR"},
    {L(25), "ColDureeDR"},
    {L(25), "ColPlaceDR"},
    {L(25), "ColTypologieDR"},
    {L(25), "ColDiplomeDR"},
    {L(25), "ColMatiereDR"},
    {L(25), "ColCapaciteDR"},
    {L(25), "ColFamilleDR"},
    {L(25), "ColSalleDR"},
    {L(25), "ColCompareSalleDR"},
    {L(25), "ColSalleAffecteesDR"},
    {L(25), "ColDestinataireDR"},
    {L(25), "ColEtatDR"},
    {L(25), "ColCoursAssocieDR"},
    {L(26), "ColCourrierLibelle"},
    {L(26), "ColCourrierCategorie"},
    {L(26), "ColCourrierDefaut"},
    {L(27), "ColArcCourrierDestinataire"},
    {L(27), "ColArcCourrierDate"},
    {L(27), "ColArcCourrierModele"},
    {L(27), "ColArcCourrierCategorie"},
    {L(27), "ColArcCourrierCumul"},
    {L(29), "ColArcSMSDate"},
    {L(29), "ColArcSMSClasse"},
    {L(29), "ColArcSMSModele"},
    {L(29), "ColArcSMSTelephone"},
    {L(29), "ColArcSMSEtat"},
    {L(29), "ColArcSMSNombre"},
    {L(29), "ColArcSMSCout"},
};
// The columns that keep their consultation flag in consultation mode. There is no mask of lists,
// so a name holds for both lists of its pair, which works because no name is declared in two
// tables. Every real column of the four statistics tables is here, and a column added to one of
// them needs its name here to stay offered like its neighbours. Lists 2, 3, 24, 25, 27, 28 and 29
// have no name here.
const char* const kConsultation[] = {
    "ColMatiereVisible", "ColProfT1Periode", "ColProfT2ThRealisePeriode", "ColProfT3RealisePeriode",
    "ColProfVisible", "ColClasseNom", "ColGroupeNom", "ColSalleNom", "ColClasseVisible", "ColEleveVisible",
    "ColGroupeVisible", "ColSalleVisible", "ColCoursJourHeure", "ColFamilleSM", "ColMatiereSM", "ColProfesseurSM",
    "ColDiplomeSM", "ColDureeEnseigneeSM", "ColDureeSurFeriesSM", "ColDureeNonPlacesSM", "ColDureePondereeSM",
    "ColDureeTotaleSM", "ColFamilleSP", "ColProfesseurSP", "ColMatiereSP", "ColDiplomeSP", "ColDureeEnseigneeSP",
    "ColDureeSurFeriesSP", "ColDureeNonPlacesSP", "ColDureePondereeSP", "ColDureeTotaleSP", "ColApportSP",
    "ColEcartApportSP", "ColFamilleSC", "ColDiplomeSC", "ColComposanteSC", "ColMatiereSC", "ColProfesseurSC",
    "ColDureeEnseigneeSC", "ColDureeSurFeriesSC", "ColDureeNonPlacesSC", "ColDureeTotaleSC", "ColFamilleSS",
    "ColSalleSS", "ColMatiereSS", "ColProfesseurSS", "ColDiplomeSS", "ColDureeEnseigneeSS", "ColNonPlacesSS",
    "ColDureeTotaleSS", "ColCourrierLibelle", "ColCourrierCategorie",
};

}  // namespace

// Each row gives the number of lists, their numbers, their variants, a flag value and the column
// table. With a count of 1 the second number and variant are fillers: the 0 in {26, 0} does not
// mean list 0. The rows cover lists 0 to 29 once each, 13 pairs and 4 single lists. Read with the
// catalogue's flag bits, 13 is 1 + 4 + 8 (offered, also in consultation, hideable), 15 adds shown,
// and the 3 of list 28 is offered and shown but not hideable. List 28 is even, yet has variant 1.
const std::array<TDeclarationListes, kNombreDeclarationsListes> kDeclarationsListes{{
    {2, {14, 15}, {0, 1}, 13, kColonnes14_15},
    {2, {0, 1}, {0, 1}, 13, kColonnes0_1},
    {2, {2, 3}, {0, 1}, 15, kColonnes2_3},
    {1, {26, 0}, {0, 0}, 15, kColonnes26},
    {1, {27, 0}, {0, 0}, 15, kColonnes27},
    {1, {29, 0}, {0, 0}, 15, kColonnes29},
    {2, {4, 5}, {0, 1}, 13, kColonnes4_5},
    {2, {8, 9}, {0, 1}, 13, kColonnes8_9},
    {2, {6, 7}, {0, 1}, 13, kColonnes6_7},
    {2, {12, 13}, {0, 1}, 13, kColonnes12_13},
    {2, {10, 11}, {0, 1}, 13, kColonnes10_11},
    {2, {16, 17}, {0, 1}, 15, kColonnes16_17},
    {2, {18, 19}, {0, 1}, 15, kColonnes18_19},
    {2, {20, 21}, {0, 1}, 15, kColonnes20_21},
    {2, {22, 23}, {0, 1}, 15, kColonnes22_23},
    {2, {24, 25}, {0, 1}, 13, kColonnes24_25},
    {1, {28, 0}, {1, 0}, 3, kColonnes28},
}};

// The four spans below give other units a view of the tables above without copying them. Their
// lengths come from the arrays, so a row added to a table is counted without any further change.
// The arrays have static storage, so the views stay valid for the whole run.
const std::span<const TColonneDeListes> kColonnesNonMasquables{kNonMasquables};
// A separate view, so that whoever builds the catalogue can leave these rows out when the option
// is off.
const std::span<const TColonneDeListes> kColonnesNonMasquablesSiParametre17{kNonMasquablesSiParametre17};
// Holds pairs of mask and name: a reader has to test the list's bit as well as the name, since
// ColSiteDR, for example, is declared for list 25 but not shown there by default.
const std::span<const TColonneDeListes> kColonnesAfficheesParDefaut{kAffichees};
// Plain names without a mask, so the name is the whole test; the pointers lead to literals and are
// never to be freed.
const std::span<const char* const> kColonnesConsultation{kConsultation};

}  // namespace tq
