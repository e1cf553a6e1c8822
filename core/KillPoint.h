#pragma once

// A test hook for the crash tests of replacing sources. With
// LUMO_TEST_KILL_AT=STEP:N in the environment (read once, at the first step
// reached), the process kills itself with SIGKILL the N-th time it reaches
// STEP; without it, reached() does nothing. The steps are named where
// ReplacingCommit and OriginalKeeper call it.
class KillPoint
{
public:
    static void reached(const char *step);
};
