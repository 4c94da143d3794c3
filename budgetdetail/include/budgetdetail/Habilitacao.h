#pragma once
// The enabling rules of the main screen, apart from its controls: which pages and commands the list,
// the marks, the focus and the current budget's status allow, and which commands the header record's
// edit state allows.
#include <string>

namespace ore02900 {

struct EstadoLista {
  bool Vazia = true;          // closed or without rows
  int Marcados = 0;           // the marked count
  bool FocoNaFilial = false;  // the branch code field has the focus
  std::string Situacao;       // IDSITUORCEVE of the current budget
};

struct Habilitacao {
  bool Paginas = false;   // the form page and the five detail pages (and their menu items)
  bool Filtro = false;    // sbtFiltro, mnuFiltrar
  bool ExecProd = false;  // sbtExecProd, mnuExecProd
  bool ExecMat = false;   // sbtExecMat, mnuExecMat
  friend bool operator==(const Habilitacao&, const Habilitacao&) = default;
};

// Only the current budget's status is read: the marked ones are checked by the execution itself.
Habilitacao Habilita(const EstadoLista& e);

enum class EstadoRegistro { Inactive, Browse, Edit, Insert };

struct EstadoEdicao {
  EstadoRegistro Estado = EstadoRegistro::Inactive;
  bool Vazio = true;
  bool PaginaDadosAdic = false;  // the additional-data page is current
};

struct ComandosEdicao {
  bool Salvar = false;
  bool Cancelar = false;
  bool Alterar = false;
  bool Verificar = false;    // the list load
  bool SoNavegacao = false;  // the base form's control enabled only while browsing
  friend bool operator==(const ComandosEdicao&, const ComandosEdicao&) = default;
};

// Saving and cancelling exist only on the additional-data page: that is where this screen edits.
ComandosEdicao ComandosDe(const EstadoEdicao& e);

struct LayoutItens {
  bool LinhaPrecoBase = true;  // Panel9 and its label, edits and search button
  int AlturaCabecalho = 100;   // Panel3
  bool Panel6Preenche = true;  // Panel6 fills the rest of the strip
  friend bool operator==(const LayoutItens&, const LayoutItens&) = default;
};

// With the price base of the parameters in force ("C") the budget's own price base is not shown.
LayoutItens LayoutItensDe(const std::string& idOrigPrUnitOre);

}  // namespace ore02900
