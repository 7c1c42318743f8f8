#pragma once

// One statement as the stand-in server hands it to its statement handler.

#include "SimReply.h"

#include <cstdint>
#include <functional>
#include <string>

struct SimRequest
{
    std::uint32_t session = 0;   // session number; 0 for an information-only session
    std::string user;            // the logged-in user's name
    std::uint32_t rights = 0;    // that user's rights word (bit value 2: write)
    bool fullSession = false;
    std::string text;            // the statement, UTF-8, without its NUL
};

// The statement-handler seam. Called on the session's own thread, so one
// handler may run for several sessions at once: it must be thread-safe.
using SimStatementHandler = std::function<SimReply(const SimRequest &)>;
