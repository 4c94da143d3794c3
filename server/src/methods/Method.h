#pragma once
// What a remote method sees: the session's database connection inside the call's transaction, the
// session's operator, and its positional arguments.
#include <string>
#include <string_view>
#include <vector>

#include "db/Connection.h"
#include "records/PartWriter.h"
#include "rpc/Listener.h"
#include "rpc/Value.h"

namespace oreserver {

class ConnectionPool;

class MethodContext {
 public:
  MethodContext(db::Connection& db, ConnectionPool& pool, const std::string& operatorCode, rpc::ReplyParts& parts,
                records::PartLimits partLimits)
      : db_(db), pool_(pool), operator_(operatorCode), parts_(parts), partLimits_(partLimits) {}

  // The call's connection, borrowed from the server's pool for this call, inside its transaction.
  db::Connection& db() { return db_; }
  // Further connections borrowed from the same pool, for reads that run side by side (see SharedSnapshot).
  ConnectionPool& pool() { return pool_; }
  const std::string& operatorCode() const { return operator_; }
  // Where a method sends parts of its result ahead of the reply, and how large each may be.
  rpc::ReplyParts& parts() { return parts_; }
  records::PartLimits partLimits() const { return partLimits_; }

  // Throws Refusal with a text for the operator unless the branch is granted to the session's operator.
  void requireBranch(const std::string& branch);

  // Ends the call's write transaction with a rollback instead of a commit, the reply still going out: a
  // call that found a fact blocking it answers the fact and leaves the database as it was.
  void discardWrites() { discardWrites_ = true; }
  bool writesDiscarded() const { return discardWrites_; }

 private:
  db::Connection& db_;
  ConnectionPool& pool_;
  const std::string& operator_;
  rpc::ReplyParts& parts_;
  const records::PartLimits partLimits_;
  bool discardWrites_ = false;
};

using Method = rpc::Value (*)(MethodContext& context, const std::vector<rpc::Value>& args);

// How the session runs a method's transaction.
enum class TransactionKind {
  Read,    // one read-only snapshot
  Write,   // takes the write lock (SQLite BEGIN IMMEDIATE; PostgreSQL read committed, the method locking
           // the rows it changes); commits whole or changes nothing; rerun when the database reports a
           // deadlock or a lock it could not get in time
  DryRun,  // as Write, but always rolled back: what it wrote, numbers included, is undone
};

struct MethodEntry {
  Method run;
  TransactionKind transaction;
};

// The remote object's methods by name; null for a name it does not have.
const MethodEntry* findMethod(std::string_view name);

// Argument checks shared by the methods; each throws std::invalid_argument with a text that names the
// method and the argument.
void expectArguments(std::string_view method, const std::vector<rpc::Value>& args, std::size_t count);
std::string textArgument(std::string_view method, const std::vector<rpc::Value>& args, std::size_t index,
                         std::string_view name);

}  // namespace oreserver
