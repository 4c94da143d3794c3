/*
 * Holds the field layouts of the budget's detail records as constant tables, built by a few small
 * helpers that differ in which attributes they set. Each table is private to this unit and leaves
 * it through one accessor at the end. The names are a contract: the detail step reads values by
 * them, the grids and edits bind to them, and the budget filter compares NRORCAEVENTO and
 * NRSEQORCAEVE, so the filtered records must carry both. Labels given here also serve as grid
 * headings where a column brings no title of its own.
 */
#include "budgetdetail/DetailFields.h"

#include <array>

namespace ore02900 {
namespace {

using K = FieldKind;

// Sets neither label nor visibility, so such a field keeps the defaults of FieldDecl; a grid that
// shows one has to bring its own title.
constexpr FieldDecl text(std::string_view name, int size) { return {.Name = name, .Kind = K::Text, .Size = size}; }
constexpr FieldDecl fixed(std::string_view name, int size) {
  return {.Name = name, .Kind = K::FixedText, .Size = size};
}
// For fields meant to be seen. The label matters beyond this table, because a grid column without
// a title takes its heading from it.
constexpr FieldDecl shown(std::string_view name, K kind, int size, std::string_view label,
                          std::string_view format = {}) {
  return {.Name = name, .Kind = kind, .Size = size, .Label = label, .Visible = true, .DisplayFormat = format};
}
// A visible amount without a label; the format stays empty unless one is passed, as in the budget
// totals, whose edits carry their own display format.
constexpr FieldDecl number(std::string_view name, std::string_view format = {}) {
  return {.Name = name, .Kind = K::Float, .Visible = true, .DisplayFormat = format};
}

// VRTOTALITEM is the one calculated field: it does not come with the data but is filled per row by
// the calc-fields handler from QTITEMORCEVE, VRITEMORCEVE, VRDESCITOREV and VRACREITOREV. Renaming
// any of these four breaks that handler's lookup by name.
constexpr std::array kItem = {
    text("CDFILIAL", 4),
    text("NRORCAEVENTO", 10),
    fixed("NRSEQORCAEVE", 2),
    text("NRITEMORCEVE", 10),
    text("CDPRODUTO", 10),
    shown("CDARVPROD", K::Text, 20, "Produto"),
    shown("NMPRODUTO", K::Text, 50, "Nome do Produto"),
    shown("QTITEMORCEVE", K::Float, 0, "Quantidade", kFmtQuantidade),
    shown("SGUNIDADE", K::Text, 10, "Un."),
    shown("VRITEMORCEVE", K::Float, 0, "Preço Unitário", kFmtValor),
    shown("VRDESCITOREV", K::Float, 0, "Vr. Desc.", kFmtValor),
    shown("VRACREITOREV", K::Float, 0, "Vr. Acres.", kFmtValor),
    FieldDecl{.Name = "VRTOTALITEM", .Kind = K::Float, .Visible = true, .DisplayFormat = kFmtValor, .Calculated = true},
    text("IDITOREVPROD", 1),
    shown("NROPCAITOREV", K::Text, 2, "Opção"),
    shown("CDGRTOTAPROD", K::Text, 3, "Tot."),
};

constexpr std::array kTotalGrupo = {
    text("CDFILIAL", 4),     text("NRORCAEVENTO", 10),          fixed("NRSEQORCAEVE", 2),
    text("CDGRTOTAPROD", 3), number("VRTOTALGRUPO", kFmtValor),
};

constexpr std::array kTotalOpcao = {
    text("CDFILIAL", 4),     text("NRORCAEVENTO", 10),          fixed("NRSEQORCAEVE", 2),
    text("NROPCAITOREV", 2), number("VRTOTALOPCAO", kFmtValor),
};

// The seven amounts are looked up by exactly these spellings when the totals are shown, so they
// have to change together with the detail step.
constexpr std::array kTotalOrca = {
    text("CDFILIAL", 4),   text("NRORCAEVENTO", 10), fixed("NRSEQORCAEVE", 2), number("VRTOTALLIQ"),
    number("VRTOTALOREV"), number("VRTOTAITEM"),     number("VRTOTALMAO"),     number("VRSALAORCEVE"),
    number("VRDESCONTO"),  number("VRACRECIMO"),
};

// The sequence comes first in this record, as the server's query gives it.
constexpr std::array kMaoObra = {
    fixed("NRSEQORCAEVE", 2),
    text("CDFILIAL", 4),
    text("NRORCAEVENTO", 10),
    shown("NRTURNO", K::Text, 2, "Equipe"),
    shown("DSTURNO", K::Text, 20, "Descrição da Equipe"),
    shown("CDARVPROD", K::Text, 20, "Mão de Obra"),
    shown("NMPRODUTO", K::Text, 50, "Descrição da Mão de Obra"),
    text("CDPRODUTO", 10),
    shown("QTPRODMOBRA", K::Float, 0, "Quantidade"),
    shown("CDGRTOTAPROD", K::Text, 3, "Totalizador"),
    shown("VRCOBRMOBRA", K::Float, 0, "Valor Cobrado", kFmtValor),
    FieldDecl{.Name = "VRPAGOMOBRA", .Kind = K::Float, .DisplayFormat = kFmtValor},
    text("SGUNIDADE", 10),
};

constexpr std::array kObsExt = {
    text("CDFILIAL", 4),
    text("NRORCAEVENTO", 10),
    text("NRSEQORCAEVE", 2),
    FieldDecl{.Name = "TXOBSEXTOREV", .Kind = K::Blob, .Visible = true},
};

constexpr std::array kObsInt = {
    text("CDFILIAL", 4), text("NRORCAEVENTO", 10), fixed("NRSEQORCAEVE", 2),
    text("CDDEPTO", 3),  text("NMDEPTO", 30),      FieldDecl{.Name = "TXOBSINTOREV", .Kind = K::Blob, .Visible = true},
};

// No budget key here, so this record cannot be narrowed by the budget filter; it is emptied and
// loaded again for the current budget instead. IDSITAGENSAL holds a one-letter code, which a
// get-text handler turns into a message for display.
constexpr std::array kSalao = {
    text("CDSALAOEVEN", 3),
    text("NMSALAOEVEN", 50),
    text("IDSITAGENSAL", 1),
    text("NRRESERSALAO", 2),
    FieldDecl{.Name = "DTVALRESESAL", .Kind = K::DateTime, .Visible = true, .DisplayFormat = "dd/mm/yyyy"},
};

constexpr std::array kParam = {
    text("IDGERREQEXECORE", 1),
    text("CDPBASEITEM", 2),
    text("IDTPPRODPEDOREV", 1),
    text("IDORIGPRUNITORE", 1),
};

constexpr std::array kEndeNovoClie = {
    text("CDFILIAL", 4),
    text("NRORCAEVENTO", 10),
    text("NRSEQORCAEVE", 2),
    text("NRINSJURORCA", 20),
    text("IDTPINJUORCA", 1),
    text("CDPAIS", 4),
    text("SGESTADO", 2),
    text("CDMUNICIPIO", 4),
    text("DSENDECLIORE", 50),
    text("NMBAIRCLIORE", 30),
    text("DSCOENDCLORE", 200),
    text("NRCEPCLIEORE", 15),
    text("NRTELEXCLIOR", 25),
    text("NRRAMACLIORE", 4),
    text("NRTELECLIORE", 25),
    text("NRFAXCLIEORE", 25),
    text("NMCONTCLIORE", 30),
    text("NRTELECLIOR1", 25),
    text("NRRAMACLIOR1", 4),
    text("CDBAIRRO", 10),
    text("NRCELCLIORE1", 25),
    text("NRTELERESOR1", 25),
    FieldDecl{.Name = "DSPTOREFEORE", .Kind = K::Memo},
    text("DSEMAILCLOR1", 50),
    text("DSEMAILCLOR2", 50),
    text("NMPAIS", 30),
    text("NMMUNICIPIO", 30),
    text("NMRAZSOCCLIE", 50),
    text("NMFANTCLIE", 50),
};

}  // namespace

FieldDecls ItemOrcaEvenFields() { return kItem; }
FieldDecls TotalGrupoFields() { return kTotalGrupo; }
FieldDecls TotalOpcaoFields() { return kTotalOpcao; }
FieldDecls TotalOrcaFields() { return kTotalOrca; }
FieldDecls ItMaoObraFields() { return kMaoObra; }
FieldDecls ObsExtOrcaEvFields() { return kObsExt; }
FieldDecls ObsIntOrcaEvFields() { return kObsInt; }
FieldDecls SalaoEvenFields() { return kSalao; }
FieldDecls ParamOrcaEveFields() { return kParam; }
FieldDecls EndeNovoClieFields() { return kEndeNovoClie; }

}  // namespace ore02900
