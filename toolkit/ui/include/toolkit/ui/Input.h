#pragma once
// The operator's input, as the window systems deliver it to the model. Each function handles one
// input event: it applies the rules a user meets (only enabled, showing controls take input; the focus
// moves by the focus rules; keys go through the form), runs the handlers, and reports any failure
// through TApplication::HandleException, as a message loop would. The result says whether the input
// was taken (false: refused, such as a click on a disabled button or a focus move an OnExit refused).

#include <string_view>

#include "toolkit/ui/Types.h"

namespace vcl {

class TControl;
class TWinControl;
class TCustomForm;
class TMenuItem;
class TPageControl;
class TDBGrid;
class TComboBox;
class TCustomEdit;

namespace input {

// The operator clicks into a control or tabs to it: the focus rules decide.
bool Focus(TWinControl& control);
// A mouse click: focusable controls take the focus first (a refused move cancels the click), then
// the control does what a click does (buttons run OnClick, check boxes toggle, radio buttons check).
bool Click(TControl& control);
bool DoubleClick(TControl& control);
// The mouse in the text of an edit, at a position as shown (masked edits: literals counted): a click
// puts the caret there (extend: Shift held, or the button held while dragging, selects from the anchor),
// a double-click selects the word there. The edit takes the focus first, as a click into it does.
bool PlaceCaret(TCustomEdit& edit, int shownPosition, bool extend);
bool SelectWord(TCustomEdit& edit, int shownPosition);
// The button of an edit's drop-down: the edit takes the focus, then opens it.
bool DropDown(TCustomEdit& edit);
// A key pressed in the active form (the focused control receives it).
bool KeyDown(TCustomForm& form, WORD key, TShiftState shift = 0);
// Typed text, one character at a time, into the focused control of the form.
bool Type(TCustomForm& form, std::string_view utf8);
// A menu item chosen from a menu bar or pop-up.
bool MenuClick(TMenuItem& item);
// A tab chosen by the operator; a disabled page cannot be chosen.
bool SelectPage(TPageControl& pages, int index);
// The operator picks an item of a combo box list.
bool SelectItem(TComboBox& combo, int index);
// Data grid: a click on a data cell (row of the dataset from 0, visible column from 0), a click on a
// column title, the grid scrolled so that `row` is the first one shown.
bool CellClick(TDBGrid& grid, int row, int column);
bool TitleClick(TDBGrid& grid, int column);
bool ScrollGrid(TDBGrid& grid, int topRow);
// The window became the active one (the operator clicked it or switched multi-document children).
bool ActivateForm(TCustomForm& form);
// The window's close box.
bool CloseForm(TCustomForm& form);
// The operator resized a form (client size).
bool ResizeForm(TCustomForm& form, int clientWidth, int clientHeight);
// The operator maximised, minimised or restored a window with its frame's buttons.
bool ChangeWindowState(TCustomForm& form, TWindowState state);

}  // namespace input
}  // namespace vcl
