#pragma once
// Marks of the budget list: the value a toggle gives, how the marked count follows it, and which image
// and text colour a row is drawn with.
#include <string>
#include <string_view>

#include "toolkit/ui/Types.h"

namespace ore02900 {

inline constexpr const char* kMarcado = "S";
inline constexpr const char* kDesmarcado = "N";

struct Alternancia {
  std::string Valor;  // the new IDMARCADO
  int Delta;          // what the marked count changes by
};

// "S" becomes "N" (one mark less); anything else, the empty text included, becomes "S" (one more).
Alternancia AlternaMarca(std::string_view idMarcado);

enum class ImagemMarca { Nenhuma, Check, Uncheck, Descheck };

// "S" the ticked box, "N" the empty box, the empty text the greyed box, anything else no image.
ImagemMarca ImagemDe(std::string_view idMarcado);

// Approved budgets ("2") are written in red in every column.
inline constexpr vcl::TColor kCorAprovado = vcl::RGB(255, 0, 0);
bool DestacaSituacao(std::string_view idSituOrcEve);

}  // namespace ore02900
