#pragma once
// The window system of the tests. Nothing is drawn; instead a test drives the model as an operator
// would and reads what the operator would have seen:
//
//   - modal forms run the script registered for their class (OnModal<TfrmX>(...)): inside it the test
//     clicks, types and presses keys; ShowModal then returns the form's ModalResult. A script that
//     ends without a result closes the form with its close box (mrCancel). A form without a script is
//     closed the same way at once. Every modal form shown is recorded.
//   - message boxes take the queued answers (Answer(mrNo)), else the default one (Yes when offered,
//     else OK); each is recorded with its kind, caption, text, buttons and answer.
//   - input goes through the model's rules (vcl::input): focus moves, typing (each character through
//     OnChange), keys with modifiers, clicks, grid cell and title clicks, page and menu choices.
//   - grid painting is recorded call by call for the visible rows (PaintGrid); pop-up menus shown are
//     recorded (their items are then chosen with Menu()).
//   - save dialogs take the queued file names (AnswerSaveDialog(path), or std::nullopt to cancel), else
//     they are cancelled; each request is recorded.
//   - documents printed or exported to PDF are recorded with every cell read out; a queued failure
//     (FailNextPrint) makes the next one throw, as a full disk or a missing printer would.
//   - the display size is settable; the cursor is recorded; the clipboard holds a text in memory.
//
// Constructing the system attaches it to vcl::Application (which must exist); destroying it detaches.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "toolkit/ui/Controls.h"

namespace vcl::headless {

struct TMessageRecord {
  TMsgDlgType Type = TMsgDlgType::mtInformation;
  std::string Caption;
  std::string Text;
  TMsgDlgButtons Buttons = mbOK;
  TModalResult Answer = mrNone;
};

// A document as the window system was given it, cells read out row by row.
struct TPrintRecord {
  enum Kind { Pdf, Preview } Target = Pdf;
  std::string FileName;  // Pdf only
  std::string Title, Heading, HeaderLeft, HeaderRight, FooterLeft;
  std::vector<TPrintColumn> Columns;
  std::vector<std::vector<std::string>> Rows;
};

struct TModalRecord {
  std::string FormName;
  std::string Caption;
  TModalResult Result = mrNone;
  bool Scripted = false;
};

// One drawing call on a grid cell, with the canvas colours at the time of the call.
struct TDrawCall {
  enum Kind { FillRect, TextRect, Draw } Call = FillRect;
  TRect Rect;  // FillRect and TextRect; for Draw the bitmap's rectangle
  int X = 0;   // TextRect and Draw: the point the text or the bitmap starts at
  int Y = 0;
  TColor BrushColor = clNone;
  TColor FontColor = clNone;
  std::string Text;  // TextRect
  TBitmap Image;     // Draw
};

struct TCellDraw {
  int Row = 0;
  int Column = 0;
  TRect Rect;
  std::vector<TDrawCall> Calls;
  // The last text written and the colour it was written in (clNone: no text).
  std::string LastText() const;
  TColor LastFontColor() const;
  // The last bitmap drawn, or nullptr.
  const TDrawCall* LastImage() const;
};

class THeadlessSystem : public TWindowSystem {
 public:
  THeadlessSystem();
  ~THeadlessSystem() override;
  THeadlessSystem(const THeadlessSystem&) = delete;
  THeadlessSystem& operator=(const THeadlessSystem&) = delete;

  // ----- scripting -----
  template <class Form>
  void OnModal(std::function<void(Form&)> script) {
    scripts_[std::type_index(typeid(Form))] = [script](TCustomForm& f) { script(dynamic_cast<Form&>(f)); };
  }
  void ClearModalScripts() { scripts_.clear(); }
  const std::vector<TModalRecord>& ModalForms() const { return modals_; }

  void Answer(TModalResult answer) { answers_.push_back(answer); }
  const std::vector<TMessageRecord>& Messages() const { return messages_; }
  // Texts of the messages shown, in order.
  std::vector<std::string> MessageTexts() const;
  void ClearMessages() { messages_.clear(); }

  void AnswerSaveDialog(std::optional<std::string> fileName) { saveAnswers_.push_back(std::move(fileName)); }
  const std::vector<TSaveDialogRequest>& SaveDialogs() const { return saveDialogs_; }
  const std::vector<TPrintRecord>& Printed() const { return printed_; }
  void FailNextPrint(std::string reason) { printFailure_ = std::move(reason); }

  // Names of the pop-up menus shown, in order, with the point they were shown at.
  const std::vector<std::pair<std::string, TPoint>>& Popups() const { return popups_; }

  void SetDisplaySize(int width, int height) { display_ = TSize{width, height}; }
  const std::vector<TCursor>& CursorHistory() const { return cursors_; }

  // ----- the operator -----
  // The form input goes to (vcl::Application->ActiveForm()); throws if there is none.
  TCustomForm& ActiveForm() const;
  TWinControl* Focused() const;
  bool Focus(TWinControl& control);
  bool Click(TControl& control);
  bool DoubleClick(TControl& control);
  bool Press(WORD key, TShiftState shift = 0);
  bool Type(std::string_view utf8);
  // Focuses the control (as a click into it does: caret at the end) and types.
  bool TypeInto(TWinControl& control, std::string_view utf8);
  // The mouse in an edit's text, at positions as shown: a click there, a drag from one position to
  // another, a double-click; the button of its drop-down.
  bool ClickText(TCustomEdit& edit, int position, bool shift = false);
  bool DragText(TCustomEdit& edit, int from, int to);
  bool DoubleClickText(TCustomEdit& edit, int position);
  bool OpenDropDown(TCustomEdit& edit);
  // The operator's resize of a window (its client size), and its maximise, minimise and restore buttons.
  bool ResizeForm(TCustomForm& form, int clientWidth, int clientHeight);
  bool ChangeWindowState(TCustomForm& form, TWindowState state);
  bool Menu(TMenuItem& item);
  bool SelectPage(TPageControl& pages, int index);
  bool SelectPage(TTabSheet& page);
  bool SelectItem(TComboBox& combo, int index);
  bool CellClick(TDBGrid& grid, int row, int column);
  bool TitleClick(TDBGrid& grid, int column);
  bool ScrollGrid(TDBGrid& grid, int topRow);
  bool Activate(TCustomForm& form);
  bool CloseForm(TCustomForm& form);

  // Paints the visible cells of the grid and returns what was drawn, cell by cell.
  std::vector<TCellDraw> PaintGrid(TDBGrid& grid);
  // How often the model told the system that this control changed in this way.
  int ChangeCount(const TControl& control, TChange change) const;
  void ResetChangeCounts() { changes_.clear(); }

  // ----- TWindowSystem -----
  void ControlChanged(TControl& control, TChange change) override;
  void ControlDestroying(TControl& control) override;
  void MenuChanged(TMenuItem& item) override;
  void MenuDestroying(TMenuItem& item) override;
  void FocusChanged(TCustomForm& form, TWinControl* focused) override;
  void FormActivated(TCustomForm& form) override;
  void RunModal(TCustomForm& form) override;
  TModalResult MessageBox(const TMessageBoxRequest& request) override;
  std::optional<std::string> SaveFileName(const TSaveDialogRequest& request) override;
  void ExportPdf(const TPrintDocument& document, const std::string& fileName) override;
  void PrintPreview(const TPrintDocument& document) override;
  void Popup(TPopupMenu& menu, TPoint where) override;
  void CursorChanged(TCursor cursor) override;
  TSize DisplaySize() const override { return display_; }

 private:
  std::map<std::type_index, std::function<void(TCustomForm&)>> scripts_;
  std::vector<TModalRecord> modals_;
  std::vector<TCustomForm*> running_;  // modal forms whose script already ran
  std::vector<TModalResult> answers_;
  std::vector<TMessageRecord> messages_;
  std::vector<TCursor> cursors_;
  std::vector<std::optional<std::string>> saveAnswers_;
  std::vector<TSaveDialogRequest> saveDialogs_;
  std::vector<TPrintRecord> printed_;
  std::string printFailure_;
  std::vector<std::pair<std::string, TPoint>> popups_;
  std::map<std::pair<const TControl*, TChange>, int> changes_;
  TSize display_{1280, 1024};
};

}  // namespace vcl::headless
