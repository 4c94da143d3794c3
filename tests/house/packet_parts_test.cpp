// A reply whose record sets come in parts: each element an array of packets, slices of its rows in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "house/ConjuntosEmPartes.h"
#include "house/ServerPackets.h"
#include "toolkit/data/Packet.h"
#include "toolkit/data/TClientDataSet.h"

namespace house {
namespace {

// A packet of the budgets numbered from `primeiro`, `quantos` of them.
rpc::Value fatia(int primeiro, int quantos, int tamanho = 10) {
  // Rows are built as one value per field, in the order the fields were added. Every third number
  // gets a null total, so fatia(1, 3) holds 1.5, 3 and null, and the tests cover nulls too.
  vcl::TPacketBuilder b;
  b.AddField("NRORCAEVENTO", vcl::TFieldType::ftString, tamanho);
  b.AddField("VLTOTAL", vcl::TFieldType::ftFloat);
  // With `quantos` at 0 no row is added and the packet carries its fields alone, which the tests
  // use as an empty part.
  for (int n = primeiro; n < primeiro + quantos; ++n) {
    b.AddText(std::to_string(n));
    if (n % 3 == 0) {
      b.AddNull();
    } else {
      b.AddNumber(n * 1.5);
    }
  }
  return rpc::Value(b.Finish());
}

rpc::Value partes(std::vector<rpc::Value> packets) { return rpc::Value(rpc::Value::Array(std::move(packets))); }

// The fields match those of `fatia` with its default size of 10; a packet built with another size
// disagrees with this record.
std::unique_ptr<vcl::TClientDataSet> registro() {
  auto cds = std::make_unique<vcl::TClientDataSet>();
  cds->AddField("NRORCAEVENTO", vcl::TFieldType::ftString, 10);
  cds->AddField("VLTOTAL", vcl::TFieldType::ftFloat);
  return cds;
}

// Each row as "number=value", the value empty when null.
std::vector<std::string> linhas(vcl::TClientDataSet& cds) {
  std::vector<std::string> out;
  // The walk starts from the first row wherever the cursor stood, and leaves it at the end.
  for (cds.First(); !cds.Eof(); cds.Next())
    out.push_back(cds.FieldByName("NRORCAEVENTO")->AsString() + "=" + cds.FieldByName("VLTOTAL")->AsString());
  return out;
}

// The expected rows come from one whole packet loaded the plain way, so a comparison sets parts
// against whole and both sides format numbers alike.
std::vector<std::string> esperadas(int primeiro, int quantos) {
  auto cds = registro();
  CarregaPacote(*cds, fatia(primeiro, quantos));
  return linhas(*cds);
}

TEST(ServerPacketParts, EachRecordSetTakesItsPartsInOrderBesideAWholePacket) {
  auto itens = registro(), totais = registro(), vazio = registro();
  // The first set's parts hold 1 to 9, nothing, 10 to 17 and 18 to 20: twenty rows, with an empty
  // part in the middle. The second element is a bare packet and the third has a single part
  // without rows.
  rpc::Value::Array reply{partes({fatia(1, 9), fatia(10, 0), fatia(10, 8), fatia(18, 3)}), fatia(100, 2),
                          partes({fatia(1, 0)})};
  CarregaPacotes({itens.get(), totais.get(), vazio.get()}, PacotesDe(rpc::Value(std::move(reply)), 3));
  EXPECT_EQ(linhas(*itens), esperadas(1, 20));
  EXPECT_EQ(linhas(*totais), esperadas(100, 2));
  EXPECT_EQ(vazio->RecordCount(), 0);
}

TEST(ServerPacketParts, ABrokenPartChangesNoneOfTheRecords) {
  rpc::Bytes truncada = fatia(5, 4).asBytes();
  // Only the tail is cut, so the packet starts well and fails once its end is read.
  truncada.resize(truncada.size() - 3);
  const std::vector<rpc::Value> quebradas = {
      rpc::Value(truncada), fatia(5, 4, 12),  // another size for the same field
  };
  for (const rpc::Value& quebrada : quebradas) {
    auto a = registro(), b = registro();
    CarregaPacotes({a.get(), b.get()}, {fatia(1, 2), partes({fatia(1, 3)})});
    // The broken part comes last, after a good packet for `a` and a good part for `b`. Every part
    // must therefore be checked before any record changes, or `a` would already hold budget 7.
    EXPECT_THROW(CarregaPacotes({a.get(), b.get()}, {fatia(7, 1), partes({fatia(1, 4), quebrada})}), vcl::EPacketError);
    EXPECT_EQ(linhas(*a), esperadas(1, 2));
    EXPECT_EQ(linhas(*b), esperadas(1, 3));
  }
}

TEST(ServerPacketParts, ARecordSetWithoutPartsOrWithAPartThatIsNoPacketIsAnInvalidReply) {
  // The third case nests an array inside the parts: nesting is refused, not flattened.
  const std::vector<std::pair<rpc::Value, std::string>> casos = {
      {partes({}), "Resposta do servidor de aplicação inválida: conjunto de registros sem nenhuma parte."},
      {partes({fatia(1, 1), rpc::Value(7)}),
       "Resposta do servidor de aplicação inválida: parte de conjunto de registros que não é pacote de dados."},
      {partes({partes({fatia(1, 1)})}),
       "Resposta do servidor de aplicação inválida: parte de conjunto de registros que não é pacote de dados."},
  };
  for (const auto& [conjunto, texto] : casos) {
    // The faulty element follows a good one, and the count of 2 is right, so only the element
    // itself can cause the refusal.
    rpc::Value::Array reply{fatia(1, 1), conjunto};
    try {
      PacotesDe(rpc::Value(std::move(reply)), 2);
      ADD_FAILURE() << texto;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), texto);
    }
  }
}

// A part as the call hands it over: its record set, its order, its packet.
struct Parte {
  std::size_t elemento;
  // Parts of a set are joined by this number, not by arrival. It only has to sort: the tests jump
  // from 0 to 1 << 32.
  std::uint64_t ordem;
  rpc::Value pacote;
};

// Received as the call would: the parts as they arrive, then the reply.
void Recebe(TConjuntosEmPartes& recebidos, std::vector<Parte> chegadas, rpc::Value::Array reply) {
  const auto parte = recebidos.Parte();
  for (Parte& p : chegadas) parte.onPart(p.elemento, p.ordem, std::move(p.pacote));
  // The reply comes after the last part and closes the reception; a bad reply or part is expected
  // to throw before `Recebe` returns.
  recebidos.Completa(rpc::Value(std::move(reply)));
}

TEST(ServerPacketParts, PartsReadAsTheyArriveLoadTheRowsInOrderAfterTheOldOnesAreGone) {
  auto itens = registro(), totais = registro(), vazio = registro();
  // Old rows are loaded first so the test can tell whether they are gone when the new ones open.
  CarregaPacotes({itens.get(), totais.get(), vazio.get()}, {fatia(500, 3), fatia(600, 2), fatia(700, 1)});
  // By order, set 0 gets 1 to 9, then 10 to 17, then 18 and 19, and the reply adds 20. Sets 1 and
  // 2 may have empty arrays in the reply because parts came ahead of it.
  TConjuntosEmPartes recebidos(3);
  // The second range of items arrives first; the reply's own packet follows the parts of its set.
  Recebe(recebidos,
         {{0, std::uint64_t{1} << 32, fatia(10, 8)},
          {0, 0, fatia(1, 9)},
          {1, 0, fatia(100, 2)},
          {0, (std::uint64_t{1} << 32) + 1, fatia(18, 2)},
          {2, 0, fatia(1, 0)}},
         {partes({fatia(20, 1)}), partes({}), partes({})});
  // When the first record opens, the others no longer hold the old list's rows.
  std::vector<bool> outrosAbertos;
  itens->AfterOpen = [&](vcl::TDataSet*) { outrosAbertos = {totais->Active(), vazio->Active()}; };
  recebidos.Carrega({itens.get(), totais.get(), vazio.get()});
  EXPECT_EQ(linhas(*itens), esperadas(1, 20));
  EXPECT_EQ(linhas(*totais), esperadas(100, 2));
  EXPECT_EQ(vazio->RecordCount(), 0);
  // The vector stays empty if the handler never runs, so this also proves that the first record
  // opened.
  EXPECT_EQ(outrosAbertos, (std::vector<bool>{false, false}));
}

// Five record sets of two parts each, the set i's budgets numbered from 100 * i.
void RecebeCinco(TConjuntosEmPartes& recebidos) {
  std::vector<Parte> chegadas;
  rpc::Value::Array reply;
  for (std::size_t i = 0; i < 5; ++i) {
    // Set i has 3 + i rows ahead of the reply and 2 in it, 5 + i in all: set 2 gets 200 to 204,
    // then 205 and 206.
    const int primeiro = 100 * int(i);
    chegadas.push_back({i, 0, fatia(primeiro, 3 + int(i))});
    reply.push_back(partes({fatia(primeiro + 3 + int(i), 2)}));
  }
  Recebe(recebidos, std::move(chegadas), std::move(reply));
}

TEST(ServerPacketParts, TheRecordsLoadInTheirTurnAndAFailedLoadLeavesThoseAfterItClosed) {
  std::vector<std::unique_ptr<vcl::TClientDataSet>> registros;
  std::vector<vcl::TClientDataSet*> destinos;
  std::vector<int> abertos;
  for (int i = 0; i < 5; ++i) {
    registros.push_back(registro());
    destinos.push_back(registros.back().get());
    registros.back()->AfterOpen = [&abertos, i](vcl::TDataSet*) { abertos.push_back(i); };
  }
  {
    TConjuntosEmPartes recebidos(5);
    RecebeCinco(recebidos);
    recebidos.Carrega(destinos);
    EXPECT_EQ(abertos, (std::vector<int>{0, 1, 2, 3, 4}));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(linhas(*registros[std::size_t(i)]), esperadas(100 * i, 5 + i)) << i;
  }
  // The second record's handler fails while the records after it are being joined.
  abertos.clear();
  // This replaces the handler that logged index 1, so a failed run logs only 0.
  registros[1]->AfterOpen = [](vcl::TDataSet*) { throw std::runtime_error("falhou"); };
  TConjuntosEmPartes recebidos(5);
  RecebeCinco(recebidos);
  EXPECT_THROW(recebidos.Carrega(destinos), std::runtime_error);
  EXPECT_EQ(abertos, (std::vector<int>{0}));
  // These records were open after the first run, so being inactive now means the load closed them.
  for (std::size_t i = 2; i < 5; ++i) EXPECT_FALSE(registros[i]->Active()) << i;
}

TEST(ServerPacketParts, ARecordSetReceivedInPartsIsRefusedAsTheSameRecordSetGathered) {
  rpc::Bytes truncada = fatia(5, 4).asBytes();
  truncada.resize(truncada.size() - 3);
  struct Caso {
    const char* nome;
    std::vector<Parte> chegadas;
    rpc::Value::Array reply;
    // Empty marks the case that must fail with EPacketError instead of a fixed text.
    std::string texto;
  };
  const std::vector<Caso> casos = {
      {"sem_partes",
       {{0, 0, fatia(1, 1)}},
       {partes({}), partes({})},
       "Resposta do servidor de aplicação inválida: conjunto de registros sem nenhuma parte."},
      {"parte_que_nao_e_pacote",
       {{1, 0, rpc::Value(7)}},
       {fatia(1, 1), partes({})},
       "Resposta do servidor de aplicação inválida: parte de conjunto de registros que não é pacote de dados."},
      {"conjunto_alem_da_resposta",
       {{2, 0, fatia(1, 1)}},
       {fatia(1, 1), fatia(1, 1)},
       "Resposta do servidor de aplicação inválida: esperados 2 pacotes de dados."},
      {"resposta_curta",
       {},
       {fatia(1, 1)},
       "Resposta do servidor de aplicação inválida: esperados 2 pacotes de dados."},
      {"parte_quebrada", {{1, 1, rpc::Value(truncada)}, {1, 0, fatia(1, 4)}}, {fatia(1, 1), partes({})}, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    auto a = registro(), b = registro();
    // `Carrega` is never called in this test, so these rows must survive whatever the reception
    // does.
    CarregaPacotes({a.get(), b.get()}, {fatia(1, 2), fatia(1, 3)});
    TConjuntosEmPartes recebidos(2);
    try {
      Recebe(recebidos, c.chegadas, c.reply);
      ADD_FAILURE() << "sem erro";
    } catch (const vcl::EPacketError& e) {
      EXPECT_TRUE(c.texto.empty()) << e.what();
      // The broken part arrives first but has order 1, after the good one with order 0; the
      // message counts by order and calls it part 2.
      EXPECT_NE(std::string(e.what()).find("(a parte 2 de 2)"), std::string::npos) << e.what();
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), c.texto);
    }
    EXPECT_EQ(linhas(*a), esperadas(1, 2));
    EXPECT_EQ(linhas(*b), esperadas(1, 3));
  }
}

}  // namespace
}  // namespace house
