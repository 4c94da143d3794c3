#pragma once
// The login dialog: operator and password, checked by the application server; then the branch, among
// those granted to the operator (chosen at once when only one is). The password lives in the dialog's
// edit and in the context handed to the screens, never in a file.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

#include "host/Login.h"
#include "host/Settings.h"

namespace orehost {

class TLoginDialog : public QDialog {
 public:
  TLoginDialog(const Settings& settings, QWidget* parent = nullptr);

  // The logged-in context once exec() returned Accepted.
  const house::OperatorContext& Context() const { return context_; }
  // Shown above the fields, e.g. why an automatic login failed.
  void SetMessage(const QString& text);

 private:
  void Enter();
  void ChooseBranch();

  const Settings& settings_;
  QLineEdit* operator_;
  QLineEdit* password_;
  QComboBox* branch_;
  QLabel* branchLabel_;
  QLabel* message_;
  QPushButton* enter_;
  std::vector<Branch> granted_;
  house::OperatorContext context_;
};

// Logs in without asking, with the settings' operator and password (the demo); throws on failure.
house::OperatorContext autoLogin(const Settings& settings);

}  // namespace orehost
