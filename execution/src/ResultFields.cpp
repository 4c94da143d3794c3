/*
 * Declares the columns of the record sets that TRegistrosExecucao creates: type and size, with
 * label, width and format for those shown to the operator. The helpers hidden, shown and number
 * build the common shapes, and a column that fits none of them is written out as a FieldDecl. The
 * arrays are compile-time constants with static storage, and the functions at the end hand them
 * out as FieldDecls. A column name here must match the string given to FieldByName elsewhere.
 */
#include "execution/ResultFields.h"

#include <array>

#include "budgetdetail/DetailFields.h"

namespace ore02900 {
namespace {

using K = FieldKind;

// Leaves Label and Visible at the FieldDecl defaults; shown sets both.
constexpr FieldDecl hidden(std::string_view name, int size) { return {.Name = name, .Kind = K::Text, .Size = size}; }
constexpr FieldDecl shown(std::string_view name, int size, std::string_view label, int displayWidth = 0) {
  // Designated initialisers must follow the order in which FieldDecl declares its members, or the
  // code does not compile.
  return {.Name = name, .Kind = K::Text, .Size = size, .Label = label, .Visible = true, .DisplayWidth = displayWidth};
}

// The stored CDERRO is a code; the text handler set in TRegistrosExecucao shows the catalogue's
// words in its place.
constexpr std::array kErro = {shown("CDTABELA", 20, "Tabela"), shown("CDERRO", 500, "Erro")};

constexpr std::array kProdSemDep = {
    hidden("CDPRODUTO", 10),   shown("CDARVPROD", 20, "Código"), shown("NMPRODUTO", 50, "Nome do Produto"),
    hidden("CDDEPTPEDORC", 3), hidden("CDFILIPEDORC", 4),
};

constexpr std::array kPedidoOp = {
    shown("NRORDPROD", 10, "Nr. Op.", 12),
    shown("CDARVPROD", 20, "Código"),
    shown("NMPRODUTO", 50, "Nome do Produto"),
    hidden("NRPEDIDO", 10),
    hidden("CDPRODUTO", 10),
    hidden("NRSUBORDPROD", 1),
    hidden("CDFILIAL", 4),
    FieldDecl{.Name = "NRORCAEVENTO", .Kind = K::Text, .Size = 10, .Visible = true},
};

constexpr std::array kMsgPedExp = {hidden("MSG", 30), shown("NRORCAEVENTO", 10, "Orçamento")};

constexpr std::array kOrcaPendente = {shown("NRORCAEVENTO", 10, "Orçamento", 12), hidden("IDTIPODEPTO", 1)};

constexpr std::array kErroProd = {shown("CDARVPROD", 15, "Código"), shown("NMPRODUTO", 30, "Nome")};

constexpr std::array kErroFil = {shown("CDERRO", 100, "Erro"), shown("CDFILIAL", 10, "Filial")};

constexpr std::array kVerifOrcaExec = {shown("NRORCAEVENTO", 10, "Nr. Orçamento")};

// Text, not a number: QuantidadeItensNeg does the conversion and rejects what is not numeric.
// Three record sets share this layout: cdsExpItemNeg, cdsOpItemNeg and cdsMatprimaItemNeg.
constexpr std::array kItemNeg = {hidden("QTITEMNEG", 20)};

constexpr std::array kTpOperPed = {hidden("IDOBRTPOPPED", 1), hidden("CDTIPOOPER", 2)};

constexpr std::array kPedidoNovo = {hidden("PEDIDO_NOVO", 10)};

// NRSEQORCAEVE is two characters wide, the form in which ConsultaPedidoAlterado compares a
// sequence with "00"; a lone "0" would count as different.
constexpr std::array kVerifcaOrcaOrig = {
    hidden("NRORCAEVENTO", 10),
    hidden("IDSITUORCEVE", 1),
    FieldDecl{.Name = "DTEVENTO", .Kind = K::DateTime},
    FieldDecl{.Name = "NRSEQORCAEVE", .Kind = K::FixedText, .Size = 2},
};

constexpr FieldDecl number(std::string_view name, std::string_view label, std::string_view format) {
  return {.Name = name, .Kind = K::Float, .Label = label, .Visible = true, .DisplayFormat = format};
}

constexpr std::array kPedidoSimulado = {
    hidden("CDFILIAL", 4),
    shown("NRORCAEVENTO", 10, "Orçamento"),
    FieldDecl{.Name = "NRSEQORCAEVE", .Kind = K::FixedText, .Size = 2, .Label = "Seq.", .Visible = true},
    shown("IDTIPOPEDIDO", 1, "Tipo", 10),
    shown("CDDEPTO", 3, "Depto."),
    hidden("CDPRODUTO", 10),
    // Narrower than their sizes, so that the prices fit beside them in the report.
    shown("CDARVPROD", 20, "Código", 12),
    shown("NMPRODUTO", 50, "Nome do Produto", 32),
    number("QTITEMPEDIDO", "Quantidade", kFmtQuantidade),
    number("VRUNITPEDIDO", "Preço Unitário", kFmtValor),
    number("VRTOTITPED", "Vr. Total", kFmtValor),
};

// Size is what is stored and DisplayWidth what is shown: IDTPEXECORE holds one character but is 12
// wide, because its text handler shows a catalogue word. In the date format nn stands for the
// minutes, as mm is the month.
constexpr std::array kHistoricoExec = {
    FieldDecl{.Name = "NRSEQORCAEVE", .Kind = K::FixedText, .Size = 2, .Label = "Seq.", .Visible = true},
    shown("IDTPEXECORE", 1, "Execução", 12),
    FieldDecl{.Name = "DTEXECORCA",
              .Kind = K::DateTime,
              .Label = "Data/Hora",
              .Visible = true,
              .DisplayFormat = "dd/mm/yyyy hh:nn",
              .DisplayWidth = 17},
    hidden("CDOPERADOR", 12),
    shown("NMOPERADOR", 40, "Operador", 24),
    shown("CDFILIPROC", 4, "Filial"),
    shown("NRPEDIDO", 10, "Pedido"),
    shown("IDTPPRODPEDOREV", 1, "Método", 20),
};

}  // namespace

FieldDecls PedidoSimuladoFields() { return kPedidoSimulado; }
FieldDecls HistoricoExecFields() { return kHistoricoExec; }
FieldDecls ErroFields() { return kErro; }
FieldDecls ProdSemDepFields() { return kProdSemDep; }
FieldDecls PedidoOpFields() { return kPedidoOp; }
FieldDecls MsgPedExpFields() { return kMsgPedExp; }
FieldDecls OrcaPendenteFields() { return kOrcaPendente; }
FieldDecls ErroProdFields() { return kErroProd; }
FieldDecls ErroFilFields() { return kErroFil; }
FieldDecls VerifOrcaExecFields() { return kVerifOrcaExec; }
FieldDecls ItemNegFields() { return kItemNeg; }
FieldDecls TpOperPedFields() { return kTpOperPed; }
FieldDecls PedidoNovoFields() { return kPedidoNovo; }
FieldDecls VerifcaOrcaOrigFields() { return kVerifcaOrcaOrig; }

}  // namespace ore02900
