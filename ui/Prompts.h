#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class QDialog;
class QWidget;

// Every modal prompt and every modal window of the program goes through this interface, so
// tests can answer them without a person. The real implementation uses Qt's dialogs.
class Prompts {
 public:
  struct SaveFileRequest {
    QString filter;            // "Description|pattern": "Archivos csv |*.csv"
    QString defaultExtension;  // "csv"
    QString initialPath;
  };

  // The colour dialog's own state: its current colour and its sixteen custom colours.
  struct ColorDialogState {
    QColor color = Qt::black;
    std::array<QColor, 16> customColors{};
  };

  virtual ~Prompts() = default;

  // One text and an OK button.
  virtual void showMessage(const QString& text) = 0;
  // A yes/no question with the warning icon; returns true for Yes.
  virtual bool askYesNo(const QString& caption, const QString& text, bool defaultYes) = 0;
  // The chosen path, or nothing when the dialog was cancelled.
  virtual std::optional<QString> askSaveFile(const SaveFileRequest& request) = 0;
  // True on OK, when state.color holds the chosen colour; false on cancel, state unchanged.
  virtual bool askColor(ColorDialogState& state) = 0;
  // The error box for errors that end an event handler.
  virtual void showError(const QString& text) = 0;
  // Runs a window modally and returns when it is closed.
  virtual void runModal(QDialog& dialog) = 0;
};

// The prompts in force; the Qt ones unless a test installed its own.
Prompts& prompts();
// Installs p (not owned) in place of the current prompts; nullptr puts the Qt ones back.
void setPrompts(Prompts* p);
