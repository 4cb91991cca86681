/*
 * Builds the ordered, duplicate-free list of presenter programs to try, and the failure message
 * that names the first of them.
 */
#include "launch.h"

#include <algorithm>

#include "paths.h"

namespace quorvel::builder {

std::vector<std::string> PresenterCandidates(const std::string& presenterPath,
                                             const std::string& programFolder,
                                             const std::string& onSearchPath) {
    std::vector<std::string> candidates;
    // Only the first occurrence of a path is kept, and empty strings are dropped, so the order of
    // the three sources decides precedence.
    auto add = [&](const std::string& path) {
        if (path.empty()) return;
        if (std::find(candidates.begin(), candidates.end(), path) == candidates.end())
            candidates.push_back(path);
    };
    add(presenterPath);
    if (!programFolder.empty()) add(JoinPath(programFolder, "present"));
    add(onSearchPath);
    return candidates;
}

std::string LaunchFailureMessage(const std::string& firstCandidate) {
    return "Quorvel Dovetto could not be started.\n" + firstCandidate;
}

}  // namespace quorvel::builder
