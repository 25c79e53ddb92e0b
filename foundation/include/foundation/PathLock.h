#pragma once

#include <string>

#include "foundation/UniqueHandle.h"

// Holds a named mutex whose name follows from a file's full path (letter case ignored), so that the
// processes of this session that change that file do it one after the other. A mutex left owned by
// a process or thread that ended counts as acquired: the file itself is always whole, since it is
// only ever replaced in one step. The wait is bounded; see acquired().
class PathLock {
  public:
    PathLock(const std::string& ansiPath, DWORD timeoutMs);
    ~PathLock();
    PathLock(const PathLock&) = delete;
    PathLock& operator=(const PathLock&) = delete;

    // False when the mutex could not be made or another holder kept it for the whole wait.
    bool acquired() const { return acquired_; }

  private:
    UniqueHandle mutex_;
    bool acquired_ = false;
};

// Shows a test the waiters of a path's lock: while a watch exists, a PathLock that has to wait
// signals it in the same step as it starts waiting, so a test can order waiters by what it saw
// rather than by how long it slept.
class PathLockQueueWatch {
  public:
    explicit PathLockQueueWatch(const std::string& ansiPath);
    PathLockQueueWatch(const PathLockQueueWatch&) = delete;
    PathLockQueueWatch& operator=(const PathLockQueueWatch&) = delete;

    // True once a waiter has started waiting for the lock since the watch was made or last saw
    // one, within waitMs. Waiters that start between two calls are seen as one.
    bool nextQueued(DWORD waitMs) const;

  private:
    UniqueHandle queued_;
};
