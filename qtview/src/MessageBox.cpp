/*
 * Builds a QMessageBox from a request, runs it and translates the button pressed into the model's
 * result. Each button is stored beside its result, and the default and escape buttons are found by
 * comparing those results with the two answers computed beforehand. The call blocks in a nested
 * event loop until the box closes.
 */
#include "qtview/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace qtview {
namespace {

QMessageBox::Icon IconOf(vcl::TMsgDlgType type) {
  switch (type) {
    case vcl::TMsgDlgType::mtWarning:
      return QMessageBox::Warning;
    case vcl::TMsgDlgType::mtError:
      return QMessageBox::Critical;
    case vcl::TMsgDlgType::mtInformation:
      return QMessageBox::Information;
    case vcl::TMsgDlgType::mtConfirmation:
      return QMessageBox::Question;
    case vcl::TMsgDlgType::mtCustom:
      return QMessageBox::NoIcon;
  }
  return QMessageBox::NoIcon;
}

// The role decides where the platform's style places a button; it has no part in the result.
QMessageBox::ButtonRole RoleOf(vcl::TMsgDlgBtn button) {
  switch (button) {
    case vcl::mbYes:
      return QMessageBox::YesRole;
    case vcl::mbNo:
      return QMessageBox::NoRole;
    case vcl::mbOK:
      return QMessageBox::AcceptRole;
    case vcl::mbCancel:
      return QMessageBox::RejectRole;
  }
  return QMessageBox::AcceptRole;
}

}  // namespace

// The buttons are a bit mask: Yes, No and Cancel give mrCancel, Yes and No give mrNo, and Yes
// alone falls through to the default answer.
vcl::TModalResult EscapeAnswer(vcl::TMsgDlgButtons buttons) {
  if (buttons & vcl::mbCancel) return vcl::mrCancel;
  if (buttons & vcl::mbNo) return vcl::mrNo;
  if (buttons & vcl::mbOK) return vcl::mrOk;
  return vcl::DefaultAnswer(buttons);
}

vcl::TModalResult RunMessageBox(const vcl::TMessageBoxRequest& request, QWidget* parent) {
  // An empty set becomes OK, so both answers below belong to a button that is shown.
  const vcl::TMsgDlgButtons buttons = request.Buttons ? request.Buttons : vcl::TMsgDlgButtons(vcl::mbOK);
  QMessageBox box(parent ? parent : QApplication::activeWindow());
  box.setIcon(IconOf(request.Type));
  box.setWindowTitle(
      QString::fromStdString(request.Caption.empty() ? vcl::DialogCaption(request.Type) : request.Caption));
  box.setText(QString::fromStdString(request.Text));
  // By default Qt guesses the format, and a text that looks like HTML would be rendered instead of
  // shown as written.
  box.setTextFormat(Qt::PlainText);

  const vcl::TModalResult defaultAnswer = vcl::DefaultAnswer(buttons);
  const vcl::TModalResult escapeAnswer = EscapeAnswer(buttons);
  // The box owns the buttons; these pointers are valid only while it lives.
  std::vector<std::pair<QAbstractButton*, vcl::TModalResult>> results;
  for (vcl::TMsgDlgBtn b : vcl::kButtonOrder) {
    if (!(buttons & b)) continue;
    QPushButton* button = box.addButton(QString::fromStdString(vcl::ButtonCaption(b)), RoleOf(b));
    const vcl::TModalResult result = vcl::ButtonResult(b);
    results.emplace_back(button, result);
    if (result == defaultAnswer) box.setDefaultButton(button);
    if (result == escapeAnswer) box.setEscapeButton(button);
  }
  box.exec();
  for (const auto& [button, result] : results)
    if (box.clickedButton() == button) return result;
  return escapeAnswer;
}

}  // namespace qtview
