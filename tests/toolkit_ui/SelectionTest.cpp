// Selecting in edits as the operator does (Shift with the arrows, Home and End, Ctrl+A, the mouse), and
// what typing, Delete and the clipboard keys then do, for a plain edit, a masked code and a masked date.

#include <functional>
#include <string>

#include "Fixture.h"

using namespace vcl;

namespace {

// Drives edit controls through simulated keys and mouse and checks the text and selection left
// behind. A test lists cases as data, and a shared runner plays each case against a new plain,
// code and date edit in turn, starting from focus on a neighbouring edit. The action lambda moves
// focus into the edit itself, then the runner compares both results before taking focus away and
// deleting the edit. The last test works on two edits of its own, without the runner.
enum Kind { Plain, Code, Date, KindCount };

// The two differ for the masked date: Text() leaves the slashes out ("18122026"), while SelText()
// gives what is shown ("18/12/2026").
struct Expected {
  const char* text;
  const char* selected;
};

struct Case {
  const char* what;
  std::function<void(headless::THeadlessSystem&, TCustomEdit&)> act;
  // Indexed by Kind, so the entries of a case must stand in the order plain, code, date.
  Expected expected[KindCount];
};

class SelectionTest : public toolkit_test::ToolkitTest {
 protected:
  SelectionTest() {
    form = NewForm();
    // Holds the focus before and after each case, so a single Tab leads into the edit under test.
    before = new TEdit(form);
    before->SetParent(form);
    form->Show();
  }

  // The edit of the kind, holding "001" or "18/12/202" (one position free), or full with `full`.
  TCustomEdit* Make(Kind kind, bool full) {
    TCustomEdit* edit = nullptr;
    if (kind == Plain) {
      auto* e = new TEdit(form);
      // Four characters, to match the four positions of the code mask: "0001" is full and "001"
      // has room for one in both.
      e->SetMaxLength(4);
      edit = e;
    } else {
      auto* m = new TMaskEdit(form);
      // The "0" in the second part keeps literals out of the value, and "!" takes no position, so
      // the date has eight input positions and two slashes.
      m->SetEditMask(kind == Code ? ">aaaa;0; " : "!00/00/0000;0;_");
      edit = m;
    }
    edit->SetParent(form);
    edit->SetTabOrder(1);
    if (kind == Date)
      edit->SetText(full ? "18122026" : "1812202");
    else
      edit->SetText(full ? "0001" : "001");
    return edit;
  }

  void Run(const Case& c, bool full) {
    const char* kinds[] = {"plain", "code", "date"};
    for (int k = 0; k < KindCount; ++k) {
      SCOPED_TRACE(std::string(c.what) + ", " + kinds[k] + (full ? ", full" : ""));
      TCustomEdit* edit = Make(Kind(k), full);
      // Cases that begin with Tab depend on this starting point.
      ui->Focus(*before);
      c.act(*ui, *edit);
      EXPECT_EQ(edit->Text(), c.expected[k].text);
      EXPECT_EQ(edit->SelText(), c.expected[k].selected);
      // Moves the focus off the edit before it is destroyed; the checks come first, so they see
      // the state the action left.
      ui->Focus(*before);
      delete edit;
    }
  }

  TForm* form = nullptr;
  TEdit* before = nullptr;
};

// Entering by Tab selects the whole content, which the first case relies on; cases needing a bare
// caret press Home or End next.
void Tab(headless::THeadlessSystem& ui) { ui.Press(VK_TAB); }

TEST_F(SelectionTest, KeysSelectAndTypingReplacesTheSelection) {
  const Case cases[] = {
      {"Tab selects all, typing replaces it",
       [](auto& ui, auto&) { Tab(ui), ui.Type("2"); },
       {{"2", ""}, {"2", ""}, {"2", ""}}},
      {"Home, then Shift+End selects all",
       [](auto& ui, auto&) { Tab(ui), ui.Press(VK_HOME), ui.Press(VK_END, ssShift); },
       {{"0001", "0001"}, {"0001", "0001"}, {"18122026", "18/12/2026"}}},
      {"End, then Shift+Left twice selects the last two",
       [](auto& ui, auto&) { Tab(ui), ui.Press(VK_END), ui.Press(VK_LEFT, ssShift), ui.Press(VK_LEFT, ssShift); },
       {{"0001", "01"}, {"0001", "01"}, {"18122026", "26"}}},
      {"Shift+Right twice from Home, then typing two characters",
       [](auto& ui, auto&) {
         // Only the "2" replaces the selection: "0001" becomes "201", which leaves room for the
         // "5" to go in after it, giving "2501".
         Tab(ui), ui.Press(VK_HOME), ui.Press(VK_RIGHT, ssShift), ui.Press(VK_RIGHT, ssShift), ui.Type("25");
       },
       {{"2501", ""}, {"2501", ""}, {"25122026", ""}}},
      {"Shift+Right back over the anchor turns the selection round",
       [](auto& ui, auto&) {
         // The anchor stays after the second character while the caret goes back to the start and
         // then one past the anchor, leaving the third character selected. In the date that is the
         // "1" of the month, as the arrows step over the slash.
         Tab(ui), ui.Press(VK_HOME), ui.Press(VK_RIGHT), ui.Press(VK_RIGHT), ui.Press(VK_LEFT, ssShift),
             ui.Press(VK_LEFT, ssShift), ui.Press(VK_RIGHT, ssShift), ui.Press(VK_RIGHT, ssShift),
             ui.Press(VK_RIGHT, ssShift);
       },
       {{"0001", "0"}, {"0001", "0"}, {"18122026", "1"}}},
      {"a full field refuses a character typed without a selection",
       [](auto& ui, auto&) { Tab(ui), ui.Press(VK_HOME), ui.Type("9"); },
       {{"0001", ""}, {"0001", ""}, {"18122026", ""}}},
      {"Ctrl+A, then Delete empties the field",
       [](auto& ui, auto&) { Tab(ui), ui.Press(VK_END), ui.Press('A', ssCtrl), ui.Press(VK_DELETE); },
       {{"", ""}, {"", ""}, {"", ""}}},
  };
  for (const Case& c : cases) Run(c, true);
}

TEST_F(SelectionTest, TypingAtTheCaretInsertsWhileThereIsRoom) {
  const Case cases[] = {
      {"Home, then a character goes in before the rest",
       [](auto& ui, auto&) { Tab(ui), ui.Press(VK_HOME), ui.Type("2"); },
       {{"2001", ""}, {"2001", ""}, {"21812202", ""}}},
      {"a character in the middle pushes the rest along",
       [](auto& ui, auto&) { Tab(ui), ui.Press(VK_HOME), ui.Press(VK_RIGHT), ui.Type("7"); },
       {{"0701", ""}, {"0701", ""}, {"17812202", ""}}},
      {"a second character finds the field full",
       [](auto& ui, auto&) { Tab(ui), ui.Press(VK_HOME), ui.Type("23"); },
       {{"2001", ""}, {"2001", ""}, {"21812202", ""}}},
  };
  // Not full, so one character fits: "2" before "001" gives "2001", and a following "3" is
  // refused.
  for (const Case& c : cases) Run(c, false);
}

TEST_F(SelectionTest, TheClipboardKeysCopyCutAndPasteThroughTheWindowSystem) {
  const Case cases[] = {
      {"Ctrl+A, Ctrl+C copies what is shown",
       [](auto& ui, auto&) {
         Tab(ui), ui.Press('A', ssCtrl), ui.Press('C', ssCtrl);
         EXPECT_NE(vcl::Application->WindowSystem()->ClipboardText(), "");
       },
       {{"0001", "0001"}, {"0001", "0001"}, {"18122026", "18/12/2026"}}},
      {"Ctrl+X, then Ctrl+V puts it back, the mask's literals left out",
       [](auto& ui, auto&) { Tab(ui), ui.Press('X', ssCtrl), ui.Press(VK_END), ui.Press('V', ssCtrl); },
       {{"0001", ""}, {"0001", ""}, {"18122026", ""}}},
      {"Ctrl+V over a selection replaces it with what fits",
       [](auto& ui, auto&) {
         // Set inside the action, so each kind pastes the same text. With "00" selected in "0001"
         // there is room for two characters, so "31" goes in and the rest is dropped: "3101".
         vcl::Application->WindowSystem()->SetClipboardText("31/0x");
         Tab(ui), ui.Press(VK_HOME), ui.Press(VK_RIGHT, ssShift), ui.Press(VK_RIGHT, ssShift), ui.Press('V', ssCtrl);
       },
       {{"3101", ""}, {"3101", ""}, {"31122026", ""}}},
      {"Shift+Delete cuts, Shift+Insert pastes",
       [](auto& ui, auto&) {
         // Cuts the last character and pastes it in front: "0001" becomes "000", then "1000".
         Tab(ui), ui.Press(VK_END), ui.Press(VK_LEFT, ssShift), ui.Press(VK_DELETE, ssShift);
         ui.Press(VK_HOME), ui.Press(VK_INSERT, ssShift);
       },
       {{"1000", ""}, {"1000", ""}, {"61812202", ""}}},
  };
  for (const Case& c : cases) {
    // Runs once per case, not per kind: the three edits of a case share the clipboard.
    vcl::Application->WindowSystem()->SetClipboardText("");
    Run(c, true);
  }
}

TEST_F(SelectionTest, TheMouseSelectsByDragAndDoubleClick) {
  // Mouse positions count shown characters, slashes included: dragging from 4 to 1 over
  // "18/12/2026" takes "8/1". Position 5 lies beyond the end of "0001", where the selection stops
  // at the last character.
  const Case cases[] = {
      {"a click puts the caret where it was clicked",
       [](auto& ui, auto& e) { ui.ClickText(e, 1), ui.Press(VK_DELETE); },
       {{"001", ""}, {"001", ""}, {"1122026", ""}}},
      {"a drag selects what it went over, as shown",
       [](auto& ui, auto& e) { ui.DragText(e, 4, 1); },
       {{"0001", "001"}, {"0001", "001"}, {"18122026", "8/1"}}},
      {"Shift with a click selects from the caret",
       [](auto& ui, auto& e) { ui.ClickText(e, 0), ui.ClickText(e, 5, true); },
       {{"0001", "0001"}, {"0001", "0001"}, {"18122026", "18/12"}}},
      {"a double-click selects the word, or all of a masked field",
       [](auto& ui, auto& e) { ui.DoubleClickText(e, 2); },
       {{"0001", "0001"}, {"0001", "0001"}, {"18122026", "18/12/2026"}}},
  };
  for (const Case& c : cases) Run(c, true);
}

TEST_F(SelectionTest, PasswordsAreNotCopiedAndReadOnlyEditsAreNotCut) {
  auto* secret = new TEdit(form);
  secret->SetParent(form);
  secret->PasswordChar = U'*';
  secret->SetText("segredo");
  auto* fixed = new TEdit(form);
  fixed->SetParent(form);
  fixed->SetReadOnly(true);
  fixed->SetText("0001");
  // A known marker: a copy or cut that got through from the password edit would overwrite it.
  vcl::Application->WindowSystem()->SetClipboardText("antes");
  ui->Focus(*secret);
  ui->Press('A', ssCtrl), ui->Press('C', ssCtrl), ui->Press('X', ssCtrl);
  EXPECT_EQ(vcl::Application->WindowSystem()->ClipboardText(), "antes");
  EXPECT_EQ(secret->Text(), "segredo");
  ui->Focus(*fixed);
  ui->Press('A', ssCtrl), ui->Press('X', ssCtrl), ui->Press('V', ssCtrl);
  EXPECT_EQ(fixed->Text(), "0001");
  // Copying from a read-only edit is allowed, and this relies on the selection made by Ctrl+A
  // outlasting the refused cut and paste.
  ui->Press('C', ssCtrl);
  EXPECT_EQ(vcl::Application->WindowSystem()->ClipboardText(), "0001");
}

}  // namespace
