#pragma once
// Controls: components with a place on screen. A control has a parent (a TWinControl), bounds in its
// parent's client area, an alignment that the parent's layout honours, and the common appearance and
// events. Controls of this class never take the focus; TWinControl adds focus, keys and children.

#include <string>

#include "toolkit/ui/TChange.h"
#include "toolkit/ui/TComponent.h"
#include "toolkit/ui/TFont.h"
#include "toolkit/ui/Types.h"

namespace vcl {

class TWinControl;
class TCustomForm;
class TPopupMenu;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* parent);

  int Left() const { return bounds_.Left; }
  int Top() const { return bounds_.Top; }
  int Width() const { return bounds_.Width(); }
  int Height() const { return bounds_.Height(); }
  void SetLeft(int v);
  void SetTop(int v);
  void SetWidth(int v);
  void SetHeight(int v);
  void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return bounds_; }
  // The client area in the control's own coordinates; children are placed and aligned inside it.
  virtual TRect ClientRect() const;
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }

  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible and so are all its parents (a form counts when it is shown).
  bool Showing() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and so are all its parents: only then does the control take input.
  bool EffectivelyEnabled() const;

  // Caption and Text are one property, as on the original controls; edits call it Text.
  const std::string& Caption() const { return text_; }
  void SetCaption(const std::string& caption) { SetText(caption); }
  const std::string& Text() const { return text_; }
  virtual void SetText(const std::string& text);

  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);
  bool ShowHint = true;

  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);
  TColor Color() const { return color_; }
  void SetColor(TColor color);

  TPopupMenu* PopupMenu() const { return popup_; }
  void SetPopupMenu(TPopupMenu* menu) { popup_ = menu; }

  TCursor Cursor = TCursor::crDefault;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;

  // Does what a click does (runs OnClick); input from the window systems reaches it through vcl::input.
  virtual void Click();

  // The form the control sits on, or nullptr while it has none.
  TCustomForm* ParentForm() const;
  bool IsChildOf(const TControl* ancestor) const;

  // Asks the window system to paint the control again (Repaint: at once).
  void Invalidate() { Changed(TChange::Appearance); }
  void Repaint();

  // Tells the window system about a change (no-op without one).
  void Changed(TChange change);

 protected:
  void Notification(TComponent* removed) override;
  // Sets the text without the change notification and OnChange that SetText runs.
  void StoreText(const std::string& text) { text_ = text; }
  // The parent's layout moves aligned controls through this, bypassing the re-alignment that a
  // programmatic SetBounds triggers.
  void PlaceAt(const TRect& bounds);

 private:
  friend class TWinControl;
  void RequestRealign();

  TWinControl* parent_ = nullptr;
  TRect bounds_{0, 0, 64, 24};
  TAlign align_ = TAlign::alNone;
  bool visible_ = true;
  bool enabled_ = true;
  std::string text_;
  std::string hint_;
  TFont font_;
  TColor color_ = clBtnFace;
  TPopupMenu* popup_ = nullptr;
};

}  // namespace vcl
