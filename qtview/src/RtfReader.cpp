/*
 * Turns RTF into paragraphs of formatted runs, and those back into plain text. Reader walks the
 * input once: braces push and pop a GroupState, control words change the state on top of that
 * stack, and text passes through Emit, which drops what is hidden and appends the rest as UTF-8 to
 * the current run. A run takes its colour from the table when it is created, so the colour table
 * has to come before the text that uses it. Unknown control words are passed over, and nothing is
 * reported as an error.
 */
#include "qtview/RtfReader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <unordered_set>

namespace qtview {
namespace {

// Code page 1252 differs from Latin-1 only in 0x80..0x9F; the five holes become U+FFFD.
constexpr std::array<char32_t, 32> kCp1252High = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                                  0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

char32_t FromCp1252(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kCp1252High[byte - 0x80];
  return byte;
}

// Surrogates and values past 0x10FFFF have no valid UTF-8 form and are written as U+FFFD. The euro
// sign 0x20AC takes the three-byte branch: 0xE0|2, 0x80|2 and 0x80|0x2C give E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// Destinations whose content is not text of the document.
const std::unordered_set<std::string_view>& SkippedDestinations() {
  // Word looks a name up only when it opens a group; anywhere else the same word hides nothing.
  static const std::unordered_set<std::string_view> names = {
      "fonttbl",      "stylesheet", "info",      "pict",     "object",    "objdata",
      "header",       "headerl",    "headerr",   "headerf",  "footer",    "footerl",
      "footerr",      "footerf",    "footnote",  "fldinst",  "listtable", "listoverridetable",
      "rsidtbl",      "filetbl",    "revtbl",    "xmlnstbl", "themedata", "colorschememapping",
      "latentstyles", "datastore",  "generator", "private",  "bkmkstart", "bkmkend",
      "annotation",   "atnid",      "atnauthor", "comment",  "title",     "author",
      "operator",     "keywords",   "subject",   "doccomm",  "nonshppict"};
  return names;
}

struct Format {
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  int ColorIndex = -1;  // no \cf yet: the viewer's colour
};

// OpenGroup copies this state, so formatting, Skip and UnicodeSkip pass down to nested groups, and
// changes made inside are lost when the group closes.
struct GroupState {
  Format Fmt;
  bool Skip = false;  // inside a destination that shows nothing
  bool ColorTable = false;
  int UnicodeSkip = 1;  // fallback characters after \uN
};

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}

  // Good for one call per Reader, since the result is moved out.
  RtfDocument Run() {
    while (pos_ < in_.size()) {
      char c = in_[pos_++];
      switch (c) {
        case '{':
          OpenGroup();
          break;
        case '}':
          CloseGroup();
          break;
        case '\\':
          ControlSequence();
          break;
        case '\r':
        case '\n':
          break;
        default:
          Character(static_cast<unsigned char>(c));
          break;
      }
    }
    // Text after the last \par still makes a paragraph, while a closing \par adds no empty one.
    if (!paragraph_.Runs.empty()) doc_.Paragraphs.push_back(std::move(paragraph_));
    return std::move(doc_);
  }

 private:
  GroupState& State() { return stack_.back(); }

  void OpenGroup() {
    GroupState inner = State();
    // Skip stays inherited, so a group nested in a hidden one is hidden too, but its words must
    // not be read as colour parts.
    inner.ColorTable = false;
    stack_.push_back(inner);
    groupStart_ = true;
  }

  void CloseGroup() {
    if (State().ColorTable) EndColorEntry(/*atGroupEnd=*/true);
    // The bottom state survives a surplus '}', because State() needs a non-empty stack.
    if (stack_.size() > 1) stack_.pop_back();
    pendingSkip_ = 0;
    groupStart_ = false;
  }

  // A character of the text (or of the colour table, whose entries end at ';').
  void Character(unsigned char byte) {
    groupStart_ = false;
    if (State().ColorTable) {
      if (byte == ';') EndColorEntry(false);
      return;
    }
    Emit(FromCp1252(byte), /*fallbackCounts=*/true);
  }

  void Emit(char32_t cp, bool fallbackCounts) {
    // Counted before the Skip test, so the count also stays right inside hidden groups.
    if (fallbackCounts && pendingSkip_ > 0) {
      --pendingSkip_;
      return;
    }
    if (State().Skip || State().ColorTable) return;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      highSurrogate_ = cp;
      return;
    }
    if (cp >= 0xDC00 && cp <= 0xDFFF) {
      if (highSurrogate_ == 0) return;
      cp = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (cp - 0xDC00);
    }
    highSurrogate_ = 0;
    std::string& text = CurrentRun().Text;
    AppendUtf8(text, cp);
  }

  // Text in an unchanged format joins the last run, so {\b a}{\b b} gives one bold run "ab". The
  // reference holds only until the next run is added.
  RtfRun& CurrentRun() {
    const Format& f = State().Fmt;
    RtfRun wanted;
    wanted.Bold = f.Bold;
    wanted.Italic = f.Italic;
    wanted.Underline = f.Underline;
    // An index outside the table, or an entry without colour parts, leaves the run without a
    // colour of its own.
    if (f.ColorIndex >= 0 && std::size_t(f.ColorIndex) < colors_.size()) wanted.Color = colors_[f.ColorIndex];
    auto& runs = paragraph_.Runs;
    if (!runs.empty()) {
      RtfRun& last = runs.back();
      if (last.Bold == wanted.Bold && last.Italic == wanted.Italic && last.Underline == wanted.Underline &&
          last.Color == wanted.Color)
        return last;
    }
    runs.push_back(std::move(wanted));
    return runs.back();
  }

  void EndParagraph() {
    if (State().Skip || State().ColorTable) return;
    // Empty paragraphs are kept, so two \par in a row leave a blank line.
    doc_.Paragraphs.push_back(std::move(paragraph_));
    paragraph_ = {};
  }

  void EndColorEntry(bool atGroupEnd) {
    // The last entry usually ends with ';' just before the group closes; only a real entry counts then.
    if (atGroupEnd && !colorPending_) return;
    // In {\colortbl;\red255;} the first ';' stores an empty entry 0 and the second stores red as
    // entry 1, so \cf1 is red and \cf0 sets no colour.
    colors_.push_back(colorPending_ ? std::optional<RtfColor>(color_) : std::nullopt);
    color_ = {};
    colorPending_ = false;
  }

  void ControlSequence() {
    if (pos_ >= in_.size()) return;
    char c = in_[pos_];
    if (std::isalpha(static_cast<unsigned char>(c))) {
      ControlWord();
      return;
    }
    ++pos_;
    bool wasGroupStart = groupStart_;
    groupStart_ = false;
    switch (c) {
      case '\'':
        HexByte();
        break;
      case '\\':
      case '{':
      case '}':
        // Escaped braces go in as text and leave the group stack alone.
        Character(static_cast<unsigned char>(c));
        break;
      case '~':
        Emit(0x00A0, true);
        break;
      case '_':
        Emit(0x2011, true);
        break;
      case '-':
        break;  // optional hyphen: shown only where a line breaks
      case '*':
        // Hides the whole group whatever word follows, but only directly after its '{'.
        if (wasGroupStart) State().Skip = true;
        break;
      case '\r':
      case '\n':
        // A backslash before a line end acts as \par. With \r\n the \r ends the paragraph and Run
        // passes over the \n.
        Word("par", false, 0);
        break;
      default:
        break;
    }
  }

  // Reads one or two hex digits: \'e9 is 14 * 16 + 9 = 233. Without a digit nothing is emitted.
  void HexByte() {
    int value = 0;
    int digits = 0;
    while (digits < 2 && pos_ < in_.size() && std::isxdigit(static_cast<unsigned char>(in_[pos_]))) {
      char h = in_[pos_++];
      value = value * 16 + (std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (std::tolower(h) - 'a' + 10));
      ++digits;
    }
    if (digits == 0) return;
    if (State().ColorTable) return;
    Emit(FromCp1252(static_cast<unsigned char>(value)), true);
  }

  // Splits \cf2 into the word "cf" and the number 2, then hands both to Word.
  void ControlWord() {
    std::size_t start = pos_;
    while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_])) && pos_ - start < 32) ++pos_;
    std::string_view word = in_.substr(start, pos_ - start);
    bool hasParam = false;
    long param = 0;
    std::size_t numStart = pos_;
    if (pos_ < in_.size() && in_[pos_] == '-') ++pos_;
    while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_])) && pos_ - numStart < 11) ++pos_;
    if (pos_ > numStart && !(pos_ == numStart + 1 && in_[numStart] == '-')) {
      hasParam = true;
      param = std::strtol(std::string(in_.substr(numStart, pos_ - numStart)).c_str(), nullptr, 10);
    } else {
      // A '-' with no digit after it is not a number and stays in the input as text.
      pos_ = numStart;
    }
    // One space belongs to the control word; a second one is text.
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    bool wasGroupStart = groupStart_;
    groupStart_ = false;
    Word(word, hasParam, param, wasGroupStart);
  }

  void Word(std::string_view word, bool hasParam, long param, bool atGroupStart = false) {
    GroupState& s = State();
    if (s.ColorTable) {
      if (word == "red")
        SetColorPart(color_.Red, param);
      else if (word == "green")
        SetColorPart(color_.Green, param);
      else if (word == "blue")
        SetColorPart(color_.Blue, param);
      return;
    }
    if (word == "bin") {
      // Raw bytes follow; never read beyond the input.
      std::size_t n = hasParam && param > 0 ? std::size_t(param) : 0;
      pos_ += std::min(n, in_.size() - pos_);
      return;
    }
    if (word == "u" && hasParam) {
      long v = param < 0 ? param + 65536 : param;
      Emit(char32_t(v), false);
      pendingSkip_ = s.UnicodeSkip;
      return;
    }
    // Any other control word inside the fallback of \uN is one fallback character.
    if (pendingSkip_ > 0) {
      --pendingSkip_;
      return;
    }
    if (word == "colortbl") {
      s.ColorTable = true;
      s.Skip = true;
      colors_.clear();
      return;
    }
    if (atGroupStart && SkippedDestinations().count(word)) {
      s.Skip = true;
      return;
    }
    // \b and \b1 switch on, \b0 switches off.
    bool on = !hasParam || param != 0;
    // Table rows, pages and sections end a paragraph; cells are set apart by a tab.
    if (word == "par" || word == "row" || word == "page" || word == "sect")
      EndParagraph();
    else if (word == "cell")
      Emit('\t', false);
    else if (word == "line")
      Emit('\n', false);
    else if (word == "tab")
      Emit('\t', false);
    else if (word == "b")
      s.Fmt.Bold = on;
    else if (word == "i")
      s.Fmt.Italic = on;
    else if (word == "ul")
      s.Fmt.Underline = on;
    else if (word == "ulnone")
      s.Fmt.Underline = false;
    else if (word == "cf")
      s.Fmt.ColorIndex = hasParam ? int(std::clamp(param, -1L, 4096L)) : 0;
    else if (word == "plain")
      s.Fmt = {};
    else if (word == "uc")
      s.UnicodeSkip = hasParam ? int(std::clamp(param, 0L, 16L)) : 1;
    else if (word == "emdash")
      Emit(0x2014, false);
    else if (word == "endash")
      Emit(0x2013, false);
    else if (word == "bullet")
      Emit(0x2022, false);
    else if (word == "lquote")
      Emit(0x2018, false);
    else if (word == "rquote")
      Emit(0x2019, false);
    else if (word == "ldblquote")
      Emit(0x201C, false);
    else if (word == "rdblquote")
      Emit(0x201D, false);
  }

  void SetColorPart(std::uint8_t& part, long value) {
    part = std::uint8_t(std::clamp(value, 0L, 255L));
    colorPending_ = true;
  }

  std::string_view in_;
  std::size_t pos_ = 0;
  // Never empty: the first entry stands for the text outside any group.
  std::vector<GroupState> stack_{GroupState{}};
  // True from a '{' until the first control or character after it; line ends in between do not
  // clear it.
  bool groupStart_ = false;
  int pendingSkip_ = 0;
  char32_t highSurrogate_ = 0;
  std::vector<std::optional<RtfColor>> colors_;
  RtfColor color_;
  bool colorPending_ = false;
  RtfParagraph paragraph_;
  RtfDocument doc_;
};

}  // namespace

std::string RtfParagraph::Text() const {
  std::string out;
  for (const RtfRun& r : Runs) out += r.Text;
  return out;
}

// Newlines go between paragraphs, with none after the last.
std::string RtfDocument::PlainText() const {
  std::string out;
  for (std::size_t i = 0; i < Paragraphs.size(); ++i) {
    if (i) out += '\n';
    out += Paragraphs[i].Text();
  }
  return out;
}

bool IsRtf(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  return text.substr(i, 5) == "{\\rtf";
}

RtfDocument ParseRtf(std::string_view rtf) { return Reader(rtf).Run(); }

}  // namespace qtview
