// Edits: typing character by character through OnChange, length and case rules, read-only edits,
// masked edits and memos.

#include <string>
#include <vector>

#include "Fixture.h"

using namespace vcl;

namespace {

// Each test adds edits to a shown form and types into them through the headless system, which
// sends the characters one at a time, and then compares the resulting text. TypeInto() clicks the
// control first, while Type() and Press() go to whatever has the focus, so those two depend on an
// earlier focus move.
class EditTest : public toolkit_test::ToolkitTest {
 protected:
  EditTest() {
    form = NewForm();
    form->Show();
  }
  template <class T>
  T* Add() {
    auto* c = new T(form);
    c->SetParent(form);
    return c;
  }
  TForm* form = nullptr;
};

TEST_F(EditTest, EveryTypedCharacterRunsOnChange) {
  auto* edt = Add<TEdit>();
  std::vector<std::string> seen;
  edt->OnChange = [&](TObject*) { seen.push_back(edt->Text()); };
  ui->TypeInto(*edt, "Sé1");
  EXPECT_EQ(seen, (std::vector<std::string>{"S", "Sé", "Sé1"}));
  ui->Press(VK_BACK);
  EXPECT_EQ(edt->Text(), "Sé");
  // Setting the same text runs nothing; another text runs OnChange once.
  edt->SetText("Sé");
  edt->SetText("0001");
  // Three typed characters, one Backspace and the change to "0001" make five; setting "Sé" again
  // adds nothing.
  EXPECT_EQ(seen.size(), 5u);
}

TEST_F(EditTest, LengthCaseAndReadOnlyRules) {
  struct Case {
    int maxLength;
    TEditCharCase charCase;
    bool readOnly;
    const char* typed;
    const char* text;
  };
  // The length counts characters, not bytes: "ORÇ 123456" is ten characters although Ç takes two
  // bytes in UTF-8, and three ã fit into a limit of 3. A limit of 0 means no limit, and a
  // read-only edit ignores the typing.
  const Case cases[] = {
      {10, TEditCharCase::ecUpperCase, false, "orç 123456789", "ORÇ 123456"},
      {0, TEditCharCase::ecLowerCase, false, "ÁGUA", "água"},
      {0, TEditCharCase::ecNormal, true, "abc", ""},
      {3, TEditCharCase::ecNormal, false, "ããããã", "ããã"},
  };
  for (const Case& c : cases) {
    auto* edt = Add<TEdit>();
    edt->SetMaxLength(c.maxLength);
    edt->SetCharCase(c.charCase);
    edt->SetReadOnly(c.readOnly);
    ui->TypeInto(*edt, c.typed);
    EXPECT_EQ(edt->Text(), c.text) << c.typed;
  }
}

TEST_F(EditTest, EnteringByTabSelectsAllSoTypingReplacesTheText) {
  auto* first = Add<TEdit>();
  auto* second = Add<TEdit>();
  second->SetText("0001");
  ui->Focus(*first);
  ui->Press(VK_TAB);
  ASSERT_TRUE(second->Focused());
  ui->Type("02");
  EXPECT_EQ(second->Text(), "02");
  // A click puts the caret at the end instead.
  ui->TypeInto(*first, "x");
  // The edit was left with "02", and the caret goes behind it without selecting it, so the 3 is
  // appended.
  ui->TypeInto(*second, "3");
  EXPECT_EQ(second->Text(), "023");
}

TEST_F(EditTest, TypingGoesOnlyToAControlThatTakesInput) {
  auto* edt = Add<TEdit>();
  ui->Focus(*edt);
  // Disabled after taking the focus, because a disabled edit would refuse it and the test would
  // then not reach the typing.
  edt->SetEnabled(false);
  EXPECT_FALSE(ui->Type("a"));
  EXPECT_EQ(edt->Text(), "");
}

TEST_F(EditTest, KeysTypeTheirCharacterUnlessAHandlerConsumesThem) {
  auto* edt = Add<TEdit>();
  ui->Focus(*edt);
  // Letter keys carry the capital's code, so without Shift this types "a". Ctrl+C below types
  // nothing.
  ui->Press('A');
  ui->Press('B', ssShift);
  ui->Press(VK_SPACE);
  ui->Press('C', ssCtrl);
  EXPECT_EQ(edt->Text(), "aB ");
  edt->OnKeyDown = [](TObject*, WORD& key, TShiftState) { key = 0; };
  ui->Press('D');
  EXPECT_EQ(edt->Text(), "aB ");
}

TEST_F(EditTest, KeyPreviewLetsTheFormSeeKeysFirst) {
  auto* edt = Add<TEdit>();
  std::vector<std::string> order;
  form->KeyPreview = true;
  form->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
    order.push_back("form");
    // F9 is consumed here, so the edit does not see it and the second key adds just one "form" to
    // the order.
    if (key == VK_F9) key = 0;
  };
  edt->OnKeyDown = [&](TObject*, WORD&, TShiftState) { order.push_back("edit"); };
  ui->Focus(*edt);
  ui->Press(VK_RETURN);
  ui->Press(VK_F9);
  EXPECT_EQ(order, (std::vector<std::string>{"form", "edit", "form"}));
}

// text is what Text() returns and editText is what the edit displays, including literals and
// blanks that have not been filled in.
struct MaskCase {
  const char* mask;
  const char* typed;
  const char* text;
  const char* editText;
};

TEST_F(EditTest, MaskedEditsTakeOnlyWhatTheMaskAllows) {
  // A mask has three parts: the pattern, whether Text() keeps the literals, and the blank
  // character. "0930" in "!00:00;0; " displays as 09:30 but reads back as 0930, while the pattern
  // with 1 returns its dots and dash. Characters that do not fit, such as the "-" in "a-b" or the
  // fifth letter of "abcdef", are dropped, and an empty mask accepts anything.
  const MaskCase cases[] = {
      {">aaaa;0; ", "ab1c", "AB1C", "AB1C"},
      {">aaaa;0; ", "a-b", "AB", "AB  "},
      {">aaaa;0; ", "abcdef", "ABCD", "ABCD"},
      {"!00:00;0; ", "0930", "0930", "09:30"},
      {"!00:00;0; ", "9x", "9", "9 :  "},
      {"999.999.999-99;1;_", "12345678901", "123.456.789-01", "123.456.789-01"},
      {"999.999.999-99;1;_", "123", "123", "123.___.___-__"},
      {"", "free-text", "free-text", "free-text"},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + " typed " + c.typed);
    auto* med = Add<TMaskEdit>();
    med->SetEditMask(c.mask);
    ui->TypeInto(*med, c.typed);
    EXPECT_EQ(med->Text(), c.text);
    EXPECT_EQ(med->EditText(), c.editText);
  }
}

TEST_F(EditTest, MaskedEditTextSetByCodeTakesTheMaskCase) {
  auto* med = Add<TMaskEdit>();
  med->SetEditMask(">aaaa;0; ");
  int changes = 0;
  med->OnChange = [&](TObject*) { ++changes; };
  // The mask's ">" applies to text set by code as well, and the correction to capitals does not
  // cause a second OnChange.
  med->SetText("ab");
  EXPECT_EQ(med->Text(), "AB");
  EXPECT_EQ(changes, 1);
  // Entering by Tab selects it all: typing replaces the code.
  auto* other = Add<TEdit>();
  ui->Focus(*other);
  // med was created before other, so Shift+Tab leads back to it.
  ui->Press(VK_TAB, ssShift);
  ASSERT_TRUE(med->Focused());
  ui->Type("x");
  EXPECT_EQ(med->Text(), "X");
  ui->Press(VK_BACK);
  EXPECT_EQ(med->Text(), "");
}

TEST_F(EditTest, MemosHoldLinesAndTakeReturns) {
  auto* mem = Add<TMemo>();
  mem->SetLines({"Não há departamento", "parametrizado"});
  EXPECT_EQ(mem->Text(), "Não há departamento\nparametrizado");
  EXPECT_EQ(mem->Lines().size(), 2u);
  // Typing starts at the end of the last line, so the x joins "parametrizado"; the Return then
  // opens a third line for the y.
  ui->TypeInto(*mem, "x");
  ui->Press(VK_RETURN);
  ui->Type("y");
  EXPECT_EQ(mem->Lines(), (std::vector<std::string>{"Não há departamento", "parametrizadox", "y"}));
  mem->SetReadOnly(true);
  ui->Type("z");
  EXPECT_EQ(mem->Lines().back(), "y");
}

}  // namespace
