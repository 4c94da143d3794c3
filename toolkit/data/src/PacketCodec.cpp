/*
 * Turns a dataset's content into a packet and back. Writing produces one map of named entries,
 * with each column stored as whole blocks, either copied into a single buffer or left in place and
 * referred to by pieces. Reading walks that map once, checks block lengths against the declared
 * rows and fields, and builds columns that borrow from the packet's bytes instead of copying them.
 * Entry order therefore matters: the row count and fields must come before the columns that depend
 * on them. Both writing forms share one routine, so their bytes follow the same layout.
 */
#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_set>

#include "MsgPack.h"
#include "Utf8.h"
#include "toolkit/data/Format.h"
#include "toolkit/data/Packet.h"

namespace vcl {

static_assert(std::endian::native == std::endian::little,
              "number and offset blocks are little-endian and are read in place");

namespace {

constexpr std::string_view kFormat = "ORE-DATAPACKET";
constexpr std::uint64_t kVersion = 1;

// The number of entries given to Map must match the keys written after it, or a reader would take
// the next column's bytes for this one's. ReadColumn expects these same sets of blocks: nulls and
// values for numbers; nulls, offsets and data for the rest.
void WriteColumns(msgpack_lite::Writer& w, const TColumnStore& store) {
  w.Array(store.ColumnCount());
  for (std::size_t c = 0; c < store.ColumnCount(); ++c) {
    const TColumnData& col = store.Column(c);
    if (col.Storage() == TStorage::Number) {
      w.Map(2);
      w.Str("nulls");
      w.Block(col.NullBlock());
      w.Str("values");
      w.Block(col.NumberBlock());
    } else {
      w.Map(3);
      w.Str("nulls");
      w.Block(col.NullBlock());
      w.Str("offsets");
      w.Block(col.OffsetBlock());
      w.Str("data");
      w.Block(col.ByteBlock());
    }
  }
}

// An estimate to reserve by, so that large blocks are not moved again as the output grows. The 64
// bytes per column and per field leave room for keys and headers; if that falls short, the vector
// simply grows.
std::size_t EncodedSizeHint(const TPacketContent& content) {
  std::size_t n = 256 + content.States.size();
  for (const TColumnStore* s : {&content.Rows, &content.Originals}) {
    for (std::size_t c = 0; c < s->ColumnCount(); ++c) {
      const TColumnData& col = s->Column(c);
      n += 64 + col.NullBlock().size() + col.NumberBlock().size() + col.OffsetBlock().size() + col.ByteBlock().size();
    }
    for (const TColumnDef& d : s->Defs()) n += 64 + d.Name.size();
  }
  return n;
}

// Reads one packet; columns borrow from `keep`, which owns the bytes being read.
class Decoder {
 public:
  // `data` must lie in memory that `keep` owns, since the columns go on pointing there after the
  // decoder is gone. The limits are held by reference and must outlive Run.
  Decoder(const std::uint8_t* data, std::size_t size, std::shared_ptr<const void> keep, const TPacketLimits& limits)
      : r_(data, size), keep_(std::move(keep)), limits_(limits) {}

  TPacketContent Run() {
    if (r_.Remaining() == 0) r_.Fail("pacote vazio");
    const std::size_t keys = r_.Map("o pacote");
    bool haveFormat = false, haveVersion = false, haveRows = false, haveFields = false, haveColumns = false;
    bool haveOriginals = false;
    std::vector<TColumnData> columns;
    std::vector<TColumnData> originals;
    std::size_t originalRows = 0;
    // The keys are views into the packet, which `keep_` holds for the whole run.
    std::unordered_set<std::string_view> seen;
    for (std::size_t k = 0; k < keys; ++k) {
      const std::string_view key = r_.Str("uma chave do pacote");
      // A repeated key is refused because later entries rely on earlier ones: a second row count
      // would change `rows_` after columns or states had been checked against the first. The
      // quoted key is cut to 32 bytes to keep the message short.
      if (!seen.insert(key).second) r_.Fail("a chave '" + std::string(key.substr(0, 32)) + "' aparece duas vezes");
      if (key == "format") {
        if (r_.Str("o formato") != kFormat) r_.Fail("não é um pacote de dados (formato desconhecido)");
        haveFormat = true;
      } else if (key == "version") {
        const std::uint64_t v = r_.UInt("a versão");
        if (v != kVersion) r_.Fail("versão " + std::to_string(v) + " não suportada (esperada 1)");
        haveVersion = true;
      } else if (key == "rows") {
        rows_ = r_.UInt("o número de linhas");
        // Checked before anything is sized by this number, such as the states and the index of
        // originals.
        if (rows_ > limits_.MaxRows)
          r_.Fail("o pacote declara " + std::to_string(rows_) + " linhas; o limite é " +
                  std::to_string(limits_.MaxRows));
        haveRows = true;
      } else if (key == "fields") {
        ReadFields();
        haveFields = true;
      } else if (key == "columns") {
        // ReadColumns needs the field list to know each column's storage and the row count to
        // check the block lengths.
        Require(haveRows && haveFields, "as colunas vêm antes das linhas e dos campos");
        columns = ReadColumns(rows_, "as colunas");
        haveColumns = true;
      } else if (key == "states") {
        Require(haveRows, "os estados vêm antes do número de linhas");
        ReadStates();
      } else if (key == "originals") {
        Require(haveFields, "os valores originais vêm antes dos campos");
        const std::size_t n = r_.Map("os valores originais");
        bool haveCount = false, haveCols = false;
        for (std::size_t i = 0; i < n; ++i) {
          const std::string_view sub = r_.Str("uma chave dos valores originais");
          if (sub == "rows") {
            originalRows = r_.UInt("o número de linhas originais");
            if (originalRows > limits_.MaxRows) r_.Fail("linhas originais demais");
            haveCount = true;
          } else if (sub == "columns") {
            Require(haveCount, "as colunas originais vêm antes do seu número de linhas");
            originals = ReadColumns(originalRows, "as colunas originais");
            haveCols = true;
          } else {
            r_.Skip(limits_.MaxDepth);
          }
        }
        Require(haveCount && haveCols, "os valores originais estão incompletos");
        haveOriginals = true;
      } else {
        // An unknown entry is passed over, so a packet with extra keys still decodes; MaxDepth
        // bounds how deep its value may nest.
        r_.Skip(limits_.MaxDepth);
      }
    }
    Require(haveFormat, "falta a chave 'format'");
    Require(haveVersion, "falta a chave 'version'");
    Require(haveRows, "falta a chave 'rows'");
    Require(haveFields, "falta a chave 'fields'");
    Require(haveColumns, "falta a chave 'columns'");
    // The map has to end exactly where the bytes do, so two packets run together are refused.
    if (!r_.AtEnd()) r_.Fail(std::to_string(r_.Remaining()) + " bytes a mais depois do pacote");

    TPacketContent content;
    content.Rows = TColumnStore(defs_);
    // The columns were read in field order, one per definition, so they line up with the
    // definitions given to the store.
    content.Rows.Assign(std::move(columns), rows_);
    content.Originals = TColumnStore(defs_);
    std::size_t modified = 0;
    if (!states_.empty()) {
      content.OriginalIndex.assign(rows_, -1);
      for (std::size_t i = 0; i < rows_; ++i) {
        // Originals hold one row per modified row, in the same order. If the second and fourth of
        // four rows are modified, the index becomes -1, 0, -1, 1 and `modified` ends at 2.
        if (states_[i] == TRowState::Modified) content.OriginalIndex[i] = std::int32_t(modified++);
      }
    }
    // Ensures that each index just given out has a row of originals behind it. Modified rows
    // without an originals entry fail here, as do originals without modified rows; an entry with
    // zero rows and no modified row passes.
    if (modified != (haveOriginals ? originalRows : 0))
      r_.Fail(std::to_string(modified) + " linhas alteradas, mas " + std::to_string(haveOriginals ? originalRows : 0) +
              " linhas de valores originais");
    if (haveOriginals) content.Originals.Assign(std::move(originals), originalRows);
    // Moved last, because the loop above still reads the states.
    content.States = std::move(states_);
    return content;
  }

 private:
  void Require(bool ok, const char* message) {
    if (!ok) r_.Fail(message);
  }

  void ReadFields() {
    const std::size_t n = r_.Array("a lista de campos");
    // Checked before the reserve below, so the field limit also bounds that allocation.
    if (n > limits_.MaxFields) r_.Fail(std::to_string(n) + " campos; o limite é " + std::to_string(limits_.MaxFields));
    std::unordered_set<std::string> names;
    defs_.clear();
    defs_.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      TColumnDef d;
      bool haveName = false, haveType = false;
      const std::size_t keys = r_.Map("um campo");
      for (std::size_t k = 0; k < keys; ++k) {
        const std::string_view key = r_.Str("uma chave de campo");
        if (key == "name") {
          const std::string_view name = r_.Str("o nome do campo");
          if (name.empty() || name.size() > limits_.MaxNameBytes || !utf8::Valid(name))
            r_.Fail("nome de campo vazio, longo demais ou fora de UTF-8");
          d.Name = std::string(name);
          haveName = true;
        } else if (key == "type") {
          const std::string_view type = r_.Str("o tipo do campo");
          // FieldTypeFromName fills in the type as well as telling whether the name is known.
          if (!FieldTypeFromName(type, d.Type))
            r_.Fail("o campo " + d.Name + " tem o tipo desconhecido '" + std::string(type.substr(0, 32)) + "'");
          haveType = true;
        } else if (key == "size") {
          const std::uint64_t size = r_.UInt("o tamanho do campo");
          if (size > limits_.MaxTextSize) r_.Fail("o campo " + d.Name + " declara um tamanho grande demais");
          d.Size = int(size);
        } else if (key == "required") {
          d.Required = r_.Bool("a obrigatoriedade do campo");
        } else if (key == "flags") {
          const std::uint64_t flags = r_.UInt("as opções de atualização do campo");
          // Only the low four bits are accepted, so the cast below takes a value from 0 to 15.
          if (flags > 0xF) r_.Fail("o campo " + d.Name + " tem opções de atualização desconhecidas");
          d.ProviderFlags = TProviderFlags(flags);
        } else {
          r_.Skip(limits_.MaxDepth);
        }
      }
      Require(haveName, "um campo sem nome");
      if (!haveType) r_.Fail("o campo " + d.Name + " não tem tipo");
      // Names are compared in upper case, so `Total` and `TOTAL` count as the same field.
      if (!names.insert(UpperCase(d.Name)).second) r_.Fail("o campo " + d.Name + " aparece duas vezes");
      defs_.push_back(std::move(d));
    }
  }

  std::vector<TColumnData> ReadColumns(std::size_t rows, const char* what) {
    const std::size_t n = r_.Array(what);
    // One column per field, or the indexing of `defs_` in the loop below would pair columns with
    // the wrong definitions or run past the end.
    if (n != defs_.size())
      r_.Fail(std::string(what) + ": " + std::to_string(n) + " colunas para " + std::to_string(defs_.size()) +
              " campos");
    std::vector<TColumnData> columns;
    columns.reserve(n);
    for (std::size_t c = 0; c < n; ++c) columns.push_back(ReadColumn(defs_[c], rows));
    return columns;
  }

  // Gathers the blocks first and judges them afterwards, so the keys of a column may come in any
  // order. The views point into the packet and are handed to the column together with `keep_`, so
  // no cell is copied.
  TColumnData ReadColumn(const TColumnDef& def, std::size_t rows) {
    const TStorage storage = StorageOf(def.Type);
    std::string_view nulls, values, offsets, data;
    bool haveNulls = false, haveValues = false, haveOffsets = false, haveData = false;
    const std::size_t keys = r_.Map("uma coluna");
    for (std::size_t k = 0; k < keys; ++k) {
      const std::string_view key = r_.Str("uma chave de coluna");
      if (key == "nulls") {
        nulls = r_.Bin("os nulos da coluna");
        haveNulls = true;
      } else if (key == "values") {
        values = r_.Bin("os valores da coluna");
        haveValues = true;
      } else if (key == "offsets") {
        offsets = r_.Bin("as posições da coluna");
        haveOffsets = true;
      } else if (key == "data") {
        data = r_.Bin("os bytes da coluna");
        haveData = true;
      } else {
        r_.Skip(limits_.MaxDepth);
      }
    }
    const std::string& name = def.Name;
    if (!haveNulls) r_.Fail("a coluna " + name + " não tem nulos");
    // One bit per row, rounded up to whole bytes: 10 rows need (10 + 7) / 8 = 2 bytes, and no rows
    // need none.
    if (nulls.size() != (rows + 7) / 8)
      r_.Fail("a coluna " + name + " tem " + std::to_string(nulls.size()) + " bytes de nulos para " +
              std::to_string(rows) + " linhas");
    if (storage == TStorage::Number) {
      // The set of blocks must fit the storage exactly; a number column that also brings offsets
      // or data is refused, not trimmed.
      if (!haveValues || haveOffsets || haveData)
        r_.Fail("a coluna numérica " + name + " deve ter valores e nenhum texto");
      if (values.size() != rows * sizeof(double))
        r_.Fail("a coluna " + name + " tem " + std::to_string(values.size()) + " bytes de valores para " +
                std::to_string(rows) + " linhas");
      return TColumnData::Borrow(storage, rows, keep_, nulls, values, {}, {});
    }
    if (!haveOffsets || !haveData || haveValues) r_.Fail("a coluna de texto " + name + " deve ter posições e bytes");
    // One offset more than there are rows, since a row's text runs from its own offset to the
    // next. The rows "ab", "" and "cde" give 0, 2, 2, 5 over five bytes of data. Even a column
    // without rows has one offset, which makes the first read below valid.
    if (offsets.size() != (rows + 1) * sizeof(std::uint32_t))
      r_.Fail("a coluna " + name + " tem " + std::to_string(offsets.size()) + " bytes de posições para " +
              std::to_string(rows) + " linhas");
    std::uint32_t previous = 0;
    std::memcpy(&previous, offsets.data(), sizeof previous);
    if (previous != 0) r_.Fail("a coluna " + name + " não começa na posição 0");
    // Checked without a branch per row; the row is looked for only when something is wrong.
    bool backwards = false;
    for (std::size_t i = 1; i <= rows; ++i) {
      std::uint32_t at;
      // Copied out, not read through a pointer, because a block may start at any byte of the
      // packet and so need not be aligned for a 32-bit number.
      std::memcpy(&at, offsets.data() + i * sizeof at, sizeof at);
      // Equal neighbours are allowed: they are how an empty text is stored.
      backwards |= at < previous;
      previous = at;
    }
    if (backwards) {
      std::uint32_t last = 0;
      for (std::size_t i = 1; i <= rows; ++i) {
        std::uint32_t at;
        std::memcpy(&at, offsets.data() + i * sizeof at, sizeof at);
        // Offset `i` is the end of row `i` counted from 1: with 0, 4, 3 the message names row 2.
        if (at < last) r_.Fail("a coluna " + name + " tem posições fora de ordem na linha " + std::to_string(i));
        last = at;
      }
    }
    // With a start of 0 and no step backwards, a last offset equal to the data's length keeps
    // every row inside the data. This is what lets cells be read later by offset alone.
    if (previous != data.size())
      r_.Fail("a coluna " + name + " termina na posição " + std::to_string(previous) + ", mas tem " +
              std::to_string(data.size()) + " bytes");
    // Only text types are held to UTF-8; other types kept as bytes may contain anything.
    if (IsTextType(def.Type) && !utf8::Valid(data)) r_.Fail("a coluna " + name + " tem texto fora de UTF-8");
    return TColumnData::Borrow(storage, rows, keep_, nulls, {}, offsets, data);
  }

  void ReadStates() {
    const std::string_view bytes = r_.Bin("os estados das linhas");
    // One byte per row. The length is compared first, as the loop below indexes the bytes by row.
    if (bytes.size() != rows_)
      r_.Fail(std::to_string(bytes.size()) + " estados para " + std::to_string(rows_) + " linhas");
    states_.resize(rows_);
    for (std::size_t i = 0; i < rows_; ++i) {
      const auto s = static_cast<std::uint8_t>(bytes[i]);
      // Checked before the cast, so no number outside 0 to 3 becomes a row state.
      if (s > 3) r_.Fail("estado de linha desconhecido " + std::to_string(s) + " na linha " + std::to_string(i));
      states_[i] = TRowState(s);
    }
  }

  msgpack_lite::Reader r_;
  std::shared_ptr<const void> keep_;
  const TPacketLimits& limits_;
  std::size_t rows_ = 0;
  std::vector<TColumnDef> defs_;
  std::vector<TRowState> states_;
};

// Writes the entries in an order the decoder accepts: rows and fields before columns, states and
// originals. The order may change only within what Decoder::Run requires.
void WritePacket(msgpack_lite::Writer& w, const TPacketContent& content) {
  const bool changes = content.HasChanges();
  // Five entries are written for any content; states and originals make seven. Rows that are all
  // unchanged are written without states, so decoding them gives an empty state list.
  w.Map(changes ? 7 : 5);
  w.Str("format");
  w.Str(kFormat);
  w.Str("version");
  w.UInt(kVersion);
  w.Str("rows");
  w.UInt(content.Rows.RowCount());
  w.Str("fields");
  w.Array(content.Rows.ColumnCount());
  for (const TColumnDef& d : content.Rows.Defs()) {
    w.Map(5);
    w.Str("name");
    w.Str(d.Name);
    w.Str("type");
    w.Str(FieldTypeName(d.Type));
    w.Str("size");
    // A negative size is written as 0; cast directly, -1 would become the largest 64-bit number.
    w.UInt(std::uint64_t(std::max(d.Size, 0)));
    w.Str("required");
    w.Bool(d.Required);
    w.Str("flags");
    w.UInt(d.ProviderFlags);
  }
  w.Str("columns");
  WriteColumns(w, content.Rows);
  if (changes) {
    std::string states(content.Rows.RowCount(), '\0');
    for (std::size_t i = 0; i < states.size(); ++i) states[i] = char(content.State(i));
    w.Str("states");
    // Bin and not Block: `states` is gone at the end of this scope, and a writer of pieces would
    // keep only a view of it.
    w.Bin(states);
    w.Str("originals");
    w.Map(2);
    w.Str("rows");
    w.UInt(content.Originals.RowCount());
    w.Str("columns");
    if (content.Originals.ColumnCount() == content.Rows.ColumnCount()) {
      WriteColumns(w, content.Originals);
    } else {
      WriteColumns(w, TColumnStore(content.Rows.Defs()));
    }
  }
}

}  // namespace

// Replaces what `out` held but keeps its capacity, so a buffer used again for packets of similar
// size need not be allocated anew.
void EncodePacket(const TPacketContent& content, DataPacket& out) {
  out.clear();
  out.reserve(EncodedSizeHint(content));
  msgpack_lite::Writer w(out);
  WritePacket(w, content);
}

// Copies no column blocks: `out` refers to them where they lie in `content`, which must stay alive
// and unchanged for as long as the pieces are used.
void EncodePacket(const TPacketContent& content, TPacketPieces& out) {
  out.Frame.clear();
  out.Blocks.clear();
  msgpack_lite::Writer w(out.Frame, out.Blocks);
  WritePacket(w, content);
}

std::size_t TPacketPieces::Size() const {
  std::size_t n = Frame.size();
  for (const Block& b : Blocks) n += b.Bytes.size();
  return n;
}

// Weaves the frame and the blocks back into packet order. With a frame of 100 bytes and blocks at
// 40 and 60, the result is frame 0 to 40, the first block, frame 40 to 60, the second block, frame
// 60 to 100. That is the most there can be, two per block and one for the tail. The positions must
// be ascending, which they are because the writer only appends to the frame.
std::vector<std::span<const std::uint8_t>> TPacketPieces::Pieces() const {
  std::vector<std::span<const std::uint8_t>> out;
  out.reserve(2 * Blocks.size() + 1);
  std::size_t from = 0;
  for (const Block& b : Blocks) {
    if (b.At > from) out.emplace_back(Frame.data() + from, b.At - from);
    out.push_back(b.Bytes);
    from = b.At;
  }
  if (Frame.size() > from) out.emplace_back(Frame.data() + from, Frame.size() - from);
  return out;
}

DataPacket EncodePacket(const TPacketContent& content) {
  DataPacket out;
  EncodePacket(content, out);
  return out;
}

// Copies the bytes first, so the caller may free or change its own as soon as this returns. The
// columns share ownership of the copy through `keep_`.
TPacketContent DecodePacket(std::span<const std::uint8_t> bytes, const TPacketLimits& limits) {
  // The copy is a column block's kind of memory: a large packet's on huge pages, since writing hundreds
  // of megabytes into fresh memory is dominated by page faults (a 287 MB packet copies in a third of
  // the time), and given back to the system at once when its rows go.
  auto copy = std::make_shared<std::vector<std::uint8_t, TBlockAllocator<std::uint8_t>>>(bytes.size());
  if (!bytes.empty()) std::memcpy(copy->data(), bytes.data(), bytes.size());
  // Taken before the move in the call below, since the order in which arguments are evaluated is
  // not fixed and `copy` could already be empty. The move hands over ownership without moving the
  // bytes, so the pointer stays good.
  const std::uint8_t* data = copy->data();
  return Decoder(data, bytes.size(), std::move(copy), limits).Run();
}

// Decodes in place without a copy. The columns keep the packet alive, and its bytes must not be
// changed through another reference while they do.
TPacketContent DecodePacket(std::shared_ptr<const DataPacket> bytes, const TPacketLimits& limits) {
  if (!bytes) throw EPacketError("Pacote de dados ausente");
  const std::uint8_t* data = bytes->data();
  const std::size_t size = bytes->size();
  return Decoder(data, size, std::move(bytes), limits).Run();
}

// False for an empty state list, which is how content without changes comes out of decoding.
bool TPacketContent::HasChanges() const {
  return std::any_of(States.begin(), States.end(), [](TRowState s) { return s != TRowState::Unchanged; });
}

// A row without originals, whether its index is -1 or there is no index at all, gives its current
// value. A caller can therefore compare old and new for a row in any state.
Variant TPacketContent::OriginalValue(std::size_t row, std::size_t column) const {
  if (row < OriginalIndex.size() && OriginalIndex[row] >= 0 && column < Originals.ColumnCount())
    return Originals.Column(column).Value(std::size_t(OriginalIndex[row]));
  return Rows.Column(column).Value(row);
}

}  // namespace vcl
