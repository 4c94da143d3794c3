// Feeds arbitrary bytes to the decoding of the execution methods' arguments as the server receives them:
// the bytes are the header packet (and the new-client address), the first two bytes choose the method's
// shape and how the other arguments are wrong or right. Nothing may crash, over-read or allocate without
// bound; std::invalid_argument, which the server answers as an invalid argument naming the method, is the
// only acceptable failure.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../server/src/execution/Arguments.h"

namespace {

rpc::Value text(std::uint8_t choice, const std::string& right) {
  switch (choice % 5) {
    case 0:
      return rpc::Value(right);
    case 1:
      return rpc::Value(nullptr);
    case 2:
      return rpc::Value(std::string(40, 'X'));
    case 3:
      return rpc::Value(3.5);
    default:
      return rpc::Value(std::string("\xC3\xA7\xC3", 3));  // a cut UTF-8 sequence
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t shape = data[0], wrong = data[1];
  const rpc::Value packet(rpc::Bytes(data + 2, data + size));
  const rpc::Value address = wrong & 0x80 ? packet : rpc::Value(nullptr);
  namespace x = oreserver::execution;
  try {
    switch (shape % 6) {
      case 0:
        x::executionArguments("FecharOrca",
                              {packet, text(wrong, "OPER1"), address, text(wrong >> 3, "P"), text(wrong >> 5, "0001")});
        break;
      case 1:
        x::dryRunArguments("SimulaExecOrca", {packet, text(wrong, "M"), text(wrong >> 3, "0001")});
        break;
      case 2:
        x::requisitionArguments("GeraReqOrcaEve", {packet, text(wrong, "0001"), text(wrong >> 3, "OPER1")});
        break;
      case 3: {
        std::string status;
        x::markedWithStatus("GetPedidoOp", {packet, text(wrong, "4")}, status);
        break;
      }
      case 4: {
        // A key whose texts are slices of the input.
        const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
        const std::size_t third = bytes.size() / 3;
        x::keyArguments("GetExpItemNeg",
                        {rpc::Value(bytes.substr(0, third)), rpc::Value(bytes.substr(third, third)),
                         rpc::Value(bytes.substr(2 * third))},
                        3);
        break;
      }
      default: {
        double date = 0;
        for (std::size_t i = 2; i < size && i < 10; ++i) reinterpret_cast<std::uint8_t*>(&date)[i - 2] = data[i];
        x::dateArgument("GetPed", {rpc::Value(date)}, 0, "DTEVENTO");
        break;
      }
    }
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
