#pragma once
// The record sets of a reply read while it arrives: each part goes to its record set's receiver as it
// comes (vcl::TPacketReceiver), which has it read on a few threads of its own, so the parts are read
// during the transfer while the calling thread only receives, and their bytes' memory is received into
// again by the parts that follow (vcl::TPacketMemory); the reply then completes them. Loading them lets
// the records' previous rows go before the new ones are joined, their blocks becoming the new rows'
// (vcl::TBlockReuse), so a reload never holds two lists at once.
//
//   TConjuntosEmPartes recebidos(8);
//   rpc::Value reply = CheckResultServ(net->Call("GetOrcaEvento", args, recebidos.Parte()), true, 0);
//   recebidos.Completa(std::move(reply));
//   recebidos.Carrega({cdsA, cdsB, ...});
#include <exception>
#include <string>
#include <vector>

#include "house/TNetConnection.h"
#include "rpc/Client.h"
#include "rpc/Value.h"
#include "toolkit/data/PacketMemory.h"
#include "toolkit/data/PacketReceiver.h"

namespace vcl {
class TClientDataSet;
}

namespace house {

class TConjuntosEmPartes {
 public:
  explicit TConjuntosEmPartes(std::size_t n);

  // For the call: each part of record set i to its receiver, received into the memory of the parts
  // already read. A part beyond the record sets, or one that is not a packet, is remembered and refused
  // by Completa.
  rpc::Client::Parts Parte();
  // The reply's own values of each record set after its parts (one packet or an array of packets).
  // Throws, before any record is touched, the errors of a reply of another shape and those of a broken
  // record set (vcl::EPacketError), with the texts CarregaPacotes and PacotesDe give.
  void Completa(rpc::Value&& reply);
  // Record set i into record i, in order; the first record keeps its rows until its own turn (its
  // loading runs the screen's handlers over the details), the others are closed first. The record sets
  // after the items are joined on a thread of their own while the headers and the items are joined and
  // loaded.
  void Carrega(const std::vector<vcl::TClientDataSet*>& destinos);
  // The packets received and their bytes, every record set's.
  std::size_t Partes() const;
  std::size_t Bytes() const;

 private:
  // Joins record sets [de, ate), stopping at the first that fails, its error kept in its place.
  void JuntaDesde(std::size_t de, std::size_t ate, std::vector<vcl::TPacketContent>& juntos,
                  std::vector<std::exception_ptr>& falhas);

  vcl::TPacketMemory memoria_;  // before the readers, which give back into it until they stop
  vcl::TPacketReaders leitores_;
  std::vector<vcl::TPacketReceiver> conjuntos_;
  std::string erro_;  // of a part handed over during the call
};

}  // namespace house
