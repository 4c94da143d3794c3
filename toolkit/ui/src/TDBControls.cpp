/*
 * Connects controls to a field of a dataset. TFieldDataLink finds the field and calls its owner
 * back when the source, the field name or the data changes; the owner then shows the field's text
 * again. In TDBTextEdit, typing goes the other way, from Change through WriteText into the field.
 * Its two flags, writing_ and refreshing_, keep each direction from setting off the other.
 */
#include "toolkit/ui/TDBControls.h"

#include "SourceLink.h"
#include "toolkit/data/TDataSource.h"

namespace vcl {

TFieldDataLink::TFieldDataLink(std::function<void()> onDataChange)
    : onDataChange_(std::move(onDataChange)), link_(detail::TSourceLink::Create([this](bool, TField* field) {
        // A null field stands for a change of row or state, which may affect any field, so it
        // refreshes too.
        if (!field || field == Field()) onDataChange_();
      })) {}

TFieldDataLink::~TFieldDataLink() { link_->Orphan(); }

void TFieldDataLink::SetDataSource(TDataSource* source) {
  if (source == source_) return;
  link_->Attach(source);
  source_ = source;
  onDataChange_();
}

void TFieldDataLink::SetFieldName(const std::string& name) {
  if (name == fieldName_) return;
  fieldName_ = name;
  onDataChange_();
}

// The field is looked up by name on each call and never kept, so no pointer goes stale when the
// dataset is closed or reopened. Callers must expect null.
TField* TFieldDataLink::Field() const {
  TDataSet* ds = source_ && source_->Enabled() ? source_->DataSet() : nullptr;
  if (!ds || !ds->Active() || fieldName_.empty()) return nullptr;
  return ds->FindField(fieldName_);
}

std::string TFieldDataLink::DisplayText() const {
  TField* f = Field();
  return f && !f->DataSet()->IsEmpty() ? f->DisplayText() : std::string();
}

std::string TFieldDataLink::EditText() const {
  TField* f = Field();
  return f && !f->DataSet()->IsEmpty() ? f->Text() : std::string();
}

bool TFieldDataLink::CanModify() const {
  TField* f = Field();
  return f && !f->ReadOnly() && !f->Calculated();
}

bool TFieldDataLink::WriteText(const std::string& text) {
  if (!CanModify()) return false;
  TField* f = Field();
  TDataSet* ds = f->DataSet();
  // Only a browsing dataset has to be put into edit; during an edit or insert the text simply
  // joins the changes under way.
  if (ds->State() == TDataSetState::dsBrowse) ds->Edit();
  f->SetText(text);
  return true;
}

namespace {

// Writes the control's text to the field; while it does, the field's notifications (the dataset going
// into edit, the value changing) must not put the field's old text back into the control.
bool WriteThrough(TFieldDataLink& link, const std::string& text, bool& writing) {
  writing = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{writing};
  return link.WriteText(text);
}

bool Editing(const TFieldDataLink& link) {
  TField* f = link.Field();
  if (!f) return false;
  const TDataSetState state = f->DataSet()->State();
  return state == TDataSetState::dsEdit || state == TDataSetState::dsInsert;
}

}  // namespace

template <class Base>
TDBTextEdit<Base>::TDBTextEdit(TComponent* AOwner, bool showDisplayText)
    : Base(AOwner), link_([this] { Refresh(); }), showDisplayText_(showDisplayText) {}

template <class Base>
void TDBTextEdit<Base>::Refresh() {
  if (writing_) return;
  refreshing_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{refreshing_};
  // The formatted text is shown only while browsing. Once the dataset is in edit or insert, the
  // control holds the field's editable text, since that is what Change writes back.
  this->SetText(showDisplayText_ && !Editing(link_) ? link_.DisplayText() : link_.EditText());
}

template <class Base>
void TDBTextEdit<Base>::Change() {
  // Only the operator's typing goes to the field; the field's own changes come back through Refresh.
  if (!refreshing_ && !WriteThrough(link_, this->Text(), writing_)) {
    // The field did not take the text, so its own value is put back. The change this causes
    // arrives with refreshing_ set and is therefore not written again.
    Refresh();
    return;
  }
  Base::Change();
}

// The template's bodies exist only in this source, so each base class in use needs its own
// instantiation here.
template class TDBTextEdit<TMaskEdit>;
template class TDBTextEdit<TMemo>;

TDBText::TDBText(TComponent* AOwner) : TControl(AOwner), link_([this] { SetCaption(link_.DisplayText()); }) {}

TDBRichEdit::TDBRichEdit(TComponent* AOwner)
    : TWinControl(AOwner), link_([this] {
        TField* f = link_.Field();
        SetText(f && !f->DataSet()->IsEmpty() ? f->AsString() : std::string());
      }) {
  SetTabStop(true);
  SetColor(clWindow);
}

}  // namespace vcl
