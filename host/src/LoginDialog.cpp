/*
 * Logs the operator in, either straight from the settings or through a dialog. The dialog works in
 * two steps on one button: Enter checks the credentials and fills granted_, then ChooseBranch
 * builds the context and accepts. Whether granted_ is empty decides which step the button runs, so
 * it must be cleared whenever the credentials change. The caller reads the context after the
 * dialog was accepted.
 */
#include "host/LoginDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <stdexcept>

#include "db/Connection.h"

namespace orehost {
namespace {

// The local database of these settings, opened for the lookup and closed again; the screens open it
// from the context once the login is done.
std::vector<Branch> lookUpBranches(const Settings& settings, const std::string& op) {
  // Tested first so that a missing setting gets its own message instead of a failed open.
  if (settings.databaseUrl.empty()) throw std::runtime_error("Banco de dados local não configurado (database.url).");
  db::Connection local = db::open(settings.databaseUrl);
  return grantedBranches(local, op);
}

}  // namespace

// Needs both a remembered operator and a password. Each failure is thrown, and the caller then
// shows the text in the dialog. The branch is the last one used if it is still granted, otherwise
// the first.
house::OperatorContext autoLogin(const Settings& settings) {
  if (settings.lastOperator.empty() || !settings.password)
    throw std::runtime_error("As configurações não têm operador e senha para entrar.");
  verifyCredentials(settings, settings.lastOperator, *settings.password);
  std::vector<Branch> granted = lookUpBranches(settings, settings.lastOperator);
  const Branch* branch = preferredBranch(granted, settings.lastBranch);
  if (!branch) throw std::runtime_error("O operador " + settings.lastOperator + " não tem filial liberada.");
  return makeContext(settings, settings.lastOperator, *settings.password, *branch, granted);
}

// The message and the branch row are created hidden; the branch row appears once an operator with
// several branches has been checked.
TLoginDialog::TLoginDialog(const Settings& settings, QWidget* parent) : QDialog(parent), settings_(settings) {
  setWindowTitle("Entrar - Execução do Orçamento");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  message_ = new QLabel(this);
  message_->setWordWrap(true);
  message_->setStyleSheet("color: #a00000;");
  message_->hide();
  layout->addWidget(message_);
  auto* form = new QFormLayout();
  operator_ = new QLineEdit(QString::fromStdString(settings.lastOperator), this);
  operator_->setMaxLength(12);
  password_ = new QLineEdit(this);
  password_->setEchoMode(QLineEdit::Password);
  branch_ = new QComboBox(this);
  branchLabel_ = new QLabel("&Filial:", this);
  branchLabel_->setBuddy(branch_);
  form->addRow("&Operador:", operator_);
  form->addRow("&Senha:", password_);
  form->addRow(branchLabel_, branch_);
  layout->addLayout(form);
  branch_->hide();
  branchLabel_->hide();
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  enter_ = new QPushButton("&Entrar", this);
  // Lets the Return key in a field press this button, for both steps.
  enter_->setDefault(true);
  auto* cancel = new QPushButton("&Cancelar", this);
  buttons->addWidget(enter_);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(enter_, &QPushButton::clicked, this, [this] { granted_.empty() ? Enter() : ChooseBranch(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // A new operator or password starts over: the branches shown belong to the credentials checked.
  auto restart = [this] {
    granted_.clear();
    branch_->hide();
    branchLabel_->hide();
    enter_->setText("&Entrar");
  };
  // textEdited fires for the user's typing but not for setText(), so Enter can write the
  // normalised operator back without clearing the branches it has just loaded.
  connect(operator_, &QLineEdit::textEdited, this, restart);
  connect(password_, &QLineEdit::textEdited, this, restart);
  (settings.lastOperator.empty() ? operator_ : password_)->setFocus();
  setMinimumWidth(360);
}

void TLoginDialog::SetMessage(const QString& text) {
  message_->setText(text);
  message_->setVisible(!text.isEmpty());
}

// First step. On failure granted_ is left empty, so the next press of the button checks the
// credentials again.
void TLoginDialog::Enter() {
  // " ana " becomes "ANA", the form used for the server, the branch lookup and the context.
  std::string op = operator_->text().trimmed().toUpper().toStdString();
  if (op.empty()) {
    SetMessage("Informe o operador.");
    operator_->setFocus();
    return;
  }
  try {
    verifyCredentials(settings_, op, password_->text().toStdString());
    // Reached only when the server accepted the login, since verifyCredentials throws otherwise.
    granted_ = lookUpBranches(settings_, op);
  } catch (const std::exception& e) {
    // Keeps the button on the first step.
    granted_.clear();
    SetMessage(QString::fromStdString(e.what()));
    password_->selectAll();
    password_->setFocus();
    return;
  }
  if (granted_.empty()) {
    SetMessage(QString::fromStdString("O operador " + op + " não tem filial liberada."));
    return;
  }
  // ChooseBranch reads the operator from this field, so it must hold the text that was checked,
  // not the one typed.
  operator_->setText(QString::fromStdString(op));
  // A single branch needs no question: the login finishes at once and the combo box is never
  // filled.
  if (granted_.size() == 1) {
    ChooseBranch();
    return;
  }
  branch_->clear();
  for (const auto& b : granted_) branch_->addItem(QString::fromStdString(b.code + " - " + b.name));
  const Branch* preferred = preferredBranch(granted_, settings_.lastBranch);
  // The combo box has the same order as granted_, so the pointer's distance from the start is the
  // item's index. The pointer can't be null, as the empty list was handled above.
  branch_->setCurrentIndex(static_cast<int>(preferred - granted_.data()));
  branch_->show();
  branchLabel_->show();
  enter_->setText("&Confirmar");
  SetMessage({});
  branch_->setFocus();
}

// Second step. Builds the context from the checked credentials and the chosen branch, then closes
// the dialog as accepted.
void TLoginDialog::ChooseBranch() {
  // With one branch the combo box was not filled for it, so its index can't be used.
  int index = granted_.size() == 1 ? 0 : branch_->currentIndex();
  // Also refuses -1, the index of a combo box without a selection.
  if (index < 0 || index >= static_cast<int>(granted_.size())) return;
  context_ = makeContext(settings_, operator_->text().toStdString(), password_->text().toStdString(),
                         granted_[static_cast<std::size_t>(index)], granted_);
  // The context has its own copy by now, so the field needn't keep the password.
  password_->clear();
  accept();
}

}  // namespace orehost
