#include "module/ServerPackets.h"

#include <stdexcept>
#include <string>

#include "toolkit/data/Packet.h"
#include "toolkit/data/TClientDataSet.h"

namespace ore02900 {
namespace {

vcl::TPacketContent conteudo(const rpc::Value& pacote) {
  const rpc::Bytes& bytes = pacote.asBytes();
  return vcl::DecodePacket(std::span<const std::uint8_t>(bytes.data(), bytes.size()));
}

}  // namespace

void CarregaPacote(vcl::TClientDataSet& cds, const rpc::Value& pacote) {
  // Decoded before the record is touched: a broken packet leaves the record as it was.
  vcl::TPacketContent c = conteudo(pacote);
  cds.LoadContent(std::move(c));
}

void CarregaPacotes(const std::vector<vcl::TClientDataSet*>& destinos, const rpc::Value::Array& pacotes) {
  // Every packet is decoded first: one broken packet changes none of the records.
  std::vector<vcl::TPacketContent> conteudos;
  conteudos.reserve(pacotes.size());
  for (const rpc::Value& p : pacotes) conteudos.push_back(conteudo(p));
  for (std::size_t i = 0; i < destinos.size(); ++i) destinos[i]->LoadContent(std::move(conteudos[i]));
}

const rpc::Value::Array& PacotesDe(const rpc::Value& reply, std::size_t n) {
  if (reply.kind() != rpc::Value::Kind::Array || reply.asArray().size() != n)
    throw std::runtime_error("Resposta do servidor de aplicação inválida: esperados " + std::to_string(n) +
                             " pacotes de dados.");
  for (const rpc::Value& p : reply.asArray())
    if (p.kind() != rpc::Value::Kind::Bytes)
      throw std::runtime_error("Resposta do servidor de aplicação inválida: elemento que não é pacote de dados.");
  return reply.asArray();
}

}  // namespace ore02900
