/*
 * Implements the prompts interface with Qt modal dialogs, each parented to whatever window is
 * active when it opens, and chooses which implementation prompts() hands out. One lazily built
 * QtPrompts object is the default. setPrompts stores a pointer it does not own, which takes
 * precedence until nullptr is set again.
 */
#include "ui/Prompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace {

QWidget* activeParent() {
  return QApplication::activeWindow();
}

// A filter in the "Description|pattern" form, as the program gives it, in Qt's form
// "Description (pattern)"; the dialog shows the description alone.
QString qtNameFilter(const QString& filter) {
  const qsizetype bar = filter.indexOf(QLatin1Char('|'));
  // Text with no bar is passed to Qt unchanged.
  if (bar < 0) return filter;
  // For example, "Archivos csv |*.csv" has its bar at 13, giving "Archivos csv " + " (" + "*.csv"
  // + ")".
  return filter.left(bar) + QStringLiteral(" (") + filter.mid(bar + 1) + QLatin1Char(')');
}

class QtPrompts final : public Prompts {
 public:
  void showMessage(const QString& text) override {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, activeParent());
    box.exec();
  }

  bool askYesNo(const QString& caption, const QString& text, bool defaultYes) override {
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Yes | QMessageBox::No,
                    activeParent());
    // Enter or Escape picks this default button, so defaultYes decides what a quick keypress
    // answers.
    box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
  }

  std::optional<QString> askSaveFile(const SaveFileRequest& request) override {
    QFileDialog dialog(activeParent());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(qtNameFilter(request.filter));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // The program asks about an existing file itself (overwrite or append).
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(request.defaultExtension);
    if (!request.initialPath.isEmpty()) dialog.selectFile(request.initialPath);
    // Cancelling, or accepting with no file selected, returns an empty optional.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
  }

  bool askColor(ColorDialogState& state) override {
    // QColorDialog keeps its custom colours in shared slots, so the state's sixteen are loaded
    // into them before the dialog opens.
    for (int i = 0; i < static_cast<int>(state.customColors.size()); ++i)
      QColorDialog::setCustomColor(i, state.customColors[static_cast<size_t>(i)]);
    QColorDialog dialog(state.color, activeParent());
    const bool ok = dialog.exec() == QDialog::Accepted;
    // On cancel, neither color nor customColors are written back, so the caller's state stays as
    // it was.
    if (ok) {
      state.color = dialog.selectedColor();
      // Custom colours edited and confirmed with OK stay for the rest of the run.
      for (int i = 0; i < static_cast<int>(state.customColors.size()); ++i)
        state.customColors[static_cast<size_t>(i)] = QColorDialog::customColor(i);
    }
    return ok;
  }

  void showError(const QString& text) override {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, activeParent());
    box.exec();
  }

  void runModal(QDialog& dialog) override { dialog.exec(); }
};

QtPrompts& qtPrompts() {
  // Built on first use and kept for the rest of the run.
  static QtPrompts instance;
  return instance;
}

Prompts* current = nullptr;

}  // namespace

Prompts& prompts() {
  // A null current falls back to the Qt implementation.
  return current ? *current : qtPrompts();
}

void setPrompts(Prompts* p) {
  current = p;
}
