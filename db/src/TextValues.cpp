/*
 * Rejects text holding a NUL character before either backend binds it.
 */
#include "Backend.h"
#include "db/Error.h"

namespace db::detail {

void checkNoNul(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) throw Error("a text value cannot hold a NUL character");
}

}  // namespace db::detail
