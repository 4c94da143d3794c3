/*
 * Shows and hides a busy notice around nested pieces of work. Activate and deactivate calls must
 * come in pairs: a shared depth counter lets only the outermost pair reach the view and the
 * history. Without a view set, the events are still recorded.
 */
#include "house/ShowAvi.h"

namespace house {
namespace {
struct State {
  TBusyView* view = nullptr;
  int depth = 0;
  int kind = 0;
  std::vector<ShowAviEvent> history;
};
State& state() {
  static State s;
  return s;
}

// The history serves tests; a host that runs for days keeps only its recent part.
void record(State& s, ShowAviEvent e) {
  constexpr std::size_t kKept = 256;
  // Drops the oldest 128 at once, so the shifting is paid once in many events, not on each.
  if (s.history.size() >= kKept) s.history.erase(s.history.begin(), s.history.begin() + kKept / 2);
  s.history.push_back(std::move(e));
}
}  // namespace

std::string ShowAviCaption(int kind) {
  switch (kind) {
    case aviExecucao:
      return "Executando...";
    case aviCarregaLista:
      return "Carregando a lista...";
    default:
      return "Aguarde...";
  }
}

void SetBusyView(TBusyView* view) { state().view = view; }
TBusyView* BusyView() { return state().view; }

void ActiveShowAvi(vcl::TCustomForm* form, int kind) {
  State& s = state();
  // A nested call is only counted; its kind and form are ignored.
  if (s.depth++ > 0) return;
  s.kind = kind;
  std::string caption = ShowAviCaption(kind);
  record(s, {true, kind, caption});
  if (s.view) s.view->Show(form, kind, caption);
}

void DeactiveShowAvi() {
  State& s = state();
  // An extra call is ignored, so the depth never goes below zero.
  if (s.depth == 0) return;
  if (--s.depth > 0) return;
  record(s, {false, s.kind, ShowAviCaption(s.kind)});
  if (s.view) s.view->Hide();
}

int ShowAviDepth() { return state().depth; }
const std::vector<ShowAviEvent>& ShowAviHistory() { return state().history; }
void ClearShowAviHistory() { state().history.clear(); }

}  // namespace house
