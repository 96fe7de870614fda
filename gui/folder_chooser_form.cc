/*
 * Shows a FolderChooser as a Qt dialog with a volume list, a folder list and OK. The chooser holds
 * the state: opening a folder, going up or changing volume acts on it first, then Fill() rebuilds
 * the widgets from it, while a mere highlight only updates OK. Refusals are shown through ui_.
 */
#include "gui/folder_chooser_form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>

#include "gui/form_layout.h"
#include "gui/icon.h"
#include "gui/qt_text.h"
#include "settings/controls.h"

namespace quorvo {

FolderChooserForm::FolderChooserForm(FolderChooser& chooser, WindowSystem& ui, QWidget* parent)
    : QDialog(parent), chooser_(chooser), ui_(ui) {
  LayOutForm(this, FolderChooserFormDescription());
  setWindowIcon(ProgramIcon());
  setFont(SmallFont());
  setModal(true);
  volume_list_ = ControlOf<QComboBox>(this, chooser_control::kVolumeList);
  // Added before the signal is connected, since the first item moves the index from -1 to 0 and
  // would select a volume. List positions match those in volumes().
  for (const std::string& volume : chooser_.volumes()) volume_list_->addItem(ToQt(volume));
  directory_list_ = ControlOf<QListWidget>(this, chooser_control::kFolderList);
  ok_button_ = ControlOf<QPushButton>(this, chooser_control::kOkButton);
  auto* cancel = ControlOf<QPushButton>(this, chooser_control::kCancelButton);

  connect(volume_list_, &QComboBox::currentIndexChanged, this, [this](int index) {
    Message message;
    if (!chooser_.SelectVolume(static_cast<size_t>(index), &message)) ui_.ShowMessage(message.text);
    // Also after a refusal, to put the list back on the chooser's own volume.
    Fill();
  });
  connect(directory_list_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { Open(item->data(Qt::UserRole).toByteArray().toStdString()); });
  directory_list_->installEventFilter(this);
  // A row highlighted by a click or the arrows is the folder chosen; Fill()
  // puts the highlight on the opened directory without choosing it.
  auto highlight = [this] {
    if (directory_list_->currentRow() < 0) return;
    chooser_.Highlight(static_cast<size_t>(directory_list_->currentRow()));
    ok_button_->setEnabled(chooser_.ok_enabled());
  };
  // A click on the row that is already current changes no row, so both signals are needed.
  connect(directory_list_, &QListWidget::itemClicked, this, highlight);
  connect(directory_list_, &QListWidget::currentRowChanged, this, highlight);
  connect(ok_button_, &QPushButton::clicked, this, [this] {
    result_ = chooser_.chosen_path();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  Fill();
}

void FolderChooserForm::Open(const std::string& path) {
  Message message;
  if (!chooser_.Open(path, &message)) ui_.ShowMessage(message.text);
  Fill();
}

void FolderChooserForm::Up() {
  Message message;
  if (!chooser_.Up(&message)) ui_.ShowMessage(message.text);
  Fill();
}

// Returning true keeps a key from the list and the dialog, so Enter opens a folder instead of
// pressing a default button. Up and Down pass through and move the highlight.
bool FolderChooserForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == directory_list_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Right) {
      if (QListWidgetItem* item = directory_list_->currentItem()) {
        Open(item->data(Qt::UserRole).toByteArray().toStdString());
      }
      return true;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Left) {
      Up();
      return true;
    }
    // A letter goes to the next folder starting with it (the rows' texts
    // start with blanks, which Qt's own search would stop at).
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    if (typed.size() == 1 && typed[0].isLetterOrNumber() && directory_list_->count() > 0) {
      const std::string letter = FromQt(typed);
      // The search takes a single byte; a character that converts to more, or to none, moves
      // nothing.
      if (letter.size() == 1) {
        const int from = std::max(directory_list_->currentRow(), 0);
        // This emits currentRowChanged when the row changes, so the folder found is also chosen.
        directory_list_->setCurrentRow(
            static_cast<int>(chooser_.NextStartingWith(static_cast<size_t>(from), letter[0])));
      }
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void FolderChooserForm::Fill() {
  // Held to the end of the method: otherwise setting the volume would select it and call Fill()
  // again, and moving the current row would choose a folder.
  QSignalBlocker block(volume_list_);
  QSignalBlocker block_rows(directory_list_);
  volume_list_->setCurrentIndex(static_cast<int>(chooser_.volume()));
  directory_list_->clear();
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  for (const FolderChooser::Row& row : chooser_.rows()) {
    // The list owns the item and appends it. Rows must keep the order of rows(), as Highlight()
    // and NextStartingWith() work by row number.
    auto* item = new QListWidgetItem(row.opened ? open : closed, ToQt(row.name), directory_list_);
    // The path as the system holds it, in its own bytes.
    item->setData(Qt::UserRole, QByteArray(row.path.data(), static_cast<qsizetype>(row.path.size())));
    item->setToolTip(ToQt(row.path));
    item->setSizeHint(QSize(0, 18));
    QFont font = item->font();
    font.setBold(row.path == chooser_.directory());
    item->setFont(font);
    // Two blanks a level: depth 3 gives six.
    item->setText(QString(row.depth * 2, ' ') + ToQt(row.name));
    if (row.path == chooser_.directory()) directory_list_->setCurrentItem(item);
  }
  // Set here because the blocked signals do not reach the highlight handler.
  ok_button_->setEnabled(chooser_.ok_enabled());
}

}  // namespace quorvo
