// The field cipher: what EncryptField stores deciphers to its whole text when it fits
// the field; deciphering any bytes never fails; the fast field stores give the same
// bytes as the general functions.
#include <vector>

#include "field_cipher.h"
#include "fuzz_support.h"
#include "test_record.h"

using namespace quorvel;

namespace {

// The text a stored value must give back: control bytes 0..8 dropped, then trailing
// spaces removed.
std::string Plain(std::string_view text) {
    std::string plain;
    for (char c : text)
        if (static_cast<unsigned char>(c) > 8) plain += c;
    return TrimRight(plain);
}

// A random source replaying `draws` (values in 0..1, with a few out of range, as a
// broken source might give), then 0.5 forever.
struct Replay {
    std::vector<double> draws;
    std::size_t next = 0;
    double operator()() { return next < draws.size() ? draws[next++] : 0.5; }
};

Replay DrawsFrom(fuzz::Input& in) {
    Replay replay;
    const int count = in.Byte() % 8;
    for (int i = 0; i < count; ++i) replay.draws.push_back((static_cast<int>(in.Byte()) - 16) / 224.0);
    return replay;
}

std::string Stored(const std::string& value, std::size_t width) {
    std::string field(width, '\0');
    StoreText(field.data(), width, value);
    return field;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::size_t width = 1 + in.Byte() * 3;  // 1 .. 766: every field width and more
    const Replay draws = DrawsFrom(in);
    const std::string text = in.Rest();

    // Any bytes decipher without failing, in both forms alike.
    for (bool active : {true, false}) {
        std::string field(width, '\0');
        StoreDecrypted(field.data(), width, text, active);
        fuzz::Check(field == Stored(DecryptField(text, active), width), "StoreDecrypted = DecryptField");
    }

    Replay first = draws;
    const std::string value = EncryptField(text, true, std::ref(first));
    Replay second = draws;
    std::string field(width, '\0');
    StoreEncrypted(field.data(), width, text, true, std::ref(second));
    fuzz::Check(field == Stored(value, width), "StoreEncrypted = EncryptField");
    fuzz::Check(first.next == second.next, "both forms take the same draws");

    const bool blank = text.find_first_not_of(' ') == std::string::npos;
    if (blank || text.front() == '\0') {
        fuzz::Check(value == text, "blank values stay as they are");
        return 0;
    }
    const std::string plain = Plain(text);
    if (plain.empty()) return 0;
    fuzz::Check(value.size() == plain.size() + 3, "marker, text and two bytes");
    fuzz::Check(value.back() != ' ', "a stored value does not end in a space");
    fuzz::Check(DecryptField(value, true) == plain, "the value deciphers to its whole text");
    if (value.size() <= width) {
        fuzz::Check(DecryptField(field, true) == plain, "the stored field deciphers to its whole text");
        std::string back(width, '\0');
        StoreDecrypted(back.data(), width, field, true);
        fuzz::Check(back == Stored(plain, width), "the field deciphers in place");
    }
    return 0;
}
