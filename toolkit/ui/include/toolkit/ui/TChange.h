#pragma once
// What changed in a control, as told to the window system so that it can update what it shows.

namespace vcl {

enum class TChange {
  Created,  // the control now has a parent and can be shown (sent once it is placed)
  Bounds,   // Left, Top, Width, Height (also when alignment moved it)
  Align,    // Align itself (the bounds follow with Bounds)
  Visible,  // Visible (for a form: shown or hidden)
  Enabled,  // Enabled of the control itself; children's effective state follows from their parents
  Text,     // Caption or Text
  Font,
  Color,
  Hint,
  Parent,  // moved to another parent
  TabOrder,
  State,        // kind-specific state: Checked, ItemIndex, ActivePage, WindowState, ReadOnly, selection ...
  Items,        // list contents: combo box items, memo lines, grid columns
  Data,         // data shown by a data-aware control: rows, current row, field values
  Appearance,   // everything else that only changes the look: bevels, borders, glyphs, options
  ModalResult,  // a modal form was given a result: its modal loop ends
};

}  // namespace vcl
