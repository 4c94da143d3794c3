/*
 * Checks the field declarations of the header and detail records as plain data, with no screen or
 * database. Each test takes the declaration lists and compares names, positions, kinds, sizes,
 * labels, formats and flags with fixed expectations, finding single fields by name through
 * FindDecl. A change to a declaration that is meant has to be made here too.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "budgetdetail/DetailFields.h"
#include "budgetlist/HeaderFields.h"

namespace ore02900 {
namespace {

TEST(ScreenRecords, FieldNamesAreUniqueInEachRecord) {
  for (auto decls : {OrcaEventoFields(), ItemOrcaEvenFields(), TotalGrupoFields(), TotalOpcaoFields(),
                     TotalOrcaFields(), ItMaoObraFields(), ObsExtOrcaEvFields(), ObsIntOrcaEvFields(),
                     SalaoEvenFields(), ParamOrcaEveFields(), EndeNovoClieFields()}) {
    // A new set for each record: the same name may appear in several records, such as
    // NRSEQORCAEVE, but only once within one. insert reports false in second for a repeated name.
    std::set<std::string_view> names;
    for (const auto& s : decls) EXPECT_TRUE(names.insert(s.Name).second) << s.Name;
  }
}

TEST(ScreenRecords, HeaderRecordHasItsSixtyThreeFieldsInOrder) {
  const auto h = OrcaEventoFields();
  // The size is asserted first because the fixed positions below would read past the end of a
  // shorter list. A field added before CDFILIAL would move it from 8 to 9 and fail here.
  ASSERT_EQ(h.size(), 63u);
  EXPECT_EQ(h.front().Name, "IDMARCADO");
  EXPECT_EQ(h[8].Name, "CDFILIAL");
  EXPECT_EQ(h[50].Name, "DSCLIENTEORCA");
  EXPECT_EQ(h.back().Name, "DSCOMPENDORCEVE");
}

// The header's fields that the grid, the pages and the server's update resolution depend on.
TEST(ScreenRecords, HeaderFieldsCarryTheirLabelsSizesAndFlags) {
  // Floats have size 0, as only text has a length. Update is independent of Visible: IDTPORCAEVEN
  // is hidden but updated, NRORCAEVENTO is shown but not updated, and the two calculated fields
  // are not updated.
  struct Case {
    const char* name;
    FieldKind kind;
    int size;
    const char* label;
    bool visible, update, calculated;
  } cases[] = {
      {"IDMARCADO", FieldKind::Text, 1, "3", false, false, false},
      {"NRORCAEVENTO", FieldKind::Text, 10, "Nr. Orçamento", true, false, false},
      {"NRSEQORCAEVE", FieldKind::FixedText, 2, "Seq.", true, false, false},
      {"IDSITUORCEVE", FieldKind::Text, 1, "Situação", true, false, false},
      {"NMTIPOEVENTO", FieldKind::Text, 30, "Tipo do Evento", true, false, false},
      {"NMCLIEORCEVE", FieldKind::Text, 50, "Cliente", false, false, false},
      {"QTHREVENTO", FieldKind::Float, 0, "", false, false, false},
      {"DSCLIENTEORCA", FieldKind::Text, 60, "Cliente", false, false, true},
      {"DSORCAEVEN", FieldKind::Text, 60, "", false, false, true},
      {"IDTPORCAEVEN", FieldKind::FixedText, 1, "", false, true, false},
      {"VRPEREALOREV", FieldKind::Float, 0, "", false, true, false},
      {"DSCOMPENDORCEVE", FieldKind::Text, 200, "", false, true, false},
  };
  for (const auto& c : cases) {
    const FieldDecl* s = FindDecl(OrcaEventoFields(), c.name);
    // FindDecl gives null for a name that is not declared, and the checks below read through the
    // pointer.
    ASSERT_NE(s, nullptr) << c.name;
    EXPECT_EQ(s->Kind, c.kind) << c.name;
    EXPECT_EQ(s->Size, c.size) << c.name;
    EXPECT_EQ(s->Label, c.label) << c.name;
    EXPECT_EQ(s->Visible, c.visible) << c.name;
    EXPECT_EQ(s->Update, c.update) << c.name;
    EXPECT_EQ(s->Calculated, c.calculated) << c.name;
  }
  EXPECT_EQ(FindDecl(OrcaEventoFields(), "DSMODPGTO")->DisplayWidth, 100);
}

TEST(ScreenRecords, DetailFieldsCarryTheirFormatsAndLabels) {
  // Each case names its own record, because these fields come from several. The empty label of
  // VRTOTALITEM is intended: the items grid gives that column its title, "Vr. Total". Quantities
  // carry three decimals and money two.
  struct Case {
    FieldDecls decls;
    const char* name;
    const char* label;
    const char* format;
    bool visible;
  } cases[] = {
      {ItemOrcaEvenFields(), "CDARVPROD", "Produto", "", true},
      {ItemOrcaEvenFields(), "QTITEMORCEVE", "Quantidade", "#,##0.000", true},
      {ItemOrcaEvenFields(), "VRITEMORCEVE", "Preço Unitário", "#,##0.00", true},
      {ItemOrcaEvenFields(), "VRTOTALITEM", "", "#,##0.00", true},
      {ItemOrcaEvenFields(), "IDITOREVPROD", "", "", false},
      {ItMaoObraFields(), "NRTURNO", "Equipe", "", true},
      {ItMaoObraFields(), "VRCOBRMOBRA", "Valor Cobrado", "#,##0.00", true},
      {ItMaoObraFields(), "VRPAGOMOBRA", "", "#,##0.00", false},
      {TotalGrupoFields(), "VRTOTALGRUPO", "", "#,##0.00", true},
  };
  for (const auto& c : cases) {
    const FieldDecl* s = FindDecl(c.decls, c.name);
    ASSERT_NE(s, nullptr) << c.name;
    EXPECT_EQ(s->Label, c.label) << c.name;
    // The pattern uses a comma for thousands and a point for decimals, whatever the screen shows:
    // 1500 appears as 1.500,00 in the labour grid.
    EXPECT_EQ(s->DisplayFormat, c.format) << c.name;
    EXPECT_EQ(s->Visible, c.visible) << c.name;
  }
  // The item total is worked out on the client and not delivered as a stored value, so it has to
  // stay marked as calculated.
  EXPECT_TRUE(FindDecl(ItemOrcaEvenFields(), "VRTOTALITEM")->Calculated);
  EXPECT_EQ(ItMaoObraFields().front().Name, "NRSEQORCAEVE");
  // External notes hold a variable sequence, every other keyed record a fixed one.
  EXPECT_EQ(FindDecl(ObsExtOrcaEvFields(), "NRSEQORCAEVE")->Kind, FieldKind::Text);
  EXPECT_EQ(FindDecl(ObsIntOrcaEvFields(), "NRSEQORCAEVE")->Kind, FieldKind::FixedText);
  // The two long text fields differ in kind: the internal note is a Blob, while the reference
  // point of the new client's address is a Memo.
  EXPECT_EQ(FindDecl(ObsIntOrcaEvFields(), "TXOBSINTOREV")->Kind, FieldKind::Blob);
  EXPECT_EQ(FindDecl(EndeNovoClieFields(), "DSPTOREFEORE")->Kind, FieldKind::Memo);
  EXPECT_EQ(EndeNovoClieFields().size(), 29u);
}

}  // namespace
}  // namespace ore02900
