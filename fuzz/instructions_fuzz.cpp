// A test's instructions: the block Properties Fill makes from a test file of any
// bytes, and the box text converted to the file's form and back.
#include "fuzz_support.h"
#include "field_cipher.h"
#include "instructions.h"

using namespace quorvel;
using namespace quorvel;

namespace {

void CheckBlock(const std::string& block) {
    const std::string heading = std::string(60, '*') + "\r\n";
    fuzz::Check(block.rfind(heading, 0) == 0, "the block starts with its heading");
    // Every line but the time limit's last ends in CR LF (the seconds are the file's
    // own bytes, which may hold anything).
    const std::string seconds = " seconds per question.";
    fuzz::Check(block.size() >= 2 && (block.compare(block.size() - 2, 2, "\r\n") == 0 ||
                                      (block.size() >= seconds.size() &&
                                       block.compare(block.size() - seconds.size(), seconds.size(), seconds) == 0)),
                "only the time limit ends without CR LF");
}

void CheckBoxText(const std::string& box) {
    fuzz::Check(InstructionsBoxText(SavedInstructionsText(box)) == box + "\n", "the box text comes back");
    const std::string saved = SavedInstructionsText(box);
    for (std::size_t i = saved.find('\n'); i != std::string::npos; i = saved.find('\n', i + 1))
        fuzz::Check(i > 0 && saved[i - 1] == '\r', "a saved line ends in CR LF");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::string box = in.ShortText();
    const std::string file = in.Rest();
    const std::string path = fuzz::WriteScratchFile("test.tst", file);

    for (bool encrypted : {false, true}) ReadTestOwner(path, encrypted);
    CheckBlock(PropertiesFillBlockFor(path));
    CheckBoxText(box);

    std::string bytes;
    fuzz::Check(static_cast<bool>(ReadInstructionsFile(path, &bytes)) && bytes == file,
                "a short instructions file reads whole");
    fuzz::Check(!ReadInstructionsFile(path, &bytes, file.size() - 1) || file.empty(),
                "a longer file than the limit is refused");
    return 0;
}
