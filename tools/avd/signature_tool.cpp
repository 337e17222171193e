/*
 * Answers the signature command with a message on ERR and status 2, whatever the arguments.
 */
#include "tools/avd/signature_tool.h"

namespace avd {

const std::string_view kSignatureUsage = "";

int SignatureCommand(const std::vector<std::string>&, std::ostream& err) {
  err << "avd: signature is not built yet\n";
  return 2;
}

}  // namespace avd
