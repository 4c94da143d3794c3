// The criteria of the filter dialog, in their tab order: the three ranges side by side at the top,
// the six selections in two rows with the status column on their right, the two texts at the bottom.
#include "filter/FiltroFechaOrca.h"
#include "house/Glyphs.h"
#include "module/Novo.h"

namespace ore02900 {
namespace {

// The caption is made bold, and controls placed in the group take over its font, which is why the
// check boxes and radio buttons below are set back to normal. f is a copy, so the change counts
// only once SetFont hands it back.
vcl::TGroupBox* grupo(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name, const char* caption, int left,
                      int top, int width, int height) {
  auto* g = Novo<vcl::TGroupBox>(owner, parent, name, left, top, width, height);
  g->SetCaption(caption);
  vcl::TFont f = g->Font();
  f.Bold = true;
  g->SetFont(f);
  return g;
}

// Shared by the four date fields, so that SaveTime is off and the size equal for both ends of each
// range.
house::TDateEditPlus* data(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name, int left, int top) {
  auto* d = Novo<house::TDateEditPlus>(owner, parent, name, left, top, house::kDateEditWidth, 21);
  d->Options.SaveTime = false;
  return d;
}

}  // namespace

// Creation order decides the tab order, so a new control goes in at the place where Tab should
// reach it. panMenu and grbFiltroPadrao come from the base form and must exist before this runs;
// WireEvents can run only afterwards.
void TfrmFiltroFechaOrca::BuildCriteria() {
  sbtLimpa = Novo<house::TButtonFlat>(this, panMenu, "sbtLimpa", 12, 164, 25, 25);
  sbtLimpa->SetHint("Desfazer");
  sbtLimpa->SetGlyph(house::glyphs::Desfazer());

  vcl::TWinControl* g = grbFiltroPadrao;
  grbNrOrca = grupo(this, g, "grbNrOrca", "Nr. Orçamento", 6, 4, 154, 70);
  Rotulo(this, grbNrOrca, nullptr, "de", 8, 22);
  medOrcaDe = Novo<vcl::TEdit>(this, grbNrOrca, "medOrcaDe", 32, 18, 110, 21);
  Rotulo(this, grbNrOrca, nullptr, "até", 8, 46);
  medOrcaAte = Novo<vcl::TEdit>(this, grbNrOrca, "medOrcaAte", 32, 42, 110, 21);
  // Keeps the entry to what TNrOrcaEven holds: upper case and at most 10 characters.
  for (vcl::TEdit* e : {medOrcaDe, medOrcaAte}) {
    e->SetCharCase(vcl::TEditCharCase::ecUpperCase);
    e->SetMaxLength(10);
    e->SetTabStop(true);
  }

  grbDtEvento = grupo(this, g, "grbDtEvento", "Data do Evento", 166, 4, 154, 70);
  Rotulo(this, grbDtEvento, nullptr, "de", 8, 22);
  depDeEvento = data(this, grbDtEvento, "depDeEvento", 32, 18);
  Rotulo(this, grbDtEvento, nullptr, "até", 8, 46);
  depAteEvento = data(this, grbDtEvento, "depAteEvento", 32, 42);

  grbValidade = grupo(this, g, "grbValidade", "Data de Validade", 326, 4, 154, 70);
  Rotulo(this, grbValidade, nullptr, "de", 8, 22);
  depDeEntrega = data(this, grbValidade, "depDeEntrega", 32, 18);
  Rotulo(this, grbValidade, nullptr, "até", 8, 46);
  depAteEntrega = data(this, grbValidade, "depAteEntrega", 32, 42);

  // One row describes one selection group. The pointers to pointers let the loop write each new
  // control into its named member, which is still unset when the table is built.
  struct Selecionador {
    vcl::TGroupBox** grupo;
    const char* nome;
    const char* titulo;
    vcl::TRadioButton** todos;
    const char* nomeTodos;
    vcl::TRadioButton** lista;
    const char* nomeLista;
    house::TButtonFlat** botao;
    const char* nomeBotao;
  };
  // The rows must follow Selecao, since the row number becomes the index in rbtTodos_, rbtLista_
  // and sbtPesquisa_. The size is fixed at kSelecoes: a missing row would still compile, but hold
  // null pointers that the loop then writes through.
  const Selecionador selecionadores[kSelecoes] = {
      {&grbVendedor, "grbVendedor", "Vendedor", &rbtTVendedor, "rbtTVendedor", &rbtLVendedor, "rbtLVendedor",
       &sbtVendedor, "sbtVendedor"},
      {&grbCliente, "grbCliente", "Cliente", &rbtTCliente, "rbtTCliente", &rbtLCliente, "rbtLCliente", &sbtCliente,
       "sbtCliente"},
      {&gbrServico, "gbrServico", "Tipo de Serviço", &rbtTTipoServ, "rbtTTipoServ", &rbtLTipoServ, "rbtLTipoServ",
       &sbtFiliDest, "sbtFiliDest"},
      {&grbEvento, "grbEvento", "Tipo de Evento", &rbtTTipoEven, "rbtTTipoEven", &rbtLTipoEven, "rbtLTipoEven",
       &sbtTipoEven, "sbtTipoEven"},
      {&grbProduto, "grbProduto", "Produtos", &rbtTProduto, "rbtTProduto", &rbtLProduto, "rbtLProduto", &sbtProduto,
       "sbtProduto"},
      {&grbMaodeObra, "grbMaodeObra", "Mão de Obra", &rbtTMaoObra, "rbtTMaoObra", &rbtLMaoObra, "rbtLMaoObra",
       &sbtMaoObra, "sbtMaoObra"},
  };
  for (int i = 0; i < kSelecoes; ++i) {
    const Selecionador& s = selecionadores[i];
    // Seller, client and service type in the first row; the status group goes between them and the
    // second row in tab order.
    if (i == 3) {
      grbSituacao = grupo(this, g, "grbSituacao", "Situação", 354, 78, 126, 132);
      struct Caixa {
        vcl::TCheckBox** caixa;
        const char* nome;
        const char* titulo;
        bool habilitada;
      } caixas[] = {{&chbPendente, "chbPendente", "Pendente", false},
                    {&chbAprovado, "chbAprovado", "Aprovado", false},
                    {&chbFechado, "chbFechado", "Fechado", true},
                    {&chbExecProd, "chbExecProd", "Exec. Produção", true},
                    {&chbExecMate, "chbExecMate", "Exec. Materias", true},
                    {&chbExecTotal, "chbExecTotal", "Exec. Totalmente", false},
                    {&chbEncerrado, "chbEncerrado", "Encerrado", false},
                    {&chbCancelado, "chbCancelado", "Cancelado", false}};
      // Eight boxes of 14 pixels: the last starts at 16 + 7 * 14 = 114 and ends at 128, inside the
      // group's 132. A ninth would need a taller group.
      int top = 16;
      for (const Caixa& c : caixas) {
        auto* chb = Novo<vcl::TCheckBox>(this, grbSituacao, c.nome, 6, top, 116, 14);
        chb->SetCaption(c.titulo);
        chb->SetEnabled(c.habilitada);
        vcl::TFont f = chb->Font();
        f.Bold = false;
        chb->SetFont(f);
        *c.caixa = chb;
        top += 14;
      }
      // Matches the defaults of FiltroEntrada::Fechado and TFiltro::Situacao, where only closed
      // budgets are chosen.
      chbFechado->SetChecked(true);
    }
    // Three columns 116 apart and two rows: i = 4 gives left 6 + 1 * 116 = 122 and top 146. The
    // third column ends at 6 + 232 + 112 = 350, just short of the status group at 354.
    const int left = 6 + (i % 3) * 116;
    const int top = i < 3 ? 78 : 146;
    auto* grb = grupo(this, g, s.nome, s.titulo, left, top, 112, 64);
    *s.grupo = grb;
    // Radio buttons exclude each other within one parent, so each pair needs its own group box.
    auto* todos = Novo<vcl::TRadioButton>(this, grb, s.nomeTodos, 8, 18, 60, 17);
    todos->SetCaption("Todos");
    auto* lista = Novo<vcl::TRadioButton>(this, grb, s.nomeLista, 8, 38, 60, 17);
    lista->SetCaption("Lista");
    for (vcl::TRadioButton* r : {todos, lista}) {
      vcl::TFont f = r->Font();
      f.Bold = false;
      r->SetFont(f);
    }
    todos->SetChecked(true);
    auto* botao = Novo<house::TButtonFlat>(this, grb, s.nomeBotao, 78, 24, 25, 25);
    botao->SetHint("Pesquisar");
    botao->SetGlyph(house::glyphs::Pesquisar());
    botao->SetEnabled(false);
    *s.todos = todos;
    *s.lista = lista;
    *s.botao = botao;
    rbtTodos_[i] = todos;
    rbtLista_[i] = lista;
    sbtPesquisa_[i] = botao;
  }

  // The second row of groups ends at 146 + 64 = 210, so the texts start below it. Labels sit 4
  // pixels lower than their fields to line up with the text in them.
  Rotulo(this, g, nullptr, "Novo Cliente", 6, 222, true);
  edtNovoClie = Novo<vcl::TEdit>(this, g, "edtNovoClie", 96, 218, 384, 21);
  edtNovoClie->SetTabStop(true);
  Rotulo(this, g, nullptr, "Título", 6, 250, true);
  edtTitulo = Novo<vcl::TEdit>(this, g, "edtTitulo", 96, 246, 384, 21);
  edtTitulo->SetTabStop(true);
}

void TfrmFiltroFechaOrca::WireEvents() {
  OnActivate = [this](vcl::TObject* s) { FormActivate(s); };
  medOrcaDe->OnChange = [this](vcl::TObject* s) { medDeIntervaloChange(s); };
  medOrcaDe->OnExit = [this](vcl::TObject* s) { medDeIntervaloExit(s); };
  medOrcaAte->OnExit = [this](vcl::TObject* s) { medAteIntervaloExit(s); };
  // d is captured by value, because the loop variable is gone by the time a field is left.
  for (house::TDateEditPlus* d : {depDeEvento, depAteEvento, depDeEntrega, depAteEntrega})
    d->OnExit = [d](vcl::TObject*) { d->CheckValidDate(); };

  // In the order of Selecao, as sbtPesquisa_ is; a swapped entry would open another group's
  // search.
  const vcl::TNotifyEvent pesquisas[kSelecoes] = {
      [this](vcl::TObject* s) { sbtVendedorClick(s); }, [this](vcl::TObject* s) { sbtClienteClick(s); },
      [this](vcl::TObject* s) { sbtFiliDestClick(s); }, [this](vcl::TObject* s) { sbtTipoEvenClick(s); },
      [this](vcl::TObject* s) { sbtProdutoClick(s); },  [this](vcl::TObject* s) { sbtMaoObraClick(s); }};
  for (int i = 0; i < kSelecoes; ++i) {
    sbtPesquisa_[i]->OnClick = pesquisas[i];
    rbtTodos_[i]->OnClick = [this, i](vcl::TObject*) { AtualizaBotao(i); };
    rbtLista_[i]->OnClick = [this, i](vcl::TObject*) { AtualizaBotao(i); };
    // F9 on the list choice stands for a click on that group's search button.
    rbtLista_[i]->OnKeyDown = [this, i](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
      if (key == vcl::VK_F9) sbtPesquisa_[i]->Click();
    };
  }
  sbtLimpa->OnClick = [this](vcl::TObject* s) { sbtLimpaClick(s); };
}

}  // namespace ore02900
