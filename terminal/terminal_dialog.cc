#include "terminal/terminal_dialog.h"

#include <optional>

#include "util/encoding.h"
#include "util/text.h"

namespace quorvo {
namespace {

struct Item {
  const char* control;  // the window's control, for its help text
  const char* label;    // UTF-8
  std::string DialogFields::*text = nullptr;
  bool DialogFields::*check = nullptr;
};

const Item kItems[] = {
    {"Text4", "Chemin et Nom du répertoire de base", &DialogFields::base_folder},
    {"Text1", "Nouveautés", &DialogFields::news_page},
    {"Text2", "Toutes les pages", &DialogFields::all_page},
    {"Text3", "Moteur de recherche", &DialogFields::search_page},
    {"Text5", "Texte facultatif écrit sous le titre", &DialogFields::text_under_title},
    {"Check1", "images", nullptr, &DialogFields::include_images},
    {"Check2", "frame", nullptr, &DialogFields::include_frame},
    {"Check3", "java", nullptr, &DialogFields::include_java},
    {"Check4", "sound", nullptr, &DialogFields::include_sound},
    {"Check5", "Exclure le répertoire suivant lors de la recherche", nullptr, &DialogFields::exclude_folder},
    {"Text6", "Répertoire à exclure", &DialogFields::excluded_folder},
};
constexpr int kCount = static_cast<int>(std::size(kItems));

// The number a control has on the form, from 1.
constexpr int FieldNumber(std::string_view control) {
  for (int i = 0; i < kCount; ++i) {
    if (control == kItems[i].control) return i + 1;
  }
  return 0;
}
constexpr int kBaseFolder = FieldNumber("Text4");
constexpr int kExcludeBox = FieldNumber("Check5");
constexpr int kExcludedName = FieldNumber("Text6");  // usable when the exclude box is ticked
static_assert(kBaseFolder > 0 && kExcludeBox > 0 && kExcludedName > 0);

// One session of the form: the fields being edited and the streams.
class TerminalForm {
 public:
  TerminalForm(ParametersDialog& dialog, const std::string& title, LineInput& in, std::ostream& out)
      : dialog_(dialog), title_(title), in_(in), out_(out) {}

  TerminalDialogResult Run() {
    std::string message;
    if (!dialog_.Load(&fields_, &message)) out_ << "Quorvo : " << Utf8FromCp1252(message) << "\n";
    Print();
    std::string line;
    while (in_.ReadLine("> ", "", &line)) {
      const std::string command(TrimBlanks(line));
      if (command == "q" || command == "Q") return TerminalDialogResult::kQuit;
      if (command == "o" || command == "O") {
        if (Ok()) return TerminalDialogResult::kRun;
      } else if (command == "a" || command == "A") {
        Apply();
      } else if (command.empty()) {
        Print();
      } else if (!Field(command)) {
        break;
      }
    }
    return TerminalDialogResult::kQuit;
  }

 private:
  void Print() {
    out_ << "\n"
         << "Paramètres"
         << " - " << Utf8FromCp1252(title_) << "\n";
    for (int n = 1; n <= kCount; ++n) {
      const Item& item = kItems[n - 1];
      out_ << (n < 10 ? "  " : " ") << n << "  ";
      if (item.check) {
        out_ << (fields_.*item.check ? "[x] " : "[ ] ") << item.label << "\n";
        continue;
      }
      out_ << item.label << " : " << Utf8FromCp1252(fields_.*item.text);
      if (n == kExcludedName && !fields_.exclude_folder) out_ << "   (inactif : cochez " << kExcludeBox << ")";
      out_ << "\n";
    }
    out_ << "Tapez un numéro pour modifier un champ ou cocher une case, ?N pour son aide, "
         << "o pour OK, a pour Appliquer" << (dialog_.apply_enabled() ? "" : " (fait)") << ", q pour "
         << Utf8FromCp1252(dialog_.CancelCaption()) << ".\n";
  }

  void Report(const DialogOutcome& outcome) {
    if (!outcome.message.empty()) out_ << "Quorvo : " << Utf8FromCp1252(outcome.message) << "\n";
    const struct {
      DialogFocus focus;
      int field;
    } fields[] = {{DialogFocus::kBaseFolder, kBaseFolder},
                  {DialogFocus::kExcludedFolder, kExcludedName},
                  {DialogFocus::kNewsPage, FieldNumber("Text1")},
                  {DialogFocus::kAllPage, FieldNumber("Text2")},
                  {DialogFocus::kSearchPage, FieldNumber("Text3")}};
    for (const auto& f : fields) {
      if (outcome.focus == f.focus) out_ << "(champ " << f.field << ")\n";
    }
  }

  // "o": true when the run may start.
  bool Ok() {
    DialogOutcome outcome = dialog_.Ok(fields_);
    Report(outcome);
    return outcome.start_run;
  }

  // "a"
  void Apply() {
    if (!dialog_.apply_enabled()) {
      out_ << "Appliquer n'est plus disponible ; o enregistre et lance.\n";
      return;
    }
    DialogOutcome outcome = dialog_.Apply(fields_);
    Report(outcome);
    if (outcome.saved) {
      out_ << "Enregistré.\n";
      Print();
    }
  }

  // "N" edits or ticks field N, "?N" shows its help, "?" the about text.
  // False when the input ended.
  bool Field(const std::string& command) {
    const bool help = command[0] == '?';
    if (help && command.size() == 1) {
      out_ << Utf8FromCp1252(ParametersDialog::AboutText()) << "\n";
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
      std::optional<std::string> text = ParametersDialog::HelpText(item.control);
      out_ << (text && !text->empty() ? Utf8FromCp1252(*text) : "Pas d'aide pour ce champ.") << "\n";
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

  // Asks for the new value of a text field; false when the input ended.
  bool EditText(const Item& item) {
    out_ << item.label << " [" << Utf8FromCp1252(fields_.*item.text) << "]\n";
    std::string value;
    if (!in_.ReadLine("Nouvelle valeur (Entrée : inchangée, <vide> : vider) : ", Utf8FromCp1252(fields_.*item.text),
                      &value)) {
      return false;
    }
    fields_.*item.text = value == "<vide>" ? "" : Cp1252FromUtf8Lossy(value);
    return true;
  }

  ParametersDialog& dialog_;
  const std::string& title_;
  LineInput& in_;
  std::ostream& out_;
  DialogFields fields_;
};

}  // namespace

TerminalDialogResult RunTerminalDialog(ParametersDialog& dialog, const std::string& title, LineInput& in,
                                       std::ostream& out) {
  return TerminalForm(dialog, title, in, out).Run();
}

}  // namespace quorvo
