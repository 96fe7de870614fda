// The rules of the parameters dialog, apart from any widget: what the boxes
// show when it loads, how their values go back into the settings, the checks
// of "OK" and "Appliquer", and the help texts.
#ifndef QUORVO_SETTINGS_PARAMETERS_DIALOG_H_
#define QUORVO_SETTINGS_PARAMETERS_DIALOG_H_

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/program_info.h"
#include "settings/outputs.h"
#include "settings/site_settings.h"
#include "util/message.h"

namespace quorvo {

// What the dialog's controls hold, as system text (util/encoding.h): each
// character Windows-1252 lacks kept as a wide character, from every form.
struct DialogFields {
  std::string news_page;         // NEWS
  std::string all_page;          // ALL
  std::string search_page;       // SEARCH
  std::string base_folder;       // REPERTOIRE
  std::string text_under_title;  // LIBRE
  std::string excluded_folder;   // PERSO
  bool include_images = false;   // IMAGES
  bool include_frame = false;    // FRAME
  bool include_java = false;     // JAVA
  bool include_sound = false;    // SOUND
  bool exclude_folder = false;   // ACTIF; the excluded name can be typed exactly when it is ticked
  // The site's options, shown in a window of their own (Form4).
  std::string address;       // ADRESSE
  bool mobile = false;       // MOBILE
  std::string feed_file;     // FLUX
  std::string sitemap_file;  // PLAN
  // A site as it is kept today.
  bool today = false;        // ACTUEL
  std::string site_name;     // NOM
  std::string all_days;      // JOURS_TOUS
  std::string search_days;   // JOURS_RECHERCHE
  // The text index.
  bool text_search = false;  // TEXTE

  bool operator==(const DialogFields&) const = default;
};

enum class DialogFocus {
  kUnchanged,
  kBaseFolder,
  kExcludedFolder,
  kNewsPage,
  kAllPage,
  kSearchPage,
  kAddress,  // the fields of the options' window
  kFeed,
  kSitemap,
  kAllDays,
  kSearchDays,
};

// The control a fault puts the focus on (settings/controls.h), in the dialog
// or in the options' window; no control for kUnchanged. Every front end
// finds its field from this one mapping.
struct FaultControl {
  const char* control = nullptr;
  bool option = false;  // a control of the options' window
};
FaultControl ControlOfFault(DialogFocus focus);

// The control of the dialog that takes the focus; nullptr for kUnchanged.
// For an option's field, the button that opens the options' window.
const char* FocusedControl(DialogFocus focus);
// The control of the options' window that takes the focus; nullptr for a
// focus outside it.
const char* FocusedOption(DialogFocus focus);

// Puts a question to the user, with the answers Oui and Non (Non the
// default); true for Oui.
using AskUser = std::function<bool(std::string_view question)>;

// Whether the file at `path` is an output of `kind` that this program wrote.
using IsOwnFile = std::function<bool(FileSystem& fs, const std::string& path, OutputKind kind)>;

// What a press of "OK" or "Appliquer" comes to.
struct DialogOutcome {
  bool saved = false;
  Message message;  // a message box to show; empty for none
  DialogFocus focus = DialogFocus::kUnchanged;
  bool start_run = false;  // "OK" passed its checks: hand over to the run
  bool leave = false;      // the dialog closes without a run (Leave)
};

class ParametersDialog {
 public:
  // `is_own_file` tells the files this program writes from the site's own
  // (none is when it is not given).
  ParametersDialog(FileSystem& fs, const ProgramInfo& program, SiteSettings& settings, IsOwnFile is_own_file = nullptr)
      : fs_(fs), program_(program), settings_(settings), is_own_file_(std::move(is_own_file)) {}

  // Reads the settings (creating the file when missing) into what the
  // controls show, with the defaults for empty values; the base folder is
  // shown as a host path ("/srv/site/"). Settings never saved start with the
  // pages readable on phones. A file that cannot be read leaves the defaults
  // and gives false with the message a person is shown; so does a file with
  // odd lines (ReadSettings), the message listing them, the fields holding
  // what could be taken.
  bool Load(DialogFields* fields, Message* message);

  // "OK": collects, refuses an exclusion without a name, page names that are
  // not plain distinct file names, or a base folder that does not exist or is
  // the root; asks through `ask` before it names a page, a feed, a sitemap
  // or a numbered part of one of the site's files that this program did not
  // write (Non: nothing saved, the focus on that name; Oui for the feed, the
  // sitemap or a part: REMPLACER holds its name, and the runs replace it);
  // otherwise saves and asks for the run. Without `ask`, the names are taken
  // as they are, as an unattended run takes them (which then replaces no
  // feed, sitemap nor part it did not write).
  DialogOutcome Ok(const DialogFields& fields, const AskUser& ask = nullptr);

  // "Appliquer": collects, refuses an exclusion without a name or page names
  // that are not plain distinct file names, asks as "OK" does, otherwise
  // saves; from then on the cancel button reads "Fermer" and "Appliquer"
  // stays off.
  DialogOutcome Apply(const DialogFields& fields, const AskUser& ask = nullptr);

  // Leaving the dialog: its cancel button, Escape or the close box. With
  // edits not saved (Unsaved), asks "Enregistrer les modifications ?" through
  // `ask`: Oui saves as "Appliquer" does, and a refusal or a question answered
  // Non there keeps the dialog open with its message and focus; Non leaves
  // without saving. Without edits, leaves without a question.
  DialogOutcome Leave(const DialogFields& fields, const AskUser& ask);

  // Whether `fields` differ from what the settings held when the dialog
  // loaded them or last saved them.
  bool Unsaved(const DialogFields& fields) const { return fields != saved_fields_; }

  // The fields as a form shows them once loaded, when its controls change
  // them (a box's line breaks): edits are counted from these.
  void Shown(const DialogFields& fields) { saved_fields_ = fields; }

  // The question Leave asks.
  static std::string SaveQuestion();

  // "OK" of the options' window: refuses an address that is not a site's
  // public address (or none when the feed or the sitemap is asked for), and
  // names for the feed and the sitemap that are not plain file names distinct
  // from each other and from the pages'; the message and the focus on the
  // option at fault. Nothing is saved: the dialog's "OK" or "Appliquer" does.
  DialogOutcome CheckOptions(const DialogFields& fields) const;

  // The caption of the cancel button: "Annuler", or "Fermer" after a saved
  // "Appliquer".
  std::string CancelCaption() const;
  bool apply_enabled() const { return !applied_; }

  // The help text of a control (by object name) for the help line; nothing
  // for a control that leaves the text as it is.
  static std::optional<std::string> HelpText(std::string_view control);
  // The same for a control of the options' window.
  static std::optional<std::string> OptionsHelpText(std::string_view control);

  // The default optional text: a centred credit link.
  static std::string DefaultLibre();
  // The three lines shown over the picture.
  static std::string AboutText();

 private:
  // Copies the controls into `settings`.
  static void Collect(const DialogFields& fields, SiteSettings* settings);
  // The checks "OK" and "Appliquer" share; false with the outcome's message
  // and focus set.
  bool CheckNames(DialogOutcome* out, const char* missing_exclusion);
  // Asks about each output (settings/outputs.h) that names an existing file
  // of the base folder that this program did not write and the owner did not
  // let it replace yet; false, with the focus on the first the user keeps,
  // when one is to be kept. Each Oui for a file but a page enters REMPLACER.
  bool ConfirmReplacements(DialogOutcome* out, const AskUser& ask);

  FileSystem& fs_;
  const ProgramInfo& program_;
  SiteSettings& settings_;
  IsOwnFile is_own_file_;
  // Saves the settings; false, with the message of a failed save, when the
  // file could not be written.
  bool Save(DialogOutcome* out);

  bool applied_ = false;
  DialogFields saved_fields_;  // as loaded or last saved
};

}  // namespace quorvo

#endif  // QUORVO_SETTINGS_PARAMETERS_DIALOG_H_
