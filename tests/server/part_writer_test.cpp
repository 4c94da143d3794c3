// A record set's parts are written straight from the blocks they were filled in: each part, as the
// connection writes it, is the packet of its rows, while the writer already fills the next part, and the
// blocks' memory serves the part after next.
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "records/PartWriter.h"

namespace {

using oreserver::records::PartWriter;

const oreserver::records::Layout kLayout = {{"CODIGO", vcl::TFieldType::ftString, 10},
                                            {"VALOR", vcl::TFieldType::ftFloat, 0},
                                            {"NOTAS", vcl::TFieldType::ftMemo, 0},
                                            {"QUANTOS", vcl::TFieldType::ftInteger, 0}};

// Row r's value of column c, or none for a null.
std::optional<std::string> text(std::size_t r, std::size_t c) {
  if ((r + c) % 4 == 0) return std::nullopt;
  return c == 2 ? std::string(900, static_cast<char>('a' + r % 26)) : "c" + std::to_string(r);
}
bool numberIsNull(std::size_t r, std::size_t c) { return (r * 3 + c) % 5 == 0; }

void fillRow(oreserver::records::ColumnBlocks& blocks, std::size_t r) {
  for (std::size_t c = 0; c < kLayout.size(); ++c) {
    if (vcl::StorageOf(kLayout[c].Type) == vcl::TStorage::Number) {
      numberIsNull(r, c) ? blocks.null(c) : blocks.number(c, static_cast<double>(r) + 0.25);
    } else if (const auto t = text(r, c)) {
      blocks.bytes(c, *t);
    } else {
      blocks.null(c);
    }
  }
}

// The packet of rows [from, to) as EncodePacket writes it.
vcl::DataPacket expectedPart(std::size_t from, std::size_t to) {
  vcl::TColumnStore store(kLayout);
  for (std::size_t c = 0; c < kLayout.size(); ++c) {
    vcl::TColumnData& column = store.Column(c);
    for (std::size_t r = from; r < to; ++r) {
      if (column.Storage() == vcl::TStorage::Number) {
        numberIsNull(r, c) ? column.AppendNull() : column.AppendNumber(static_cast<double>(r) + 0.25);
      } else if (const auto t = text(r, c)) {
        column.AppendBytes(*t);
      } else {
        column.AppendNull();
      }
    }
  }
  store.CommitRows(to - from);
  vcl::TPacketContent content;
  content.Rows = std::move(store);
  return vcl::EncodePacket(content);
}

// A connection that writes each part only once the next one has been handed over (the last one when it
// comes), so that the writer fills a part while the one before is still on its way.
class LateConnection final : public rpc::ReplyParts {
 public:
  explicit LateConnection(std::size_t parts) : thread_([this, parts] { writeAll(parts); }) {}
  ~LateConnection() override { thread_.join(); }

  void send(std::size_t, std::uint64_t, const rpc::Value&) override { ADD_FAILURE() << "a part sent as a value"; }
  std::future<void> sendBinLater(std::size_t, std::uint64_t order,
                                 std::span<const std::span<const std::byte>> pieces) override {
    std::lock_guard lock(mutex_);
    EXPECT_EQ(order, 7 + queued_.size());
    queued_.push_back({{pieces.begin(), pieces.end()}, {}});
    changed_.notify_all();
    return queued_.back().written.get_future();
  }

  struct Written {
    vcl::DataPacket bytes;
    const std::byte* largest = nullptr;  // where its largest piece lay
  };
  const std::vector<Written>& written() const { return written_; }

 private:
  struct Queued {
    std::vector<std::span<const std::byte>> pieces;
    std::promise<void> written;
  };

  void writeAll(std::size_t parts) {
    for (std::size_t k = 0; k < parts; ++k) {
      std::unique_lock lock(mutex_);
      const std::size_t needed = k + 1 < parts ? k + 2 : k + 1;
      if (!changed_.wait_for(lock, std::chrono::seconds(20), [&] { return queued_.size() >= needed; })) {
        ADD_FAILURE() << "part " << k + 1 << " never came";
        return;
      }
      Queued& part = queued_[k];
      Written w;
      std::size_t largest = 0;
      for (const auto piece : part.pieces) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(piece.data());
        w.bytes.insert(w.bytes.end(), bytes, bytes + piece.size());
        if (piece.size() > largest) largest = piece.size(), w.largest = piece.data();
      }
      written_.push_back(std::move(w));
      part.written.set_value();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Queued> queued_;
  std::vector<Written> written_;
  std::jthread thread_;
};

TEST(PartWriter, EachPartAsWrittenIsThePacketOfItsRowsAndItsMemoryServesThePartAfterNext) {
  struct Case {
    std::size_t rows, perPart;
  };
  for (const Case& c : {Case{0, 5}, Case{5, 5}, Case{23, 5}, Case{40, 8}}) {
    const std::size_t parts = c.rows == 0 ? 1 : (c.rows + c.perPart - 1) / c.perPart;
    LateConnection connection(parts);
    {
      PartWriter writer(connection, 1, 7, kLayout, {.rows = c.perPart});
      for (std::size_t r = 0; r < c.rows; ++r) {
        fillRow(writer.columns(), r);
        writer.commitRow();
      }
      writer.finish();
    }
    const auto& written = connection.written();
    ASSERT_EQ(written.size(), parts) << c.rows;
    for (std::size_t k = 0; k < parts; ++k) {
      EXPECT_EQ(written[k].bytes, expectedPart(k * c.perPart, std::min(c.rows, (k + 1) * c.perPart)))
          << c.rows << " rows, part " << k + 1;
      if (k >= 2) {
        EXPECT_EQ(written[k].largest, written[k - 2].largest) << c.rows << " rows, part " << k + 1;
        EXPECT_NE(written[k].largest, written[k - 1].largest) << c.rows << " rows, part " << k + 1;
      }
    }
  }
}

}  // namespace
