#pragma once
// The window system for people: it renders the component model with Qt 6 Widgets and feeds the
// operator's input back through vcl::input, so the model's rules (focus, enabled state, shortcuts)
// decide what happens. Widgets only show the model: a focus move the model refuses puts the Qt focus
// back where the model has it, and text typed into an edit reaches the screen only through the model.
//
//   - forms: multi-document children inside the QMdiArea given to SetMdiArea (top-level windows
//     without one); other forms are top-level windows, modal ones run as application-modal dialogs;
//   - every control is a widget at the bounds the model's layout gives it;
//   - menus are menu bars and pop-up menus whose items carry the model's shortcut texts;
//   - grids are a QTableView over the model's grid, read lazily, painted through a QPainter canvas;
//   - save dialogs are Qt's file dialog; printed documents are laid out by PrintLayout.h, written as PDF
//     or shown in Qt's print preview;
//   - the busy animation covers a form while WaitUntil() keeps it painting;
//   - edits copy to and paste from the desktop's clipboard.
//
// Constructing the system attaches it to vcl::Application (which must exist, as must a QApplication);
// destroying it detaches it.

#include <memory>
#include <string>

#include <QMdiArea>
#include <QWidget>

#include "toolkit/ui/TWindowSystem.h"

namespace qtview {

class TQtWindowSystem : public vcl::TWindowSystem {
 public:
  TQtWindowSystem();
  ~TQtWindowSystem() override;
  TQtWindowSystem(const TQtWindowSystem&) = delete;
  TQtWindowSystem& operator=(const TQtWindowSystem&) = delete;

  // Where multi-document children live; nullptr makes them top-level windows. Not owned.
  void SetMdiArea(QMdiArea* area);
  QMdiArea* MdiArea() const;

  // The widget that shows a control (for a form: its client area), or nullptr before it exists.
  QWidget* WidgetOf(const vcl::TControl& control) const;
  // The window of a form: its QMdiSubWindow or top-level widget, or nullptr while it was never shown.
  QWidget* WindowOf(const vcl::TCustomForm& form) const;
  // The control a widget (or one of its inner widgets) shows, or nullptr.
  vcl::TControl* ControlOf(const QWidget* widget) const;

  // The busy animation over a form (nullptr: the main form, else the active window); calls do not
  // nest, the caller pairs them.
  void ShowBusy(const vcl::TCustomForm* form, const std::string& caption);
  void HideBusy();
  bool BusyShown() const;

  // vcl::TWindowSystem
  void ControlChanged(vcl::TControl& control, vcl::TChange change) override;
  void ControlDestroying(vcl::TControl& control) override;
  void MenuChanged(vcl::TMenuItem& item) override;
  void MenuDestroying(vcl::TMenuItem& item) override;
  void FocusChanged(vcl::TCustomForm& form, vcl::TWinControl* focused) override;
  void FormActivated(vcl::TCustomForm& form) override;
  void RunModal(vcl::TCustomForm& form) override;
  vcl::TModalResult MessageBox(const vcl::TMessageBoxRequest& request) override;
  std::optional<std::string> SaveFileName(const vcl::TSaveDialogRequest& request) override;
  void ExportPdf(const vcl::TPrintDocument& document, const std::string& fileName) override;
  void PrintPreview(const vcl::TPrintDocument& document) override;
  void Popup(vcl::TPopupMenu& menu, vcl::TPoint where) override;
  void CursorChanged(vcl::TCursor cursor) override;
  vcl::TSize DisplaySize() const override;
  void ProcessMessages() override;
  std::string ClipboardText() const override;
  void SetClipboardText(const std::string& text) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qtview
