#include "house/ConjuntosEmPartes.h"

#include <algorithm>
#include <future>
#include <limits>
#include <thread>

#include "ServerPacketTexts.h"
#include "toolkit/data/TClientDataSet.h"

namespace house {

namespace {

// The reply's own values come after every part of their record set.
constexpr std::uint64_t kDaResposta = std::numeric_limits<std::uint64_t>::max();

// Reading a part is copying it and checking its offsets and its texts' UTF-8: a few threads keep pace
// with a loopback transfer, and the parts they hold back at once are bounded, whatever the sender's pace.
constexpr std::size_t kLeitores = 4;
constexpr std::size_t kBytesEmEspera = std::size_t{64} << 20;

std::size_t Leitores() { return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kLeitores); }

}  // namespace

TConjuntosEmPartes::TConjuntosEmPartes(std::size_t n)
    : memoria_(kBytesEmEspera), leitores_(Leitores(), kBytesEmEspera) {
  conjuntos_.reserve(n);
  for (std::size_t i = 0; i < n; ++i) conjuntos_.emplace_back(vcl::TPacketLimits{}, &leitores_, &memoria_);
}

rpc::Client::Parts TConjuntosEmPartes::Parte() {
  const auto recebe = [this](std::size_t elemento, std::uint64_t ordem, rpc::Value&& parte) {
    if (!erro_.empty()) return;
    if (elemento >= conjuntos_.size()) {
      erro_ = "esperados " + std::to_string(conjuntos_.size()) + " pacotes de dados.";
    } else if (!EhPacote(parte)) {
      erro_ = "parte de conjunto de registros que não é pacote de dados.";
    } else {
      conjuntos_[elemento].Add(ordem, parte.takeBytes());
    }
  };
  return {recebe, [this](std::size_t bytes) { return memoria_.Take(bytes); }};
}

void TConjuntosEmPartes::Completa(rpc::Value&& reply) {
  const std::size_t n = conjuntos_.size();
  if (reply.kind() != rpc::Value::Kind::Array || reply.asArray().size() != n)
    RespostaInvalida("esperados " + std::to_string(n) + " pacotes de dados.");
  if (!erro_.empty()) RespostaInvalida(erro_);
  rpc::Value::Array elementos = reply.takeArray();
  for (std::size_t i = 0; i < n; ++i) {
    rpc::Value& e = elementos[i];
    if (EhPacote(e)) {
      conjuntos_[i].Add(kDaResposta, e.takeBytes());
    } else if (e.kind() == rpc::Value::Kind::Array) {
      for (rpc::Value& parte : e.takeArray()) {
        if (!EhPacote(parte)) RespostaInvalida("parte de conjunto de registros que não é pacote de dados.");
        conjuntos_[i].Add(kDaResposta, parte.takeBytes());
      }
    } else {
      RespostaInvalida("elemento que não é pacote de dados.");
    }
    if (conjuntos_[i].PartCount() == 0) RespostaInvalida("conjunto de registros sem nenhuma parte.");
  }
  for (const vcl::TPacketReceiver& c : conjuntos_) c.Check();
  // Every part has been read: the memory kept for those to come is not needed any more.
  memoria_.Release();
}

void TConjuntosEmPartes::JuntaDesde(std::size_t de, std::size_t ate, std::vector<vcl::TPacketContent>& juntos,
                                    std::vector<std::exception_ptr>& falhas) {
  for (std::size_t k = de; k < ate; ++k) {
    try {
      juntos[k] = conjuntos_[k].Join();
    } catch (...) {
      falhas[k] = std::current_exception();
      return;
    }
  }
}

void TConjuntosEmPartes::Carrega(const std::vector<vcl::TClientDataSet*>& destinos) {
  if (destinos.size() != conjuntos_.size())
    RespostaInvalida("esperados " + std::to_string(destinos.size()) + " pacotes de dados.");
  // The old rows' blocks become the new rows' blocks of their size; the parts' blocks, let go as they
  // are joined, go back to the system at once.
  vcl::TBlockReuse reuso;
  for (std::size_t i = 1; i < destinos.size(); ++i) destinos[i]->Close();
  reuso.StopKeeping();
  // The first two (the headers, whose loading runs the screen's handlers, and the items, the bulk of the
  // rows) are joined here one after the other, each on several threads, and loaded (the items, with a key
  // filter in force, building their key index); the rest, smaller, are joined meanwhile on a thread of
  // their own. Each record is still loaded in its turn, and a join that fails throws at its turn, the
  // records after it left closed.
  const std::size_t n = destinos.size();
  std::vector<vcl::TPacketContent> juntos(n);
  std::vector<std::exception_ptr> falhas(n);
  std::future<void> resto;  // after what it fills, so that an unwinding waits for it first
  if (n > 2) resto = std::async(std::launch::async, [this, &juntos, &falhas, n] { JuntaDesde(2, n, juntos, falhas); });
  for (std::size_t i = 0; i < n; ++i) {
    if (i < 2) juntos[i] = conjuntos_[i].Join();
    if (i == 2) resto.get();
    if (falhas[i]) std::rethrow_exception(falhas[i]);
    destinos[i]->LoadContent(std::move(juntos[i]));
  }
  // The old rows' blocks not taken again go back on a thread of their own, and with them the heap's free
  // memory: the parts' bytes, received and let go during the call, and the old rows' smaller blocks,
  // which the new rows' smaller blocks took first.
  reuso.ReleaseInBackground();
}

std::size_t TConjuntosEmPartes::Partes() const {
  std::size_t n = 0;
  for (const vcl::TPacketReceiver& c : conjuntos_) n += c.PartCount();
  return n;
}

std::size_t TConjuntosEmPartes::Bytes() const {
  std::size_t n = 0;
  for (const vcl::TPacketReceiver& c : conjuntos_) n += c.ByteCount();
  return n;
}

}  // namespace house
