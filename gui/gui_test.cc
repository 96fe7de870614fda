// Tests of the windows, driven like a user would: clicks, keys and pointer
// moves on the offscreen platform. Message boxes are recorded, not shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include "gui/folder_chooser_form.h"
#include "gui/options_form.h"
#include "gui/parameters_form.h"
#include "gui/qt_text.h"
#include "gui/status_window.h"
#include "settings/controls.h"
#include "testing/fixtures.h"

namespace quorvo {
namespace {

// Each test puts a real form on the offscreen platform, feeds it clicks, keys and pointer moves,
// then reads the outcome from the widgets, the recorded messages or the saved settings text.
// Widgets are reached by object name through Find, which reports a missing name and still hands
// the null back. The two fixtures build a form over a recording window system, so messages and
// questions come back as lists instead of blocking. Where a real modal box or window does block, a
// timer started beforehand acts from inside its event loop. The last tests measure every window's
// layout, and main creates the one QApplication all of this needs.
template <typename W>
W* Find(QWidget& parent, const char* name) {
  W* w = parent.findChild<W*>(name);
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// Holds the parameters form with counters and strings in place of what lies behind its callbacks.
// form_ is declared last and so destroyed first, while the recorder and the members its callbacks
// write to still exist; keep it below them.
class ParametersFormTest : public SettingsTest {
 protected:
  void SetUp() override {
    // The three callbacks stand for the folder chooser, the run and the quitting. chooser_answer_
    // is read when the chooser is called, not here, so a test may change it between two clicks.
    form_ = std::make_unique<ParametersForm>(
        dialog_, ui_,
        [this](const std::string& typed) {
          chooser_typed_ = typed;
          return chooser_answer_;
        },
        [this] { ++runs_; }, [this] { ++quits_; });
    form_->show();
    form_->activateWindow();
    // Focus checks mean something only in an active window, as QApplication::focusWidget() is null
    // without one. A fatal failure in SetUp also keeps the test body from running on a form that
    // never came up.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }
  // Questions are recorded as another kind of event and do not show up here; tests read those
  // through ui_.Texts.
  std::vector<std::string> Messages() { return ui_.Texts(RecordingWindowSystem::Event::kMessage); }
  void Type(const char* name, const QString& text) {
    auto* box = Find<QLineEdit>(*form_, name);
    // keyClicks adds to what the box holds, so it is emptied first. With an empty text no key is
    // sent and the box simply stays empty.
    box->clear();
    QTest::keyClicks(box, text);
  }
  // QAbstractButton is the common base of push buttons and check boxes, so the same helper presses
  // the one and toggles the other.
  void Click(const char* name) { QTest::mouseClick(Find<QAbstractButton>(*form_, name), Qt::LeftButton); }
  QString Help() { return Find<QLabel>(*form_, dialog_control::kHelpLine)->text(); }

  RecordingWindowSystem ui_;
  // What the chooser callback returns; empty, the starting value, stands for a chooser left
  // without a choice.
  std::string chooser_answer_;
  std::string chooser_typed_;  // what the chooser was started from
  int runs_ = 0;
  int quits_ = 0;
  std::unique_ptr<ParametersForm> form_;
};

TEST_F(ParametersFormTest, FirstStartShowsTheDefaults) {
  EXPECT_EQ(form_->windowTitle(), QString::fromUtf8("Paramètres"));
  EXPECT_EQ(Find<QLineEdit>(*form_, dialog_control::kNewsPageField)->text(), "recent.htm");
  EXPECT_EQ(Find<QLineEdit>(*form_, dialog_control::kBaseFolderField)->text(), "/opt/quorvo");
  EXPECT_EQ(Find<QLineEdit>(*form_, dialog_control::kExcludedFolderField)->text(), "cgi-bin");
  // The box already holds "cgi-bin" but takes no input until the exclude check is ticked.
  EXPECT_FALSE(Find<QLineEdit>(*form_, dialog_control::kExcludedFolderField)->isEnabled());
  EXPECT_TRUE(Find<QCheckBox>(*form_, dialog_control::kImagesCheck)->isChecked());
  EXPECT_FALSE(Find<QCheckBox>(*form_, dialog_control::kFrameCheck)->isChecked());
  EXPECT_TRUE(Find<QPlainTextEdit>(*form_, dialog_control::kTextUnderTitleField)
                  ->toPlainText()
                  .startsWith("<CENTER>Ce programme est offert"));
  EXPECT_EQ(Ini().substr(0, 7), "SEARCH=");  // the skeleton file exists
}

TEST_F(ParametersFormTest, OkSavesWithTheSlashMendedAndStartsTheRun) {
  Type(dialog_control::kBaseFolderField, "/srv/site/");
  Click(dialog_control::kOkButton);
  EXPECT_EQ(runs_, 1);
  EXPECT_TRUE(Messages().empty());
  // The typed "/srv/site/" is saved as "/srv/site\": the final slash gives way to one backslash,
  // which the literal writes as two, and the line ends in CR LF.
  EXPECT_NE(Ini().find("REPERTOIRE=/srv/site\\\r\n"), std::string::npos);
  // An accepted OK also puts the form away; a refused one leaves it up.
  EXPECT_FALSE(form_->isVisible());
}

// What is typed reaches the dialog's rules whole: a folder "Łódź" is that
// folder, a page name keeps its letters, the text under the titles its
// references.
TEST_F(ParametersFormTest, CharactersWindows1252LacksAreKeptAsTyped) {
  // The literal is cut before the "d" because d is a hex digit: joined, the escape \xB3 would go
  // on into it and no longer be one byte.
  const std::string lodz = *SystemTextFromUtf8(
      "/srv/\xC5\x81\xC3\xB3"
      "d\xC5\xBA");
  // The folder has to exist, or OK would refuse it as it does "/nowhere" in the refusals' test.
  fs_.AddDirectory(lodz);
  // As an input method gives them: the test's keyboard has Latin-1 keys only.
  Find<QLineEdit>(*form_, dialog_control::kBaseFolderField)
      ->setText(QString::fromUtf8("/srv/\xC5\x81\xC3\xB3"
                                  "d\xC5\xBA"));
  Find<QLineEdit>(*form_, dialog_control::kNewsPageField)->setText(QString::fromUtf8("\xC5\x8Csaka.htm"));
  // The six bytes are two characters, U+6771 and U+4EAC, in decimal 26481 and 20140, the numbers
  // the references below carry.
  Find<QPlainTextEdit>(*form_, dialog_control::kTextUnderTitleField)
      ->setPlainText(QString::fromUtf8("\xE6\x9D\xB1\xE4\xBA\xAC"));
  Click(dialog_control::kOkButton);
  EXPECT_EQ(runs_, 1);
  EXPECT_TRUE(Messages().empty());
  // No slash was typed at the end this time, and the backslash is added all the same.
  EXPECT_EQ(settings_.REPERTOIRE, lodz + "\\");
  EXPECT_EQ(settings_.NEWS, *SystemTextFromUtf8("\xC5\x8Csaka.htm"));
  // Unlike the folder and the page name, which stay system text, the text under the titles turns
  // into numeric character references.
  EXPECT_EQ(settings_.LIBRE, "&#26481;&#20140;");
  // The leading CR LF ties the match to the start of a line, so a longer key that ends in "NEWS="
  // could not pass for it.
  EXPECT_NE(Ini().find("\r\nNEWS=\xC5\x8Csaka.htm\r\n"), std::string::npos);
  EXPECT_FALSE(HoldsWide(Ini()));
}

TEST_F(ParametersFormTest, RefusalsSayWhyAndPlaceTheFocus) {
  // The excluded folder's box is off at first, so the check has to be ticked before anything can
  // be typed there.
  Click(dialog_control::kExcludeCheck);
  EXPECT_TRUE(Find<QLineEdit>(*form_, dialog_control::kExcludedFolderField)->isEnabled());
  Type(dialog_control::kExcludedFolderField, "");
  Type(dialog_control::kBaseFolderField, "/srv/site");
  // The focus is put on another box first, so that finding it on the excluded folder's box below
  // shows that the refusal moved it.
  Find<QLineEdit>(*form_, dialog_control::kNewsPageField)->setFocus();
  Click(dialog_control::kOkButton);
  // Messages are recorded in Windows-1252, where \xE9 is "é"; the longer text below goes through
  // Cp1252Literal for the same reason.
  EXPECT_EQ(Messages().back(), "Vous devez donner un nom de r\xE9pertoire");
  Click(dialog_control::kApplyButton);
  // The same fault has two wordings: the one from "Appliquer" ends in " !", the one from OK does
  // not. Comparing whole strings keeps them apart.
  EXPECT_EQ(Messages().back(), "Vous devez donner un nom de r\xE9pertoire !");
  EXPECT_EQ(QApplication::focusWidget(), Find<QLineEdit>(*form_, dialog_control::kExcludedFolderField));
  // A second click unticks the check, so the empty excluded folder no longer counts and the next
  // OK gets as far as the base folder's fault.
  Click(dialog_control::kExcludeCheck);
  Type(dialog_control::kBaseFolderField, "/nowhere");
  QTest::keyClick(Find<QLineEdit>(*form_, dialog_control::kBaseFolderField), Qt::Key_Return);  // Enter presses OK
  EXPECT_EQ(Messages().back(),
            Cp1252Literal("Le chemin et nom du répertoire de base n'est pas juste; veuillez le corriger..."));
  EXPECT_EQ(QApplication::focusWidget(), Find<QLineEdit>(*form_, dialog_control::kBaseFolderField));
  EXPECT_EQ(runs_, 0);
}

// The keyboard never gets stuck: Tab leaves the multi-line box, and
// "Appliquer" pressed from the keyboard, turning itself off, hands the focus
// on to a live control.
TEST_F(ParametersFormTest, TheKeyboardGoesOnFromTheMultiLineBoxAndAfterAppliquer) {
  Type(dialog_control::kBaseFolderField, "/srv/site");
  auto* text5 = Find<QPlainTextEdit>(*form_, dialog_control::kTextUnderTitleField);
  text5->setFocus();
  // A QPlainTextEdit by default takes Tab as a character to insert; the focus reaching the next
  // control shows that the form has changed this.
  QTest::keyClick(text5, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Find<QCheckBox>(*form_, dialog_control::kImagesCheck));
  auto* apply = Find<QPushButton>(*form_, dialog_control::kApplyButton);
  apply->setFocus();
  // Space presses the button that has the focus, so the button goes off while it is the focused
  // widget, the case in which the keyboard could be left with nowhere to go.
  QTest::keyClick(apply, Qt::Key_Space);
  EXPECT_FALSE(apply->isEnabled());
  QWidget* focused = QApplication::focusWidget();
  // Fatal, because the next lines dereference the pointer.
  ASSERT_NE(focused, nullptr);
  EXPECT_TRUE(focused->isEnabled() && focused != apply) << focused->objectName().toStdString();
  // One more Tab shows that the control given the focus is part of the chain and not a dead end.
  QTest::keyClick(focused, Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), focused);
}

TEST_F(ParametersFormTest, ApplyThenClose) {
  Type(dialog_control::kAllPageField, "toutes.htm");
  Click(dialog_control::kApplyButton);
  EXPECT_NE(Ini().find("ALL=toutes.htm\r\n"), std::string::npos);
  // Once the edits are applied there is nothing left to cancel, so the same button now reads
  // "Fermer" and "Appliquer" is off.
  EXPECT_EQ(Find<QPushButton>(*form_, dialog_control::kCancelButton)->text(), "Fermer");
  EXPECT_FALSE(Find<QPushButton>(*form_, dialog_control::kApplyButton)->isEnabled());
  // Typed after the apply and left with no yes queued for the question, so this name must not
  // reach the file.
  Type(dialog_control::kAllPageField, "lost.htm");
  Click(dialog_control::kCancelButton);
  EXPECT_EQ(quits_, 1);
  EXPECT_EQ(Ini().find("lost.htm"), std::string::npos);
}

TEST_F(ParametersFormTest, AHandMadePageIsReplacedOnlyWhenTheUserSaysSo) {
  // The path is the base folder in its saved form plus the page name: "/srv/site\" and "plan.htm".
  fs_.AddFile("/srv/site\\plan.htm", "<title>Plan du site</title>");
  Type(dialog_control::kBaseFolderField, "/srv/site");
  Type(dialog_control::kAllPageField, "plan.htm");
  // No answer is queued, and the question then counts as refused: no run, nothing saved, and the
  // focus goes to the page name to change.
  Click(dialog_control::kOkButton);
  using Event = RecordingWindowSystem::Event;
  // Fatal, because the next line indexes the list.
  ASSERT_EQ(ui_.Texts(Event::kQuestion).size(), 1u);
  EXPECT_NE(ui_.Texts(Event::kQuestion)[0].find("plan.htm"), std::string::npos);
  EXPECT_EQ(runs_, 0);
  EXPECT_EQ(Ini().find("plan.htm"), std::string::npos);
  EXPECT_EQ(QApplication::focusWidget(), Find<QLineEdit>(*form_, dialog_control::kAllPageField));
  // The answer is queued before the click, since the question is asked and answered while the
  // click is being handled.
  ui_.AnswerNext(true);
  Click(dialog_control::kOkButton);
  EXPECT_EQ(runs_, 1);
  EXPECT_NE(Ini().find("ALL=plan.htm\r\n"), std::string::npos);
}

// Uses the real message box rather than the recorder. Ask returns only when the box is closed, so
// the timer looks at the buttons and presses Enter from inside the box's own event loop.
TEST(QuestionTest, NonIsTheDefault) {
  StatusWindow window("quorvo v1.0.0");
  QtWindowSystem ui(window);
  QString yes;
  QString no;
  bool no_is_default = false;
  // Once the box is up: its buttons seen, then Enter pressed.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // A tick may come before the box is up; the timer then simply tries again.
    if (box == nullptr) return;
    // Stopped before the key press, so the box is read and answered once.
    poll.stop();
    yes = box->button(QMessageBox::Yes)->text();
    no = box->button(QMessageBox::No)->text();
    no_is_default = box->defaultButton() == box->button(QMessageBox::No);
    // Enter goes to the box, not to a given button, so the answer is whatever the default button
    // gives.
    QTest::keyClick(box, Qt::Key_Return);
  });
  // Started before Ask, as nothing after that call runs until the box has closed.
  poll.start(0);
  EXPECT_FALSE(ui.Ask("La remplacer ?"));
  EXPECT_EQ(yes, "Oui");
  EXPECT_EQ(no, "Non");
  EXPECT_TRUE(no_is_default);
}

TEST_F(ParametersFormTest, TheBaseFolderLabelShowsItsWholeText) {
  auto* label = Find<QLabel>(*form_, dialog_control::kBaseFolderLabel);
  auto* box = Find<QLineEdit>(*form_, dialog_control::kBaseFolderField);
  // The label's text must fit its own width, and the label must end before the box begins. The
  // second check compares geometries, which are relative to the parent, so it holds good only
  // while both controls share one.
  EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
      << label->fontMetrics().horizontalAdvance(label->text()) << " in " << label->width();
  EXPECT_LE(label->geometry().right(), box->geometry().left());
}

TEST_F(ParametersFormTest, EscapeLeaves) {
  QTest::keyClick(form_.get(), Qt::Key_Escape);
  EXPECT_EQ(quits_, 1);
  EXPECT_EQ(runs_, 0);
  EXPECT_EQ(ui_.Texts(RecordingWindowSystem::Event::kQuestion), std::vector<std::string>{});  // nothing typed
}

// Escape, the close box or "Annuler" with something typed: the question,
// then the dialog goes, the edits saved on Oui only.
TEST_F(ParametersFormTest, LeavingWithEditsAsksWhetherToSaveThem) {
  // The question expected each time, as a list, so that a missing or a repeated question fails as
  // well as a wrong text.
  const std::vector<std::string> asked = {"Enregistrer les modifications ?"};
  struct Case {
    const char* name;
    std::function<void()> leave;
    bool answer;
  } cases[] = {
      {"Escape, Non", [&] { QTest::keyClick(form_.get(), Qt::Key_Escape); }, false},
      {"close box, Non", [&] { form_->close(); }, false},
      {"Annuler, Oui", [&] { Click(dialog_control::kCancelButton); }, true},
  };
  int quits = 0;
  // The order counts: the case answered with Oui comes last. Its "ALL=toutes.htm" stays in the
  // file, and a Non case after it would find the line there and fail.
  for (const Case& c : cases) {
    // The case before has closed the form, so it is shown again before anything is typed.
    form_->show();
    Type(dialog_control::kAllPageField, "toutes.htm");
    ui_.AnswerNext(c.answer);
    // The recorder keeps the questions of the earlier cases; the count taken here marks where this
    // case's own begin.
    const size_t before = ui_.Texts(RecordingWindowSystem::Event::kQuestion).size();
    c.leave();
    const std::vector<std::string> questions = ui_.Texts(RecordingWindowSystem::Event::kQuestion);
    EXPECT_EQ(std::vector<std::string>(questions.begin() + static_cast<std::ptrdiff_t>(before), questions.end()), asked)
        << c.name;
    // Each way of leaving must quit exactly once, so the count goes 1, 2, 3 over the cases.
    EXPECT_EQ(quits_, ++quits) << c.name;
    // One comparison serves both answers: the line must be there after Oui and must be absent
    // after Non.
    EXPECT_EQ(Ini().find("ALL=toutes.htm\r\n") != std::string::npos, c.answer) << c.name;
  }
}

TEST_F(ParametersFormTest, HelpFollowsThePointer) {
  auto move_to = [&](const char* name) {
    QWidget* w = Find<QWidget>(*form_, name);
    // The point is in the widget's own coordinates, close to its top left corner. For the group
    // box this lands on the box itself and not on a control inside it.
    QTest::mouseMove(w, QPoint(3, 3));
    // Lets pending pointer events reach the form before the help line is read.
    QApplication::processEvents();
  };
  move_to(dialog_control::kNewsPageLabel);
  EXPECT_TRUE(Help().contains("6 derniers jours"));
  move_to(dialog_control::kNewsPageField);
  EXPECT_TRUE(Help().contains("4 derniers jours"));
  move_to(dialog_control::kImagesCheck);  // leaves the text as it was
  EXPECT_TRUE(Help().contains("4 derniers jours"));
  move_to(dialog_control::kExcludedFolderField);  // disabled, and still helps
  EXPECT_TRUE(Help().contains("ATTENTION"));
  move_to(dialog_control::kTextUnderTitleField);
  EXPECT_TRUE(Help().contains("Peut aussi"));
  // Over the group the line is emptied, unlike over the images check, which leaves the earlier
  // text standing.
  move_to(dialog_control::kPageNamesGroup);
  EXPECT_EQ(Help(), "");
}

TEST_F(ParametersFormTest, HelpFollowsTheKeyboardFocus) {
  Find<QWidget>(*form_, dialog_control::kBaseFolderField)->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(Help().contains("n'importe quel répertoire")) << Help().toStdString();
  // Tab goes on in reading order: "...", then the news page's box.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  // The keys go to whichever widget has the focus at that moment, so these checks cover the Tab
  // order as well as the help texts.
  EXPECT_TRUE(Help().contains("Changez le répertoire")) << Help().toStdString();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(Help().contains("4 derniers jours")) << Help().toStdString();
  Find<QWidget>(*form_, dialog_control::kTextUnderTitleField)->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(Help().contains("Peut aussi")) << Help().toStdString();
}

TEST_F(ParametersFormTest, TheChooserAnswerReplacesTheBaseDirectory) {
  // An empty answer is a chooser left without a choice; the base folder's box must then keep what
  // was typed.
  chooser_answer_ = "";
  Type(dialog_control::kBaseFolderField, "/srv/site/");
  Click(dialog_control::kChooseFolderButton);
  // The chooser gets the text exactly as typed, with its final slash; the mending belongs to
  // saving.
  EXPECT_EQ(chooser_typed_, "/srv/site/");  // the chooser starts there
  Type(dialog_control::kBaseFolderField, "/opt/quorvo");
  Click(dialog_control::kChooseFolderButton);
  EXPECT_EQ(Find<QLineEdit>(*form_, dialog_control::kBaseFolderField)->text(), "/opt/quorvo");
  chooser_answer_ = "/srv/site";
  Click(dialog_control::kChooseFolderButton);
  EXPECT_EQ(Find<QLineEdit>(*form_, dialog_control::kBaseFolderField)->text(), "/srv/site");
}

// The options' window over the dialog: what it takes goes with the dialog's
// "OK"; "Annuler" takes nothing.
TEST_F(ParametersFormTest, TheOptionsWindowTakesTheOptionsTheDialogSaves) {
  // Runs `act` on the options' window once it is up.
  auto with_options_window = [&](const std::function<void(OptionsForm&)>& act) {
    // The click on the options' button returns only once the window has closed, so the timer is
    // started first and runs `act` inside the window's event loop. `act` must end by closing the
    // window, or the click never returns.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* form4 = dynamic_cast<OptionsForm*>(QApplication::activeModalWidget());
      // The cast gives null both when no modal window is up and when it is some other window; the
      // timer then goes on trying.
      if (form4 == nullptr) return;
      // Stopped before `act`, whose key and mouse events could otherwise let a further tick start
      // it again.
      poll.stop();
      act(*form4);
    });
    poll.start(0);
    Click(dialog_control::kOptionsButton);
  };
  with_options_window([&](OptionsForm& form4) {
    EXPECT_EQ(form4.windowTitle(), "Options");
    // New settings: readable on phones, and a site of today's.
    EXPECT_TRUE(Find<QCheckBox>(form4, options_control::kMobileCheck)->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(form4, options_control::kTodayCheck)->isChecked());
    // Typed and then dropped by "Annuler". Had it been kept, the second window would open with the
    // name in place and the keys typed there would be added to it.
    QTest::keyClicks(Find<QLineEdit>(form4, options_control::kFeedField), "nouveautes.xml");
    QTest::mouseClick(Find<QPushButton>(form4, options_control::kCancelButton), Qt::LeftButton);
  });
  EXPECT_EQ(form_->Fields().feed_file, "");
  with_options_window([&](OptionsForm& form4) {
    QTest::keyClicks(Find<QLineEdit>(form4, options_control::kAddressField), "https://www.exemple.fr");
    QTest::keyClicks(Find<QLineEdit>(form4, options_control::kFeedField), "nouveautes.xml");
    QTest::keyClicks(Find<QLineEdit>(form4, options_control::kSitemapField), "sitemap.xml");
    QTest::keyClicks(Find<QLineEdit>(form4, options_control::kSiteNameField), "Club des Mouettes");
    QTest::keyClicks(Find<QLineEdit>(form4, options_control::kAllDaysField), "30");
    QTest::mouseClick(Find<QPushButton>(form4, options_control::kOkButton), Qt::LeftButton);
  });
  // OK of the options' window changes the fields the dialog holds and leaves the settings file
  // alone until the dialog's own OK.
  EXPECT_EQ(form_->Fields().feed_file, "nouveautes.xml");
  EXPECT_TRUE(Ini().find("FLUX=") == std::string::npos);  // saved by the dialog only
  Type(dialog_control::kBaseFolderField, "/srv/site");
  Click(dialog_control::kOkButton);
  EXPECT_EQ(runs_, 1);
  // Compares the whole tail of the file, so the order of the keys counts too. The address, typed
  // without a final slash, is saved with one.
  EXPECT_TRUE(
      Ini().ends_with("ADRESSE=https://www.exemple.fr/\r\nMOBILE=1\r\nFLUX=nouveautes.xml\r\nPLAN=sitemap.xml\r\n"
                      "ACTUEL=1\r\nNOM=Club des Mouettes\r\nJOURS_TOUS=30\r\nTEXTE=1\r\n"))
      << Ini();
}

TEST_F(ParametersFormTest, TheOptionsWindowRefusesAFaultOnItsFieldAndHelps) {
  DialogFields fields = form_->Fields();
  form_->hide();  // the pointer finds the options' window alone
  // Shown without a modal loop, so each click comes back to the test and no timer is needed.
  OptionsForm form4(dialog_, ui_, fields);
  form4.show();
  form4.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form4));
  // "recent.htm" is already the default name of the news page, so the feed may not take it.
  QTest::keyClicks(Find<QLineEdit>(form4, options_control::kFeedField), "recent.htm");
  QTest::mouseClick(Find<QPushButton>(form4, options_control::kOkButton), Qt::LeftButton);
  ASSERT_EQ(Messages().size(), 1u);  // the news page's name
  EXPECT_TRUE(form4.isVisible());
  EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>(form4, options_control::kFeedField));
  // setText replaces the refused name, where further key clicks would be added to it.
  Find<QLineEdit>(form4, options_control::kFeedField)->setText("flux.xml");
  QTest::mouseClick(Find<QPushButton>(form4, options_control::kOkButton), Qt::LeftButton);
  ASSERT_EQ(Messages().size(), 2u);  // the feed needs the address
  // The feed's name is now good, but a feed needs the site's address, so the focus goes to the
  // empty address box and not to the feed.
  EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>(form4, options_control::kAddressField));
  // Rejected is also the value a dialog has before it is accepted, so this shows that neither
  // refusal let the window through.
  EXPECT_EQ(form4.result(), QDialog::Rejected);
  QTest::mouseMove(Find<QWidget>(form4, options_control::kSitemapField), QPoint(3, 3));
  QApplication::processEvents();
  EXPECT_TRUE(Find<QLabel>(form4, options_control::kHelpLine)->text().contains("sitemap.xml"))
      << Find<QLabel>(form4, options_control::kHelpLine)->text().toStdString();
  QTest::keyClicks(Find<QLineEdit>(form4, options_control::kAddressField), "https://x.fr/");
  QTest::mouseClick(Find<QPushButton>(form4, options_control::kOkButton), Qt::LeftButton);
  EXPECT_EQ(form4.result(), QDialog::Accepted);
  EXPECT_EQ(form4.fields().feed_file, "flux.xml");
  EXPECT_EQ(form4.fields().address, "https://x.fr/");
}

// Each refusal of the options' window puts the focus on the field at fault.
TEST_F(ParametersFormTest, EachFaultOfTheOptionsFocusesItsField) {
  using namespace options_control;
  // Each case lists the texts to type, as pairs of control and text, and the control that must end
  // up with the focus. The feed case types no address and still expects the feed, so the name
  // clash is found before the missing address. The sitemap case gives a good address first, which
  // leaves its name as the fault.
  const struct {
    std::vector<std::pair<const char*, const char*>> typed;
    const char* focused;
  } kCases[] = {
      {{{kAddressField, "exemple"}}, kAddressField},
      {{{kFeedField, "recent.htm"}}, kFeedField},
      {{{kAddressField, "https://x.fr/"}, {kSitemapField, "all.htm"}}, kSitemapField},
      {{{kAllDaysField, "trois"}}, kAllDaysField},
      {{{kSearchDaysField, "-1"}}, kSearchDaysField},
  };
  // Taken once and kept const: every case opens a fresh window on the same fields, so nothing
  // typed in one case reaches the next.
  const DialogFields fields = form_->Fields();
  form_->hide();
  for (const auto& c : kCases) {
    // Names the control expected in any failure below, as the cases share the same lines.
    SCOPED_TRACE(c.focused);
    OptionsForm form4(dialog_, ui_, fields);
    form4.show();
    form4.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form4));
    for (const auto& [control, text] : c.typed) QTest::keyClicks(Find<QLineEdit>(form4, control), text);
    QTest::mouseClick(Find<QPushButton>(form4, kOkButton), Qt::LeftButton);
    EXPECT_TRUE(form4.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>(form4, c.focused));
  }
}

// Runs the chooser's form over a small folder tree with two volumes. The form keeps references to
// the chooser and the window system, so it is declared after both and destroyed before them.
class FolderChooserFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs_.AddDirectory("/home/ana/site/voyages");
    fs_.AddDirectory("/home/ana/notes");
    fs_.AddDirectory("/mnt/usb/photos");
    // The volumes fill the volume list in this order, and the last argument is the folder open at
    // the start.
    chooser_ = std::make_unique<FolderChooser>(fs_, std::vector<std::string>{"/", "/mnt/usb"}, "/home/ana");
    form_ = std::make_unique<FolderChooserForm>(*chooser_, ui_);
    form_->show();
  }
  QListWidgetItem* Row(const char* name) {
    auto* list = Find<QListWidget>(*form_, chooser_control::kFolderList);
    for (int i = 0; i < list->count(); ++i) {
      // The names are compared trimmed, so spaces around a name in the list do not matter. The
      // first match from the top wins.
      if (list->item(i)->text().trimmed() == name) return list->item(i);
    }
    ADD_FAILURE() << name;
    return nullptr;
  }
  void ClickRow(const char* name, bool twice = false) {
    auto* list = Find<QListWidget>(*form_, chooser_control::kFolderList);
    QRect rect = list->visualItemRect(Row(name));
    // A list view takes its mouse events on the viewport, and visualItemRect gives viewport
    // coordinates, so the click has to be sent there and not to the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
  }
  QPushButton* Ok() { return Find<QPushButton>(*form_, chooser_control::kOkButton); }

  MemoryFileSystem fs_;
  RecordingWindowSystem ui_;
  std::unique_ptr<FolderChooser> chooser_;
  std::unique_ptr<FolderChooserForm> form_;
};

TEST_F(FolderChooserFormTest, OkIsOffUntilTheListMoves) {
  EXPECT_EQ(form_->windowTitle(), QString::fromUtf8("Ouvrir répertoire"));
  EXPECT_FALSE(Ok()->isEnabled());
  // Enter must not confirm the folder open at the start, as "Ok" is still off.
  QTest::keyClick(form_.get(), Qt::Key_Return);
  // FolderChooserForm's result() hides the integer one of QDialog and gives the confirmed path, so
  // an empty text means nothing was chosen.
  EXPECT_EQ(form_->result(), "");
  QTest::mouseClick(Find<QPushButton>(*form_, chooser_control::kCancelButton), Qt::LeftButton);
  EXPECT_EQ(form_->result(), "");
}

TEST_F(FolderChooserFormTest, AClickHandsOverTheFolderClicked) {
  ClickRow("site");
  ASSERT_TRUE(Ok()->isEnabled());
  QTest::mouseClick(Ok(), Qt::LeftButton);
  // A single click picks the folder without opening it: the path is the open folder "/home/ana"
  // plus the row "site".
  EXPECT_EQ(form_->result(), "/home/ana/site");
}

TEST_F(FolderChooserFormTest, TheArrowsAndALetterMoveTheFolderHandedOver) {
  auto* list = Find<QListWidget>(*form_, chooser_control::kFolderList);
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Down);  // from "ana", the opened one
  ASSERT_TRUE(Ok()->isEnabled());
  EXPECT_EQ(chooser_->chosen_path(), "/home/ana/notes");
  // Going back up to the opened folder gives its own path again, so that folder can be picked as
  // well as those below it.
  QTest::keyClick(list, Qt::Key_Up);
  EXPECT_EQ(chooser_->chosen_path(), "/home/ana");
  QTest::keyClicks(list, "s");
  EXPECT_EQ(list->currentItem(), Row("site"));
  // Sent right after the "s", the "H" still finds "home": each letter is a search of its own, not
  // joined to "sH", takes no notice of case and may go back up the list.
  QTest::keyClicks(list, "H");
  EXPECT_EQ(list->currentItem(), Row("home"));
  QTest::keyClicks(list, "n");
  QTest::mouseClick(Ok(), Qt::LeftButton);
  EXPECT_EQ(form_->result(), "/home/ana/notes");
}

TEST_F(FolderChooserFormTest, OpensAtTheFolderTyped) {
  // The last argument is the folder typed in the dialog. It wins over the starting folder
  // "/home/ana", and its final slash makes no difference.
  FolderChooser chooser(fs_, {"/", "/mnt/usb"}, "/home/ana", "/home/ana/site/");
  FolderChooserForm form(chooser, ui_);
  form.show();
  auto* list = Find<QListWidget>(form, chooser_control::kFolderList);
  ASSERT_NE(list->currentItem(), nullptr);
  EXPECT_EQ(list->currentItem()->text().trimmed(), "site");
  // Opening at a typed folder does not count as a move, so "Ok" stays off here too.
  EXPECT_FALSE(Find<QPushButton>(form, chooser_control::kOkButton)->isEnabled());
}

TEST_F(FolderChooserFormTest, OpeningAFolderHandsItOver) {
  ClickRow("site", true);
  // "voyages" lies inside "site", so its row shows that the double click opened the folder and did
  // not just highlight it.
  EXPECT_TRUE(Row("voyages") != nullptr);
  QTest::mouseClick(Ok(), Qt::LeftButton);
  EXPECT_EQ(form_->result(), "/home/ana/site");
}

TEST_F(FolderChooserFormTest, TheKeyboardAloneReachesAnyDepth) {
  auto* list = Find<QListWidget>(*form_, chooser_control::kFolderList);
  list->setFocus();
  list->setCurrentItem(Row("site"));
  // Enter in a dialog would normally press its default button; the form's event filter takes it
  // for the list first.
  QTest::keyClick(list, Qt::Key_Return);  // opens, and the chooser stays
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(chooser_->directory(), "/home/ana/site");
  list->setCurrentItem(Row("voyages"));
  QTest::keyClick(list, Qt::Key_Right);
  EXPECT_EQ(chooser_->directory(), "/home/ana/site/voyages");
  // Two steps up by two different keys: from "voyages" to "site", then from "site" to "ana".
  QTest::keyClick(list, Qt::Key_Backspace);
  QTest::keyClick(list, Qt::Key_Left);
  EXPECT_EQ(chooser_->directory(), "/home/ana");
  list->setCurrentItem(Row("notes"));
  // Key_Enter is the keypad's key and differs from the Key_Return used above; both have to open
  // the folder.
  QTest::keyClick(list, Qt::Key_Enter);
  EXPECT_TRUE(form_->isVisible());
  QTest::mouseClick(Ok(), Qt::LeftButton);
  EXPECT_EQ(form_->result(), "/home/ana/notes");
}

TEST_F(FolderChooserFormTest, AnotherVolume) {
  // Index 1 is the second volume, "/mnt/usb". Changing volume counts as a move, so "Ok" hands over
  // the volume's root with no row clicked.
  Find<QComboBox>(*form_, chooser_control::kVolumeList)->setCurrentIndex(1);
  EXPECT_TRUE(Row("photos") != nullptr);
  QTest::mouseClick(Ok(), Qt::LeftButton);
  EXPECT_EQ(form_->result(), "/mnt/usb");
}

// Qt's own texts in French: a box's context menu, as the program's windows
// load them.
TEST(QtFrenchTest, TheBoxesContextMenuIsInFrench) {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!QFile::exists(folder + "/qtbase_fr.qm")) {
    // GTEST_SKIP leaves the test here, so a machine without Qt's translation files reports a skip
    // and not a failure.
    GTEST_SKIP() << "Qt's French translation is not installed (" << folder.toStdString()
                 << "/qtbase_fr.qm): scripts/install-deps.sh test installs qt6-translations-l10n";
  }
  QTranslator french;
  // Has to come before the menu is made, because the menu's texts are translated when its actions
  // are created.
  ASSERT_TRUE(InstallQtFrench(&french));
  QLineEdit box("Rome");
  // createStandardContextMenu hands the menu over to the caller, hence the unique_ptr.
  std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
  // The translator is installed for the whole application, so it is taken off again before it can
  // affect later tests. The menu keeps the texts it was made with.
  QCoreApplication::removeTranslator(&french);
  QStringList texts;
  for (QAction* action : menu->actions()) {
    // Leaves the bare word: the mnemonic's "&" is removed and what follows the tab, the shortcut,
    // is cut off. "&Copier\tCtrl+C" would give "Copier".
    if (!action->isSeparator()) texts << action->text().remove('&').section('\t', 0, 0);
  }
  for (const char* text : {"Annuler", "Rétablir", "Couper", "Copier", "Coller"}) {
    EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text << " in " << texts.join(", ").toStdString();
  }
}

TEST(UnattendedMessageTest, GoesToTheLogAndClosesByItself) {
  StatusWindow window("quorvo v1.0.0");
  RecordingWindowSystem log;
  QtWindowSystem shown(window, /*unattended=*/true, /*box_seconds=*/2);
  // Sends each call both to the window shown on screen and to the recorder; the checks at the end
  // read the recorder's side.
  LoggedWindowSystem ui(shown, &log);
  ui.ShowStatusWindow();
  QString seen_button;
  QMessageBox::Icon seen_icon = QMessageBox::NoIcon;
  QWidget* seen_parent = nullptr;
  // 200 ms is late enough for the box to be up and well before its two seconds are over, so the
  // button still shows the full count. What is seen is copied out, as the box is gone by the time
  // ShowMessage returns.
  QTimer::singleShot(200, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      seen_button = box->button(QMessageBox::Ok)->text();
      seen_icon = box->icon();
      seen_parent = box->parentWidget();
    }
  });
  ui.ShowMessage("Le chemin n'est pas juste");  // returns with nobody to press OK
  EXPECT_EQ(seen_button, "OK (2)");
  EXPECT_EQ(seen_icon, QMessageBox::Warning);
  EXPECT_EQ(seen_parent, &window);  // centred on the status window
  // The log of a run without a display, from a run with one.
  ui.SetCaption("quorvo v1.0.0 - Indexation en cours");
  ui.Warn("Nom ignor\xE9");
  ui.ShowSummary("R\xE9sum\xE9 :", "");
  using Event = RecordingWindowSystem::Event;
  EXPECT_EQ(log.Texts(Event::kMessage), std::vector<std::string>{"Le chemin n'est pas juste"});
  EXPECT_EQ(log.Texts(Event::kCaption), std::vector<std::string>{"quorvo v1.0.0 - Indexation en cours"});
  EXPECT_EQ(log.Texts(Event::kWarning), std::vector<std::string>{"Nom ignor\xE9"});
  EXPECT_EQ(log.Texts(Event::kSummary), std::vector<std::string>{"R\xE9sum\xE9 :"});
}

TEST(StatusWindowTest, ClosingItAsksTheRunToStop) {
  StatusWindow window("quorvo v1.0.0");
  QtWindowSystem ui(window);
  ui.ShowStatusWindow();
  EXPECT_FALSE(ui.StopRequested());
  window.close();
  EXPECT_TRUE(ui.StopRequested());
}

// Where a control's text does not show whole: its name and the widths or
// heights that do not fit; empty when every text shows.
std::vector<std::string> ClippedTexts(QWidget& window) {
  // Collects every misfit instead of stopping at the first, so one failure lists them all, in the
  // form "name: width 120 > 100".
  std::vector<std::string> clipped;
  auto check = [&](QWidget* w, int needed, int has, const char* what) {
    if (needed > has) {
      clipped.push_back(w->objectName().toStdString() + ": " + what + " " + std::to_string(needed) + " > " +
                        std::to_string(has));
    }
  };
  for (QWidget* w : window.findChildren<QWidget*>()) {
    // Unnamed widgets and those named "qt_" are parts Qt makes inside its own controls, not
    // controls of the form.
    if (w->isHidden() || w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;
    // Every control lies inside its parent.
    if (!w->parentWidget()->rect().contains(w->geometry()))
      clipped.push_back(w->objectName().toStdString() + ": outside");
    if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
      if (label->wordWrap()) {
        // Wraps the text at the label's real width with practically unlimited height, then
        // compares both sizes. The width can still be too great when a single word is wider than
        // the label.
        const QRect needed =
            label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 100000), Qt::TextWordWrap, label->text());
        check(w, needed.width(), label->width(), "width");
        check(w, needed.height(), label->height(), "height");
      } else {
        // Without wrapping the size hint is the room the text needs on its line.
        check(w, label->sizeHint().width(), label->width(), "width");
      }
    } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
      // The hint of a check box covers the tick square and its gap as well as the text.
      check(w, box->sizeHint().width(), box->width(), "width");
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
      // Measures the text plus 4 pixels and not the size hint, which also holds the style's own
      // padding: a text 50 wide asks for 54. A button narrower than its hint may still show its
      // whole text.
      check(w, button->fontMetrics().horizontalAdvance(button->text()) + 4, button->width(), "width");
    }
  }
  return clipped;
}

// The three windows as a user first sees them: the status window in the
// middle of the screen, and in each window every control inside it and every
// text whole. Pictures of them go to build/screenshots/ for a look.
TEST(WindowsTest, InsideTheScreenWithEveryTextWhole) {
  // Relative to the directory the tests are run from.
  QDir().mkpath("screenshots");
  StatusWindow form1("quorvo v1.0.0 - Indexation en cours: Page 1");
  form1.label()->setText("/srv/site/voyages/2024");
  form1.show();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // Centred to within the frame's margins, which the window system adds.
  const QRect frame = form1.frameGeometry();
  EXPECT_TRUE(screen.contains(frame));
  // The centre may be off by the width the frame adds, plus one for rounding: a frame 8 pixels
  // wider than the window allows 9. With no frame the limit is 1.
  EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), frame.width() - form1.width() + 1);
  EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), frame.height() - form1.height() + 1);
  EXPECT_EQ(ClippedTexts(form1), std::vector<std::string>{});
  form1.grab().save("screenshots/form1.png");

  MemoryFileSystem fs;
  fs.AddDirectory("/opt/quorvo");
  fs.AddDirectory("/srv/site/voyages");
  ProgramInfo program;
  program.directory = "/opt/quorvo";
  program.base_name = "quorvo";
  SiteSettings settings;
  ParametersDialog dialog(fs, program, settings);
  RecordingWindowSystem ui;
  // The callbacks do nothing, since this window is only looked at and never run or left.
  ParametersForm form2(
      dialog, ui, [](const std::string&) { return std::string(); }, [] {}, [] {});
  form2.show();
  EXPECT_TRUE(screen.contains(form2.geometry()));
  // The longest help text, in the help line.
  QTest::mouseMove(form2.findChild<QWidget*>(dialog_control::kExcludedFolderField), QPoint(3, 3));
  EXPECT_EQ(ClippedTexts(form2), std::vector<std::string>{});
  // Swaps in another help text after the check, for the picture only.
  QTest::mouseMove(form2.findChild<QWidget*>(dialog_control::kNewsPageLabel), QPoint(3, 3));
  form2.grab().save("screenshots/form2.png");

  OptionsForm form4(dialog, ui, form2.Fields(), &form2);
  form4.show();
  EXPECT_TRUE(screen.contains(form4.geometry()));
  // Each of these controls puts its own help in the line, so the layout is measured again for
  // every text.
  for (const char* control : {options_control::kAddressField, options_control::kMobileCheck,
                              options_control::kFeedField, options_control::kSitemapField}) {
    QTest::mouseMove(form4.findChild<QWidget*>(control), QPoint(3, 3));
    EXPECT_EQ(ClippedTexts(form4), std::vector<std::string>{}) << control;
  }
  form4.grab().save("screenshots/form4.png");

  FolderChooser chooser(fs, {"/", "/mnt/usb"}, "/srv/site");
  FolderChooserForm form3(chooser, ui);
  form3.show();
  EXPECT_TRUE(screen.contains(form3.geometry()));
  EXPECT_EQ(ClippedTexts(form3), std::vector<std::string>{});
  form3.grab().save("screenshots/form3.png");
}

}  // namespace
}  // namespace quorvo

int main(int argc, char** argv) {
  // Qt reads the variable when QApplication is constructed, so it is set before that. A platform
  // already chosen in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Widgets need a living QApplication, so it is made before any test runs and outlives them all.
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
