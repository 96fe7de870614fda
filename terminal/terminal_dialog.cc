#include "terminal/terminal_dialog.h"

#include <optional>

#include "settings/controls.h"
#include "settings/form_description.h"
#include "util/encoding.h"
#include "util/text.h"

namespace quorvo {
namespace {

// A field of the form, numbered by its place here: the dialog's control it
// stands for, and where its name comes from: the caption of a control of the
// dialog (settings/form_description.h), or its own for a box the dialog
// names by its place alone. The options, which the dialog shows in a window
// of their own, come last, under that window's title.
struct Item {
  const char* control;  // the dialog's control, for its help text
  const char* named_by;
  std::string DialogFields::*text = nullptr;
  bool DialogFields::*check = nullptr;
  const char* own_label = nullptr;  // UTF-8
  bool option = false;              // a control of the options' window

  const FormDescription& form() const { return option ? OptionsFormDescription() : ParametersFormDescription(); }
  // The field's name, UTF-8.
  const char* label() const {
    if (own_label != nullptr) return own_label;
    return form().Find(named_by)->caption;
  }
  std::optional<std::string> help() const {
    return option ? ParametersDialog::OptionsHelpText(control) : ParametersDialog::HelpText(control);
  }
};

namespace dialog = dialog_control;
namespace options = options_control;

const Item kItems[] = {
    {dialog::kBaseFolderField, dialog::kBaseFolderLabel, &DialogFields::base_folder},
    {dialog::kNewsPageField, dialog::kNewsPageLabel, &DialogFields::news_page},
    {dialog::kAllPageField, dialog::kAllPageLabel, &DialogFields::all_page},
    {dialog::kSearchPageField, dialog::kSearchPageLabel, &DialogFields::search_page},
    {dialog::kTextUnderTitleField, dialog::kTextUnderTitleLabel, &DialogFields::text_under_title},
    {dialog::kImagesCheck, dialog::kImagesCheck, nullptr, &DialogFields::include_images},
    {dialog::kFrameCheck, dialog::kFrameCheck, nullptr, &DialogFields::include_frame},
    {dialog::kJavaCheck, dialog::kJavaCheck, nullptr, &DialogFields::include_java},
    {dialog::kSoundCheck, dialog::kSoundCheck, nullptr, &DialogFields::include_sound},
    {dialog::kExcludeCheck, dialog::kExcludeCheck, nullptr, &DialogFields::exclude_folder},
    {dialog::kExcludedFolderField, nullptr, &DialogFields::excluded_folder, nullptr, "Répertoire à exclure"},
    {options::kAddressField, options::kAddressLabel, &DialogFields::address, nullptr, nullptr, true},
    {options::kMobileCheck, options::kMobileCheck, nullptr, &DialogFields::mobile, nullptr, true},
    {options::kFeedField, options::kFeedLabel, &DialogFields::feed_file, nullptr, nullptr, true},
    {options::kSitemapField, options::kSitemapLabel, &DialogFields::sitemap_file, nullptr, nullptr, true},
    // The text index.
    {options::kTextSearchCheck, options::kTextSearchCheck, nullptr, &DialogFields::text_search, nullptr, true},
    // A site as it is kept today.
    {options::kTodayCheck, options::kTodayCheck, nullptr, &DialogFields::today, nullptr, true},
    {options::kSiteNameField, options::kSiteNameLabel, &DialogFields::site_name, nullptr, nullptr, true},
    {options::kAllDaysField, options::kAllDaysLabel, &DialogFields::all_days, nullptr, nullptr, true},
    {options::kSearchDaysField, options::kSearchDaysLabel, &DialogFields::search_days, nullptr, nullptr, true},
};
constexpr int kCount = static_cast<int>(std::size(kItems));

// The number a control of the dialog, or of the options' window, has on the
// form, from 1; 0 for none.
constexpr int FieldNumber(std::string_view control, bool option = false) {
  for (int i = 0; i < kCount; ++i) {
    if (control == kItems[i].control && option == kItems[i].option) return i + 1;
  }
  return 0;
}
constexpr int kExcludeBox = FieldNumber(dialog::kExcludeCheck);
constexpr int kExcludedName = FieldNumber(dialog::kExcludedFolderField);  // usable when the exclude box is ticked
static_assert(kExcludeBox > 0 && kExcludedName > 0);

// The text in lines of at most `width` characters, cut between words; its
// own line breaks (CR LF or LF) stay.
std::string Wrapped(std::string_view utf8, size_t width) {
  std::string out;
  for (size_t from = 0; from <= utf8.size();) {
    size_t nl = utf8.find('\n', from);
    if (nl == std::string_view::npos) nl = utf8.size();
    std::string_view paragraph = utf8.substr(from, nl - from);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    std::string line;
    for (size_t start = 0; start < paragraph.size();) {
      size_t end = paragraph.find(' ', start);
      if (end == std::string_view::npos) end = paragraph.size();
      const std::string_view word = paragraph.substr(start, end - start);
      if (!line.empty() && Utf8Characters(line) + 1 + Utf8Characters(word) > width) {
        out += line + "\n";
        line.clear();
      }
      if (!word.empty()) line += (line.empty() ? "" : " ") + std::string(word);
      start = end + 1;
    }
    out += line;
    if (nl < utf8.size()) out += "\n";
    from = nl + 1;
  }
  return out;
}

// One session of the form: the fields being edited and the streams.
class TerminalForm {
 public:
  TerminalForm(ParametersDialog& dialog, const std::string& title, LineInput& in, std::ostream& out, int width)
      : dialog_(dialog), title_(title), in_(in), out_(out), width_(width < 20 ? 20 : static_cast<size_t>(width)) {}

  TerminalDialogResult Run() {
    Message message;
    if (!dialog_.Load(&fields_, &message)) out_ << Wrapped("Quorvo : " + Utf8FromCp1252(message.text), width_) << "\n";
    saved_ = fields_;
    Print();
    std::string line;
    for (;;) {
      if (!in_.ReadLine("> ", "", &line)) {
        // The input ended (Ctrl-D): edits are not dropped without a word.
        out_ << "\n";
        if (Leave()) return TerminalDialogResult::kQuit;
        continue;
      }
      const std::string command(TrimBlanks(line));
      if (command == "q" || command == "Q") {
        if (Leave()) return TerminalDialogResult::kQuit;
      } else if (command == "o" || command == "O") {
        if (Ok()) return TerminalDialogResult::kRun;
      } else if (command == "a" || command == "A") {
        Apply();
      } else if (command.empty()) {
        Print();
      } else if (!Field(command) && Leave()) {
        return TerminalDialogResult::kQuit;
      }
    }
  }

 private:
  // Whether the form may end: yes with no unsaved edit, else when the user
  // says so, or when the input is over and nobody can say anything.
  bool Leave() {
    if (fields_ == saved_) return true;
    return Yes("Abandonner les modifications ? (o/N) ", true);
  }

  // Whether the answer to `prompt` (UTF-8) is yes; `at_end` when the input
  // is over and nobody can answer.
  bool Yes(const std::string& prompt, bool at_end) {
    std::string answer;
    if (!in_.ReadLine(prompt, "", &answer)) {
      out_ << "\n";
      return at_end;
    }
    const std::string a(TrimBlanks(answer));
    return a == "o" || a == "O" || a == "oui" || a == "OUI";
  }

  // A question of the dialog's rules: Non unless the user says yes.
  AskUser Asker() {
    return [this](std::string_view question) { return Yes(Utf8FromCp1252(question) + " (o/N) ", false); };
  }

  // A value on one line of the terminal, cut with "…" when too long.
  std::string Fitted(const std::string& prefix, const std::string& value) const {
    const size_t room = width_ > Utf8Characters(prefix) + 1 ? width_ - Utf8Characters(prefix) - 1 : 1;
    if (Utf8Characters(value) <= room + 1) return value;
    return std::string(Utf8Prefix(value, room)) + "…";
  }

  void Print() {
    out_ << "\nParamètres - " << Utf8FromCp1252(title_) << "\n";
    for (int n = 1; n <= kCount; ++n) {
      const Item& item = kItems[n - 1];
      if (item.option && !kItems[n - 2].option) out_ << OptionsFormDescription().title << "\n";
      out_ << (n < 10 ? "  " : " ") << n << "  ";
      if (item.check) {
        out_ << (fields_.*item.check ? "[x] " : "[ ] ") << item.label() << "\n";
        continue;
      }
      const std::string prefix = "  1  " + std::string(item.label()) + " : ";
      out_ << item.label() << " : " << Fitted(prefix, Utf8FromCp1252(fields_.*item.text));
      if (n == kExcludedName && !fields_.exclude_folder) out_ << "   (inactif : cochez " << kExcludeBox << ")";
      out_ << "\n";
    }
    out_ << Wrapped(std::string("Tapez un numéro pour modifier un champ ou cocher une case, ?N pour son aide, ") +
                        "o pour OK, a pour Appliquer" + (dialog_.apply_enabled() ? "" : " (fait)") + ", q pour " +
                        Utf8FromCp1252(dialog_.CancelCaption()) + ".",
                    width_)
         << "\n";
  }

  void Report(const DialogOutcome& outcome) {
    if (!outcome.message.text.empty()) {
      out_ << Wrapped("Quorvo : " + Utf8FromCp1252(outcome.message.text), width_) << "\n";
    }
    // The field of the control the fault is on.
    if (const FaultControl at = ControlOfFault(outcome.focus); at.control != nullptr) {
      if (const int field = FieldNumber(at.control, at.option); field > 0) out_ << "(champ " << field << ")\n";
    }
  }

  // "o": true when the run may start.
  bool Ok() {
    DialogOutcome outcome = dialog_.Ok(fields_, Asker());
    Report(outcome);
    return outcome.start_run;
  }

  // "a"
  void Apply() {
    if (!dialog_.apply_enabled()) {
      out_ << "Appliquer n'est plus disponible ; o enregistre et lance.\n";
      return;
    }
    DialogOutcome outcome = dialog_.Apply(fields_, Asker());
    Report(outcome);
    if (outcome.saved) {
      saved_ = fields_;
      out_ << "Enregistré.\n";
      Print();
    }
  }

  // "N" edits or ticks field N, "?N" shows its help, "?" the about text.
  // False when the input ended.
  bool Field(const std::string& command) {
    const bool help = command[0] == '?';
    if (help && command.size() == 1) {
      out_ << Wrapped(Utf8FromCp1252(ParametersDialog::AboutText()), width_) << "\n";
      return true;
    }
    std::optional<double> number = ParseDecimal(help ? command.substr(1) : command);
    const int n = number ? static_cast<int>(*number) : 0;
    if (!number || *number != n || n < 1 || n > kCount) {
      out_ << "Commande inconnue : " << command << "\n";
      return true;
    }
    const Item& item = kItems[n - 1];
    if (help) {
      std::optional<std::string> text = item.help();
      out_ << Wrapped(text && !text->empty() ? Utf8FromCp1252(*text) : "Pas d'aide pour ce champ.", width_) << "\n";
      return true;
    }
    if (item.check) {
      fields_.*item.check = !(fields_.*item.check);
    } else if (n == kExcludedName && !fields_.exclude_folder) {
      out_ << "Ce champ est inactif : cochez d'abord la case " << kExcludeBox << ".\n";
      return true;
    } else if (!EditText(item)) {
      return false;
    }
    Print();
    return true;
  }

  // Asks for the new value of a text field; false when the input ended. A
  // value whose bytes are not UTF-8 is refused, the field keeping its value.
  bool EditText(const Item& item) {
    const std::string prefix = std::string(item.label()) + " [";
    out_ << prefix << Fitted(prefix, Utf8FromCp1252(fields_.*item.text)) << "]\n";
    std::string value;
    if (!in_.ReadLine("Nouvelle valeur (Entrée : inchangée, <vide> : vider) : ", Utf8FromCp1252(fields_.*item.text),
                      &value)) {
      return false;
    }
    if (value == "<vide>") {
      fields_.*item.text = "";
      return true;
    }
    std::optional<std::string> text = SystemTextFromUtf8(value);
    if (!text) {
      out_ << "Valeur refusée : le texte tapé n'est pas de l'UTF-8 ; le champ garde sa valeur.\n";
      return true;
    }
    fields_.*item.text = *text;
    return true;
  }

  ParametersDialog& dialog_;
  const std::string& title_;
  LineInput& in_;
  std::ostream& out_;
  size_t width_;         // the terminal's, in characters
  DialogFields fields_;  // as edited
  DialogFields saved_;   // as the settings file holds them
};

}  // namespace

TerminalDialogResult RunTerminalDialog(ParametersDialog& dialog, const std::string& title, LineInput& in,
                                       std::ostream& out, int width) {
  return TerminalForm(dialog, title, in, out, width).Run();
}

}  // namespace quorvo
