#include "app/run.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "pages/page_cache.h"
#include "pages/page_stage.h"
#include "platform/files.h"
#include "util/encoding.h"
#include "util/text.h"
#include "util/threads.h"
#include "walk/walk.h"

namespace quorvo {
namespace {

void SetCaption(const Host& host, std::string_view suffix) {
  host.ui.SetCaption(ApplicationTitle(host.program) + Cp1252Literal(suffix));
}

// Tells why the run cannot start; returns the run's status.
int Refuse(const Host& host, const std::string& message) {
  host.ui.ShowMessage(message);
  host.ui.SetBusy(false);
  return kRunRefused;
}

// The summary's line of a page.
std::string PageLine(const std::string& output, const PageOutcome& outcome) {
  std::string line = "  " + ShownPath(output) + " : ";
  if (outcome.stopped) return line + Cp1252Literal("non écrite, arrêt demandé ; l'ancienne reste en place");
  if (!outcome.written) return line + Cp1252Literal("non écrite ; l'ancienne reste en place");
  line += std::to_string(outcome.indexed) + Cp1252Literal(" pages listées");
  if (!outcome.complete) line += Cp1252Literal(", sans le script de recherche");
  return line;
}

// The pages the stages will list, to be read ahead, several at once, when
// their titles are not held: the walk under the settings' filter, within the
// longest window, the three pages themselves left out (they are written
// before they are listed).
std::vector<int32_t> RowsAhead(const Host& host, RunState& state) {
  const SiteSettings& s = state.settings;
  // The same walk as the stages', out of sight: they show it.
  std::vector<int32_t> rows = RecordRows(state.record, FilterOfCode(WalkCode(s), s.PERSO));
  state.filtered_rows = rows;  // the stages walk the same
  int days = 0;
  for (const PageKindTraits& kind : kPageKinds) {
    days = std::max(days, kind.days);
    std::erase(rows, FindRow(state.record.pages, s.REPERTOIRE + PageFileName(s, kind.kind)));
  }
  const DateTime window_start = WindowStart(ReferenceDay(host.clock.Now()), days);
  std::erase_if(rows, [&](int32_t r) { return !RowListed(state.record.pages.row(r), window_start); });
  return rows;
}

struct CacheUse {
  CacheLoad load = CacheLoad::kNone;
  std::string why;  // for kUnusable
};

// The pages of the site's cache, read while the site is walked when the file
// system reads several files at once (a disk that waits on each reading does
// the walk's listings and this one together); else read when asked for. The
// task owns what it reads.
Threads::Task<CacheContent> ReadCacheAside(const Host& host, Threads& threads, OpenedCache opened) {
  auto held = std::make_shared<OpenedCache>(std::move(opened));
  auto read = [held] { return ReadPageCache(std::move(*held)); };
  if (host.fs.ConcurrentReads() > 1) return threads.Aside(std::move(read));
  return threads.Later(std::move(read));
}

// Gives `texts` the titles the cache holds for the pages that did not change
// since the last run, on a thread of the run's. Shared: `table` is only read,
// by the task and the run's thread both; `texts` is the task's until Get.
Threads::Task<CacheUse> MatchCacheAside(Threads& threads, Threads::Task<CacheContent> cache, std::string base,
                                        const PageTable& table, PageTexts& texts) {
  auto held = std::make_shared<Threads::Task<CacheContent>>(std::move(cache));
  return threads.Aside([held, base = std::move(base), &table, &texts] {
    CacheUse use;
    int64_t loaded = 0;
    use.load = UsePageCache(held->Get(), base, table, &texts, &loaded, &use.why);
    return use;
  });
}

// Stages 2 to 4: walk under the settings' filter, then write the page. False
// when the user asked the run to stop.
bool PageStage(const Host& host, RunState& state, PageTexts& texts, const PageMakers& makers,
               const SearchScript& script, const PageKindTraits& kind) {
  if (host.ui.StopRequested()) return false;
  host.ui.SetBusy(true);
  SetCaption(host, kind.stage_caption);
  host.ui.Yield();
  const SiteSettings& s = state.settings;
  const std::string output = s.REPERTOIRE + PageFileName(s, kind.kind);
  // The walk under the settings' filter, from what the counting walk saw.
  const WalkFilter filter = FilterOfCode(WalkCode(s), s.PERSO);
  ShowRecordWalk(state.record, filter, host.ui);
  if (state.filtered_rows.empty()) state.filtered_rows = RecordRows(state.record, filter);
  std::vector<int32_t> rows = state.filtered_rows;
  // The previous page stays until the new one replaces it; it is never listed.
  std::erase(rows, FindRow(state.record.pages, output));
  const PageOutcome outcome = WritePage(host, s, PageSource{state.record.pages, rows, texts, makers, &script},
                                        state.total_page_count, kind.kind, output);
  // The later stages list the new page as a walk would now find it.
  EntryInfo written;
  std::string err;
  if (outcome.written && host.fs.GetInfo(output, &written, &err)) {
    // The disk's own clock, never compared with ours: only a span of ours
    // is taken from it.
    const int64_t at_walk = written.modified_ns - (host.clock.SteadyNs() - state.walk_steady_ns);
    state.site_walk_ns = state.site_walk_ns == 0 ? at_walk : std::min(state.site_walk_ns, at_walk);
    bool inserted = false;
    const int32_t row = NotePage(&state.record, output, written.modified, &inserted);
    if (inserted) state.filtered_rows.clear();  // found again by the next stage
    if (row > 0) texts.Changed(row, inserted);
  }
  if (!outcome.written || !outcome.complete) state.exit_status = kPageFailed;
  state.page_lines.push_back(PageLine(output, outcome));
  return !outcome.stopped;
}

std::string UnreadableBaseText(const std::string& reason) {
  return Cp1252Literal("Je ne peux pas lire le répertoire de base ; aucune page n'est écrite.") + LineBreaks() + reason;
}

std::string WaitText(int seconds) {
  return seconds % 60 == 0 ? std::to_string(seconds / 60) + " min" : std::to_string(seconds) + " s";
}

// Takes the site's lock, waiting up to the set time while another run holds
// it. False, with the message of the refusal, when that run did not end in
// time or when the base folder cannot be read. A lock the file system cannot
// give (some network file systems) is told and gone without: the unique
// temporary files still keep two runs from writing one file.
bool LockSite(const Host& host, const RunState& state, std::unique_ptr<DirectoryLock>* lock, std::string* message) {
  constexpr int kPollMilliseconds = 250;
  const std::string& root = state.settings.REPERTOIRE;
  long waited = 0;
  for (;;) {
    bool busy = false;
    std::string err;
    *lock = host.fs.TryLockDirectory(root, &busy, &err);
    if (*lock) {
      if (waited > 0) SetCaption(host, " - Préparation des répertoires");
      return true;
    }
    if (!busy) {
      // A folder that cannot even be opened cannot be listed either: that is
      // no lock problem, and pages listing nothing must not replace the site's.
      std::vector<DirEntry> entries;
      std::vector<std::string> warnings;
      std::string list_err;
      if (!host.fs.ListDirectory(root, &entries, &warnings, &list_err)) {
        *message = UnreadableBaseText(list_err);
        return false;
      }
      host.ui.Warn(Cp1252Literal("Verrou du site impossible, la mise à jour continue sans : ") + err);
      return true;
    }
    if (waited == 0) {
      SetCaption(host, " - En attente d'une autre exécution");
      host.ui.SetStatusText(Cp1252Literal("Une autre exécution met à jour ce site ; attente de sa fin (") +
                            WaitText(state.lock_wait_seconds) + Cp1252Literal(" au plus)..."));
    }
    if (waited >= state.lock_wait_seconds * 1000L) {
      *message =
          Cp1252Literal("Une autre exécution met encore à jour ce site après ") + WaitText(state.lock_wait_seconds) +
          Cp1252Literal(" d'attente ; cette exécution s'arrête sans rien écrire.") + LineBreaks() + ShownPath(root);
      return false;
    }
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
  const DateTime start = host.clock.Now();
  state.total_page_count = 0;
  state.page_lines.clear();
  state.filtered_rows.clear();
  host.ui.SetBusy(true);
  SetCaption(host, " - Préparation des répertoires");
  host.ui.Yield();
  // The settings are read unless they were saved in this session.
  std::string message;
  if (NeverSaved(state.settings) && !LoadSettings(host.fs, host.program, &state.settings, &message)) {
    return Refuse(host, message);
  }
  if (NeverSaved(state.settings)) {
    return Refuse(host, Cp1252Literal("Le paramètre /auto ne peut pas être utilisé à la première utilisation !"));
  }
  const std::string& root = state.settings.REPERTOIRE;
  PageNameField field;
  if (!CheckPageNames(state.settings, &message, &field) || !CheckBaseFolder(host.fs, root, &message)) {
    return Refuse(host, message + LineBreaks() + ShownPath(root));
  }
  // One run per site at a time, from the counting walk to the last page.
  std::unique_ptr<DirectoryLock> lock;
  if (!LockSite(host, state, &lock, &message)) return Refuse(host, message);
  if (lock) {
    const SiteSettings& s = state.settings;
    RemoveLeftoverReplacements(host.fs, s.REPERTOIRE, {s.NEWS, s.ALL, s.SEARCH});
  }
  // How the run ends: the user may stop it at a page boundary; no memory, or
  // a limit on the files it may open, stops it where it is met.
  enum class Ending { kCompleted, kStopped, kOutOfMemory, kOutOfResources } ending = Ending::kCompleted;
  // The run's threads, sized from the machine; every task given them ends
  // before they do.
  const Threads::Sizes sizes = Threads::SizesFor(static_cast<int>(std::thread::hardware_concurrency()),
                                                 host.fs.OpenFilesLeft(), host.fs.ConcurrentReads());
  Threads threads(std::max({sizes.readers - 1, sizes.listers, sizes.makers - 1}));
  // Each page is opened once, by the first stage that lists it, unless the
  // site's cache holds what it read the last time and it has not changed.
  PageTexts texts(host.fs, host.ui, &threads, sizes.readers);
  std::string cache_file = state.use_cache && !host.program.cache_home.empty()
                               ? CacheFilePath(host.program.cache_home + "\\" + host.program.own_folder, root)
                               : "";
  std::string why;
  if (!cache_file.empty() && !CacheIsPrivate(host.fs, cache_file, &why)) {
    // Titles someone else could have written are never published.
    host.ui.Warn(Cp1252Literal("Cache des titres ignoré, ni lu ni écrit (") + why +
                 Cp1252Literal(") ; toutes les pages sont relues"));
    cache_file.clear();
  }
  try {
    // The search script is read before anything is written: a limit met
    // there stops the run with every page as it was.
    const SearchScript script = LoadScript(host.fs, host.program);
    state.walk_steady_ns = host.clock.SteadyNs();
    Threads::Task<CacheContent> cache;
    int64_t expected_pages = 0;
    if (!cache_file.empty()) {
      OpenedCache opened = OpenPageCache(host.fs, cache_file, root, VersionNumber(host.program));
      expected_pages = opened.site_pages;
      cache = ReadCacheAside(host, threads, std::move(opened));
    }
    RecordSite(host.fs, host.ui, root, &state.record, expected_pages, &threads, sizes.listers);
    const auto& unreadable = state.record.unreadable;
    if (!unreadable.empty() && unreadable.front().first == root) {
      return Refuse(host, UnreadableBaseText(unreadable.front().second));
    }
    state.total_page_count = state.record.pages.size();
    // The pages that changed are read by many threads: they start while the
    // cache is matched and the rows to read are found. A cache that cannot be
    // used is rebuilt by this run.
    threads.Prepare(sizes.readers - 1);
    Threads::Task<CacheUse> used;
    if (cache.valid()) used = MatchCacheAside(threads, std::move(cache), root, state.record.pages, texts);
    const std::vector<int32_t> rows_ahead = RowsAhead(host, state);
    if (used.valid()) {
      const CacheUse use = used.Get();
      if (use.load == CacheLoad::kUnusable) {
        host.ui.Warn(Cp1252Literal("Cache des titres inutilisable (") + use.why +
                     Cp1252Literal("), toutes les pages sont relues : ") + ShownPath(cache_file));
      }
    }
    host.ui.Yield();
    texts.Prefetch(state.record.pages, rows_ahead);

    for (const PageKindTraits& kind : kPageKinds) {
      if (!PageStage(host, state, texts, PageMakers{&threads, sizes.makers}, script, kind)) {
        ending = Ending::kStopped;
        break;
      }
      host.ui.Yield();
    }
  } catch (const std::bad_alloc&) {
    // The pages not written yet keep their previous version.
    host.ui.ShowMessage(
        Cp1252Literal("Mémoire insuffisante : la mise à jour s'arrête ; les pages qui n'ont pas "
                      "été écrites gardent leur version précédente."));
    ending = Ending::kOutOfMemory;
  } catch (const LimitReached& limit) {
    // Never a page that lacks a folder or titles for the machine's sake.
    host.ui.ShowMessage(Cp1252Literal("Ressources insuffisantes : ") + limit.what() + LineBreaks() +
                        Cp1252Literal("La mise à jour s'arrête ; les pages qui n'ont pas été écrites gardent leur "
                                      "version précédente."));
    ending = Ending::kOutOfResources;
  }
  const bool completed = ending == Ending::kCompleted;
  if (!completed) state.exit_status = kPageFailed;
  if (completed && !cache_file.empty() && state.site_walk_ns > 0) {
    std::string err;
    // What a run killed while it wrote this site's cache left: runs on this
    // site are kept apart by its lock.
    const size_t sep = cache_file.rfind('\\');
    if (lock) RemoveLeftoverReplacements(host.fs, cache_file.substr(0, sep), {cache_file.substr(sep + 1)});
    if (!SavePageCache(host.fs, cache_file, root, VersionNumber(host.program), state.record.pages, texts,
                       state.site_walk_ns, &err)) {
      host.ui.Warn(
          Cp1252Literal("Cache des titres non enregistré, la prochaine mise à jour relira toutes les pages : ") + err);
    }
  }
  // A folder that could not be read leaves its pages out, a page that could
  // not be read is listed without its title: the run is partial.
  if (!state.record.unreadable.empty() || texts.unreadable() > 0) state.exit_status = kPageFailed;

  const char* const kEndings[] = {"", " (arrêt demandé)", " (mémoire insuffisante)", " (ressources insuffisantes)"};
  std::string summary = Cp1252Literal("Résumé") + Cp1252Literal(kEndings[static_cast<int>(ending)]) + " :";
  for (const std::string& line : state.page_lines) summary += LineBreaks() + line;
  for (const auto& [folder, reason] : state.record.unreadable) {
    summary += LineBreaks() + Cp1252Literal("  répertoire illisible, ses pages manquent : ") + reason;
  }
  if (texts.unreadable() > 0) {
    summary +=
        LineBreaks() + "  " + std::to_string(texts.unreadable()) +
        Cp1252Literal(texts.unreadable() == 1 ? " page illisible, listée sans titre (voir l'avertissement)"
                                              : " pages illisibles, listées sans titre (voir les avertissements)");
  }
  summary += LineBreaks() + "  " + std::to_string(state.total_page_count) + Cp1252Literal(" pages comptées en ") +
             std::to_string(SecondsBetween(start, host.clock.Now())) + " s";
  SetCaption(host, completed ? " - Indexation terminée" : " - Indexation arrêtée");
  host.ui.ShowSummary(summary);
  host.ui.SetStatusText(" Fermeture du programme ");
  // Two passes: the first paints the last caption and status line, the
  // second the repaints that the first one's events asked for, so the window
  // shows the end of the run before it goes away.
  host.ui.Yield();
  host.ui.Yield();
  host.ui.SetBusy(false);
  return state.exit_status;
}

}  // namespace quorvo
