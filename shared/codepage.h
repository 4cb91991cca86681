// Conversion between UTF-8 and the single-byte Windows-1252 text of the files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel {

// Each byte becomes its Unicode character (the five unassigned bytes 81 8D 8F 90 9D map
// to the C1 control of the same value, so every byte survives a round trip).
std::string Cp1252ToUtf8(const std::string& bytes);
// The same, appended to `out`.
void AppendCp1252AsUtf8(std::string* out, std::string_view bytes);

// True when `bytes` is well-formed UTF-8: shortest forms, no surrogates, at most U+10FFFF.
bool IsUtf8(std::string_view bytes);
// Characters Windows-1252 cannot hold become "?". Invalid UTF-8 bytes become "?".
std::string Utf8ToCp1252(const std::string& utf8);

// The byte that holds the character `c` in Windows-1252, or "?" when it has none.
char Cp1252ByteOf(char32_t c);
// Decodes the well-formed UTF-8 character at `i` into `c`: its length, or 0 when the
// bytes there are not well-formed (as Utf8ToCp1252 decodes).
std::size_t DecodeUtf8At(std::string_view utf8, std::size_t i, char32_t* c);

}  // namespace quorvel
