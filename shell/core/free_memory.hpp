#pragma once

namespace tv::shell {

// Hands the pages malloc keeps free back to the system. What a page's calls make is freed in
// small pieces, which malloc keeps for later, so after a page goes the process would stay at its
// largest size. One pass takes tens of milliseconds after a busy page; thread-safe.
void give_back_free_memory();

}  // namespace tv::shell
