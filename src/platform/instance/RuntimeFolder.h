#pragma once

#include <filesystem>
#include <string>

namespace instance {

// The user's private folder for the instance's lock and socket: "brennic" in $XDG_RUNTIME_DIR, or
// "brennic-<uid>" in the temporary folder when there is no runtime folder. It is made with mode
// 0700 when missing; an existing one is used only when it is a real folder (not a link) owned by
// the user and open to nobody else. Answers an empty path with the reason in error otherwise.
// base, when given, stands in for $XDG_RUNTIME_DIR.
std::filesystem::path PrivateRuntimeFolder(std::string* error, const std::filesystem::path& base = {});

}  // namespace instance
