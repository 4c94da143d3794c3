/*
 * Builds the ordered field lists of the records: names, types, sizes and update flags. Every
 * layout is a function-local static, built on the first call, even when threads race for it, and
 * handed out by reference, so callers share one list. Field order is part of the contract:
 * RowFill.cpp fills field i from result column i, and its checkColumns compares the query's names
 * and count with the layout. Adding, renaming or moving a field therefore means changing the query
 * that fills it too.
 */
#include "server/Records.h"

namespace oreserver::records {

namespace {

using vcl::TColumnDef;
using vcl::TFieldType;

// The header's fields up to IDTPIJURCLIE take no part in update resolution; its last ten do.
constexpr vcl::TProviderFlags kNone = 0;

// The size is in characters and RowFill cuts longer values to it without an error: with size 4,
// "12345" is kept as "1234". A size of 0 would keep the text whole. The braces fill TColumnDef by
// position, so these helpers are the one place that depends on the order of its members.
TColumnDef text(const char* name, int size, vcl::TProviderFlags flags = vcl::pfDefault) {
  return {name, TFieldType::ftString, size, false, flags};
}
// Differs from text only in the declared type; FieldReads reads both the same way and cuts them to
// the size.
TColumnDef fixed(const char* name, int size, vcl::TProviderFlags flags = vcl::pfDefault) {
  return {name, TFieldType::ftFixedChar, size, false, flags};
}
// Size 0, since a number has no length to cut.
TColumnDef number(const char* name, vcl::TProviderFlags flags = vcl::pfDefault) {
  return {name, TFieldType::ftFloat, 0, false, flags};
}
// Declared apart from number so that the field's definition says it holds a date.
TColumnDef dateTime(const char* name, vcl::TProviderFlags flags = vcl::pfDefault) {
  return {name, TFieldType::ftDateTime, 0, false, flags};
}
// Read as a blob and kept at full length. It takes no flags argument, so a blob field has the
// default ones.
TColumnDef blob(const char* name) { return {name, TFieldType::ftBlob, 0, false, vcl::pfDefault}; }

}  // namespace

// The 61 fields split by position: 0 to 50 carry kNone and 51 to 60 the default flags. A field
// added in the first group needs kNone written out, because leaving the argument off gives it
// pfDefault and makes it take part in update resolution.
const Layout& budgetHeader() {
  static const Layout l{
      text("IDMARCADO", 1, kNone),      text("NRORCAEVENTO", 10, kNone), fixed("NRSEQORCAEVE", 2, kNone),
      text("NMFANTCLIE", 50, kNone),    text("IDSITUORCEVE", 1, kNone),  text("NMTPSERVEVEN", 30, kNone),
      text("NMTIPOEVENTO", 30, kNone),  text("NMCLIEORCEVE", 50, kNone), text("CDFILIAL", 4, kNone),
      text("CDALTEORCEVE", 30, kNone),  dateTime("DTINCLORCEVE", kNone), text("CDOPEINCOREV", 12, kNone),
      text("CDVENDEDOR", 4, kNone),     text("CDTIPOEVENTO", 3, kNone),  text("CDTPSERVEVEN", 3, kNone),
      text("CDCLIENTE", 21, kNone),     text("IDSITCLIOREV", 1, kNone),  dateTime("DTVALIORCEVE", kNone),
      text("DSTITUORCEVE", 100, kNone), number("QTCONVORCEVE", kNone),   number("QTADULORCEVE", kNone),
      number("QTCRIAORCEVE", kNone),    dateTime("DTEVENTO", kNone),     number("QTHREVENTO", kNone),
      text("IDENDENTOREV", 1, kNone),   text("CDPAIS", 4, kNone),        text("SGESTADO", 2, kNone),
      text("CDMUNICIPIO", 4, kNone),    text("CDBAIRRO", 10, kNone),     text("DSENDENTOREV", 50, kNone),
      text("NMBAIENTOREV", 30, kNone),  number("VRDESCORCEVE", kNone),   text("CDMODPGTO", 5, kNone),
      text("CDPRECOBASE", 2, kNone),    text("CDESCOLA", 10, kNone),     text("CDCURSO", 4, kNone),
      text("CDPREBAMOBRA", 2, kNone),   text("NMFILIAL", 30, kNone),     text("NRINSJURCLIE", 20, kNone),
      text("NMRAZSOCCLIE", 50, kNone),  text("NMFANVEN", 50, kNone),     text("NMRAZSOCVEN", 50, kNone),
      text("NMOPERADOR", 40, kNone),    text("NMPAIS", 30, kNone),       text("NMMUNICIPIO", 30, kNone),
      text("NMESCOLA", 40, kNone),      text("NMCURSO", 60, kNone),      text("DSPRECOBASE", 30, kNone),
      text("DSMODPGTO", 100, kNone),    text("DSPREMAOOBRA", 30, kNone), text("IDTPIJURCLIE", 1, kNone),
      fixed("IDTPORCAEVEN", 1),         text("IDTPPGTOOREV", 1),         text("CDCLICONTORC", 21),
      text("NRINSJURCONT", 20),         text("IDTPIJURCONT", 1),         text("NMFANTCONT", 50),
      text("DSREFENDOREV", 50),         number("VRPEREALOREV"),          number("VRPEACREOREV"),
      text("DSCOMPENDORCEVE", 200)};
  return l;
}

// The first three fields, CDFILIAL, NRORCAEVENTO and NRSEQORCAEVE, recur with the same sizes in
// the totals below, and NROPCAITOREV and CDGRTOTAPROD are the codes the option and group totals
// are kept by. Changing a size here without changing it there would cut the same code differently
// in two records.
const Layout& budgetItems() {
  static const Layout l{text("CDFILIAL", 4),      text("NRORCAEVENTO", 10), fixed("NRSEQORCAEVE", 2),
                        text("NRITEMORCEVE", 10), text("CDPRODUTO", 10),    text("CDARVPROD", 20),
                        text("NMPRODUTO", 50),    number("QTITEMORCEVE"),   text("SGUNIDADE", 10),
                        number("VRITEMORCEVE"),   number("VRDESCITOREV"),   number("VRACREITOREV"),
                        text("IDITOREVPROD", 1),  text("NROPCAITOREV", 2),  text("CDGRTOTAPROD", 3)};
  return l;
}

// One total per CDGRTOTAPROD within a budget: the three leading fields name the budget, the fourth
// the group.
const Layout& groupTotals() {
  static const Layout l{text("CDFILIAL", 4), text("NRORCAEVENTO", 10), fixed("NRSEQORCAEVE", 2),
                        text("CDGRTOTAPROD", 3), number("VRTOTALGRUPO")};
  return l;
}

// The same shape as groupTotals, with NROPCAITOREV in the place of the group code.
const Layout& optionTotals() {
  static const Layout l{text("CDFILIAL", 4), text("NRORCAEVENTO", 10), fixed("NRSEQORCAEVE", 2),
                        text("NROPCAITOREV", 2), number("VRTOTALOPCAO")};
  return l;
}

// Three key fields followed by seven numbers. With PartWriter's count of 8 bytes a number, the
// numbers take 56 bytes a row.
const Layout& budgetTotals() {
  static const Layout l{text("CDFILIAL", 4),  text("NRORCAEVENTO", 10), fixed("NRSEQORCAEVE", 2),
                        number("VRTOTALLIQ"), number("VRTOTALOREV"),    number("VRTOTAITEM"),
                        number("VRTOTALMAO"), number("VRSALAORCEVE"),   number("VRDESCONTO"),
                        number("VRACRECIMO")};
  return l;
}

// NRSEQORCAEVE comes first here, ahead of CDFILIAL and NRORCAEVENTO, unlike in the item and total
// records, so a column list copied from one of those queries does not fit.
const Layout& labour() {
  static const Layout l{fixed("NRSEQORCAEVE", 2), text("CDFILIAL", 4),   text("NRORCAEVENTO", 10),
                        text("NRTURNO", 2),       text("DSTURNO", 20),   text("CDARVPROD", 20),
                        text("NMPRODUTO", 50),    text("CDPRODUTO", 10), number("QTPRODMOBRA"),
                        text("CDGRTOTAPROD", 3),  number("VRCOBRMOBRA"), number("VRPAGOMOBRA"),
                        text("SGUNIDADE", 10)};
  return l;
}

const Layout& externalNotes() {
  // The sequence is not fixed-width in this record.
  static const Layout l{text("CDFILIAL", 4), text("NRORCAEVENTO", 10), text("NRSEQORCAEVE", 2), blob("TXOBSEXTOREV")};
  return l;
}

// CDDEPTO and NMDEPTO follow the budget's key, so one budget can have a row for each department.
// The note is a blob and is not cut.
const Layout& internalNotes() {
  static const Layout l{text("CDFILIAL", 4), text("NRORCAEVENTO", 10), fixed("NRSEQORCAEVE", 2),
                        text("CDDEPTO", 3),  text("NMDEPTO", 30),      blob("TXOBSINTOREV")};
  return l;
}

// DTVALRESESAL is the one field here that is not a text.
const Layout& halls() {
  static const Layout l{text("CDSALAOEVEN", 3), text("NMSALAOEVEN", 50), text("IDSITAGENSAL", 1),
                        text("NRRESERSALAO", 2), dateTime("DTVALRESESAL")};
  return l;
}

const Layout& executionParams() {
  static const Layout l{text("IDGERREQEXECORE", 1), text("CDPBASEITEM", 2), text("IDTPPRODPEDOREV", 1),
                        text("IDORIGPRUNITORE", 1)};
  return l;
}

// Carries no CDFILIAL, and the sequence is the last field rather than the third.
const Layout& originalBudget() {
  static const Layout l{text("NRORCAEVENTO", 10), text("IDSITUORCEVE", 1), dateTime("DTEVENTO"),
                        fixed("NRSEQORCAEVE", 2)};
  return l;
}

const Layout& orderParams() {
  static const Layout l{text("IDOBRTPOPPED", 1), text("CDTIPOOPER", 2)};
  return l;
}

// CDERRO has room for 500 characters here but 100 in branchErrors; a longer message loses its end.
const Layout& executionErrors() {
  static const Layout l{text("CDTABELA", 20), text("CDERRO", 500)};
  return l;
}

// CDDEPTPEDORC and CDFILIPEDORC are as wide as CDDEPTO and CDFILIAL in orderLines.
const Layout& productsWithoutDepartment() {
  static const Layout l{text("CDPRODUTO", 10), text("CDARVPROD", 20), text("NMPRODUTO", 50), text("CDDEPTPEDORC", 3),
                        text("CDFILIPEDORC", 4)};
  return l;
}

// All eight fields are texts, the order numbers included, so leading zeros survive.
const Layout& productionOrders() {
  static const Layout l{text("NRORDPROD", 10), text("CDARVPROD", 20),   text("NMPRODUTO", 50),
                        text("NRPEDIDO", 10),  text("CDPRODUTO", 10),   text("NRSUBORDPROD", 1),
                        text("CDFILIAL", 4),   text("NRORCAEVENTO", 10)};
  return l;
}

const Layout& shippedOrders() {
  static const Layout l{text("MSG", 30), text("NRORCAEVENTO", 10)};
  return l;
}

const Layout& pendingBudgets() {
  static const Layout l{text("NRORCAEVENTO", 10), text("IDTIPODEPTO", 1)};
  return l;
}

// CDARVPROD and NMPRODUTO are shorter here, 15 and 30 characters, than the 20 and 50 of the other
// records that hold them, so a long product name arrives cut at 30.
const Layout& productsWithoutPrice() {
  static const Layout l{text("CDARVPROD", 15), text("NMPRODUTO", 30)};
  return l;
}

// CDFILIAL takes 10 characters here and 4 elsewhere.
const Layout& branchErrors() {
  static const Layout l{text("CDERRO", 100), text("CDFILIAL", 10)};
  return l;
}

const Layout& childBudgets() {
  static const Layout l{text("NRORCAEVENTO", 10)};
  return l;
}

// A text in spite of the QT prefix that number fields carry in other records: the query has to
// return it as the text to show.
const Layout& increasedItems() {
  static const Layout l{text("QTITEMNEG", 20)};
  return l;
}

const Layout& newOrder() {
  static const Layout l{text("PEDIDO_NOVO", 10)};
  return l;
}

// The quantity, unit price and line total are numbers; the other eight fields are texts,
// NRSEQORCAEVE being fixed-width.
const Layout& orderLines() {
  static const Layout l{text("CDFILIAL", 4),     text("NRORCAEVENTO", 10), fixed("NRSEQORCAEVE", 2),
                        text("IDTIPOPEDIDO", 1), text("CDDEPTO", 3),       text("CDPRODUTO", 10),
                        text("CDARVPROD", 20),   text("NMPRODUTO", 50),    number("QTITEMPEDIDO"),
                        number("VRUNITPEDIDO"),  number("VRTOTITPED")};
  return l;
}

// Starts with the sequence alone, without CDFILIAL or NRORCAEVENTO, so the rows do not say which
// budget they belong to; the caller has to know it.
const Layout& executionLog() {
  static const Layout l{fixed("NRSEQORCAEVE", 2), text("IDTPEXECORE", 1),    dateTime("DTEXECORCA"),
                        text("CDOPERADOR", 12),   text("NMOPERADOR", 40),    text("CDFILIPROC", 4),
                        text("NRPEDIDO", 10),     text("IDTPPRODPEDOREV", 1)};
  return l;
}

}  // namespace oreserver::records
