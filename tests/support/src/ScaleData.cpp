/*
 * Fills a database with as many budgets as the scale asks for, each with its items, one team, two
 * labour rows and two notes. The base fixture is made first, then a separate connection inserts
 * everything through six prepared statements in a single transaction. Values come from the loop
 * counters alone, so the same scale gives the same rows.
 */
#include "support/ScaleData.h"

#include <cstdio>

#include "db/Connection.h"
#include "db/Transaction.h"
#include "support/Fixture.h"

namespace support {

void buildScaleData(const std::string& url, const Scale& scale) {
  support::makeFixture(url);
  db::Connection db = db::open(url);
  db::Transaction transaction(db);
  // The eleven placeholders are filled by position in the loop below, so a column added here needs
  // its value at the same place there.
  auto budget = db.prepare(
      "INSERT INTO ORCAEVENTO (CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE, IDSITUORCEVE, DTINCLORCEVE, CDOPEINCOREV, "
      "CDVENDEDOR, CDTIPOEVENTO, CDTPSERVEVEN, CDCLIENTE, IDSITCLIOREV, DTVALIORCEVE, DSTITUORCEVE, QTCONVORCEVE, "
      "QTADULORCEVE, QTCRIAORCEVE, DTEVENTO, QTHREVENTO, IDENDENTOREV, CDPAIS, SGESTADO, CDMUNICIPIO, "
      "DSENDENTOREV, NMBAIENTOREV, VRDESCORCEVE, CDMODPGTO, CDPRECOBASE, CDPREBAMOBRA, IDTPORCAEVEN, IDTPPGTOOREV) "
      "VALUES ('0001', ?, '00', '3', 46300, 'DIGIT', ?, ?, '001', ?, 'C', ?, ?, ?, ?, ?, ?, 5, 'C', '1058', 'SP', "
      "'5030', 'Rua das Flores, 10', 'Jardins', ?, '01', '01', '02', 'E', 'N')");
  auto item = db.prepare(
      "INSERT INTO ITEMORCAEVE (CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE, NRITEMORCEVE, CDPRODUTO, QTITEMORCEVE, "
      "VRITEMORCEVE, VRDESCITOREV, VRACREITOREV, IDITOREVPROD, NROPCAITOREV, CDGRTOTAPROD) "
      "VALUES ('0001', ?, '00', ?, ?, ?, ?, ?, 0, 'N', ?, ?)");
  auto team = db.prepare(
      "INSERT INTO TURNOORCAEVE (CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE, NRTURNO, DSTURNO) "
      "VALUES ('0001', ?, '00', '01', 'Equipe de salão')");
  auto labour = db.prepare(
      "INSERT INTO MOBRAORCAEVE (CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE, NRTURNO, CDPRODUTO, QTPRODMOBRA, "
      "CDGRTOTAPROD, VRCOBRMOBRA, VRPAGOMOBRA) VALUES ('0001', ?, '00', '01', ?, ?, '004', ?, ?)");
  auto external = db.prepare(
      "INSERT INTO OBSEXTORCAEVE (CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE, TXOBSEXTOREV) VALUES ('0001', ?, '00', ?)");
  auto internal = db.prepare(
      "INSERT INTO OBSINTORCAEVE (CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE, CDDEPTO, TXOBSINTOREV) "
      "VALUES ('0001', ?, '00', '001', ?)");
  const char* const products[] = {"10001", "10002", "10003", "10004", "10005"};
  const char* const clients[] = {"1001", "1002", "1003", "1004"};
  const char* const eventTypes[] = {"001", "002", "003", "004"};
  const std::string note = "{\\rtf1\\ansi Montagem às 17h; cardápio conforme contrato.}";
  // The note is bound as bytes, not as text, and the same bytes serve both note tables.
  const auto noteBytes = db::Bytes(reinterpret_cast<const std::byte*>(note.data()), note.size());
  char number[16], itemNumber[16];
  for (int b = 0; b < scale.budgets; ++b) {
    // Budget 0 becomes "0000001000"; the ten digits and the terminator fit the buffer.
    std::snprintf(number, sizeof number, "%010d", 1000 + b);
    // Days repeat after 700 budgets: 0 and 700 both fall on 46400.
    const double day = 46400 + b % 700;
    // Budget 5 gets seller "0001", type "002", client "1002", validity 46375, event 46405.8 and
    // discount 5. Type and client share the index b % 4, so they always come in the same pairs.
    budget.bindAll(std::string(number), b % 3 == 0 ? "0002" : "0001", eventTypes[b % 4], clients[b % 4], day - 30,
                   "Evento de escala " + std::to_string(b), 100.0 + b % 300, 80.0 + b % 200, 20.0, day + 0.8,
                   double(b % 50));
    budget.exec();
    for (int i = 0; i < scale.itemsPerBudget; ++i) {
      std::snprintf(itemNumber, sizeof itemNumber, "%03d", i + 1);
      // The product also shifts with the budget, so consecutive budgets start on different ones.
      // Item index 16 of budget 0 is product "10002" with quantity 31, price 32, discount 2.5,
      // option "02" and group "002"; options change to "02" from the sixteenth item on.
      item.bindAll(std::string(number), std::string(itemNumber), products[(b + i) % 5], 1.0 + (i % 10) * 5,
                   10.0 + (i * 7 % 90), i % 4 == 0 ? 2.5 : 0.0, i < 15 ? "01" : "02", i % 2 ? "001" : "002");
      item.exec();
    }
    team.bindAll(std::string(number)).exec();
    // Both labour rows carry the NRTURNO '01' of the team inserted just before.
    labour.bindAll(std::string(number), "20001", 10.0, 1500.0, 1000.0).exec();
    labour.bindAll(std::string(number), "20003", 2.0, 300.0, 200.0).exec();
    external.bindAll(std::string(number), noteBytes).exec();
    internal.bindAll(std::string(number), noteBytes).exec();
  }
  transaction.commit();
}

}  // namespace support
