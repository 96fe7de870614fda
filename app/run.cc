#include "app/run.h"

#include <memory>
#include <optional>
#include <string>

#include "pages/page_stage.h"
#include "platform/files.h"
#include "util/encoding.h"
#include "util/text.h"
#include "walk/walk.h"

namespace quorvo {
namespace {

void SetCaption(const Host& host, std::string_view suffix) {
  host.ui.SetCaption(ApplicationTitle(host.program) + Cp1252Literal(suffix));
}

void LoadSettingsIfNeeded(const Host& host, RunState& state) {
  if (NeverSaved(state.settings)) {
    ReadSettings(host.fs, SettingsFilePath(host.program), &state.settings);
  }
}

// Stages 2 to 4: walk under the settings' filter, then write the page.
void PageStage(const Host& host, RunState& state, PageKind kind, std::string_view caption) {
  state.indexed_page_count = 0;
  host.ui.SetBusy(true);
  SetCaption(host, caption);
  host.ui.Yield();
  LoadSettingsIfNeeded(host, state);
  const SiteSettings& s = state.settings;
  const std::string output = s.REPERTOIRE + PageFileName(s, kind);
  state.table.Clear();
  Walk(host.fs, host.ui, s.REPERTOIRE, FilterOfCode(WalkCode(s), s.PERSO), &state.table);
  // The previous page stays until the new one replaces it; it is never listed.
  state.table.Erase(output);
  const PageOutcome outcome = WritePage(host, s, state.table, state.total_page_count, kind, output);
  state.indexed_page_count = outcome.indexed;
  if (!outcome.written) state.exit_status = kPageNotWritten;
}

std::string WaitText(int seconds) {
  return seconds % 60 == 0 ? std::to_string(seconds / 60) + " min" : std::to_string(seconds) + " s";
}

// Takes the site's lock, waiting up to the set time while another run holds
// it. False when that run did not end in time. A lock the file system cannot
// give (some network file systems) is told and gone without: the unique
// temporary files still keep two runs from writing one file.
bool LockSite(const Host& host, const RunState& state, std::unique_ptr<DirectoryLock>* lock) {
  constexpr int kPollMilliseconds = 250;
  long waited = 0;
  for (;;) {
    bool busy = false;
    std::string err;
    *lock = host.fs.TryLockDirectory(state.settings.REPERTOIRE, &busy, &err);
    if (*lock) {
      if (waited > 0) SetCaption(host, " - Préparation des répertoires");
      return true;
    }
    if (!busy) {
      host.ui.Warn(Cp1252Literal("Verrou du site impossible, la mise à jour continue sans : ") + err);
      return true;
    }
    if (waited == 0) {
      SetCaption(host, " - En attente d'une autre exécution");
      host.ui.SetStatusText(Cp1252Literal("Une autre exécution met à jour ce site ; attente de sa fin (") +
                            WaitText(state.lock_wait_seconds) + Cp1252Literal(" au plus)..."));
    }
    if (waited >= state.lock_wait_seconds * 1000L) return false;
    host.ui.Yield();
    host.clock.Sleep(kPollMilliseconds);
    waited += kPollMilliseconds;
  }
}

}  // namespace

bool IsAutoSwitch(std::string_view argument_text) {
  std::string upper = UpperCase(argument_text);
  return upper == "/AUTO" || upper == "/A";
}

int LockWaitSeconds(const char* text) {
  if (text == nullptr) return 600;
  std::optional<double> value = ParseDecimal(text);
  if (!value || *value < 0 || *value > 86400 || *value != static_cast<int>(*value)) return 600;
  return static_cast<int>(*value);
}

int StartUnattended(const Host& host, RunState& state) {
  SetCaption(host, " - Indexation en cours");
  host.ui.SetBusy(true);
  host.ui.ShowStatusWindow();
  return RunSequence(host, state);
}

int RunSequence(const Host& host, RunState& state) {
  state.total_page_count = 0;
  host.ui.SetBusy(true);
  SetCaption(host, " - Préparation des répertoires");
  host.ui.Yield();
  LoadSettingsIfNeeded(host, state);
  if (NeverSaved(state.settings)) {
    host.ui.ShowMessage(Cp1252Literal("Le paramètre /auto ne peut pas être utilisé à la première utilisation !"));
    host.ui.SetBusy(false);
    return kRunRefused;
  }
  if (!DirectoryExists(host.fs, state.settings.REPERTOIRE)) {
    host.ui.ShowMessage(Cp1252Literal("Le chemin et nom du répertoire de base n'est pas juste; veuillez le corriger...") +
                        LineBreaks() + state.settings.REPERTOIRE);
    host.ui.SetBusy(false);
    return kRunRefused;
  }
  // One run per site at a time, from the counting walk to the last page.
  std::unique_ptr<DirectoryLock> lock;
  if (!LockSite(host, state, &lock)) {
    host.ui.ShowMessage(Cp1252Literal("Une autre exécution met encore à jour ce site après ") +
                        WaitText(state.lock_wait_seconds) +
                        Cp1252Literal(" d'attente ; cette exécution s'arrête sans rien écrire.") + LineBreaks() +
                        state.settings.REPERTOIRE);
    host.ui.SetBusy(false);
    return kRunRefused;
  }
  if (lock) {
    const SiteSettings& s = state.settings;
    RemoveLeftoverReplacements(host.fs, s.REPERTOIRE, {s.NEWS, s.ALL, s.SEARCH});
  }
  state.table.Clear();
  Walk(host.fs, host.ui, state.settings.REPERTOIRE, CountingFilter(), &state.table);
  state.total_page_count = state.table.size();
  host.ui.Yield();

  PageStage(host, state, PageKind::kRecent, " - Indexation en cours: Page 1");
  host.ui.Yield();
  PageStage(host, state, PageKind::kAll, " - Indexation en cours: Page 2");
  host.ui.Yield();
  PageStage(host, state, PageKind::kSearch, " - Indexation en cours: Page 3");

  SetCaption(host, " - Indexation terminée");
  host.ui.SetStatusText(" Fermeture du programme ");
  host.ui.Yield();
  host.ui.Yield();
  host.ui.SetBusy(false);
  return state.exit_status;
}

}  // namespace quorvo
