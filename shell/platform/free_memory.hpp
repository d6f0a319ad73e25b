#pragma once

namespace tv::shell::platform {

// Hands the pages malloc keeps free back to the system. What a page's calls make is freed in
// small pieces, which malloc keeps for later, so after a page goes the process would stay at its
// largest size. One pass takes tens of milliseconds after a busy page; thread-safe.
void give_back_free_memory();

// Keeps malloc from holding on to large freed blocks for good. Once a large block was freed,
// glibc raises its thresholds up to 32 MiB, after which blocks of that size come from the arenas
// and each thread's arena keeps up to twice that at its top, which no trim returns: a few
// threads that decoded large calls kept tens of MiB each. With fixed thresholds a block of
// 256 KiB or more is mapped and returned on its own, and an arena's top beyond 128 KiB is given
// back when it is freed. Called once at start, before other threads run.
void keep_large_blocks_returnable();

}  // namespace tv::shell::platform
