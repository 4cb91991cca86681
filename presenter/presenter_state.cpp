/*
 * Keeps one function-local static PresenterState made on the first State() call; a failed header
 * read leaves its Record and Settings unchanged.
 */
#include "presenter_state.h"

namespace quorvel::presenter {

PresenterState& State() {
    static PresenterState state;
    return state;
}

IoStatus ReadTestSettings() {
    PresenterState& s = State();
    TestRecord header{};
    IoStatus status = ReadTestRecord(s.TestPath, 1, &header);
    if (!status) return status;
    s.Record = header;
    s.Settings = SettingsFromHeader(s.Record, s.TestsFolder);
    return status;
}

}  // namespace quorvel::presenter
