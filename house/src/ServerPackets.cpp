#include "house/ServerPackets.h"

#include "ServerPacketTexts.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "toolkit/data/Packet.h"
#include "toolkit/data/TClientDataSet.h"

namespace house {

void RespostaInvalida(const std::string& motivo) {
  throw std::runtime_error("Resposta do servidor de aplicação inválida: " + motivo);
}

bool EhPacote(const rpc::Value& v) { return v.kind() == rpc::Value::Kind::Bytes; }

namespace {

// One packet, or the parts of one record set: at least one, every one a packet.
void VerificaConjunto(const rpc::Value& conjunto) {
  if (EhPacote(conjunto)) return;
  if (conjunto.kind() != rpc::Value::Kind::Array) RespostaInvalida("elemento que não é pacote de dados.");
  if (conjunto.asArray().empty()) RespostaInvalida("conjunto de registros sem nenhuma parte.");
  for (const rpc::Value& parte : conjunto.asArray())
    if (!EhPacote(parte)) RespostaInvalida("parte de conjunto de registros que não é pacote de dados.");
}

std::shared_ptr<const vcl::DataPacket> Bytes(rpc::Value& pacote) {
  return std::make_shared<const vcl::DataPacket>(pacote.takeBytes());
}

vcl::TPacketContent Conteudo(rpc::Value&& conjunto) {
  VerificaConjunto(conjunto);
  if (EhPacote(conjunto)) return vcl::DecodePacket(Bytes(conjunto));
  rpc::Value::Array partes = conjunto.takeArray();
  std::vector<std::shared_ptr<const vcl::DataPacket>> bytes;
  bytes.reserve(partes.size());
  for (rpc::Value& parte : partes) bytes.push_back(Bytes(parte));
  return vcl::DecodePacketParts(std::move(bytes));
}

}  // namespace

void CarregaPacote(vcl::TClientDataSet& cds, const rpc::Value& pacote) {
  // Decoded and checked before the record is touched: a broken packet, or one of another layout, leaves
  // the record as it was.
  const rpc::Bytes& bytes = pacote.asBytes();
  cds.LoadContent(vcl::DecodePacket(std::span<const std::uint8_t>(bytes.data(), bytes.size())));
}

void CarregaPacotes(const std::vector<vcl::TClientDataSet*>& destinos, rpc::Value::Array&& pacotes) {
  if (pacotes.size() != destinos.size())
    RespostaInvalida("esperados " + std::to_string(destinos.size()) + " pacotes de dados.");
  // Every record set is decoded, and checked against its record, first: one broken packet, or one of
  // another layout, changes none of the records.
  std::vector<vcl::TPacketContent> conteudos;
  conteudos.reserve(pacotes.size());
  for (rpc::Value& p : pacotes) conteudos.push_back(Conteudo(std::move(p)));
  for (std::size_t i = 0; i < destinos.size(); ++i) destinos[i]->CheckContent(conteudos[i]);
  for (std::size_t i = 0; i < destinos.size(); ++i) destinos[i]->LoadContent(std::move(conteudos[i]));
}

rpc::Value::Array PacotesDe(rpc::Value&& reply, std::size_t n) {
  if (reply.kind() != rpc::Value::Kind::Array || reply.asArray().size() != n)
    RespostaInvalida("esperados " + std::to_string(n) + " pacotes de dados.");
  for (const rpc::Value& p : reply.asArray()) VerificaConjunto(p);
  return reply.takeArray();
}

}  // namespace house
