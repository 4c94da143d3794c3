/*
 * Stands in for a real window system by recording what the model asks for and answering from
 * queues and scripts filled beforehand. The operator's actions are passed on to vcl::input, whose
 * bool result is returned. In the other direction the model calls the TWindowSystem overrides,
 * which store records and take queued answers from the front. Modal forms run their script
 * synchronously inside RunModal, so a script may itself open further forms and message boxes.
 */
#include "toolkit/headless/THeadlessSystem.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "RecordingCanvas.h"

namespace vcl::headless {

// Searches from the end, since a cell may be written more than once and the last text is the one
// left showing.
std::string TCellDraw::LastText() const {
  for (auto it = Calls.rbegin(); it != Calls.rend(); ++it)
    if (it->Call == TDrawCall::TextRect) return it->Text;
  return {};
}

TColor TCellDraw::LastFontColor() const {
  for (auto it = Calls.rbegin(); it != Calls.rend(); ++it)
    if (it->Call == TDrawCall::TextRect) return it->FontColor;
  return clNone;
}

// The pointer leads into Calls, so it holds only as long as this cell and its list are left
// unchanged.
const TDrawCall* TCellDraw::LastImage() const {
  for (auto it = Calls.rbegin(); it != Calls.rend(); ++it)
    if (it->Call == TDrawCall::Draw) return &*it;
  return nullptr;
}

THeadlessSystem::THeadlessSystem() {
  if (!Application) throw std::logic_error("The headless system needs a vcl::TApplication first");
  Application->SetWindowSystem(this);
}

THeadlessSystem::~THeadlessSystem() {
  // Detaches only if this system is still the attached one, so that destroying it does not remove
  // another set in the meantime.
  if (Application && Application->WindowSystem() == this) Application->SetWindowSystem(nullptr);
}

std::vector<std::string> THeadlessSystem::MessageTexts() const {
  std::vector<std::string> texts;
  for (const auto& m : messages_) texts.push_back(m.Text);
  return texts;
}

// Throws where Focused() returns nullptr: input without a form to receive it is a mistake in the
// test, while having no focus is a state a test may ask about.
TCustomForm& THeadlessSystem::ActiveForm() const {
  TCustomForm* form = Application ? Application->ActiveForm() : nullptr;
  if (!form) throw std::logic_error("No form is active");
  return *form;
}

TWinControl* THeadlessSystem::Focused() const {
  TCustomForm* form = Application ? Application->ActiveForm() : nullptr;
  return form ? form->ActiveControl() : nullptr;
}

bool THeadlessSystem::Focus(TWinControl& control) { return input::Focus(control); }
bool THeadlessSystem::Click(TControl& control) { return input::Click(control); }
bool THeadlessSystem::DoubleClick(TControl& control) { return input::DoubleClick(control); }
bool THeadlessSystem::Press(WORD key, TShiftState shift) { return input::KeyDown(ActiveForm(), key, shift); }
bool THeadlessSystem::Type(std::string_view utf8) { return input::Type(ActiveForm(), utf8); }

bool THeadlessSystem::TypeInto(TWinControl& control, std::string_view utf8) {
  // Type sends to the active form, not to a given control, so the focus has to be moved first; if
  // that is refused nothing is typed.
  if (!input::Focus(control)) return false;
  return input::Type(ActiveForm(), utf8);
}

bool THeadlessSystem::ClickText(TCustomEdit& edit, int position, bool shift) {
  // The caret is placed only if the click was accepted.
  return input::Click(edit) && input::PlaceCaret(edit, position, shift);
}

bool THeadlessSystem::DragText(TCustomEdit& edit, int from, int to) {
  // The click sets the fixed end at from, and the second placement, made as with Shift held,
  // extends the selection to the other position.
  return ClickText(edit, from) && input::PlaceCaret(edit, to, true);
}

bool THeadlessSystem::DoubleClickText(TCustomEdit& edit, int position) {
  return input::DoubleClick(edit) && input::SelectWord(edit, position);
}

bool THeadlessSystem::OpenDropDown(TCustomEdit& edit) { return input::DropDown(edit); }

bool THeadlessSystem::ResizeForm(TCustomForm& form, int clientWidth, int clientHeight) {
  return input::ResizeForm(form, clientWidth, clientHeight);
}

bool THeadlessSystem::ChangeWindowState(TCustomForm& form, TWindowState state) {
  return input::ChangeWindowState(form, state);
}

bool THeadlessSystem::Menu(TMenuItem& item) { return input::MenuClick(item); }
bool THeadlessSystem::SelectPage(TPageControl& pages, int index) { return input::SelectPage(pages, index); }

bool THeadlessSystem::SelectPage(TTabSheet& page) {
  TPageControl* pages = page.PageControl();
  // A sheet that belongs to no page control cannot be selected and gives false.
  return pages && input::SelectPage(*pages, page.PageIndex());
}

bool THeadlessSystem::SelectItem(TComboBox& combo, int index) { return input::SelectItem(combo, index); }
bool THeadlessSystem::CellClick(TDBGrid& grid, int row, int column) { return input::CellClick(grid, row, column); }
bool THeadlessSystem::TitleClick(TDBGrid& grid, int column) { return input::TitleClick(grid, column); }
bool THeadlessSystem::ScrollGrid(TDBGrid& grid, int topRow) { return input::ScrollGrid(grid, topRow); }
bool THeadlessSystem::Activate(TCustomForm& form) { return input::ActivateForm(form); }
bool THeadlessSystem::CloseForm(TCustomForm& form) { return input::CloseForm(form); }

std::vector<TCellDraw> THeadlessSystem::PaintGrid(TDBGrid& grid) {
  std::vector<TCellDraw> cells;
  // One canvas serves all the cells, so brush and font settings left by one cell are still in
  // force when the next is drawn.
  TRecordingCanvas canvas;
  // Stops at the end of the data when the window is taller than what remains: top row 5 with 10
  // visible rows and 8 rows in all paints rows 5 to 7.
  const int last = std::min(grid.RowCount(), grid.TopRow() + grid.VisibleRowCount());
  for (int row = grid.TopRow(); row < last; ++row) {
    for (int column = 0; column < grid.ColumnCount(); ++column) {
      // The list was moved into the previous cell's entry, which leaves its content unspecified,
      // so it is emptied before it is used again.
      canvas.Calls.clear();
      const TRect rect = grid.CellRect(row, column);
      grid.DrawCell(canvas, row, column, rect);
      cells.push_back(TCellDraw{row, column, rect, std::move(canvas.Calls)});
    }
  }
  return cells;
}

int THeadlessSystem::ChangeCount(const TControl& control, TChange change) const {
  // Looked up with find, because operator[] would add an entry and cannot be used in a const
  // method.
  auto it = changes_.find({&control, change});
  return it == changes_.end() ? 0 : it->second;
}

void THeadlessSystem::ControlChanged(TControl& control, TChange change) { ++changes_[{&control, change}]; }

// Drops what is keyed by the control's address. A control created later may get the same address
// and would otherwise inherit the counts, or be taken for a modal form whose script already ran.
void THeadlessSystem::ControlDestroying(TControl& control) {
  running_.erase(std::remove(running_.begin(), running_.end(), &control), running_.end());
  for (auto it = changes_.begin(); it != changes_.end();)
    it = it->first.first == &control ? changes_.erase(it) : std::next(it);
}

void THeadlessSystem::MenuChanged(TMenuItem&) {}
// Nothing to forget here: popups_ keeps the names of menus, not pointers to them.
void THeadlessSystem::MenuDestroying(TMenuItem&) {}
void THeadlessSystem::FocusChanged(TCustomForm&, TWinControl*) {}
void THeadlessSystem::FormActivated(TCustomForm& form) {
  // A modal form is activated once per ShowModal: from here on its script may run once.
  if (form.IsModal()) running_.erase(std::remove(running_.begin(), running_.end(), &form), running_.end());
}

void THeadlessSystem::RunModal(TCustomForm& form) {
  TModalRecord record{form.Name(), form.Caption(), mrNone, false};
  // Coming back here without a new activation means that the form stayed open after its script.
  // Throwing ends what could otherwise repeat without end.
  if (std::find(running_.begin(), running_.end(), &form) != running_.end())
    throw std::logic_error("Modal form " + form.Name() + " refused to close after its script ended");
  // Entered before the script runs, so that a second call for the same form is caught even while
  // the script is still at work.
  running_.push_back(&form);
  // Looks up the form's actual class, so a script registered for a base class is not found for a
  // derived one.
  auto script = scripts_.find(std::type_index(typeid(form)));
  if (script != scripts_.end()) {
    record.Scripted = true;
    auto run = script->second;  // the script may register others meanwhile
    run(form);
  }
  // A script that ends without a result, or no script at all: the operator closes the window.
  if (form.ModalResult() == mrNone) input::CloseForm(form);
  // Read after the close attempt, so it holds the result which that produced; it stays mrNone if
  // the form did not close.
  record.Result = form.ModalResult();
  // Added at the end, so a modal form opened by the script comes before the one that opened it.
  modals_.push_back(record);
}

std::optional<std::string> THeadlessSystem::SaveFileName(const TSaveDialogRequest& request) {
  // Recorded before the answer is chosen, so cancelled requests are listed too.
  saveDialogs_.push_back(request);
  if (saveAnswers_.empty()) return std::nullopt;
  std::optional<std::string> answer = std::move(saveAnswers_.front());
  saveAnswers_.erase(saveAnswers_.begin());
  return answer;
}

namespace {

// Reads out every cell now, so the record does not depend on the document or its data still being
// there when the test looks at it.
TPrintRecord Record(TPrintRecord::Kind target, const TPrintDocument& document, const std::string& fileName) {
  TPrintRecord r{target,
                 fileName,
                 document.Title,
                 document.Heading,
                 document.HeaderLeft,
                 document.HeaderRight,
                 document.FooterLeft,
                 document.Columns,
                 {}};
  r.Rows.reserve(std::size_t(document.RowCount));
  for (int row = 0; row < document.RowCount; ++row) {
    std::vector<std::string>& cells = r.Rows.emplace_back();
    for (int column = 0; column < int(document.Columns.size()); ++column) cells.push_back(document.Cell(row, column));
  }
  return r;
}

}  // namespace

void THeadlessSystem::ExportPdf(const TPrintDocument& document, const std::string& fileName) {
  // The exchange empties the reason as it throws, so one queued failure hits one document, whether
  // export or preview. The failed document is not recorded, and an empty reason queues no failure.
  if (!printFailure_.empty()) throw std::runtime_error(std::exchange(printFailure_, {}));
  printed_.push_back(Record(TPrintRecord::Pdf, document, fileName));
}

void THeadlessSystem::PrintPreview(const TPrintDocument& document) {
  if (!printFailure_.empty()) throw std::runtime_error(std::exchange(printFailure_, {}));
  printed_.push_back(Record(TPrintRecord::Preview, document, {}));
}

TModalResult THeadlessSystem::MessageBox(const TMessageBoxRequest& request) {
  TModalResult answer = DefaultAnswer(request.Buttons);
  if (!answers_.empty()) {
    // A queued answer replaces the default as it stands, without being compared with the buttons
    // offered.
    answer = answers_.front();
    answers_.erase(answers_.begin());
  }
  messages_.push_back(TMessageRecord{request.Type, request.Caption, request.Text, request.Buttons, answer});
  return answer;
}

void THeadlessSystem::Popup(TPopupMenu& menu, TPoint where) { popups_.emplace_back(menu.Name(), where); }

void THeadlessSystem::CursorChanged(TCursor cursor) { cursors_.push_back(cursor); }

}  // namespace vcl::headless
