/*
 * Moves values between the dialog's fields and the site's settings, and decides what each button
 * comes to. Load fills the fields; Ok and Apply collect them into settings_, check them, ask about
 * files that would be replaced and then save, stopping at the first refusal with a message or a
 * focus. settings_ refers to the caller's object, so collected values stay in it even when nothing
 * is saved. saved_fields_ is the baseline that Leave compares with, and it moves on only after a
 * successful save. The mappings near the end turn a focus into a control of the dialog or of the
 * options' window.
 */
#include "settings/parameters_dialog.h"

#include "platform/files.h"
#include "settings/controls.h"
#include "settings/form_description.h"
#include "util/credits.h"
#include "util/encoding.h"
#include "util/text.h"

namespace quorvo {
namespace {

// A default given to a field that is empty when the dialog loads.
const std::string& OrDefault(std::string& field, const std::string& fallback) {
  // The default goes into the setting itself, not just into the box, so settings_ already holds it
  // when Load returns.
  if (field.empty()) field = fallback;
  return field;
}

// The field a page name's fault puts the focus on.
DialogFocus FocusOf(PageNameField field) {
  switch (field) {
    case PageNameField::kNews:
      return DialogFocus::kNewsPage;
    case PageNameField::kAll:
      return DialogFocus::kAllPage;
    case PageNameField::kSearch:
      return DialogFocus::kSearchPage;
    case PageNameField::kFeed:
      return DialogFocus::kFeed;
    case PageNameField::kSitemap:
      return DialogFocus::kSitemap;
  }
  return DialogFocus::kUnchanged;
}

}  // namespace

bool ParametersDialog::Load(DialogFields* fields, Message* message) {
  std::vector<SettingsWarning> warnings;
  bool read = LoadSettings(fs_, program_, &settings_, message, &warnings);
  if (read && !warnings.empty()) {
    // Shown as a failure is: the fields hold what could be taken.
    message->text = Cp1252Literal("Des lignes du fichier des paramètres sont à revoir :");
    // One refused line is enough for the closing remark, which is added once however many there
    // are.
    bool refused = false;
    for (const SettingsWarning& w : warnings) {
      message->text += LineBreaks() + w.text;
      refused = refused || w.refused;
    }
    if (refused) {
      message->text += LineBreaks(2) + Cp1252Literal("Les valeurs refusées ne sont pas reprises ici.");
    }
    message->text += LineBreaks(2) + Cp1252Literal("OK ou Appliquer réécrit le fichier avec les valeurs montrées.");
    read = false;
  }
  // Reached after a failed read as well, so the caller has filled fields to show whatever the
  // result.
  DialogFields& f = *fields;
  f.news_page = OrDefault(settings_.NEWS, "recent.htm");
  f.all_page = OrDefault(settings_.ALL, "all.htm");
  f.search_page = OrDefault(settings_.SEARCH, "search.htm");
  // On first use, the user's home folder; the program's folder when there is
  // no home, or on Windows.
  f.base_folder = ShownPath(OrDefault(settings_.REPERTOIRE, program_.home.empty() || program_.base_defaults_to_directory
                                                                ? program_.directory
                                                                : program_.home));
  // The flag defaults go to the boxes only; the fields stay as read.
  f.include_images = settings_.IMAGES.empty() || settings_.IMAGES == "1";
  // An empty FRAME means off, whereas an empty IMAGES, JAVA or SOUND means on.
  f.include_frame = settings_.FRAME == "1";
  f.include_java = settings_.JAVA.empty() || settings_.JAVA == "1";
  f.include_sound = settings_.SOUND.empty() || settings_.SOUND == "1";
  f.exclude_folder = settings_.ACTIF == "1";
  f.excluded_folder = OrDefault(settings_.PERSO, "cgi-bin");
  f.text_under_title = OrDefault(settings_.LIBRE, DefaultLibre());
  f.address = settings_.ADRESSE;
  // Collect saves an unticked box as an empty value, so an empty MOBILE cannot by itself mean "on
  // by default"; only settings never saved get the tick.
  f.mobile = settings_.MOBILE == "1" || NeverSaved(settings_);
  f.feed_file = settings_.FLUX;
  f.sitemap_file = settings_.PLAN;
  // Settings first made here are a site of today's.
  f.today = settings_.ACTUEL == "1" || NeverSaved(settings_);
  f.site_name = settings_.NOM;
  f.all_days = settings_.JOURS_TOUS;
  f.search_days = settings_.JOURS_RECHERCHE;
  f.text_search = settings_.TEXTE == "1" || NeverSaved(settings_);
  // Taken after the defaults are in, so opening the dialog and leaving it untouched does not count
  // as an edit.
  saved_fields_ = f;
  return read;
}

// Takes the settings as a parameter so that CheckOptions can fill a copy. What has no field, such
// as REMPLACER, is left as it was.
void ParametersDialog::Collect(const DialogFields& f, SiteSettings* settings) {
  SiteSettings& s = *settings;
  s.NEWS = f.news_page;
  s.ALL = f.all_page;
  s.SEARCH = f.search_page;
  // Off is written as "0", not as an empty value: Load would show an empty IMAGES, JAVA or SOUND
  // as ticked.
  s.IMAGES = f.include_images ? "1" : "0";
  s.FRAME = f.include_frame ? "1" : "0";
  s.JAVA = f.include_java ? "1" : "0";
  s.SOUND = f.include_sound ? "1" : "0";
  s.REPERTOIRE = FolderPath(f.base_folder);
  s.PERSO = f.excluded_folder;
  s.ACTIF = f.exclude_folder ? "1" : "0";
  // The text under the titles is HTML: a character Windows-1252 lacks is
  // written as its reference, so the file stays Windows-1252 for it.
  s.LIBRE = WideAsReferences(f.text_under_title);
  // Options off are not written at all.
  s.ADRESSE = std::string(TrimBlanks(f.address));
  s.MOBILE = f.mobile ? "1" : "";
  s.FLUX = f.feed_file;
  s.PLAN = f.sitemap_file;
  s.ACTUEL = f.today ? "1" : "";
  s.NOM = std::string(TrimBlanks(f.site_name));
  s.JOURS_TOUS = std::string(TrimBlanks(f.all_days));
  s.JOURS_RECHERCHE = std::string(TrimBlanks(f.search_days));
  s.TEXTE = f.text_search ? "1" : "";
}

// Reads settings_, so Collect must have run first. The first fault ends the checks. A missing
// exclusion name sets no focus here; Apply adds one, Ok does not.
bool ParametersDialog::CheckNames(DialogOutcome* out, const char* missing_exclusion) {
  if (settings_.ACTIF == "1" && settings_.PERSO.empty()) {
    out->message.text = Cp1252Literal(missing_exclusion);
    return false;
  }
  PageNameField field;
  if (!CheckPageNames(settings_, &out->message, &field)) {
    out->focus = FocusOf(field);
    return false;
  }
  if (!CheckAddress(settings_, &out->message)) {
    out->focus = DialogFocus::kAddress;
    return false;
  }
  // The windows of days, as the run would refuse them.
  if (!CheckWindows(settings_, &out->message)) {
    // CheckWindows covers both windows without telling which one failed. If WindowDays takes
    // JOURS_TOUS, the fault is in JOURS_RECHERCHE.
    out->focus = WindowDays(settings_.JOURS_TOUS, 0) ? DialogFocus::kSearchDays : DialogFocus::kAllDays;
    return false;
  }
  return true;
}

DialogOutcome ParametersDialog::CheckOptions(const DialogFields& fields) const {
  // Works on a copy, so pressing "OK" in the options' window changes nothing in settings_.
  SiteSettings s = settings_;
  Collect(fields, &s);
  DialogOutcome out;
  PageNameField field;
  // Kept apart from `out`: a fault of a page's name must not leave its text in the outcome when
  // the checks go on to the address and the windows.
  Message message;
  // A fault of the pages' own names is the dialog's to tell, on its "OK".
  if (!CheckPageNames(s, &message, &field) && FocusedOption(FocusOf(field)) != nullptr) {
    out.message = message;
    out.focus = FocusOf(field);
  } else if (!CheckAddress(s, &out.message)) {
    out.focus = DialogFocus::kAddress;
  } else if (!WindowDays(s.JOURS_TOUS, 0)) {
    // Called for its message only; the condition above has already found the window at fault.
    CheckWindows(s, &out.message);
    out.focus = DialogFocus::kAllDays;
  } else if (!CheckWindows(s, &out.message)) {
    out.focus = DialogFocus::kSearchDays;
  }
  // An empty message with kUnchanged means that the options are accepted.
  return out;
}

// Works in two passes: it first gathers the existing files, then asks about each one that is
// neither this program's nor already consented to. Consents enter the settings after the last
// question only.
bool ParametersDialog::ConfirmReplacements(DialogOutcome* out, const AskUser& ask) {
  if (!ask) return true;
  const std::string folder = FolderPath(settings_.REPERTOIRE);
  const auto ours = [&](const std::string& path, OutputKind kind) {
    // Without is_own_file_ no file counts as the program's own, so each existing one is asked
    // about unless REMPLACER holds it.
    return is_own_file_ && is_own_file_(fs_, path, kind);
  };
  // The files of the base folder that would be replaced, with their kind.
  std::vector<std::pair<const OutputFile*, std::string>> existing;
  // `existing` keeps pointers into this vector, so it must not be changed or go away before the
  // questions are done.
  const std::vector<OutputFile> outputs = RunOutputs(settings_);
  for (const OutputFile& output : outputs) {
    if (output.kind != OutputKind::kSitemapPart) {
      if (FileExists(fs_, folder + output.name)) existing.emplace_back(&output, output.name);
      continue;
    }
    // The parts the sitemap may come to: those of its pattern already there.
    std::vector<DirEntry> entries;
    std::vector<std::string> warnings;
    std::string err;
    // A folder that cannot be listed raises no question about parts. Ok has checked the folder by
    // then, but Apply comes here without that check.
    if (!fs_.ListDirectory(folder, &entries, &warnings, &err)) continue;
    for (const DirEntry& e : entries) {
      // Keeps the name found on the disk, not the sitemap's: with "plan.xml" set, an existing
      // "PLAN3.XML" is asked about under that name.
      if (e.kind == EntryKind::kFile && output.Names(e.name)) existing.emplace_back(&output, e.name);
    }
  }
  std::vector<std::string> consents;
  for (const auto& [output, name] : existing) {
    if (ours(folder + name, output->kind)) continue;
    const bool page = output->kind == OutputKind::kPage;
    // Consents do not cover pages: a page this program did not write is asked about at each "OK"
    // or "Appliquer", another file only until its name is in REMPLACER.
    if (!page && Consented(settings_, name)) continue;
    // A hand-made file would be replaced at every run, for good.
    const std::string question =
        page
            ? Cp1252Literal("La page « ") + name +
                  Cp1252Literal(" » existe déjà et n'est pas une page de Quorvo : la remplacer à chaque mise à jour ?")
            : Cp1252Literal("Le fichier « ") + name +
                  Cp1252Literal(" » existe déjà et n'a pas été écrit par Quorvo : le remplacer à chaque mise à jour ?");
    if (!ask(question)) {
      // For a numbered part this is the sitemap's field, since PLAN is the setting to change. The
      // earlier Oui answers are dropped with `consents`.
      out->focus = FocusOf(output->field);
      return false;
    }
    if (!page) consents.push_back(name);
  }
  for (const std::string& name : consents) AddConsent(&settings_, name);
  return true;
}

DialogOutcome ParametersDialog::Ok(const DialogFields& fields, const AskUser& ask) {
  Collect(fields, &settings_);
  DialogOutcome out;
  if (!CheckNames(&out, "Vous devez donner un nom de répertoire")) return out;
  // Comes before ConfirmReplacements, which looks for files in this folder.
  if (!CheckBaseFolder(fs_, settings_.REPERTOIRE, &out.message)) {
    out.focus = DialogFocus::kBaseFolder;
    return out;
  }
  // The || keeps Save from running after a Non. start_run is set only past this line, so a failed
  // save starts no run.
  if (!ConfirmReplacements(&out, ask) || !Save(&out)) return out;
  saved_fields_ = fields;
  out.start_run = true;
  return out;
}

DialogOutcome ParametersDialog::Apply(const DialogFields& fields, const AskUser& ask) {
  Collect(fields, &settings_);
  DialogOutcome out;
  if (!CheckNames(&out, "Vous devez donner un nom de répertoire !")) {
    // kUnchanged here marks the missing exclusion name, for which CheckNames leaves the focus
    // alone.
    if (out.focus == DialogFocus::kUnchanged) out.focus = DialogFocus::kExcludedFolder;
    return out;
  }
  if (!ConfirmReplacements(&out, ask) || !Save(&out)) return out;
  saved_fields_ = fields;
  applied_ = true;
  return out;
}

std::string ParametersDialog::SaveQuestion() { return "Enregistrer les modifications ?"; }

DialogOutcome ParametersDialog::Leave(const DialogFields& fields, const AskUser& ask) {
  DialogOutcome out;
  // Without `ask`, unsaved edits are given up and the dialog leaves, as after a Non.
  if (Unsaved(fields) && ask && ask(SaveQuestion())) {
    out = Apply(fields, ask);
    // Returns Apply's outcome as it is, its message and focus included; `leave` is still false, so
    // the dialog stays open.
    if (!out.saved) return out;
  }
  out.leave = true;
  return out;
}

// Must follow ConfirmReplacements, whose new consents are sifted here with the old ones. The
// address may gain its "/" in settings_ while saved_fields_ keeps it as typed, so that change does
// not show up as an edit.
bool ParametersDialog::Save(DialogOutcome* out) {
  // Checked as typed; saved ending with "/", the site's root.
  settings_.ADRESSE = SavedAddress(settings_.ADRESSE);
  // Consents to replace files the settings no longer name go.
  KeepCurrentConsents(&settings_);
  out->saved = SaveSettings(fs_, program_, settings_, &out->message);
  return out->saved;
}

std::string ParametersDialog::CancelCaption() const { return applied_ ? "Fermer" : "Annuler"; }

namespace {

// The form's own name gives the form's help, and a control described under the same name takes
// precedence over it. An unknown name gives nullopt, which leaves the help line as it is.
std::optional<std::string> HelpIn(const FormDescription& form, std::string_view control) {
  const char* help = control == form.name ? form.help : nullptr;
  if (const ControlDescription* described = form.Find(control)) help = described->help;
  if (help == nullptr) return std::nullopt;
  return Cp1252Literal(help);
}

}  // namespace

std::optional<std::string> ParametersDialog::HelpText(std::string_view control) {
  // Answered ahead of the form's descriptions because this text is put together from the build's
  // credits at each call.
  if (control == dialog_control::kPicture) return AboutText();
  return HelpIn(ParametersFormDescription(), control);
}

std::optional<std::string> ParametersDialog::OptionsHelpText(std::string_view control) {
  return HelpIn(OptionsFormDescription(), control);
}

FaultControl ControlOfFault(DialogFocus focus) {
  using namespace dialog_control;
  using namespace options_control;
  // A row without a second value is a control of the dialog itself; `true` marks one of the
  // options' window.
  static constexpr struct {
    DialogFocus focus;
    FaultControl control;
  } kControls[] = {
      // clang-format off
      {DialogFocus::kBaseFolder, {kBaseFolderField}},
      {DialogFocus::kExcludedFolder, {kExcludedFolderField}},
      {DialogFocus::kNewsPage, {kNewsPageField}},
      {DialogFocus::kAllPage, {kAllPageField}},
      {DialogFocus::kSearchPage, {kSearchPageField}},
      {DialogFocus::kAddress, {kAddressField, true}},
      {DialogFocus::kFeed, {kFeedField, true}},
      {DialogFocus::kSitemap, {kSitemapField, true}},
      {DialogFocus::kAllDays, {kAllDaysField, true}},
      {DialogFocus::kSearchDays, {kSearchDaysField, true}},
      // clang-format on
  };
  for (const auto& c : kControls) {
    if (c.focus == focus) return c.control;
  }
  // kUnchanged has no row and ends here with a null control. A new DialogFocus value would too
  // until it gets a row.
  return {};
}

// Together with FocusedOption this gives both steps to an option: kFeed yields the options' button
// here and kFeedField there, while kNewsPage yields its own field here and nullptr there.
const char* FocusedControl(DialogFocus focus) {
  const FaultControl at = ControlOfFault(focus);
  return at.option ? dialog_control::kOptionsButton : at.control;
}

const char* FocusedOption(DialogFocus focus) {
  const FaultControl at = ControlOfFault(focus);
  return at.option ? at.control : nullptr;
}

// Load puts this HTML into LIBRE whenever it is empty, so a text the user cleared and saved comes
// back at the next load.
std::string ParametersDialog::DefaultLibre() {
  return "<CENTER>Ce programme est offert par Kelvra, cliquez <A HREF=\"" + BuildCredits().maker_site_address +
         "/Download/Internet/4.htm\" TARGET=\"blank\">ici</A> pour voir !</CENTER>";
}

std::string ParametersDialog::AboutText() {
  const Credits& c = BuildCredits();
  return Cp1252Literal("Auteur de ce programme : ") + c.about_author_credit + "\r\n" +
         Cp1252Literal("Auteur du code Javascript de recherche : Orlimo") + "\r\n" + Cp1252Literal("Merci à ") +
         c.thanks_name + Cp1252Literal(" pour son aide sur la récursivité");
}

}  // namespace quorvo
