#pragma once
// The name resolver's request as the window and zyt-cli make it: one GET
// with the read time-out of 10 s, at most one redirect and the answer cut
// at 1 MB, while the reporter shows progress and offers Cancel.
#include <string>

#include "core/Reporter.h"
#include "reduction/NameResolver.h"

namespace zyt {

FetchResult fetchResolverAnswer(const std::string& url, Reporter* rep);

}  // namespace zyt
