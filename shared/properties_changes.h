// Whether the settings a properties view shows would change a test's stored header.
#pragma once

#include "test_properties.h"
#include "test_record.h"

namespace quorvel {

// True when saving `shown` into the test whose header is `stored` would write other
// bytes than the header holds: the header of a test whose properties were never saved
// always differs (a save adds the options and the version marker). An owner or a
// password is the same when it deciphers to the shown text (a save enciphers it anew,
// with other bytes each time, but to the same text); an empty box leaves it as stored.
// A stored instructions file name is no change either: the view shows the test's own
// path there, which follows the test from folder to folder and cannot be edited.
bool PropertiesWouldChange(const TestRecord& stored, const PropertiesValues& shown);

}  // namespace quorvel
