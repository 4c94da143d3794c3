/*
 * Holds the header record's fields as one compile-time table and hands it out as a view. The names
 * are a contract: the grid, the key lookup and the calculated texts fetch fields by these
 * literals, so renaming a row means changing them too. DSCLIENTEORCA and DSORCAEVEN are
 * calculated, filled by cdsOrcaEventoCalcFields from other fields of the same row. The 60
 * characters of DSORCAEVEN equal kTamCaption, the length its text is cut to, so the two must
 * change together. The grid also takes its column titles from the labels here.
 */
#include "budgetlist/HeaderFields.h"

#include <array>

namespace ore02900 {
namespace {

using K = FieldKind;

// Only the budget type fields and the second client's data take part in the server's update
// resolution; the rest is read-only information joined in by the server's query.
constexpr std::array<FieldDecl, 63> kFields = {{
    {"IDMARCADO", K::Text, 1, "3"},
    {"NRORCAEVENTO", K::Text, 10, "Nr. Orçamento", true},
    {"NRSEQORCAEVE", K::FixedText, 2, "Seq.", true},
    {"NMFANTCLIE", K::Text, 50, "Cliente", true},
    {"IDSITUORCEVE", K::Text, 1, "Situação", true},
    {"NMTPSERVEVEN", K::Text, 30, "Tipo de Serviço", true},
    {"NMTIPOEVENTO", K::Text, 30, "Tipo do Evento", true},
    {"NMCLIEORCEVE", K::Text, 50, "Cliente"},
    {"CDFILIAL", K::Text, 4},
    {"CDALTEORCEVE", K::Text, 30},
    {"DTINCLORCEVE", K::DateTime},
    {"CDOPEINCOREV", K::Text, 12},
    {"CDVENDEDOR", K::Text, 4},
    {"CDTIPOEVENTO", K::Text, 3},
    {"CDTPSERVEVEN", K::Text, 3},
    {"CDCLIENTE", K::Text, 21},
    {"IDSITCLIOREV", K::Text, 1},
    {"DTVALIORCEVE", K::DateTime},
    {"DSTITUORCEVE", K::Text, 100},
    {"QTCONVORCEVE", K::Float},
    {"QTADULORCEVE", K::Float},
    {"QTCRIAORCEVE", K::Float},
    {"DTEVENTO", K::DateTime},
    {"QTHREVENTO", K::Float},
    {"IDENDENTOREV", K::Text, 1},
    {"CDPAIS", K::Text, 4},
    {"SGESTADO", K::Text, 2},
    {"CDMUNICIPIO", K::Text, 4},
    {"CDBAIRRO", K::Text, 10},
    {"DSENDENTOREV", K::Text, 50},
    {"NMBAIENTOREV", K::Text, 30},
    {"VRDESCORCEVE", K::Float},
    {"CDMODPGTO", K::Text, 5},
    {"CDPRECOBASE", K::Text, 2},
    {"CDESCOLA", K::Text, 10},
    {"CDCURSO", K::Text, 4},
    {"CDPREBAMOBRA", K::Text, 2},
    {"NMFILIAL", K::Text, 30},
    {"NRINSJURCLIE", K::Text, 20},
    {"NMRAZSOCCLIE", K::Text, 50},
    {"NMFANVEN", K::Text, 50},
    {"NMRAZSOCVEN", K::Text, 50},
    {"NMOPERADOR", K::Text, 40},
    {"NMPAIS", K::Text, 30},
    {"NMMUNICIPIO", K::Text, 30},
    {"NMESCOLA", K::Text, 40},
    {"NMCURSO", K::Text, 60},
    {"DSPRECOBASE", K::Text, 30},
    {"DSMODPGTO", K::Text, 100, {}, false, false, {}, false, 100},
    {"DSPREMAOOBRA", K::Text, 30},
    {"DSCLIENTEORCA", K::Text, 60, "Cliente", false, false, {}, true},
    {"DSORCAEVEN", K::Text, 60, {}, false, false, {}, true},
    {"IDTPIJURCLIE", K::Text, 1},
    {"IDTPORCAEVEN", K::FixedText, 1, {}, false, true},
    {"IDTPPGTOOREV", K::Text, 1, {}, false, true},
    {"CDCLICONTORC", K::Text, 21, {}, false, true},
    {"NRINSJURCONT", K::Text, 20, {}, false, true},
    {"IDTPIJURCONT", K::Text, 1, {}, false, true},
    {"NMFANTCONT", K::Text, 50, {}, false, true},
    {"DSREFENDOREV", K::Text, 50, {}, false, true},
    {"VRPEREALOREV", K::Float, 0, {}, false, true},
    {"VRPEACREOREV", K::Float, 0, {}, false, true},
    {"DSCOMPENDORCEVE", K::Text, 200, {}, false, true},
}};

}  // namespace

// The view points at static storage, so it stays valid for the whole run and callers cannot alter
// the rows. The table's stated size of 63 must follow its rows: one row too many does not compile,
// while one too few leaves a nameless Text field at the end.
FieldDecls OrcaEventoFields() { return kFields; }

}  // namespace ore02900
