// The rules of the folder chooser, apart from any widget: the list of
// volumes, the directory list with its parents and subfolders, and the path
// that "Ok" hands back. Paths are host paths ("/srv/site", on Windows
// "C:/site" on the volume "C:"), no trailing "/" except at the root.
#ifndef QUORVO_SETTINGS_FOLDER_CHOOSER_H_
#define QUORVO_SETTINGS_FOLDER_CHOOSER_H_

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "util/message.h"

namespace quorvo {

class FolderChooser {
 public:
  // One row of the directory list: the parents and the directory itself
  // (opened), then its subfolders.
  struct Row {
    std::string path;
    std::string name;
    int depth = 0;
    bool opened = false;
  };

  // `volumes`: mount points, the root first; the lists start at `typed`, the
  // folder the dialog's field names (a trailing "/" or "\\" allowed), or at
  // its nearest parent that can be listed, else at `current`, the process's
  // current directory. "Ok" is off and nothing is chosen.
  FolderChooser(FileSystem& fs, std::vector<std::string> volumes, std::string current, std::string typed = {});

  const std::vector<std::string>& volumes() const { return volumes_; }
  size_t volume() const { return volume_; }
  const std::string& directory() const { return directory_; }
  const std::vector<Row>& rows() const { return rows_; }
  bool ok_enabled() const { return ok_enabled_; }
  const std::string& chosen_path() const { return chosen_; }

  // Another volume: the list goes to the current directory when it lies on
  // that volume, else to its root. A volume that cannot be read changes
  // nothing and gives false with the message a person is shown.
  bool SelectVolume(size_t index, Message* message);

  // Opens a folder of the list (double click or Enter): it becomes the list's
  // directory, and the chosen one. False with a message, and no change, when
  // it cannot be listed.
  bool Open(const std::string& path, Message* message);

  // A row highlighted (a click, the arrows, a letter): its folder is chosen.
  // A row out of the list changes nothing.
  void Highlight(size_t row);

  // The row a letter typed in the list goes to: the next one after `from`
  // whose name starts with `letter` (either case), round to the top; `from`
  // when none does.
  size_t NextStartingWith(size_t from, char letter) const;

  // Opens the parent of the list's directory (Backspace or Left); nothing at
  // the root. False with a message, and no change, when it cannot be listed.
  bool Up(Message* message);

  // The volume a path lies on: the longest mount point that holds it.
  size_t VolumeOf(const std::string& path) const;

 private:
  // Lists `path` into rows; false with a message when it cannot be listed.
  bool List(const std::string& path, Message* message);
  void Changed();

  FileSystem& fs_;
  std::vector<std::string> volumes_;
  std::string current_;
  size_t volume_ = 0;
  std::string directory_;
  std::vector<Row> rows_;
  bool ok_enabled_ = false;
  std::string chosen_;
};

}  // namespace quorvo

#endif  // QUORVO_SETTINGS_FOLDER_CHOOSER_H_
