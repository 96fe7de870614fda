#include "settings/parameters_dialog.h"

#include <gtest/gtest.h>

#include <tuple>

#include "settings/controls.h"
#include "testing/fixtures.h"
#include "util/encoding.h"
#include "util/text.h"

namespace quorvo {
namespace {

using ParametersDialogTest = SettingsTest;

TEST_F(ParametersDialogTest, FirstStartShowsDefaultsAndLeavesASkeleton) {
  DialogFields f = Loaded();
  EXPECT_EQ(f.news_page, "recent.htm");
  EXPECT_EQ(f.all_page, "all.htm");
  EXPECT_EQ(f.search_page, "search.htm");
  // No home folder is set here, so the base folder falls back to the program's own.
  EXPECT_EQ(f.base_folder, ShownPath("/opt/quorvo"));
  EXPECT_EQ(f.excluded_folder, "cgi-bin");
  EXPECT_EQ(f.text_under_title, ParametersDialog::DefaultLibre());
  EXPECT_TRUE(f.include_images && f.include_java && f.include_sound);
  EXPECT_FALSE(f.include_frame || f.exclude_folder);
  // These 15 characters are two lines, "SEARCH=" and "ALL=" with their line ends (9 + 6). Loading
  // has created the file with empty values: the page names shown in the boxes are not written to
  // it.
  EXPECT_EQ(Ini().substr(0, 15), "SEARCH=\r\nALL=\r\n");
  EXPECT_EQ(settings_.IMAGES, "");  // defaults go to the boxes only
}

TEST_F(ParametersDialogTest, FirstStartOffersTheHomeFolderOrOnWindowsTheProgramsOwn) {
  program_.home = "/home/ana";
  EXPECT_EQ(Loaded().base_folder, ShownPath("/home/ana"));
  // The home folder stays set, so this shows that the flag wins over it. settings_ also still
  // holds "/home/ana" from the first load, so the second one has to take the folder from the file
  // again, where it is empty.
  program_.base_defaults_to_directory = true;
  ParametersDialog windows(fs_, program_, settings_);
  EXPECT_EQ(Loaded(&windows).base_folder, ShownPath("/opt/quorvo"));
}

// Whether the folder is typed with "/", with nothing or with "\" at its end, one form is saved.
TEST_F(ParametersDialogTest, OkSavesWithTheSeparatorMended) {
  struct Case {
    const char* typed;
    const char* saved;
  } cases[] = {{"/srv/site/", "/srv/site\\"}, {"/srv/site", "/srv/site\\"}, {"/srv/site\\", "/srv/site\\"}};
  for (const Case& c : cases) {
    DialogFields f = Loaded();
    f.base_folder = c.typed;
    // No question callback is passed, so existing pages would be accepted without asking.
    DialogOutcome out = dialog_.Ok(f);
    EXPECT_TRUE(out.start_run) << c.typed;
    EXPECT_EQ(settings_.REPERTOIRE, c.saved);
    EXPECT_NE(Ini().find(std::string("REPERTOIRE=") + c.saved + "\r\n"), std::string::npos) << c.typed;
  }
  // The flags left empty by the load are explicit after a save: what the boxes showed is what gets
  // written.
  EXPECT_EQ(settings_.ACTIF, "0");
  EXPECT_EQ(settings_.IMAGES, "1");
  EXPECT_EQ(settings_.FRAME, "0");
}

TEST_F(ParametersDialogTest, TheOptionsOfTheFileStayWhenTheDialogSaves) {
  fs_.AddFile("/opt/quorvo\\quorvo.INI",
              "SEARCH=s.htm\r\nALL=a.htm\r\nNEWS=n.htm\r\nREPERTOIRE=/srv/site\\\r\nACTIF=0\r\n"
              "ADRESSE=https://ex.fr/\r\nMOBILE=1\r\nFLUX=f.xml\r\nPLAN=p.xml\r\n");
  DialogFields f = Loaded();
  f.news_page = "nouveau.htm";
  EXPECT_TRUE(dialog_.Ok(f).start_run);
  EXPECT_TRUE(Ini().ends_with("ADRESSE=https://ex.fr/\r\nMOBILE=1\r\nFLUX=f.xml\r\nPLAN=p.xml\r\n")) << Ini();
  // An option the dialog may not save as it stands is refused, as the run would.
  f.search_page = "P.XML";
  DialogOutcome out = dialog_.Ok(f);
  EXPECT_FALSE(out.start_run);
  EXPECT_EQ(out.focus, DialogFocus::kSitemap);
  EXPECT_STREQ(FocusedControl(out.focus), dialog_control::kOptionsButton);  // the button of the options' window
  // So too a window of days the run would refuse, on OK as on Apply: the
  // file keeps what it held.
  for (const auto& [all, search, focus] :
       {std::tuple{"0abc", "", DialogFocus::kAllDays}, std::tuple{"", "99999999999", DialogFocus::kSearchDays}}) {
    DialogFields days = Loaded();
    days.all_days = all;
    days.search_days = search;
    const std::string before = Ini();
    const DialogOutcome ok = dialog_.Ok(days);
    EXPECT_FALSE(ok.start_run) << all << search;
    EXPECT_EQ(ok.focus, focus) << all << search;
    EXPECT_NE(ok.message.text.find("JOURS_"), std::string::npos) << ok.message.text;
    EXPECT_STREQ(FocusedControl(ok.focus), dialog_control::kOptionsButton);
    EXPECT_EQ(dialog_.Apply(days).focus, focus) << all << search;
    EXPECT_EQ(Ini(), before);
  }
}

// Settings made through the dialog start with the pages readable on phones;
// settings saved before keep their pages as they were.
// The odd lines of the file are told when the dialog loads; the fields show
// what was taken, and the defaults for a value refused.
TEST_F(ParametersDialogTest, LoadingTellsTheOddLinesOfTheFile) {
  fs_.AddFile("/opt/quorvo\\quorvo.INI",
              "SEARCH=s.htm\r\nNEWS = n.htm\r\nREPERTOIRE=/srv/site\\\r\nIMAGES=oui\r\nACTIF=0\r\n" +
                  std::string("LIBRE=a\0b", 9) + "\r\nREPERTOIR=/srv\r\n");
  DialogFields f;
  Message message;
  EXPECT_FALSE(dialog_.Load(&f, &message));
  const std::string file = ShownPath("/opt/quorvo\\quorvo.INI");
  EXPECT_EQ(message.text,
            Cp1252Literal("Des lignes du fichier des paramètres sont à revoir :\r\n") + file +
                Cp1252Literal(", ligne 2 : blancs retirés autour de la clé « NEWS »\r\n") + file +
                Cp1252Literal(", ligne 4 : valeur « oui » de « IMAGES » non reconnue (0 ou 1), prise comme 0\r\n") +
                file +
                Cp1252Literal(", ligne 6 : la valeur de « LIBRE » contient un caractère nul : elle n'est pas prise ; "
                              "corrigez-la\r\n") +
                file +
                Cp1252Literal(", ligne 7 : clé inconnue « REPERTOIR »\r\n\r\nLes valeurs refusées ne sont pas "
                              "reprises ici.\r\n\r\nOK ou Appliquer réécrit le fichier avec les valeurs montrées."));
  EXPECT_EQ(f.search_page, "s.htm");
  EXPECT_EQ(f.news_page, "n.htm");
  EXPECT_FALSE(f.include_images);
  EXPECT_EQ(f.text_under_title, ParametersDialog::DefaultLibre());
}

// The search in the pages' text is ticked for settings first made here,
// and saved as TEXTE=1 after the other options; settings saved before
// without it keep it off.
TEST_F(ParametersDialogTest, NewSettingsSearchThePagesText) {
  DialogFields f = Loaded();
  EXPECT_TRUE(f.text_search);
  EXPECT_TRUE(dialog_.Ok(f).start_run);
  EXPECT_TRUE(Ini().ends_with("MOBILE=1\r\nACTUEL=1\r\nTEXTE=1\r\n")) << Ini();

  fs_.AddFile("/opt/quorvo\\quorvo.INI",
              "SEARCH=s.htm\r\nALL=a.htm\r\nNEWS=n.htm\r\nREPERTOIRE=/srv/site\\\r\nACTIF=0\r\n");
  SiteSettings saved_before;
  ParametersDialog again(fs_, program_, saved_before);
  f = Loaded(&again);
  EXPECT_FALSE(f.text_search);
  f.text_search = true;
  EXPECT_TRUE(again.Ok(f).start_run);
  EXPECT_TRUE(Ini().ends_with("ACTIF=0\r\nTEXTE=1\r\n")) << Ini();
}

// New settings start readable on phones and as a site of today's (ACTUEL);
// settings saved before keep both off.
TEST_F(ParametersDialogTest, NewSettingsStartReadableOnPhones) {
  DialogFields f = Loaded();
  EXPECT_TRUE(f.mobile);
  EXPECT_TRUE(f.today);
  EXPECT_EQ(f.address + f.feed_file + f.sitemap_file + f.site_name + f.all_days + f.search_days, "");
  EXPECT_TRUE(dialog_.Ok(f).start_run);
  EXPECT_TRUE(Ini().ends_with("ACTIF=0\r\nMOBILE=1\r\nACTUEL=1\r\nTEXTE=1\r\n")) << Ini();

  fs_.AddFile("/opt/quorvo\\quorvo.INI",
              "SEARCH=s.htm\r\nALL=a.htm\r\nNEWS=n.htm\r\nREPERTOIRE=/srv/site\\\r\nACTIF=0\r\n");
  SiteSettings saved_before;
  ParametersDialog again(fs_, program_, saved_before);
  f = Loaded(&again);
  EXPECT_FALSE(f.mobile);
  EXPECT_FALSE(f.today);
  EXPECT_TRUE(again.Ok(f).start_run);
  EXPECT_TRUE(Ini().ends_with("ACTIF=0\r\n")) << Ini();
}

// The options typed in their window are saved with the dialog's "OK"; the
// address ends with "/" once saved; an option turned off leaves the file.
TEST_F(ParametersDialogTest, OptionsTypedAreSavedWithTheDialog) {
  DialogFields f = Loaded();
  f.base_folder = "/srv/site";
  f.address = " https://www.exemple.fr/club ";
  f.feed_file = "nouveautes.xml";
  f.sitemap_file = "sitemap.xml";
  f.mobile = false;
  f.site_name = " Club des Mouettes ";
  f.all_days = "0";
  f.search_days = " 900 ";
  EXPECT_EQ(dialog_.CheckOptions(f).message.text, "");
  EXPECT_TRUE(dialog_.Apply(f).saved);
  EXPECT_TRUE(Ini().ends_with("ADRESSE=https://www.exemple.fr/club/\r\nFLUX=nouveautes.xml\r\nPLAN=sitemap.xml\r\n"
                              "ACTUEL=1\r\nNOM=Club des Mouettes\r\nJOURS_TOUS=0\r\nJOURS_RECHERCHE=900\r\nTEXTE=1\r\n"))
      << Ini();
  f.feed_file = f.sitemap_file = f.address = f.site_name = f.all_days = f.search_days = "";
  f.today = false;
  f.text_search = false;
  EXPECT_TRUE(dialog_.Apply(f).saved);
  EXPECT_TRUE(Ini().ends_with("ACTIF=0\r\n")) << Ini();
}

// An address outside ASCII, its host included, is taken and kept as typed
// (the feed and the sitemap write it for Internet).
TEST_F(ParametersDialogTest, AnAddressOutsideAsciiIsKeptAsTyped) {
  DialogFields f = Loaded();
  f.base_folder = "/srv/site";
  f.address = *SystemTextFromUtf8("https://Łódź.pl/été");
  f.feed_file = "nouveautes.xml";
  EXPECT_EQ(dialog_.CheckOptions(f).message.text, "");
  EXPECT_TRUE(dialog_.Apply(f).saved);
  EXPECT_NE(Ini().find("\r\nADRESSE=https://Łódź.pl/été/\r\n"), std::string::npos) << Ini();
  EXPECT_EQ(Loaded().address, *SystemTextFromUtf8("https://Łódź.pl/été/"));
}

// The options' window checks its own fields, and leaves the pages' names to
// the dialog's "OK"; nothing is saved.
TEST_F(ParametersDialogTest, TheOptionsWindowRefusesItsOwnFaultsOnTheirField) {
  struct Case {
    const char* address;
    const char* feed;
    const char* sitemap;
    const char* news;
    DialogFocus focus;  // kUnchanged: taken
  } cases[] = {
      {"https://www.exemple.fr/", "flux.xml", "plan.xml", "recent.htm", DialogFocus::kUnchanged},
      {"", "", "", "recent.htm", DialogFocus::kUnchanged},
      {"ftp://www.exemple.fr/", "", "", "recent.htm", DialogFocus::kAddress},
      {"https://www.exemple.fr/ici et l\xE0", "", "", "recent.htm", DialogFocus::kAddress},
      {"", "flux.xml", "", "recent.htm", DialogFocus::kAddress},  // the feed needs the address
      {"https://x.fr/", "sous/flux.xml", "", "recent.htm", DialogFocus::kFeed},
      {"https://x.fr/", "RECENT.HTM", "", "recent.htm", DialogFocus::kFeed},
      {"https://x.fr/", "flux.xml", "Flux.xml", "recent.htm", DialogFocus::kSitemap},
      {"https://x.fr/", "", "plan.xml", "sous/recent.htm", DialogFocus::kUnchanged},  // the dialog's to tell
  };
  for (const Case& c : cases) {
    DialogFields f = Loaded();
    f.address = c.address;
    f.feed_file = c.feed;
    f.sitemap_file = c.sitemap;
    f.news_page = c.news;
    const std::string before = Ini();
    const DialogOutcome out = dialog_.CheckOptions(f);
    EXPECT_EQ(out.focus, c.focus) << c.address << " " << c.feed << " " << c.sitemap;
    EXPECT_EQ(out.message.text.empty(), c.focus == DialogFocus::kUnchanged) << out.message.text;
    EXPECT_FALSE(out.saved);
    EXPECT_EQ(Ini(), before);
  }
  // The windows of days: whole numbers, or empty.
  for (const auto& [all, search, focus] : {std::tuple{"0", "", DialogFocus::kUnchanged},
                                           std::tuple{"trois", "", DialogFocus::kAllDays},
                                           std::tuple{"30", "-1", DialogFocus::kSearchDays}}) {
    DialogFields f = Loaded();
    f.all_days = all;
    f.search_days = search;
    EXPECT_EQ(dialog_.CheckOptions(f).focus, focus) << all << " " << search;
  }
  EXPECT_STREQ(FocusedOption(DialogFocus::kAllDays), options_control::kAllDaysField);
  EXPECT_STREQ(FocusedOption(DialogFocus::kSearchDays), options_control::kSearchDaysField);
  // In the parameters window, a fault of the days goes to the options' button.
  EXPECT_STREQ(FocusedControl(DialogFocus::kAllDays), dialog_control::kOptionsButton);
  EXPECT_STREQ(FocusedControl(DialogFocus::kSearchDays), dialog_control::kOptionsButton);
  EXPECT_STREQ(FocusedOption(DialogFocus::kFeed), options_control::kFeedField);
  EXPECT_EQ(FocusedOption(DialogFocus::kNewsPage), nullptr);
}

// Each fault's control, in the dialog or in the options' window: an option's
// fault puts the dialog's focus on the button that opens their window.
TEST(FaultControlTest, EachFaultHasTheControlOfItsField) {
  using namespace dialog_control;
  using namespace options_control;
  const struct {
    DialogFocus focus;
    const char* in_dialog;
    const char* in_options;
  } kCases[] = {
      {DialogFocus::kUnchanged, nullptr, nullptr},
      {DialogFocus::kBaseFolder, kBaseFolderField, nullptr},
      {DialogFocus::kExcludedFolder, kExcludedFolderField, nullptr},
      {DialogFocus::kNewsPage, kNewsPageField, nullptr},
      {DialogFocus::kAllPage, kAllPageField, nullptr},
      {DialogFocus::kSearchPage, kSearchPageField, nullptr},
      {DialogFocus::kAddress, kOptionsButton, kAddressField},
      {DialogFocus::kFeed, kOptionsButton, kFeedField},
      {DialogFocus::kSitemap, kOptionsButton, kSitemapField},
      {DialogFocus::kAllDays, kOptionsButton, kAllDaysField},
      {DialogFocus::kSearchDays, kOptionsButton, kSearchDaysField},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.focus));
    EXPECT_STREQ(FocusedControl(c.focus), c.in_dialog);
    EXPECT_STREQ(FocusedOption(c.focus), c.in_options);
    const FaultControl at = ControlOfFault(c.focus);
    EXPECT_STREQ(at.control, c.in_options != nullptr ? c.in_options : c.in_dialog);
    EXPECT_EQ(at.option, c.in_options != nullptr);
  }
}

// One rule whatever the form: the base folder, the page names and the
// excluded folder keep every character as typed; the text under the titles
// is HTML, and a character Windows-1252 lacks is written there as its
// reference. The file never holds a "?" nobody typed, nor a wide character's
// mark; the dialog shows again what it saved.
TEST_F(ParametersDialogTest, EveryCharacterTypedIsKeptOneWayForEachField) {
  // The rows hold text wholly inside Windows-1252, partly inside and wholly outside but for the
  // blank. In the second, "ó" stays while "Ł" (U+0141, 321) and "ź" (U+017A, 378) become
  // references.
  const struct {
    // Literals are split before a "d", which would otherwise be read as one more digit of the hex
    // escape.
    const char* utf8;
    const char* libre_saved;  // UTF-8
  } values[] = {
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},  // été
      {"\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       "&#321;\xC3\xB3"
       "d&#378;"},                                                             // Łódź
      {"\xE6\x9D\xB1\xE4\xBA\xAC \xE2\x9C\x93", "&#26481;&#20140; &#10003;"},  // 東京 ✓
  };
  for (const auto& v : values) {
    const std::string typed = *SystemTextFromUtf8(v.utf8);
    // The folder has to exist, or Ok would stop at the base folder check before saving.
    fs_.AddDirectory("/srv/" + typed);
    DialogFields f = Loaded();
    f.base_folder = "/srv/" + typed;
    f.news_page = typed + ".htm";
    f.exclude_folder = true;
    f.excluded_folder = typed;
    f.text_under_title = "Voyage " + typed;
    const DialogOutcome out = dialog_.Ok(f);
    // Fatal on purpose: the checks below read values that only a successful save has put in place.
    ASSERT_TRUE(out.start_run) << v.utf8 << ": " << out.message.text;
    EXPECT_EQ(settings_.REPERTOIRE, "/srv/" + typed + "\\") << v.utf8;
    EXPECT_EQ(settings_.NEWS, typed + ".htm") << v.utf8;
    EXPECT_EQ(settings_.PERSO, typed) << v.utf8;
    EXPECT_EQ(settings_.LIBRE, "Voyage " + *SystemTextFromUtf8(v.libre_saved)) << v.utf8;
    EXPECT_FALSE(HoldsWide(Ini())) << v.utf8;
    EXPECT_EQ(Ini().find('?'), std::string::npos) << v.utf8;
    // Empty settings, so what the second dialog shows can only come from the file or from
    // defaults.
    SiteSettings fresh;
    ParametersDialog again(fs_, program_, fresh);
    const DialogFields shown = Loaded(&again);
    EXPECT_EQ(shown.base_folder, ShownPath("/srv/" + typed + "\\")) << v.utf8;
    EXPECT_EQ(shown.news_page, f.news_page) << v.utf8;
    EXPECT_EQ(shown.excluded_folder, f.excluded_folder) << v.utf8;
    // Compared with the saved text, not the typed one: the box shows the references after a
    // reload, while the other fields come back as typed.
    EXPECT_EQ(shown.text_under_title, settings_.LIBRE) << v.utf8;
  }
}

TEST_F(ParametersDialogTest, RefusalsAndTheirFocus) {
  DialogFields f = Loaded();
  f.base_folder = "/srv/site";
  f.exclude_folder = true;
  f.excluded_folder = "";
  const std::string before = Ini();
  // Ok and Apply refuse the same fault differently: Ok leaves the focus where it is, Apply moves
  // it to the excluded name and ends its message with " !".
  DialogOutcome ok = dialog_.Ok(f);
  EXPECT_EQ(ok.message.text, "Vous devez donner un nom de r\xE9pertoire");
  EXPECT_EQ(ok.focus, DialogFocus::kUnchanged);
  DialogOutcome apply = dialog_.Apply(f);
  EXPECT_EQ(apply.message.text, "Vous devez donner un nom de r\xE9pertoire !");
  EXPECT_EQ(apply.focus, DialogFocus::kExcludedFolder);
  EXPECT_EQ(Ini(), before);
  EXPECT_EQ(settings_.ACTIF, "1");  // collected although refused

  // With ACTIF at "0" the empty name passes CheckNames, and PERSO is written as an empty line
  // instead of being left out as an option would be.
  f.exclude_folder = false;  // no exclusion: the empty name is saved
  f.base_folder = "/nowhere";
  DialogOutcome applied = dialog_.Apply(f);  // the base directory is not checked here
  EXPECT_TRUE(applied.saved);
  EXPECT_NE(Ini().find("PERSO=\r\n"), std::string::npos);
  EXPECT_NE(Ini().find("REPERTOIRE=/nowhere\\\r\n"), std::string::npos);
  // The same fields that Apply has just saved are refused by Ok, which does check that the folder
  // exists.
  DialogOutcome refused = dialog_.Ok(f);
  EXPECT_FALSE(refused.start_run);
  EXPECT_EQ(refused.focus, DialogFocus::kBaseFolder);
  EXPECT_EQ(refused.message.text,
            Cp1252Literal("Le chemin et nom du répertoire de base n'est pas juste; veuillez le corriger..."));
}

TEST_F(ParametersDialogTest, ApplyTurnsCancelIntoCloseForGood) {
  DialogFields f = Loaded();
  EXPECT_EQ(dialog_.CancelCaption(), "Annuler");
  EXPECT_TRUE(dialog_.apply_enabled());
  // Emptied on purpose, to follow the empty value through the save and a new load.
  f.text_under_title = "";
  dialog_.Apply(f);
  EXPECT_EQ(dialog_.CancelCaption(), "Fermer");
  EXPECT_FALSE(dialog_.apply_enabled());
  // The file keeps the text empty; the default is put in when loading, not when saving.
  EXPECT_NE(Ini().find("LIBRE=\r\n"), std::string::npos);
  // Loading again shows the default text for the empty one.
  SiteSettings fresh;
  ParametersDialog again(fs_, program_, fresh);
  EXPECT_EQ(Loaded(&again).text_under_title, ParametersDialog::DefaultLibre());
}

// Leaving (Escape, the close box, the cancel button): a question only when
// something typed is not saved, and the answer followed.
TEST_F(ParametersDialogTest, LeavingWithEditsAsksWhetherToSaveThem) {
  struct Case {
    const char* name;
    bool edit;
    std::optional<bool> answer;  // none: no question expected
    bool leaves;
    bool saved;
  } cases[] = {
      {"no edit", false, std::nullopt, true, false},
      {"edit, Non", true, false, true, false},
      {"edit, Oui", true, true, true, true},
  };
  for (const Case& c : cases) {
    SiteSettings fresh;
    std::string err;
    fs_.RemoveFile("/opt/quorvo\\quorvo.INI", &err);
    ParametersDialog dialog(fs_, program_, fresh);
    DialogFields f = Loaded(&dialog);
    if (c.edit) f.all_page = "toutes.htm";
    std::vector<std::string> questions;
    const DialogOutcome out = dialog.Leave(f, [&](std::string_view q) {
      questions.emplace_back(q);
      return c.answer.value_or(false);
    });
    EXPECT_EQ(questions,
              c.answer ? std::vector<std::string>{"Enregistrer les modifications ?"} : std::vector<std::string>{})
        << c.name;
    EXPECT_EQ(out.leave, c.leaves) << c.name;
    EXPECT_EQ(Ini().find("ALL=toutes.htm\r\n") != std::string::npos, c.saved) << c.name;
  }
}

TEST_F(ParametersDialogTest, LeavingAfterASaveAsksNothingAndARefusedSaveStays) {
  DialogFields f = Loaded();
  f.all_page = "toutes.htm";
  ASSERT_TRUE(dialog_.Apply(f).saved);
  EXPECT_FALSE(dialog_.Unsaved(f));
  int asked = 0;
  auto yes = [&](std::string_view) { return ++asked, true; };
  EXPECT_TRUE(dialog_.Leave(f, yes).leave);
  EXPECT_EQ(asked, 0);
  // Oui with a name the checks refuse: the dialog stays, on that name.
  f.news_page = "a/b.htm";
  const DialogOutcome out = dialog_.Leave(f, yes);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(out.leave);
  EXPECT_EQ(out.focus, DialogFocus::kNewsPage);
  EXPECT_FALSE(out.message.text.empty());
}

TEST_F(ParametersDialogTest, PageNamesThatAreNotPlainFileNamesAreRefusedOnTheirField) {
  // One fault for each field: a folder in the name, a blank at its end, and a name that repeats
  // another but for case. The blank reaches the check because page names are collected untrimmed.
  // For the repeated name the later field, the search page, is blamed.
  struct Case {
    const char* news;
    const char* all;
    const char* search;
    DialogFocus focus;
  } cases[] = {{"sub/new.htm", "all.htm", "search.htm", DialogFocus::kNewsPage},
               {"recent.htm", "all.htm ", "search.htm", DialogFocus::kAllPage},
               {"recent.htm", "all.htm", "ALL.HTM", DialogFocus::kSearchPage}};
  for (const Case& c : cases) {
    DialogFields f = Loaded();
    f.base_folder = "/srv/site";
    f.news_page = c.news;
    f.all_page = c.all;
    f.search_page = c.search;
    // Both calls run, Ok first, before the loop looks at either outcome.
    for (DialogOutcome out : {dialog_.Ok(f), dialog_.Apply(f)}) {
      EXPECT_FALSE(out.saved) << c.news << c.all << c.search;
      EXPECT_FALSE(out.start_run);
      EXPECT_FALSE(out.message.text.empty());
      EXPECT_EQ(out.focus, c.focus) << c.news << c.all << c.search;
    }
  }
  // The root is no base folder.
  DialogFields f = Loaded();
  // The root is refused as a base folder even though it names a real place.
  f.base_folder = "/";
  DialogOutcome out = dialog_.Ok(f);
  EXPECT_FALSE(out.saved);
  EXPECT_EQ(out.focus, DialogFocus::kBaseFolder);
}

// A page name that names a page of the site this program did not write: the
// page would be replaced at every run, so the user is asked first.
TEST_F(ParametersDialogTest, APageNameThatNamesAHandMadePageIsAskedAbout) {
  fs_.AddFile("/srv/site\\plan.htm", "<title>Plan du site</title>");
  fs_.AddFile("/srv/site\\recent.htm", "<title>ours</title>");
  ParametersDialog dialog(fs_, program_, settings_, [](FileSystem& fs, const std::string& path, OutputKind) {
    std::string err;
    std::string line;
    return fs.OpenForReading(path, &err)->ReadLine(&line) && line == "<title>ours</title>";
  });
  const std::string question = Cp1252Literal(
      "La page « plan.htm » existe déjà et n'est pas une page de Quorvo : la remplacer à chaque mise à jour ?");
  // clang-format off
  const struct { const char* name; const char* news; const char* all; bool answer; bool asked; DialogFocus focus; } cases[] = {
      {"a hand-made page, kept", "recent.htm", "plan.htm", false, true, DialogFocus::kAllPage},
      {"a hand-made page, replaced", "plan.htm", "all.htm", true, true, DialogFocus::kUnchanged},
      {"a page of ours", "recent.htm", "all.htm", false, false, DialogFocus::kUnchanged},
      {"no such page", "nouveau.htm", "tout.htm", false, false, DialogFocus::kUnchanged},
  };
  // clang-format on
  for (const auto& c : cases) {
    for (const bool ok : {true, false}) {
      DialogFields f = Loaded(&dialog);
      f.base_folder = "/srv/site";
      f.news_page = c.news;
      f.all_page = c.all;
      const std::string before = Ini();
      std::vector<std::string> asked;
      const AskUser ask = [&](std::string_view q) {
        asked.emplace_back(q);
        return c.answer;
      };
      const DialogOutcome out = ok ? dialog.Ok(f, ask) : dialog.Apply(f, ask);
      const std::string name = std::string(c.name) + (ok ? " (OK)" : " (Appliquer)");
      EXPECT_EQ(asked, c.asked ? std::vector<std::string>{question} : std::vector<std::string>{}) << name;
      const bool saved = !c.asked || c.answer;
      EXPECT_EQ(out.saved, saved) << name;
      EXPECT_EQ(out.start_run, saved && ok) << name;
      EXPECT_EQ(out.focus, c.focus) << name;
      EXPECT_EQ(out.message.text, "") << name;
      if (!saved) {
        EXPECT_EQ(Ini(), before) << name;
      }
    }
  }
}

TEST_F(ParametersDialogTest, ASaveThatFailsSaysSoAndStartsNothing) {
  DialogFields f = Loaded();
  f.base_folder = "/srv/site";
  // Saving goes through a temporary file beside the INI file. Its creation fails here, so the
  // settings file keeps its old content.
  fs_.FailOn(MemoryFileSystem::Op::kCreate, "/opt/quorvo\\.quorvo.INI.000001.tmp");
  const std::string told = Cp1252Literal("Je ne peux pas enregistrer les paramètres dans le fichier: ") +
                           ShownPath("/opt/quorvo\\quorvo.INI") + "\r\n\r\n";
  DialogOutcome ok = dialog_.Ok(f);
  EXPECT_FALSE(ok.saved);
  EXPECT_FALSE(ok.start_run);
  // A search backwards from position 0 can match only at the start, so this tests the beginning of
  // the message and leaves open the detail that follows.
  EXPECT_EQ(ok.message.text.rfind(told, 0), 0u) << ok.message.text;
  DialogOutcome apply = dialog_.Apply(f);
  EXPECT_FALSE(apply.saved);
  EXPECT_EQ(apply.message.text.rfind(told, 0), 0u) << apply.message.text;
  // A failed Apply must not count as applied, or the user could not try again and the cancel
  // button would read "Fermer" with nothing saved.
  EXPECT_TRUE(dialog_.apply_enabled());
  EXPECT_EQ(dialog_.CancelCaption(), "Annuler");
  EXPECT_EQ(Ini().find("/srv/site"), std::string::npos);
}

TEST_F(ParametersDialogTest, AnUnreadableFileIsToldAndTheBaseFolderShownWithSlashes) {
  fs_.AddFile("/opt/quorvo\\quorvo.INI", "REPERTOIRE=/srv/site\\\r\nACTIF=0\r\n");
  // The file holds "\" at the end of the folder; the box shows it as a host path.
  EXPECT_EQ(Loaded().base_folder, ShownPath("/srv/site\\"));
  fs_.FailOn(MemoryFileSystem::Op::kRead, "/opt/quorvo\\quorvo.INI");
  DialogFields f;
  Message message;
  // Load is called directly here, to look at its result and its message.
  EXPECT_FALSE(dialog_.Load(&f, &message));
  EXPECT_EQ(message.text.rfind(Cp1252Literal("Je ne peux pas lire le fichier des paramètres."), 0), 0u);
  EXPECT_EQ(f.news_page, "recent.htm");  // the defaults
}

TEST_F(ParametersDialogTest, HelpTexts) {
  EXPECT_NE(ParametersDialog::HelpText(dialog_control::kNewsPageLabel)->find("6 derniers jours"), std::string::npos);
  EXPECT_NE(ParametersDialog::HelpText(dialog_control::kNewsPageField)->find("4 derniers jours"), std::string::npos);
  EXPECT_EQ(*ParametersDialog::HelpText(dialog_control::kPageNamesGroup), "");
  EXPECT_FALSE(ParametersDialog::HelpText(dialog_control::kImagesCheck));
  EXPECT_FALSE(ParametersDialog::HelpText(dialog_control::kOkButton));
  EXPECT_EQ(ParametersDialog::HelpText(dialog_control::kExcludeCheck)->back(), ' ');
  EXPECT_EQ(*ParametersDialog::HelpText(dialog_control::kExcludedFolderField),
            Cp1252Literal("Vous pouvez exclure un répertoire lors de la création des pages de recherche... "
                          "ATTENTION les majuscules/minuscules sont à respecter !"));
  std::string about = *ParametersDialog::HelpText(dialog_control::kPicture);
  EXPECT_EQ(about.rfind(Cp1252Literal("Auteur de ce programme : "), 0), 0u);
  EXPECT_NE(about.find("\r\nAuteur du code Javascript de recherche : Orlimo\r\n"), std::string::npos);
  EXPECT_NE(ParametersDialog::OptionsHelpText(options_control::kFeedField)->find("nouveautes.xml"), std::string::npos);
  EXPECT_EQ(ParametersDialog::OptionsHelpText(options_control::kFeedLabel),
            ParametersDialog::OptionsHelpText(options_control::kFeedField));
  EXPECT_FALSE(ParametersDialog::OptionsHelpText(options_control::kOkButton));
}

}  // namespace
}  // namespace quorvo

namespace quorvo {
namespace {

// The feed's and the sitemap's names (and the sitemap's numbered parts)
// naming files the program did not write: asked about as the pages are, and
// a yes kept in the settings for the runs.
TEST_F(ParametersDialogTest, TheFeedAndTheSitemapNamingTheOwnersFilesAreAskedAbout) {
  fs_.AddFile("/srv/site\\robots.txt", "User-agent: *");
  fs_.AddFile("/srv/site\\sitemap.xml", "the owner's");
  fs_.AddFile("/srv/site\\sitemap1.xml", "the owner's");
  fs_.AddFile("/srv/site\\flux.xml", "ours");
  ParametersDialog dialog(fs_, program_, settings_,
                          [](FileSystem&, const std::string& path, OutputKind) { return path.ends_with("flux.xml"); });
  const auto question = [](const char* name) {
    return Cp1252Literal("Le fichier « ") + name +
           Cp1252Literal(" » existe déjà et n'a pas été écrit par Quorvo : le remplacer à chaque mise à jour ?");
  };
  DialogFields f = Loaded(&dialog);
  f.base_folder = "/srv/site";
  f.address = "https://ex.fr/";
  f.feed_file = "robots.txt";
  f.sitemap_file = "sitemap.xml";
  for (const bool ok : {true, false}) {
    std::vector<std::string> asked;
    const std::string before = Ini();
    const DialogOutcome no = (ok ? dialog.Ok(f,
                                             [&](std::string_view q) {
                                               asked.emplace_back(q);
                                               return false;
                                             })
                                 : dialog.Apply(f, [&](std::string_view q) {
                                     asked.emplace_back(q);
                                     return false;
                                   }));
    EXPECT_EQ(asked, std::vector<std::string>{question("robots.txt")}) << ok;
    EXPECT_FALSE(no.saved) << ok;
    EXPECT_EQ(no.focus, DialogFocus::kFeed) << ok;
    EXPECT_EQ(Ini(), before) << ok;
  }
  std::vector<std::string> asked;
  const DialogOutcome yes = dialog.Ok(f, [&](std::string_view q) {
    asked.emplace_back(q);
    return true;
  });
  EXPECT_EQ(asked,
            (std::vector<std::string>{question("robots.txt"), question("sitemap.xml"), question("sitemap1.xml")}));
  EXPECT_TRUE(yes.saved);
  EXPECT_NE(Ini().find("REMPLACER=robots.txt|sitemap.xml|sitemap1.xml\r\n"), std::string::npos) << Ini();
  // Asked once: the runs replace them from then on.
  asked.clear();
  EXPECT_TRUE(dialog
                  .Ok(f,
                      [&](std::string_view q) {
                        asked.emplace_back(q);
                        return false;
                      })
                  .saved);
  EXPECT_EQ(asked, std::vector<std::string>{});
  // Names the settings no longer give are let go.
  f.feed_file = "nouveautes.xml";
  EXPECT_TRUE(dialog.Apply(f, [](std::string_view) { return true; }).saved);
  EXPECT_NE(Ini().find("REMPLACER=sitemap.xml|sitemap1.xml\r\n"), std::string::npos) << Ini();
}

}  // namespace
}  // namespace quorvo
