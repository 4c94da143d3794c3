#pragma once
// Building a screen's components from code, as the designer would have placed them: owned by the
// form, named, on a parent, at their bounds.
#include <memory>
#include <string>

#include "toolkit/data/TDataSource.h"
#include "toolkit/ui/TControl.h"
#include "toolkit/ui/TFont.h"
#include "toolkit/ui/TLabel.h"
#include "toolkit/ui/TMenu.h"
#include "toolkit/ui/TWinControl.h"

namespace house {

template <class T>
T* Novo(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name, int left, int top, int width, int height) {
  auto* c = new T(owner);
  if (name) c->SetName(name);
  c->SetParent(parent);
  c->SetBounds(left, top, width, height);
  return c;
}

inline vcl::TLabel* Rotulo(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name,
                           const std::string& caption, int left, int top, bool bold = false) {
  auto* l = Novo<vcl::TLabel>(owner, parent, name, left, top, 8 * int(caption.size()), 13);
  l->SetCaption(caption);
  if (bold) {
    vcl::TFont f = l->Font();
    f.Bold = true;
    l->SetFont(f);
  }
  return l;
}

inline vcl::TMenuItem* ItemMenu(vcl::TComponent* owner, const char* name, const char* caption,
                                vcl::TShortCut shortCut = vcl::scNone) {
  auto* m = new vcl::TMenuItem(owner);
  m->SetName(name);
  m->SetCaption(caption);
  m->SetShortCut(shortCut);
  return m;
}

// A named menu item placed under `parent`.
inline vcl::TMenuItem* ItemMenu(vcl::TComponent* owner, vcl::TMenuItem* parent, const char* name, const char* caption,
                                vcl::TShortCut shortCut = vcl::scNone) {
  vcl::TMenuItem* m = ItemMenu(owner, name, caption, shortCut);
  parent->Add(m);
  return m;
}

// A named data source over a dataset; data sources are plain objects, kept by the form.
inline std::unique_ptr<vcl::TDataSource> NovaFonte(const char* name, vcl::TDataSet* ds) {
  auto d = std::make_unique<vcl::TDataSource>(ds);
  d->SetName(name);
  return d;
}

}  // namespace house
