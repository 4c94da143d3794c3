/*
 * Builds data packets by hand in MessagePack and checks that DecodePacket accepts the sound one
 * and explains what is wrong with the others. Shape writes a packet through four hooks into one
 * Writer, in the order head, fields, columns, tail, and a case replaces only the hooks it needs.
 * The hooks depend on each other: head declares how many keys the whole map has, so a case that
 * adds or drops a key elsewhere must normally change that count too.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "MsgPack.h"
#include "toolkit/data/Packet.h"

namespace vcl {
namespace {

using msgpack_lite::Writer;

// Pieces of a packet, each written right unless a case says otherwise.
std::string Nulls(std::size_t rows) { return std::string((rows + 7) / 8, '\0'); }
// A text column needs one offset more than it has rows, four bytes each. Offsets({0, 3, 4}) gives
// row 0 the bytes 0 to 2 and row 1 the byte 3.
std::string Offsets(std::initializer_list<std::uint32_t> at) {
  std::string s(at.size() * 4, '\0');
  std::size_t i = 0;
  for (std::uint32_t v : at) std::memcpy(&s[4 * i++], &v, 4);
  return s;
}
// Each value takes eight bytes, copied as it lies in memory, so two rows need 16.
std::string Doubles(std::initializer_list<double> values) {
  std::string s(values.size() * 8, '\0');
  std::size_t i = 0;
  for (double v : values) std::memcpy(&s[8 * i++], &v, 8);
  return s;
}

void Field(Writer& w, const char* name, const char* type, std::uint64_t size = 0) {
  // The count given to Map must equal the key and value pairs written after it, otherwise the
  // reader would take whatever follows as part of this map.
  w.Map(5);
  w.Str("name");
  w.Str(name);
  w.Str("type");
  w.Str(type);
  w.Str("size");
  w.UInt(size);
  w.Str("required");
  w.Bool(false);
  w.Str("flags");
  w.UInt(3);
}
void TextColumn(Writer& w, const std::string& nulls, const std::string& offsets, const std::string& data) {
  w.Map(3);
  w.Str("nulls");
  w.Bin(nulls);
  w.Str("offsets");
  w.Bin(offsets);
  w.Str("data");
  w.Bin(data);
}
void NumberColumn(Writer& w, const std::string& nulls, const std::string& values) {
  w.Map(2);
  w.Str("nulls");
  w.Bin(nulls);
  w.Str("values");
  w.Bin(values);
}

// A packet of two rows and two fields (NOME string 10, VALOR float) with one hook per part.
struct Shape {
  // Five keys are declared but only three are written here; the fields and columns hooks supply
  // the other two.
  std::function<void(Writer&)> head = [](Writer& w) {
    w.Map(5);
    w.Str("format");
    w.Str("ORE-DATAPACKET");
    w.Str("version");
    w.UInt(1);
    w.Str("rows");
    w.UInt(2);
  };
  std::function<void(Writer&)> fields = [](Writer& w) {
    w.Str("fields");
    w.Array(2);
    Field(w, "NOME", "string", 10);
    Field(w, "VALOR", "float");
  };
  std::function<void(Writer&)> columns = [](Writer& w) {
    w.Str("columns");
    w.Array(2);
    // "Zé" takes three bytes because é takes two, so the four data bytes split at offset 3 into
    // "Zé" and "a".
    TextColumn(w, Nulls(2), Offsets({0, 3, 4}), "Zéa");
    NumberColumn(w, Nulls(2), Doubles({1.5, 2}));
  };
  // Writes nothing by default. Cases use it to put extra keys or stray bytes after the columns.
  std::function<void(Writer&)> tail = [](Writer&) {};

  // The hooks append to the same buffer, so their order here is the order of the keys in the
  // packet.
  DataPacket Bytes() const {
    DataPacket out;
    Writer w(out);
    head(w);
    fields(w);
    columns(w);
    tail(w);
    return out;
  }
};

// Only EPacketError is turned into text; another exception escapes and fails the test. The text
// for an accepted packet contains none of the expected fragments, so a wrong acceptance shows up
// as a mismatch.
std::string ErrorOf(const DataPacket& bytes) {
  try {
    DecodePacket(bytes);
  } catch (const EPacketError& e) {
    return e.what();
  }
  return "(accepted)";
}

// The default shape must decode, otherwise the broken variants below could fail for a reason other
// than the one they introduce.
TEST(ToolkitDataPacketErrors, TheWellFormedShapeDecodes) {
  const TPacketContent c = DecodePacket(Shape().Bytes());
  ASSERT_EQ(c.Rows.RowCount(), 2u);
  EXPECT_EQ(c.Rows.Column(0).Value(0), Variant("Zé"));
  EXPECT_EQ(c.Rows.Column(0).Value(1), Variant("a"));
  EXPECT_EQ(c.Rows.Column(1).Value(1), Variant(2.0));
}

TEST(ToolkitDataPacketErrors, MalformedPacketsSayWhatIsWrong) {
  using W = Writer&;
  // The returned hook runs long after this call ends, so it captures its arguments by value. The
  // keys argument is the count for the whole packet, not just for the three keys written here.
  auto head = [](std::uint64_t keys, const char* format, std::uint64_t version, std::uint64_t rows) {
    return [=](W w) {
      w.Map(keys);
      w.Str("format");
      w.Str(format);
      w.Str("version");
      w.UInt(version);
      w.Str("rows");
      w.UInt(rows);
    };
  };
  // The body must write exactly n fields, since n is only declared here and not checked against
  // it.
  auto fields = [](std::function<void(W)> body, std::size_t n) {
    return [=](W w) {
      w.Str("fields");
      w.Array(n);
      body(w);
    };
  };
  auto columns = [](std::function<void(W)> text, std::function<void(W)> number) {
    return [=](W w) {
      w.Str("columns");
      w.Array(2);
      text(w);
      number(w);
    };
  };
  auto goodNumber = [](W w) { NumberColumn(w, Nulls(2), Doubles({1.5, 2})); };
  auto goodText = [](W w) { TextColumn(w, Nulls(2), Offsets({0, 3, 4}), "Zéa"); };
  struct Case {
    const char* name;
    Shape shape;
    const char* fragment;
  };
  std::vector<Case> cases;
  // Each case starts from a fresh sound shape and alters it through the callback, so changes never
  // add up from one case to the next.
  auto add = [&](const char* name, const char* fragment, auto change) {
    Shape s;
    change(s);
    cases.push_back({name, s, fragment});
  };
  add("wrong format", "formato desconhecido", [&](Shape& s) { s.head = head(5, "CSV", 1, 2); });
  add("future version", "versão 2 não suportada", [&](Shape& s) { s.head = head(5, "ORE-DATAPACKET", 2, 2); });
  // The row count is 2 to the power 40 in a packet of few bytes, so the count itself must be
  // refused, before the columns are matched against it.
  add("too many rows", "linhas; o limite é", [&](Shape& s) { s.head = head(5, "ORE-DATAPACKET", 1, 1ull << 40); });
  // The count drops to 4 along with the key. Left at 5, the packet would end in the middle of the
  // map and a different error would come first.
  add("missing columns", "falta a chave 'columns'", [&](Shape& s) {
    s.head = head(4, "ORE-DATAPACKET", 1, 2);
    s.columns = [](W) {};
  });
  add("unknown type", "tipo desconhecido 'decimal'", [&](Shape& s) {
    s.fields = fields(
        [](W w) {
          Field(w, "NOME", "decimal");
          Field(w, "VALOR", "float");
        },
        2);
  });
  // The names differ only in case, so this also pins that field names are compared without regard
  // to case.
  add("repeated field", "o campo nome aparece duas vezes", [&](Shape& s) {
    s.fields = fields(
        [](W w) {
          Field(w, "NOME", "string", 1);
          Field(w, "nome", "float");
        },
        2);
  });
  add("empty field name", "nome de campo vazio", [&](Shape& s) {
    s.fields = fields(
        [](W w) {
          Field(w, "", "string", 1);
          Field(w, "VALOR", "float");
        },
        2);
  });
  add("field without type", "o campo NOME não tem tipo", [&](Shape& s) {
    s.fields = fields(
        [](W w) {
          w.Map(1);
          w.Str("name");
          w.Str("NOME");
          Field(w, "VALOR", "float");
        },
        2);
  });
  // 2 to the power 33 does not fit in 32 bits, so a reader that narrowed it silently would see a
  // size of 0.
  add("huge declared size", "tamanho grande demais", [&](Shape& s) {
    s.fields = fields(
        [](W w) {
          Field(w, "NOME", "string", 1ull << 33);
          Field(w, "VALOR", "float");
        },
        2);
  });
  // Only the fields hook changes, so the default two columns now face a single field.
  add("columns for fewer fields", "2 colunas para 1 campos",
      [&](Shape& s) { s.fields = fields([](W w) { Field(w, "NOME", "string", 10); }, 1); });
  add("null bits too short", "a coluna NOME tem 0 bytes de nulos para 2 linhas", [&](Shape& s) {
    s.columns = columns([](W w) { TextColumn(w, "", Offsets({0, 3, 4}), "Zéa"); }, goodNumber);
  });
  // One double is 8 bytes where two rows need 16.
  add("values too short", "a coluna VALOR tem 8 bytes de valores para 2 linhas",
      [&](Shape& s) { s.columns = columns(goodText, [](W w) { NumberColumn(w, Nulls(2), Doubles({1.5})); }); });
  add("offsets out of order", "posições fora de ordem", [&](Shape& s) {
    s.columns = columns([](W w) { TextColumn(w, Nulls(2), Offsets({0, 4, 3}), "Zéa"); }, goodNumber);
  });
  add("offsets past the bytes", "termina na posição 9, mas tem 4 bytes", [&](Shape& s) {
    s.columns = columns([](W w) { TextColumn(w, Nulls(2), Offsets({0, 3, 9}), "Zéa"); }, goodNumber);
  });
  add("offsets not from zero", "não começa na posição 0", [&](Shape& s) {
    s.columns = columns([](W w) { TextColumn(w, Nulls(2), Offsets({1, 3, 4}), "Zéa"); }, goodNumber);
  });
  // Two offsets make 8 bytes, but two rows need three offsets, 12 bytes.
  add("offsets count", "bytes de posições para 2 linhas", [&](Shape& s) {
    s.columns = columns([](W w) { TextColumn(w, Nulls(2), Offsets({0, 4}), "Zéa"); }, goodNumber);
  });
  // The byte C3 opens a two-byte character, but the next byte is an ordinary "(", which cannot
  // continue it.
  add("text not UTF-8", "a coluna NOME tem texto fora de UTF-8", [&](Shape& s) {
    s.columns = columns([](W w) { TextColumn(w, Nulls(2), Offsets({0, 2, 4}), "Z\xc3(a"); }, goodNumber);
  });
  // Row 1 ends after two bytes of a three-byte character. The 40 plain letters before it would
  // expose a check that passes long ASCII runs quickly and then misses the rest.
  add("bad UTF-8 after a long ASCII run", "a coluna NOME tem texto fora de UTF-8", [&](Shape& s) {
    s.columns = columns(
        [](W w) {
          TextColumn(w, Nulls(2), Offsets({0, 40, 43}), std::string(40, 'a') + "b\xe3\x80");  // cut short
        },
        goodNumber);
  });
  // C0 AF is the slash, which fits in one byte, spread over two. UTF-8 allows only the shortest
  // form.
  add("overlong UTF-8", "a coluna NOME tem texto fora de UTF-8", [&](Shape& s) {
    s.columns = columns(
        [](W w) {
          TextColumn(w, Nulls(2), Offsets({0, 2, 4}),
                     "\xc0\xaf"
                     "ab");
        },
        goodNumber);
  });
  // ED A0 80 would decode to U+D800, half of a surrogate pair, which is not a character on its own
  // in UTF-8.
  add("UTF-16 surrogate in UTF-8", "a coluna NOME tem texto fora de UTF-8", [&](Shape& s) {
    s.columns = columns(
        [](W w) {
          TextColumn(w, Nulls(2), Offsets({0, 3, 4}),
                     "\xed\xa0\x80"
                     "a");
        },
        goodNumber);
  });
  add("number column with texts", "a coluna numérica VALOR deve ter valores e nenhum texto",
      [&](Shape& s) { s.columns = columns(goodText, goodText); });
  add("text column with numbers", "a coluna de texto NOME deve ter posições e bytes",
      [&](Shape& s) { s.columns = columns(goodNumber, goodNumber); });
  add("mistyped value", "o número de linhas: esperado um inteiro sem sinal", [&](Shape& s) {
    s.head = [](W w) {
      w.Map(5);
      w.Str("format");
      w.Str("ORE-DATAPACKET");
      w.Str("version");
      w.UInt(1);
      w.Str("rows");
      w.Str("2");
    };
  });
  // The length 2 is passed explicitly because the text begins with a zero byte and would otherwise
  // be taken as empty. Rows are counted from 0 in the message, so row 1 is the second.
  add("unknown row state", "estado de linha desconhecido 7 na linha 1", [&](Shape& s) {
    s.head = head(6, "ORE-DATAPACKET", 1, 2);
    s.tail = [](W w) {
      w.Str("states");
      w.Bin(std::string("\x00\x07", 2));
    };
  });
  add("states count", "1 estados para 2 linhas", [&](Shape& s) {
    s.head = head(6, "ORE-DATAPACKET", 1, 2);
    s.tail = [](W w) {
      w.Str("states");
      w.Bin(std::string(1, '\0'));
    };
  });
  // State 1 marks row 0 as modified, which calls for a row of original values that this packet
  // does not carry.
  add("modified row without originals", "1 linhas alteradas, mas 0 linhas de valores originais", [&](Shape& s) {
    s.head = head(6, "ORE-DATAPACKET", 1, 2);
    s.tail = [](W w) {
      w.Str("states");
      w.Bin(std::string("\x01\x00", 2));
    };
  });
  // The head still declares five keys, so the map is complete before the nil, and that single byte
  // is left over.
  add("trailing bytes", "1 bytes a mais depois do pacote", [&](Shape& s) { s.tail = [](W w) { w.Nil(); }; });
  add("repeated key", "a chave 'rows' aparece duas vezes", [&](Shape& s) {
    s.head = head(6, "ORE-DATAPACKET", 1, 2);
    s.tail = [](W w) {
      w.Str("rows");
      w.UInt(2);
    };
  });
  // The fields key moves from its usual place to the tail, so the count of five stays right and
  // only the order is wrong.
  add("columns before fields", "as colunas vêm antes das linhas e dos campos", [&](Shape& s) {
    s.fields = [](W) {};
    s.tail = [](W w) {
      w.Str("fields");
      w.Array(0);
    };
  });
  // The array header promises over four billion elements in a packet of few bytes, so the count
  // must be checked against the bytes left, not used to reserve memory.
  add("lying array count", "declara mais elementos do que cabem no pacote", [&](Shape& s) {
    s.fields = [](W w) {
      w.Str("fields");
      w.Array(0xFFFFFFFFu);
    };
  });
  // Unknown keys are normally skipped, so this shows that skipping has a depth limit too.
  add("deep nesting in an unknown key", "estrutura aninhada demais", [&](Shape& s) {
    s.head = head(6, "ORE-DATAPACKET", 1, 2);
    s.tail = [](W w) {
      w.Str("future");
      for (int i = 0; i < 100; ++i) w.Array(1);
      w.Nil();
    };
  });
  for (const Case& c : cases) {
    const std::string message = ErrorOf(c.shape.Bytes());
    EXPECT_NE(message.find(c.fragment), std::string::npos) << c.name << ": " << message;
    // rfind with position 0 can match only at the start, so this checks that the message opens
    // with the prefix giving the byte position.
    EXPECT_EQ(message.rfind("Pacote de dados inválido (byte ", 0), 0u) << c.name << ": " << message;
  }
}

// The unknown key comes first and holds a map with an array inside, so the reader must step over
// the whole nested value to find the format key after it.
TEST(ToolkitDataPacketErrors, UnknownKeysAreSkipped) {
  Shape s;
  s.head = [](Writer& w) {
    w.Map(6);
    w.Str("comment");
    w.Map(1);
    w.Str("x");
    w.Array(2);
    w.UInt(1);
    w.Bin("zz");
    w.Str("format");
    w.Str("ORE-DATAPACKET");
    w.Str("version");
    w.UInt(1);
    w.Str("rows");
    w.UInt(2);
  };
  EXPECT_EQ(DecodePacket(s.Bytes()).Rows.RowCount(), 2u);
}

TEST(ToolkitDataPacketErrors, EveryTruncationIsAnError) {
  const DataPacket whole = Shape().Bytes();
  // The lengths run from 0, an empty packet, to one byte short of the whole, so a cut inside each
  // header, key and value is tried.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    const DataPacket part(whole.begin(), whole.begin() + long(n));
    EXPECT_THROW(DecodePacket(part), EPacketError) << n << " of " << whole.size();
  }
}

// These bytes are not valid UTF-8 and would be refused in a string column; the blob type must let
// them through unchanged.
TEST(ToolkitDataPacketErrors, BlobsMayHoldAnyBytes) {
  Shape s;
  s.fields = [](Writer& w) {
    w.Str("fields");
    w.Array(2);
    Field(w, "NOME", "blob");
    Field(w, "VALOR", "float");
  };
  s.columns = [](Writer& w) {
    w.Str("columns");
    w.Array(2);
    TextColumn(w, Nulls(2), Offsets({0, 2, 3}), "\xc3(\xff");
    NumberColumn(w, Nulls(2), Doubles({1, 2}));
  };
  EXPECT_EQ(DecodePacket(s.Bytes()).Rows.Column(0).Value(1), Variant("\xff"));
}

TEST(ToolkitDataPacketErrors, LimitsAreTheCallers) {
  TPacketLimits limits;
  limits.MaxFields = 1;
  EXPECT_THROW(DecodePacket(Shape().Bytes(), limits), EPacketError);
  // The limits are reset so that the second refusal can come only from MaxRows. The packet has two
  // fields and two rows, one over each limit.
  limits = TPacketLimits();
  limits.MaxRows = 1;
  EXPECT_THROW(DecodePacket(Shape().Bytes(), limits), EPacketError);
}

}  // namespace
}  // namespace vcl
