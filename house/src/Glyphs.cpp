/*
 * Draws the button pictures from rows of letters, one letter per pixel. Each public function
 * passes its rows to art, which turns letters into colours and marks the background as
 * transparent, and returns a new bitmap that the caller may change freely. The navigator arrows
 * share two drawings: the left-pointing pair uses them as they stand, the right-pointing pair goes
 * through mirrored first.
 */
#include "house/Glyphs.h"

#include <algorithm>
#include <string>
#include <vector>

namespace house::glyphs {
namespace {

// '.' transparent, 'k' black, 'g' grey, 's' silver, 'w' white, 'r' red, 'G' green, 'l' light green,
// 'b' blue, 'c' light blue, 'y' yellow, 'n' navy.
vcl::TBitmap art(const std::vector<std::string>& rows) {
  // The one palette of all the drawings: changing a colour here changes every glyph that uses its
  // letter, and a new letter needs an entry here before a drawing can use it.
  vcl::TBitmap bmp = vcl::TBitmap::FromText(rows, {{'.', vcl::clOlive},
                                                   {'k', vcl::clBlack},
                                                   {'g', vcl::clGray},
                                                   {'s', vcl::clSilver},
                                                   {'w', vcl::clWhite},
                                                   {'r', vcl::RGB(200, 0, 0)},
                                                   {'G', vcl::RGB(0, 150, 0)},
                                                   {'l', vcl::RGB(0, 200, 0)},
                                                   {'b', vcl::RGB(0, 90, 200)},
                                                   {'c', vcl::RGB(160, 200, 255)},
                                                   {'y', vcl::RGB(230, 190, 0)},
                                                   {'n', vcl::clNavy}});
  bmp.Transparent = true;
  // Must stay the colour given to '.' above, or the background would show as solid olive. For the
  // same reason no visible letter may be given olive.
  bmp.TransparentColor = vcl::clOlive;
  return bmp;
}

// Reverses each row from left to right and leaves the order of the rows alone. The rows come in by
// value, so the shared drawings stay unchanged.
std::vector<std::string> mirrored(std::vector<std::string> rows) {
  for (auto& r : rows) std::reverse(r.begin(), r.end());
  return rows;
}

// Points left, with its tip in column 2 and its tail ending in column 12; mirrored, the tip lands
// in column 13 (15 - 2). Upper and lower halves match, so the arrow keeps its height when turned.
const std::vector<std::string> kArrow = {
    "................", "................", "................", "......k.........",
    ".....kk.........", "....kbk.........", "...kbbkkkkkkk...", "..kbbbbbbbbbk...",
    "..kbbbbbbbbbk...", "...kbbkkkkkkk...", "....kbk.........", ".....kk.........",
    "......k.........", "................", "................", "................"};
// The same arrow with a black bar in columns 2 and 3 that marks the end of the records. In the two
// middle rows the blue tip runs over column 3 of the bar. A change to the arrow's shape has to be
// made in both drawings.
const std::vector<std::string> kArrowEnd = {
    "................", "................", "................", "..kk..k.........",
    "..kk.kk.........", "..kkkbk.........", "..kkbbkkkkkkk...", "..kbbbbbbbbbk...",
    "..kbbbbbbbbbk...", "..kkbbkkkkkkk...", "..kkkbk.........", "..kk.kk.........",
    "..kk..k.........", "................", "................", "................"};

}  // namespace

// A green plus with a black outline, its arms two pixels thick.
vcl::TBitmap Incluir() {
  return art({"................", "................", "......kkkk......", "......kGGk......", "......kGGk......",
              "......kGGk......", "..kkkkkGGkkkkk..", "..kGGGGGGGGGGk..", "..kGGGGGGGGGGk..", "..kkkkkGGkkkkk..",
              "......kGGk......", "......kGGk......", "......kGGk......", "......kkkk......", "................",
              "................"});
}

// A yellow pencil slanting down to the left, white at the sharpened end, above a black line that
// stands for the writing.
vcl::TBitmap Alterar() {
  return art({"................", "...........kk...", "..........kyyk..", ".........kyyyk..", "........kyyyk...",
              ".......kyyyk....", "......kyyyk.....", ".....kyyyk......", "....kyyyk.......", "...kyyyk........",
              "...kwyk.........", "..kwwk..........", "..kkk...........", "................", ".kkkkkkkkkkkkk..",
              "................"});
}

// A red diagonal cross without an outline, so the button's face shows between its arms.
vcl::TBitmap Excluir() {
  return art({"................", "................", "..rr........rr..", "..rrr......rrr..", "...rrr....rrr...",
              "....rrr..rrr....", ".....rrrrrr.....", "......rrrr......", "......rrrr......", ".....rrrrrr.....",
              "....rrr..rrr....", "...rrr....rrr...", "..rrr......rrr..", "..rr........rr..", "................",
              "................"});
}

// A diskette: navy body, white label at the top, silver shutter with a grey slot at the bottom.
// The last row starts one pixel further in, which cuts the lower left corner.
vcl::TBitmap Salvar() {
  return art({"................", ".kkkkkkkkkkkkkk.", ".knkwwwwwwwwknk.", ".knkwwwwwwwwknk.", ".knkwwwwwwwwknk.",
              ".knkwwwwwwwwknk.", ".knkkkkkkkkkknk.", ".knnnnnnnnnnnnk.", ".knnkkkkkkkknnk.", ".knnkssssgsknnk.",
              ".knnkssssgsknnk.", ".knnkssssgsknnk.", ".knnkssssgsknnk.", "..kkkkkkkkkkkkk.", "................",
              "................"});
}

// A red ring with a stroke from upper right to lower left. The inside is transparent, not white,
// and the ring tells it from the plain red cross of Excluir.
vcl::TBitmap Cancelar() {
  return art({"................", ".....rrrrrr.....", "...rrrrrrrrrr...", "..rrrr....rrrr..", "..rrr.....rrrr..",
              ".rrr.....rrrrrr.", ".rrr....rrr.rrr.", ".rrr...rrr..rrr.", ".rrr..rrr...rrr.", ".rrrrrrr....rrr.",
              "..rrrrr....rrr..", "..rrrr....rrrr..", "...rrrrrrrrrr...", ".....rrrrrr.....", "................",
              "................"});
}

// A magnifying glass with a white lens and a few silver pixels as its shine. White is a drawn
// colour here, so the lens stays white on any button face.
vcl::TBitmap Procurar() {
  return art({"................", "....kkkkk.......", "...kwwwwwk......", "..kwwsswwwk.....", "..kwswwwwwk.....",
              "..kwwwwwwwk.....", "..kwwwwwwwk.....", "...kwwwwwk......", "....kkkkkkk.....", "..........kkk...",
              "...........kkk..", "............kkk.", ".............kk.", "................", "................",
              "................"});
}

// A white sheet with five list lines, each a two-pixel mark, a gap and a seven-pixel bar.
vcl::TBitmap Verificar() {
  return art({"................", ".kkkkkkkkkkkkkk.", ".kwwwwwwwwwwwwk.", ".kwkkwkkkkkkkwk.", ".kwwwwwwwwwwwwk.",
              ".kwkkwkkkkkkkwk.", ".kwwwwwwwwwwwwk.", ".kwkkwkkkkkkkwk.", ".kwwwwwwwwwwwwk.", ".kwkkwkkkkkkkwk.",
              ".kwwwwwwwwwwwwk.", ".kwkkwkkkkkkkwk.", ".kwwwwwwwwwwwwk.", ".kkkkkkkkkkkkkk.", "................",
              "................"});
}

// A printer in silver with paper above and below it; the single green pixel on its body reads as a
// lamp.
vcl::TBitmap Imprimir() {
  return art({"................", "....kkkkkkkk....", "....kwwwwwwk....", "....kwkkkkwk....", "....kwwwwwwk....",
              "..kkkkkkkkkkkk..", ".ksssssssssssk..", ".ksssssssssGsk..", ".ksssssssssssk..", ".kkkkkkkkkkkkk..",
              ".ksgkwwwwwwkgsk.", "..kkkwwwwwwkkk..", "....kwwwwwwk....", "....kkkkkkkk....", "................",
              "................"});
}

// A grey door with a red arrow that starts on the door, crosses its black frame at column 10 and
// points out to the right.
vcl::TBitmap Fechar() {
  return art({"................", "..kkkkkkkkk.....", "..kgggggggk.....", "..kgggggggk.....", "..kgggggggk..r..",
              "..kgggggggk..rr.", "..kgggrrrrrrrrr.", "..kgggrrrrrrrrr.", "..kgggggggk..rr.", "..kgggggggk..r..",
              "..kgggggggk.....", "..kgggggggk.....", "..kgggggggk.....", "..kkkkkkkkk.....", "................",
              "................"});
}

// Bar and arrow as drawn, pointing left.
vcl::TBitmap Primeiro() { return art(kArrowEnd); }
vcl::TBitmap Anterior() { return art(kArrow); }
vcl::TBitmap Proximo() { return art(mirrored(kArrow)); }
// Mirroring moves the bar from columns 2 and 3 to columns 12 and 13, so it stands at the right,
// where the arrow now points.
vcl::TBitmap Ultimo() { return art(mirrored(kArrowEnd)); }

// A green tick without an outline: a short stroke down from the left, a long one up to the right,
// meeting in row 11.
vcl::TBitmap Confirmar() {
  return art({"................", "................", ".............GG.", "............GGG.", "...........GGG..",
              "..........GGG...", ".GG......GGG....", ".GGG....GGG.....", "..GGG..GGG......", "...GGGGGG.......",
              "....GGGG........", ".....GG.........", "................", "................", "................",
              "................"});
}

// A blue question mark; the empty row 11 separates the hook from its dot.
vcl::TBitmap Ajuda() {
  return art({"................", ".....bbbbbb.....", "....bbbbbbbb....", "...bbb....bbb...", "...bb......bb...",
              "..........bbb...", ".........bbb....", "........bbb.....", ".......bbb......", ".......bb.......",
              ".......bb.......", "................", ".......bb.......", ".......bb.......", "................",
              "................"});
}

// The magnifying glass of Procurar with a light blue lens and a white shine, so the two can be
// told apart. The handle is the same, but the lens is one pixel wider in its lower part.
vcl::TBitmap Pesquisar() {
  return art({"................", "....kkkkk.......", "...kcccwwk......", "..kcccccwwk.....", "..kccccccwk.....",
              "..kcccccccck....", "..kcccccccck....", "...kcccccck.....", "....kkkkkkkk....", "..........kkk...",
              "...........kkk..", "............kkk.", ".............kk.", "................", "................",
              "................"});
}

// A yellow funnel with a black outline. The cone narrows by one pixel on each side per row, from
// 12 yellow pixels down to 2, and the spout then runs straight before widening at its foot.
vcl::TBitmap Filtrar() {
  return art({"................", ".kkkkkkkkkkkkkk.", ".kyyyyyyyyyyyyk.", "..kyyyyyyyyyyk..", "...kyyyyyyyyk...",
              "....kyyyyyyk....", ".....kyyyyk.....", "......kyyk......", "......kyyk......", "......kyyk......",
              "......kyyk......", "......kyyk......", "......kyykk.....", "......kyyyk.....", "......kkkkk.....",
              "................"});
}

// A solid triangle pointing right, light green inside with a darker green edge along its slanted
// sides.
vcl::TBitmap Executar() {
  return art({"................", "....kk..........", "....kGk.........", "....kGGk........", "....klGGk.......",
              "....kllGGk......", "....klllGGk.....", "....kllllGGk....", "....kllllGGk....", "....klllGGk.....",
              "....kllGGk......", "....klGGk.......", "....kGGk........", "....kGk.........", "....kk..........",
              "................"});
}

// The black outline of Executar without the filling: only a white edge is drawn and the inside
// stays transparent. The two outlines match pixel for pixel, so a change to one belongs in the
// other.
vcl::TBitmap Simular() {
  return art({"................", "....kk..........", "....kwk.........", "....k.wk........", "....k..wk.......",
              "....k...wk......", "....k....wk.....", "....k.....wk....", "....k.....wk....", "....k....wk.....",
              "....k...wk......", "....k..wk.......", "....k.wk........", "....kwk.........", "....kk..........",
              "................"});
}

// A navy arrow with a black outline that points left, its shaft bending down at the right and back
// underneath.
vcl::TBitmap Desfazer() {
  return art({"................", "................", "....k...........", "...knk..........", "..knnnkkkkk.....",
              ".knnnnnnnnnnk...", "..knnnkkkkknnk..", "...knk.....knnk.", "....k.......knk.", "............knk.",
              "............knk.", "...........knnk.", "......kkkkknnk..", "......knnnnnk...", "......kkkkkk....",
              "................"});
}

// A sheet with a green heading over three rows of white cells. The columns are 3, 4 and 3 pixels
// wide, which with four grid lines fills the 14 pixels from column 1 to 14.
vcl::TBitmap Planilha() {
  return art({"................", ".kkkkkkkkkkkkkk.", ".kGGGGGGGGGGGGk.", ".kkkkkkkkkkkkkk.", ".kwwwkwwwwkwwwk.",
              ".kwwwkwwwwkwwwk.", ".kkkkkkkkkkkkkk.", ".kwwwkwwwwkwwwk.", ".kwwwkwwwwkwwwk.", ".kkkkkkkkkkkkkk.",
              ".kwwwkwwwwkwwwk.", ".kwwwkwwwwkwwwk.", ".kkkkkkkkkkkkkk.", "................", "................",
              "................"});
}

// A white page with its upper right corner folded and a red band across it. The white pixels in
// the band only suggest lettering, and the grey row below suggests a line of text.
vcl::TBitmap Pdf() {
  return art({"................", "..kkkkkkkkk.....", "..kwwwwwwwkk....", "..kwwwwwwwkwk...", "..kwwwwwwwkkkk..",
              "..kwwwwwwwwwwk..", "..krrrrrrrrrrk..", "..krwrrwrwwrrk..", "..krwrwrwrwrrk..", "..krrrrrrrrrrk..",
              "..kwwwwwwwwwwk..", "..kwggggggggwk..", "..kwwwwwwwwwwk..", "..kkkkkkkkkkkk..", "................",
              "................"});
}

// A check box with black top and left edges, a silver shade at right and bottom, and a black tick.
vcl::TBitmap Marcado() {
  return art({"................", "................", "..kkkkkkkkkkkg..", "..kwwwwwwwwwws..", "..kwwwwwwwwkws..",
              "..kwwwwwwwkkws..", "..kwkwwwwkkkws..", "..kwkkwwkkkwws..", "..kwkkkkkkwwws..", "..kwwkkkkwwwws..",
              "..kwwwkkwwwwws..", "..kwwwwwwwwwws..", "..kwwwwwwwwwws..", "..gssssssssssss.", "................",
              "................"});
}

// The box of Marcado pixel for pixel, less the tick, so swapping the two pictures does not make
// the box jump. Keep both frames alike.
vcl::TBitmap Desmarcado() {
  return art({"................", "................", "..kkkkkkkkkkkg..", "..kwwwwwwwwwws..", "..kwwwwwwwwwws..",
              "..kwwwwwwwwwws..", "..kwwwwwwwwwws..", "..kwwwwwwwwwws..", "..kwwwwwwwwwws..", "..kwwwwwwwwwws..",
              "..kwwwwwwwwwws..", "..kwwwwwwwwwws..", "..kwwwwwwwwwws..", "..gssssssssssss.", "................",
              "................"});
}

}  // namespace house::glyphs
