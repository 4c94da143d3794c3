/*
 * Prepares the arguments of the calls that list budgets and execute them. listArguments() feeds
 * the list call inside markedHeaders(), which decodes the reply, marks the wanted rows and packs
 * the record set again. That packed value is what executionArguments() takes as its first
 * argument.
 */
#include "support/Execution.h"

#include <memory>

#include "toolkit/data/TClientDataSet.h"

namespace support {

vcl::TPacketContent decode(const rpc::Value& packet) {
  // A value that is not an array is one whole packet; an array holds parts that are decoded
  // together into one content.
  if (packet.kind() != rpc::Value::Kind::Array) return vcl::DecodePacket(packet.asBytes());
  std::vector<std::shared_ptr<const vcl::DataPacket>> parts;
  for (const rpc::Value& part : packet.asArray()) parts.push_back(std::make_shared<vcl::DataPacket>(part.asBytes()));
  return vcl::DecodePacketParts(std::move(parts));
}

std::vector<rpc::Value> listArguments(std::string_view branch) {
  // The arguments go by position: the branch is the first of sixteen and "3" the fourteenth.
  return {rpc::Value(branch), rpc::Value(""),  rpc::Value(""), rpc::Value(0.0), rpc::Value(0.0), rpc::Value(0.0),
          rpc::Value(0.0),    rpc::Value(""),  rpc::Value(""), rpc::Value(""),  rpc::Value(""),  rpc::Value(""),
          rpc::Value(""),     rpc::Value("3"), rpc::Value(""), rpc::Value("")};
}

rpc::Value markedHeaders(rpc::Client& client, std::string_view branch, const std::set<std::string>& marked) {
  const rpc::Value list = client.call("GetOrcaEvento", listArguments(branch));
  // The screen's header record set has the fields the list load sends.
  vcl::TPacketContent content = decode(list.asArray().at(0));
  vcl::TClientDataSet headers;
  // The fields are copied from the content's definitions before the content is moved away.
  for (const auto& def : content.Rows.Defs()) headers.AddField(def.Name, def.Type, def.Size);
  headers.LoadContent(std::move(content));
  for (headers.First(); !headers.Eof(); headers.Next()) {
    // Keys read number/sequence, as in "0000000001/00"; a key that matches no row marks nothing
    // and raises no error.
    const std::string key =
        headers.FieldByName("NRORCAEVENTO")->AsString() + "/" + headers.FieldByName("NRSEQORCAEVE")->AsString();
    if (!marked.contains(key)) continue;
    headers.Edit();
    headers.FieldByName("IDMARCADO")->SetAsString("S");
    headers.Post();
  }
  const vcl::DataPacket packet = headers.Data();
  return rpc::Value(rpc::Bytes(packet.begin(), packet.end()));
}

std::vector<rpc::Value> executionArguments(rpc::Value headers, std::string_view way, std::string_view operatorCode,
                                           std::string_view processingBranch) {
  return {std::move(headers), rpc::Value(operatorCode), rpc::Value(nullptr), rpc::Value(way),
          rpc::Value(processingBranch)};
}

}  // namespace support
