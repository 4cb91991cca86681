#include "properties_changes.h"

#include <algorithm>
#include <iterator>

#include "field_cipher.h"

namespace quorvel {

namespace {

// A stored owner or password as the view shows it: deciphered as the header says, up to
// a zero byte, without surrounding blanks.
std::string ShownSecret(const std::string& field, bool enciphered) {
    const std::string text = DecryptField(field, enciphered);
    return Trim(text.substr(0, text.find('\0')));
}

}  // namespace

bool PropertiesWouldChange(const TestRecord& stored, const PropertiesValues& shown) {
    const bool enciphered = LoadsEncrypted(stored);
    const auto differs = [&](const std::string& typed, const std::string& field) {
        return !typed.empty() && typed != ShownSecret(field, enciphered);
    };
    if (differs(shown.owner, FieldText(header::Owner(stored))) ||
        differs(shown.password, FieldText(header::Password(stored))))
        return true;
    // Every other field as a save writes it; empty boxes leave owner and password alone.
    PropertiesValues rest = shown;
    rest.owner.clear();
    rest.password.clear();
    TestRecord written = stored;
    WritePropertiesInto(rest, &written);
    // The instructions file's name follows wherever the test lies now; the author cannot
    // change it, so a test moved from another folder has no change of the author's.
    if (!Trim(FieldText(header::InstructionsFile(stored))).empty())
        std::copy(std::begin(header::InstructionsFile(stored)), std::end(header::InstructionsFile(stored)),
                  std::begin(header::InstructionsFile(written)));
    const auto before = EncodeRecord(stored), after = EncodeRecord(written);
    return !std::equal(before.begin(), before.end(), after.begin());
}

}  // namespace quorvel
