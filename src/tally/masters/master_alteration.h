#pragma once

#include <string>
#include <string_view>

namespace zentrail {

// The master request `request` with each master in it (the first element of each TALLYMESSAGE)
// marked ACTION="Alter", so that Tally takes the new details of a master it already holds
// instead of answering "already exists".
std::string AsAlteration(std::string_view request);

}  // namespace zentrail
