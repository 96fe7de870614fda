/*
 * Holds the layout of three forms as constant tables and answers two questions about them: which
 * control bears a name, and where a control stands on its form. Each table is an array of controls
 * in Tab order, and each form points to its table through a span. Front ends get a form from one
 * of the three functions at the end, walk its controls, and call PlaceOnForm to turn a place
 * inside a group box into one on the form. Nothing here changes at run time, so the forms can be
 * read from anywhere without set-up.
 */
#include "settings/form_description.h"

#include "settings/controls.h"

namespace quorvo {
namespace {

using enum ControlKind;

// Shared by the label and the field of the all-pages name, so the help line reads the same over
// the caption and over its box.
constexpr const char* kAllHelp = "Ce fichier, compatible tout navigateur, contiendra toutes les pages !";
// The compiler joins neighbouring literals with nothing between them, so a piece that runs on into
// the next must end with its own space.
constexpr const char* kEngineHelp =
    "Ce fichier, compatible avec Netscape 4 et + et IE4 et +, contiendra toutes les pages. "
    "C'est le moteur de recherche...";
// Shared by the caption and the text area. It tells the user that the text may be left empty.
constexpr const char* kLibreHelp =
    "Sous le titre des pages, vous pouvez ajouter un texte pour personnaliser vos pages de "
    "recherches. Peut aussi être vide !";
// For the check box only: the folder field beside it has a longer text of its own, with the
// warning about capitals.
constexpr const char* kExcludeHelp = "Vous pouvez exclure un répertoire lors de la création des pages de recherche... ";

// The picture's help is the program's about text (settings/parameters_dialog.h).
// clang-format off
constexpr ControlDescription kParametersControls[] = {
    {dialog_control::kBaseFolderLabel, kLabel, "Chemin et Nom du répertoire de base", "", {120, 120, 2895, 255}},
    // The box starts after the label so that its whole text shows.
    {dialog_control::kBaseFolderField, kTextBox, "", "", {3060, 120, 3340, 285},
     "Par défaut, le programme prend le chemin de son emplacement... Mais vous pouvez spécifier n'importe quel "
     "répertoire !"},
    {dialog_control::kChooseFolderButton, kButton, "...", "", {6415, 120, 320, 300}, "Changez le répertoire !"},
    {dialog_control::kPageNamesGroup, kGroupBox, "Nom des pages de recherche", "", {120, 480, 6015, 1500}, ""},
    {dialog_control::kNewsPageLabel, kLabel, "Nouveautés", dialog_control::kPageNamesGroup, {120, 360, 1695, 255},
     "Ce fichier, compatible tout navigateur, ne contiendra que les pages créées ou modifiées pendant les 6 derniers "
     "jours !"},
    {dialog_control::kNewsPageField, kTextBox, "", dialog_control::kPageNamesGroup, {1920, 360, 1335, 285},
     "Ce fichier, compatible tout navigateur, ne contiendra que les pages créées ou modifiées pendant les 4 derniers "
     "jours !"},
    {dialog_control::kAllPageLabel, kLabel, "Toutes les pages", dialog_control::kPageNamesGroup,
     {120, 720, 1695, 255}, kAllHelp},
    {dialog_control::kAllPageField, kTextBox, "", dialog_control::kPageNamesGroup, {1920, 720, 1335, 285}, kAllHelp},
    {dialog_control::kSearchPageLabel, kLabel, "Moteur de recherche", dialog_control::kPageNamesGroup,
     {120, 1080, 1695, 255}, kEngineHelp},
    {dialog_control::kSearchPageField, kTextBox, "", dialog_control::kPageNamesGroup, {1920, 1080, 1335, 285},
     kEngineHelp},
    {dialog_control::kNamesAdvice, kLabel,
     "Par soucis de comptabilité, Les noms de fichiers devraient être écrit en 8.3 et en minuscule",
     dialog_control::kPageNamesGroup, {3480, 360, 2295, 975}},
    {dialog_control::kPicture, kPicture, "", "", {6240, 600, 495, 495}},
    {dialog_control::kTextUnderTitleLabel, kLabel, "Texte facultatif écrit sous le titre", "", {120, 2040, 1335, 615},
     kLibreHelp},
    {dialog_control::kTextUnderTitleField, kTextArea, "", "", {1680, 2040, 5055, 615}, kLibreHelp},
    {dialog_control::kFoldersGroup, kGroupBox, "Inclure les répertoires suivants lors de la recherche", "",
     {120, 2760, 6615, 1215},
     "Vous pouvez inclure ou exclure certains répertoires lors de la création des pages... Ce qui permet de ne pas "
     "référencer certaines pages secrètes ou inutiles !"},
    {dialog_control::kImagesCheck, kCheckBox, "images", dialog_control::kFoldersGroup, {240, 360, 975, 255}},
    {dialog_control::kJavaCheck, kCheckBox, "java", dialog_control::kFoldersGroup, {1440, 360, 855, 255}},
    {dialog_control::kFrameCheck, kCheckBox, "frame", dialog_control::kFoldersGroup, {240, 720, 975, 255}},
    {dialog_control::kSoundCheck, kCheckBox, "sound", dialog_control::kFoldersGroup, {1440, 720, 855, 255}},
    {dialog_control::kCaseAdvice, kLabel,
     "Respectez les majuscules/minuscules lors de la création des répertoires. Le programme ne pourra pas inclure "
     "les fichiers du répertoires IMAGES ou Images par exemple...",
     dialog_control::kFoldersGroup, {2760, 240, 3735, 900}},
    {dialog_control::kExcludeCheck, kCheckBox, "Exclure le répertoire suivant lors de la recherche", "",
     {360, 4080, 4095, 255}, kExcludeHelp},
    {dialog_control::kExcludedFolderField, kTextBox, "", "", {4560, 4080, 1335, 285},
     "Vous pouvez exclure un répertoire lors de la création des pages de recherche... ATTENTION les "
     "majuscules/minuscules sont à respecter !"},
    {dialog_control::kHelpLine, kHelpLine, "", "", {120, 4440, 6615, 615}},
    // The site's options (OptionsFormDescription), in a window of their own.
    {dialog_control::kOptionsButton, kButton, "Options…", "", {120, 5160, 1215, 375},
     "L'adresse du site, les pages lisibles sur les téléphones, le flux des nouveautés et le plan du site."},
    {dialog_control::kOkButton, kDefaultButton, "OK", "", {1440, 5160, 1695, 375}},
    {dialog_control::kCancelButton, kButton, "Annuler", "", {3240, 5160, 1695, 375}},
    {dialog_control::kApplyButton, kButton, "Appliquer", "", {5040, 5160, 1695, 375}},
};

// Says why the address matters: the feed and the sitemap give the full address of each page and
// cannot make it from a folder on disk.
constexpr const char* kAddressHelp =
    "L'adresse où le site est publié, par exemple https://www.exemple.fr/ : le flux et le plan du site en ont "
    "besoin pour donner l'adresse complète de chaque page.";
// "Vide : pas de flux" is a promise that RunOutputs (settings/outputs.cc) keeps: it lists a feed
// only when the name is not empty. Change both together.
constexpr const char* kFeedHelp =
    "Nom du fichier du flux (Atom) des pages nouvelles ou modifiées, dans le répertoire de base, par exemple "
    "nouveautes.xml. Vide : pas de flux.";
// As for the feed, an empty name means no sitemap. A name starting with a dot is refused by
// CheckOutputNames (settings/outputs.cc), which this text does not mention.
constexpr const char* kSitemapHelp =
    "Nom du fichier du plan du site pour les moteurs de recherche, dans le répertoire de base, par exemple "
    "sitemap.xml. Vide : pas de plan.";

// One tick stands for four effects: .html pages listed, frame parts left out, dates taken from
// git, and no program banner. This text is where the form tells the user so, and it must follow
// any change to what the option covers.
constexpr const char* kTodayHelp =
    "Pour un site tel qu'on les fait aujourd'hui : les pages .html listées comme les .htm, quel que soit leur nom "
    "(index..., all...) ; les parties de cadres (menu, pied de page) laissées hors des listes ; les dates prises "
    "dans git quand le site y est gardé ; des pages sans le bandeau du programme.";
constexpr const char* kNameHelp =
    "Le nom du site, en tête du titre des trois pages et du flux, par exemple Club des Mouettes. Vide : aucun.";
// Empty and 0 are different answers: a cleared field means 300 days, while 0 lifts the age limit.
// The 300 is written in the text and not taken from a constant, so a new default has to be typed
// here too.
constexpr const char* kAllDaysHelp =
    "Combien de jours la page de toutes les pages et le flux remontent. Vide : 300 ; 0 : toutes les pages, "
    "quel que soit leur âge.";
// The same two readings as above, with 600 days for an empty field.
constexpr const char* kSearchDaysHelp =
    "Combien de jours la page de recherche remonte. Vide : 600 ; 0 : toutes les pages, quel que soit leur âge.";

// Rows stand 420 twips apart (120, 540, 960 and so on down to the help line at 3900). Captions end
// at 120 + 2295 = 2415 and their boxes start at 2520; the widest controls end at 6000, which
// leaves 120 before the form's edge at 6120. To insert a row, move those below it down by 420 and
// raise the form's height as much. The order is the Tab order, and form_description_test.cc checks
// it name by name.
constexpr ControlDescription kOptionsControls[] = {
    {options_control::kAddressLabel, kLabel, "Adresse publique du site", "", {120, 120, 2295, 255}, kAddressHelp},
    {options_control::kAddressField, kTextBox, "", "", {2520, 120, 3480, 285}, kAddressHelp},
    {options_control::kMobileCheck, kCheckBox, "Pages lisibles sur les téléphones", "", {120, 540, 5880, 255},
     "Les pages des nouveautés et de toutes les pages s'affichent à la bonne taille sur les téléphones ; sur un "
     "ordinateur, rien ne change."},
    {options_control::kFeedLabel, kLabel, "Flux des nouveautés", "", {120, 960, 2295, 255}, kFeedHelp},
    {options_control::kFeedField, kTextBox, "", "", {2520, 960, 1815, 285}, kFeedHelp},
    {options_control::kSitemapLabel, kLabel, "Plan du site", "", {120, 1380, 2295, 255}, kSitemapHelp},
    {options_control::kSitemapField, kTextBox, "", "", {2520, 1380, 1815, 285}, kSitemapHelp},
    // The text index.
    {options_control::kTextSearchCheck, kCheckBox, "Chercher aussi dans le texte des pages", "", {120, 1800, 5880, 255},
     "La page de recherche trouve aussi les pages par les mots de leur texte : un index du texte est écrit à "
     "côté d'elle, dans un répertoire du même nom suivi de « -texte »."},
    // A site as it is kept today.
    {options_control::kTodayCheck, kCheckBox, "Site d'aujourd'hui", "", {120, 2220, 5880, 255}, kTodayHelp},
    {options_control::kSiteNameLabel, kLabel, "Nom du site", "", {120, 2640, 2295, 255}, kNameHelp},
    {options_control::kSiteNameField, kTextBox, "", "", {2520, 2640, 3480, 285}, kNameHelp},
    {options_control::kAllDaysLabel, kLabel, "Jours de toutes les pages", "", {120, 3060, 2295, 255}, kAllDaysHelp},
    {options_control::kAllDaysField, kTextBox, "", "", {2520, 3060, 915, 285}, kAllDaysHelp},
    {options_control::kSearchDaysLabel, kLabel, "Jours de la recherche", "", {120, 3480, 2295, 255}, kSearchDaysHelp},
    {options_control::kSearchDaysField, kTextBox, "", "", {2520, 3480, 915, 285}, kSearchDaysHelp},
    {options_control::kHelpLine, kHelpLine, "", "", {120, 3900, 5880, 615}},
    {options_control::kOkButton, kDefaultButton, "OK", "", {2520, 4620, 1695, 375}},
    {options_control::kCancelButton, kButton, "Annuler", "", {4305, 4620, 1695, 375}},
};

// The two lists come first and the buttons after them, for the Tab key. No control has a help
// text, so `help` stays nullptr throughout. The lowest edge is the folder list's, 390 + 1830 =
// 2220, within the form's height of 2265.
constexpr ControlDescription kFolderChooserControls[] = {
    {chooser_control::kVolumeList, kDropDownList, "", "", {40, 40, 3015, 315}},
    {chooser_control::kFolderList, kList, "", "", {45, 390, 3015, 1830}},
    {chooser_control::kOkButton, kDefaultButton, "Ok", "", {3240, 40, 1215, 315}},
    {chooser_control::kCancelButton, kButton, "Annuler", "", {3240, 390, 1215, 315}},
};
// clang-format on

constexpr FormDescription kParametersForm{
    dialog_control::kForm, "Paramètres", {1710, 1740, 6840, 5565}, "", kParametersControls};
// The span takes its length from the array, so a control added to the table needs no count changed
// here. The array must have static storage, as it does at namespace level, because the span only
// points to it.
constexpr FormDescription kOptionsForm{
    options_control::kForm, "Options", {2070, 2880, 6120, 5115}, "Toutes facultatives.", kOptionsControls};
// `help` is nullptr because this form has no help line to show one on.
constexpr FormDescription kFolderChooserForm{
    chooser_control::kForm, "Ouvrir répertoire", {1875, 2205, 4515, 2265}, nullptr, kFolderChooserControls};

}  // namespace

// Goes through the controls in order and stops at the first match, which is enough as names are
// unique within a form. They are not unique across forms: "Label1" is in both the parameters and
// the options, so the right form has to be asked. The pointer leads into the table itself and
// stays good as long as that table.
const ControlDescription* FormDescription::Find(std::string_view control) const {
  for (const ControlDescription& c : controls) {
    // The string_view makes this a comparison of characters, not of pointers, so a name built at
    // run time is found too.
    if (control == c.name) return &c;
  }
  return nullptr;
}

// Adds the corner of the control's group box to its own place. The news label is at {120, 360} in
// a box at {120, 480}, which gives {240, 840}. Only one level is added: a group box must stand
// directly on the form, as both of them do here.
TwipsBox FormDescription::PlaceOnForm(const ControlDescription& control) const {
  // Works on a copy, since the table is constant; width and height go through unchanged.
  TwipsBox place = control.place;
  // `group` must be "" and never nullptr for a control on the form itself, because a string_view
  // is made from it. With "" the place is already the form's and is returned as it is.
  if (const ControlDescription* group = Find(control.group); group != nullptr && *control.group != '\0') {
    place.left += group->place.left;
    place.top += group->place.top;
  }
  return place;
}

// These give references to constants that live as long as the program, so callers may keep the
// reference or its address. Being constexpr, the forms are also ready before any static object is
// built.
const FormDescription& ParametersFormDescription() { return kParametersForm; }
const FormDescription& FolderChooserFormDescription() { return kFolderChooserForm; }
const FormDescription& OptionsFormDescription() { return kOptionsForm; }

}  // namespace quorvo
