// The schema as each database reports it after creation: the same tables, columns, kinds, sizes, keys
// and indexes on SQLite and PostgreSQL, and the same rules enforced.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "db/Connection.h"
#include "db/Error.h"
#include "db/Statement.h"
#include "server/Schema.h"
#include "support/TestDatabase.h"

namespace {

using oreserver::schema::ColumnType;

// One line per fact, sorted, so that two databases compare as two texts and a difference reads plainly.
using Facts = std::vector<std::string>;

// toupper is undefined for negative values, hence the cast to unsigned char first.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// "VARCHAR(n)", "TEXT", "INTEGER", "REAL" or "BLOB" from either database's own type names.
std::string normalType(std::string type, std::int64_t length) {
  // Both databases' type names are reduced to one vocabulary, so that the same column gives the
  // same text: BIGINT and INTEGER become INTEGER, BLOB and BYTEA become BLOB.
  type = upper(type);
  if (type.starts_with("VARCHAR") || type == "CHARACTER VARYING") {
    // A length of 0 means the caller has none, as with SQLite, which keeps it inside the type
    // name: in "VARCHAR(30)" the brackets are at 7 and 10, so substr(8, 2) gives 30. PostgreSQL
    // reports it separately.
    if (length == 0) {
      const auto open = type.find('('), close = type.find(')');
      if (open != std::string::npos) length = std::stoll(type.substr(open + 1, close - open - 1));
    }
    return "VARCHAR(" + std::to_string(length) + ")";
  }
  if (type == "TEXT") return "TEXT";
  if (type == "INTEGER" || type == "BIGINT") return "INTEGER";
  if (type == "DOUBLE PRECISION") return "REAL";
  if (type == "BLOB" || type == "BYTEA") return "BLOB";
  // A type not listed above keeps its name behind a question mark, so it shows up in the
  // comparison instead of passing for a known one.
  return "?" + type;
}

// One line per foreign key of `table` from rows of (key id, parent table, column, parent column) in the
// order of each key's columns.
void addForeignKeys(db::Statement& fks, const std::string& table, Facts& facts) {
  // Rows with the same key id are gathered into one line: the first writes the heading and each
  // adds a pair, so a key of two columns reads "CHILD references PARENT: A->X B->Y".
  std::map<std::int64_t, std::string> foreign;
  while (fks.next()) {
    auto& line = foreign[fks.getInt64(0)];
    if (line.empty()) line = table + " references " + upper(fks.getString(1)) + ":";
    line += " " + upper(fks.getString(2)) + "->" + upper(fks.getString(3));
  }
  // The id only groups the rows and stays out of the text, since each database numbers its keys in
  // its own way.
  for (const auto& [id, line] : foreign) facts.push_back(line);
}

Facts sqliteFacts(db::Connection& db) {
  Facts facts;
  for (const auto& t : oreserver::schema::tables()) {
    const std::string table(t.name);
    auto columns = db.prepare("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?) ORDER BY cid");
    columns.bind(1, table);
    int position = 0;
    // SQLite's pk is the column's place in the key counted from 1, or 0 outside it. The map sorts
    // by that place, so the key is listed in its own order even where the table declares its
    // columns in another.
    std::map<std::int64_t, std::string> key;
    while (columns.next()) {
      // The position is counted here and not taken from the database, so that both readers number
      // from 1 without gaps. It also makes column order part of the comparison.
      facts.push_back(table + " column " + std::to_string(++position) + " " + upper(columns.getString(0)) + " " +
                      normalType(columns.getString(1), 0) + (columns.getInt64(2) ? " NOT NULL" : ""));
      if (columns.getInt64(3) > 0) key[columns.getInt64(3)] = upper(columns.getString(0));
    }
    std::string pk;
    for (const auto& [order, name] : key) pk += " " + name;
    facts.push_back(table + " primary key" + pk);

    auto fks = db.prepare("SELECT id, \"table\", \"from\", \"to\" FROM pragma_foreign_key_list(?) ORDER BY id, seq");
    fks.bind(1, table);
    addForeignKeys(fks, table, facts);

    // Origin 'c' keeps the indexes made by CREATE INDEX and leaves out those SQLite makes itself
    // for keys, matching the exclusion of primary keys on the PostgreSQL side.
    auto indexes = db.prepare("SELECT name, \"unique\" FROM pragma_index_list(?) WHERE origin = 'c'");
    indexes.bind(1, table);
    while (indexes.next()) {
      std::string line = table + " index " + upper(indexes.getString(0)) + (indexes.getInt64(1) ? " unique" : "") + ":";
      auto parts = db.prepare("SELECT name FROM pragma_index_info(?) ORDER BY seqno");
      parts.bind(1, indexes.getString(0));
      while (parts.next()) line += " " + upper(parts.getString(0));
      facts.push_back(line);
    }
  }
  // Indexes and keys come back in an order each database chooses; sorting removes that difference.
  std::sort(facts.begin(), facts.end());
  return facts;
}

// The same facts from PostgreSQL's catalogs. Names are looked up with lower(?) because PostgreSQL
// folds unquoted names to lower case, and upper() brings them back to the form the SQLite reader
// gives.
Facts postgresFacts(db::Connection& db) {
  Facts facts;
  for (const auto& t : oreserver::schema::tables()) {
    const std::string table(t.name);
    // The length is NULL for types that are not character types; COALESCE turns it into the 0 that
    // normalType takes as unknown. current_schema() keeps out tables of the same name in other
    // schemas.
    auto columns = db.prepare(
        "SELECT column_name, data_type, COALESCE(character_maximum_length, 0), is_nullable "
        "FROM information_schema.columns WHERE table_schema = current_schema() AND table_name = lower(?) "
        "ORDER BY ordinal_position");
    columns.bind(1, table);
    int position = 0;
    while (columns.next()) {
      facts.push_back(table + " column " + std::to_string(++position) + " " + upper(columns.getString(0)) + " " +
                      normalType(columns.getString(1), columns.getInt64(2)) +
                      (columns.getText(3) == "NO" ? " NOT NULL" : ""));
    }
    // indkey holds column numbers in key order. WITH ORDINALITY keeps that order through the join,
    // which would otherwise be free to return the columns in any order.
    auto key = db.prepare(
        "SELECT a.attname FROM pg_index i "
        "JOIN LATERAL unnest(i.indkey) WITH ORDINALITY AS k(attnum, ord) ON true "
        "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.attnum "
        "WHERE i.indrelid = lower(?)::regclass AND i.indisprimary ORDER BY k.ord");
    key.bind(1, table);
    std::string pk;
    while (key.next()) pk += " " + upper(key.getString(0));
    facts.push_back(table + " primary key" + pk);

    // Unnesting conkey and confkey together pairs each child column with the parent column at the
    // same place, giving the four columns addForeignKeys reads.
    auto fks = db.prepare(
        "SELECT c.oid, r.relname, fa.attname, ra.attname FROM pg_constraint c "
        "JOIN pg_class r ON r.oid = c.confrelid "
        "JOIN LATERAL unnest(c.conkey, c.confkey) WITH ORDINALITY AS k(fk, rk, ord) ON true "
        "JOIN pg_attribute fa ON fa.attrelid = c.conrelid AND fa.attnum = k.fk "
        "JOIN pg_attribute ra ON ra.attrelid = c.confrelid AND ra.attnum = k.rk "
        "WHERE c.contype = 'f' AND c.conrelid = lower(?)::regclass ORDER BY c.oid, k.ord");
    fks.bind(1, table);
    addForeignKeys(fks, table, facts);

    auto indexes = db.prepare(
        "SELECT x.relname, i.indisunique, a.attname FROM pg_index i "
        "JOIN pg_class x ON x.oid = i.indexrelid "
        "JOIN LATERAL unnest(i.indkey) WITH ORDINALITY AS k(attnum, ord) ON true "
        "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.attnum "
        "WHERE i.indrelid = lower(?)::regclass AND NOT i.indisprimary ORDER BY x.relname, k.ord");
    indexes.bind(1, table);
    // The query gives one row per index column, so the rows are gathered by index name: the first
    // starts the line and each one adds its column.
    std::map<std::string, std::string> lines;
    while (indexes.next()) {
      const std::string name = upper(indexes.getString(0));
      auto& line = lines[name];
      if (line.empty()) line = table + " index " + name + (indexes.getText(1) == "t" ? " unique" : "") + ":";
      line += " " + upper(indexes.getString(2));
    }
    for (const auto& [name, line] : lines) facts.push_back(line);
  }
  // Foreign keys of one table to the same parent are told apart by their columns, not by their order.
  std::sort(facts.begin(), facts.end());
  return facts;
}

// As one text with a line per fact, a mismatch is shown by the test as differing lines.
std::string joined(const Facts& facts) {
  std::ostringstream out;
  for (const auto& f : facts) out << f << '\n';
  return out.str();
}

TEST(Schema, IsCreatedAlikeOnSqliteAndPostgresql) {
  ORE_FRESH_DATABASE_OR_SKIP(sqliteUrl, "sqlite");
  ORE_FRESH_DATABASE_OR_SKIP(postgresUrl, "postgresql");
  auto sqlite = db::open(sqliteUrl);
  auto postgres = db::open(postgresUrl);
  oreserver::schema::create(sqlite);
  oreserver::schema::create(postgres);
  const Facts s = sqliteFacts(sqlite);
  const Facts p = postgresFacts(postgres);
  EXPECT_EQ(joined(s), joined(p));
  // Every table of the description is there with all its columns.
  std::size_t columns = 0;
  for (const auto& t : oreserver::schema::tables()) columns += t.columns.size();
  // Two databases lacking the same column would still compare equal, so the count is also checked
  // against the description. Only column facts contain " column " between spaces.
  EXPECT_EQ(static_cast<std::size_t>(std::count_if(
                s.begin(), s.end(), [](const std::string& f) { return f.find(" column ") != std::string::npos; })),
            columns);
}

// The database is left empty by SetUp: some tests look at it before any schema exists, or create
// an older version.
class SchemaRules : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    ORE_FRESH_DATABASE_OR_SKIP(url, GetParam());
    db_.emplace(db::open(url));
  }
  db::Connection& db() { return *db_; }
  std::optional<db::Connection> db_;
};

TEST_P(SchemaRules, CreatesOnceAndRecordsItsVersion) {
  EXPECT_FALSE(oreserver::schema::exists(db()));
  EXPECT_EQ(oreserver::schema::installedVersion(db()), 0);
  oreserver::schema::create(db());
  EXPECT_TRUE(oreserver::schema::exists(db()));
  EXPECT_EQ(oreserver::schema::installedVersion(db()), oreserver::schema::kVersion);
  // Creating over an existing schema is refused and must leave the recorded version as it was.
  EXPECT_THROW(oreserver::schema::create(db()), db::Error);
  EXPECT_EQ(oreserver::schema::installedVersion(db()), oreserver::schema::kVersion);
}

TEST_P(SchemaRules, TextSizesCountCharactersAndAreEnforced) {
  oreserver::schema::create(db());
  auto insert = db().prepare("INSERT INTO PAIS (CDPAIS, NMPAIS) VALUES (?, ?)");
  // NMPAIS holds 30 characters: 30 accented letters are 60 bytes and still fit.
  const std::string thirty = [] {
    std::string s;
    for (int i = 0; i < 30; ++i) s += "ã";
    return s;
  }();
  EXPECT_NO_THROW(insert.bindAll("0001", thirty).exec());
  // The databases may classify an oversized text differently, so only a lost connection is ruled
  // out as the reason for the refusal.
  try {
    insert.bindAll("0002", thirty + "x").exec();
    ADD_FAILURE() << "31 characters were stored in a 30-character column";
  } catch (const db::Error& e) {
    EXPECT_NE(e.kind(), db::ErrorKind::Connection) << e.what();
  }
  EXPECT_THROW(insert.bindAll("00003", "Código longo").exec(), db::Error);
}

TEST_P(SchemaRules, ForeignKeysAndRequiredColumnsAreEnforced) {
  oreserver::schema::create(db());
  struct Case {
    const char* what;
    const char* sql;
  };
  const std::vector<Case> cases = {
      {"municipality of an unknown state",
       "INSERT INTO MUNICIPIO (CDPAIS, SGESTADO, CDMUNICIPIO, NMMUNICIPIO) "
       "VALUES ('1058', 'SP', '5030', 'São Paulo')"},
      {"grant to an unknown operator", "INSERT INTO OPERFILI (CDOPERADOR, CDFILIAL) VALUES ('NOBODY', '0001')"},
      {"branch without a name", "INSERT INTO FILIAL (CDFILIAL) VALUES ('0001')"},
  };
  for (const auto& c : cases) {
    // All cases run on one connection, so each refused statement must leave it usable for the
    // next. The kind is checked too, since a misspelt statement would also throw.
    try {
      db().exec(c.sql);
      ADD_FAILURE() << c.what << " was stored";
    } catch (const db::Error& e) {
      EXPECT_EQ(e.kind(), db::ErrorKind::Constraint) << c.what << ": " << e.what();
    }
  }
}

Facts factsOf(db::Connection& db) { return db.dialect() == "sqlite" ? sqliteFacts(db) : postgresFacts(db); }

TEST_P(SchemaRules, AnOlderSchemaIsUpgradedToTheOneCreatedNowAndKeepsItsRows) {
  ORE_FRESH_DATABASE_OR_SKIP(freshUrl, GetParam());
  // Starts from version 1. The PARAMEXPED insert below fails here and the identical one succeeds
  // after the upgrade, which shows that the upgrade brought the table.
  oreserver::schema::create(db(), 1);
  db().exec("INSERT INTO FILIAL (CDFILIAL, NMFILIAL) VALUES ('0001', 'Buffet Central')");
  db().exec("INSERT INTO PARAMPEDIDO (CDFILIAL, IDOBRTPOPPED) VALUES ('0001', 'N')");
  EXPECT_THROW(db().exec("INSERT INTO PARAMEXPED (CDFILIAL, IDCUSEXP) VALUES ('0001', 'F')"), db::Error);

  // upgrade returns the version it found, not the one it reached: 1 here, and kVersion when run
  // again at the end.
  EXPECT_EQ(oreserver::schema::upgrade(db()), 1);
  EXPECT_EQ(oreserver::schema::installedVersion(db()), oreserver::schema::kVersion);
  auto fresh = db::open(freshUrl);
  oreserver::schema::create(fresh);
  // Facts include column positions, so the upgraded tables must match new ones in column order as
  // well.
  EXPECT_EQ(joined(factsOf(db())), joined(factsOf(fresh)));
  // The row stored before is there, its new columns empty, and the new tables take rows.
  auto row = db().prepare("SELECT IDOBRTPOPPED, CDSERIEPED FROM PARAMPEDIDO WHERE CDFILIAL = '0001'");
  ASSERT_TRUE(row.next());
  EXPECT_EQ(row.getText(0), "N");
  EXPECT_TRUE(row.isNull(1));
  EXPECT_NO_THROW(db().exec("INSERT INTO PARAMEXPED (CDFILIAL, IDCUSEXP) VALUES ('0001', 'F')"));
  // A second upgrade finds nothing to do.
  EXPECT_EQ(oreserver::schema::upgrade(db()), oreserver::schema::kVersion);
}

INSTANTIATE_TEST_SUITE_P(Backends, SchemaRules, ::testing::ValuesIn(support::backends()), support::backendName);

// Checks the description itself and needs no database.
TEST(SchemaDescription, EveryKeyAndReferenceNamesRealColumns) {
  for (const auto& t : oreserver::schema::tables()) {
    for (const auto& k : t.primaryKey) {
      const auto* column = t.find(k);
      ASSERT_NE(column, nullptr) << t.name << " key " << k;
      // PostgreSQL makes key columns required by itself; SQLite only when they say so.
      EXPECT_TRUE(column->notNull) << t.name << " key " << k;
    }
    for (const auto& fk : t.foreignKeys) {
      const auto* parent = oreserver::schema::findTable(fk.table);
      ASSERT_NE(parent, nullptr) << t.name << " refers to " << fk.table;
      // This has to stop the test on a mismatch, because the loop below uses one index for both
      // lists.
      ASSERT_EQ(fk.columns.size(), fk.referenced.size()) << t.name << " -> " << fk.table;
      for (std::size_t i = 0; i < fk.columns.size(); ++i) {
        const auto* from = t.find(fk.columns[i]);
        const auto* to = parent->find(fk.referenced[i]);
        ASSERT_NE(from, nullptr) << t.name << "." << fk.columns[i];
        ASSERT_NE(to, nullptr) << fk.table << "." << fk.referenced[i];
        // A reference with another type or size than its parent column could not hold every value
        // of it.
        EXPECT_EQ(from->type, to->type) << t.name << "." << fk.columns[i];
        EXPECT_EQ(from->size, to->size) << t.name << "." << fk.columns[i];
      }
    }
    // The versions in a table may only stay level or rise from column to column: 1, 1, 2 passes,
    // while 1, 2, 1 fails at the third.
    int lastSince = 1;
    for (const auto& c : t.columns) {
      if (c.type == ColumnType::Text) {
        EXPECT_GT(c.size, 0) << t.name << "." << c.name;
      }
      // An upgrade appends columns to a table that holds rows: they come last, in version order, and may
      // be empty.
      if (c.since > t.since) {
        EXPECT_FALSE(c.notNull) << t.name << "." << c.name;
      }
      EXPECT_GE(c.since, lastSince) << t.name << "." << c.name;
      lastSince = c.since;
      EXPECT_LE(c.since, oreserver::schema::kVersion) << t.name << "." << c.name;
    }
    for (const auto& fk : t.foreignKeys) {
      // A reference added with a column goes into that column's ADD COLUMN.
      if (fk.since > t.since) {
        // A reference written inside ADD COLUMN can cover only the column being added, so it must
        // have exactly one, introduced in the same version.
        ASSERT_EQ(fk.columns.size(), 1u) << t.name << " -> " << fk.table;
        EXPECT_EQ(t.find(fk.columns[0])->since, fk.since) << t.name << "." << fk.columns[0];
      }
    }
  }
}

}  // namespace
