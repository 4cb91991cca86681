// Where the builder looks for the test-taking program it starts.
#pragma once

#include <string>
#include <vector>

namespace quorvel::builder {

// The presenter programs to try, in order: `presenterPath` (the "present" of the
// working folder the builder had at start-up), the "present" beside the builder's own
// program in `programFolder`, then `onSearchPath` (the one found on the search path).
// Empty entries and repeats are left out.
std::vector<std::string> PresenterCandidates(const std::string& presenterPath,
                                             const std::string& programFolder,
                                             const std::string& onSearchPath);

// The message shown when no candidate could be started: it names the first one.
std::string LaunchFailureMessage(const std::string& firstCandidate);

}  // namespace quorvel::builder
