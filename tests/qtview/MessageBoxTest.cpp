/*
 * Runs qtview::RunMessageBox for sets of dialog type and buttons and checks the Portuguese button
 * texts, the title, the message and the returned result. The box blocks in its own modal loop, so
 * the test first queues a step with WhenModal; that step reads the open box, then clicks a button
 * or presses Escape, which lets RunMessageBox return. What the step saw comes back through
 * captured locals and is compared after the call.
 */
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>

#include "QtTestSupport.h"
#include "qtview/MessageBox.h"

namespace {

using namespace vcl;

struct BoxCase {
  const char* name;
  TMsgDlgType type;
  TMsgDlgButtons buttons;
  QStringList shown;  // button texts, in order
  QString press;      // empty: close the box with Escape
  TModalResult expected;
  QString title;
};

class PortugueseBoxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(PortugueseBoxes, ShowTheButtonsAndAnswerWithTheirResult) {
  const BoxCase& c = GetParam();
  QStringList shown;
  QString title;
  QString text;
  qttest::WhenModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    QPushButton* chosen = nullptr;
    for (QAbstractButton* b : box->buttons()) {
      shown << b->text();
      if (b->text() == c.press) chosen = qobject_cast<QPushButton*>(b);
    }
    // The order of buttons() is not what is tested, so the texts are put in the expected order
    // first. A text not in c.shown has index -1, goes to the front and makes the later comparison
    // fail.
    std::sort(shown.begin(), shown.end(),
              [&](const QString& a, const QString& b) { return c.shown.indexOf(a) < c.shown.indexOf(b); });
    // With an empty press no button text matches, so chosen stays null and Escape closes the box.
    if (chosen)
      chosen->click();
    else
      qttest::Key(box, Qt::Key_Escape);
  });
  TMessageBoxRequest request;
  request.Type = c.type;
  request.Text = "Confirma a execução dos orçamentos marcados?";
  request.Buttons = c.buttons;
  EXPECT_EQ(qtview::RunMessageBox(request, nullptr), c.expected);
  EXPECT_EQ(shown, c.shown);
  EXPECT_EQ(title, c.title);
  EXPECT_EQ(text, QString::fromUtf8("Confirma a execução dos orçamentos marcados?"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PortugueseBoxes,
    ::testing::Values(
        BoxCase{"yes", TMsgDlgType::mtConfirmation, mbYesNo, {"Sim", "Não"}, "Sim", mrYes, "Confirmação"},
        BoxCase{"no", TMsgDlgType::mtConfirmation, mbYesNo, {"Sim", "Não"}, "Não", mrNo, "Confirmação"},
        BoxCase{
            "escape_on_yes_no_is_no", TMsgDlgType::mtConfirmation, mbYesNo, {"Sim", "Não"}, "", mrNo, "Confirmação"},
        BoxCase{"ok", TMsgDlgType::mtInformation, mbOK, {"OK"}, "OK", mrOk, "Informação"},
        BoxCase{"escape_on_ok", TMsgDlgType::mtError, mbOK, {"OK"}, "", mrOk, "Erro"},
        BoxCase{"cancel", TMsgDlgType::mtWarning, mbOKCancel, {"OK", "Cancelar"}, "Cancelar", mrCancel, "Aviso"},
        BoxCase{"escape_prefers_cancel",
                TMsgDlgType::mtWarning,
                mbYesNoCancel,
                {"Sim", "Não", "Cancelar"},
                "",
                mrCancel,
                "Aviso"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
