#include "toolkit/data/TDataSet.h"

#include <algorithm>

#include "DataSetImpl.h"
#include "toolkit/data/Format.h"
#include "toolkit/data/TDataSource.h"

namespace vcl {
namespace {

filter::Cell CellOfVariant(const Variant& v) {
    filter::Cell c;
    if (v.IsNumber()) {
        c.kind = filter::Cell::Number;
        c.number = v.AsNumber();
    } else if (v.IsText()) {
        c.kind = filter::Cell::Text;
        c.text = v.TextView();
    }
    return c;
}

Variant VariantOfCell(const filter::Cell& c) {
    if (c.kind == filter::Cell::Number) return Variant(c.number);
    if (c.kind == filter::Cell::Text) return Variant(c.text);
    return {};
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

std::uint64_t HashPart(std::string_view text, bool null) {
    return null ? 0x51ed270b27c4f0e3ULL : std::hash<std::string_view>{}(text);
}

std::vector<std::string> SplitNames(std::string_view list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    for (;;) {
        const std::size_t semi = list.find(';', start);
        std::string_view part = list.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        if (!part.empty()) names.emplace_back(part);
        if (semi == std::string_view::npos) break;
        start = semi + 1;
    }
    return names;
}

}  // namespace

// --- Impl: records -----------------------------------------------------------------------------------

void TDataSet::Impl::SetState(RecordId r, TRowState s) {
    if (states.size() <= r) {
        if (s == TRowState::Unchanged) return;
        states.resize(RecordTotal(), TRowState::Unchanged);
    }
    states[r] = s;
}

void TDataSet::Impl::SetGone(RecordId r) {
    if (gone.size() <= r) gone.resize(RecordTotal(), 0);
    gone[r] = 1;
}

bool TDataSet::Impl::Hidden(RecordId r) const { return Gone(r) || StateOf(r) == TRowState::Deleted; }

filter::Cell TDataSet::Impl::CellOf(RecordId r, int col) const {
    if (r >= BaseCount()) return CellOfVariant(extra[r - BaseCount()][std::size_t(col)]);
    if (!current.empty()) {
        const auto it = current.find(r);
        if (it != current.end()) return CellOfVariant(it->second[std::size_t(col)]);
    }
    const TColumnData& c = base.Column(std::size_t(col));
    filter::Cell cell;
    if (c.IsNull(r)) return cell;
    if (c.Storage() == TStorage::Number) {
        cell.kind = filter::Cell::Number;
        cell.number = c.Number(r);
    } else {
        cell.kind = filter::Cell::Text;
        cell.text = c.Bytes(r);
    }
    return cell;
}

filter::Cell TDataSet::Impl::CellAt(long long r, int col) const {
    if (r == kBuffer) return CellOfVariant(buffer[std::size_t(col)]);
    if (r < 0) return {};
    return CellOf(RecordId(r), col);
}

Variant TDataSet::Impl::ValueOf(RecordId r, int col) const { return VariantOfCell(CellOf(r, col)); }

std::vector<Variant> TDataSet::Impl::RowOf(RecordId r) const {
    std::vector<Variant> row(static_cast<std::size_t>(dataCount));
    for (int c = 0; c < dataCount; ++c) row[std::size_t(c)] = ValueOf(r, c);
    return row;
}

std::vector<Variant> TDataSet::Impl::OriginalOf(RecordId r) const {
    const auto it = original.find(r);
    if (it != original.end()) return it->second;
    std::vector<Variant> row(static_cast<std::size_t>(dataCount));
    if (r < BaseCount())
        for (int c = 0; c < dataCount; ++c) row[std::size_t(c)] = base.Column(std::size_t(c)).Value(r);
    return row;
}

void TDataSet::Impl::MaterializeOrder() {
    if (!orderIdentity) return;
    order.resize(BaseCount());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = RecordId(i);
    orderIdentity = false;
}

long long TDataSet::Impl::OrderPosition(RecordId r) const {
    if (orderIdentity) return r < BaseCount() ? (long long)r : -1;
    const auto it = std::find(order.begin(), order.end(), r);
    return it == order.end() ? -1 : (long long)(it - order.begin());
}

// --- Impl: the fields read ---------------------------------------------------------------------------

long long TDataSet::Impl::ActiveRecord() const {
    if (calcTarget != kNoRecord) return calcTarget;
    if (peek != kNoRecord) {
        if (peek == kEmptyPeek) return kNoRecord;
        if (state == TDataSetState::dsEdit && peek == editRecord) return kBuffer;
        return peek;
    }
    if (Editing()) return kBuffer;
    return CurrentRecord();
}

bool TDataSet::Impl::ReadsBuffer() const { return ActiveRecord() == kBuffer; }

void TDataSet::Impl::EnsureCalc(long long record) {
    if (calcCount == 0) return;
    if (calcValid && calcRecord == record) return;
    calc.assign(std::size_t(calcCount), Variant());
    calcRecord = record;
    calcValid = false;
    if (record == kNoRecord || !self->OnCalcFields) {
        calcValid = true;
        return;
    }
    const TDataSetState savedState = state;
    const long long savedTarget = calcTarget;
    state = TDataSetState::dsCalcFields;
    calcTarget = record;
    try {
        self->OnCalcFields(self);
    } catch (...) {
        state = savedState;
        calcTarget = savedTarget;
        throw;
    }
    state = savedState;
    calcTarget = savedTarget;
    calcValid = true;
}

filter::Cell TDataSet::Impl::FieldCell(int field) const {
    const int s = slot[std::size_t(field)];
    if (s >= 0) {
        if (state != TDataSetState::dsCalcFields) const_cast<Impl*>(this)->EnsureCalc(ActiveRecord());
        return s < int(calc.size()) ? CellOfVariant(calc[std::size_t(s)]) : filter::Cell{};
    }
    return CellAt(ActiveRecord(), column[std::size_t(field)]);
}

// --- Impl: view and cursor ---------------------------------------------------------------------------

bool TDataSet::Impl::Matches(RecordId r) const {
    if (!filtered || expression.Empty()) return true;
    return expression.Matches([this, r](int field) -> filter::Cell {
        const int s = slot[std::size_t(field)];
        if (s < 0) return CellOf(r, column[std::size_t(field)]);
        auto* me = const_cast<Impl*>(this);
        me->EnsureCalc(r);
        return CellOfVariant(calc[std::size_t(s)]);
    });
}

void TDataSet::Impl::BuildIndex(const std::vector<int>& columns) {
    auto built = std::make_unique<KeyIndex>();
    built->columns = columns;
    const std::size_t n = BaseCount();
    std::vector<const TColumnData*> cols;
    for (int c : columns) cols.push_back(&base.Column(std::size_t(c)));
    // Detail rows come a few dozen to a key; guessing so saves most of the rehashing.
    built->rows.reserve(n / 16 + 1);
    for (std::size_t r = 0; r < n; ++r) {
        std::uint64_t h = 0;
        for (const TColumnData* c : cols) {
            const bool null = c->IsNull(r);
            h = Mix(h, HashPart(null ? std::string_view() : c->Bytes(r), null));
        }
        built->rows[h].push_back(RecordId(r));
    }
    index = std::move(built);
}

void TDataSet::Impl::RebuildView() {
    const bool anyHidden = !gone.empty() || std::any_of(states.begin(), states.end(), [](TRowState s) {
        return s == TRowState::Deleted;
    });
    const bool filtering = filtered && !expression.Empty();
    view.clear();
    if (!filtering && !anyHidden) {
        viewIsOrder = true;
        return;
    }
    viewIsOrder = false;
    std::vector<std::pair<int, std::string>> terms;
    if (filtering && expression.KeyEqualities(terms)) {
        // Rows of the loaded content are found by hashing the key; edited and inserted rows, whose keys
        // the index does not know, are checked one by one. Every candidate is then tested in full.
        std::vector<int> columns;
        std::uint64_t h = 0;
        for (const auto& [field, text] : terms) {
            columns.push_back(column[std::size_t(field)]);
            h = Mix(h, HashPart(text, false));
        }
        if (!index || index->columns != columns) BuildIndex(columns);
        // A loaded row the index gives needs only its key compared (the hash may collide); its posting
        // list is already in row order.
        if (const auto it = index->rows.find(h); it != index->rows.end()) {
            for (RecordId r : it->second) {
                if (Hidden(r) || current.count(r)) continue;
                bool equal = true;
                for (std::size_t t = 0; t < terms.size() && equal; ++t) {
                    const TColumnData& c = base.Column(std::size_t(columns[t]));
                    equal = !c.IsNull(r) && c.Bytes(r) == terms[t].second;
                }
                if (equal) view.push_back(r);
            }
        }
        if (current.empty() && extra.empty()) return;
        for (const auto& entry : current)
            if (!Hidden(entry.first) && Matches(entry.first)) view.push_back(entry.first);
        for (std::size_t i = 0; i < extra.size(); ++i) {
            const RecordId r = RecordId(BaseCount() + i);
            if (!Hidden(r) && Matches(r)) view.push_back(r);
        }
        if (orderIdentity) {
            std::sort(view.begin(), view.end());
        } else {
            std::vector<long long> pos(RecordTotal(), -1);
            for (std::size_t i = 0; i < order.size(); ++i) pos[order[i]] = (long long)i;
            std::sort(view.begin(), view.end(), [&pos](RecordId a, RecordId b) { return pos[a] < pos[b]; });
        }
        view.erase(std::unique(view.begin(), view.end()), view.end());
        return;
    }
    const std::size_t n = OrderSize();
    for (std::size_t i = 0; i < n; ++i) {
        const RecordId r = OrderAt(i);
        if (!Hidden(r) && Matches(r)) view.push_back(r);
    }
}

long long TDataSet::Impl::PositionInView(RecordId r) const {
    if (viewIsOrder) return OrderPosition(r);
    const auto it = std::find(view.begin(), view.end(), r);
    return it == view.end() ? -1 : (long long)(it - view.begin());
}

// --- Impl: events ------------------------------------------------------------------------------------

void TDataSet::Impl::NotifyState() {
    if (disableCount > 0) {
        pendingState = true;
        return;
    }
    const std::vector<TDataSource*> copy = sources;
    for (TDataSource* s : copy)
        if (std::find(sources.begin(), sources.end(), s) != sources.end()) s->NotifyStateChanged();
}

void TDataSet::Impl::NotifyData(TField* field) {
    if (disableCount > 0) {
        pendingData = true;
        return;
    }
    const std::vector<TDataSource*> copy = sources;
    for (TDataSource* s : copy)
        if (std::find(sources.begin(), sources.end(), s) != sources.end()) s->NotifyDataChanged(field);
}

void TDataSet::Impl::Scrolled(long long before) {
    const long long now = CurrentRecord();
    if (now == before) return;
    EnsureCalc(ActiveRecord());
    NotifyData(nullptr);
    Fire(self->AfterScroll);
}

void TDataSet::Impl::CheckActive() const {
    if (!active) throw EDatabaseError(Prefix() + "operação não permitida com o conjunto de dados fechado");
}

void TDataSet::Impl::CheckBrowseMode() {
    CheckActive();
    if (!Editing()) return;
    if (modified || state == TDataSetState::dsInsert) {
        self->Post();
    } else {
        self->Cancel();
    }
}

void TDataSet::Impl::MoveTo(long long index, bool bofFlag, bool eofFlag) {
    CheckBrowseMode();
    const long long before = CurrentRecord();
    const long long target = index >= 0 && std::size_t(index) < ViewSize() ? ViewAt(std::size_t(index)) : kNoRecord;
    if (target != before) Fire(self->BeforeScroll);
    cursor = index;
    bof = bofFlag;
    eof = eofFlag;
    Scrolled(before);
}

void TDataSet::Impl::ParseFilter() {
    expression = filter::Expression::Parse(filterText, [this](std::string_view name, filter::FieldInfo& info) {
        TField* f = self->FindField(name);
        if (!f) return false;
        info.index = f->Index();
        info.type = f->DataType();
        info.calculated = f->Calculated();
        return true;
    });
    filterParsed = true;
}

void TDataSet::Impl::Refilter() {
    CheckBrowseMode();
    const long long before = CurrentRecord();
    RebuildView();
    cursor = ViewSize() > 0 ? 0 : -1;
    bof = true;
    eof = ViewSize() == 0;
    calcValid = false;
    EnsureCalc(ActiveRecord());
    NotifyData(nullptr);
    if (CurrentRecord() != before) Fire(self->AfterScroll);
}

void TDataSet::Impl::ClearContent() {
    hasContent = false;
    base = TColumnStore();
    extra.clear();
    current.clear();
    original.clear();
    states.clear();
    gone.clear();
    orderIdentity = true;
    order.clear();
    viewIsOrder = true;
    view.clear();
    index.reset();
    cursor = -1;
    bof = eof = true;
    buffer.clear();
    editRecord = kNoRecord;
    modified = false;
    calc.clear();
    calcValid = false;
    calcRecord = kNoRecord;
}

// --- TDataSet ----------------------------------------------------------------------------------------

TDataSet::TDataSet() : d_(std::make_unique<Impl>(this)) {}

TDataSet::~TDataSet() {
    const std::vector<TDataSource*> copy = d_->sources;
    for (TDataSource* s : copy) s->DataSetDestroyed();
}

const std::string& TDataSet::Name() const { return d_->name; }
void TDataSet::SetName(std::string name) { d_->name = std::move(name); }

TField* TDataSet::AddField(std::string name, TFieldType type, int size, TFieldKind kind) {
    if (d_->active) throw EDatabaseError(d_->Prefix() + "campos só podem ser definidos com o conjunto fechado");
    if (name.empty()) throw EDatabaseError(d_->Prefix() + "campo sem nome");
    if (FindField(name)) throw EDatabaseError(d_->Prefix() + "campo '" + name + "' definido duas vezes");
    if (size < 0) throw EDatabaseError(d_->Prefix() + "o campo '" + name + "' tem tamanho negativo");
    if ((type == TFieldType::ftString || type == TFieldType::ftFixedChar) && size == 0) size = 20;
    if (StorageOf(type) == TStorage::Number || type == TFieldType::ftBlob) size = 0;
    const int index = int(d_->fields.size());
    TColumnDef def{std::move(name), type, size, false, pfDefault};
    d_->byName.emplace(UpperCase(def.Name), index);
    d_->fields.emplace_back(new TField(this, std::move(def), kind, index));
    if (kind == TFieldKind::fkData) {
        d_->column.push_back(d_->dataCount++);
        d_->slot.push_back(-1);
        d_->ClearContent();
    } else {
        d_->column.push_back(-1);
        d_->slot.push_back(d_->calcCount++);
    }
    return d_->fields.back().get();
}

int TDataSet::FieldCount() const { return int(d_->fields.size()); }

TField* TDataSet::Fields(int index) const {
    if (index < 0 || index >= FieldCount())
        throw EDatabaseError(d_->Prefix() + "índice de campo " + std::to_string(index) + " fora dos limites");
    return d_->fields[std::size_t(index)].get();
}

TField* TDataSet::FindField(std::string_view name) const {
    const auto it = d_->byName.find(UpperCase(name));
    return it == d_->byName.end() ? nullptr : d_->fields[std::size_t(it->second)].get();
}

TField* TDataSet::FieldByName(std::string_view name) const {
    TField* f = FindField(name);
    if (!f) throw EDatabaseError(d_->Prefix() + "campo '" + std::string(name) + "' não encontrado");
    return f;
}

std::vector<TColumnDef> TDataSet::DataFieldDefs() const {
    std::vector<TColumnDef> defs;
    for (const auto& f : d_->fields)
        if (!f->Calculated()) defs.push_back(f->Def());
    return defs;
}

void TDataSet::InternalOpen() {
    if (!d_->hasContent)
        throw EDatabaseError(d_->Prefix() + "não há dados para abrir (atribua um pacote de dados ou use CreateDataSet)");
}

void TDataSet::Open() {
    Impl& d = *d_;
    if (d.active) return;
    d.Fire(BeforeOpen);
    InternalOpen();
    try {
        if (d.filtered && !d.filterParsed) d.ParseFilter();
        d.active = true;
        d.state = TDataSetState::dsBrowse;
        d.RebuildView();
        d.cursor = d.ViewSize() > 0 ? 0 : -1;
        d.bof = true;
        d.eof = d.ViewSize() == 0;
        d.calcValid = false;
        d.EnsureCalc(d.ActiveRecord());
    } catch (...) {
        d.active = false;
        d.state = TDataSetState::dsInactive;
        d.ClearContent();
        throw;
    }
    d.NotifyState();
    d.NotifyData(nullptr);
    d.Fire(AfterOpen);
    if (d.ViewSize() > 0 && d.active) d.Fire(AfterScroll);
}

void TDataSet::Close() {
    Impl& d = *d_;
    if (!d.active) return;
    d.Fire(BeforeClose);
    d.active = false;
    d.state = TDataSetState::dsInactive;
    d.peek = kNoRecord;
    d.ClearContent();
    d.NotifyState();
    d.NotifyData(nullptr);
    d.Fire(AfterClose);
}

bool TDataSet::Active() const { return d_->active; }

void TDataSet::SetActive(bool active) {
    if (active) {
        Open();
    } else {
        Close();
    }
}

TDataSetState TDataSet::State() const { return d_->state; }

bool TDataSet::IsEmpty() const { return !d_->active || d_->ViewSize() == 0; }
int TDataSet::RecordCount() const { return d_->active ? int(d_->ViewSize()) : 0; }
int TDataSet::RecNo() const { return d_->active && d_->cursor >= 0 ? int(d_->cursor) + 1 : 0; }

void TDataSet::SetRecNo(int recNo) {
    d_->CheckActive();
    const long long n = (long long)d_->ViewSize();
    if (n == 0) return;
    const long long index = std::clamp<long long>(recNo - 1, 0, n - 1);
    d_->MoveTo(index, false, false);
}

void TDataSet::First() {
    d_->CheckActive();
    d_->MoveTo(d_->ViewSize() > 0 ? 0 : -1, true, d_->ViewSize() == 0);
}

void TDataSet::Last() {
    d_->CheckActive();
    const long long n = (long long)d_->ViewSize();
    d_->MoveTo(n - 1, n == 0, true);
}

void TDataSet::Next() {
    d_->CheckActive();
    const long long n = (long long)d_->ViewSize();
    if (d_->cursor + 1 < n) {
        d_->MoveTo(d_->cursor + 1, false, false);
    } else {
        d_->CheckBrowseMode();
        d_->eof = true;
        d_->bof = n == 0;
    }
}

void TDataSet::Prior() {
    d_->CheckActive();
    if (d_->cursor > 0) {
        d_->MoveTo(d_->cursor - 1, false, false);
    } else {
        d_->CheckBrowseMode();
        d_->bof = true;
        d_->eof = d_->ViewSize() == 0;
    }
}

void TDataSet::MoveBy(int distance) {
    d_->CheckActive();
    const long long n = (long long)d_->ViewSize();
    if (n == 0) return;
    const long long target = d_->cursor + distance;
    if (target < 0) {
        d_->MoveTo(0, true, false);
    } else if (target >= n) {
        d_->MoveTo(n - 1, false, true);
    } else {
        d_->MoveTo(target, false, false);
    }
}

bool TDataSet::Eof() const { return !d_->active || d_->eof || d_->ViewSize() == 0; }
bool TDataSet::Bof() const { return !d_->active || d_->bof || d_->ViewSize() == 0; }

bool TDataSet::Locate(std::string_view keyFields, const Variant& keyValue, TLocateOptions options) {
    return Locate(keyFields, std::vector<Variant>{keyValue}, options);
}

bool TDataSet::Locate(std::string_view keyFields, const std::vector<Variant>& keyValues, TLocateOptions options) {
    Impl& d = *d_;
    d.CheckBrowseMode();
    std::vector<TField*> fields;
    for (const std::string& name : SplitNames(keyFields)) fields.push_back(FieldByName(name));
    if (fields.empty()) throw EDatabaseError(d.Prefix() + "Locate sem campos");
    if (fields.size() != keyValues.size())
        throw EDatabaseError(d.Prefix() + "Locate com " + std::to_string(fields.size()) + " campos e " +
                             std::to_string(keyValues.size()) + " valores");
    const bool ci = options & loCaseInsensitive;
    const bool partial = options & loPartialKey;
    std::vector<std::string> keys;
    for (const Variant& v : keyValues) keys.push_back(ci ? UpperCase(v.AsText()) : v.AsText());

    auto matches = [&](RecordId r) {
        for (std::size_t k = 0; k < fields.size(); ++k) {
            const TField* f = fields[k];
            filter::Cell cell;
            if (f->Calculated()) {
                d.EnsureCalc(r);
                cell = CellOfVariant(d.calc[std::size_t(d.slot[std::size_t(f->Index())])]);
            } else {
                cell = d.CellOf(r, d.column[std::size_t(f->Index())]);
            }
            const Variant& want = keyValues[k];
            if (want.IsNull() || cell.kind == filter::Cell::Null) {
                if (want.IsNull() != (cell.kind == filter::Cell::Null)) return false;
                continue;
            }
            if (cell.kind == filter::Cell::Number || want.IsNumber()) {
                double a = cell.number, b = want.AsNumber();
                if (cell.kind == filter::Cell::Text && !TryStrToFloat(cell.text, a)) return false;
                if (!want.IsNumber() && !TryStrToFloat(want.AsText(), b)) {
                    if (f->DataType() != TFieldType::ftDateTime || !TryStrToDate(want.AsText(), b)) return false;
                }
                if (a != b) return false;
                continue;
            }
            const std::string text = ci ? UpperCase(cell.text) : std::string(cell.text);
            if (partial ? text.compare(0, keys[k].size(), keys[k]) != 0 : text != keys[k]) return false;
        }
        return true;
    };
    const std::size_t n = d.ViewSize();
    for (std::size_t i = 0; i < n; ++i) {
        if (matches(d.ViewAt(i))) {
            d.MoveTo((long long)i, false, false);
            return true;
        }
    }
    return false;
}

const std::string& TDataSet::Filter() const { return d_->filterText; }

void TDataSet::SetFilter(std::string expression) {
    Impl& d = *d_;
    if (d.fields.empty() && !d.active) {
        d.filterText = std::move(expression);
        d.filterParsed = false;
        return;
    }
    std::string previous = std::move(d.filterText);
    filter::Expression previousExpression = std::move(d.expression);
    d.filterText = std::move(expression);
    try {
        d.ParseFilter();
    } catch (...) {
        d.filterText = std::move(previous);
        d.expression = std::move(previousExpression);
        throw;
    }
    if (d.active && d.filtered) d.Refilter();
}

bool TDataSet::Filtered() const { return d_->filtered; }

void TDataSet::SetFiltered(bool filtered) {
    Impl& d = *d_;
    if (filtered == d.filtered) return;
    if (filtered && !d.filterParsed) d.ParseFilter();
    d.filtered = filtered;
    if (d.active) d.Refilter();
}

void TDataSet::Edit() {
    Impl& d = *d_;
    d.CheckActive();
    if (d.Editing()) return;
    if (d.ViewSize() == 0) {
        Insert();
        return;
    }
    d.Fire(BeforeEdit);
    d.editRecord = d.CurrentRecord();
    d.buffer = d.RowOf(RecordId(d.editRecord));
    d.state = TDataSetState::dsEdit;
    d.modified = false;
    d.calcValid = false;
    d.NotifyState();
    d.Fire(AfterEdit);
}

void TDataSet::Impl::StartInsert(bool append) {
    Impl& d = *this;
    d.CheckBrowseMode();
    d.Fire(d.self->BeforeInsert);
    d.Fire(d.self->BeforeScroll);
    const long long cur = d.CurrentRecord();
    d.insertAt = append || cur < 0 ? d.OrderSize() : std::size_t(d.OrderPosition(RecordId(cur)));
    d.buffer.assign(std::size_t(d.dataCount), Variant());
    d.editRecord = kNoRecord;
    d.state = TDataSetState::dsInsert;
    d.modified = false;
    d.calcValid = false;
    d.Fire(d.self->OnNewRecord);
    d.EnsureCalc(kBuffer);
    d.NotifyState();
    d.NotifyData(nullptr);
    d.Fire(d.self->AfterInsert);
    d.Fire(d.self->AfterScroll);
}

void TDataSet::Insert() { d_->StartInsert(false); }
void TDataSet::Append() { d_->StartInsert(true); }

void TDataSet::Post() {
    Impl& d = *d_;
    d.CheckActive();
    if (!d.Editing()) return;
    d.Fire(BeforePost);
    for (const auto& f : d.fields) {
        if (f->Calculated() || !f->Required()) continue;
        const Variant& v = d.buffer[std::size_t(d.column[std::size_t(f->Index())])];
        if (v.IsNull() || (v.IsText() && v.TextView().empty()))
            throw EDatabaseError("Campo '" + f->DisplayLabel() + "' deve ter um valor");
    }
    RecordId r;
    if (d.state == TDataSetState::dsEdit) {
        r = RecordId(d.editRecord);
        if (d.modified) {
            if (r >= d.BaseCount()) {
                d.extra[r - d.BaseCount()] = std::move(d.buffer);
            } else {
                d.current[r] = std::move(d.buffer);
            }
            if (d.StateOf(r) == TRowState::Unchanged) d.SetState(r, TRowState::Modified);
        }
    } else {
        r = RecordId(d.RecordTotal());
        d.extra.push_back(std::move(d.buffer));
        d.MaterializeOrder();
        d.order.insert(d.order.begin() + (long long)std::min(d.insertAt, d.order.size()), r);
        d.SetState(r, TRowState::Inserted);
    }
    d.state = TDataSetState::dsBrowse;
    d.buffer.clear();
    d.editRecord = kNoRecord;
    d.modified = false;
    d.calcValid = false;
    d.RebuildView();
    const long long pos = d.PositionInView(r);
    const long long n = (long long)d.ViewSize();
    d.cursor = pos >= 0 ? pos : std::min(d.cursor, n - 1);
    if (d.cursor < 0 && n > 0) d.cursor = 0;
    d.bof = d.eof = false;
    d.EnsureCalc(d.ActiveRecord());
    d.NotifyState();
    d.NotifyData(nullptr);
    d.Fire(AfterPost);
}

void TDataSet::Cancel() {
    Impl& d = *d_;
    if (!d.Editing()) return;
    d.Fire(BeforeCancel);
    d.state = TDataSetState::dsBrowse;
    d.buffer.clear();
    d.editRecord = kNoRecord;
    d.modified = false;
    d.calcValid = false;
    d.EnsureCalc(d.ActiveRecord());
    d.NotifyState();
    d.NotifyData(nullptr);
    d.Fire(AfterCancel);
}

void TDataSet::Delete() {
    Impl& d = *d_;
    d.CheckActive();
    if (d.state == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    d.CheckBrowseMode();
    if (d.ViewSize() == 0) throw EDatabaseError(d.Prefix() + "não há registro para excluir");
    d.Fire(BeforeDelete);
    d.Fire(BeforeScroll);
    const long long before = d.CurrentRecord();
    const RecordId r = RecordId(before);
    if (r >= d.BaseCount()) {
        d.SetState(r, TRowState::Unchanged);  // inserted and deleted: nothing for the server
        d.SetGone(r);
    } else {
        d.SetState(r, TRowState::Deleted);
    }
    d.RebuildView();
    const long long n = (long long)d.ViewSize();
    d.cursor = std::min(d.cursor, n - 1);
    d.bof = d.cursor <= 0;
    d.eof = n == 0;
    d.calcValid = false;
    d.EnsureCalc(d.ActiveRecord());
    d.NotifyData(nullptr);
    d.Fire(AfterDelete);
    if (d.CurrentRecord() != before) d.Fire(AfterScroll);
}

bool TDataSet::Modified() const { return d_->Editing() && d_->modified; }

int TDataSet::ChangeCount() const {
    return int(std::count_if(d_->states.begin(), d_->states.end(),
                             [](TRowState s) { return s != TRowState::Unchanged; }));
}

void TDataSet::MergeChangeLog() {
    Impl& d = *d_;
    d.CheckBrowseMode();
    for (std::size_t r = 0; r < d.states.size(); ++r)
        if (d.states[r] == TRowState::Deleted) d.SetGone(RecordId(r));
    d.states.clear();
    // What is current now is the original of any later change.
    d.original.clear();
    for (const auto& [r, values] : d.current) d.original[r] = values;
}

void TDataSet::CancelUpdates() {
    Impl& d = *d_;
    if (!d.active) return;
    if (d.Editing()) Cancel();
    const long long before = d.CurrentRecord();
    for (std::size_t i = 0; i < d.states.size(); ++i) {
        const RecordId r = RecordId(i);
        switch (d.states[i]) {
            case TRowState::Inserted: d.SetGone(r); break;
            case TRowState::Modified:
            case TRowState::Deleted:
                if (const auto it = d.original.find(r); it != d.original.end()) {
                    if (r >= d.BaseCount()) {
                        d.extra[r - d.BaseCount()] = it->second;
                    } else {
                        d.current[r] = it->second;
                    }
                } else {
                    d.current.erase(r);
                }
                break;
            default: break;
        }
    }
    d.states.clear();
    d.RebuildView();
    const long long pos = before >= 0 ? d.PositionInView(RecordId(before)) : -1;
    d.cursor = pos >= 0 ? pos : (d.ViewSize() > 0 ? 0 : -1);
    d.calcValid = false;
    d.EnsureCalc(d.ActiveRecord());
    d.NotifyData(nullptr);
    if (d.CurrentRecord() != before) d.Fire(AfterScroll);
}

void TDataSet::DisableControls() {
    if (d_->disableCount++ == 0) d_->pendingState = d_->pendingData = false;
}

void TDataSet::EnableControls() {
    Impl& d = *d_;
    if (d.disableCount == 0) return;
    if (--d.disableCount > 0) return;
    const bool state = d.pendingState, data = d.pendingData;
    d.pendingState = d.pendingData = false;
    if (state) d.NotifyState();
    if (state || data) d.NotifyData(nullptr);
}

bool TDataSet::ControlsDisabled() const { return d_->disableCount > 0; }

TDataSet::TRowPeek::TRowPeek(const TDataSet& dataSet, int row) : dataSet_(dataSet), previous_(dataSet.d_->peek) {
    const Impl& d = *dataSet.d_;
    dataSet.d_->peek = d.active && row >= 0 && std::size_t(row) < d.ViewSize() ? (long long)d.ViewAt(std::size_t(row))
                                                                                 : kEmptyPeek;
}

TDataSet::TRowPeek::~TRowPeek() { dataSet_.d_->peek = previous_; }

// --- content -----------------------------------------------------------------------------------------

bool TDataSet::HasContent() const { return d_->hasContent; }

void TDataSet::LoadEmpty() {
    TPacketContent empty;
    empty.Rows = TColumnStore(DataFieldDefs());
    LoadContent(std::move(empty));
}

void TDataSet::LoadContent(TPacketContent content) {
    Impl& d = *d_;
    if (d.active) throw EDatabaseError(d.Prefix() + "o conteúdo só pode ser trocado com o conjunto fechado");
    d.ClearContent();
    const std::vector<TColumnDef> defs = DataFieldDefs();
    std::vector<int> from;
    for (const TColumnDef& def : defs) {
        const int idx = content.Rows.IndexOf(def.Name);
        if (idx < 0) throw EPacketError(d.Prefix() + "o pacote de dados não tem o campo " + def.Name);
        const TColumnDef& have = content.Rows.Defs()[std::size_t(idx)];
        if (StorageOf(have.Type) != StorageOf(def.Type))
            throw EPacketError(d.Prefix() + "o campo " + def.Name + " é " + std::string(FieldTypeName(def.Type)) +
                               ", mas o pacote o traz como " + std::string(FieldTypeName(have.Type)));
        from.push_back(idx);
    }
    const std::size_t rows = content.Rows.RowCount();
    if (content.HasChanges()) {
        if (content.States.size() != rows) throw EPacketError(d.Prefix() + "estados de linha incompletos");
        std::unordered_map<RecordId, std::vector<Variant>> original;
        for (std::size_t r = 0; r < rows; ++r) {
            if (content.States[r] != TRowState::Modified) continue;
            std::vector<Variant> values(defs.size());
            for (std::size_t c = 0; c < defs.size(); ++c) values[c] = content.OriginalValue(r, std::size_t(from[c]));
            original[RecordId(r)] = std::move(values);
        }
        d.states = content.States;
        d.original = std::move(original);
    }
    // Each field takes its column over: no row is copied.
    std::vector<TColumnData> columns;
    for (int idx : from) columns.push_back(std::move(content.Rows.Column(std::size_t(idx))));
    TColumnStore store(defs);
    store.Assign(std::move(columns), rows);
    d.base = std::move(store);
    d.hasContent = true;
}

TPacketContent TDataSet::SaveContent() const {
    const Impl& d = *d_;
    TPacketContent content;
    const std::vector<TColumnDef> defs = DataFieldDefs();
    content.Originals = TColumnStore(defs);
    if (!d.hasContent) {
        content.Rows = TColumnStore(defs);
        return content;
    }
    if (d.states.empty() && d.current.empty() && d.extra.empty() && d.gone.empty() && d.orderIdentity) {
        content.Rows = d.base;  // shares the loaded blocks
        return content;
    }
    TColumnStore rows(defs);
    std::vector<TRowState> states;
    bool changed = false;
    const std::size_t n = d.OrderSize();
    for (std::size_t i = 0; i < n; ++i) {
        const RecordId r = d.OrderAt(i);
        if (d.Gone(r)) continue;
        rows.AppendRow(d.RowOf(r));
        const TRowState s = d.StateOf(r);
        states.push_back(s);
        changed = changed || s != TRowState::Unchanged;
        if (s == TRowState::Modified) {
            content.OriginalIndex.resize(states.size(), -1);
            content.OriginalIndex.back() = std::int32_t(content.Originals.RowCount());
            content.Originals.AppendRow(d.OriginalOf(r));
        }
    }
    content.Rows = std::move(rows);
    if (changed) {
        content.States = std::move(states);
        content.OriginalIndex.resize(content.States.size(), -1);
    } else {
        content.OriginalIndex.clear();
    }
    return content;
}

std::size_t TDataSet::ContentMemoryUsed() const {
    const Impl& d = *d_;
    std::size_t n = 0;
    for (std::size_t c = 0; c < d.base.ColumnCount(); ++c) {
        const TColumnData& col = d.base.Column(c);
        n += col.Borrowed() ? col.NullBlock().size() + col.NumberBlock().size() + col.OffsetBlock().size() +
                                  col.ByteBlock().size()
                            : col.MemoryUsed();
    }
    n += d.order.capacity() * sizeof(RecordId) + d.view.capacity() * sizeof(RecordId);
    n += d.states.capacity() + d.gone.capacity();
    if (d.index) {
        n += d.index->rows.bucket_count() * sizeof(void*);
        for (const auto& [h, ids] : d.index->rows) n += 48 + ids.capacity() * sizeof(RecordId);
    }
    for (const auto& row : d.extra) n += row.capacity() * sizeof(Variant);
    for (const auto& [r, row] : d.current) n += 48 + row.capacity() * sizeof(Variant);
    return n;
}

}  // namespace vcl
