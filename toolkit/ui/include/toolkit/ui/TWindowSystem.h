#pragma once
// The window-system interface: what renders the component model and feeds the operator's input back.
//
// The model tells the window system about every change (controls created, changed, destroyed; menus;
// forms shown, hidden and activated; the cursor), so that a renderer can keep its widgets in step and
// repaint. Input goes the other way, always through the functions of toolkit/ui/Input.h, which run the
// model's rules (focus, enabled state, shortcuts) and report failures through TApplication.
//
// Two implementations exist: vcl::headless::THeadlessSystem for tests and qtview's Qt 6 renderer.
// Every call happens on the user-interface thread.

#include <optional>
#include <string>

#include "toolkit/ui/Dialogs.h"
#include "toolkit/ui/Printing.h"
#include "toolkit/ui/TChange.h"
#include "toolkit/ui/TSaveDialog.h"
#include "toolkit/ui/Types.h"

namespace vcl {

class TControl;
class TCustomForm;
class TMenuItem;
class TPopupMenu;
class TWinControl;

class TWindowSystem {
 public:
  virtual ~TWindowSystem() = default;

  // A control changed; for TChange::Created the control has just been placed on a parent.
  virtual void ControlChanged(TControl& control, TChange change) = 0;
  // The control is about to be destroyed: forget it (its children have already been reported).
  virtual void ControlDestroying(TControl& control) = 0;

  // A menu item changed (caption, shortcut, enabled, checked, visible) or its sub-items did.
  virtual void MenuChanged(TMenuItem& item) = 0;
  virtual void MenuDestroying(TMenuItem& item) = 0;

  // The focus of a form moved (nullptr: no control of the form has it).
  virtual void FocusChanged(TCustomForm& form, TWinControl* focused) = 0;
  // A form became the active one (shown, brought forward by code, or a modal form started).
  virtual void FormActivated(TCustomForm& form) = 0;

  // Shows the form modally and returns once form.ModalResult() is not mrNone, processing the
  // operator's input meanwhile. The model then asks the form whether it closes; if it refuses, the
  // model clears ModalResult and calls RunModal again.
  virtual void RunModal(TCustomForm& form) = 0;

  // Shows a message box and returns the modal result of the button chosen.
  virtual TModalResult MessageBox(const TMessageBoxRequest& request) = 0;

  // Asks the operator for the file to save to: its path, or nothing when cancelled.
  virtual std::optional<std::string> SaveFileName(const TSaveDialogRequest& request) = 0;
  // Lays the document out on pages (Printing.h) and writes them as a PDF file; throws with the reason
  // when the file cannot be written.
  virtual void ExportPdf(const TPrintDocument& document, const std::string& fileName) = 0;
  // Shows the document's pages in a print preview, from which the operator prints them or not.
  virtual void PrintPreview(const TPrintDocument& document) = 0;

  // Shows a pop-up menu at a point of the display; its items' clicks come back through vcl::input.
  virtual void Popup(TPopupMenu& menu, TPoint where) = 0;

  virtual void CursorChanged(TCursor cursor) = 0;
  // Width and height of the display the forms are shown on.
  virtual TSize DisplaySize() const = 0;
  // Handles pending non-input work (painting); used by long operations that want to show progress.
  virtual void ProcessMessages() {}
  // The text on the clipboard that edits copy to and paste from. A window system without one of its
  // own keeps it for the program only.
  virtual std::string ClipboardText() const { return clipboard_; }
  virtual void SetClipboardText(const std::string& text) { clipboard_ = text; }

 private:
  std::string clipboard_;
};

}  // namespace vcl
