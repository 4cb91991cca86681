// The keyless field cipher.
#include "field_cipher.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

namespace quorvel {

std::int16_t EncryptionActive = 0;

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
bool ShiftWorks(const std::string& text, int lowestCode, int s) {
    const int last = static_cast<unsigned char>(text.back());
    return lowestCode - s >= 1 && last - s != ' ';
}

}  // namespace

void SetCipherRandomSource(UnitRandom source) { ReplacedSource() = std::move(source); }

std::string EncryptField(std::string_view text, bool active, const UnitRandom& random) {
    if (!active || Blank(text) || text.front() == '\0') return std::string(text);

    // The text without trailing spaces and without control bytes 0..8.
    std::string plain;
    plain.reserve(text.size());
    for (char c : text) {
        if (static_cast<unsigned char>(c) > 8) plain += c;
    }
    while (!plain.empty() && plain.back() == ' ') plain.pop_back();
    if (plain.empty()) return std::string();

    int lowest = 255;
    for (char c : plain) lowest = std::min(lowest, static_cast<int>(static_cast<unsigned char>(c)));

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
    if (s == 0) s = 1;  // not reached: codes are at least 9 here

    std::string out;
    out.reserve(plain.size() + 3);
    out += static_cast<char>(kMarkerBase + s);
    for (char c : plain) out += static_cast<char>(static_cast<unsigned char>(c) - s);
    const std::string lastTwo = out.substr(out.size() - 2);
    out += lastTwo;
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

std::string EncryptField(std::string_view text) {
    return EncryptField(text, EncryptionActive == 1, ReplacedSource());
}

std::string DecryptField(std::string_view text) { return DecryptField(text, EncryptionActive == 1); }

}  // namespace quorvel
