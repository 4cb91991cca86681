// The keyless field cipher of encrypted tests.
//
// An enciphered value is: a marker byte 200 + s (s = shift, 1..9), the text's bytes
// each lowered by s, then the last two bytes of marker + text written again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quorvel {

// A uniform source of values r with 0 <= r < 1.
using UnitRandom = std::function<double()>;

// Replaces the source EncryptField draws its shifts from (an empty function restores
// the built-in, never-seeded generator).
void SetCipherRandomSource(UnitRandom source);
// A source that draws from wherever the two-argument EncryptField draws at the time of
// each call: the replaced source, or the built-in generator.
UnitRandom CipherRandomSource();

// Enciphers one field value when `active` (the test's records are stored enciphered);
// otherwise returns it unchanged. The shifts are drawn from the replaced source, else
// the built-in generator. Blank values and values starting with a zero byte come back unchanged. Trailing
// spaces are not enciphered, control bytes 0..8 are dropped, and the shift is drawn
// again until no byte is lowered below 1 and the value does not end in a space, so a
// stored value always deciphers to its whole text.
std::string EncryptField(std::string_view text, bool active);
// Deciphers a value when `active` (a whole padded field may be passed); otherwise
// returns it unchanged. Never fails.
std::string DecryptField(std::string_view text, bool active);

// True when a stored value (a whole padded field may be passed) is blank or is what
// EncryptField writes: a marker of a shift 1..9, text whose codes the shift raises to
// 9..255, and the last two characters again. A damaged or plain value is not.
bool IsWellEnciphered(std::string_view stored);

// EncryptField with the random source given (an empty one draws from the built-in
// generator).
std::string EncryptField(std::string_view text, bool active, const UnitRandom& random);

// Stores EncryptField(text, active, random) / DecryptField(text, active) into a field of
// `width` bytes as StoreText does (blank-padded, cut at the width): the same bytes and
// the same draws, without building strings for the common values. `text` may be (a
// part of) the field itself.
void StoreEncrypted(char* field, std::size_t width, std::string_view text, bool active,
                    const UnitRandom& random);
void StoreDecrypted(char* field, std::size_t width, std::string_view text, bool active);

}  // namespace quorvel
