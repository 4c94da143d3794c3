/*
 * Draws five tool-button pictures from text, so each can be read and altered in the source. A
 * picture is 16 strings of 16 characters, one character for one pixel, and desenho turns the
 * letters into colours through a single palette shared by all five. The dot stands for the olive
 * that is then declared transparent.
 */
#include "module/Glifos.h"

#include <string>
#include <vector>

namespace ore02900 {
namespace {

// A new colour needs its own letter in this palette before a picture can use it, and changing a
// letter's colour here changes it in every picture that contains it.
vcl::TBitmap desenho(const std::vector<std::string>& rows) {
  vcl::TBitmap b = vcl::TBitmap::FromText(rows, {{'.', vcl::clOlive},
                                                 {'k', vcl::clBlack},
                                                 {'g', vcl::RGB(0, 128, 0)},
                                                 {'l', vcl::RGB(0, 200, 0)},
                                                 {'b', vcl::RGB(0, 0, 160)},
                                                 {'c', vcl::RGB(160, 200, 255)},
                                                 {'y', vcl::RGB(255, 220, 0)},
                                                 {'w', vcl::clWhite}});
  b.Transparent = true;
  // Has to be the same olive that the dot maps to, or the background would show as a solid square.
  b.TransparentColor = vcl::clOlive;
  return b;
}

}  // namespace

vcl::TBitmap GlifoFiltrar() {
  return desenho({
      "................",
      ".kkkkkkkkkkkkkk.",
      ".kyyyyyyyyyyyyk.",
      "..kyyyyyyyyyyk..",
      "...kyyyyyyyyk...",
      "....kyyyyyyk....",
      ".....kyyyyk.....",
      "......kyyk......",
      "......kyyk......",
      "......kyyk......",
      "......kyyk......",
      "......kyyk......",
      "......kyykk.....",
      "......kyyyk.....",
      "......kkkkk.....",
      "................",
  });
}

vcl::TBitmap GlifoExecutar() {
  return desenho({
      "................",
      "....kk..........",
      "....kgk.........",
      "....kggk........",
      "....klggk.......",
      "....kllggk......",
      "....klllggk.....",
      "....kllllggk....",
      "....kllllggk....",
      "....klllggk.....",
      "....kllggk......",
      "....klggk.......",
      "....kggk........",
      "....kgk.........",
      "....kk..........",
      "................",
  });
}

// The black outline matches GlifoExecutar pixel for pixel, so a change of shape belongs in both.
// The inside is dots and therefore see-through: the row "....k.....wk...." has black at columns 4
// and 11, white at 10, and lets the button face show at 5 to 9.
vcl::TBitmap GlifoSimular() {
  return desenho({
      "................",
      "....kk..........",
      "....kwk.........",
      "....k.wk........",
      "....k..wk.......",
      "....k...wk......",
      "....k....wk.....",
      "....k.....wk....",
      "....k.....wk....",
      "....k....wk.....",
      "....k...wk......",
      "....k..wk.......",
      "....k.wk........",
      "....kwk.........",
      "....kk..........",
      "................",
  });
}

vcl::TBitmap GlifoDesfazer() {
  return desenho({
      "................",
      "................",
      "....k...........",
      "...kbk..........",
      "..kbbbkkkkk.....",
      ".kbbbbbbbbbbk...",
      "..kbbbkkkkkbbk..",
      "...kbk.....kbbk.",
      "....k.......kbk.",
      "............kbk.",
      "............kbk.",
      "...........kbbk.",
      "......kkkkkbbk..",
      "......kbbbbbk...",
      "......kkkkkk....",
      "................",
  });
}

// The white pixels at the upper right are the shine on the lens.
vcl::TBitmap GlifoPesquisar() {
  return desenho({
      "................",
      "....kkkkk.......",
      "...kcccwwk......",
      "..kcccccwwk.....",
      "..kccccccwk.....",
      "..kcccccccck....",
      "..kcccccccck....",
      "...kcccccck.....",
      "....kkkkkkkk....",
      "..........kkk...",
      "...........kkk..",
      "............kkk.",
      ".............kk.",
      "................",
      "................",
      "................",
  });
}

}  // namespace ore02900
