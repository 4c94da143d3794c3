/*
 * Bitmaps and the windowless controls that mostly draw something: images, labels, tool buttons and
 * splitters. A bitmap stores one palette index per pixel, row by row, and both FromText and
 * SetPixel get their indices from IndexOf, which grows the palette on demand. The control setters
 * store the value and report it through Changed, which is what leads to a repaint.
 */
#include <stdexcept>

#include "ActionClients.h"
#include "toolkit/ui/TBitmap.h"
#include "toolkit/ui/TImage.h"
#include "toolkit/ui/TLabel.h"
#include "toolkit/ui/TSpeedButton.h"
#include "toolkit/ui/TSplitter.h"
#include "toolkit/ui/TWinControl.h"

namespace vcl {

TBitmap::TBitmap(int width, int height, TColor fill) : width_(width), height_(height) {
  // Checked before the sizes are converted to unsigned, where a negative one would become a huge
  // pixel count.
  if (width < 0 || height < 0) throw std::invalid_argument("A bitmap cannot have a negative size");
  palette_.push_back(fill);
  // The fill colour is palette entry 0, so zeroed pixels show it.
  pixels_.assign(std::size_t(width) * std::size_t(height), 0);
}

TBitmap TBitmap::FromText(const std::vector<std::string>& rows,
                          std::initializer_list<std::pair<char, TColor>> colours) {
  const int height = int(rows.size());
  // The first row sets the width that the others must match; no rows give a 0 by 0 bitmap.
  const int width = height ? int(rows[0].size()) : 0;
  TBitmap bmp;
  bmp.width_ = width;
  bmp.height_ = height;
  bmp.pixels_.resize(std::size_t(width) * std::size_t(height));
  for (int y = 0; y < height; ++y) {
    if (int(rows[std::size_t(y)].size()) != width)
      throw std::invalid_argument("Bitmap row " + std::to_string(y) + " is not " + std::to_string(width) +
                                  " pixels wide");
    for (int x = 0; x < width; ++x) {
      const char ch = rows[std::size_t(y)][std::size_t(x)];
      const std::pair<char, TColor>* found = nullptr;
      // The search does not stop at a match, so if a character is listed twice its last colour
      // counts.
      for (const auto& entry : colours)
        if (entry.first == ch) found = &entry;
      if (!found) throw std::invalid_argument(std::string("Bitmap character '") + ch + "' has no colour");
      bmp.pixels_[std::size_t(y) * std::size_t(width) + std::size_t(x)] = bmp.IndexOf(found->second);
    }
  }
  return bmp;
}

// Returns the palette index of a colour, adding it if it is new. Entries are not dropped when
// their last pixel is overwritten, so they keep counting towards the limit; a colour already
// present still works when the palette is full.
std::uint8_t TBitmap::IndexOf(TColor colour) {
  for (std::size_t i = 0; i < palette_.size(); ++i)
    if (palette_[i] == colour) return std::uint8_t(i);
  if (palette_.size() >= kMaxColors) throw std::length_error("A bitmap holds at most 16 colours");
  palette_.push_back(colour);
  return std::uint8_t(palette_.size() - 1);
}

TColor TBitmap::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) throw std::out_of_range("Pixel outside the bitmap");
  // Rows follow each other without padding: in a bitmap 10 wide, pixel (3, 2) is at 2 * 10 + 3 =
  // 23.
  return palette_[pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]];
}

void TBitmap::SetPixel(int x, int y, TColor colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) throw std::out_of_range("Pixel outside the bitmap");
  pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = IndexOf(colour);
}

TImage::TImage(TComponent* AOwner) : TControl(AOwner) { SetBounds(0, 0, 105, 105); }

void TImage::SetPicture(const TBitmap& picture) {
  picture_ = picture;
  Changed(TChange::Appearance);
}

void TImage::SetTransparent(bool transparent) {
  // The flag is part of the bitmap, so SetPicture replaces it together with the pixels.
  if (transparent == picture_.Transparent) return;
  picture_.Transparent = transparent;
  Changed(TChange::Appearance);
}

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner) { SetBounds(0, 0, 65, 13); }

void TLabel::Notification(TComponent* removed) {
  TControl::Notification(removed);
  // Without this the label would keep a pointer to a destroyed control.
  if (removed == focusControl_) focusControl_ = nullptr;
}

TSpeedButton::TSpeedButton(TComponent* AOwner)
    : TControl(AOwner), actionLink_([this](const TAction& a) {
        FollowAsControl(*this, a);
        // Goes through SetDown, so a checked action also releases the other buttons of the group.
        SetDown(a.Checked());
      }) {
  SetBounds(0, 0, 23, 22);
}

void TSpeedButton::SetGlyph(const TBitmap& glyph) {
  glyph_ = glyph;
  Changed(TChange::Appearance);
}

void TSpeedButton::SetFlat(bool flat) {
  if (flat == flat_) return;
  flat_ = flat;
  Changed(TChange::Appearance);
}

void TSpeedButton::SetDown(bool down) {
  if (down == down_) return;
  down_ = down;
  // Siblings are released before this button reports its own change, so whoever reacts to that
  // report finds one button of the group down.
  if (down && GroupIndex != 0 && Parent()) {
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
      auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
      if (other && other != this && other->GroupIndex == GroupIndex && other->down_) {
        other->down_ = false;
        other->Changed(TChange::State);
      }
    }
  }
  Changed(TChange::State);
}

void TSpeedButton::Click() {
  // An up button goes down. One that is down comes up only with AllowAllUp and otherwise stays
  // down. This happens before the action or OnClick, which therefore see the new state.
  if (GroupIndex != 0) SetDown(down_ && AllowAllUp ? false : true);
  if (TAction* action = Action())
    action->Execute();
  else
    TControl::Click();
}

TSplitter::TSplitter(TComponent* AOwner) : TControl(AOwner) {
  SetBounds(0, 0, 3, 100);
  SetAlign(TAlign::alLeft);
}

}  // namespace vcl
