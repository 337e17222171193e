/*
 * Answers both picture commands with a line on the error stream and status 2, whatever the
 * arguments, touching no files.
 */
#include "tools/avd/picture_tool.h"

namespace avd {

const std::string_view kPicturesUsage = "";

int PicturesCommand(const std::vector<std::string>&, std::ostream& err) {
  err << "avd: pictures is not built yet\n";
  return 2;
}

int ShowPicturesCommand(const std::vector<std::string>&, std::ostream& err) {
  err << "avd: show-pictures is not built yet\n";
  return 2;
}

}  // namespace avd
