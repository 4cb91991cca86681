// The keyless field cipher.
#include "field_cipher.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <utility>

namespace quorvel {

namespace {

constexpr int kMarkerBase = 200;
constexpr int kMaxDraws = 1000;

UnitRandom& ReplacedSource() {
    static UnitRandom source;
    return source;
}

double BuiltInRandom() {
    static std::mt19937_64 engine;  // never seeded, like the programs' generator
    return static_cast<double>(engine() >> 11) * 0x1.0p-53;
}

double Draw(const UnitRandom& random) { return random ? random() : BuiltInRandom(); }

// s = int(r * 9) + 1, kept within 1..9 (a value that is not a number counts as low).
int ShiftFor(double r) {
    const double s = std::floor(r * 9.0) + 1.0;
    if (s > 9.0) return 9;
    if (!(s >= 1.0)) return 1;
    return static_cast<int>(s);
}

bool Blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// A shift works when no byte is lowered below 1 and the stored value (which ends in
// the last lowered byte) does not end in a space that the field's padding would absorb.
bool ShiftWorks(std::string_view text, int lowestCode, int s) {
    const int last = static_cast<unsigned char>(text.back());
    return lowestCode - s >= 1 && last - s != ' ';
}

int LowestCode(std::string_view text) {
    unsigned char lowest = 255;
    for (char c : text) lowest = std::min(lowest, static_cast<unsigned char>(c));
    return lowest;
}

// The fast stores below look at eight bytes at a time in one 64-bit word: converting a
// whole test spends most of its time in these loops.
constexpr std::uint64_t kEachByte = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

std::uint64_t Word(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// True when a byte of `w` is below n (n at most 128).
bool HasByteBelow(std::uint64_t w, unsigned n) { return ((w - kEachByte * n) & ~w & kHighBits) != 0; }

// True when a code of `text` is below n (n at most 128); with `inverted`, when a code
// is above 255 - n.
bool AnyCodeBelow(std::string_view text, unsigned n, bool inverted = false) {
    const std::uint64_t flip = inverted ? ~std::uint64_t{0} : 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        if (HasByteBelow(Word(text.data() + i) ^ flip, n)) return true;
    }
    for (; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) ^ static_cast<unsigned char>(flip)) < n) return true;
    }
    return false;
}

// out[i] = in[i] + delta; the caller makes sure that no code leaves 0..255, so no
// byte carries into the next one.
void AddToCodes(char* out, std::string_view in, int delta) {
    const std::uint64_t step = kEachByte * static_cast<unsigned>(delta < 0 ? -delta : delta);
    std::size_t i = 0;
    for (; i + 8 <= in.size(); i += 8) {
        const std::uint64_t w = Word(in.data() + i);
        const std::uint64_t moved = delta < 0 ? w - step : w + step;
        std::memcpy(out + i, &moved, sizeof moved);
    }
    for (; i < in.size(); ++i) out[i] = static_cast<char>(static_cast<unsigned char>(in[i]) + delta);
}

// The length of `text` without its trailing spaces, skipping padding eight bytes at a time.
std::size_t LengthWithoutTrailingSpaces(std::string_view text) {
    constexpr char kEightSpaces[] = "        ";
    std::size_t n = text.size();
    while (n >= 8 && std::memcmp(text.data() + n - 8, kEightSpaces, 8) == 0) n -= 8;
    while (n > 0 && text[n - 1] == ' ') --n;
    return n;
}

// The shift for a plain text (not empty, without trailing spaces) whose lowest code is
// `lowest`: drawn until one works.
int ChooseShift(std::string_view plain, int lowest, const UnitRandom& random) {
    int s = 0;
    for (int draw = 0; draw < kMaxDraws && s == 0; ++draw) {
        const int candidate = ShiftFor(Draw(random));
        if (ShiftWorks(plain, lowest, candidate)) s = candidate;
    }
    // A source that keeps giving a bad value: take the smallest shift that works
    // (with every code at least 9, at least seven of 1..8 do).
    for (int candidate = 1; candidate <= 9 && s == 0; ++candidate) {
        if (ShiftWorks(plain, lowest, candidate)) s = candidate;
    }
    return s == 0 ? 1 : s;  // 0 is not reached: codes are at least 9 here
}

// Stores `text` as StoreText does; `text` may lie in the field itself.
void StoreCopy(char* field, std::size_t width, std::string_view text) {
    const std::size_t n = std::min(width, text.size());
    if (n > 0 && field != text.data()) std::memmove(field, text.data(), n);
    std::memset(field + n, ' ', width - n);
}

// Fields up to this width are converted through a buffer on the stack.
constexpr std::size_t kMaxFastWidth = 512;

}  // namespace

void SetCipherRandomSource(UnitRandom source) { ReplacedSource() = std::move(source); }

UnitRandom CipherRandomSource() {
    return [] { return Draw(ReplacedSource()); };
}

std::string EncryptField(std::string_view text, bool active, const UnitRandom& random) {
    if (!active || Blank(text) || text.front() == '\0') return std::string(text);

    // The text without trailing spaces and without control bytes 0..8 (usually there
    // are none, and the text is used where it lies).
    std::string withoutControls;
    std::string_view plain = text;
    if (AnyCodeBelow(text, 9)) {
        withoutControls.reserve(text.size());
        for (char c : text) {
            if (static_cast<unsigned char>(c) > 8) withoutControls += c;
        }
        plain = withoutControls;
    }
    plain = plain.substr(0, LengthWithoutTrailingSpaces(plain));
    if (plain.empty()) return std::string();

    const int s = ChooseShift(plain, LowestCode(plain), random);

    // The marker, the lowered text, then its last two characters again (the marker
    // among them when the text is one character long).
    const std::size_t n = plain.size();
    std::string out(n + 3, '\0');
    out[0] = static_cast<char>(kMarkerBase + s);
    AddToCodes(out.data() + 1, plain, -s);
    out[n + 1] = out[n - 1];
    out[n + 2] = out[n];
    return out;
}

std::string DecryptField(std::string_view text, bool active) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos || text.front() == '\0') return std::string();
    if (!active) return std::string(text);

    const int s = static_cast<unsigned char>(text.front()) - kMarkerBase;
    const std::size_t last = text.find_last_not_of(' ');
    const std::size_t n = last - first + 1;  // length with spaces removed at both ends

    std::string out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const int code = static_cast<unsigned char>(text[i]) + s;
        if (code >= 0 && code <= 255) out += static_cast<char>(code);
    }
    if (out.size() >= 2) out.resize(out.size() - 2);
    if (!out.empty()) out.erase(0, 1);
    return out;
}

void StoreEncrypted(char* field, std::size_t width, std::string_view text, bool active,
                    const UnitRandom& random) {
    if (!active || Blank(text) || text.front() == '\0') {
        StoreCopy(field, width, text);
        return;
    }
    const std::string_view plain = text.substr(0, LengthWithoutTrailingSpaces(text));
    // The lowest code decides only below 10 (a shift is at most 9).
    const int lowest = AnyCodeBelow(plain, 10) ? LowestCode(plain) : 10;
    if (lowest <= 8 || width > kMaxFastWidth) {
        // Control bytes are dropped before enciphering: the general form handles them.
        StoreCopy(field, width, EncryptField(text, active, random));
        return;
    }
    const int s = ChooseShift(plain, lowest, random);
    // The value is the marker, the n lowered bytes, then its last two bytes again (n + 3
    // in all); only its first `width` bytes are kept.
    const std::size_t n = plain.size();
    char value[kMaxFastWidth + 3];
    value[0] = static_cast<char>(kMarkerBase + s);
    AddToCodes(value + 1, plain.substr(0, std::min(n, width)), -s);
    const std::size_t length = std::min(n + 3, width);
    for (std::size_t i = n + 1; i < length; ++i) value[i] = value[i - 2];
    StoreCopy(field, width, std::string_view(value, length));
}

void StoreDecrypted(char* field, std::size_t width, std::string_view text, bool active) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos || text.front() == '\0') {
        StoreCopy(field, width, {});
        return;
    }
    const int s = static_cast<unsigned char>(text.front()) - kMarkerBase;
    const std::size_t n = LengthWithoutTrailingSpaces(text) - first;
    const std::string_view shifted = text.substr(0, n);
    if (!active || s < 0 || AnyCodeBelow(shifted, static_cast<unsigned>(s), true) ||
        width > kMaxFastWidth) {
        // Bytes that would leave 0..255 are dropped: the general form handles them.
        StoreCopy(field, width, DecryptField(text, active));
        return;
    }
    // Every byte shifts back: the plain text is bytes 1 .. n - 3 of the value.
    char plain[kMaxFastWidth];
    const std::size_t length = std::min(n >= 3 ? n - 3 : 0, width);
    AddToCodes(plain, shifted.substr(1, length), s);
    StoreCopy(field, width, std::string_view(plain, length));
}

std::string EncryptField(std::string_view text, bool active) {
    return EncryptField(text, active, ReplacedSource());
}

bool IsWellEnciphered(std::string_view stored) {
    const std::size_t last = stored.find_last_not_of(' ');
    if (last == std::string_view::npos || stored.front() == '\0') return true;
    const std::string_view value = stored.substr(0, last + 1);
    const int s = static_cast<unsigned char>(value.front()) - kMarkerBase;
    if (s < 1 || s > 9 || value.size() < 4) return false;
    const std::size_t n = value.size() - 2;  // marker + text
    if (value.substr(n) != value.substr(n - 2, 2)) return false;
    for (std::size_t i = 1; i < n; ++i) {
        const int code = static_cast<unsigned char>(value[i]) + s;
        if (code < 9 || code > 255) return false;
    }
    return true;
}

}  // namespace quorvel
