#pragma once
// The busy animation shown over a form while a long operation runs on the user-interface thread.
// Calls nest: the outermost ActiveShowAvi shows it, the matching DeactiveShowAvi hides it, and a
// DeactiveShowAvi without a matching call does nothing. Pair them with TShowAviScope so that every way
// out of an operation hides the animation.
//
// What draws it is the installed TBusyView: the host installs the Qt one, which keeps animating while a
// synchronous server call waits. Without a view (headless tests) the calls are only recorded.
#include <string>
#include <vector>

namespace vcl {
class TCustomForm;
}

namespace house {

inline constexpr int aviAguarde = 0;       // any other wait
inline constexpr int aviExecucao = 1;      // executing budgets
inline constexpr int aviCarregaLista = 6;  // loading a list

// The caption shown under the animation of a kind: "Executando..." for 1, "Carregando a lista..." for 6,
// "Aguarde..." for any other.
std::string ShowAviCaption(int kind);

class TBusyView {
 public:
  virtual ~TBusyView() = default;
  virtual void Show(vcl::TCustomForm* form, int kind, const std::string& caption) = 0;
  virtual void Hide() = 0;
  // Called now and then while a synchronous server call waits: paints the animation, takes no input.
  virtual void Pump() = 0;
};

// Not owned; nullptr removes the view.
void SetBusyView(TBusyView* view);
TBusyView* BusyView();

// Installs a view for the life of the scope and removes it on every way out (a cancelled login ends the
// host early), so that no later call reaches a view that is gone.
class TBusyViewScope {
 public:
  explicit TBusyViewScope(TBusyView& view) { SetBusyView(&view); }
  ~TBusyViewScope() { SetBusyView(nullptr); }
  TBusyViewScope(const TBusyViewScope&) = delete;
  TBusyViewScope& operator=(const TBusyViewScope&) = delete;
};

void ActiveShowAvi(vcl::TCustomForm* form, int kind);
void DeactiveShowAvi();

// Whether the animation is on, how deep the calls are nested, and what was shown (the recent part of
// it), for tests.
int ShowAviDepth();
struct ShowAviEvent {
  bool shown;  // true: shown, false: hidden
  int kind;
  std::string caption;
};
const std::vector<ShowAviEvent>& ShowAviHistory();
void ClearShowAviHistory();

class TShowAviScope {
 public:
  TShowAviScope(vcl::TCustomForm* form, int kind) { ActiveShowAvi(form, kind); }
  ~TShowAviScope() { DeactiveShowAvi(); }
  TShowAviScope(const TShowAviScope&) = delete;
  TShowAviScope& operator=(const TShowAviScope&) = delete;
};

}  // namespace house
