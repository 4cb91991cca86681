/*
 * Opens a test by reading record 1 as its header and deriving its settings; *test changes only
 * after that read succeeds, and TakerName is never set.
 */
#include "open_test.h"

namespace quorvel::presenter {

IoStatus OpenTestAt(const std::string& path, const std::string& testsFolder, OpenTest* test) {
    TestRecord header{};
    IoStatus status = ReadTestRecord(path, 1, &header);
    if (!status) return status;
    test->Path = path;
    test->TestsFolder = testsFolder;
    test->Header = header;
    test->Settings = SettingsFromHeader(header, testsFolder);
    test->EncryptionActive = test->Settings.Encrypted;
    return status;
}

}  // namespace quorvel::presenter
