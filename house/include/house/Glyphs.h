#pragma once
// The glyphs of the commands of every screen, drawn as 16 x 16 pixel art with olive as the transparent
// colour, from one palette.
#include "toolkit/ui/TBitmap.h"

namespace house::glyphs {

vcl::TBitmap Incluir();
vcl::TBitmap Alterar();
vcl::TBitmap Excluir();
vcl::TBitmap Salvar();
vcl::TBitmap Cancelar();
vcl::TBitmap Procurar();
vcl::TBitmap Verificar();
vcl::TBitmap Imprimir();
vcl::TBitmap Fechar();
vcl::TBitmap Primeiro();
vcl::TBitmap Anterior();
vcl::TBitmap Proximo();
vcl::TBitmap Ultimo();
vcl::TBitmap Confirmar();
vcl::TBitmap Ajuda();
vcl::TBitmap Pesquisar();  // a magnifying glass: the search buttons
vcl::TBitmap Filtrar();    // a funnel
vcl::TBitmap Executar();   // a green arrow pointing right
vcl::TBitmap Simular();    // the same arrow hollow: a run that writes nothing
vcl::TBitmap Desfazer();   // an arrow turning back
vcl::TBitmap Planilha();   // a sheet of cells: exporting to a spreadsheet
vcl::TBitmap Pdf();        // a page with a red band: exporting to PDF
// The check boxes of the multi-selection list.
vcl::TBitmap Marcado();
vcl::TBitmap Desmarcado();

}  // namespace house::glyphs
