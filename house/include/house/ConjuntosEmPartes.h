#pragma once
// The record sets of a reply read while it arrives: each part goes to its record set's receiver as it
// comes (vcl::TPacketReceiver), which has it read on a few threads of its own, so the parts are read
// during the transfer and their bytes released at once while the calling thread only receives; the
// reply then completes them. Loading them lets the records' previous rows go before the new ones are
// joined, their blocks becoming the new rows' (vcl::TBlockReuse). Record sets that a method sends last,
// once the others are whole (the list's totals), can be named: the first part of any of them has the
// others joined while the rest of the call arrives, so that little is left to join once the reply is
// in; those are joined beside the previous list, which a reload then holds beside them until the reply
// is accepted.
//
//   TConjuntosEmPartes recebidos(8, {2, 3, 4});
//   rpc::Value reply = CheckResultServ(net->Call("GetOrcaEvento", args, recebidos.Parte()), true, 0);
//   recebidos.Completa(std::move(reply));
//   recebidos.Carrega({cdsA, cdsB, ...});
#include <string>
#include <vector>

#include "house/TNetConnection.h"
#include "rpc/Value.h"
#include "toolkit/data/PacketReceiver.h"

namespace vcl {
class TClientDataSet;
}

namespace house {

class TConjuntosEmPartes {
 public:
  // `porUltimo`: the record sets sent after every other is whole, if any. Should another set's part
  // still come after them, its rows are the same, only joined later.
  explicit TConjuntosEmPartes(std::size_t n, std::vector<std::size_t> porUltimo = {});

  // For the call: each part of record set i to its receiver. A part beyond the record sets, or one
  // that is not a packet, is remembered and refused by Completa.
  TNetConnection::TPartHandler Parte();
  // The reply's own values of each record set after its parts (one packet or an array of packets).
  // Throws, before any record is touched, the errors of a reply of another shape and those of a broken
  // record set (vcl::EPacketError), with the texts CarregaPacotes and PacotesDe give.
  void Completa(rpc::Value&& reply);
  // Record set i into record i, in order; the first record keeps its rows until its own turn (its
  // loading runs the screen's handlers over the details), the others are closed first.
  void Carrega(const std::vector<vcl::TClientDataSet*>& destinos);
  // The packets received and their bytes, every record set's.
  std::size_t Partes() const;
  std::size_t Bytes() const;

 private:
  // The parts of the record sets sent last have begun: the others are most likely whole.
  void AdiantaOsOutros();

  vcl::TPacketReaders leitores_;
  std::vector<vcl::TPacketReceiver> conjuntos_;
  std::vector<bool> porUltimo_;
  bool adiantados_ = false;  // the other record sets joined ahead
  std::string erro_;         // of a part handed over during the call
};

}  // namespace house
