/*
 * Decodes several packets, on a few threads when they are large, and joins their rows in the order
 * given into one content without changes. Checks between parts run afterwards on the calling
 * thread, in part order, so the first offending part is the one reported.
 */
#include <utility>

#include "LayoutDifference.h"
#include "Parallel.h"
#include "toolkit/data/Packet.h"

namespace vcl {

namespace {

// Reading a part is mostly checking its offsets and its texts' UTF-8; a few threads keep that well
// below the cost of joining the rows.
constexpr std::size_t kMostThreads = 4;

[[noreturn]] void Refuse(const std::string& message) { throw EPacketError("Pacote de dados inválido: " + message); }

}  // namespace

TPacketContent DecodePacketParts(std::vector<std::shared_ptr<const DataPacket>> parts, const TPacketLimits& limits) {
  if (parts.empty()) Refuse("o conjunto de registros não tem nenhuma parte");
  const std::size_t n = parts.size();
  std::size_t bytes = 0;
  // A null part adds nothing to the total here; DecodePacket refuses it inside the loop, where the
  // error gains the part's name.
  for (const auto& p : parts) bytes += p ? p->size() : 0;

  std::vector<TPacketContent> decoded(n);
  ParallelFor(n, ThreadsFor(bytes, n, kMostThreads), [&](std::size_t i) {
    try {
      decoded[i] = DecodePacket(std::move(parts[i]), limits);
    } catch (const EPacketError& e) {
      throw EPacketError(std::string(e.what()) + " (" + PartName(i, n) + ")");
    }
  });

  std::size_t rows = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const TPacketContent& part = decoded[i];
    if (!part.States.empty()) Refuse(PartName(i, n) + " tem alterações pendentes");
    const std::string difference = LayoutDifference(decoded.front().Rows.Defs(), part.Rows.Defs());
    if (!difference.empty()) Refuse(PartName(i, n) + " não tem os campos da primeira (" + difference + ")");
    rows += part.Rows.RowCount();
    // DecodePacket limits each part only by itself: with a limit of 100, two parts of 60 pass
    // there and are refused here.
    if (rows > limits.MaxRows)
      Refuse("as partes somam mais de " + std::to_string(limits.MaxRows) + " linhas, o limite");
  }
  if (n == 1) return std::move(decoded.front());

  std::vector<TColumnStore> stores;
  stores.reserve(n);
  for (TPacketContent& part : decoded) stores.push_back(std::move(part.Rows));
  decoded.clear();
  TPacketContent content;
  // The layout is copied before the stores are moved into the join below.
  content.Originals = TColumnStore(stores.front().Defs());
  content.Rows = ConcatenateStores(std::move(stores));
  return content;
}

}  // namespace vcl
