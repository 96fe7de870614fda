/*
 * Holds the parameters dialog as a conversation over two text streams: the fields are loaded and
 * printed as a numbered list, then one command is read per line until a run starts, the user quits
 * or input ends. A single table drives the printing, the help and the editing, so the number typed
 * is a row's position in it. Edits change a local DialogFields, which reaches the ParametersDialog
 * only through Ok or Apply. Field text is converted to UTF-8 for showing and back when a new value
 * is typed.
 */
#include "app/terminal_dialog.h"

#include <optional>

#include "util/encoding.h"
#include "util/text.h"

namespace quorvo {
namespace {

struct Item {
  const char* control;  // the window's control, for its help text
  const char* label;    // UTF-8
  // Each row sets one of these two pointers. Code tests check first and otherwise goes through
  // text, so a row with neither would dereference a null member pointer.
  std::string DialogFields::*text = nullptr;
  bool DialogFields::*check = nullptr;
};

// Order matters: kExcludedName and the numbers written out in the messages (1, 10 and 11) refer to
// positions here, so moving a row means changing them too.
const Item kItems[] = {
    {"Text4", "Chemin et Nom du répertoire de base", &DialogFields::text4},
    {"Text1", "Nouveautés", &DialogFields::text1},
    {"Text2", "Toutes les pages", &DialogFields::text2},
    {"Text3", "Moteur de recherche", &DialogFields::text3},
    {"Text5", "Texte facultatif écrit sous le titre", &DialogFields::text5},
    {"Check1", "images", nullptr, &DialogFields::check1},
    {"Check2", "frame", nullptr, &DialogFields::check2},
    {"Check3", "java", nullptr, &DialogFields::check3},
    {"Check4", "sound", nullptr, &DialogFields::check4},
    {"Check5", "Exclure le répertoire suivant lors de la recherche", nullptr, &DialogFields::check5},
    {"Text6", "Répertoire à exclure", &DialogFields::text6},
};
constexpr int kCount = static_cast<int>(std::size(kItems));
constexpr int kExcludedName = 11;  // Text6, usable when Check5 is ticked

std::string Show(std::string_view cp1252) { return Utf8FromCp1252(cp1252); }

void Print(const ParametersDialog& dialog, const DialogFields& f, const std::string& title,
           std::ostream& out) {
  out << "\n" << Show(Ansi("Paramètres")) << " - " << Show(title) << "\n";
  for (int i = 0; i < kCount; ++i) {
    const Item& item = kItems[i];
    // Pads so that labels line up: 9 gets two leading spaces, 10 gets one.
    out << (i + 1 < 10 ? "  " : " ") << i + 1 << "  ";
    if (item.check) {
      out << (f.*item.check ? "[x] " : "[ ] ") << item.label << "\n";
    } else {
      out << item.label << " : " << Show(f.*item.text);
      if (i + 1 == kExcludedName && !f.check5) out << "   (inactif : cochez 10)";
      out << "\n";
    }
  }
  out << "Tapez un numéro pour modifier un champ ou cocher une case, ?N pour son aide, "
      << "o pour OK, a pour Appliquer" << (dialog.apply_enabled() ? "" : " (fait)") << ", q pour "
      << Show(dialog.CancelCaption()) << ".\n";
}

bool ReadLine(std::istream& in, std::ostream& out, const char* prompt, std::string* line) {
  out << prompt << std::flush;
  if (!std::getline(in, *line)) return false;
  // getline drops only the newline; with CRLF input, a leftover carriage return would end up in a
  // typed field value.
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return true;
}

void Report(const DialogOutcome& outcome, std::ostream& out) {
  if (!outcome.message.empty()) out << "Quorvo : " << Show(outcome.message) << "\n";
  if (outcome.focus == DialogFocus::kText4) out << "(champ 1)\n";
  if (outcome.focus == DialogFocus::kText6) out << "(champ 11)\n";
}

}  // namespace

TerminalDialogResult RunTerminalDialog(ParametersDialog& dialog, const std::string& title,
                                       std::istream& in, std::ostream& out) {
  DialogFields fields = dialog.Load();
  Print(dialog, fields, title, out);
  std::string line;
  while (ReadLine(in, out, "> ", &line)) {
    std::string command(TrimBlanks(line));
    if (command == "o" || command == "O") {
      DialogOutcome outcome = dialog.Ok(fields);
      Report(outcome, out);
      if (outcome.start_run) return TerminalDialogResult::kRun;
      // No run started, so the loop goes on with the user's edits still in fields.
      continue;
    }
    if (command == "a" || command == "A") {
      if (!dialog.apply_enabled()) {
        out << "Appliquer n'est plus disponible ; o enregistre et lance.\n";
        continue;
      }
      DialogOutcome outcome = dialog.Apply(fields);
      Report(outcome, out);
      if (outcome.saved) {
        out << "Enregistré.\n";
        Print(dialog, fields, title, out);
      }
      continue;
    }
    if (command == "q" || command == "Q") return TerminalDialogResult::kQuit;
    if (command.empty()) {
      Print(dialog, fields, title, out);
      continue;
    }
    const bool help = command[0] == '?';
    std::optional<double> number = ParseDecimal(help ? command.substr(1) : command);
    int n = number ? static_cast<int>(*number) : 0;
    // A lone "?" leaves no digits to parse, so it must be handled before the number check below
    // rejects it.
    if (help && command.size() == 1) {
      out << Show(ParametersDialog::AboutText()) << "\n";
      continue;
    }
    // Comparing with the truncated value refuses fractions: 2.5 gives n = 2, which differs. 12 is
    // refused as above kCount.
    if (!number || *number != n || n < 1 || n > kCount) {
      out << "Commande inconnue : " << command << "\n";
      continue;
    }
    const Item& item = kItems[n - 1];
    if (help) {
      std::optional<std::string> text = ParametersDialog::HelpText(item.control);
      out << (text && !text->empty() ? Show(*text) : "Pas d'aide pour ce champ.") << "\n";
      continue;
    }
    if (item.check) {
      fields.*item.check = !(fields.*item.check);
    } else if (n == kExcludedName && !fields.check5) {
      // Only editing is blocked while the box is unticked; help for this field was already
      // answered above.
      out << "Ce champ est inactif : cochez d'abord la case 10.\n";
      continue;
    } else {
      out << item.label << " [" << Show(fields.*item.text) << "]\n";
      std::string value;
      // Input ending here leaves the loop and counts as quitting, as at the main prompt.
      if (!ReadLine(in, out, "Nouvelle valeur (Entrée : inchangée, <vide> : vider) : ", &value)) break;
      // An empty line already means "unchanged", so clearing a field needs this literal word.
      if (value == "<vide>") {
        fields.*item.text = "";
      } else if (!value.empty()) {
        fields.*item.text = Ansi(value);
      }
    }
    Print(dialog, fields, title, out);
  }
  return TerminalDialogResult::kQuit;
}

}  // namespace quorvo
