#pragma once
// The glyphs of the standard commands, drawn as 16 x 16 pixel art with olive as the transparent colour.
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
vcl::TBitmap Pesquisar();
// The check boxes of the multi-selection list.
vcl::TBitmap Marcado();
vcl::TBitmap Desmarcado();

}  // namespace house::glyphs
