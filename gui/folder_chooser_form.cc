#include "gui/folder_chooser_form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStyle>

#include "gui/icon.h"
#include "gui/qt_text.h"

namespace quorvo {

FolderChooserForm::FolderChooserForm(FolderChooser& chooser, WindowSystem& ui, QWidget* parent)
    : QDialog(parent), chooser_(chooser), ui_(ui) {
  setObjectName("Form3");
  setWindowTitle(ToQt(Cp1252Literal("Ouvrir répertoire")));
  setWindowIcon(ProgramIcon());
  setFont(SmallFont());
  setModal(true);
  const QRect window = Twips(1875, 2205, 4515, 2265);
  setFixedSize(window.size());
  move(window.topLeft());

  ld_ = new QComboBox(this);
  ld_->setObjectName("LD");
  ld_->setGeometry(Twips(40, 40, 3015, 315));
  for (const std::string& volume : chooser_.volumes()) ld_->addItem(ToQt(volume));
  lr_ = new QListWidget(this);
  lr_->setObjectName("LR");
  lr_->setGeometry(Twips(45, 390, 3015, 1830));
  ok_ = new QPushButton("Ok", this);
  ok_->setObjectName("Command1");
  ok_->setGeometry(Twips(3240, 40, 1215, 315));
  ok_->setDefault(true);
  auto* cancel = new QPushButton("Annuler", this);
  cancel->setObjectName("Command2");
  cancel->setGeometry(Twips(3240, 390, 1215, 315));
  cancel->setAutoDefault(false);

  connect(ld_, &QComboBox::currentIndexChanged, this, [this](int index) {
    std::string message = chooser_.SelectVolume(static_cast<size_t>(index));
    if (!message.empty()) ui_.ShowMessage(message);
    Fill();
  });
  connect(lr_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    Open(item->data(Qt::UserRole).toByteArray().toStdString());
  });
  lr_->installEventFilter(this);
  connect(lr_, &QListWidget::itemClicked, this, [this] {
    chooser_.Click();
    ok_->setEnabled(chooser_.ok_enabled());
  });
  connect(ok_, &QPushButton::clicked, this, [this] {
    result_ = chooser_.chosen_path();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  Fill();
}

void FolderChooserForm::Open(const std::string& path) {
  std::string message = path.empty() ? chooser_.Up() : chooser_.Open(path);
  if (!message.empty()) ui_.ShowMessage(message);
  Fill();
}

bool FolderChooserForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lr_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Right) {
      if (QListWidgetItem* item = lr_->currentItem()) {
        Open(item->data(Qt::UserRole).toByteArray().toStdString());
      }
      return true;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Left) {
      Open("");
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void FolderChooserForm::Fill() {
  QSignalBlocker block(ld_);
  ld_->setCurrentIndex(static_cast<int>(chooser_.volume()));
  lr_->clear();
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  for (const FolderChooser::Row& row : chooser_.rows()) {
    auto* item = new QListWidgetItem(row.opened ? open : closed, ToQt(row.name), lr_);
    // The path as the system holds it, in its own bytes.
    item->setData(Qt::UserRole, QByteArray(row.path.data(), static_cast<qsizetype>(row.path.size())));
    item->setToolTip(ToQt(row.path));
    item->setSizeHint(QSize(0, 18));
    QFont font = item->font();
    font.setBold(row.path == chooser_.directory());
    item->setFont(font);
    item->setText(QString(row.depth * 2, ' ') + ToQt(row.name));
    if (row.path == chooser_.directory()) lr_->setCurrentItem(item);
  }
  ok_->setEnabled(chooser_.ok_enabled());
}

}  // namespace quorvo
