/*
 * Turns the program's arguments into a CommandLine and builds the texts for the help, the version
 * and the run log. ParseProgramArguments takes the name off and hands the remainder to
 * ParseCommandLine, which reads left to right and returns at the first malformed option.
 * LoggedArguments and the unattended switch then work from what that pass left in rest. Nothing
 * here prints, exits or keeps state between calls, so a caller has to look at error first: a line
 * cut short holds only what came before the fault.
 */
#include "app/command_line.h"

#include "util/encoding.h"
#include "util/text.h"

namespace quorvo {

// Exact names are tested before the general "-" branch, so a new option goes above that branch or
// it is refused as unknown. A repeated --settings overwrites the earlier one: the last file wins.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool options = true;  // until "--": what follows it is never an option
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!options) {
      // Only the first "--" is dropped. A second one lands here, so {"--", "--"} leaves rest
      // holding one "--".
      line.rest.push_back(arg);
    } else if (arg == "--") {
      options = false;
    } else if (arg == "--help" || arg == "-h") {
      // Help does not end the scan: {"--help", "-x"} comes back with both help and error set.
      line.help = true;
    } else if (arg == "--check") {
      line.check = true;
    } else if (arg == "--version" || arg == "-V") {
      line.version = true;
    } else if (arg == "-q" || arg == "--quiet") {
      line.quiet = true;
    } else if (arg == "--no-cache") {
      line.no_cache = true;
    } else if (arg == "--settings") {
      // The bound is tested first, so args[i + 1] is not read past the end. The next argument is
      // taken whatever it looks like: in {"--settings", "--check"} the file is "--check" and check
      // stays false.
      if (i + 1 == args.size() || args[i + 1].empty()) {
        line.error = "l'option --settings demande le nom d'un fichier de paramètres";
        // Returning here skips the unattended test below, so {"/auto", "--settings"} keeps "/auto"
        // in rest but is not unattended.
        return line;
      }
      // The increment consumes the file name; without it the next turn would sort the name as an
      // argument of its own. In {"--settings", "/srv/a.INI", "/auto"} i goes from 0 to 1 here, and
      // the loop resumes at "/auto".
      line.settings_file = args[++i];
    } else if (arg.rfind("--settings=", 0) == 0) {
      // Everything after the 11 characters of the prefix is the name, further "=" signs included.
      line.settings_file = arg.substr(std::string("--settings=").size());
      if (line.settings_file.empty()) {
        line.error = "l'option --settings demande le nom d'un fichier de paramètres";
        return line;
      }
    } else if (!arg.empty() && arg[0] == '-') {
      // A lone "-" is refused here too.
      line.error = "option inconnue : " + arg;
      return line;
    } else {
      // An empty argument is kept as one: {"/auto", ""} leaves two in rest, so that run is not
      // unattended.
      line.rest.push_back(arg);
    }
  }
  // Decided after the loop because options may stand on either side of the switch. The size test
  // comes first, since front() on an empty vector is undefined.
  line.unattended = line.rest.size() == 1 && IsAutoSwitch(line.rest.front());
  return line;
}

CommandLine ParseProgramArguments(const std::vector<std::string>& arguments) {
  // Without this, begin() + 1 below would step past the end of an empty list. The program keeps
  // its default name.
  if (arguments.empty()) return ParseCommandLine({});
  CommandLine line = ParseCommandLine(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
  // Set after parsing, which returns a fresh CommandLine, and set even when error is filled in.
  line.program = arguments.front();
  return line;
}

bool IsAutoSwitch(std::string_view argument) {
  // The whole argument is compared, untrimmed, so "/au" and "/A " both fail.
  const std::string upper = UpperCase(argument);
  return upper == "/AUTO" || upper == "/A";
}

std::string LoggedArguments(const CommandLine& line) {
  std::string text;
  for (const std::string& argument : line.rest) {
    // The first argument is known by its address, not by text being empty: with {"", "b"} text is
    // still empty at "b", yet the blank is due and the result is " b". The loop variable must stay
    // a reference, as a copy would have another address.
    if (&argument != &line.rest.front()) text += ' ';
    // An argument the conversion gives no value for is logged as its own bytes instead of being
    // dropped.
    text += SystemTextFromUtf8(argument).value_or(argument);
  }
  return text;
}

// The help reads as it prints: one source line per printed line.
// clang-format off
std::string UsageText(const std::string& program_name) {
  const std::string& p = program_name;
  // The later lines are indented by eight blanks, the width of "Usage : ", so the program names
  // line up.
  return "Usage : " + p + " [-q] [--no-cache] [--settings FICHIER] [/auto]\n"
         "        " + p + " --check [--settings FICHIER]\n"
         "        " + p + " --help | --version\n";
}

// The platform is a parameter, so both versions can be built and tested on either one. The pieces
// chosen below are joined as whole lines: each ends with a newline unless it is empty.
std::string HelpText(const std::string& program_name, const std::string& settings_file,
                     const std::string& log_file, const std::string& program_path, bool windows) {
  const std::string& p = program_name;
  const std::string cache = windows
      ? "                       inchangées (%LOCALAPPDATA%\\Quorvo ; l'effacer ne fait\n"
        "                       rien perdre)\n"
      : "                       inchangées ($XDG_CACHE_HOME/quorvo, par défaut\n"
        "                       ~/.cache/quorvo ; l'effacer ne fait rien perdre)\n";
  const std::string signals = windows
      ? ""
      : "  128+N  le signal N a arrêté la mise à jour (l'ancienne page reste en place)\n";
  // The doubled escapes print a quoted path inside the quoted /TR value: C:\Quorvo\quorvo.exe
  // gives /TR "\"C:\Quorvo\quorvo.exe\" /auto", which keeps a path with blanks in one piece.
  const std::string schedule = windows
      ? "Planifier une mise à jour, chaque nuit à 3 h 15, avec le Planificateur de tâches :\n"
        "  schtasks /Create /SC DAILY /ST 03:15 /TN Quorvo /TR \"\\\"" + program_path + "\\\" /auto\"\n"
        "En /auto, la fenêtre d'état montre l'avancement, et un message se ferme de\n"
        "lui-même au bout de deux minutes : la tâche ne reste jamais en attente.\n"
      : "Planifier une mise à jour (crontab -e), chaque nuit à 3 h 15 ; cron veut le\n"
        "chemin complet du programme, et -q lui évite un courriel chaque nuit :\n"
        "  15 3 * * * " + program_path + " -q /auto\n"
        "Ou avec le minuteur systemd de l'utilisateur, qui garde le journal :\n"
        "  systemctl --user enable --now quorvo.timer\n"
        "  loginctl enable-linger    (pour qu'il tourne aussi hors session)\n"
        "En /auto sans terminal, le journal (sur la sortie d'erreur) se termine par un\n"
        "résumé : les pages écrites, les pages comptées et la durée.\n";
  const std::string dialog = windows
      ? "  (sans argument)      ouvre la fenêtre des paramètres\n"
      : "  (sans argument)      ouvre la fenêtre des paramètres (ou, sans affichage\n"
        "                       graphique, le formulaire dans le terminal)\n";
  // Both variants end with ";" because the sentence goes on in `repeated`; the mark stays at the
  // end of its line, as no help line may begin with one.
  const std::string quiet = windows
      ? "                       les erreurs, suivis du résumé, restent (pour la\n"
        "                       console d'une tâche planifiée) ;\n"
      : "                       les erreurs, suivis du résumé, restent (pour cron) ;\n";
  const std::string repeated =
      "                       un avertissement déjà donné à l'exécution précédente\n"
      "                       pour le même chemin n'est pas répété (le journal le garde)\n";
  // The exit statuses told below are the values of ExitStatus in app/exit_status.h; nothing ties
  // the two together, so they change together by hand.
  return UsageText(p) +
         "\n"
         "Met à jour trois pages d'un site statique : les pages récentes, toutes les pages\n"
         "et le moteur de recherche.\n"
         "\n"
         + dialog +
         "  /auto                met les pages à jour sans rien demander, pour une tâche\n"
         "                       planifiée (aussi /A, en majuscules ou minuscules)\n"
         "  -q, --quiet          n'écrit rien quand tout va bien ; les avertissements et\n"
         + quiet + repeated +
         "  --check              lit les paramètres et parcourt le site sans rien écrire,\n"
         "                       et dit ce qu'une mise à jour écrirait (état 0, 1 ou 2\n"
         "                       comme elle)\n"
         "  --no-cache           relit toutes les pages, sans le cache des titres des pages\n"
         + cache +
         "  --settings FICHIER   lit et enregistre les paramètres dans FICHIER : un\n"
         "                       fichier par site\n"
         "  -h, --help           affiche cette aide\n"
         "  -V, --version        affiche la version\n"
         "  --                   la fin des options\n"
         "\n"
         "Fichier des paramètres de ce programme :\n"
         "  " + settings_file + "\n"
         "Journal des exécutions (début, résumé, avertissements et état de chacune ;\n"
         "renommé en .1 au-delà de 1 Mio) :\n"
         "  " + log_file + "\n"
         "\n"
         "État de sortie :\n"
         "  0  les trois pages sont à jour\n"
         "  1  une page n'a pas pu être écrite (l'ancienne reste en place), le moteur de\n"
         "     recherche est écrit sans son script meta_r.txt, un répertoire du site\n"
         "     n'a pas pu être lu (ses pages manquent), ou la mise à jour a été arrêtée\n"
         "     (fenêtre fermée, mémoire insuffisante) ; les pages ou répertoires qui\n"
         "     n'ont pas pu être lus sont comptés dans le résumé\n"
         "  2  rien n'a été fait : paramètres jamais enregistrés ou illisibles, dossier de\n"
         "     base introuvable ou illisible, nom de page qui n'est pas un simple nom de\n"
         "     fichier, une autre mise à jour du site trop longue, option inconnue\n"
         + signals +
         "\n"
         + schedule;
}
// clang-format on

std::string VersionText(const std::string& program_name, int major, int minor, int revision) {
  return program_name + " " + std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(revision) +
         "\n";
}

}  // namespace quorvo
