// Play-folder names: a label of safe bytes and an FNV-1a digest of the story's identity, or a
// package's IFID.
#include "play/play_folder_name.h"

#include <cstdint>

#include "play/fnv_hash.h"

namespace play {

namespace {

constexpr std::size_t kLongestLabel = 48;

bool IsSafe(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '-';
}

std::string SafeLabel(std::string_view label) {
  while (!label.empty() && label.front() == '.') {
    label.remove_prefix(1);
  }
  std::string safe;
  for (char c : label.substr(0, kLongestLabel)) {
    safe += IsSafe(c) ? c : '_';
  }
  return safe.empty() ? "story" : safe;
}

// Eight hexadecimal digits of the identity's 64-bit FNV-1a hash, its halves folded together.
std::string Digest(std::string_view identity) {
  std::uint64_t hash = kFnvStart;
  FnvMix(hash, identity);
  return HexDigits(static_cast<std::uint32_t>(hash ^ (hash >> 32)), 8);
}

}  // namespace

std::string PlayFolderName(std::string_view label, std::string_view identity) {
  return SafeLabel(label) + "-" + Digest(identity);
}

const std::string_view kBundledStoryIfid = VRAN_BUNDLED_IFID;

bool IsBundledStory(std::string_view ifid) {
  return ifid == kBundledStoryIfid;
}

std::string PackagePlayFolderName(std::string_view ifid) {
  return IsBundledStory(ifid) ? std::string(kBundledPlayFolderName) : SafeLabel(ifid);
}

std::string StoryFolderPlayName(std::string_view realPath) {
  std::string_view path = realPath;
  while (path.size() > 1 && path.back() == '/') {
    path.remove_suffix(1);
  }
  const std::size_t slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return PlayFolderName(last, path);
}

}  // namespace play
