#include "app/run.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "pages/date_window.h"
#include "pages/feed.h"
#include "pages/frame_parts.h"
#include "pages/own_output.h"
#include "pages/page_cache.h"
#include "pages/page_stage.h"
#include "pages/sitemap.h"
#include "pages/text_index.h"
#include "pages/walk_reads.h"
#include "platform/files.h"
#include "platform/progress.h"
#include "platform/real_file_system.h"
#include "settings/outputs.h"
#include "util/encoding.h"
#include "util/text.h"
#include "util/threads.h"
#include "walk/git_dates.h"
#include "walk/walk.h"

namespace quorvo {
namespace {

// The whole seconds since 1970 of a moment in nanoseconds, rounded down.
int64_t SecondsOfNs(int64_t ns) { return ns >= 0 ? ns / 1'000'000'000 : (ns + 1) / 1'000'000'000 - 1; }

void SetCaption(const Host& host, std::string_view suffix) {
  host.ui.SetCaption(ApplicationTitle(host.program) + Cp1252Literal(suffix));
}

// Tells why the run cannot start; returns the run's status.
int Refuse(const Host& host, const Message& refusal) {
  host.ui.ShowMessage(refusal.text);
  host.ui.SetBusy(false);
  return kRunRefused;
}

// "N pages listées", the singular for none or one, as French counts.
std::string Counted(int64_t n, std::string_view one, std::string_view several) {
  return std::to_string(n) + " " + Cp1252Literal(n <= 1 ? one : several);
}

// The summary's line of a page; `previous`: there was a page before.
std::string PageLine(const std::string& output, const PageOutcome& outcome, bool previous) {
  std::string line = "  " + ShownPath(output) + " : ";
  const std::string kept = previous ? Cp1252Literal(" ; l'ancienne reste en place") : "";
  if (outcome.stopped) return line + Cp1252Literal("non écrite, arrêt demandé") + kept;
  if (!outcome.written) return line + Cp1252Literal("non écrite") + kept;
  line += Counted(outcome.indexed, "page listée", "pages listées");
  if (!outcome.complete) line += Cp1252Literal(", sans le script de recherche");
  return line;
}

struct CacheUse {
  CacheLoad load = CacheLoad::kNone;
  std::string why;  // for kUnusable
  KeptIndexPages index;  // what the text index kept of the pages, when the run writes one
  std::vector<int32_t> read_again;  // the serials of the pages the cache marks to be read again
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
                                        const PageTable& table, PageTexts& texts, bool text_index) {
  auto held = std::make_shared<Threads::Task<CacheContent>>(std::move(cache));
  return threads.Aside([held, base = std::move(base), &table, &texts, text_index] {
    CacheUse use;
    int64_t loaded = 0;
    CacheContent content = held->Get();
    if (text_index) use.index = TakeKeptIndexPages(&content, base, table);
    use.load = UsePageCache(std::move(content), base, table, &texts, &loaded, &use.why, &use.read_again);
    if (use.load != CacheLoad::kUsed) use.index.clear();
    return use;
  });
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
bool LockSite(const Host& host, const std::string& root, int wait_seconds, std::unique_ptr<DirectoryLock>* lock,
              Message* message) {
  constexpr int kPollMilliseconds = 250;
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
        message->text = UnreadableBaseText(list_err);
        return false;
      }
      host.ui.Warn(Cp1252Literal("Verrou du site impossible, la mise à jour continue sans : ") + err);
      return true;
    }
    if (waited == 0) {
      SetCaption(host, " - En attente d'une autre exécution");
      host.ui.SetStatusText(Cp1252Literal("Une autre exécution met à jour ce site ; attente de sa fin (") +
                            WaitText(wait_seconds) + Cp1252Literal(" au plus)..."));
    }
    if (waited >= wait_seconds * 1000L) {
      message->text = Cp1252Literal("Une autre exécution met encore à jour ce site après ") + WaitText(wait_seconds) +
                      Cp1252Literal(" d'attente ; cette exécution s'arrête sans rien écrire.") + LineBreaks() +
                      ShownPath(root);
      return false;
    }
    host.ui.Yield();
    host.clock.Sleep(kPollMilliseconds);
    waited += kPollMilliseconds;
  }
}

// One run over the site: made for the run, its stages in the order they
// come, what it finds held until it ends. A run starts from nothing of the
// one before but the session's state (the settings, the run's options).
// The text index's buffers, each lent to one page's task at a time: as many
// as tasks run at once, reused from page to page.
class TextScratches {
 public:
  class Lent {
   public:
    explicit Lent(TextScratches& from) : from_(from), scratch_(from.Lend()) {}
    ~Lent() { from_.GiveBack(scratch_); }
    Lent(const Lent&) = delete;
    Lent& operator=(const Lent&) = delete;
    TextScratch* get() const { return scratch_; }

   private:
    TextScratches& from_;
    TextScratch* scratch_;
  };

 private:
  TextScratch* Lend() {
    std::lock_guard<std::mutex> hold(lock_);
    if (free_.empty()) {
      all_.push_back(std::make_unique<TextScratch>());
      return all_.back().get();
    }
    TextScratch* scratch = free_.back();
    free_.pop_back();
    return scratch;
  }
  void GiveBack(TextScratch* scratch) {
    std::lock_guard<std::mutex> hold(lock_);
    free_.push_back(scratch);
  }
  std::mutex lock_;
  std::vector<std::unique_ptr<TextScratch>> all_;
  std::vector<TextScratch*> free_;
};

class SiteRun {
 public:
  SiteRun(const Host& host, RunState& state) : host_(host), state_(state), start_(host.clock.Now()) {}

  // The whole run; returns its exit status.
  int Go() {
    host_.ui.SetBusy(true);
    SetCaption(host_, " - Préparation des répertoires");
    host_.ui.Yield();
    Message refusal;
    if (!ReadSettings(&refusal)) return Refuse(host_, refusal);
    MakeFilter();
    // A check holds no lock and removes nothing: it writes nothing at all.
    if (!state_.check_only && !LockTheSite(&refusal)) return Refuse(host_, refusal);
    PrepareThreads();
    if (!state_.check_only) FindCache();
    try {
      // The search script is read before anything is written: a limit met
      // there stops the run with every page as it was.
      script_ = LoadScript(host_.fs, host_.program);
      if (!script_.found) host_.ui.ShowMessage(script_.message.text);
      if (!CountPages(&refusal)) return Refuse(host_, refusal);
      if (host_.ui.StopRequested()) {
        // The walk stopped part way: no page is written from it.
        ending_ = Ending::kStopped;
      } else if (state_.check_only) {
        CheckPages();
      } else {
        WritePages();
      }
    } catch (const std::bad_alloc&) {
      // The pages not written yet keep their previous version.
      host_.ui.ShowMessage(
          Cp1252Literal("Mémoire insuffisante : la mise à jour s'arrête ; les pages qui n'ont pas "
                        "été écrites gardent leur version précédente."));
      ending_ = Ending::kOutOfMemory;
    } catch (const LimitReached& limit) {
      // Never a page that lacks a folder or titles for the machine's sake.
      host_.ui.ShowMessage(Cp1252Literal("Ressources insuffisantes : ") + limit.what() + LineBreaks() +
                           Cp1252Literal("La mise à jour s'arrête ; les pages qui n'ont pas été écrites gardent leur "
                                         "version précédente."));
      ending_ = Ending::kOutOfResources;
    }
    if (ending_ == Ending::kCompleted && !state_.check_only) SaveCache();
    return Summary();
  }

 private:
  // How the run ends: the user may stop it at a page boundary; no memory, or
  // a limit on the files it may open, stops it where it is met.
  enum class Ending { kCompleted, kStopped, kOutOfMemory, kOutOfResources };

  const std::string& Root() const { return state_.settings.REPERTOIRE; }

  // The settings, read unless they were saved in this session, and their
  // page names and base folder checked. False with the refusal's message.
  bool ReadSettings(Message* refusal) {
    const std::string settings_path = SettingsFilePath(host_.fs, host_.program);
    const std::string settings_file = ShownPath(settings_path);
    // A check writes nothing, not even the first use's settings file, and
    // speaks of itself, not of /auto.
    const bool none =
        state_.check_only && !FileExists(host_.fs, settings_path) && !DirectoryExists(host_.fs, settings_path);
    if (NeverSaved(state_.settings) && !none && !LoadSettingsTellingOddLines(refusal)) return false;
    if (NeverSaved(state_.settings)) {
      refusal->text = state_.check_only
                          ? Cp1252Literal("Aucun paramètre n'est enregistré dans ") + settings_file +
                                Cp1252Literal(" : lancez « ") + host_.program.base_name +
                                Cp1252Literal(
                                    " » une fois, choisissez le site et enregistrez ses paramètres ; la "
                                    "vérification dira ensuite ce qu'une mise à jour écrirait.")
                          : Cp1252Literal("Le paramètre /auto ne peut pas être utilisé à la première utilisation !") +
                                LineBreaks() + Cp1252Literal("Aucun paramètre n'est enregistré dans ") + settings_file +
                                Cp1252Literal(" : lancez « ") + host_.program.base_name +
                                Cp1252Literal(
                                    " » une fois, sans /auto, choisissez le site et enregistrez ses "
                                    "paramètres.");
      return false;
    }
    PageNameField field;
    if (!CheckPageNames(state_.settings, refusal, &field)) {
      refusal->text += LineBreaks() + ShownPath(Root());
      return false;
    }
    if (!CheckBaseFolder(host_.fs, Root(), refusal)) {
      refusal->text += LineBreaks() + Cp1252Literal("Répertoire de base : ") + ShownPath(Root()) + LineBreaks() +
                       Cp1252Literal("lu dans le fichier des paramètres ") + settings_file;
      const std::string drive = Root().size() >= 2 && Root()[1] == ':' ? Root().substr(0, 2) : "";
      if (!drive.empty() && !DirectoryExists(host_.fs, drive + "\\")) {
        refusal->text += LineBreaks() + Cp1252Literal("Le lecteur ") + drive +
                         Cp1252Literal(
                             " n'existe pas : branchez le disque ou connectez le lecteur réseau, ou "
                             "corrigez le répertoire de base.");
      }
      return false;
    }
    return CheckAddress(state_.settings, refusal) && CheckWindows(state_.settings, refusal);
  }

  // LoadSettings, each odd line of the file told as a warning; false with
  // the refusal's message when it cannot be read or a value cannot be used.
  bool LoadSettingsTellingOddLines(Message* refusal) {
    std::vector<SettingsWarning> warnings;
    if (!LoadSettings(host_.fs, host_.program, &state_.settings, refusal, &warnings)) return false;
    std::string refused;
    for (const SettingsWarning& w : warnings) {
      if (w.refused) {
        refused += LineBreaks() + w.text;
      } else {
        host_.ui.Warn(w.text);
      }
    }
    if (refused.empty()) return true;
    refusal->text = Cp1252Literal(
                        "Le fichier des paramètres a des valeurs inutilisables ; la mise à jour ne se fait "
                        "pas :") +
                    refused + LineBreaks() +
                    Cp1252Literal("Corrigez ces lignes, ou ouvrez les paramètres et enregistrez-les.");
    return false;
  }

  // One run per site at a time, from the counting walk to the last page; what
  // a run killed while writing one of its files left is removed once the
  // site is held.
  bool LockTheSite(Message* refusal) {
    if (!LockSite(host_, Root(), state_.lock_wait_seconds, &lock_, refusal)) return false;
    if (lock_) {
      const std::vector<OutputFile> outputs = RunOutputs(state_.settings);
      RemoveLeftoverReplacementsIf(host_.fs, Root(), [&](std::string_view name) {
        return std::any_of(outputs.begin(), outputs.end(), [&](const OutputFile& o) { return o.Names(name, false); });
      });
    }
    return true;
  }

  // The run's threads, sized from the machine; every task given them ends
  // before they do. Each page is opened once, by the first stage that lists
  // it, unless the site's cache holds what it read the last time and it has
  // not changed.
  void PrepareThreads() {
    sizes_ = Threads::SizesFor(Threads::UsableCores(), host_.fs.OpenFilesLeft(), host_.fs.ConcurrentReads());
    // During the walk: its listers, the cache's reading and the readers.
    threads_.emplace(std::max({sizes_.slow_readers - 1, sizes_.listers + sizes_.readers - 1, sizes_.makers - 1}));
    texts_.emplace(host_.fs, host_.ui, &*threads_, sizes_.readers);
    texts_->WidenWhenOpensWait(host_.clock, sizes_.slow_readers);
  }

  // The site's cache file, when the run uses one and no one else could have
  // written it: titles someone else could have written are never published.
  void FindCache() {
    if (!state_.use_cache || host_.program.cache_home.empty()) return;
    cache_file_ = CacheFilePath(host_.program.cache_home + "\\" + host_.program.own_folder, Root());
    std::string why;
    if (!CacheIsPrivate(host_.fs, cache_file_, &why)) {
      host_.ui.Warn(Cp1252Literal("Cache des titres ignoré, ni lu ni écrit (") + why +
                    Cp1252Literal(") ; toutes les pages sont relues"));
      cache_file_.clear();
    }
  }

  // The counting walk, the cache read meanwhile and matched with what the
  // walk found, and the pages the stages will list read ahead. False, with
  // the refusal's message, when the base folder cannot be read.
  bool CountPages(Message* refusal) {
    walk_steady_ns_ = host_.clock.SteadyNs();
    Threads::Task<CacheContent> cache;
    int64_t expected_pages = 0;
    if (!cache_file_.empty()) {
      OpenedCache opened = OpenPageCache(host_.fs, cache_file_, Root(), VersionNumber(host_.program));
      expected_pages = opened.site_pages;
      cache = ReadCacheAside(host_, *threads_, std::move(opened));
    }
    // The pages the stages will read are read as their folders are listed,
    // when the file system reads several files at once and the run reads
    // them by their walk's dates (a site kept in git is dated after the
    // walk; a check reads none).
    std::optional<WalkReads> reads;
    if (host_.fs.ConcurrentReads() > 1 && sizes_.readers > 1 && !state_.check_only &&
        !ReadsAsOne(state_.settings.ACTUEL)) {
      reads.emplace(host_.fs, host_.ui, *threads_, sizes_.readers, ReadsWanted(), Root(), std::move(cache));
      reads->WidenWhenOpensWait(host_.clock, sizes_.slow_readers);
    }
    RecordSite(host_.fs, host_.ui, Root(), &record_, expected_pages, &*threads_, sizes_.listers,
               reads ? &*reads : nullptr);
    if (reads) {
      reads->Finish();
      cache = reads->TakeCache();
    }
    if (!record_.unreadable.empty() && record_.unreadable.front().first == Root()) {
      refusal->text = UnreadableBaseText(record_.unreadable.front().second);
      return false;
    }
    total_page_count_ = record_.pages.size();
    if (host_.ui.StopRequested()) return true;
    if (ReadsAsOne(state_.settings.ACTUEL)) {
      DateFromGitOf();
      // Every page read once, counted as the titles are, a stop heard at the
      // next page.
      ProgressLine progress(host_.clock, host_.ui, Cp1252Literal("Lecture des cadres"), record_.pages.size());
      progress.Show(0);
      frame_parts_ = FindFrameParts(host_.fs, record_.pages, Root(), 4u << 20, &progress,
                                    [this] { return host_.ui.StopRequested(); });
      if (host_.ui.StopRequested()) return true;
      progress.Show(record_.pages.size());
    }
    // Nothing is read ahead for a check, which counts the pages and reads
    // none.
    if (state_.check_only) return true;
    // The pages that changed are read by many threads: they start while the
    // cache is matched and the rows to read are found. A cache that cannot be
    // used is rebuilt by this run.
    threads_->Prepare(sizes_.readers - 1);
    Threads::Task<CacheUse> used;
    if (cache.valid()) {
      used = MatchCacheAside(*threads_, std::move(cache), Root(), record_.pages, *texts_,
                             state_.settings.TEXTE == "1");
    }
    const std::vector<int32_t> rows_ahead = RowsAhead();
    if (used.valid()) {
      CacheUse use = used.Get();
      cached_index_ = std::move(use.index);
      read_again_ = std::move(use.read_again);
      if (use.load == CacheLoad::kUnusable) {
        host_.ui.Warn(Cp1252Literal("Cache des titres inutilisable (") + use.why +
                      Cp1252Literal("), toutes les pages sont relues : ") + ShownPath(cache_file_));
      }
    }
    // What was read during the walk, once the cache's texts are held.
    if (reads) reads->GiveTo(record_.pages, &*texts_);
    host_.ui.Yield();
    // The pages' texts read, counted on the status line as they come.
    int64_t unread = 0;
    for (const int32_t r : rows_ahead) unread += texts_->Held(record_.pages.row(r)) ? 0 : 1;
    if (unread > 0) {
      ProgressLine progress(host_.clock, host_.ui, Cp1252Literal("Lecture des titres"), unread);
      progress.Show(0);
      texts_->ReadAhead(record_.pages, rows_ahead, &progress);
    }
    return true;
  }

  // A site kept in git: its pages dated by their last commits, once, before
  // anything reads the dates. Without git, one warning.
  void DateFromGitOf() {
    if (host_.programs == nullptr) return;
    std::string folder = HostPath(Root());
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const GitDating dating = DateFromGit(*host_.programs, folder, &record_);
    if (!dating.warning.empty()) host_.ui.Warn(dating.warning);
    files_dated_ = dating.not_a_work_tree;
  }

  // The pages the stages will list, to be read ahead, several at once, when
  // their titles are not held: the walk under the settings' filter, within
  // the longest window, the three pages themselves left out (they are
  // written before they are listed).
  std::vector<int32_t> RowsAhead() {
    // The same walk as the stages', out of sight: they show it.
    std::vector<int32_t> rows = ListedRows(filter_);
    filtered_rows_ = rows;  // the stages walk the same
    for (const std::string& page : ThreePagesPaths()) std::erase(rows, FindRow(record_.pages, page));
    const DateTime window_start = LongestWindowStart();
    std::erase_if(rows, [&](int32_t r) { return !RowListed(record_.pages.row(r), window_start); });
    return rows;
  }

  // The paths of the three pages the run writes.
  std::vector<std::string> ThreePagesPaths() const {
    const SiteSettings& s = state_.settings;
    std::vector<std::string> paths;
    for (const PageKindTraits& kind : kPageKinds) paths.push_back(s.REPERTOIRE + PageFileName(s, kind.kind));
    return paths;
  }

  // Where the longest of the three pages' windows starts.
  DateTime LongestWindowStart() const {
    int days = 0;
    for (const PageKindTraits& kind : kPageKinds) days = std::max(days, ListedDays(state_.settings, kind.kind));
    return WindowStart(ReferenceDay(host_.clock.Now()), days);
  }

  // Whether a page the walk lists is one RowsAhead will give: the same
  // filter, window and pages left out, from the walk's dates.
  WalkReads::Wanted ReadsWanted() const {
    return [filter = filter_, root = Root(), own = ThreePagesPaths(), window_start = LongestWindowStart()](
               std::string_view dir, const PageRow& row) {
      if (!RowListed(row, window_start) || std::find(own.begin(), own.end(), row.path) != own.end()) return false;
      return WalkTakes(filter, root, dir, std::string_view(row.path).substr(dir.size()));
    };
  }

  // The three pages, in order, until the user asks the run to stop; then the
  // sitemap when the settings ask for one.
  void WritePages() {
    // Each file is written new beside the one it replaces, then renamed over
    // it: a folder where no file can be made fails every page alike, told once.
    if (!host_.fs.CanCreateIn(Root())) {
      host_.ui.ShowMessage(
          Cp1252Literal("Le répertoire de base doit être accessible en écriture : chaque page y est écrite dans "
                        "un nouveau fichier, renommé ensuite sur l'ancienne. Aucune page n'est écrite ; les "
                        "anciennes restent en place.") +
          LineBreaks() + ShownPath(Root()));
      exit_status_ = kPageFailed;
      for (const OutputFile& o : RunOutputs(state_.settings)) {
        if (o.kind == OutputKind::kSitemapPart) continue;
        page_lines_.push_back("  " + ShownPath(Root() + o.name) +
                              Cp1252Literal(" : non écrit, répertoire en lecture seule"));
      }
      return;
    }
    for (const PageKindTraits& kind : kPageKinds) {
      if (kind.kind == PageKind::kSearch && !script_.found) {
        // Without its script the search page would not search: the one
        // there stays, the message told why.
        const std::string output = Root() + PageFileName(state_.settings, kind.kind);
        exit_status_ = kPageFailed;
        page_lines_.push_back("  " + ShownPath(output) +
                              Cp1252Literal(" : non écrite, script de recherche introuvable") +
                              (FileExists(host_.fs, output) ? Cp1252Literal(" ; l'ancienne reste en place") : ""));
        continue;
      }
      if (host_.ui.StopRequested() || !WritePageOf(kind)) {
        ending_ = Ending::kStopped;
        return;
      }
      host_.ui.Yield();
    }
    if (host_.ui.StopRequested()) {
      ending_ = Ending::kStopped;
      return;
    }
    WriteFeedOf();
    WriteSitemapOf();
    WriteTextIndexOf();
  }

  // The text index: every page the settings' folder rules take, whatever its
  // date and name (.htm and .html), the three pages left out; read in
  // batches by the run's threads, kept by the index as its words and the
  // start of its text. The folder's files are replaced as one.
  void WriteTextIndexOf() {
    const SiteSettings& s = state_.settings;
    if (s.TEXTE != "1") return;
    SetCaption(host_, Cp1252Literal(" - Index du texte des pages"));
    host_.ui.Yield();
    const std::string name = TextIndexFolderName(s.SEARCH);
    const std::string folder = Root() + name;
    bool empty = false;
    if (!TextIndexFolderIsOurs(host_.fs, folder, &empty) && !Consented(s, name)) {
      host_.ui.ShowMessage(Cp1252Literal("Le répertoire « ") + name +
                           Cp1252Literal(" » existe déjà et n'a pas été écrit par Quorvo : l'index du texte des pages "
                                         "n'est pas écrit. Renommez ce répertoire, ou la page de recherche.") +
                           LineBreaks() + ShownPath(folder));
      exit_status_ = kPageFailed;
      page_lines_.push_back("  " + ShownPath(folder) + Cp1252Literal(" : non remplacé, répertoire qui n'est pas de Quorvo"));
      return;
    }
    WalkFilter every_name = filter_;
    every_name.every_page_name = true;
    std::vector<int32_t> rows = RecordRows(record_, every_name);
    for (const int32_t own : OwnPageRows()) std::erase(rows, own);
    // A frame part's text leads to the page that shows it: its path by the
    // part's serial.
    std::map<int32_t, std::string> shown_in;
    if (!frame_parts_.empty()) {
      std::map<int32_t, std::string> path_of;
      for (int32_t r = 1; r <= record_.pages.size(); ++r) {
        path_of[record_.pages.row(r).serial] = record_.pages.row(r).path;
      }
      for (const auto& [part, framing] : frame_parts_) {
        const auto found = path_of.find(framing);
        if (found != path_of.end()) shown_in[part] = found->second;
      }
    }
    TextIndex index;
    TextScratches scratches;
    // Each page read (or taken from the cache) and put into the index by
    // the same thread, in batches between which the run answers.
    constexpr size_t kBatch = 1024;
    index.Resize(rows.size());
    if (!cache_file_.empty()) kept_index_.assign(static_cast<size_t>(record_.pages.last_serial()) + 1, std::string());
    for (size_t from = 0; from < rows.size(); from += kBatch) {
      if (host_.ui.StopRequested()) {
        ending_ = Ending::kStopped;
        return;
      }
      const size_t count = std::min(kBatch, rows.size() - from);
      threads_->ForEach(count, std::max(sizes_.readers, sizes_.makers), [&](size_t i) {
        const PageRow& row = record_.pages.row(rows[from + i]);
        TextScratches::Lent scratch(scratches);
        // Kept for the next run only when there is a cache to write.
        IndexedPage page = IndexedPageOf(
            row, cache_file_.empty() ? nullptr : &kept_index_[static_cast<size_t>(row.serial)], scratch.get());
        const auto framing = shown_in.find(row.serial);
        if (framing != shown_in.end()) ShowInFramingPage(framing->second, &page, scratch.get());
        index.Put(from + i, page);
      });
      host_.ui.Yield();
    }
    cached_index_ = KeptIndexPages();
    std::string err;
    const bool written = WriteTextIndex(host_.fs, folder, index, &err, &*threads_,
                                        std::max(sizes_.readers, sizes_.makers));
    NoteFile(folder, written, Counted(static_cast<int64_t>(index.pages()), "page", "pages"),
             "L'index du texte des pages n'a pas pu être écrit (l'ancien reste en place) : ", err);
  }

  // A page of the text index, counted: from the cache when it did not
  // change, else read; what the index keeps of it into `kept`, when given (a
  // page that could not be read leaves it empty).
  IndexedPage IndexedPageOf(const PageRow& row, std::string* kept, TextScratch* scratch) {
    const auto serial = static_cast<size_t>(row.serial);
    IndexedPage page;
    if (serial < cached_index_.size() && !cached_index_[serial].empty()) {
      std::string_view fields = cached_index_[serial];
      const size_t first = fields.find('\t');
      const size_t second = fields.find('\t', first + 1);
      const KeptPage cached{std::string(fields.substr(0, first)),
                            std::string(fields.substr(first + 1, second - first - 1)),
                            std::string(fields.substr(second + 1))};
      if (PageFromKept(cached, &page)) {
        page.address = AddressOf(row.path);
        if (kept != nullptr) *kept = std::move(cached_index_[serial]);
        return page;
      }
      page = IndexedPage();
    }
    bool read = false;
    page = ReadIndexedPage(row.path, &read, scratch);
    // Only the words and the start of the text are kept.
    CountWords(&page, scratch);
    page.text.body.resize(std::min(page.text.body.size(), 2 * kTextIndexExcerptChars));
    if (read && kept != nullptr) {
      KeptPage keep = KeepOf(page);
      *kept = keep.title + '\t' + keep.excerpt + '\t' + keep.words;
    }
    return page;
  }

  // A frame part's record leads to the page at `framing_path` under its
  // title; the part's own words stay its words.
  void ShowInFramingPage(const std::string& framing_path, IndexedPage* page, TextScratch* scratch) {
    if (!page->counted) CountWords(page, scratch);
    bool read = false;
    const IndexedPage framing = ReadIndexedPage(framing_path, &read, scratch);
    page->address = framing.address;
    page->title = framing.text.title;
    page->text.title = framing.text.title;
  }

  // The address of a page from the search page, "/" between names.
  std::u32string AddressOf(const std::string& path) const {
    const std::string relative = path.substr(Root().size());
    std::u32string address;
    for (size_t i = 0; i < relative.size();) {
      size_t length = 1;
      const char32_t c = CodePointAt(std::string_view(relative).substr(i), &length);
      address += c == U'\\' ? U'/' : c;
      i += length;
    }
    return address;
  }

  // A page of the text index, read from the disk (its first MiB); `read`
  // tells whether it could be.
  IndexedPage ReadIndexedPage(const std::string& path, bool* read, TextScratch* scratch) {
    IndexedPage page;
    page.address = AddressOf(path);
    // The names of the address, less the extension, as words.
    page.words_of_address = page.address.substr(0, page.address.rfind(U'.'));
    std::string err;
    std::unique_ptr<LineReader> reader = host_.fs.OpenForReading(path, &err);
    if (!reader) return page;
    reader->LimitTo(kPageReadBytes);
    std::string bytes, line;
    while (reader->ReadLine(&line)) {
      bytes += line;
      bytes += '\n';
    }
    *read = !reader->failed();
    page.text = ReadPageText(DecodePage(bytes), scratch);
    return page;
  }

  // What a run would write, told in the summary's lines, nothing written:
  // each page's count of listed pages, the feed's and the sitemap's, and
  // what would keep a file from being written.
  void CheckPages() {
    const SiteSettings& s = state_.settings;
    const std::vector<int32_t>& rows = FilteredRows();
    const bool writable = host_.fs.CanCreateIn(Root());
    auto problem = [&](const std::string& path, const char* what) {
      exit_status_ = kPageFailed;
      page_lines_.push_back("  " + ShownPath(path) + " : " + Cp1252Literal(what));
    };
    auto may_replace = [&](const std::string& name, OutputKind kind) {
      const std::string path = Root() + name;
      return !FileExists(host_.fs, path) || Consented(s, name) || IsOwnOutput(host_.fs, path, kind);
    };
    int64_t all_window = 0;
    for (const PageKindTraits& kind : kPageKinds) {
      const std::string name = PageFileName(s, kind.kind);
      const std::string output = Root() + name;
      const int32_t own = FindRow(record_.pages, output);
      const DateTime window_start = WindowStart(ReferenceDay(host_.clock.Now()), kind.days);
      const int64_t listed = std::count_if(rows.begin(), rows.end(), [&](int32_t r) {
        return r != own && RowListed(record_.pages.row(r), window_start);
      });
      if (kind.kind == PageKind::kAll) all_window = listed;
      if (!writable) {
        problem(output, "ne serait pas écrite, répertoire en lecture seule");
      } else if (!may_replace(name, OutputKind::kPage)) {
        problem(output, "ne serait pas remplacée, fichier qui n'est pas de Quorvo");
      } else if (kind.kind == PageKind::kSearch && !script_.found) {
        problem(output, "ne serait pas écrite, script de recherche introuvable");
      } else {
        page_lines_.push_back("  " + ShownPath(output) + " : " +
                              Counted(listed, "page serait listée", "pages seraient listées"));
      }
    }
    if (!s.FLUX.empty()) {
      const std::string output = Root() + s.FLUX;
      if (!writable || !may_replace(s.FLUX, OutputKind::kFeed)) {
        problem(output, writable ? "ne serait pas remplacé, fichier qui n'est pas de Quorvo"
                                 : "ne serait pas écrit, répertoire en lecture seule");
      } else {
        page_lines_.push_back("  " + ShownPath(output) + " : " +
                              Counted(std::min<int64_t>(all_window, kFeedEntries), "page au plus", "pages au plus"));
      }
    }
    if (!s.PLAN.empty()) {
      const std::string output = Root() + s.PLAN;
      if (!writable || !may_replace(s.PLAN, OutputKind::kSitemap)) {
        problem(output, writable ? "ne serait pas remplacé, fichier qui n'est pas de Quorvo"
                                 : "ne serait pas écrit, répertoire en lecture seule");
      } else {
        page_lines_.push_back("  " + ShownPath(output) + " : " +
                              Counted(static_cast<int64_t>(rows.size()) + 3, "adresse environ", "adresses environ"));
      }
    }
  }

  // The feed: the newest pages of the all-pages window, but the three pages,
  // which change at every run.
  void WriteFeedOf() {
    const SiteSettings& s = state_.settings;
    if (s.FLUX.empty()) return;
    SetCaption(host_, " - Flux des nouvelles pages");
    host_.ui.Yield();
    const std::string output = Root() + s.FLUX;
    if (!MayReplace(s.FLUX, OutputKind::kFeed)) return;
    const DateTime now = host_.clock.Now();
    const DateTime window_start = WindowStart(ReferenceDay(now), ListedDays(s, PageKind::kAll));
    const std::vector<int32_t> own = OwnPageRows();
    std::vector<int32_t> rows;
    for (const int32_t r : FilteredRows()) {
      if (RowListed(record_.pages.row(r), window_start) && std::find(own.begin(), own.end(), r) == own.end()) {
        rows.push_back(r);
      }
    }
    // Newest first; of one date, in the table's order.
    std::stable_sort(rows.begin(), rows.end(), [&](int32_t a, int32_t b) {
      return *record_.pages.row(a).modified > *record_.pages.row(b).modified;
    });
    if (rows.size() > kFeedEntries) rows.resize(kFeedEntries);
    const std::string address = PublicAddress(s.ADRESSE);
    std::vector<FeedEntry> entries;
    for (const int32_t r : rows) {
      const PageRow& row = record_.pages.row(r);
      const TitleAndKeywords texts = texts_->Of(row);
      const std::string name = row.path.substr(row.path.rfind('\\') + 1);
      // The offset of the moment the page changed: its local date alone may
      // name two moments, in the hour an autumn change of time repeats.
      const int offset = row.modified_ns != 0
                             ? host_.clock.UtcOffsetMinutesAt(SecondsOfNs(row.modified_ns))
                             : host_.clock.UtcOffsetMinutes(*row.modified);
      entries.push_back(FeedEntry{PageAddress(address, Root(), row.path), texts.title.empty() ? name : texts.title,
                                  texts.keywords, *row.modified, offset, texts.title.empty()});
    }
    std::string err;
    const bool written = WriteFeed(host_.fs, output, address, PageAddress(address, "", s.FLUX),
                                   FeedTitle(s), entries, now,
                                   host_.clock.UtcOffsetMinutes(now), &err, VersionNumber(host_.program));
    NoteFile(output, written, Counted(static_cast<int64_t>(entries.size()), "page", "pages"),
             "Le flux des nouvelles pages n'a pas pu être écrit : ", err);
  }

  // The run's one filter, from the settings once they are read: in the base
  // folder, the files of ours besides the pages are left out, those of the
  // owner's under their names are pages. Every walk of the run, the summary's
  // count of pages left out and the text index's walk go by it.
  void MakeFilter() {
    filter_ = FilterOfSettings(state_.settings, Root());
    FileSystem& fs = host_.fs;
    filter_.is_own = [&fs](const std::string& path, OutputKind kind) { return IsOwnOutput(fs, path, kind); };
  }

  // The rows the settings' filter takes, as the table holds them now.
  const std::vector<int32_t>& FilteredRows() {
    if (filtered_rows_.empty()) filtered_rows_ = ListedRows(filter_);
    return filtered_rows_;
  }

  // The rows the walk under `filter` finds, the frame parts left out.
  std::vector<int32_t> ListedRows(const WalkFilter& filter) const {
    std::vector<int32_t> rows = RecordRows(record_, filter);
    if (!frame_parts_.empty()) {
      std::erase_if(rows, [&](int32_t r) { return frame_parts_.contains(record_.pages.row(r).serial); });
    }
    return rows;
  }

  // The row of the site's home page, index.html else index.htm of the base
  // folder; 0 when it has none.
  int32_t HomeRow() const {
    for (const char* name : {"index.html", "index.htm"}) {
      const int32_t row = FindRow(record_.pages, Root() + name);
      if (row > 0) return row;
    }
    return 0;
  }

  // The rows of the three pages, as they were written.
  std::vector<int32_t> OwnPageRows() const {
    std::vector<int32_t> rows;
    for (const OutputFile& output : RunOutputs(state_.settings)) {
      if (output.kind != OutputKind::kPage) continue;
      const int32_t row = FindRow(record_.pages, Root() + output.name);
      if (row > 0) rows.push_back(row);
    }
    return rows;
  }

  // Whether the run may replace the file `name` of the base folder, an
  // output of `kind`: none is there, this program wrote it, or the owner let
  // it replace it (REMPLACER). Otherwise the file stays: told, it fails the
  // run, and the summary says so.
  bool MayReplace(const std::string& name, OutputKind kind) {
    const std::string path = Root() + name;
    if (!FileExists(host_.fs, path) || Consented(state_.settings, name) || IsOwnOutput(host_.fs, path, kind)) {
      return true;
    }
    host_.ui.ShowMessage(NotReplacedText(name) + LineBreaks() + ShownPath(path));
    exit_status_ = kPageFailed;
    page_lines_.push_back("  " + ShownPath(path) + Cp1252Literal(" : non remplacé, fichier qui n'est pas de Quorvo"));
    return false;
  }

  // A file written beside the pages: its summary line (`what` it holds),
  // or its failure, told, which fails the run like a page's.
  void NoteFile(const std::string& output, bool written, const std::string& what, const char* failure,
                const std::string& err) {
    if (written) {
      page_lines_.push_back("  " + ShownPath(output) + " : " + what);
      return;
    }
    host_.ui.ShowMessage(Cp1252Literal(failure) + err);
    exit_status_ = kPageFailed;
    page_lines_.push_back("  " + ShownPath(output) + Cp1252Literal(" : non écrit") +
                          (FileExists(host_.fs, output) ? Cp1252Literal(" ; l'ancien reste en place") : ""));
  }

  // The sitemap: every page the filter takes, whatever its date, the three
  // pages just written among them; on a site kept today, the home page first
  // and the pages listed, the three pages not among them.
  void WriteSitemapOf() {
    const SiteSettings& s = state_.settings;
    if (s.PLAN.empty()) return;
    SetCaption(host_, " - Plan du site");
    host_.ui.Yield();
    const std::string output = Root() + s.PLAN;
    std::vector<int32_t> rows = FilteredRows();
    if (ReadsAsOne(s.ACTUEL)) {
      // A site kept today: its home page first, then its own pages; the
      // run's pages are none of them.
      const int32_t home = HomeRow();
      if (home > 0) rows.insert(rows.begin(), home);
    } else {
      const std::vector<int32_t> own = OwnPageRows();
      rows.insert(rows.end(), own.begin(), own.end());
      std::sort(rows.begin(), rows.end());
      rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }
    const std::string address = PublicAddress(s.ADRESSE);
    const SitemapSplit split = SplitSitemap(address, Root(), s.PLAN, record_.pages, rows);
    // The set is replaced as one: a file of it that may not be replaced
    // keeps every other as it was.
    bool may = true, index_kept = false;
    for (size_t i = 0; i < split.names.size(); ++i) {
      const bool index = i + 1 == split.names.size();
      const bool replaced = MayReplace(split.names[i], index ? OutputKind::kSitemap : OutputKind::kSitemapPart);
      may = may && replaced;
      index_kept = index && !replaced;
    }
    if (!may) {
      if (!index_kept) {
        page_lines_.push_back("  " + ShownPath(output) + Cp1252Literal(" : non écrit") +
                              (FileExists(host_.fs, output) ? Cp1252Literal(" ; l'ancien reste en place") : ""));
      }
      return;
    }
    std::string err;
    const bool written =
        WriteSitemapFiles(host_.fs, address, Root(), s.PLAN, record_.pages, rows, split, host_.clock.Now(), &err);
    NoteFile(output, written, Counted(static_cast<int64_t>(rows.size()), "adresse", "adresses"),
             "Le plan du site n'a pas pu être écrit : ", err);
  }

  // A page stage: walk under the settings' filter, then write the page.
  // False when the user asked the run to stop while it was written.
  bool WritePageOf(const PageKindTraits& kind) {
    host_.ui.SetBusy(true);
    SetCaption(host_, kind.stage_caption);
    host_.ui.Yield();
    const SiteSettings& s = state_.settings;
    const std::string output = s.REPERTOIRE + PageFileName(s, kind.kind);
    // The walk under the settings' filter, from what the counting walk saw.
    ShowRecordWalk(record_, filter_, host_.ui);
    if (filtered_rows_.empty()) filtered_rows_ = ListedRows(filter_);
    std::vector<int32_t> rows = filtered_rows_;
    // The previous page stays until the new one replaces it; it is never listed.
    std::erase(rows, FindRow(record_.pages, output));
    const PageOutcome outcome =
        WritePage(host_, s, PageSource{record_.pages, rows, *texts_, PageMakers{&*threads_, sizes_.makers}, &script_},
                  total_page_count_, kind.kind, output);
    if (outcome.written) NoteWritten(output);
    if (outcome.written && kind.kind == PageKind::kRecent) recent_page_ = output;
    if (!outcome.written || !outcome.complete) exit_status_ = kPageFailed;
    page_lines_.push_back(PageLine(output, outcome, !outcome.written && FileExists(host_.fs, output)));
    return !outcome.stopped;
  }

  // The later stages list the page written at `output` as a walk would now
  // find it, its texts read again.
  void NoteWritten(const std::string& output) {
    EntryInfo written;
    std::string err;
    if (!host_.fs.GetInfo(output, &written, &err)) return;
    // The disk's own clock, never compared with ours: only a span of ours
    // is taken from it.
    const int64_t at_walk = written.modified_ns - (host_.clock.SteadyNs() - walk_steady_ns_);
    site_walk_ns_ = site_walk_ns_ == 0 ? at_walk : std::min(site_walk_ns_, at_walk);
    bool inserted = false;
    const int32_t row = NotePage(&record_, output, written.modified, &inserted);
    if (inserted) filtered_rows_.clear();  // found again by the next stage
    if (row > 0) texts_->WrittenSince(record_.pages.row(row));
  }

  // The titles read, kept for the next run, once the run completed.
  void SaveCache() {
    if (cache_file_.empty() || site_walk_ns_ == 0) return;
    std::string err;
    // What a run killed while it wrote this site's cache left: runs on this
    // site are kept apart by its lock.
    const size_t sep = cache_file_.rfind('\\');
    if (lock_) RemoveLeftoverReplacements(host_.fs, cache_file_.substr(0, sep), {cache_file_.substr(sep + 1)});
    if (!SavePageCache(host_.fs, cache_file_, Root(), VersionNumber(host_.program), record_.pages, *texts_,
                       site_walk_ns_, &err, kept_index_.empty() ? nullptr : &kept_index_, &read_again_)) {
      host_.ui.Warn(
          Cp1252Literal("Cache des titres non enregistré, la prochaine mise à jour relira toutes les pages : ") + err);
    }
  }

  // Shows what the run did and ends it; returns its exit status.
  int Summary() {
    const bool completed = ending_ == Ending::kCompleted;
    // A folder that could not be read leaves its pages out, a page that could
    // not be read is listed without its title: the run is partial.
    if (!completed || !record_.unreadable.empty() || texts_->unreadable() > 0) exit_status_ = kPageFailed;
    const char* const kEndings[] = {"", " (arrêt demandé)", " (mémoire insuffisante)", " (ressources insuffisantes)"};
    std::string summary = Cp1252Literal(state_.check_only ? "Vérification, rien n'est écrit" : "Résumé") +
                          Cp1252Literal(kEndings[static_cast<int>(ending_)]) + " :";
    for (const std::string& line : page_lines_) summary += LineBreaks() + line;
    for (const auto& [folder, reason] : record_.unreadable) {
      summary += LineBreaks() + Cp1252Literal("  répertoire illisible, ses pages manquent : ") + reason;
    }
    const int64_t unreadable = texts_->unreadable();
    if (unreadable > 0) {
      summary += LineBreaks() + "  " + std::to_string(unreadable) +
                 Cp1252Literal(unreadable == 1 ? " page illisible, listée sans titre (voir l'avertissement)"
                                               : " pages illisibles, listées sans titre (voir les avertissements)");
    }
    const LeftOutByName left_out = CountLeftOut(record_, filter_);
    if (left_out.html > 0) {
      summary += LineBreaks() + "  " + Counted(left_out.html, "page .html non listée", "pages .html non listées") +
                 Cp1252Literal(" (ACTUEL=1 les liste)");
    }
    if (left_out.prefixed > 0) {
      summary += LineBreaks() + "  " +
                 Counted(left_out.prefixed, "page non listée pour son nom", "pages non listées pour leur nom") +
                 Cp1252Literal(" (INDEX, HOMEPAGE, SEARCH, RECENT, ALL... ; ACTUEL=1 les liste)");
    }
    if (!frame_parts_.empty()) {
      summary += LineBreaks() + "  " +
                 Counted(static_cast<int64_t>(frame_parts_.size()), "partie de cadres non listée",
                         "parties de cadres non listées");
    }
    if (files_dated_) {
      summary += LineBreaks() + Cp1252Literal("  dates des fichiers : le répertoire de base n'est pas dans un dépôt git");
    }
    summary += LineBreaks() + "  " + Counted(total_page_count_, "page comptée en ", "pages comptées en ") +
               std::to_string(SecondsBetween(start_, host_.clock.Now())) + " s";
    SetCaption(host_, completed ? " - Indexation terminée" : " - Indexation arrêtée");
    host_.ui.ShowSummary(summary, recent_page_);
    host_.ui.SetStatusText(" Fermeture du programme ");
    // Two passes: the first paints the last caption and status line, the
    // second the repaints that the first one's events asked for, so the
    // window shows the end of the run before it goes away.
    host_.ui.Yield();
    host_.ui.Yield();
    host_.ui.SetBusy(false);
    return exit_status_;
  }

  const Host& host_;
  RunState& state_;
  const DateTime start_;
  int exit_status_ = kRunCompleted;
  Ending ending_ = Ending::kCompleted;
  std::unique_ptr<DirectoryLock> lock_;
  Threads::Sizes sizes_;
  // Made once the site is held; the texts use the threads, and go first.
  std::optional<Threads> threads_;
  std::optional<PageTexts> texts_;
  std::string cache_file_;  // empty: no cache
  // What the text index kept of each page, by row serial: from the cache,
  // for the pages that did not change; of this run, for the next one.
  KeptIndexPages cached_index_, kept_index_;
  std::vector<int32_t> read_again_;  // the serials of the pages the cache marked to be read again, ascending
  SearchScript script_;
  WalkFilter filter_;             // the run's filter, made once the settings are read
  SiteRecord record_;             // what the counting walk saw, and the pages written since
  int64_t total_page_count_ = 0;  // pages counted by the counting walk
  // The steady clock (Clock::SteadyNs) when the counting walk began, and the
  // site's file system's time then, in nanoseconds since 1970: the date of a
  // page written later, less the time since; 0 until a page is written.
  int64_t walk_steady_ns_ = 0;
  int64_t site_walk_ns_ = 0;
  // The rows of the record the walk under the settings' filter finds, while
  // no row was added since they were found; empty when unknown.
  std::vector<int32_t> filtered_rows_;
  std::vector<std::string> page_lines_;  // one a page written or not, for the summary
  std::string recent_page_;              // the recent page, once written
  // The serials of the frame parts, left out of the lists (a site kept today).
  // The frame parts by serial, each with the serial of the page showing it.
  std::map<int32_t, int32_t> frame_parts_;
  bool files_dated_ = false;  // a site kept today outside any git work tree: the files' dates
};

}  // namespace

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

int RunSequence(const Host& host, RunState& state) { return SiteRun(host, state).Go(); }

}  // namespace quorvo
