#pragma once
// The statements one PostgreSQL connection keeps prepared on its server, whichever db::Statement runs
// them: the server code prepares its statements anew on every call, and a text prepared once per
// connection is parsed once, and planned once when the server finds a generic plan as good as the
// ones it makes for the values (after a few runs; a cursor's declaration is planned on every run). A
// text runs unnamed the first time the connection sees it, so that a statement run only once costs no
// extra round trip; from the second time on it runs prepared. The least recently used ones are let go beyond a bound, so that the server's memory for
// them stays bounded however many texts a connection meets.
#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace db::detail {

class StatementCache {
 public:
  explicit StatementCache(std::size_t capacity) : capacity_(capacity) {}

  struct Slot {
    std::string name;    // empty: run the text unnamed
    bool fresh = false;  // the name is new: prepare it on the server before running it
  };
  // How to run the statement `key` names (its text and its parameters' types) this time; a fresh name
  // counts as prepared from now on, so the caller forgets it when preparing fails. Names are "ore_s"
  // and a number, never taken from outside input.
  Slot use(const std::string& key);
  // The statement is no longer what the cache thought: it failed to prepare (`onServer` false), or the
  // server refuses its plan now (`onServer` true: its name goes to the names to release).
  void forget(const std::string& key, bool onServer);
  // Keeps nothing any more; the caller releases every statement on the server at once.
  void clear();
  // The names let go since the last call, for the caller to release on the server.
  std::vector<std::string> takeReleased();

 private:
  struct Entry {
    std::string key;
    std::string name;  // empty while the text was seen only once
  };
  std::size_t capacity_;
  long named_ = 0;
  std::list<Entry> entries_;  // the most recently used first
  std::unordered_map<std::string_view, std::list<Entry>::iterator> byKey_;
  std::vector<std::string> released_;
};

}  // namespace db::detail
