#pragma once
// The file's bytes gathered in one buffer that is reused throughout, handed on whenever it holds a piece.
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

namespace ore00610::planilha {

class TBlocoPlanilha {
 public:
  using TSaida = std::function<void(std::string_view)>;

  // Pieces of about 1 MiB: measured on ext4, writing a file in pieces of this size costs the kernel what
  // one write of the whole file does, where pieces of 256 KiB cost a third more and pieces of 4 MiB, no
  // longer in the cache, more again.
  static constexpr std::size_t kPedaco = 1u << 20;

  explicit TBlocoPlanilha(const TSaida& saida) : saida_(saida), dados_(new char[capacidade_]) {}
  TBlocoPlanilha(const TBlocoPlanilha&) = delete;
  TBlocoPlanilha& operator=(const TBlocoPlanilha&) = delete;

  // Room for `n` more bytes; Ate then keeps what was written up to the given end.
  char* Espaco(std::size_t n) {
    if (capacidade_ - usados_ < n) Abre(n);
    return dados_.get() + usados_;
  }
  void Ate(const char* fim) { usados_ = std::size_t(fim - dados_.get()); }

  void FimDeLinha() {
    char* p = Espaco(2);
    p[0] = '\r';
    p[1] = '\n';
    usados_ += 2;
    if (usados_ >= kPedaco) Esvazia();
  }
  void Esvazia() {
    if (usados_ > 0) saida_(std::string_view(dados_.get(), usados_));
    usados_ = 0;
  }

 private:
  // A row's fields fit in what is left over a piece; a longer one gets a buffer of its size.
  void Abre(std::size_t n) {
    Esvazia();
    if (capacidade_ < n) {
      dados_.reset(new char[n]);
      capacidade_ = n;
    }
  }

  const TSaida& saida_;
  std::size_t capacidade_ = kPedaco + (64u << 10);
  std::unique_ptr<char[]> dados_;
  std::size_t usados_ = 0;
};

}  // namespace ore00610::planilha
