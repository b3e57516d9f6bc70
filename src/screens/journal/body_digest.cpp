#include "screens/journal/body_digest.h"

#include "common/platform.h"

namespace zentrail {

std::string BodyDigest(std::string_view body) { return platform::HexText(platform::Sha256(body)); }

}  // namespace zentrail
