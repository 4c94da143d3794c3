/*
 * Builds the header packets an execution takes and turns its reply and the database's rows into
 * lists of strings that tests compare directly. A test names budgets by key, marked() packs them,
 * execute() sends them, and replyElements() flattens the result through lines(). writtenState() is
 * meant to be taken before and after a call.
 */
#include "ExecutionFixture.h"

#include "db/Connection.h"
#include "support/QueryRows.h"
#include "toolkit/data/Packet.h"

namespace servertest {

rpc::Value marked(const std::vector<std::string>& keys) {
  vcl::TPacketBuilder b;
  b.AddField("IDMARCADO", vcl::TFieldType::ftString, 1);
  b.AddField("NRORCAEVENTO", vcl::TFieldType::ftString, 10);
  b.AddField("NRSEQORCAEVE", vcl::TFieldType::ftFixedChar, 2);
  b.AddField("CDFILIAL", vcl::TFieldType::ftString, 4);
  for (const std::string& key : keys) {
    // For "0001/0000000003/01" the slashes are at 4 and 15, giving branch "0001", number
    // "0000000003" and sequence "01". A key needs both slashes. The texts are added in the order
    // of the fields above, so the branch goes last.
    const auto a = key.find('/'), z = key.rfind('/');
    b.AddText("S").AddText(key.substr(a + 1, z - a - 1)).AddText(key.substr(z + 1)).AddText(key.substr(0, a));
  }
  b.AddText("N").AddText("0000000007").AddText("00").AddText("0001");
  return rpc::Value(b.Finish());
}

rpc::Value ExecutionFixture::execute(const std::string& method, const std::vector<std::string>& keys,
                                     const std::string& way) {
  return call(method, {marked(keys), rpc::Value("OPER1"), rpc::Value(), rpc::Value(way), rpc::Value("0001")});
}

void ExecutionFixture::sql(const std::string& statements) {
  auto db = db::open(url_);
  db.execScript(statements);
}

std::vector<std::string> ExecutionFixture::rows(const std::string& query) { return support::queryRows(url_, query); }

std::vector<std::string> ExecutionFixture::writtenState() {
  std::vector<std::string> all;
  // Each query has a fixed order because SQL promises none without it, and two snapshots of the
  // same rows must compare equal. The query text goes in front of its rows to show which table a
  // difference is in. Of ORCAEVENTO only key and status are taken.
  for (const char* query :
       {"SELECT * FROM PEDIDO ORDER BY CDFILIAL, NRPEDIDO",
        "SELECT * FROM ITEMPEDIDO ORDER BY CDFILIAL, NRPEDIDO, NRITEMPEDIDO",
        "SELECT * FROM ORDEMPROD ORDER BY CDFILIAL, NRORDPROD, NRSUBORDPROD",
        "SELECT * FROM RETIRADAEST ORDER BY CDFILIAL, NRRETIRADA, CDPRODUTO",
        "SELECT * FROM REQUISICAO ORDER BY CDFILIAL, NRREQUISICAO",
        "SELECT * FROM ITEMREQUISICAO ORDER BY CDFILIAL, NRREQUISICAO, CDPRODUTO",
        "SELECT * FROM EXECORCAEVE ORDER BY CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE, IDTPEXECORE",
        "SELECT * FROM NUMERADOR ORDER BY CDFILIAL, NMNUMERADOR",
        "SELECT CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE, IDSITUORCEVE FROM ORCAEVENTO ORDER BY 1, 2, 3"}) {
    all.push_back(std::string("-- ") + query);
    for (auto& r : rows(query)) all.push_back(std::move(r));
  }
  return all;
}

std::vector<std::string> lines(const vcl::TPacketContent& p) {
  std::vector<std::string> out(p.Rows.RowCount());
  for (std::size_t f = 0; f < p.Rows.ColumnCount(); ++f) {
    // Works column by column, appending to each row's string: "0000000009" and then "P" give
    // "0000000009|P". A record set without rows gives an empty list.
    const auto values = column(p, p.Rows.Defs()[f].Name);
    for (std::size_t r = 0; r < out.size(); ++r) out[r] += (f ? "|" : "") + values[r];
  }
  return out;
}

std::vector<std::vector<std::string>> replyElements(const rpc::Value& reply) {
  std::vector<std::vector<std::string>> out;
  const auto& a = reply.asArray();
  for (std::size_t i = 0; i < 8; ++i) out.push_back(lines(decode(a.at(i))));
  // The closing flag becomes a one-row list so that the whole reply has one type; tests read it as
  // element [8][0].
  out.push_back({a.at(8).asBool() ? "true" : "false"});
  return out;
}

}  // namespace servertest
